#pragma once
#include <string>

// What --lang does, told in one line when it is not simply "the game plays in
// that language". The flag stands for the phone's language, which the game reads
// on a first start only; a language the player chose in the game's settings
// ("lan", with "lanSub" for the Chinese script) stays. `savedCode` is -1 when no
// language is stored yet. Empty when there is nothing to say.
std::string languageFlagNote(const std::string& flag, int savedCode, int savedSub);

#pragma once

// Small pieces the collection screen's files share.

constexpr const char* kUpgradeFont = "fonts/NanumGothicExtraBold.ttf";

// Plays an effect when sound is on (the sound manager follows the switch).
void playUpgradeSound(const char* path);
// Flushes user defaults, logging a failure with the key written.
void flushDefaults(const char* key);

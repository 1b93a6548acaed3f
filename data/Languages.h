#pragma once
#include <cstddef>

// The ten languages of the game, one row each: how the choice is stored, where
// its pictures lie, how its text is shaped and how its button reads. The text
// tables themselves are joined to these rows by ResourceMap.
struct GameLanguage {
    const char* name;         // "Korean", "TraditionalChinese", ...
    int code;                 // the stored "lan" value
    int sub;                  // the stored "lanSub" for the two Chinese scripts, -1 for the others
    const char* folder;       // localised pictures lie in "localizedImg/<folder>/"; Korean's folder is ""
    const char* shaping;      // language of the glyph shaping: "ko", "en", "zh-tw", ...
    const char* deviceCode;   // the device language that chooses it on a first start, or null
    const char* nativeName;   // the language's own name, as its button shows it
    const char* buttonName;   // the button picture: "SceneLan/setting_btn_<buttonName>.png"
};

constexpr std::size_t kGameLanguageCount = 10;
// In the order of the stored codes: Korean, English, Japanese, Chinese (traditional,
// simplified), Spanish, French, Italian, Vietnamese, Thai.
extern const GameLanguage kGameLanguages[kGameLanguageCount];

// The row of a stored "lan"/"lanSub" pair; English for anything not in the table.
const GameLanguage& gameLanguage(int code, int sub);
// The row whose picture folder is `folder`; English for an unknown one.
const GameLanguage& gameLanguageOfFolder(const char* folder);

/*
 * Holds the language table and finds rows in it by stored code or by picture folder. Both searches
 * take the first match and fall back to English, so callers get a valid row for any code.
 */
#include "data/Languages.h"

#include <cstring>

const GameLanguage kGameLanguages[kGameLanguageCount] = {
    {"Korean", 0, -1, "", "ko", "ko", "한국어", "ko"},
    {"English", 1, -1, "US", "en", "en", "English", "En"},
    {"Japanese", 2, -1, "JP", "ja", "ja", "日本語", "Jp"},
    // A Chinese device chooses code 3 with the stored (or traditional) script.
    {"TraditionalChinese", 3, 0, "CH", "zh-tw", "zh", "繁體中文", "ch"},
    {"SimplifiedChinese", 3, 1, "CH2", "zh-cn", nullptr, "简体中文", "ch2"},
    {"Spanish", 5, -1, "SP", "es", "es", "Español", "Sp"},
    {"French", 6, -1, "FR", "fr", "fr", "Français", "fr"},
    {"Italian", 7, -1, "IT", "it", "it", "Italiano", "it"},
    // Vietnamese and Thai are only ever chosen in the settings.
    {"Vietnamese", 16, -1, "VT", "vi", nullptr, "Tiếng Việt", "vi"},
    {"Thai", 17, -1, "TI", "th", nullptr, "ภาษาไทย", "Thai"},
};

namespace {
// Tied to the row's position: English must stay second in the table.
const GameLanguage& kEnglish = kGameLanguages[1];
}

const GameLanguage& gameLanguage(int code, int sub) {
    // A sub of -1 in a row accepts any stored sub. Code 3 with sub 1 passes over the traditional
    // row and finds the simplified one; code 3 with sub 2 matches neither and gives English.
    for (const GameLanguage& language : kGameLanguages)
        if (language.code == code && (language.sub < 0 || language.sub == sub)) return language;
    return kEnglish;
}

const GameLanguage& gameLanguageOfFolder(const char* folder) {
    // The comparison is exact, case included, and an empty folder finds Korean.
    for (const GameLanguage& language : kGameLanguages)
        if (std::strcmp(language.folder, folder) == 0) return language;
    return kEnglish;
}

/*
 * Turns the game's language list into rows that tests can loop over, and supplies the keys to hold
 * the tables against. languages() pairs each language with the table ResourceMap picks for it,
 * textsOf() makes one table searchable by key, and key() builds the numbered names used on both
 * sides. The expected keys are written out here instead of being read from a table, so a key lost
 * from every table at once is still noticed.
 */
#pragma once
// The ten language tables as the tests walk them, with the game code of each.
#include <map>
#include <string>
#include <vector>

#include "data/Languages.h"
#include "data/ResourceMap.h"
#include "data/lang/LangTable.h"

namespace langtest {

// The table is only pointed to; the row does not own it.
struct Language {
    const char* name;
    int code;
    int sub;
    const LangTable* table;
};

inline const std::vector<Language>& languages() {
    // Built on the first call and kept until the program ends, so references to the rows stay
    // valid across tests.
    static const std::vector<Language> all = [] {
        std::vector<Language> rows;
        for (size_t i = 0; i < kGameLanguageCount; ++i) {
            const GameLanguage& language = kGameLanguages[i];
            // A negative sub is stored as 0.
            rows.push_back({language.name, language.code, language.sub < 0 ? 0 : language.sub,
                            &ResourceMap::textTable(language)});
        }
        return rows;
    }();
    return all;
}

inline std::map<std::string, std::string> textsOf(const LangTable& table) {
    std::map<std::string, std::string> texts;
    // emplace() keeps the first text when a key occurs twice.
    for (size_t i = 0; i < table.count; ++i) texts.emplace(table.entries[i].key, table.entries[i].text);
    return texts;
}

// For example, "eLocalizeItemName" and 2 give "eLocalizeItemName2".
inline std::string key(const char* family, int number) { return family + std::to_string(number); }

// The keys every table holds, family by family, in table order.
inline std::vector<std::string> expectedKeys() {
    std::vector<std::string> keys;
    auto add = [&keys](const char* prefix, std::vector<int> numbers) {
        for (int n : numbers) keys.push_back(key(prefix, n));
    };
    auto range = [](int count) {
        std::vector<int> numbers;
        for (int n = 0; n < count; ++n) numbers.push_back(n);
        return numbers;
    };
    add("eLocalizeTikoname", range(68));
    add("eLocalizeTikoTheme", range(19));
    add("eLocalizeDanceCardName", range(24));
    add("eLocalizeDanceCardDesc", range(24));
    add("eLocalizeItemName", range(4));
    add("eLocalizeItemDesc", range(4));
    // Written out because the numbering has a gap: there is no 5.
    add("eLocalizeTutorialMenu", {0, 1, 2, 3, 4, 6});
    add("eLocalizeTutorialItemSelect", range(2));
    add("eLocalizeTutorialIPlay", range(5));
    add("eLocalizeTutorialIDanceCard", range(1));
    add("eLocalizeTutorialIUpgrade", range(2));
    add("eLocalizeTutorialIGetTikoCard", range(3));
    add("eLocalizeTutorialIGetDanceCard", range(2));
    for (const char* message :
         {"ItemTitle", "ItemSelect", "ItemUnSelect", "ComboTitle", "ComboBonus", "ComboReward", "ExitMsg",
          "CollectAll", "HaveCard", "NeedCoin", "SuccessRate", "PlayWithAd", "Review", "Tutorial", "NewScore",
          "PlayGame", "PlayFever"})
        keys.push_back(std::string("eLocalizeMsg") + message);
    return keys;
}

}  // namespace langtest

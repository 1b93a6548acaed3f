/*
 * Supplies the game's texts in the chosen language and the paths and titles that depend on a
 * language, a card or a level. loadData picks the language from the stored "lan" and "lanSub"
 * values, or from the device, and fills the one map that getStr reads, so it has to run before
 * texts are asked for. Picture paths read the stored language at each call instead of using that
 * map. The card and level lookups are static searches through fixed tables and need no loading.
 */
#include "data/ResourceMap.h"

#include "data/Languages.h"
#include "data/lang/LangTable.h"
#include "engine/DeviceLanguage.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

// The text tables in the order of the language rows.
const LangTable* const kTables[kGameLanguageCount] = {
    &kLangKR, &kLangUS, &kLangJP, &kLangCH, &kLangCH2, &kLangSP, &kLangFR, &kLangIT, &kLangVT, &kLangTI,
};

// A missing value counts as traditional script.
int storedChineseScript() {
    return engine::UserDefault::getInstance()->getIntegerForKey("lanSub", ResourceMap::kTraditional);
}

struct CardTitle {
    int card;
    const char* title;
};

const CardTitle kCardTitles[] = {
    {-1, "RUNNING MAN"},
    {0, "REVERSE\nRUNNING MAN"},
    {1, "T STEP"},
    {2, "KICK"},
    {3, "CRAB"},
    {4, "SLIDE"},
    {5, "SPIN"},
    {6, "TURN"},
    {7, "T STEP HOPPING"},
    {8, "G STEP"},
    {9, "BUMP"},
    {10, "TWIST"},
    {11, "CIRCLE STEP\n& CIRCLE TURN"},
    {12, "X STEP"},
    {13, "JUMPING HEEL"},
    {14, "SCISSORS STEP"},
    {15, "RUB STEP"},
    {16, "REVERSE STEP"},
    {17, "EXTENSION"},
    {18, "TWIRL"},
    {19, "POSE"},
    {20, "COSSACK"},
    {21, "FUNKY1"},
    {22, "FUNKY2"},
    {23, "TAMBOURINE\nDANCE"},
};

struct DanceFamily {
    int firstCard;
    const char* folder;  // spelled as the art folders are
};

// In card order; a card belongs to the last family whose first card it reaches.
const DanceFamily kDanceFamilies[] = {
    {8, "KROCA"}, {17, "WAACKING"}, {20, "ETC"}, {23, "MELLOWBUN"},
};

// Both level bounds are inclusive.
struct LevelTier {
    int firstLevel;
    int lastLevel;
    const char* folder;
    const char* font;
};

const LevelTier kLevelTiers[] = {
    {0, 3, "L1", "fonts/card_Lv1.fnt"},
    {4, 6, "L2", "fonts/card_Lv2.fnt"},
    {7, 9, "L3", "fonts/card_Lv3.fnt"},
};
// Level 10 and above, and every level no other tier holds (negative ones too).
const LevelTier kGoldTier = {10, 10, "L4", "fonts/card_Lv4.fnt"};

// Level 5 gives the L2 row; 10, 25 and -1 match no row of the table and fall through to the gold
// tier.
const LevelTier& levelTier(int level) {
    for (const LevelTier& tier : kLevelTiers) {
        if (level >= tier.firstLevel && level <= tier.lastLevel) return tier;
    }
    return kGoldTier;
}

}  // namespace

// The instance is never deleted, so it can still be used while other static objects are being
// destroyed.
ResourceMap* ResourceMap::getInstance() {
    static ResourceMap* instance = new ResourceMap();
    return instance;
}

int ResourceMap::languageForDevice(const std::string& isoCode) {
    // Rows without a device code are skipped, since comparing a string with null is not allowed.
    // The first matching row wins.
    for (const GameLanguage& language : kGameLanguages)
        if (language.deviceCode && isoCode == language.deviceCode) return language.code;
    return kEnglish;
}

void ResourceMap::loadData() {
    texts_.clear();
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // The default has to be negative because 0 is a real choice, Korean.
    int code = defaults->getIntegerForKey("lan", -1);
    int sub = storedChineseScript();
    if (code < 0) {
        code = languageForDevice(engine::DeviceLanguage::code());
        defaults->setIntegerForKey("lan", code);
        defaults->flush();
    }
    // The script takes part in choosing the row, so a change to "lan" or "lanSub" shows in the
    // texts only after another loadData().
    const LangTable& table = textTable(gameLanguage(code, sub));
    for (std::size_t i = 0; i < table.count; ++i) load(table.entries[i].key, table.entries[i].text);
}

void ResourceMap::load(const char* key, const char* text) {
    texts_.emplace(key, text);
}

const char* ResourceMap::getStr(const char* key) const {
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        engine::log("ResourceMap: no text for %s", key);
        return "";
    }
    return found->second.c_str();
}

// Before a language is stored, the device's language is reported without being written.
int ResourceMap::getNowLan() const {
    int deviceCode = languageForDevice(engine::DeviceLanguage::code());
    return engine::UserDefault::getInstance()->getIntegerForKey("lan", deviceCode);
}

std::string ResourceMap::getLocalizedImg(const char* name) const {
    const GameLanguage& language = gameLanguage(getNowLan(), storedChineseScript());
    std::string path = "localizedImg/";
    // An empty folder name adds no path level, which avoids a double slash.
    if (*language.folder) path = path + language.folder + "/";
    return path + name + ".png";
}

const LangTable& ResourceMap::textTable(const GameLanguage& language) {
    // The row's distance from the start of kGameLanguages is the index into kTables. The argument
    // must therefore be an element of that array, not a copy, and both arrays must keep the same
    // order.
    return *kTables[&language - kGameLanguages];
}

// Titles exist for cards -1 to 23; other numbers give an empty string.
const char* ResourceMap::getDancecardNameEn(int card) {
    for (const CardTitle& row : kCardTitles) {
        if (row.card == card) return row.title;
    }
    return "";
}

// The loop runs on after a match, so the rows must stay in ascending order. Card 18 reaches 8 and
// then 17 but not 20, and ends as WAACKING; cards below 8, including -1, keep SHUFFLE.
const char* ResourceMap::getPathInfoDanceType(int card) {
    const char* folder = "SHUFFLE";
    for (const DanceFamily& family : kDanceFamilies) {
        if (card >= family.firstCard) folder = family.folder;
    }
    return folder;
}

const char* ResourceMap::getPathInfoDanceLv(int level) {
    return levelTier(level).folder;
}

const char* ResourceMap::getPathInfoDanceFont(int level) {
    return levelTier(level).font;
}

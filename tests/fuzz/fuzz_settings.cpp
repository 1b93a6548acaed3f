// The user-defaults file on any bytes, and the start-up code that reads it: a file
// that does not parse is moved aside whole, never lost; every key the game uses
// reads as a number or as absent; a flush never changes what a key reads; and
// values written come back exactly.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/MilestoneRewards.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "services/BGMManager.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace engine;

namespace {

const char* const kIntegerKeys[] = {
    "saved", "sound", "bgm", "mode", "lan", "lanSub", "m_comboCntHigh", "review", "tutorialMenu",
    "tutorialDanceList", "tutorialUpgrade", "tutorialUpgradeGetCard", "tutorialItemSelect", "tutorialGamePlay",
    "tutorialDanceCardInput", "tutorialReward0", "tutorialReward1", "tutorialReward2", "tutorialReward3",
    "achievementCombo100", "achievementCombo300", "achievementCombo500", "achievementCombo1000",
    "achievementCombo3000", "achievementCombo5000", "comboReward0", "comboReward1", "scoreReward0", "scoreReward1",
    "playCntReward0", "playCntReward1", "feverCntReward0", "feverCntReward1", "rewardedTheme1", "rewardedTheme2",
    "spinCnt", "spinCnt10", "spinCnt50", "spinCnt100", "spinCnt200", "spinCnt300", "spinCnt500", "tikocardCnt5",
    "tikocardCnt10", "tikocardCnt20", "tikocardCnt30", "tikocardCnt40", "tikocardCnt50", "listType",
};
const char* const kDoubleKeys[] = {"highScore"};
const char* const kFileName = "UserDefault.xml";
const char* const kSaveName = "testdb.sqlite";

// What every key the game uses reads as, with a default no file holds.
struct Readings {
    std::vector<int> ints;
    std::vector<double> doubles;
    bool operator==(const Readings& o) const { return ints == o.ints && doubles == o.doubles; }
};

Readings readAll() {
    UserDefault* defaults = UserDefault::getInstance();
    Readings r;
    for (const char* key : kIntegerKeys) r.ints.push_back(defaults->getIntegerForKey(key, -987654));
    for (const char* key : kDoubleKeys) {
        const double value = defaults->getDoubleForKey(key, -987654.5);
        FUZZ_CHECK(std::isfinite(value), std::string(key) + " reads as a number that is not finite");
        r.doubles.push_back(value);
    }
    return r;
}

std::vector<std::string> asideFiles(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(std::string(kFileName) + ".corrupt", 0) == 0) names.push_back(entry.path().string());
    }
    return names;
}

// Text an XML attribute can hold: no NUL and no other control character but tab and line ends.
std::string attributeText(const std::string& bytes) {
    std::string text;
    for (char c : bytes) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 || c == '\t' || c == '\n' || c == '\r') text += c;
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        fuzz::quietLog();
        const std::string made = fuzz::makeDirectory("writable");
        FileUtils::getInstance()->setAssetRoot(fuzz::makeDirectory("assets"));
        FileUtils::getInstance()->setWritablePath(made);
        return made;
    }();
    // The same save beside every input: made once by the game, put back each time.
    static const std::string save = [] {
        UserDefault::getInstance()->reload();
        UserOptions::getInstance()->loadData();
        UserOptions::getInstance()->setCoin(500);
        UserOptions::getInstance()->saveData();
        return fuzz::readFile(dir + "/" + kSaveName);
    }();
    fuzz::emptyDirectory(dir);
    fuzz::writeFile(dir + "/" + kSaveName, save);
    const std::string path = dir + "/" + kFileName;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::writeFile(path, bytes);

    UserDefault* defaults = UserDefault::getInstance();
    defaults->reload();
    const Readings first = readAll();
    if (std::filesystem::exists(path)) {
        FUZZ_CHECK(fuzz::readFile(path) == bytes, "reading the settings changed their file");
        FUZZ_CHECK(asideFiles(dir).empty(), "a file that was read was also moved aside");
    } else {
        const std::vector<std::string> aside = asideFiles(dir);
        FUZZ_CHECK(aside.size() == 1 && fuzz::readFile(aside[0]) == bytes, "an unreadable file was not kept whole");
    }

    // A flush writes what was read; read again, every key reads the same.
    FUZZ_CHECK(defaults->flush(), "the settings could not be written");
    defaults->reload();
    FUZZ_CHECK(readAll() == first, "a flush changed what a key reads");

    // Values written come back exactly, whatever the file held before.
    fuzz::Input input(data, size);
    const int number = static_cast<int>(input.u32());
    uint64_t bits = input.u64();
    double real;
    std::memcpy(&real, &bits, sizeof real);
    if (!std::isfinite(real)) real = double(bits >> 11);
    const std::string text = attributeText(input.bytes(64));
    defaults->setIntegerForKey("spinCnt", number);
    defaults->setDoubleForKey("highScore", real);
    defaults->setStringForKey("fuzzText", text);
    FUZZ_CHECK(defaults->flush(), "the settings could not be written");
    defaults->reload();
    FUZZ_CHECK(defaults->getIntegerForKey("spinCnt", 0) == number, "an integer did not come back");
    FUZZ_CHECK(defaults->getDoubleForKey("highScore", 0) == real, "a double did not come back");
    FUZZ_CHECK(defaults->getStringForKey("fuzzText", "") == text, "a text did not come back");

    // The start-up readers of the settings, on the file as it was.
    fuzz::writeFile(path, bytes);
    defaults->reload();
    ResourceMap::getInstance()->loadData();
    ResourceMap::getInstance()->getLocalizedImg("title");
    BGMManager::isMusicOn();
    BGMManager::isSoundOn();
    UserOptions::getInstance()->loadData();
    settleMilestoneRewards();
    settleComboRecord();
    collectedMilestoneTheme();
    MilestoneStats stats;
    stats.bestCombo = 5000;
    stats.score = 1e6;
    stats.playCnt = 1000;
    stats.feverCnt = 1000;
    nextMilestone(stats);
    FUZZ_CHECK(std::isfinite(UserOptions::getInstance()->getHighScore()) &&
                   UserOptions::getInstance()->getHighScore() >= 0,
               "the best score reads out of range");
    return 0;
}

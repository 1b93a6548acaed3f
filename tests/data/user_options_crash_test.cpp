#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "data/UserOptions.h"
#include "tests/data/FailingDisk.h"
#include "tests/data/SaveFileFixture.h"

namespace {

// The values of save number k, different in every table, so a mix of two saves shows.
void fillSave(UserOptions* o, int k) {
    for (int i = 0; i < 16; ++i) o->setItem(i, k + i);
    for (int i = 0; i < 24; ++i) o->setDanceCard(i, (k + i) % 13);
    for (int i = 0; i < 76; ++i) o->setTikoCard(i, (k + i) % 2);
    o->setCoin(k * 10.0);
    o->setTikoCardSumCoin(k + 0.5);
    o->setPlayCnt(k);
    o->setFeverCnt(2 * k);
    o->setTikoCardMissCnt(k % 7);
}

class CrashTest : public SaveFileFixture {
public:
    void TearDown() override {
        FailingDisk::uninstall();
        SaveFileFixture::TearDown();
    }
    // No save file and no settings: the next launch is a first launch.
    void startAfresh() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    std::vector<int64_t> row(PlayerDatabase& db, const std::string& table, const std::string& columns,
                             int count) {
        std::vector<int64_t> values;
        PlayerStatement select(db, "SELECT " + columns + " FROM " + table);
        int rows = 0;
        while (select.nextRow()) {
            ++rows;
            for (int i = 0; i < count; ++i) values.push_back(select.columnInt(i));
        }
        EXPECT_EQ(rows, 1) << table;
        return values;
    }
    static std::string intColumns(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += (i ? ",int1_" : "int1_") + std::to_string(i);
        return text;
    }

    // The number of the save the file holds; fails the test unless every table holds that one save.
    int saveInFile() {
        PlayerDatabase db;
        EXPECT_EQ(db.open(dbPath()), PlayerDatabase::kOk);
        PlayerStatement check(db, "PRAGMA integrity_check");
        EXPECT_TRUE(check.nextRow());
        EXPECT_EQ(check.columnText(0), "ok");

        PlayerStatement data(db, "SELECT int1_11, int1_12, int1_13, double1_0, double1_1 FROM DATA1");
        EXPECT_TRUE(data.nextRow());
        int k = static_cast<int>(data.columnInt(0));
        EXPECT_EQ(data.columnInt(1), 2 * k);
        EXPECT_EQ(data.columnInt(2), k % 7);
        EXPECT_EQ(data.columnDouble(3), k * 10.0);
        EXPECT_EQ(data.columnDouble(4), k + 0.5);
        std::vector<int64_t> items = row(db, "ITEM", intColumns(16), 16);
        for (int i = 0; i < static_cast<int>(items.size()); ++i) EXPECT_EQ(items[i], k + i) << "item " << i;
        std::vector<int64_t> cards = row(db, "DANCE_CARD", intColumns(24), 24);
        for (int i = 0; i < static_cast<int>(cards.size()); ++i) EXPECT_EQ(cards[i], (k + i) % 13) << i;
        std::vector<int64_t> slots = row(db, "TIKO_CARD", intColumns(76), 76);
        for (int i = 0; i < static_cast<int>(slots.size()); ++i) EXPECT_EQ(slots[i], (k + i) % 2) << i;
        return k;
    }
};

// A child saves changing values as fast as it can and is killed at a random moment;
// every time, the file must hold exactly one whole save, never older than the last seen.
TEST_F(CrashTest, KilledWhileSavingTheFileHoldsOneWholeSave) {
    launch();
    fillSave(options(), 0);
    ASSERT_TRUE(options()->saveData());

    const int kWarmSaves = 5;
    auto start = std::chrono::steady_clock::now();
    for (int k = 1; k <= kWarmSaves; ++k) {
        fillSave(options(), k);
        ASSERT_TRUE(options()->saveData());
    }
    auto perSave = (std::chrono::steady_clock::now() - start) / kWarmSaves;
    // Kill moments spread over the start of the child and its first few saves.
    int64_t perSaveUs = std::chrono::duration_cast<std::chrono::microseconds>(perSave).count();
    int windowUs = static_cast<int>(std::clamp<int64_t>(perSaveUs * 4, 2000, 20000));

    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayUs(0, windowUs);
    int last = saveInFile();
    ASSERT_EQ(last, kWarmSaves);
    int killedMidSave = 0;
    const int kKills = 200;
    for (int kill = 0; kill < kKills; ++kill) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::setLogSink([](const std::string&) {});
            alarm(20);
            for (int k = last + 1;; ++k) {
                fillSave(options(), k);
                options()->saveData();
            }
        }
        usleep(delayUs(random));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        std::error_code error;
        if (std::filesystem::file_size(dbPath() + "-journal", error) > 0 && !error) ++killedMidSave;
        int k = saveInFile();
        ASSERT_FALSE(HasFailure()) << "after kill " << kill;
        ASSERT_GE(k, last) << "a finished save was lost, kill " << kill;
        last = k;
    }
    std::printf("%d kills, %d in the middle of a save, %d saves landed, window %d us\n", kKills,
                killedMidSave, last - kWarmSaves, windowUs);
    EXPECT_GT(killedMidSave, 0) << "no kill landed inside a save: the test shows nothing";
    EXPECT_GT(last, kWarmSaves);

    launch();
    EXPECT_EQ(options()->getPlayCnt(), last);
    EXPECT_EQ(options()->getItem(15), last + 15);
}

// A child makes the first launch in an empty directory and is killed at a random
// moment of it. Whatever moment it was, the next launch has the first character:
// never a file of empty slots that every later start keeps reading.
TEST_F(CrashTest, KilledDuringTheFirstLaunchTheFirstCharacterIsKept) {
    const int kTimedLaunches = 5;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimedLaunches; ++i) {
        startAfresh();
        launch();
    }
    int64_t launchUs = std::chrono::duration_cast<std::chrono::microseconds>(
                           (std::chrono::steady_clock::now() - start) / kTimedLaunches)
                           .count();
    int windowUs = static_cast<int>(std::clamp<int64_t>(launchUs * 3 / 2, 1000, 50000));

    std::mt19937 random(20240602);
    std::uniform_int_distribution<int> delayUs(0, windowUs);
    int killedMidLaunch = 0;
    const int kKills = 120;
    for (int kill = 0; kill < kKills; ++kill) {
        startAfresh();
        clearLog();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::setLogSink([](const std::string&) {});
            alarm(20);
            launch();
            _exit(0);
        }
        usleep(delayUs(random));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && std::filesystem::exists(dbPath())) ++killedMidLaunch;

        launch();
        ASSERT_EQ(options()->getTikoCard(0), 1) << "kill " << kill << ", after " << killedMidLaunch
                                                << " kills inside a launch\n" << logText();
        ASSERT_EQ(options()->getTikoCardTotal(), 1) << "kill " << kill;
        ASSERT_EQ(cell("TIKO_CARD", "int1_0"), 1) << "kill " << kill;
        launch();
        ASSERT_EQ(options()->getTikoCard(0), 1) << "kill " << kill << ": a second start reads it back";
    }
    std::printf("%d kills, %d inside a first launch, window %d us\n", kKills, killedMidLaunch, windowUs);
    EXPECT_GT(killedMidLaunch, 0) << "no kill landed inside a launch: the test shows nothing";
}

// The disk fills up at each write of a first launch in turn. Whichever write it
// was, the player plays on with the first character, and once there is room the
// next launch has it in the file.
TEST_F(CrashTest, ADiskFullAtAnyWriteOfTheFirstLaunchKeepsTheFirstCharacter) {
    FailingDisk::install();
    int landed = 0;
    for (;; ++landed) {
        SCOPED_TRACE("writes that landed before the disk was full: " + std::to_string(landed));
        startAfresh();
        clearLog();
        FailingDisk::writesLeft = landed;
        launch();
        bool diskFilled = FailingDisk::writesLeft == 0;
        FailingDisk::heal();
        EXPECT_EQ(options()->getTikoCard(0), 1);
        launch();
        ASSERT_EQ(options()->getTikoCard(0), 1) << logText();
        ASSERT_EQ(options()->getTikoCardTotal(), 1);
        ASSERT_EQ(cell("TIKO_CARD", "int1_0"), 1);
        if (!diskFilled) break;
        ASSERT_LT(landed, 1000) << "a first launch should not need this many writes";
    }
    std::printf("disk full after each of the first %d writes of a first launch\n", landed);
}

}  // namespace

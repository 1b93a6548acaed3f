// Saves written on the storage writer's thread, as the running game makes them:
// in order, the last one whole in the file, and the settings never ahead of a
// save that failed where nobody waited for its answer.
#include <gtest/gtest.h>

#include <string>

#include "data/MilestoneRewards.h"
#include "data/UserOptions.h"
#include "engine/StorageWriter.h"
#include "engine/UserDefault.h"
#include "tests/data/FailingDisk.h"
#include "tests/data/SaveFileFixture.h"

namespace {

class BackgroundSaveTest : public SaveFileFixture {
public:
    void SetUp() override {
        SaveFileFixture::SetUp();
        launch();
        FailingDisk::install();
        writer()->setBackground(true);
    }
    void TearDown() override {
        writer()->setBackground(false);
        FailingDisk::uninstall();
        SaveFileFixture::TearDown();
    }
    static engine::StorageWriter* writer() { return engine::StorageWriter::getInstance(); }
    static engine::UserDefault* defaults() { return engine::UserDefault::getInstance(); }
    // What the settings file holds, read as the next launch reads it.
    int keyInFile(const char* key) {
        writer()->finish();
        defaults()->reload();
        return defaults()->getIntegerForKey(key, 0);
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : logLines()) n += l.rfind(line, 0) == 0;
        return n;
    }
};

// A disk that takes 50 ms per sync: the game's saves come back at once, pile up
// behind the one being written, and the file ends with the last one asked for.
TEST_F(BackgroundSaveTest, SavesAskedOfASlowDiskLandInOrderAndTheLastIsWhole) {
    FailingDisk::syncDelayMs = 50;
    clearLog();
    const int kSaves = 12;
    for (int k = 1; k <= kSaves; ++k) {
        options()->setCoin(100.0 * k);
        options()->setItem(3, k);
        options()->setPlayCnt(k);
        ASSERT_TRUE(options()->saveData());
    }
    options()->finishSaves();
    EXPECT_EQ(cell("DATA1", "double1_0"), 100.0 * kSaves);
    EXPECT_EQ(cell("ITEM", "int1_3"), kSaves);
    EXPECT_EQ(cell("DATA1", "int1_11"), kSaves);
    // A save overtaken by a later one while it waited is left out: the later holds it all.
    const int written = count("==== SAVE LANDED ");
    EXPECT_GE(written, 1);
    EXPECT_LT(written, kSaves) << logText();
    EXPECT_EQ(count("==== SAVE DATA"), kSaves);
    EXPECT_EQ(count("==== SAVE WRITING "), written);
}

// The milestone's key is flushed after its save was taken. The disk is full when
// the save is written: the key stays out of the file until a save of the character
// lands, and then follows it.
TEST_F(BackgroundSaveTest, AKeyFlushedAfterASaveThatFailsWaitsForOneThatLands) {
    defaults()->setIntegerForKey("sound", 0);
    ASSERT_TRUE(defaults()->flush());
    writer()->finish();
    FailingDisk::writesLeft = 0;
    MilestoneStats stats;
    stats.playCnt = 1000000;
    const int milestone = nextMilestone(stats);
    ASSERT_GE(milestone, 0);
    const MilestoneRow& row = kMilestones[milestone];
    EXPECT_TRUE(grantMilestone(milestone)) << "taken: the writer has not answered yet";
    writer()->finish();
    EXPECT_TRUE(logged("update err 13")) << logText();
    EXPECT_TRUE(writer()->holdsSettings());
    FailingDisk::heal();
    EXPECT_EQ(cell("TIKO_CARD", "int1_" + std::to_string(row.slot)), 0);
    EXPECT_EQ(keyInFile(row.key), 0) << "the key would claim a character the file does not hold";
    EXPECT_EQ(keyInFile("sound"), 0) << "what was flushed before the failure stays written";

    ASSERT_TRUE(options()->saveData());
    writer()->finish();
    EXPECT_FALSE(writer()->holdsSettings());
    EXPECT_EQ(cell("TIKO_CARD", "int1_" + std::to_string(row.slot)), 1);
    EXPECT_EQ(keyInFile(row.key), 1);
}

// In the foreground the caller hears the failure and answers it: its flush goes out.
TEST_F(BackgroundSaveTest, AFailureTheCallerHeardHoldsNothingBack) {
    writer()->setBackground(false);
    FailingDisk::writesLeft = 0;
    options()->setCoin(77);
    EXPECT_FALSE(options()->saveData());
    FailingDisk::heal();
    defaults()->setIntegerForKey("review", 1);
    EXPECT_TRUE(defaults()->flush());
    EXPECT_FALSE(writer()->holdsSettings());
    EXPECT_EQ(keyInFile("review"), 1);
    EXPECT_EQ(cell("DATA1", "double1_0"), 0);
}

// A save refused at once (the stored progress was never read) is answered at once,
// in the background too.
TEST_F(BackgroundSaveTest, ARefusedSaveIsAnsweredAtOnce) {
    FailingDisk::failingReads = true;
    setSaved(1);
    launch();
    FailingDisk::heal();
    EXPECT_FALSE(options()->saveData());
    EXPECT_TRUE(logged("==== SAVE DATA refused")) << logText();
}

// A child made by fork() has no writer thread of its parent: its saves still land.
TEST_F(BackgroundSaveTest, AForkedChildWritesItsOwnSaves) {
    options()->setCoin(5);
    ASSERT_TRUE(options()->saveData());
    writer()->finish();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::setLogSink([](const std::string&) {});
        options()->setCoin(6);
        options()->saveData();
        options()->finishSaves();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(cell("DATA1", "double1_0"), 6);
}

}  // namespace

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "data/UserOptions.h"
#include "tests/data/FailingDisk.h"
#include "tests/data/SaveFileFixture.h"

namespace {

class LoadFailureTest : public SaveFileFixture {
public:
    void TearDown() override {
        release();
        SaveFileFixture::TearDown();
    }

    // The record measured lost before: coins, play count, cards and items.
    void saveRealRecord() {
        launch();
        options()->setCoin(12345);
        options()->setPlayCnt(9);
        options()->setItem(3, 2);
        options()->setDanceCard(5, 4);
        options()->setTikoCard(7, 1);
        ASSERT_TRUE(options()->saveData()) << logText();
    }
    void expectRealRecordInMemory() {
        EXPECT_EQ(options()->GetCoin(), 12345);
        EXPECT_EQ(options()->getPlayCnt(), 9);
        EXPECT_EQ(options()->getItem(3), 2);
        EXPECT_EQ(options()->getDanceCard(5), 4);
        EXPECT_EQ(options()->getTikoCard(7), 1);
        EXPECT_EQ(options()->getTikoCardTotal(), 2);
    }
    void expectRealRecordInFile() {
        EXPECT_EQ(cell("DATA1", "double1_0"), 12345);
        EXPECT_EQ(cell("DATA1", "int1_11"), 9);
        EXPECT_EQ(cell("ITEM", "int1_3"), 2);
        EXPECT_EQ(cell("DANCE_CARD", "int1_5"), 4);
        EXPECT_EQ(cell("TIKO_CARD", "int1_7"), 1);
    }

    // Another connection holding the whole file, as a second copy of the game or a backup would.
    void lockFile() {
        locker_ = std::make_unique<PlayerDatabase>();
        ASSERT_EQ(locker_->open(dbPath()), PlayerDatabase::kOk);
        ASSERT_EQ(locker_->exec("BEGIN EXCLUSIVE"), PlayerDatabase::kOk) << locker_->errorMessage();
    }
    void unlockFile() {
        if (locker_) locker_->exec("COMMIT");
        locker_.reset();
    }
    // Every allocation of SQLite fails while the limit stands.
    static void starveMemory() {
        sqlite3_hard_heap_limit64(1);
    }
    static void feedMemory() {
        sqlite3_hard_heap_limit64(0);
        sqlite3_soft_heap_limit64(0);
    }
    void release() {
        if (unlockLater_.joinable()) unlockLater_.join();
        unlockFile();
        feedMemory();
        FailingDisk::uninstall();
    }
    void failReads() {
        FailingDisk::install();
        FailingDisk::failingReads = true;
    }
    // The file opens and the first tables load; the read of this one table's row fails.
    void failReadsOf(const std::string& table) {
        PlayerDatabase db;
        ASSERT_EQ(db.open(dbPath()), PlayerDatabase::kOk);
        PlayerStatement page(db, "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'");
        ASSERT_TRUE(page.nextRow());
        PlayerStatement size(db, "PRAGMA page_size");
        ASSERT_TRUE(size.nextRow());
        FailingDisk::failingPageOffset = (page.columnInt(0) - 1) * size.columnInt(0);
        failReads();
    }

    std::unique_ptr<PlayerDatabase> locker_;
    std::thread unlockLater_;
};

// However the launch could not read the save, the player plays on, and no later
// save writes the new-player values over the record still in the file.
TEST_F(LoadFailureTest, AnUnreadSaveIsNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void(LoadFailureTest*)> fail;
        std::function<void(LoadFailureTest*)> mend;
        const char* logLine;
    };
    const Case cases[] = {
        {"held by another connection", [](LoadFailureTest* t) { t->lockFile(); },
         [](LoadFailureTest* t) { t->unlockFile(); }, "SELECT ERR 5 database is locked"},
        {"no memory", [](LoadFailureTest*) { starveMemory(); }, [](LoadFailureTest*) { feedMemory(); },
         "SELECT ERR 7 out of memory"},
        {"disk read error", [](LoadFailureTest* t) { t->failReads(); },
         [](LoadFailureTest*) { FailingDisk::failingReads = false; }, "SELECT ERR 10 disk I/O error"},
        {"disk read error in the third table", [](LoadFailureTest* t) { t->failReadsOf("TIKO_CARD"); },
         [](LoadFailureTest*) { FailingDisk::failingReads = false; }, "SELECT ERR 10 disk I/O error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saveRealRecord();
        c.fail(this);
        clearLog();
        launch();
        c.mend(this);
        EXPECT_TRUE(logged(c.logLine)) << logText();
        if (std::string(c.name).find("third") != std::string::npos) {
            EXPECT_TRUE(logged("=== LOAD SUCCESS 1")) << "the tables before it were read";
        }
        EXPECT_TRUE(logged("could not be read; playing on")) << logText();
        EXPECT_EQ(options()->GetCoin(), 0) << "the player plays on with a new record";
        EXPECT_EQ(options()->getItem(3), 0) << "nothing half read is kept";
        EXPECT_EQ(options()->getTikoCard(0), 1);

        // The player earns something and the screens save, as they do after every game.
        options()->setCoin(40);
        options()->setPlayCnt(1);
        clearLog();
        EXPECT_FALSE(options()->saveData());
        EXPECT_TRUE(logged("==== SAVE DATA refused")) << logText();
        expectRealRecordInFile();

        launch();
        expectRealRecordInMemory();
        ASSERT_TRUE(options()->saveData()) << "once read, saving works again";
        release();
    }
}

// A lock released while the launch is still trying: the real record is read.
TEST_F(LoadFailureTest, ALockReleasedDuringTheRetriesLetsTheRecordLoad) {
    saveRealRecord();
    lockFile();
    unlockLater_ = std::thread([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1300));
        unlockFile();
    });
    clearLog();
    launch();
    unlockLater_.join();
    EXPECT_TRUE(logged("SELECT ERR 5 database is locked")) << logText();
    EXPECT_TRUE(logged("trying again")) << logText();
    expectRealRecordInMemory();
    options()->setCoin(12400);
    ASSERT_TRUE(options()->saveData()) << logText();
    EXPECT_EQ(cell("DATA1", "double1_0"), 12400);
}

// A player whose settings file was lost, launching while the save is held: still protected.
TEST_F(LoadFailureTest, ALockedSaveIsProtectedAlsoWhenTheSettingsWereLost) {
    saveRealRecord();
    std::filesystem::remove(dir + "/UserDefault.xml");
    lockFile();
    launch();
    unlockFile();
    EXPECT_FALSE(options()->saveData());
    expectRealRecordInFile();
    launch();
    expectRealRecordInMemory();
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("saved"), 1);
}

// With no file at all there is nothing to protect: a first launch in a directory
// where the database cannot even be opened still plays, and a later save makes the file.
TEST_F(LoadFailureTest, NoFileMeansNothingToProtect) {
    failReads();
    starveMemory();
    launch();
    feedMemory();
    FailingDisk::failingReads = false;
    EXPECT_FALSE(logged("trying again")) << logText();
    options()->setCoin(5);
    ASSERT_TRUE(options()->saveData()) << logText();
    EXPECT_EQ(cell("DATA1", "double1_0"), 5);
    EXPECT_EQ(cell("TIKO_CARD", "int1_0"), 1);
}

}  // namespace

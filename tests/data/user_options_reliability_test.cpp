/*
 * Damages the save file in different ways and checks that the game still launches with usable
 * values and that a later save reaches the file. The damage ranges from garbage bytes, missing
 * files, tables and rows to values out of range and a directory without write access. A typical
 * test writes a good save with startWithCoins, harms the file directly, launches again and
 * compares both the memory and the file. It ends with playOneSave, since a launch that survives
 * but can no longer save would still lose the player's progress.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/UserOptions.h"
#include "tests/data/SaveFileFixture.h"

namespace fs = std::filesystem;

namespace {

// Shared steps for the damage tests. ASSERT_TRUE inside a helper returns from that helper alone,
// so the calling test goes on after a failed save.
class ReliabilityTest : public SaveFileFixture {
public:
    // Compares with the column in the file and not with the record in memory, which would hold the
    // coins even if the save had written nothing.
    void playOneSave(double coins) {
        options()->setCoin(coins);
        ASSERT_TRUE(options()->saveData()) << logText();
        EXPECT_EQ(cell("DATA1", "double1_0"), coins);
    }
    // A new record is not all zeros: Tiko card 0 is owned from the start, so the total is 1.
    void expectNewRecord() {
        EXPECT_EQ(options()->GetCoin(), 0);
        EXPECT_EQ(options()->getItem(0), 0);
        EXPECT_EQ(options()->getDanceCard(0), 0);
        EXPECT_EQ(options()->getTikoCardTotal(), 1);
        EXPECT_EQ(options()->getTikoCard(0), 1);
        EXPECT_EQ(options()->getPlayCnt(), 0);
    }
    void expectFileHoldsNewRecord() {
        // One row in each table shows that the repair neither left a table empty nor inserted its
        // row twice.
        for (const char* table : {"ITEM", "DANCE_CARD", "TIKO_CARD", "DATA1"}) {
            EXPECT_EQ(column(table, "temp").size(), 1u) << table;
        }
        EXPECT_EQ(cell("TIKO_CARD", "int1_0"), 1);
        EXPECT_EQ(cell("DATA1", "double1_0"), 0);
    }
    void startWithCoins(double coins) {
        launch();
        // Item 1 = 4 is the marker that later tests look for in ITEM, to tell a kept table from
        // one that was made anew.
        options()->setItem(1, 4);
        playOneSave(coins);
    }
};

TEST_F(ReliabilityTest, GarbageInPlaceOfTheDatabaseIsMovedAsideNeverOverwritten) {
    // Both rounds run in the same directory, so the second finds the name .corrupt taken and must
    // use .corrupt-1. The first copy is kept as well.
    for (int saved : {0, 1}) {
        SCOPED_TRACE("saved = " + std::to_string(saved));
        const std::string garbage = "this is not a database\x01\x02\xff and never was" + std::string(5000, 'z');
        writeBytes(dbPath(), garbage);
        // SQLite looks for a journal by the name of the database, so one left behind could be
        // rolled back into the new file.
        writeBytes(dbPath() + "-journal", "stale journal");
        setSaved(saved);
        clearLog();
        launch();
        EXPECT_TRUE(logged("SELECT ERR 26 file is not a database")) << logText();
        EXPECT_TRUE(logged("DB FILE UNREADABLE, moved aside to " + dbPath() + ".corrupt")) << logText();
        std::string aside = dbPath() + ".corrupt" + (saved == 0 ? "" : "-1");
        EXPECT_EQ(readBytes(aside), garbage);
        EXPECT_FALSE(fs::exists(dbPath() + "-journal")) << "nothing is played back into the new file";
        expectNewRecord();
        expectFileHoldsNewRecord();
        playOneSave(75);
    }
}

TEST_F(ReliabilityTest, DeletedFileWithSavedSetIsMadeAgain) {
    startWithCoins(500);
    // The settings still say that a save exists. Opening the path makes an empty database, so the
    // launch meets a missing table (error 1) and not a failed open.
    fs::remove(dbPath());
    clearLog();
    launch();
    EXPECT_TRUE(logged("SELECT ERR 1 no such table: ITEM")) << logText();
    EXPECT_TRUE(logged("table DATA1 is missing, creating it")) << logText();
    expectNewRecord();
    expectFileHoldsNewRecord();
    playOneSave(30);
    launch();
    EXPECT_EQ(options()->GetCoin(), 30);
}

TEST_F(ReliabilityTest, EmptiedFileIsMadeAgain) {
    startWithCoins(500);
    // SQLite takes a file of zero bytes as an empty database, so this follows the path of missing
    // tables and nothing is moved aside.
    writeBytes(dbPath(), "");
    launch();
    expectNewRecord();
    expectFileHoldsNewRecord();
    playOneSave(31);
}

TEST_F(ReliabilityTest, DroppedTablesAreRecreatedAndTheOthersStillLoad) {
    startWithCoins(500);
    // Two kinds of damage at once: DATA1 has to be created again, while DANCE_CARD exists and
    // lacks just its row.
    exec("DROP TABLE DATA1");
    exec("DELETE FROM DANCE_CARD");
    clearLog();
    launch();
    EXPECT_TRUE(logged("table DATA1 is missing, creating it")) << logText();
    EXPECT_TRUE(logged("DANCE_CARD has no saved row")) << logText();
    EXPECT_EQ(options()->getItem(1), 4) << "ITEM was intact and loads";
    EXPECT_EQ(options()->GetCoin(), 0);
    EXPECT_EQ(cell("DATA1", "double1_0"), 0);
    EXPECT_EQ(cell("ITEM", "int1_1"), 4);
    playOneSave(32);
}

// There is no launch between the damage and the save, so the save itself must notice both the
// missing table and the missing row, repair them and write the values still held in memory.
TEST_F(ReliabilityTest, ASaveAfterTheTablesVanishedStillLands) {
    startWithCoins(500);
    exec("DROP TABLE TIKO_CARD");
    exec("DELETE FROM ITEM");
    clearLog();
    options()->setTikoCard(9, 1);
    playOneSave(33);
    EXPECT_TRUE(logged("update err 1 no such table: TIKO_CARD")) << logText();
    EXPECT_TRUE(logged("table TIKO_CARD was missing, created it")) << logText();
    EXPECT_TRUE(logged("ITEM had no row, inserting it")) << logText();
    EXPECT_EQ(cell("TIKO_CARD", "int1_9"), 1);
    EXPECT_EQ(cell("ITEM", "int1_1"), 4);
}

// With the whole file gone, the save has to bring back every table from memory, including item 1
// and Tiko card 0, which this save did not change.
TEST_F(ReliabilityTest, ADatabaseDeletedBetweenSavesIsMadeAgainBySaving) {
    startWithCoins(500);
    fs::remove(dbPath());
    playOneSave(34);
    EXPECT_EQ(cell("ITEM", "int1_1"), 4);
    EXPECT_EQ(cell("TIKO_CARD", "int1_0"), 1);
}

TEST_F(ReliabilityTest, TamperedValuesAreClampedIntoTheirRanges) {
    struct Case {
        const char* table;
        const char* column;
        const char* sqlValue;
        int (*read)(UserOptions*);
        double expected;
    };
    // These lambdas capture nothing, so they convert to the plain function pointer in Case.
    auto item0 = [](UserOptions* o) { return o->getItem(0); };
    auto card0 = [](UserOptions* o) { return o->getDanceCard(0); };
    auto slot1 = [](UserOptions* o) { return o->getTikoCard(1); };
    auto plays = [](UserOptions* o) { return o->getPlayCnt(); };
    auto fevers = [](UserOptions* o) { return o->getFeverCnt(); };
    auto misses = [](UserOptions* o) { return o->getTikoCardMissCnt(); };
    // The ranges are 0 to 12 for dance cards, 0 to 1 for Tiko cards and 0 to INT_MAX for items and
    // counters. 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, so the limit has to
    // be applied before the value is narrowed to int.
    const Case cases[] = {
        {"ITEM", "int1_0", "-5", item0, 0},
        {"ITEM", "int1_0", "9223372036854775807", item0, INT_MAX},
        {"ITEM", "int1_0", "4294967297", item0, INT_MAX},
        {"ITEM", "int1_0", "'lots'", item0, 0},
        {"ITEM", "int1_0", "NULL", item0, 0},
        {"DANCE_CARD", "int1_0", "13", card0, 12},
        {"DANCE_CARD", "int1_0", "-1", card0, 0},
        {"DANCE_CARD", "int1_0", "1e300", card0, 12},
        {"TIKO_CARD", "int1_1", "7", slot1, 1},
        {"TIKO_CARD", "int1_1", "-1", slot1, 0},
        {"DATA1", "int1_11", "-3", plays, 0},
        {"DATA1", "int1_12", "-9e300", fevers, 0},
        {"DATA1", "int1_13", "99999999999", misses, INT_MAX},
    };
    startWithCoins(500);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " = " + c.sqlValue);
        exec(std::string("UPDATE ") + c.table + " SET " + c.column + " = " + c.sqlValue);
        clearLog();
        launch();
        EXPECT_EQ(c.read(options()), c.expected);
        // Text without a number and NULL are read as 0, which is within the range, so no clamping
        // is expected in the log.
        if (std::string(c.sqlValue) != "NULL" && std::string(c.sqlValue) != "'lots'") {
            EXPECT_TRUE(logged("values out of range were clamped")) << logText();
        }
        // Puts the column back in range, so that the log line seen in the next round comes from
        // that round's value.
        exec(std::string("UPDATE ") + c.table + " SET " + c.column + " = 0");
    }
    playOneSave(35);
}

TEST_F(ReliabilityTest, TamperedCoinsBecomeFiniteAndNotNegative) {
    struct Case {
        const char* sqlValue;
        double expected;
    };
    // SQLite reads 9e999 as infinity. Coins are held between 0 and 1e15, and a fraction such as
    // 12.5 is kept.
    const Case cases[] = {
        {"-100", 0}, {"9e999", 1e15}, {"-9e999", 0}, {"1e300", 1e15}, {"'NaN'", 0}, {"NULL", 0}, {"12.5", 12.5},
    };
    startWithCoins(500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sqlValue);
        exec(std::string("UPDATE DATA1 SET double1_0 = ") + c.sqlValue + ", double1_1 = " + c.sqlValue);
        launch();
        EXPECT_EQ(options()->GetCoin(), c.expected);
        EXPECT_EQ(options()->GetTikoCardSumCoin(), c.expected);
        char text[256];
        UserOptions::addComma(options()->GetCoin(), text, 0);
        // The largest value, 1e15, takes 16 digits and 5 commas, 21 characters in all.
        EXPECT_LT(std::strlen(text), 30u);
    }
}

// Root ignores permission bits, so the read-only run drops to an unprivileged user in a child.
class ReadOnlyDirectoryTest : public ReliabilityTest {
protected:
    // Runs `body` in a child that cannot write the directory; its exit code is the result.
    int runWithoutWriteAccess(int (*body)(ReadOnlyDirectoryTest*)) {
        // SQLite needs to create its journal in the directory, so a save fails there even where
        // the file itself could be written. Mode 0644 keeps an existing file readable for the
        // other user.
        chmod(dir.c_str(), 0555);
        if (fs::exists(dbPath())) chmod(dbPath().c_str(), 0644);
        pid_t child = fork();
        if (child == 0) {
            // The group goes first, because a process that has given up root may no longer change
            // it. Exit code 90 means that the rights could not be dropped, and 99 below that the
            // child did not exit normally.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
            // _exit skips the exit handlers and buffers inherited from the parent. Failed
            // expectations in the child would not reach the parent's results either, so each body
            // returns a number that tells which check failed.
            _exit(body(this));
        }
        int status = 0;
        waitpid(child, &status, 0);
        chmod(dir.c_str(), 0755);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
    }
};

TEST_F(ReadOnlyDirectoryTest, AnExistingSaveStillLoadsAndTheNextPossibleSaveLands) {
    startWithCoins(500);
    int result = runWithoutWriteAccess([](ReadOnlyDirectoryTest* t) {
        t->clearLog();
        t->launch();
        if (t->options()->GetCoin() != 500 || t->options()->getItem(1) != 4) return 1;
        t->options()->setCoin(600);
        if (t->options()->saveData()) return 2;
        if (!t->logged("update err")) return 3;
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(cell("DATA1", "double1_0"), 500) << "the failed save left the file as it was";
    // The 600 coins were set in the child's copy of memory, so the parent launches from the file,
    // which still holds 500.
    launch();
    playOneSave(601);
}

TEST_F(ReadOnlyDirectoryTest, AFirstLaunchPlaysOnWithANewRecord) {
    int result = runWithoutWriteAccess([](ReadOnlyDirectoryTest* t) {
        t->launch();
        if (t->options()->getTikoCard(0) != 1 || t->options()->GetCoin() != 0) return 1;
        // Error 14 is SQLite's "unable to open database file": there is no file yet and the
        // directory does not allow one to be made.
        if (!t->logged("SELECT ERR 14")) return 2;
        if (t->options()->saveData()) return 3;
        if (!t->logged("update open 14")) return 4;
        return 0;
    });
    EXPECT_EQ(result, 0);
    launch();
    expectFileHoldsNewRecord();
    playOneSave(7);
}

}  // namespace

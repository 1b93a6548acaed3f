/*
 * Checks the save format and the round trip between the record in memory and its four tables,
 * ITEM, DANCE_CARD, TIKO_CARD and DATA1. Each table holds one row under the key temp = 0, with
 * numbered int1_ columns and, in DATA1, double1_ columns as well. The tests change the record
 * through UserOptions, save it, and then look at the file directly or launch again to read it
 * back. Others write to the file themselves, to pin down how older files, extra rows, lost
 * settings and a save that fails halfway are handled.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/UserOptions.h"
#include "tests/data/SaveFileFixture.h"

namespace {

// Each entry begins with a comma because the list follows the temp column: ("int1_", 2, "
// integer") gives ",int1_0 integer,int1_1 integer". A count of 0 gives an empty string.
std::string columnList(const char* prefix, int count, const char* suffix) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "," + std::string(prefix) + std::to_string(i) + suffix;
    return text;
}

class StoreTest : public SaveFileFixture {
protected:
    // The values stay within the ranges that loading accepts and mostly differ between neighbours,
    // so a column read one place off shows up. Items run from 100 to 115, dance cards from 1 to 12
    // and round again, and every third Tiko card is owned. The coins are too large for a 32-bit
    // integer.
    void fillRecord() {
        for (int i = 0; i < 16; ++i) options()->setItem(i, 100 + i);
        for (int i = 0; i < 24; ++i) options()->setDanceCard(i, 1 + i % 12);
        for (int i = 0; i < 76; ++i) options()->setTikoCard(i, i % 3 == 0 ? 1 : 0);
        options()->setCoin(123456789012.0);
        options()->setTikoCardSumCoin(250.0);
        options()->setPlayCnt(7);
        options()->setFeverCnt(2);
        options()->setTikoCardMissCnt(4);
    }
    // Repeats the formulas of fillRecord, so the two must be changed together.
    void expectFilledRecord() {
        for (int i = 0; i < 16; ++i) EXPECT_EQ(options()->getItem(i), 100 + i) << "item " << i;
        for (int i = 0; i < 24; ++i) EXPECT_EQ(options()->getDanceCard(i), 1 + i % 12) << "card " << i;
        for (int i = 0; i < 76; ++i) EXPECT_EQ(options()->getTikoCard(i), i % 3 == 0 ? 1 : 0) << i;
        EXPECT_EQ(options()->GetCoin(), 123456789012.0);
        EXPECT_EQ(options()->GetTikoCardSumCoin(), 250.0);
        EXPECT_EQ(options()->getPlayCnt(), 7);
        EXPECT_EQ(options()->getFeverCnt(), 2);
        EXPECT_EQ(options()->getTikoCardMissCnt(), 4);
    }
};

TEST_F(StoreTest, FirstLaunchMakesFourOneRowTablesInTheSaveFormat) {
    launch();
    // SQLite keeps the statement as given, with its leading keywords in capitals.
    EXPECT_EQ(schemaOf("ITEM"), "CREATE TABLE ITEM(temp" + columnList("int1_", 32, " integer") + ")");
    EXPECT_EQ(schemaOf("DANCE_CARD"),
              "CREATE TABLE DANCE_CARD(temp" + columnList("int1_", 70, " integer") + ")");
    EXPECT_EQ(schemaOf("TIKO_CARD"),
              "CREATE TABLE TIKO_CARD(temp" + columnList("int1_", 200, " integer") + ")");
    // DATA1 is the one table with doubles, and they stand behind all its integer columns.
    EXPECT_EQ(schemaOf("DATA1"), "CREATE TABLE DATA1(temp" + columnList("int1_", 60, " integer") +
                                     columnList("double1_", 60, " double") + ")");
    for (const char* table : {"ITEM", "DANCE_CARD", "TIKO_CARD", "DATA1"}) {
        // The key must be 0, since a save updates the row where temp = 0.
        EXPECT_EQ(column(table, "temp"), std::vector<double>{0}) << table;
    }
    EXPECT_EQ(cell("TIKO_CARD", "int1_0"), 1);
    EXPECT_EQ(cell("TIKO_CARD", "int1_1"), 0);
    EXPECT_EQ(options()->getTikoCard(0), 1);
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("saved"), 1);
    EXPECT_TRUE(logged("==== LOAD DATA"));
    EXPECT_TRUE(logged("Create success"));
    EXPECT_TRUE(logged("==== SAVE DATA"));
}

TEST_F(StoreTest, ASecondLaunchReadsTheSameValuesBack) {
    launch();
    fillRecord();
    ASSERT_TRUE(options()->saveData());
    // Spoils some values in memory after the save, so that a launch which read nothing could not
    // pass.
    options()->setCoin(1);
    options()->setItem(3, 0);
    options()->setTikoCard(0, 0);
    launch();
    expectFilledRecord();
    // Groups are numbered from 0, so 3 is the last table, DATA1.
    EXPECT_TRUE(logged("=== LOAD SUCCESS 3"));
}

TEST_F(StoreTest, OnlyTheMappedColumnsEverChange) {
    launch();
    fillRecord();
    ASSERT_TRUE(options()->saveData());
    // The tables are wider than the record: usedInts columns carry values and the rest are spare.
    // Those must stay 0, or a later use of them would find old data in players' files.
    struct Table {
        const char* name;
        int ints, doubles, usedInts;
    };
    for (const Table& t : {Table{"ITEM", 32, 0, 16}, Table{"DANCE_CARD", 70, 0, 24},
                           Table{"TIKO_CARD", 200, 0, 76}}) {
        for (int i = t.usedInts; i < t.ints; ++i) {
            EXPECT_EQ(cell(t.name, "int1_" + std::to_string(i)), 0) << t.name << " int1_" << i;
        }
    }
    EXPECT_EQ(cell("ITEM", "int1_15"), 115);
    EXPECT_EQ(cell("DANCE_CARD", "int1_23"), 12);
    EXPECT_EQ(cell("TIKO_CARD", "int1_75"), 1);
    for (int i = 0; i < 60; ++i) {
        // Of the 60 integers in DATA1, column 11 holds the play count, 12 the fever count and 13
        // the missed Tiko cards.
        double expected = i == 11 ? 7 : i == 12 ? 2 : i == 13 ? 4 : 0;
        EXPECT_EQ(cell("DATA1", "int1_" + std::to_string(i)), expected) << "DATA1 int1_" << i;
    }
    for (int i = 0; i < 60; ++i) {
        // Double column 0 holds the coins and column 1 the sum of coins from Tiko cards.
        double expected = i == 0 ? 123456789012.0 : i == 1 ? 250.0 : 0;
        EXPECT_EQ(cell("DATA1", "double1_" + std::to_string(i)), expected) << "DATA1 double1_" << i;
    }
}

TEST_F(StoreTest, LoadingClearsEveryTransientFlag) {
    // These values belong to a running game and not to the save, so each is set to something other
    // than its default before the launch has to clear it.
    options()->setShowExit(true);
    options()->setPossitiveEnd(true);
    options()->setPause(true);
    options()->setCheckRewardThemeMsg(true);
    options()->setVedioFlag(2);
    options()->setRewardIndex(60);
    launch();
    EXPECT_FALSE(options()->getShowExit());
    EXPECT_FALSE(options()->getPossitiveEnd());
    EXPECT_FALSE(options()->getPause());
    EXPECT_FALSE(options()->getCheckRewardThemeMsg());
    EXPECT_EQ(options()->getVedioFlag(), 0);
    EXPECT_EQ(options()->getRewardIndex(), 0);
}

// A file written by the game's earlier text statements, as players have it.
TEST_F(StoreTest, AnExistingPlayersFileLoadsUnchanged) {
    // The file is built with literal SQL and not through createDB or saveData, so a change to
    // those cannot alter the expected format unnoticed.
    PlayerDatabase db;
    ASSERT_EQ(db.open(dbPath()), PlayerDatabase::kOk);
    struct Table {
        const char* name;
        int ints, doubles;
    };
    for (const Table& t : {Table{"ITEM", 32, 0}, Table{"DANCE_CARD", 70, 0}, Table{"TIKO_CARD", 200, 0},
                           Table{"DATA1", 60, 60}}) {
        std::string zeros;
        // One ",0" for each numbered column; the leading 0 in VALUES is the temp key.
        for (int i = 0; i < t.ints + t.doubles; ++i) zeros += ",0";
        ASSERT_EQ(db.exec(std::string("create table ") + t.name + "(temp" +
                          columnList("int1_", t.ints, " integer") +
                          columnList("double1_", t.doubles, " double") + ")"),
                  PlayerDatabase::kOk);
        ASSERT_EQ(db.exec(std::string("INSERT INTO ") + t.name + "(temp" + columnList("int1_", t.ints, "") +
                          columnList("double1_", t.doubles, "") + ") VALUES(0" + zeros + ")"),
                  PlayerDatabase::kOk);
    }
    std::string reserved;
    // Columns int1_0 to int1_10 carry no value of the record, but the old statement wrote them as
    // 0 all the same.
    for (int i = 0; i <= 10; ++i) reserved += ",int1_" + std::to_string(i) + " = 0";
    ASSERT_EQ(db.exec("UPDATE DATA1 set temp=0,double1_0 = 1234.000000,double1_1 = 0.000000" + reserved +
                      ",int1_11 = 7,int1_12 = 2,int1_13 = 0 where temp = 0"),
              PlayerDatabase::kOk);
    ASSERT_EQ(db.exec("UPDATE ITEM set temp=0,int1_0 = 3,int1_15 = 9 where temp = 0"), PlayerDatabase::kOk);
    ASSERT_EQ(db.exec("UPDATE DANCE_CARD set temp=0,int1_4 = 12 where temp = 0"), PlayerDatabase::kOk);
    ASSERT_EQ(db.exec("UPDATE TIKO_CARD set temp=0,int1_0 = 1,int1_60 = 1 where temp = 0"),
              PlayerDatabase::kOk);
    // The connection is closed before the bytes are read and the game launches, so that nothing of
    // it still holds the file.
    db.close();
    std::string before = readBytes(dbPath());
    // Marks the player as one who has saved before, so the launch loads the tables instead of
    // first trying to create them.
    setSaved(1);

    launch();
    EXPECT_EQ(options()->GetCoin(), 1234.0);
    EXPECT_EQ(options()->getPlayCnt(), 7);
    EXPECT_EQ(options()->getFeverCnt(), 2);
    EXPECT_EQ(options()->getItem(0), 3);
    EXPECT_EQ(options()->getItem(15), 9);
    EXPECT_EQ(options()->getDanceCard(4), 12);
    // Cards 0 and 60 are the two that the old file marks as owned.
    EXPECT_EQ(options()->getTikoCardTotal(), 2);
    EXPECT_EQ(readBytes(dbPath()), before) << "a plain load writes nothing";

    // A save must work with the table as it stands; the schema text would differ if the table had
    // been made again.
    std::string schema = schemaOf("DATA1");
    options()->setCoin(1300);
    ASSERT_TRUE(options()->saveData());
    EXPECT_EQ(schemaOf("DATA1"), schema);
    EXPECT_EQ(column("DATA1", "double1_0"), std::vector<double>{1300});
}

TEST_F(StoreTest, ALaterRowOverwritesAnEarlierOne) {
    launch();
    // The second row has the same key, so rows are applied in table order and its 5 replaces the 0
    // of the first.
    exec("INSERT INTO ITEM(temp,int1_0) VALUES(0,5)");
    launch();
    EXPECT_EQ(options()->getItem(0), 5);
}

// A save updates the rows keyed temp = 0; a row under another key, wherever it
// stands in the table, must never shadow what the save wrote. A lone row under
// another key is still read, and the next save lands under the right one.
TEST_F(StoreTest, ARowUnderAnotherKeyNeverShadowsASave) {
    // Here stray is the SQL that brings in the foreign row, and readFirst is item 0 as the next
    // launch must read it, before another save.
    struct Case {
        const char* stray;
        int readFirst;
    };
    // The text '0' counts as another key because temp has no declared type, so SQLite does not
    // convert it to a number. The last case moves the lone row to key 3: its 4 is still read,
    // although no row with temp = 0 is left.
    const Case cases[] = {
        {"INSERT INTO ITEM(temp,int1_0) VALUES(1,9)", 4},
        {"INSERT INTO ITEM(temp,int1_0) VALUES(NULL,9)", 4},
        {"INSERT INTO ITEM(temp,int1_0) VALUES('0',9)", 4},
        {"UPDATE ITEM SET temp = 3", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stray);
        launch();
        options()->setItem(0, 4);
        ASSERT_TRUE(options()->saveData());
        exec(c.stray);
        launch();
        EXPECT_EQ(options()->getItem(0), c.readFirst);
        // The new value must win over the stray row. In the last case an update alone would match
        // nothing, so the save has to insert the missing row.
        options()->setItem(0, 5);
        ASSERT_TRUE(options()->saveData());
        launch();
        EXPECT_EQ(options()->getItem(0), 5);
        // IS NOT also matches NULL, which <> would leave in the table for the next round.
        exec("DELETE FROM ITEM WHERE temp IS NOT 0 OR typeof(temp) = 'text'");
    }
}

TEST_F(StoreTest, LostSettingsFileKeepsTheProgressInTheDatabase) {
    launch();
    fillRecord();
    ASSERT_TRUE(options()->saveData());
    // Without the settings the launch takes this for a first start and tries to create the tables.
    // That fails because they exist, and the launch must then load them and not write a new record
    // over them.
    std::filesystem::remove(dir + "/UserDefault.xml");
    launch();
    expectFilledRecord();
    EXPECT_TRUE(logged("Create Error"));
}

// A save whose third table fails must leave the first two as they were.
TEST_F(StoreTest, AFailedSaveLeavesTheWholeFileAsItWas) {
    launch();
    options()->setItem(0, 1);
    options()->setCoin(10);
    ASSERT_TRUE(options()->saveData());
    // The trigger refuses the third table, when ITEM and DANCE_CARD have already been updated.
    // Their old values can come back only if all four updates share one transaction.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON TIKO_CARD BEGIN SELECT RAISE(ABORT, 'refused'); END");
    options()->setItem(0, 2);
    options()->setDanceCard(0, 3);
    options()->setCoin(20);
    clearLog();
    EXPECT_FALSE(options()->saveData());
    EXPECT_TRUE(logged("update err 19 refused")) << logText();
    EXPECT_EQ(cell("ITEM", "int1_0"), 1);
    EXPECT_EQ(cell("DANCE_CARD", "int1_0"), 0);
    EXPECT_EQ(cell("DATA1", "double1_0"), 10);
    exec("DROP TRIGGER refuse");
    // The failed save left the record in memory untouched, so saving again without setting
    // anything writes all the changes.
    EXPECT_TRUE(options()->saveData());
    EXPECT_EQ(cell("ITEM", "int1_0"), 2);
    EXPECT_EQ(cell("DATA1", "double1_0"), 20);
}

TEST_F(StoreTest, SaveLogsEachTableAsItGoes) {
    launch();
    clearLog();
    ASSERT_TRUE(options()->saveData());
    std::vector<std::string> lines = logLines();
    // The record's fingerprint opens and closes the save: what a watcher of the log
    // (the kill test) compares with the file.
    ASSERT_EQ(lines.size(), 11u);
    // The digest is taken from the log itself: 16 characters of fingerprint, then the readable
    // values checked below. The closing line must repeat it, which shows that the record landed is
    // the one announced.
    const std::string digest = lines[1].substr(std::string("==== SAVE WRITING ").size());
    EXPECT_EQ(digest.substr(16), " coin 0 play 0 fever 0");
    EXPECT_EQ(lines, (std::vector<std::string>{"==== SAVE DATA", "==== SAVE WRITING " + digest, "==== UPDATE DATA",
                                               "--- UPDATE SUCCESS", "==== UPDATE DATA", "--- UPDATE SUCCESS",
                                               "==== UPDATE DATA", "--- UPDATE SUCCESS", "==== UPDATE DATA",
                                               "--- UPDATE SUCCESS", "==== SAVE LANDED " + digest}));
}

TEST_F(StoreTest, StepsCanRunAlone) {
    launch();
    options()->setItem(2, 8);
    // The arguments are the group number, the table name and the counts of integer and double
    // columns. The group picks the part of the record, here 0 for the items.
    EXPECT_TRUE(options()->updateDB(0, "ITEM", 32, 0));
    EXPECT_EQ(cell("ITEM", "int1_2"), 8);
    // EXTRA belongs to no group, so creating a table and inserting its zero row must work from the
    // name and the column counts alone.
    EXPECT_TRUE(options()->createDB("EXTRA", 2, 1));
    EXPECT_TRUE(options()->insertDB("EXTRA", 2, 1));
    EXPECT_EQ(schemaOf("EXTRA"), "CREATE TABLE EXTRA(temp,int1_0 integer,int1_1 integer,double1_0 double)");
    EXPECT_EQ(column("EXTRA", "double1_0"), std::vector<double>{0});
    // Memory is set to 0 first, so the 8 read afterwards can come only from the file.
    options()->setItem(2, 0);
    EXPECT_TRUE(options()->selectDB(0, "ITEM", 32, 0));
    EXPECT_EQ(options()->getItem(2), 8);
    // There is no group 7, so the update is refused with the code -1, which is not one of SQLite's
    // own.
    EXPECT_FALSE(options()->updateDB(7, "ITEM", 32, 0));
    EXPECT_TRUE(logged("update err -1 no such group"));
    EXPECT_FALSE(options()->selectDB(0, "NO_SUCH_TABLE", 32, 0));
    EXPECT_TRUE(logged("SELECT ERR 1 no such table: NO_SUCH_TABLE"));
    EXPECT_TRUE(logged("=== LOAD FAIL DATA NOT FOUND 0"));
}

}  // namespace

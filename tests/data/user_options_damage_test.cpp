// A save file that opens but cannot be read or written as a whole, values of the
// wrong kind in it, and something that is no file in its place.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "data/SaveSchema.h"
#include "data/UserOptions.h"
#include "tests/data/SaveFileFixture.h"

namespace fs = std::filesystem;

namespace {

class DamagedSaveTest : public SaveFileFixture {
public:
    // A player with something in every table.
    void saveRecord() {
        launch();
        options()->setCoin(4321);
        options()->setPlayCnt(17);
        options()->setItem(1, 4);
        options()->setItem(2, 6);
        options()->setDanceCard(3, 5);
        options()->setTikoCard(9, 1);
        ASSERT_TRUE(options()->saveData()) << logText();
    }
    // Four bytes of the table's first page flipped: that table alone reads as damaged.
    void flipBytesOf(const std::string& table) {
        int64_t offset = 0;
        {
            PlayerDatabase db;
            ASSERT_EQ(db.open(dbPath()), PlayerDatabase::kOk);
            PlayerStatement page(db, "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'");
            ASSERT_TRUE(page.nextRow());
            PlayerStatement size(db, "PRAGMA page_size");
            ASSERT_TRUE(size.nextRow());
            offset = (page.columnInt(0) - 1) * size.columnInt(0);
        }
        std::fstream file(dbPath(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(offset);
        char bytes[4];
        file.read(bytes, 4);
        for (char& b : bytes) b = static_cast<char>(~b);
        file.seekp(offset);
        file.write(bytes, 4);
    }
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename();
            if (name.rfind("testdb.sqlite.corrupt", 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    int linesWith(const std::string& part) const {
        const std::vector<std::string> lines = logLines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    // The file is sound again: a save lands with no error and the next launch reads it back.
    void expectSoundFileHolding(double coins) {
        options()->setCoin(coins);
        clearLog();
        ASSERT_TRUE(options()->saveData()) << logText();
        EXPECT_FALSE(logged("update err")) << logText();
        clearLog();
        launch();
        EXPECT_EQ(options()->GetCoin(), coins);
        EXPECT_FALSE(logged("SELECT ERR")) << logText();
        EXPECT_FALSE(logged("DAMAGED")) << logText();
        for (const SaveTable& table : kSaveTables) EXPECT_EQ(column(table.name, "temp").size(), 1u) << table.name;
    }
};

// The launch finds the damage: the file is kept aside as it was, everything that
// could be read goes on in a new file, and the log says so once.
TEST_F(DamagedSaveTest, ATableThatCannotBeReadAsAWholeIsKeptAsideAndTheRestGoesOn) {
    struct Case {
        const char* name;
        std::function<void(DamagedSaveTest*)> damage;
        int item1, item2, card3, slot9;  // what the new file carries
        double coins;
    };
    const Case cases[] = {
        {"a column nobody reads renamed", [](DamagedSaveTest* t) { t->exec("ALTER TABLE DATA1 RENAME COLUMN int1_5 TO x"); },
         4, 6, 5, 1, 4321},
        {"an item column renamed", [](DamagedSaveTest* t) { t->exec("ALTER TABLE ITEM RENAME COLUMN int1_1 TO y"); }, 0, 6,
         5, 1, 4321},
        {"the coin column dropped", [](DamagedSaveTest* t) { t->exec("ALTER TABLE DATA1 DROP COLUMN double1_0"); }, 4, 6,
         5, 1, 0},
        {"four bytes of TIKO_CARD flipped", [](DamagedSaveTest* t) { t->flipBytesOf("TIKO_CARD"); }, 4, 6, 5, 0, 4321},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dbPath());
        for (const std::string& name : asideFiles()) fs::remove(dir + "/" + name);
        saveRecord();
        c.damage(this);
        const std::string damaged = readBytes(dbPath());
        clearLog();
        launch();
        EXPECT_EQ(linesWith("DB TABLE DAMAGED"), 1) << logText();
        EXPECT_TRUE(logged("what could be read goes on in a new file")) << logText();
        ASSERT_EQ(asideFiles(), std::vector<std::string>{"testdb.sqlite.corrupt"});
        EXPECT_EQ(readBytes(dbPath() + ".corrupt"), damaged) << "kept as it was";
        EXPECT_FALSE(fs::exists(dbPath() + ".new"));

        EXPECT_EQ(options()->getItem(1), c.item1);
        EXPECT_EQ(options()->getItem(2), c.item2);
        EXPECT_EQ(options()->getDanceCard(3), c.card3);
        EXPECT_EQ(options()->getTikoCard(9), c.slot9);
        EXPECT_EQ(options()->getTikoCard(0), 1);
        EXPECT_EQ(options()->GetCoin(), c.coins);
        EXPECT_EQ(options()->getPlayCnt(), 17);
        // the new file holds it in the save's own shape
        EXPECT_EQ(cell("ITEM", "int1_2"), 6);
        EXPECT_EQ(cell("DATA1", "double1_0"), c.coins);
        EXPECT_EQ(schemaOf("DATA1"), "CREATE TABLE" + createTableSql("DATA1", 60, 60).substr(12));
        expectSoundFileHolding(99);
        EXPECT_EQ(options()->getItem(2), 6);
    }
}

// Damaged during play: the save that finds it writes the whole record in memory to a new file.
TEST_F(DamagedSaveTest, ASaveThatFindsATableDamagedWritesTheRecordToANewFile) {
    struct Case {
        const char* name;
        std::function<void(DamagedSaveTest*)> damage;
    };
    const Case cases[] = {
        {"four bytes of ITEM flipped", [](DamagedSaveTest* t) { t->flipBytesOf("ITEM"); }},
        {"a card column renamed", [](DamagedSaveTest* t) { t->exec("ALTER TABLE DANCE_CARD RENAME COLUMN int1_3 TO z"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dbPath());
        for (const std::string& name : asideFiles()) fs::remove(dir + "/" + name);
        saveRecord();
        c.damage(this);
        options()->setItem(2, 7);
        clearLog();
        EXPECT_TRUE(options()->saveData()) << logText();
        EXPECT_EQ(linesWith("DB TABLE DAMAGED"), 1) << logText();
        EXPECT_EQ(asideFiles().size(), 1u);
        EXPECT_EQ(cell("ITEM", "int1_2"), 7);
        EXPECT_EQ(cell("DANCE_CARD", "int1_3"), 5);
        EXPECT_EQ(cell("TIKO_CARD", "int1_9"), 1);
        EXPECT_EQ(cell("DATA1", "double1_0"), 4321);
        expectSoundFileHolding(98);
        EXPECT_EQ(options()->getItem(2), 7);
    }
}

// A full disk or a refused write is not damage: the file stays where it is.
TEST_F(DamagedSaveTest, AFailingSaveOfASoundFileIsNotTakenForDamage) {
    saveRecord();
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON DATA1 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    clearLog();
    EXPECT_FALSE(options()->saveData());
    EXPECT_FALSE(logged("DAMAGED")) << logText();
    EXPECT_TRUE(asideFiles().empty());
    exec("DROP TRIGGER refuse");
    EXPECT_TRUE(options()->saveData());
}

// Text, a blob or NULL where a number belongs: the field keeps its default, and the
// repair is logged as a clamp is.
TEST_F(DamagedSaveTest, ValuesThatAreNoNumbersReadAsDefaultsAndAreLogged) {
    struct Case {
        const char* table;
        const char* column;
        const char* sqlValue;
        std::function<double(UserOptions*)> read;
        double expected;
    };
    const Case cases[] = {
        {"DATA1", "double1_0", "'lots'", [](UserOptions* o) { return o->GetCoin(); }, 0},
        {"DATA1", "double1_0", "NULL", [](UserOptions* o) { return o->GetCoin(); }, 0},
        {"DATA1", "double1_0", "x'00ff'", [](UserOptions* o) { return o->GetCoin(); }, 0},
        {"DATA1", "int1_11", "'12 games'", [](UserOptions* o) { return o->getPlayCnt(); }, 0},
        {"ITEM", "int1_2", "'six'", [](UserOptions* o) { return o->getItem(2); }, 0},
        {"TIKO_CARD", "int1_0", "NULL", [](UserOptions* o) { return o->getTikoCard(0); }, 1},
    };
    saveRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " = " + c.sqlValue);
        exec(std::string("UPDATE ") + c.table + " SET " + c.column + " = " + c.sqlValue);
        clearLog();
        launch();
        EXPECT_EQ(c.read(options()), c.expected);
        EXPECT_TRUE(logged("1 values were not numbers and were read as their defaults")) << logText();
        ASSERT_TRUE(options()->saveData());
        clearLog();
        launch();
        EXPECT_FALSE(logged("were not numbers")) << "the save wrote a number back";
        saveRecord();
    }
    // Columns the record does not read say nothing.
    exec("UPDATE DATA1 SET int1_3 = 'x', double1_9 = NULL");
    clearLog();
    launch();
    EXPECT_FALSE(logged("were not numbers")) << logText();
}

// A pipe in the file's place would hold the launch in its first read; a directory
// is no save either. Each is kept, and the game plays on in memory saving nothing.
TEST_F(DamagedSaveTest, SomethingThatIsNoFileInThePlaceOfTheSaveIsKeptAndNotWrittenTo) {
    for (bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a directory");
        fs::remove_all(dbPath());
        setSaved(1);
        if (pipe) {
            ASSERT_EQ(mkfifo(dbPath().c_str(), 0644), 0);
        } else {
            fs::create_directory(dbPath());
        }
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(10);
            clearLog();
            launch();
            if (options()->getTikoCard(0) != 1 || options()->GetCoin() != 0) _exit(1);
            if (!logged("is not a regular file; it is kept, and progress is played in memory")) _exit(2);
            options()->setCoin(5);
            if (options()->saveData()) _exit(3);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the launch hung or died";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(pipe ? fs::is_fifo(dbPath()) : fs::is_directory(dbPath()), true);
        EXPECT_TRUE(asideFiles().empty());
    }
}

}  // namespace

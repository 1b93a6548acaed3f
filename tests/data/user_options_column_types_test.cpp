// A save file whose columns were declared with other types than the game's own
// (another program, a hand edit): whatever the declared types, what a save writes
// is what the next launch reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/data/SaveFileFixture.h"

namespace fs = std::filesystem;

namespace {

class ColumnTypesTest : public SaveFileFixture {
public:
    void saveRecord() {
        launch();
        options()->setCoin(4321);
        options()->setPlayCnt(17);
        options()->setItem(2, 6);
        options()->setTikoCard(9, 1);
        ASSERT_TRUE(options()->saveData()) << logText();
    }
    // The table made again with one column of another declared type, its row kept.
    void retype(const std::string& table, const std::string& column, const std::string& type) {
        std::string create = schemaOf(table);
        for (const char* declared : {" integer", " double"}) {
            const std::string from = column + declared;
            const size_t at = create.find(from + ",") != std::string::npos ? create.find(from + ",")
                                                                          : create.find(from + ")");
            if (at != std::string::npos) create.replace(at, from.size(), column + " " + type);
        }
        ASSERT_NE(create.find(column + " " + type), std::string::npos) << create;
        exec("ALTER TABLE " + table + " RENAME TO old_" + table);
        exec(create);
        exec("INSERT INTO " + table + " SELECT * FROM old_" + table);
        exec("DROP TABLE old_" + table);
    }
    int asideFiles() const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().rfind("testdb.sqlite.corrupt", 0) == 0) ++n;
        return n;
    }
};

}  // namespace

// A column that keeps numbers as text would take every save and give back nothing:
// the file is kept aside and the record goes on in a new one, whose saves read back.
// A type that keeps numbers as numbers, or text in a column the record never uses,
// changes nothing.
TEST_F(ColumnTypesTest, ASaveReadsBackWhateverTypesTheColumnsWereDeclared) {
    struct Case {
        const char* table;
        const char* column;
        const char* type;
        bool replaced;
        bool rowGone = false;
    };
    const Case cases[] = {
        {"DATA1", "double1_0", "text", true},         {"DATA1", "int1_11", "varchar(12)", true},
        {"ITEM", "int1_2", "TEXT", true},             {"TIKO_CARD", "int1_9", "clob", true},
        {"TIKO_CARD", "int1_9", "text", true, true},  {"DATA1", "double1_0", "text", true, true},
        {"DATA1", "double1_0", "blob", false},        {"ITEM", "int1_2", "numeric", false},
        {"ITEM", "int1_2", "real", false},            {"ITEM", "int1_30", "text", false},
        {"DANCE_CARD", "int1_3", "bigint", false},    {"ITEM", "int1_2", "real", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " " + c.type + (c.rowGone ? ", no row" : ""));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::UserDefault::getInstance()->reload();
        saveRecord();
        retype(c.table, c.column, c.type);
        if (c.rowGone) exec(std::string("DELETE FROM ") + c.table);

        clearLog();
        launch();
        EXPECT_EQ(asideFiles(), c.replaced ? 1 : 0) << logText();
        options()->setCoin(999);
        options()->setPlayCnt(18);
        options()->setItem(2, 7);
        options()->setTikoCard(9, 1);
        ASSERT_TRUE(options()->saveData()) << logText();

        clearLog();
        launch();
        EXPECT_EQ(options()->GetCoin(), 999);
        EXPECT_EQ(options()->getPlayCnt(), 18);
        EXPECT_EQ(options()->getItem(2), 7);
        EXPECT_EQ(options()->getTikoCard(9), 1);
        EXPECT_FALSE(logged("were not numbers")) << logText();
    }
}

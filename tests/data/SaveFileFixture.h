/*
 * Gives save tests a sandboxed directory and lets them drive the game's own UserOptions while
 * checking the SQLite file behind its back. The helpers open a separate PlayerDatabase connection
 * for each call, so they see what is in the file and not what UserOptions holds in memory. A
 * derived fixture calls the base SetUp first, since the directory is unset until then, and the
 * base TearDown last. With background saving on, the writer has to finish before the file is read.
 */
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/PlayerDatabase.h"
#include "data/UserOptions.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "tests/support/TestSandbox.h"

// A fresh writable directory per test, the log captured, and direct access to
// the save file for checking what landed in it.
class SaveFileFixture : public ::testing::Test {
public:
    void SetUp() override {
        sandbox = std::make_unique<testing_support::TestSandbox>("save");
        dir = sandbox->dir();
    }
    void TearDown() override { sandbox.reset(); }

    UserOptions* options() { return UserOptions::getInstance(); }
    std::string dbPath() const { return dir + "/testdb.sqlite"; }
    // What the loading screen does at every start of the app.
    void launch() {
        engine::UserDefault::getInstance()->reload();
        options()->loadData();
    }
    // The flush puts the value in the settings file, where the reload in launch() looks for it.
    void setSaved(int value) {
        engine::UserDefault::getInstance()->setIntegerForKey("saved", value);
        engine::UserDefault::getInstance()->flush();
    }

    // ASSERT leaves only this helper, not the test that called it: after a failed statement the
    // test is marked failed but runs on.
    void exec(const std::string& sql) {
        PlayerDatabase db;
        ASSERT_EQ(db.open(dbPath()), PlayerDatabase::kOk);
        ASSERT_EQ(db.exec(sql), PlayerDatabase::kOk) << sql << ": " << db.errorMessage();
    }
    // Every value of one column, one per row.
    std::vector<double> column(const std::string& table, const std::string& name) {
        // A file that cannot be opened gives an empty list, just as a table without rows does.
        PlayerDatabase db;
        std::vector<double> values;
        if (db.open(dbPath()) != PlayerDatabase::kOk) return values;
        PlayerStatement select(db, "SELECT " + name + " FROM " + table);
        while (select.nextRow()) values.push_back(select.columnDouble(0));
        return values;
    }
    // Meant for tables of one row. Any other row count fails the test here, and without rows the
    // odd value -12345 keeps the caller's own comparison from passing by chance on 0.
    double cell(const std::string& table, const std::string& name) {
        std::vector<double> values = column(table, name);
        EXPECT_EQ(values.size(), 1u) << table << "." << name;
        return values.empty() ? -12345 : values[0];
    }
    // Returns the CREATE statement as SQLite stored it, or an empty text when the file does not
    // open or has no such name.
    std::string schemaOf(const std::string& table) {
        PlayerDatabase db;
        if (db.open(dbPath()) != PlayerDatabase::kOk) return "";
        PlayerStatement select(db, "SELECT sql FROM sqlite_master WHERE name = '" + table + "'");
        if (!select.nextRow()) return "";
        return select.columnText(0);
    }

    bool logged(const std::string& part) const {
        return sandbox->logContains(part);
    }
    std::string logText() const {
        std::string text;
        for (const auto& line : logLines()) text += line + "\n";
        return text;
    }
    // The unnamed stream is closed at the end of the statement, so the bytes are handed to the
    // file before the helper returns. Existing content is replaced.
    static void writeBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, the same as an empty one.
    static std::string readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::vector<std::string> logLines() const { return sandbox->logLines(); }
    void clearLog() { sandbox->clearLog(); }

    std::unique_ptr<testing_support::TestSandbox> sandbox;
    std::string dir;
};

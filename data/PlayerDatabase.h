#pragma once
#include <cstdint>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// One connection to the player's SQLite file, closed when it goes out of scope.
// Result codes are SQLite's own, so log lines can show them.
class PlayerDatabase {
public:
    static const int kOk;
    static const int kDone;
    // A value of the wrong type (a column that keeps numbers as text).
    static const int kMismatch;

    PlayerDatabase() = default;
    ~PlayerDatabase();
    PlayerDatabase(const PlayerDatabase&) = delete;
    PlayerDatabase& operator=(const PlayerDatabase&) = delete;

    // Opens the file for reading and writing, creating it when missing.
    int open(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    int exec(const std::string& sql);
    // Reads the file's header and schema: tells a database from other bytes.
    int check();
    bool hasTable(const std::string& name);
    // The names of a table's columns; empty when it has none or cannot be read.
    std::set<std::string> columnsOf(const std::string& table);
    // The columns whose declared type makes SQLite keep a number written into them
    // as text ("text", "varchar", ...): a save into them would not read back as numbers.
    std::set<std::string> textColumnsOf(const std::string& table);
    int changes() const;
    const char* errorMessage() const;

    // The file's contents are not a database (or are damaged beyond reading).
    static bool isUnreadableFile(int code);
    // The file could not be read this time (locked, a failing read, no memory);
    // what it holds is unknown, not absent.
    static bool isPassingFailure(int code);

private:
    friend class PlayerStatement;
    sqlite3* db_ = nullptr;
    std::string openError_ = "not open";
};

// A prepared statement with bound values, finalised when it goes out of scope.
class PlayerStatement {
public:
    PlayerStatement(PlayerDatabase& db, const std::string& sql);
    ~PlayerStatement();
    PlayerStatement(const PlayerStatement&) = delete;
    PlayerStatement& operator=(const PlayerStatement&) = delete;

    bool isPrepared() const { return statement_ != nullptr; }
    // The code of preparing, or of the last step.
    int code() const { return code_; }

    // Parameters count from 1, columns from 0.
    void bindInt(int parameter, int64_t value);
    void bindDouble(int parameter, double value);
    void bindText(int parameter, const std::string& value);
    // True while a row is ready; code() is kDone after the last one.
    bool nextRow();
    // Runs a statement without rows; returns the code (kDone on success).
    int run();
    void reset();
    // The column holds an integer or a real, not text, a blob or NULL.
    bool columnIsNumber(int column) const;
    int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    int code_ = 0;
};

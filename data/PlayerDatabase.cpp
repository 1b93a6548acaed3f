/*
 * Wraps a SQLite connection and its prepared statements so that both are released by their
 * destructors. A caller opens a database, then either runs plain SQL through exec or builds a
 * PlayerStatement on it, binds values, steps and reads columns. Failures come back as SQLite
 * codes, and calls on a closed database or an unprepared statement return a code or an empty value
 * instead of reaching SQLite. Statements have to be destroyed before the connection closes.
 */
#include "data/PlayerDatabase.h"

#include <sqlite3.h>

// Defined here so that users of the header can compare codes without including sqlite3.h.
const int PlayerDatabase::kOk = SQLITE_OK;
const int PlayerDatabase::kDone = SQLITE_DONE;
const int PlayerDatabase::kMismatch = SQLITE_MISMATCH;

namespace {
// Only one process writes; a short wait covers a reader that still holds the file.
const int kBusyTimeoutMs = 1000;
}  // namespace

PlayerDatabase::~PlayerDatabase() { close(); }

int PlayerDatabase::open(const std::string& path) {
    close();
    int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and the message lives in
        // it. The text is copied before close() discards it; without a connection, the code's
        // general text is used.
        openError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        close();
        return code;
    }
    // With extended codes off, results are the primary codes, which isUnreadableFile compares
    // directly.
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return code;
}

void PlayerDatabase::close() {
    // sqlite3_close refuses a connection that still has unfinalised statements, so each
    // PlayerStatement must be gone by now.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

int PlayerDatabase::exec(const std::string& sql) {
    if (!db_) return SQLITE_MISUSE;
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

// Opening alone does not read the file; SQLite looks at its contents with the first statement, so
// this select brings out a bad header.
int PlayerDatabase::check() { return exec("SELECT count(*) FROM sqlite_master"); }

bool PlayerDatabase::hasTable(const std::string& name) {
    PlayerStatement statement(*this, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    if (!statement.isPrepared()) return false;
    statement.bindText(1, name);
    return statement.nextRow();
}

std::set<std::string> PlayerDatabase::columnsOf(const std::string& table) {
    std::set<std::string> names;
    PlayerStatement statement(*this, "SELECT name FROM pragma_table_info(?)");
    statement.bindText(1, table);
    while (statement.nextRow()) names.insert(statement.columnText(0));
    return names;
}

std::set<std::string> PlayerDatabase::textColumnsOf(const std::string& table) {
    std::set<std::string> names;
    PlayerStatement statement(*this, "SELECT name, upper(type) FROM pragma_table_info(?)");
    statement.bindText(1, table);
    while (statement.nextRow()) {
        // SQLite's own rule: a type naming INT is integer, else one naming CHAR, CLOB or TEXT is text.
        const std::string type = statement.columnText(1);
        // INT is tested first because it wins: "VARCHAR(20)" is text, "CHARINT" is integer, and
        // "DOUBLE" is neither. The query upper-cases the type because SQLite ignores its case.
        const bool text = type.find("INT") == std::string::npos &&
                          (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
                           type.find("TEXT") != std::string::npos);
        if (text) names.insert(statement.columnText(0));
    }
    return names;
}

int PlayerDatabase::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

const char* PlayerDatabase::errorMessage() const {
    return db_ ? sqlite3_errmsg(db_) : openError_.c_str();
}

bool PlayerDatabase::isUnreadableFile(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

bool PlayerDatabase::isPassingFailure(int code) {
    // The low byte is the primary code, so an extended one is recognised too: SQLITE_IOERR_READ is
    // 266, and 266 & 0xFF is 10, SQLITE_IOERR.
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
        case SQLITE_PERM:
            return true;
        default:
            return false;
    }
}

PlayerStatement::PlayerStatement(PlayerDatabase& db, const std::string& sql) {
    if (!db.db_) {
        // The code is kept so that run() and code() report why nothing can be executed.
        code_ = SQLITE_MISUSE;
        return;
    }
    code_ = sqlite3_prepare_v2(db.db_, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr);
    if (code_ != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

PlayerStatement::~PlayerStatement() { sqlite3_finalize(statement_); }

void PlayerStatement::bindInt(int parameter, int64_t value) {
    if (statement_) sqlite3_bind_int64(statement_, parameter, value);
}

void PlayerStatement::bindDouble(int parameter, double value) {
    if (statement_) sqlite3_bind_double(statement_, parameter, value);
}

void PlayerStatement::bindText(int parameter, const std::string& value) {
    // The length -1 makes SQLite read up to the first zero byte. SQLITE_TRANSIENT makes it take
    // its own copy, so the caller's string may go away before the step.
    if (statement_) sqlite3_bind_text(statement_, parameter, value.c_str(), -1, SQLITE_TRANSIENT);
}

// False means either the end or an error; code() tells them apart.
bool PlayerStatement::nextRow() {
    if (!statement_) return false;
    code_ = sqlite3_step(statement_);
    return code_ == SQLITE_ROW;
}

int PlayerStatement::run() {
    if (!statement_) return code_;
    code_ = sqlite3_step(statement_);
    return code_;
}

void PlayerStatement::reset() {
    // Resetting allows another run and keeps the bound values until they are bound anew.
    if (statement_) sqlite3_reset(statement_);
}

bool PlayerStatement::columnIsNumber(int column) const {
    if (!statement_) return false;
    // Ask this before reading the column as another type, since a conversion can leave the
    // reported type undefined.
    const int type = sqlite3_column_type(statement_, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

int64_t PlayerStatement::columnInt(int column) const {
    return statement_ ? sqlite3_column_int64(statement_, column) : 0;
}

double PlayerStatement::columnDouble(int column) const {
    return statement_ ? sqlite3_column_double(statement_, column) : 0.0;
}

std::string PlayerStatement::columnText(int column) const {
    // SQLite owns this text only until the next step, reset or finalise, so it is returned as a
    // copy. NULL becomes an empty string.
    const unsigned char* text = statement_ ? sqlite3_column_text(statement_, column) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Loading and saving the player record: one SQLite file of four one-row tables.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "data/PlayerDatabase.h"
#include "data/SaveSchema.h"
#include "data/UserOptions.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/StorageWriter.h"
#include "engine/UserDefault.h"

namespace {

// Brings the player's items, cards, coins and counters back at launch and writes them out again,
// without letting a failed read overwrite stored progress. A load opens one connection, begins a
// transaction and publishes the connection in session_, so the create, insert, select and save
// methods it calls all work inside that transaction. A save outside a load copies the fields into
// a SaveRecord first and hands the copy to the storage writer, which opens a connection of its
// own. Lasting damage is collected as a text; once it is not empty, the whole file is rebuilt from
// the values in memory.
const char* const kDatabaseFileName = "testdb.sqlite";
const char* const kSavedKey = "saved";
const char* const kHighScoreKey = "highScore";
const char* const kOpenFailedOnLoad = "SELECT ERR %d %s";
const char* const kOpenFailedOnSave = "update open %d %s";
const char* const kOpenFailedOnInsert = "insert open Error %d %s";

// A save held by another connection, a failing read or a moment without memory may pass.
const int kLoadAttempts = 3;
// The pause blocks the thread that called loadData. With three attempts there are at most two
// pauses, so 600 ms of waiting.
const std::chrono::milliseconds kLoadRetryPause(300);

// Column positions of the DATA1 row.
const int kReservedDataInts = 11;
// coin is double 0 and tikoCardSumCoin double 1; takeValuesRead and valuesToWrite must keep to the
// same order.
const int kDataDoubles = 2;
// Large enough for any honest balance, small enough to print in a 256-byte buffer.
const double kMaxCoin = 1e15;

// The numbers also index a SaveRecord, so they have to run from 0 without gaps.
enum Group { kItemGroup = 0, kDanceCardGroup = 1, kTikoCardGroup = 2, kDataGroup = 3 };

// Clamps one value read back into its range and counts the values it had to change.
class Clamp {
public:
    int operator()(int64_t value, int64_t lowest, int64_t highest) {
        int64_t kept = value < lowest ? lowest : (value > highest ? highest : value);
        if (kept != value) ++changed;
        // The cast loses nothing only while both bounds fit in an int. A stored 3000000000 with an
        // upper bound of INT_MAX is cut to 2147483647 before it gets here.
        return static_cast<int>(kept);
    }
    double coins(double value) {
        // NaN has to be tested by itself: it fails both comparisons and would otherwise be passed
        // through. Negative amounts become 0, and infinity becomes kMaxCoin.
        double kept = std::isnan(value) || value < 0 ? 0 : (value > kMaxCoin ? kMaxCoin : value);
        if (!(kept == value)) ++changed;
        return kept;
    }
    int changed = 0;
    int wrongType = 0;
};

// Any failure of stat counts as not existing, not only a missing file.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string unusedAsideName(const std::string& path) {
    std::string base = path + ".corrupt";
    std::string candidate = base;
    // For testdb.sqlite the names tried are testdb.sqlite.corrupt, then testdb.sqlite.corrupt-1,
    // then -2, so a file kept earlier is not overwritten.
    for (int n = 1; exists(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

// The journal and other companions of a file go with it, so that they are never
// played back into the file that takes its place.
void moveCompanions(const std::string& path, const std::string& aside) {
    // SQLite finds these files by name, so the suffix goes behind the complete new name:
    // testdb.sqlite-journal becomes testdb.sqlite.corrupt-journal and still belongs to the file
    // that was moved.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::string companion = path + suffix;
        if (exists(companion)) std::rename(companion.c_str(), (aside + suffix).c_str());
    }
}

// Keeps the unreadable file for inspection.
void moveAside(const std::string& path) {
    std::string aside = unusedAsideName(path);
    // The database is moved first. If that fails, the companions stay where they are, because a
    // database left without its journal could no longer roll back an interrupted transaction.
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        engine::log("==== DB FILE UNREADABLE, could not move %s aside", path.c_str());
        return;
    }
    engine::log("==== DB FILE UNREADABLE, moved aside to %s", aside.c_str());
    moveCompanions(path, aside);
}

bool isRegularOrAbsent(const std::string& path) {
    struct stat st;
    // Only ENOENT counts as absent; any other error, such as a denied directory, makes the path
    // unusable for the load. stat follows symbolic links, so a link to a regular file passes.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

}  // namespace

std::string UserOptions::getUserDBFilePath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + kDatabaseFileName;
}

bool UserOptions::openDatabase(PlayerDatabase& db, const char* openErrorFormat) {
    return openDatabase(db, openErrorFormat, getUserDBFilePath());
}

// Returns true only with an open database that passed its check, and leaves db closed on false. An
// unreadable file is moved aside and the same path opened once more. That file starts without
// tables, which loadGroups or writeGroup then create. If the move failed, the second try meets the
// old file again and ends in false.
bool UserOptions::openDatabase(PlayerDatabase& db, const char* openErrorFormat, const std::string& path) {
    int code = db.open(path);
    // SQLite can open a file without reading it, so the result of the check counts as much as that
    // of the open.
    if (code == PlayerDatabase::kOk) code = db.check();
    if (PlayerDatabase::isUnreadableFile(code)) {
        // The message belongs to the connection, so it is logged before the close.
        engine::log(openErrorFormat, code, db.errorMessage());
        db.close();
        moveAside(path);
        code = db.open(path);
        if (code == PlayerDatabase::kOk) code = db.check();
    }
    if (code != PlayerDatabase::kOk) {
        engine::log(openErrorFormat, code, db.errorMessage());
        db.close();
        return false;
    }
    return true;
}

// Inside a load this lends out the load's connection, so the caller's work joins that transaction.
// Otherwise it opens a new one into own, and the returned pointer is valid only as long as own
// lives. Null means that opening failed, which has been logged by then.
PlayerDatabase* UserOptions::connection(std::unique_ptr<PlayerDatabase>& own,
                                        const char* openErrorFormat) {
    if (session_) return session_;
    own = std::make_unique<PlayerDatabase>();
    return openDatabase(*own, openErrorFormat) ? own.get() : nullptr;
}

// Creates the tables but no rows; loadGroups inserts those when it finds each table without one.
// loadOnce calls this with session_ set, so the tables are part of its transaction.
void UserOptions::initOptions() {
    resetProgress();
    for (const SaveTable& table : kSaveTables) {
        createDB(table.name, table.intCount, table.doubleCount);
    }
}

void UserOptions::loadData() {
    // A save of the last launch still on its way lands before the file is read.
    finishSaves();
    engine::log("==== LOAD DATA");
    resetTransient();
    // Has to be cleared before the first attempt: a load that repairs rows calls saveData, which
    // refuses while this is set.
    progressUnread_ = false;
    // A save in the background can set this too, so it is reset only after finishSaves.
    replaceTried_ = false;
    highScoreWaiting_ = 0;
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // The settings decide who is new, not the file. Rows that already exist are still read for a
    // new player; the flag only adds the creation of tables and silences the message about missing
    // rows.
    bool newPlayer = defaults->getIntegerForKey(kSavedKey, 0) <= 0;
    if (!isRegularOrAbsent(getUserDBFilePath())) {
        // A pipe would hold the launch in its first read; whatever it is, it is not ours to replace.
        resetProgress();
        progressUnread_ = true;
        engine::log("==== LOAD DATA: %s is not a regular file; it is kept, and progress is played in memory",
                    getUserDBFilePath().c_str());
        return;
    }

    for (int attempt = 1;; ++attempt) {
        // An attempt that failed halfway may have filled some groups already, so each attempt
        // starts from the defaults.
        resetProgress();
        LoadResult result = loadOnce(newPlayer);
        if (result == LoadResult::kLanded && newPlayer) {
            // Only now: a "saved" without the record in the file would leave every later start empty.
            defaults->setIntegerForKey(kSavedKey, 1);
            defaults->flush();
        }
        // Read but not written also ends the loop: the record is in memory and playable, and the
        // next save tries the file again.
        if (result != LoadResult::kNotRead) return;
        // With nothing stored there is nothing to protect, so progressUnread_ stays false and
        // later saves may create the file.
        if (!storedProgressExists()) {
            engine::log("==== LOAD DATA: no database, playing on with a new record");
            return;
        }
        if (attempt == kLoadAttempts) break;
        engine::log("==== LOAD DATA: the save could not be read, trying again (%d of %d)", attempt + 1,
                    kLoadAttempts);
        std::this_thread::sleep_for(kLoadRetryPause);
    }
    // Drops what the last attempt read in part, so play goes on from plain defaults and not from a
    // mixture.
    resetProgress();
    progressUnread_ = true;
    engine::log("==== LOAD DATA: the save could not be read; playing on, and no save will write over it");
}

// Decides for caution: a stat error other than ENOENT counts as stored progress, so that later
// saves are refused rather than risk overwriting it. An absent or empty file counts as none.
bool UserOptions::storedProgressExists() const {
    struct stat st;
    if (::stat(getUserDBFilePath().c_str(), &st) != 0) return errno != ENOENT;
    return st.st_size > 0;
}

UserOptions::LoadResult UserOptions::loadOnce(bool newPlayer) {
    PlayerDatabase db;
    if (!openDatabase(db, kOpenFailedOnLoad)) return LoadResult::kNotRead;
    // A plain BEGIN takes no lock yet. SQLite asks for the write lock at the first change, so a
    // load that finds all its rows only reads.
    int code = db.exec("BEGIN");
    if (code != PlayerDatabase::kOk) {
        engine::log("SELECT ERR %d %s", code, db.errorMessage());
        return LoadResult::kNotRead;
    }
    // Points at a local object, so it must be null again before this method returns; no return may
    // be added between here and the line that clears it.
    session_ = &db;
    damage_.clear();
    // Tables, rows and the first record land in this one transaction, or none of them does.
    if (newPlayer) initOptions();
    GroupsLoaded groups = loadGroups(newPlayer);
    bool written = true;
    // Rows just inserted do not hold the defaults of the items and cards yet; this save writes
    // them, still in the same transaction. It can itself note damage, which is why damage_ is
    // looked at again below.
    if (groups == GroupsLoaded::kRepaired && damage_.empty()) written = saveData();
    session_ = nullptr;
    if (groups == GroupsLoaded::kNotRead) {
        db.exec("ROLLBACK");
        return LoadResult::kNotRead;
    }
    // Everything done to the damaged file is undone and the connection closed before the file is
    // replaced. The new file is filled from memory: the values that could be read, and defaults
    // for the rest.
    if (!damage_.empty()) {
        db.exec("ROLLBACK");
        db.close();
        const std::string damage = damage_;
        damage_.clear();
        return replaceDamagedFile(getUserDBFilePath(), copyOfRecord(), damage) ? LoadResult::kLanded
                                                                                : LoadResult::kReadNotWritten;
    }
    if (written) {
        code = db.exec("COMMIT");
        written = code == PlayerDatabase::kOk;
        if (!written) engine::log("SELECT ERR %d %s", code, db.errorMessage());
    }
    // After a failed COMMIT the transaction can still be open, so it is rolled back explicitly.
    // For a new player "saved" then stays unset, and the next launch sets up the record again.
    if (!written) {
        db.exec("ROLLBACK");
        return LoadResult::kReadNotWritten;
    }
    return LoadResult::kLanded;
}

// Stops at the first group whose read failed, leaving the later ones unread; loadOnce rolls back
// and loadData starts over. A missing row is no failure: it is put back with defaults, and the
// result becomes kRepaired.
UserOptions::GroupsLoaded UserOptions::loadGroups(bool newPlayer) {
    GroupsLoaded loaded = GroupsLoaded::kRead;
    for (const SaveTable& table : kSaveTables) {
        RowRead row = readRow(table.group, table.name, table.intCount, table.doubleCount);
        if (row == RowRead::kFound) continue;
        if (row == RowRead::kFailed) return GroupsLoaded::kNotRead;
        if (!newPlayer) engine::log("==== LOAD: %s has no saved row, using defaults", table.name);
        loaded = GroupsLoaded::kRepaired;
        if (!damage_.empty()) {
            // The file is replaced as a whole; nothing more is written into it.
            resetGroup(table.group);
            continue;
        }
        if (!session_->hasTable(table.name)) {
            engine::log("==== LOAD: table %s is missing, creating it", table.name);
            createDB(table.name, table.intCount, table.doubleCount);
        }
        // Also runs right after the table was created, since a new table has no row. Should the
        // insert fail, writeGroup tries it again when its update changes no row.
        insertDB(table.name, table.intCount, table.doubleCount);
        takeGroupDefaults(table);
    }
    return loaded;
}

void UserOptions::resetGroup(int group) {
    switch (group) {
        case kItemGroup: initItems(); break;
        case kDanceCardGroup: initDanceCard(); break;
        case kTikoCardGroup: initTikoCard(); break;
        case kDataGroup:
            coin = tikoCardSumCoin = 0;
            playCnt = feverCnt = tikoCardMissCnt = 0;
            break;
    }
}

void UserOptions::takeGroupDefaults(const SaveTable& table) {
    // The fresh row of zeros of DATA1 is read back, as a first launch does.
    if (table.group == kDataGroup && selectDB(table.group, table.name, table.intCount, table.doubleCount)) return;
    // Items and cards take their defaults from the init methods, not from the inserted row; for
    // DATA1 this is the fallback when the row cannot be read back.
    resetGroup(table.group);
}

bool UserOptions::createDB(const char* name, int intCount, int doubleCount) {
    std::unique_ptr<PlayerDatabase> own;
    PlayerDatabase* db = connection(own, "db 생성/로딩 실패");
    return db && createTable(*db, name, intCount, doubleCount);
}

bool UserOptions::createTable(PlayerDatabase& db, const char* name, int intCount, int doubleCount) {
    int code = db.exec(createTableSql(name, intCount, doubleCount));
    if (code != PlayerDatabase::kOk) {
        engine::log("Create Error %d %s", code, db.errorMessage());
        return false;
    }
    engine::log("Create success");
    return true;
}

bool UserOptions::insertDB(const char* name, int intCount, int doubleCount) {
    std::unique_ptr<PlayerDatabase> own;
    PlayerDatabase* db = connection(own, kOpenFailedOnInsert);
    return db && insertRow(*db, name, intCount, doubleCount);
}

bool UserOptions::insertRow(PlayerDatabase& db, const char* name, int intCount, int doubleCount) {
    int code = db.exec(insertRowSql(name, intCount, doubleCount));
    if (code != PlayerDatabase::kOk) {
        engine::log("INSERT ERR %d %s", code, db.errorMessage());
        return false;
    }
    engine::log("INSERT SUCCESS");
    return true;
}

// False covers both a missing row and a failed read. Callers that must tell them apart use
// readRow.
bool UserOptions::selectDB(int group, const char* name, int intCount, int doubleCount) {
    return readRow(group, name, intCount, doubleCount) == RowRead::kFound;
}

// One row as read: the values, and for each whether the file held a number there.
struct UserOptions::RowValues {
    RowValues(int intCount, int doubleCount)
        : ints(intCount), doubles(doubleCount), intIsNumber(intCount), doubleIsNumber(doubleCount) {}
    std::vector<int64_t> ints;
    std::vector<double> doubles;
    std::vector<bool> intIsNumber;
    std::vector<bool> doubleIsNumber;
};

// Reads one group into the fields. kFailed means the file could not be read just now and another
// attempt may help, kMissing that there is no usable row. On kFailed no field has been changed.
UserOptions::RowRead UserOptions::readRow(int group, const char* name, int intCount, int doubleCount) {
    std::unique_ptr<PlayerDatabase> own;
    PlayerDatabase* db = connection(own, kOpenFailedOnLoad);
    if (!db) return RowRead::kFailed;

    auto select = std::make_unique<PlayerStatement>(*db, selectRowSql(name, intCount, doubleCount));
    // A missing table is no row; a locked file or a failing read says nothing about the row.
    bool failed = false;
    if (!select->isPrepared()) {
        const int code = select->code();
        // Copied because the lookups that follow run on the same connection and may replace its
        // message.
        const std::string message = db->errorMessage();
        engine::log("SELECT ERR %d %s", code, message.c_str());
        failed = PlayerDatabase::isPassingFailure(code);
        if (!failed && db->hasTable(name)) {
            // There, but not in the save's shape (a column renamed or gone): what it still has is read.
            noteDamage(damage_, name, code, message.c_str());
            // The loop below reads by position, so this query must return the same column layout
            // as the first one.
            select = std::make_unique<PlayerStatement>(
                *db, selectPresentColumnsSql(name, intCount, doubleCount, db->columnsOf(name)));
        }
    }
    RowValues row(intCount, doubleCount);
    int rows = 0;
    // The table is meant to hold one row; if there are more, the last one read wins.
    while (select->nextRow()) {
        for (int i = 0; i < intCount; ++i) {
            // Column 0 is skipped, then come the integers and after them the doubles. With 3
            // integers and 2 doubles, the integers are columns 1 to 3 and the doubles 4 and 5.
            row.ints[i] = select->columnInt(1 + i);
            row.intIsNumber[i] = select->columnIsNumber(1 + i);
        }
        for (int i = 0; i < doubleCount; ++i) {
            row.doubles[i] = select->columnDouble(1 + intCount + i);
            row.doubleIsNumber[i] = select->columnIsNumber(1 + intCount + i);
        }
        ++rows;
    }
    // Any end other than kDone means that the reading broke off. A passing failure discards the
    // row and asks for a retry; an unreadable file is noted as damage, and a row read before the
    // break is still used.
    if (select->isPrepared() && select->code() != PlayerDatabase::kDone) {
        engine::log("SELECT ERR %d %s", select->code(), db->errorMessage());
        failed = PlayerDatabase::isPassingFailure(select->code());
        if (PlayerDatabase::isUnreadableFile(select->code())) noteDamage(damage_, name, select->code(), db->errorMessage());
    }
    if (failed) return RowRead::kFailed;
    bool found = rows > 0 && takeValuesRead(group, row);
    // Also with no row: the row a load puts back would take the saves as text too.
    noteColumnsKeepingText(*db, group, name);
    engine::log(found ? "=== LOAD SUCCESS %d" : "=== LOAD FAIL DATA NOT FOUND %d", group);
    return found ? RowRead::kFound : RowRead::kMissing;
}

// A table whose columns were declared text (by another program, or by hand) turns
// every number a save writes into text, which the next load refuses: the save would
// land and read back as nothing. Such a file is replaced like a damaged one.
void UserOptions::noteColumnsKeepingText(PlayerDatabase& db, int group, const char* name) {
    const std::set<std::string> text = db.textColumnsOf(name);
    if (text.empty()) return;
    const SaveValues values = valuesToWrite(group);
    // Looks only at columns a save really writes and returns the first one declared text, or an
    // empty string. For 14 integers it tries int1_0 to int1_13.
    auto written = [&](const char* prefix, size_t count) -> std::string {
        for (size_t i = 0; i < count; ++i) {
            std::string column = prefix + std::to_string(i);
            if (text.count(column)) return column;
        }
        return "";
    };
    // One such column is enough to have the file replaced, so the integers are looked at only if
    // no double was found.
    std::string column = written("double1_", values.doubles.size());
    if (column.empty()) column = written("int1_", values.ints.size());
    if (!column.empty()) noteDamage(damage_, name, PlayerDatabase::kMismatch, ("column " + column + " keeps numbers as text").c_str());
}

// Copies a row into the fields of its group, clamping each value. A row with too few columns, or
// an unknown group, is refused before any field is touched, and readRow then reports it as
// missing.
bool UserOptions::takeValuesRead(int group, const RowValues& row) {
    Clamp clamp;
    // A value that is no number (text, a blob, NULL) leaves its field at the default.
    auto takeInt = [&](int& field, int column, int64_t lowest, int64_t highest) {
        if (!row.intIsNumber[column]) {
            ++clamp.wrongType;
            return;
        }
        field = clamp(row.ints[column], lowest, highest);
    };
    auto takeCoins = [&](double& field, int column) {
        if (!row.doubleIsNumber[column]) {
            ++clamp.wrongType;
            return;
        }
        field = clamp.coins(row.doubles[column]);
    };
    const size_t ints = row.ints.size();
    switch (group) {
        case kItemGroup:
            // The size is checked first because takeInt indexes the row without a check of its
            // own.
            if (ints < static_cast<size_t>(kItemCount)) return false;
            for (int i = 0; i < kItemCount; ++i) takeInt(items[i], i, 0, INT_MAX);
            intColumnCursor = kItemCount;
            break;
        case kDanceCardGroup:
            if (ints < static_cast<size_t>(kDanceCardCount)) return false;
            for (int i = 0; i < kDanceCardCount; ++i) takeInt(danceCards[i], i, 0, kMaxCardLevel);
            intColumnCursor = kDanceCardCount;
            break;
        case kTikoCardGroup:
            if (ints < static_cast<size_t>(kTikoSlotCount)) return false;
            for (int i = 0; i < kTikoSlotCount; ++i) takeInt(tikoCards[i], i, 0, 1);
            intColumnCursor = kTikoSlotCount;
            break;
        case kDataGroup:
            // The three counters follow the eleven reserved integers, at 11, 12 and 13, so the row
            // needs at least 14 integers and two doubles.
            if (ints < static_cast<size_t>(kReservedDataInts + 3) ||
                row.doubles.size() < static_cast<size_t>(kDataDoubles)) {
                return false;
            }
            takeCoins(coin, 0);
            takeCoins(tikoCardSumCoin, 1);
            takeInt(playCnt, kReservedDataInts, 0, INT_MAX);
            takeInt(feverCnt, kReservedDataInts + 1, 0, INT_MAX);
            takeInt(tikoCardMissCnt, kReservedDataInts + 2, 0, INT_MAX);
            intColumnCursor = kReservedDataInts + 3;
            doubleColumnCursor = kDataDoubles;
            break;
        default:
            return false;
    }
    if (clamp.changed > 0) {
        engine::log("=== LOAD %d: %d values out of range were clamped", group, clamp.changed);
    }
    if (clamp.wrongType > 0) {
        engine::log("=== LOAD %d: %d values were not numbers and were read as their defaults", group, clamp.wrongType);
    }
    return true;
}

// Inside a load the result tells whether the updates ran, with the commit still to come. Otherwise
// it is the storage writer's answer to the hand-over; whether the record reached the file shows in
// the SAVE LANDED line of the log.
bool UserOptions::saveData() {
    engine::log("==== SAVE DATA");
    if (progressUnread_) {
        engine::log("==== SAVE DATA refused: the stored progress could not be read at launch");
        return false;
    }
    // Inside the load's transaction: the first record lands with the tables.
    if (session_) return updateGroups();
    const std::string path = getUserDBFilePath();
    // Copied on the calling thread, so changes made during play cannot slip into a save that is
    // being written.
    const SaveRecord record = copyOfRecord();
    // The lambda owns its path and record but holds only a pointer to this object, which must
    // outlive a save still waiting to run.
    const bool taken =
        engine::StorageWriter::getInstance()->writeRecord([this, path, record] { return writeRecord(path, record); });
    // Flushed behind the save: the settings never hold a best whose coins did not land.
    if (taken) writeHighScoreWaiting();
    return taken;
}

void UserOptions::finishSaves() { engine::StorageWriter::getInstance()->finish(); }

// Writes on the calling thread, so outside a load the result tells whether the record landed.
bool UserOptions::updateDB() {
    if (session_) return updateGroups();
    return writeRecord(getUserDBFilePath(), copyOfRecord());
}

SaveRecord UserOptions::copyOfRecord() const {
    SaveRecord record;
    // Each group is appended, while readers use record[table.group]. This fits only as long as
    // kSaveTables lists its groups in the order of their numbers.
    for (const SaveTable& table : kSaveTables) record.push_back(valuesToWrite(table.group));
    return record;
}

// "1a2b3c4d5e6f7081 coin 1200 play 7 fever 2": the record's fingerprint and the
// counts a reader of the log follows.
std::string UserOptions::digestText(const SaveRecord& record) {
    const SaveValues& data = record[kDataGroup];
    char text[160];
    // The fingerprint is padded to 16 hex digits. snprintf cuts anything beyond 159 characters, so
    // an extreme coin value cannot overrun the buffer.
    std::snprintf(text, sizeof text, "%016llx coin %.0f play %lld fever %lld",
                  static_cast<unsigned long long>(saveDigest(record)), data.doubles[0],
                  static_cast<long long>(data.ints[kReservedDataInts]),
                  static_cast<long long>(data.ints[kReservedDataInts + 1]));
    return text;
}

// Runs on the storage writer's thread in the background: it reads nothing of the
// live record, only the copy it was given.
bool UserOptions::writeRecord(const std::string& path, const SaveRecord& record) {
    // The same digest appears in the WRITING and LANDED lines, so a save that did not arrive can
    // be recognised by its missing second line.
    const std::string digest = digestText(record);
    engine::log("==== SAVE WRITING %s", digest.c_str());
    PlayerDatabase db;
    if (!openDatabase(db, kOpenFailedOnSave, path)) return false;
    // One transaction: a crash or a full disk leaves the old save or the new one, never a mix.
    int code = db.exec("BEGIN IMMEDIATE");
    // BEGIN IMMEDIATE asks for the write lock at once, so a file locked by another connection ends
    // the save here, before any group is touched.
    if (code != PlayerDatabase::kOk) {
        engine::log("update err %d %s", code, db.errorMessage());
        return false;
    }
    // Local and not damage_, which belongs to the thread that loads.
    std::string damage;
    bool saved = writeGroups(db, record, damage);
    if (saved) {
        code = db.exec("COMMIT");
        saved = code == PlayerDatabase::kOk;
        if (!saved) {
            engine::log("update err %d %s", code, db.errorMessage());
            if (PlayerDatabase::isUnreadableFile(code)) noteDamage(damage, "(commit)", code, db.errorMessage());
        }
    }
    if (!saved) db.exec("ROLLBACK");
    // Only lasting damage leads to a new file. A lock or a full disk leaves this text empty, and
    // the save simply fails with the old file intact.
    if (!saved && !damage.empty()) {
        db.close();
        saved = replaceDamagedFile(path, record, damage);
    }
    if (saved) engine::log("==== SAVE LANDED %s", digest.c_str());
    return saved;
}

void UserOptions::noteDamage(std::string& into, const char* table, int code, const char* message) {
    // The first cause is kept; later errors are often its consequences. An empty text stands for
    // no damage, and a noted one always contains at least the colon.
    if (!into.empty()) return;
    into = std::string(table) + ": " + std::to_string(code) + " " + (message ? message : "");
}

// The new file is made whole beside the old one and renamed over it; the old one
// is linked aside first, so a crash at any point leaves a save in place.
bool UserOptions::replaceDamagedFile(const std::string& path, const SaveRecord& record, const std::string& damage) {
    // One replacement is tried until the next loadData, so a file that keeps failing does not
    // leave another kept copy behind at every save.
    if (replaceTried_) return false;
    replaceTried_ = true;
    const std::string fresh = path + ".new";
    // Leftovers of an interrupted replacement must go: old tables would get in the way of the new
    // ones, and SQLite could roll an old journal back into the new file.
    for (const std::string& stale : {fresh, fresh + "-journal"}) std::remove(stale.c_str());

    PlayerDatabase db;
    int code = db.open(fresh);
    if (code == PlayerDatabase::kOk) code = db.exec("BEGIN IMMEDIATE");
    bool written = code == PlayerDatabase::kOk;
    if (written) {
        for (const SaveTable& table : kSaveTables) {
            // Once a step has failed, the remaining tables are skipped by the short circuit.
            written = written && createTable(db, table.name, table.intCount, table.doubleCount) &&
                      insertRow(db, table.name, table.intCount, table.doubleCount);
        }
        std::string damageOfNew;
        written = written && writeGroups(db, record, damageOfNew);
        code = written ? db.exec("COMMIT") : PlayerDatabase::kOk;
        written = written && code == PlayerDatabase::kOk;
    }
    if (!written) engine::log("update err %d %s", code, db.errorMessage());
    db.close();

    const std::string aside = unusedAsideName(path);
    // A hard link gives the old file a second name while path stays valid; the rename is the
    // fallback where links are refused. Without a complete new file, neither is tried.
    bool kept = written && (::link(path.c_str(), aside.c_str()) == 0 || std::rename(path.c_str(), aside.c_str()) == 0);
    // Must come before the rename below, or the old journal would lie beside the new file under
    // the name SQLite looks for.
    if (kept) moveCompanions(path, aside);
    if (!kept || std::rename(fresh.c_str(), path.c_str()) != 0) {
        std::remove(fresh.c_str());
        engine::log("==== DB TABLE DAMAGED (%s); the file could not be replaced, progress is not saved", damage.c_str());
        return false;
    }
    engine::log("==== DB TABLE DAMAGED (%s): the file is kept as %s, what could be read goes on in a new file",
                damage.c_str(), aside.c_str());
    return true;
}

double UserOptions::getHighScore() const {
    // Takes the larger value, so a best that still waits for its coins is already shown, and a
    // lower stored one cannot hide it.
    return std::max(engine::UserDefault::getInstance()->getDoubleForKey(kHighScoreKey, 0), highScoreWaiting_);
}

void UserOptions::saveHighScore(double score) {
    // Written as a negation so that NaN is turned away too. With a best of 500, both 500 and NaN
    // stop here and 501 goes on.
    if (!(score > getHighScore())) return;
    // Set before the save, because saveData calls writeHighScoreWaiting, which picks the value up
    // from here.
    highScoreWaiting_ = score;
    // Saved again with the record, so that the best goes out only beside its coins.
    if (!saveData()) engine::log("==== the best score %.0f waits for a save of its coins", score);
}

void UserOptions::writeHighScoreWaiting() {
    if (highScoreWaiting_ <= 0) return;
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    if (highScoreWaiting_ > defaults->getDoubleForKey(kHighScoreKey, 0)) {
        defaults->setDoubleForKey(kHighScoreKey, highScoreWaiting_);
        if (!defaults->flush()) {
            engine::log("==== the best score %.0f is not saved yet", highScoreWaiting_);
            return;
        }
    }
    highScoreWaiting_ = 0;
}

// Valid only inside a load, as it uses session_ without a check. Damage goes to damage_, where
// loadOnce looks for it afterwards.
bool UserOptions::updateGroups() { return writeGroups(*session_, copyOfRecord(), damage_); }

// Opens no transaction itself. It stops at the first group that fails and relies on the caller to
// roll back the groups already written.
bool UserOptions::writeGroups(PlayerDatabase& db, const SaveRecord& record, std::string& damage) {
    for (const SaveTable& table : kSaveTables) {
        engine::log("==== UPDATE DATA");
        if (!writeGroup(db, table, record[table.group], damage)) return false;
    }
    return true;
}

// The order of the values must mirror takeValuesRead, or a save would come back in the wrong
// fields. An unknown group gives empty lists, which updateDB treats as an error.
SaveValues UserOptions::valuesToWrite(int group) const {
    SaveValues values;
    switch (group) {
        case kItemGroup: values.ints.assign(items, items + kItemCount); break;
        case kDanceCardGroup: values.ints.assign(danceCards, danceCards + kDanceCardCount); break;
        case kTikoCardGroup: values.ints.assign(tikoCards, tikoCards + kTikoSlotCount); break;
        case kDataGroup:
            values.doubles = {coin, tikoCardSumCoin};
            // Eleven zeros fill the reserved places. With playCnt 7, feverCnt 2 and
            // tikoCardMissCnt 0, the integers 11 to 13 are 7, 2 and 0.
            values.ints.assign(kReservedDataInts, 0);
            values.ints.insert(values.ints.end(), {playCnt, feverCnt, tikoCardMissCnt});
            break;
    }
    return values;
}

// Writes a single group from the live fields. The cursors stay at 0 after a failure and otherwise
// hold the numbers of values written, 14 and 2 for the data group.
bool UserOptions::updateDB(int group, const char* name, int intCount, int doubleCount) {
    engine::log("==== UPDATE DATA");
    intColumnCursor = 0;
    doubleColumnCursor = 0;
    SaveValues values = valuesToWrite(group);
    if (values.ints.empty() && values.doubles.empty()) {
        engine::log("update err %d %s", -1, "no such group");
        return false;
    }
    std::unique_ptr<PlayerDatabase> own;
    PlayerDatabase* db = connection(own, kOpenFailedOnSave);
    if (!db) return false;
    const bool written = writeGroup(*db, SaveTable{group, name, intCount, doubleCount}, values, damage_);
    if (written) {
        intColumnCursor = static_cast<int>(values.ints.size());
        doubleColumnCursor = static_cast<int>(values.doubles.size());
    }
    return written;
}

bool UserOptions::writeGroup(PlayerDatabase& db, const SaveTable& table, const SaveValues& values,
                             std::string& damage) {
    const char* name = table.name;
    // Fewer values than columns are allowed, since the statement is built for the number of
    // values; more would name columns the table does not have.
    if (values.ints.size() > static_cast<size_t>(table.intCount) ||
        values.doubles.size() > static_cast<size_t>(table.doubleCount)) {
        engine::log("update err %d %s", -1, "more values than columns");
        return false;
    }
    std::string sql = updateRowSql(name, static_cast<int>(values.doubles.size()),
                                   static_cast<int>(values.ints.size()));
    auto update = std::make_unique<PlayerStatement>(db, sql);
    if (!update->isPrepared()) {
        const int code = update->code();
        const std::string message = db.errorMessage();
        engine::log("update err %d %s", code, message.c_str());
        // A table that exists but does not accept the statement has the wrong shape, which is
        // damage unless the failure is a passing one. Only a table that is really missing is
        // created here.
        if (db.hasTable(name)) {
            if (!PlayerDatabase::isPassingFailure(code)) noteDamage(damage, name, code, message.c_str());
            return false;
        }
        if (!createTable(db, name, table.intCount, table.doubleCount)) return false;
        engine::log("==== UPDATE: table %s was missing, created it", name);
        update = std::make_unique<PlayerStatement>(db, sql);
        if (!update->isPrepared()) return false;
    }
    int parameter = 1;
    // Doubles are bound before integers, unlike the column order in readRow, and this must match
    // updateRowSql. For the data group, parameters 1 and 2 are the coins and 3 to 16 the integers,
    // so playCnt is parameter 14.
    for (double value : values.doubles) update->bindDouble(parameter++, value);
    for (int64_t value : values.ints) update->bindInt(parameter++, value);
    int code = update->run();
    // An UPDATE that matches no row still ends in kDone, so only changes() reveals it. A table
    // created above takes this path as well: the update finds nothing, the row is inserted and the
    // update runs again.
    if (code == PlayerDatabase::kDone && db.changes() == 0) {
        // The row is gone: put it back, or this save and every later one would land nowhere.
        engine::log("==== UPDATE: %s had no row, inserting it", name);
        if (insertRow(db, name, table.intCount, table.doubleCount)) {
            // SQLite keeps bound values across a reset, so the second run needs no new binding.
            update->reset();
            code = update->run();
        }
    }
    if (code != PlayerDatabase::kDone) {
        engine::log("update err %d %s", code, db.errorMessage());
        if (PlayerDatabase::isUnreadableFile(code)) noteDamage(damage, name, code, db.errorMessage());
        return false;
    }
    engine::log("--- UPDATE SUCCESS");
    return true;
}

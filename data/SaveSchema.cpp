/*
 * Builds the SQL that creates, fills, reads and updates the save tables, and computes a digest of
 * a record's values. The statements share one naming scheme of a temp column followed by numbered
 * integer and double columns, so the counts given to one builder must match those given to the
 * others. Reads list integers before doubles, while the update binds doubles before integers, and
 * callers have to follow each order.
 */
#include "data/SaveSchema.h"

#include <cstring>

// Each group number equals its row's index, matching the group order of a SaveRecord.
const SaveTable kSaveTables[kSaveGroupCount] = {
    {0, "ITEM", 32, 0},
    {1, "DANCE_CARD", 70, 0},
    {2, "TIKO_CARD", 200, 0},
    {3, "DATA1", 60, 60},
};

namespace {

// The last row read wins, and a save updates the rows keyed temp = 0: those come
// last, in the order they were added, so that a row under another key never shadows
// what a save wrote.
const char* const kSavedRowsLast = " ORDER BY temp = 0, rowid";

// Each name brings its own leading comma, so the list can follow "temp" directly and a count of 0
// adds nothing. For "int1_", 2 and " integer" the result is ",int1_0 integer,int1_1 integer".
std::string columns(const char* prefix, int count, const char* suffix) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(",") + prefix + std::to_string(i) + suffix;
    return text;
}

}  // namespace

std::string createTableSql(const char* name, int intCount, int doubleCount) {
    return std::string("create table ") + name + "(temp" + columns("int1_", intCount, " integer") +
           columns("double1_", doubleCount, " double") + ")";
}

std::string insertRowSql(const char* name, int intCount, int doubleCount) {
    std::string zeros;
    for (int i = 0; i < intCount + doubleCount; ++i) zeros += ",0";
    return std::string("INSERT INTO ") + name + "(temp" + columns("int1_", intCount, "") +
           columns("double1_", doubleCount, "") + ") VALUES(0" + zeros + ")";
}

// A row whose temp is NULL sorts first of all, because the comparison in the ordering then gives
// NULL.
std::string selectRowSql(const char* name, int intCount, int doubleCount) {
    return "SELECT temp" + columns("int1_", intCount, "") + columns("double1_", doubleCount, "") +
           " FROM " + name + kSavedRowsLast;
}

std::string selectPresentColumnsSql(const char* name, int intCount, int doubleCount,
                                    const std::set<std::string>& present) {
    // Selecting NULL in place of a missing column keeps the later columns at their usual
    // positions.
    auto column = [&present](const std::string& column) { return present.count(column) ? column : "NULL"; };
    std::string sql = "SELECT " + column("temp");
    for (int i = 0; i < intCount; ++i) sql += "," + column("int1_" + std::to_string(i));
    for (int i = 0; i < doubleCount; ++i) sql += "," + column("double1_" + std::to_string(i));
    // Without a temp column the ordering would name something unknown and the select would fail.
    return sql + " FROM " + name + (present.count("temp") ? kSavedRowsLast : "");
}

// Parameters count from 1 across both lists. For DATA1, doubles take 1 to 60 and integers 61 to
// 120.
std::string updateRowSql(const char* name, int doubleCount, int intCount) {
    return std::string("UPDATE ") + name + " set temp=0" + columns("double1_", doubleCount, " = ?") +
           columns("int1_", intCount, " = ?") + " where temp = 0";
}

uint64_t saveDigest(const SaveRecord& record) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            // Bytes are taken lowest first by shifting, so the result does not depend on the
            // machine's byte order.
            hash ^= (value >> (8 * byte)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    for (const SaveValues& group : record) {
        for (double value : group.doubles) {
            uint64_t bits = 0;
            // Copying the bits avoids rounding, and it makes 0.0 and -0.0 count as different
            // values.
            std::memcpy(&bits, &value, sizeof bits);
            mix(bits);
        }
        for (int64_t value : group.ints) mix(static_cast<uint64_t>(value));
    }
    return hash;
}

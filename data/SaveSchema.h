#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The save file's layout: four tables of one row each, keyed by temp = 0, with
// integer columns int1_0.. and double columns double1_0... These names and
// types are the format players' files already have.
struct SaveTable {
    int group;
    const char* name;
    int intCount;
    int doubleCount;
};

constexpr int kSaveGroupCount = 4;
extern const SaveTable kSaveTables[kSaveGroupCount];

std::string createTableSql(const char* name, int intCount, int doubleCount);
std::string insertRowSql(const char* name, int intCount, int doubleCount);
// Every row, those keyed temp = 0 (the ones a save updates) last.
std::string selectRowSql(const char* name, int intCount, int doubleCount);
// The same select for a table that lacks some of the columns: each missing one reads NULL.
std::string selectPresentColumnsSql(const char* name, int intCount, int doubleCount,
                                    const std::set<std::string>& present);
// Doubles come first, then integers, each column set from a bound parameter.
std::string updateRowSql(const char* name, int doubleCount, int intCount);

// One row's values in column order, as written or read.
struct SaveValues {
    std::vector<int64_t> ints;
    std::vector<double> doubles;
};

// One whole record: the values of the four tables in group order.
using SaveRecord = std::vector<SaveValues>;

// A fingerprint of a record's values (FNV-1a over every value in group order, a
// double by its bits), the same for the copy a save writes and for the file read back.
uint64_t saveDigest(const SaveRecord& record);

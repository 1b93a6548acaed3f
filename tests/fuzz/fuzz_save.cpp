// The player's save file damaged every way a disk, a crash or a tamperer can: bytes
// flipped, the file cut short, cells of the wrong type, huge and negative values,
// rows and tables and columns gone, in every table. The real load reads it, every
// value it keeps is within its range, and a save that reports success is read back
// by a fresh load as the record in memory.
//
// The input is one flags byte, then either the file's bytes as they stand (raw), or
// edits to a real save: statements run on it, then bytes flipped, then a cut.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/Collectables.h"
#include "data/PlayerDatabase.h"
#include "data/SaveSchema.h"
#include "data/UserOptions.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace engine;

namespace {

const char* const kSaveName = "testdb.sqlite";
const double kMaxCoin = 1e15;

enum Flags : uint8_t {
    kRaw = 1,        // the rest of the input is the file
    kSavedKey = 2,   // the settings say a player was set up before
    kSkipSave = 4,   // only the load
};

struct Record {
    std::vector<int> items, cards, slots;
    double coin = 0, gauge = 0;
    int misses = 0, plays = 0, fevers = 0;
    bool operator==(const Record& o) const {
        return items == o.items && cards == o.cards && slots == o.slots && coin == o.coin && gauge == o.gauge &&
               misses == o.misses && plays == o.plays && fevers == o.fevers;
    }
};

Record recordInMemory() {
    UserOptions* o = UserOptions::getInstance();
    Record r;
    for (int i = 0; i < kItemCount; ++i) r.items.push_back(o->getItem(i));
    for (int i = 0; i < kDanceCardCount; ++i) r.cards.push_back(o->getDanceCard(i));
    for (int i = 0; i < kTikoSlotCount; ++i) r.slots.push_back(o->getTikoCard(i));
    r.coin = o->GetCoin();
    r.gauge = o->GetTikoCardSumCoin();
    r.misses = o->getTikoCardMissCnt();
    r.plays = o->getPlayCnt();
    r.fevers = o->getFeverCnt();
    return r;
}

void checkRanges(const Record& r) {
    for (int v : r.items) FUZZ_CHECK(v >= 0, "an item count below zero");
    for (int v : r.cards) FUZZ_CHECK(v >= 0 && v <= kMaxCardLevel, "a card level out of range");
    for (int v : r.slots) FUZZ_CHECK(v >= 0 && v <= 1, "a character slot neither owned nor not");
    FUZZ_CHECK(std::isfinite(r.coin) && r.coin >= 0 && r.coin <= kMaxCoin, "coins out of range");
    FUZZ_CHECK(std::isfinite(r.gauge) && r.gauge >= 0 && r.gauge <= kMaxCoin, "the gift gauge out of range");
    FUZZ_CHECK(r.misses >= 0 && r.plays >= 0 && r.fevers >= 0, "a counter below zero");
}

void setSavedKey(bool saved) {
    UserDefault* defaults = UserDefault::getInstance();
    defaults->reload();
    if (saved) defaults->setIntegerForKey("saved", 1);
    defaults->flush();
}

// A save the game itself wrote, with something in every table; made once.
const std::string& realSave() {
    static const std::string bytes = [] {
        const std::string dir = fuzz::makeDirectory("base");
        FileUtils::getInstance()->setWritablePath(dir);
        UserDefault::getInstance()->reload();
        UserOptions* o = UserOptions::getInstance();
        o->loadData();
        o->setCoin(123456);
        o->setTikoCardSumCoin(777);
        o->setTikoCardMissCnt(3);
        o->setPlayCnt(42);
        o->setFeverCnt(9);
        for (int i = 0; i < kItemCount; i += 3) o->setItem(i, i + 1);
        for (int i = 0; i < kDanceCardCount; i += 2) o->setDanceCard(i, i % (kMaxCardLevel + 1));
        for (int i = 0; i < kTikoSlotCount; i += 5) o->setTikoCard(i, 1);
        if (!o->saveData()) fuzz::fail("the real save could not be written");
        return fuzz::readFile(dir + "/" + kSaveName);
    }();
    return bytes;
}

std::string columnName(const SaveTable& table, uint8_t pick) {
    if (pick == 0) return "temp";
    const int n = table.intCount + table.doubleCount;
    const int i = (pick - 1) % n;
    return i < table.intCount ? "int1_" + std::to_string(i) : "double1_" + std::to_string(i - table.intCount);
}

std::string realLiteral(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isnan(value)) return "NULL";
    if (std::isinf(value)) return value > 0 ? "9e999" : "-9e999";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    // Written so that SQLite reads a real, never an integer.
    return std::strpbrk(text, ".e") ? text : std::string(text) + ".0";
}

std::string specialInteger(uint8_t pick) {
    static const char* const values[] = {
        "9223372036854775807", "-9223372036854775808", "2147483647", "2147483648",
        "-2147483648", "-2147483649", "-1", "9007199254740993",
    };
    return values[pick % 8];
}

std::string textLiteral(uint8_t pick) {
    static const char* const values[] = {"'abc'", "'12'", "''", "'1e400'", "'-7'", "' 3 '"};
    return values[pick % 6];
}

std::string blobLiteral(uint64_t value) {
    char text[40];
    std::snprintf(text, sizeof text, "x'%016llx'", static_cast<unsigned long long>(value));
    return text;
}

// The same table with every column of another declared type, the rows kept.
std::string retypedTable(const SaveTable& t, const char* type) {
    std::string create = createTableSql(t.name, t.intCount, t.doubleCount);
    for (const char* declared : {" integer", " double"}) {
        for (size_t at = create.find(declared); at != std::string::npos; at = create.find(declared, at + 1))
            create.replace(at + 1, std::strlen(declared) - 1, type);
    }
    const std::string old = std::string(t.name) + "_old";
    return "ALTER TABLE " + std::string(t.name) + " RENAME TO " + old + ";" + create + ";INSERT INTO " + t.name +
           " SELECT * FROM " + old + ";DROP TABLE " + old;
}

// One damaging statement, chosen and filled in by the input.
std::string editStatement(fuzz::Input& in) {
    const uint8_t code = in.u8(), tablePick = in.u8(), columnPick = in.u8(), pick = in.u8();
    const uint64_t value = in.u64();
    const SaveTable& t = kSaveTables[tablePick % kSaveGroupCount];
    const std::string name = t.name;
    const std::string column = columnName(t, columnPick);
    const std::string set = "UPDATE " + name + " SET " + column + " = ";
    switch (code % 16) {
        case 0: return set + std::to_string(static_cast<int64_t>(value));
        case 1: return set + specialInteger(pick);
        case 2: return set + realLiteral(value);
        case 3: return set + textLiteral(pick);
        case 4: return set + blobLiteral(value);
        case 5: return set + "NULL";
        case 6: return "DELETE FROM " + name;
        case 7:
            return "INSERT INTO " + name + "(temp, " + column + ") VALUES(" + std::to_string(pick % 3) + ", " +
                   std::to_string(static_cast<int64_t>(value)) + ")";
        case 8: return "DROP TABLE " + name;
        case 9: return "ALTER TABLE " + name + " DROP COLUMN " + column;
        case 10: return "ALTER TABLE " + name + " RENAME COLUMN " + column + " TO " + column + "_x";
        case 11: return "ALTER TABLE " + name + " ADD COLUMN extra" + std::to_string(pick) + " " + textLiteral(pick);
        case 12: return retypedTable(t, pick & 1 ? "text" : "blob");
        case 13: return "UPDATE " + name + " SET temp = " + std::to_string(static_cast<int64_t>(value) % 5);
        case 14:
            return "DROP TABLE " + name + ";CREATE VIEW " + name + " AS SELECT 0 AS temp, " +
                   std::to_string(static_cast<int64_t>(value)) + " AS " + column;
        default: {
            static const char* const pragmas[] = {"PRAGMA journal_mode=WAL", "PRAGMA page_size=512;VACUUM",
                                                  "PRAGMA auto_vacuum=FULL;VACUUM", "VACUUM"};
            return pragmas[pick % 4];
        }
    }
}

std::string editedSave(fuzz::Input& in, const std::string& dir) {
    const std::string path = dir + "/edit.sqlite";
    fuzz::writeFile(path, realSave());
    const int statements = in.u8() % 12;
    {
        PlayerDatabase db;
        if (db.open(path) == PlayerDatabase::kOk)
            for (int i = 0; i < statements; ++i) db.exec(editStatement(in));
    }
    std::string bytes = fuzz::readFile(path);
    const int flips = in.u8() % 32;
    for (int i = 0; i < flips && !bytes.empty(); ++i) {
        const size_t at = in.u16() % bytes.size();
        const uint8_t mask = in.u8();
        bytes[at] = static_cast<char>(bytes[at] ^ (mask ? mask : 0xff));
    }
    const uint16_t cut = in.u16();
    if (cut && !bytes.empty()) bytes.resize(cut % bytes.size());
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        fuzz::quietLog();
        realSave();
        const std::string made = fuzz::makeDirectory("run");
        FileUtils::getInstance()->setAssetRoot(fuzz::makeDirectory("assets"));
        return made;
    }();
    const std::string work = fuzz::makeDirectory("edit");
    fuzz::emptyDirectory(work);
    fuzz::emptyDirectory(dir);
    FileUtils::getInstance()->setWritablePath(dir);

    fuzz::Input in(data, size);
    const uint8_t flags = in.u8();
    const std::string bytes = flags & kRaw ? in.rest() : editedSave(in, work);
    fuzz::writeFile(dir + "/" + kSaveName, bytes);
    setSavedKey(flags & kSavedKey);

    UserOptions* options = UserOptions::getInstance();
    options->loadData();
    Record loaded = recordInMemory();
    checkRanges(loaded);
    if (flags & kSkipSave) return 0;

    // A result as a game pays it, then its save.
    options->setCoin(std::min(loaded.coin + 250, kMaxCoin));
    options->setItem(3, loaded.items[3] < INT_MAX ? loaded.items[3] + 1 : loaded.items[3]);
    options->countPlay();
    options->setTikoCard(kTikoSlotCount - 1, 1);
    const Record kept = recordInMemory();
    if (!options->saveData()) return 0;

    // What the next start reads is what was saved.
    UserDefault::getInstance()->reload();
    options->loadData();
    FUZZ_CHECK(recordInMemory() == kept, "a save reported success but the next load reads another record");
    return 0;
}

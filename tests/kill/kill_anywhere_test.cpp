// The game killed (SIGKILL) at random moments of a headless session, every other
// one a monkey's (a careless player on every screen: back keys, pauses, exits), the
// others the session bot's (whole games, the gacha, upgrades), many of them
// in the middle of a save: after every kill the save is whole, in range, never
// behind what was saved before, equal to the last save the game reported written,
// and the game starts from it and reaches the menu. ZIBBO_KILLS sets the number of
// kills (scripts/kill-test.sh runs 300), ZIBBO_KILL_SEED the dice, ZIBBO_KILL_PROGRAM
// the program killed (the build's zibbo by default); ZIBBO_KILL_TRACE prints each kill.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/host/NativeUtils.h"
#include "app/host/RecordingHost.h"
#include "data/Collectables.h"
#include "data/Languages.h"
#include "data/MilestoneRewards.h"
#include "data/PlayerDatabase.h"
#include "data/SaveSchema.h"
#include "data/UserOptions.h"
#include "engine/testing/HeadlessDriver.h"
#include "menu/SceneMenu.h"
#include "tests/support/TestSandbox.h"
#include "ui/TutorialReward.h"

// POSIX leaves it to the program to declare this; Child copies it, so that the killed program
// inherits the test's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// What the game said of one save of the record: begun, or written whole.
struct SaveLine {
    // Kept as text in the sixteen-digit form hex() gives, so that it compares directly with the
    // digest worked out from the file.
    std::string digest;
    double coin = 0;
    int play = 0;
    int fever = 0;
};

// A line with another start, or with one of the four fields unreadable, gives nullopt. After the
// prefix, "D coin 120 play 3 fever 1" gives digest D, coin 120, play 3 and fever 1.
std::optional<SaveLine> parseSaveLine(const std::string& line, const std::string& prefix) {
    if (line.rfind(prefix, 0) != 0) return std::nullopt;
    char digest[32] = {};
    SaveLine save;
    if (std::sscanf(line.c_str() + prefix.size(), "%16s coin %lf play %d fever %d", digest, &save.coin, &save.play,
                    &save.fever) != 4) {
        return std::nullopt;
    }
    save.digest = digest;
    return save;
}

// Padded with zeros to sixteen digits, so that equal values have equal text: 255 becomes
// 00000000000000ff. The buffer has room for these and the closing zero.
std::string hex(uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The save files as the next start finds them.
struct SavedState {
    // False only when there is no database file; one that is there but does not open counts as
    // existing, with a fault.
    bool exists = false;
    std::vector<std::string> faults;
    std::string digest;
    SaveRecord record;
    double coin = 0;
    int play = 0;
    int fever = 0;
    std::map<std::string, std::string> settings;
    // A key not written yet reads as 0, so the checks that a number has not gone back also hold
    // for a first run without settings.
    double setting(const std::string& key) const {
        auto found = settings.find(key);
        return found == settings.end() ? 0 : std::strtod(found->second.c_str(), nullptr);
    }
};

// For 3 it gives "int1_0,int1_1,int1_2".
std::string intColumns(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? ",int1_" : "int1_") + std::to_string(i);
    return text;
}

// Reads what a save writes of each table, checking the file and each value's range.
SavedState readState(const std::string& dir) {
    // Faults are collected rather than thrown, so one call reports as many as it can. Without a
    // file the state comes back empty: no faults, an empty digest and zeros.
    SavedState state;
    const std::string path = dir + "/testdb.sqlite";
    if (!fs::exists(path)) return state;
    state.exists = true;
    PlayerDatabase db;
    if (db.open(path) != PlayerDatabase::kOk) {
        state.faults.push_back("the database does not open");
        return state;
    }
    {
        PlayerStatement check(db, "PRAGMA integrity_check");
        if (!check.nextRow() || check.columnText(0) != "ok") state.faults.push_back("integrity_check: " + check.columnText(0));
    }
    struct Columns {
        const char* table;
        int ints;
        int doubles;
        int64_t lowest;
        int64_t highest;
    };
    // The order is part of the record: the code below takes record[2] for TIKO_CARD and record[3]
    // for DATA1, and the digest is worked out over the tables in this order.
    const Columns tables[] = {
        {"ITEM", kItemCount, 0, 0, INT32_MAX},
        {"DANCE_CARD", kDanceCardCount, 0, 0, kMaxCardLevel},
        {"TIKO_CARD", kTikoSlotCount, 0, 0, 1},
        {"DATA1", 14, 2, 0, INT32_MAX},
    };
    for (const Columns& table : tables) {
        std::string columns = intColumns(table.ints);
        // The doubles go first, so integer i is read from column doubles + i: in DATA1, int1_11 is
        // column 13.
        if (table.doubles) columns = "double1_0,double1_1," + columns;
        PlayerStatement select(db, "SELECT " + columns + " FROM " + table.table);
        SaveValues values;
        int rows = 0;
        while (select.nextRow()) {
            ++rows;
            values = SaveValues();
            for (int i = 0; i < table.doubles; ++i) values.doubles.push_back(select.columnDouble(i));
            for (int i = 0; i < table.ints; ++i) values.ints.push_back(select.columnInt(table.doubles + i));
        }
        // Exactly one row is the rule. Leaving here also keeps the loops below from indexing
        // values that an empty table never filled.
        if (rows != 1) {
            state.faults.push_back(std::string(table.table) + " holds " + std::to_string(rows) + " rows");
            continue;
        }
        for (int i = 0; i < table.ints; ++i) {
            const int64_t v = values.ints[i];
            // Only DATA1 has doubles, so this means its int1_0 to int1_10, which must be 0;
            // int1_11 to int1_13 have the table's own range.
            const bool reserved = table.doubles && i < 11;
            if (reserved ? v != 0 : (v < table.lowest || v > table.highest))
                state.faults.push_back(std::string(table.table) + ".int1_" + std::to_string(i) + " = " + std::to_string(v));
        }
        // isfinite is needed beside the two limits, because NaN answers no to both comparisons.
        for (double v : values.doubles)
            if (!std::isfinite(v) || v < 0 || v > 1e15) state.faults.push_back(std::string(table.table) + " coins " + std::to_string(v));
        state.record.push_back(values);
    }
    // A table with a wrong number of rows was left out above, which would shift the indices, so
    // the digest and the numbers are taken only from a record of all four.
    if (state.record.size() == 4) {
        state.digest = hex(saveDigest(state.record));
        state.coin = state.record[3].doubles[0];
        state.play = static_cast<int>(state.record[3].ints[11]);
        state.fever = static_cast<int>(state.record[3].ints[12]);
    }

    const std::string settingsPath = dir + "/UserDefault.xml";
    if (fs::exists(settingsPath)) {
        pugi::xml_document document;
        if (!document.load_file(settingsPath.c_str())) {
            state.faults.push_back("the settings file does not parse");
        } else {
            for (pugi::xml_node entry : document.child("userDefault").children())
                state.settings[entry.attribute("key").value()] = entry.attribute("value").value();
        }
    }
    for (const auto& setting : state.settings) {
        // Named references, not a structured binding: the lambda below captures them.
        const std::string& key = setting.first;
        const std::string& value = setting.second;
        char* end = nullptr;
        // The whole text has to be a number: "1x" leaves end at the x. An empty text leaves it at
        // the closing zero, which looks like success, so it is tested separately.
        const double number = std::strtod(value.c_str(), &end);
        if (value.empty() || *end != '\0' || !std::isfinite(number)) {
            state.faults.push_back("setting " + key + " = '" + value + "'");
            continue;
        }
        auto within = [&](double lowest, double highest) {
            if (number < lowest || number > highest) state.faults.push_back("setting " + key + " = " + value);
        };
        const bool marker = key.rfind("achievementCombo", 0) == 0 || key.rfind("spinCnt", 0) == 0 ||
                            key.rfind("tikocardCnt", 0) == 0 || key.rfind("rewardedTheme", 0) == 0;
        // The order of these tests matters. The key spinCnt also fits the marker prefix, and a
        // tutorialReward key also fits tutorial, so the narrower test comes first: a spinCnt of 37
        // is in range here and would not be as a marker. A key that fits none of them only has to
        // be a number.
        if (key == "spinCnt") within(0, INT32_MAX);
        else if (key == "sound" || key == "bgm" || key == "mode" || key == "review" || key == "saved") within(0, 1);
        else if (key == "lan") {
            // Besides the codes in kGameLanguages, -1 is accepted.
            bool known = number == -1;
            for (const GameLanguage& language : kGameLanguages) known = known || number == language.code;
            if (!known) state.faults.push_back("setting lan = " + value + ", no language's code");
        }
        else if (key == "highScore" || key == "m_comboCntHigh") within(0, 1e15);
        else if (key.rfind("tutorialReward", 0) == 0) within(kTutorialRewardOwed, 1);
        else if (key.rfind("tutorial", 0) == 0) within(-1, 100);
        else if (marker) within(0, 1);
    }
    // A key that says a character was granted never goes ahead of the character's save.
    auto owned = [&](int slot) { return state.record.size() == 4 && state.record[2].ints[slot] > 0; };
    // The check goes one way only. The database and the settings are two files, so a kill can fall
    // between their writes: an owned slot whose key is not yet 1 is accepted, a key at 1 without
    // its slot is a fault.
    for (const TutorialRewardRow& row : kTutorialRewards)
        if (state.setting(row.rewardKey) == 1 && !owned(row.slot))
            state.faults.push_back(std::string(row.rewardKey) + " is set, slot " + std::to_string(row.slot) + " not owned");
    for (const MilestoneRow& row : kMilestones)
        if (state.setting(row.key) == 1 && !owned(row.slot))
            state.faults.push_back(std::string(row.key) + " is set, slot " + std::to_string(row.slot) + " not owned");
    return state;
}

// A new player's record, the first launch's save.
std::string newPlayerDigest() {
    // Built in memory to compare with a file whose save the child never reported. All counts are 0
    // but the first slot of group 2, which is 1, and the two doubles are 0.
    SaveRecord record;
    for (const SaveTable& table : kSaveTables) {
        SaveValues values;
        // Indexed by table.group, so the counts have to stay in the order of groups 0 to 3.
        const int ints[] = {kItemCount, kDanceCardCount, kTikoSlotCount, 14};
        values.ints.assign(ints[table.group], 0);
        if (table.group == 2) values.ints[0] = 1;
        if (table.group == 3) values.doubles = {0, 0};
        record.push_back(values);
    }
    return hex(saveDigest(record));
}

// zibbo --headless --monkey (or --autoplay) on the save directory, its log coming up a pipe.
class Child {
public:
    // A failure of pipe or posix_spawn leaves out_ or pid_ at -1; the caller has to ask started()
    // before anything else.
    Child(const std::string& program, const std::string& saveDir, const std::string& tmpDir, bool monkey,
          unsigned seed) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.push_back(*e);
        env.push_back("ZIBBO_HEADLESS_SAVE_DIR=" + saveDir);
        env.push_back("TMPDIR=" + tmpDir);
        // The pointers are taken only after the last string is in: a later push_back could move
        // the strings and leave the pointers dangling. The arguments below follow the same order.
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        // 36000 seconds are ten hours of play, so that the kill ends the run and not the limit.
        std::vector<std::string> args = {program, "--headless", "--verbose", "--seconds", "36000"};
        if (monkey) {
            args.insert(args.end(), {"--monkey", "--seed", std::to_string(seed)});
        } else {
            args.push_back("--autoplay");
        }
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // The log is read from the child's standard error. These actions run in the order they are
        // added, so the copy to 2 has to come before fds[1] is closed.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The parent has just closed its own copy of the write end. If it kept it, the pipe would
        // stay open after the child's death and the reading in kill() would never come to an end.
        out_ = fds[0];
    }
    // Covers a test that leaves early on a failed assertion. After kill() pid_ is -1, so no signal
    // goes to a process number that may by then belong to another program.
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    bool started() const { return pid_ > 0 && out_ >= 0; }

    // Reads what came until `until`; false at the end of the output.
    bool readUntil(std::chrono::steady_clock::time_point until) {
        // Running out of time is the normal way out and returns true. With `until` already past,
        // poll gets 0 and what is waiting is still read once, so a late caller does not miss it.
        for (;;) {
            const int ms = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, ms < 0 ? 0 : ms) <= 0) return true;
            char buffer[8192];
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) return false;
            pending_.append(buffer, static_cast<size_t>(n));
            // One read may hold several lines or a part of one: "ab\ncd" adds the line "ab" and
            // keeps "cd" until its end arrives.
            for (size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
                lines.push_back(pending_.substr(0, end));
                pending_.erase(0, end + 1);
            }
            if (ms <= 0) return true;
        }
    }
    // Reads until `wanted` has answered yes `nth` times (counting all lines so far).
    bool readUntilLine(const std::function<bool(const std::string&)>& wanted, int nth,
                       std::chrono::steady_clock::time_point until) {
        // False means the time ran out or the output ended before enough lines came. The test does
        // not look at the answer: it kills the child in either case.
        for (;;) {
            int seen = 0;
            for (const std::string& line : lines) seen += wanted(line);
            if (seen >= nth) return true;
            if (std::chrono::steady_clock::now() >= until) return false;
            // readUntil goes on to its time limit even after a line has come, so it is called in
            // slices of 2 ms; otherwise the kill would come long after the line it was meant to
            // follow.
            if (!readUntil(std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(2)))) return false;
        }
    }
    // SIGKILL, then every line it wrote before it died.
    int kill() {
        ::kill(pid_, SIGKILL);
        // Goes round until the end of the output, not just for five seconds. The last report of a
        // written save may still lie in the pipe, and without it the file would be compared with
        // an older save.
        while (readUntil(std::chrono::steady_clock::now() + std::chrono::seconds(5))) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // The process has been reaped, so its number must not be used again by the destructor.
        pid_ = -1;
        return status;
    }

    // Whole lines in the order they came, without their line ends.
    std::vector<std::string> lines;

private:
    pid_t pid_ = -1;
    int out_ = -1;
    // The tail that has no line end yet. A line the kill cut short stays here and never counts as
    // a report of a save.
    std::string pending_;
};

// A missing file, or one shorter than eight bytes, gives false. It has to be asked before
// readState, because SQLite rolls such a journal back when the database is next read, and the
// trace of the broken transaction is gone.
bool hotJournal(const std::string& path) {
    static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    unsigned char head[8] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
    std::fclose(file);
    return read && std::memcmp(head, kMagic, sizeof head) == 0;
}

// Unset and empty both take the fallback; text that does not start with a number becomes 0 through
// atoi.
int envNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// The app started from the directory's save under the headless driver, up to the menu.
bool reachesMenu(const std::string& saveDir, std::string& why) {
    // On failure `why` is filled with the driver's log, the missing pictures or both. The test
    // counts a start as good when `why` stayed empty.
    RecordingHost host;
    NativeUtils::setHost(&host);
    bool reached = false;
    {
        // The inner block makes the app and the driver go away while the host is still installed;
        // it is a local of this function, so the pointer is cleared before returning.
        engine::DriverOptions options;
        options.writableDir = saveDir;
        engine::HeadlessDriver driver(options);
        AppDelegate app;
        if (driver.start(app, 1080, 1920)) {
            reached = driver.stepUntil(
                [&] { return driver.runningLayer<SceneMenu>() != nullptr && !driver.isInTransition(); }, 600);
        }
        // Comes before the return because the caller reads the directory next and makes what it
        // finds the base for the following kill.
        UserOptions::getInstance()->finishSaves();
        if (!reached) {
            for (const std::string& line : driver.logLines()) why += line + "\n";
        }
        // Reaching the menu with a picture missing counts as a failure too.
        if (driver.missingAssetCount() > 0) {
            reached = false;
            why += "missing assets: " + driver.missingAssetNames();
        }
    }
    NativeUtils::setHost(nullptr);
    return reached;
}

}  // namespace

TEST(KillAnywhere, EveryKillLeavesTheLastWrittenSaveWholeAndTheGameStartsFromIt) {
    const char* chosen = std::getenv("ZIBBO_KILL_PROGRAM");
    const std::string program = chosen && *chosen ? chosen : std::string(ZIBBO_TEST_BINARY_DIR) + "/zibbo";
    if (!fs::exists(program)) GTEST_SKIP() << "no " << program << " in this build";
    const bool sanitized = std::string(ZIBBO_TEST_SANITIZER).size() > 0;
    const int kills = envNumber("ZIBBO_KILLS", sanitized ? 6 : 15);
    const unsigned seed = static_cast<unsigned>(envNumber("ZIBBO_KILL_SEED", 20261225));
    testing_support::TestSandbox sandbox("kill");
    const std::string saveDir = sandbox.file("save");
    const std::string tmpDir = sandbox.file("tmp");
    fs::create_directories(saveDir);
    fs::create_directories(tmpDir);

    // One generator decides the monkey's seed, the line waited for and the delays, so a seed
    // repeats the choices. The moment the signal lands still depends on the machine.
    std::mt19937 dice(seed);
    const std::string newPlayer = newPlayerDigest();
    // The directory is still empty, so this is a state that does not exist, with all its numbers
    // at 0.
    SavedState before = readState(saveDir);
    int midSave = 0;
    int journalLeft = 0;
    int savesWritten = 0;
    int menusReached = 0;
    const auto started = std::chrono::steady_clock::now();
    // A short run whose kills all missed the saves' writes (timing on a loaded machine)
    // goes on, a few kills more, until one has come during a save.
    int made = 0;
    // With 15 kills asked for, the loop ends after 15 if one of them came during a save, and after
    // 45 at the latest.
    for (int kill = 0; kill < kills || (midSave == 0 && kill < 3 * kills); ++kill) {
        made = kill + 1;
        SCOPED_TRACE("kill " + std::to_string(kill) + " of seed " + std::to_string(seed));
        // The player alternates by two and the moment by three, so six kills go through every
        // pairing: kill 1 is the autoplay and kill 4 the monkey, both during a write.
        const bool monkey = kill % 2 == 0;
        Child child(program, saveDir, tmpDir, monkey, dice());
        ASSERT_TRUE(child.started());
        const auto spawned = std::chrono::steady_clock::now();
        // A third at any moment, a third as a save is being written, a third as one is asked for.
        // Half of the kills during a write wait for a save that spends coins: it changes
        // more tables than the coins' (a card, a character), so a torn one would show.
        const int mode = kill % 3;
        const int nth = std::uniform_int_distribution<int>(1, 4)(dice);
        if (mode == 0) {
            // Counted from the start of the process, so a short draw kills the game while it is
            // still starting, perhaps before it has a save file.
            const int ms = std::uniform_int_distribution<int>(0, 1500)(dice);
            child.readUntil(spawned + std::chrono::milliseconds(ms));
        } else {
            std::function<bool(const std::string&)> wanted = [](const std::string& line) {
                return line.rfind("==== SAVE DATA", 0) == 0;
            };
            const bool spending = mode == 1 && kill % 2 == 0;
            if (spending) {
                double coin = before.coin;
                wanted = [coin](const std::string& line) mutable {
                    auto save = parseSaveLine(line, "==== SAVE WRITING ");
                    if (!save) return false;
                    const bool spends = save->coin < coin;
                    coin = save->coin;
                    return spends;
                };
            } else if (mode == 1) {
                wanted = [](const std::string& line) { return line.rfind("==== SAVE WRITING ", 0) == 0; };
            }
            // A spending save is asked for once in a while: the first one will do.
            child.readUntilLine(wanted, spending ? 1 : nth, spawned + std::chrono::seconds(monkey ? 6 : 12));
            // The extra delay spreads the kills over the stretch after the line. Reading through
            // it instead of sleeping keeps the pipe from filling up and holding the child back.
            const int us = std::uniform_int_distribution<int>(0, spending ? 20000 : mode == 1 ? 3000 : 8000)(dice);
            child.readUntil(std::chrono::steady_clock::now() + std::chrono::microseconds(us));
        }
        const int status = child.kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself, status " << status;
        // A journal with its header written: the kill came inside a transaction that had begun writing.
        const bool journal = hotJournal(saveDir + "/testdb.sqlite-journal");
        if (journal) ++journalLeft;

        // What the child said it wrote: the last save whole, and one begun after it.
        std::optional<SaveLine> landed;
        // Set by a WRITING line and cleared by the LANDED line after it. After WRITING A, LANDED
        // A, WRITING B it holds B and `landed` holds A.
        std::optional<SaveLine> begun;
        // The first save of this run is measured against the state before it, the later ones each
        // against the one before: from play 4, the next may say 4 or 5.
        SaveLine previous{before.digest, before.coin, before.play, before.fever};
        for (const std::string& line : child.lines) {
            if (auto writing = parseSaveLine(line, "==== SAVE WRITING ")) begun = writing;
            if (auto whole = parseSaveLine(line, "==== SAVE LANDED ")) {
                ++savesWritten;
                EXPECT_GE(whole->play, previous.play) << line;
                EXPECT_LE(whole->play, previous.play + 1) << "two results in one save: " << line;
                EXPECT_GE(whole->fever, previous.fever) << line;
                previous = *whole;
                landed = whole;
                begun.reset();
            }
        }
        if (begun) ++midSave;
        if (std::getenv("ZIBBO_KILL_TRACE"))
            std::printf("kill %d %s mode %d after %.0f ms: %zu lines, landed %s, begun %s, journal %d\n", kill, monkey ? "monkey" : "autoplay", mode,
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - spawned).count(),
                        child.lines.size(), landed ? landed->digest.c_str() : "-", begun ? begun->digest.c_str() : "-",
                        journal);

        SavedState after = readState(saveDir);
        for (const std::string& fault : after.faults) ADD_FAILURE() << fault;
        // The digests the file may hold. A save begun but not reported is allowed beside the last
        // one reported, since the kill can fall just before or just after the commit. Once a save
        // has landed, the state from before the run is no longer accepted.
        std::vector<std::string> expected;
        if (landed) expected.push_back(landed->digest);
        if (begun) expected.push_back(begun->digest);
        // Without a landed save the old state must still be there. On a first run that is the new
        // player's record, which the game may have written without reporting it.
        if (!landed) expected.push_back(before.exists ? before.digest : newPlayer);
        if (after.exists) {
            EXPECT_TRUE(std::find(expected.begin(), expected.end(), after.digest) != expected.end())
                << "the file holds " << after.digest << " (coin " << after.coin << ", play " << after.play
                << "), the last save written " << (landed ? landed->digest : "none") << ", begun "
                << (begun ? begun->digest : "none");
        } else {
            // No file is right only if there was none before and no save was reported written: the
            // game died before creating it.
            EXPECT_FALSE(before.exists) << "the save file is gone";
            EXPECT_FALSE(landed) << "a save was written, and there is no file";
        }
        EXPECT_GE(after.play, before.play);
        EXPECT_GE(after.fever, before.fever);
        EXPECT_GE(after.setting("spinCnt"), before.setting("spinCnt"));
        EXPECT_GE(after.setting("highScore"), before.setting("highScore"));

        std::string why;
        EXPECT_TRUE(reachesMenu(saveDir, why)) << why;
        // Goes by `why`, which reachesMenu leaves empty only when the start succeeded.
        menusReached += !why.empty() ? 0 : 1;
        SavedState restarted = readState(saveDir);
        for (const std::string& fault : restarted.faults) ADD_FAILURE() << "after the restart: " << fault;
        EXPECT_GE(restarted.play, after.play);
        EXPECT_GE(restarted.setting("spinCnt"), after.setting("spinCnt"));
        // The restart may itself have written a save, so the next kill is measured from the state
        // after it, not from `after`.
        before = restarted;
        // Stops at the first bad kill, since the next ones would start from a save already known
        // to be wrong.
        if (HasFailure()) {
            std::string tail;
            // Of 100 lines it prints from index 60 on. The comparison comes first because
            // subtracting 40 from a smaller unsigned size would wrap round to a huge index.
            for (size_t i = child.lines.size() > 40 ? child.lines.size() - 40 : 0; i < child.lines.size(); ++i)
                tail += child.lines[i] + "\n";
            FAIL() << "the child's last lines:\n" << tail;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%d kills (seed %u) in %.0f s: %d while a save was being written (%d inside its transaction), %d saves "
                "written, %d restarts reached the menu; at the end coin %.0f, play %d, fever %d\n",
                made, seed, seconds, midSave, journalLeft, savesWritten, menusReached, before.coin, before.play,
                before.fever);
    // These two guard against a run that passes without having tried anything: one kill has to
    // fall between a WRITING line and its LANDED line, and one game has to be counted in the save.
    EXPECT_GT(midSave, 0) << "no kill came during a save: the test shows nothing";
    EXPECT_GT(before.play, 0) << "no game was played to its result";
}

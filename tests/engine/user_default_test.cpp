/*
 * Checks that the settings store returns what was set, gives the caller's default when it has no
 * usable value, and leaves the settings file intact when reading or writing goes wrong. Values
 * live in memory: flush writes them to UserDefault.xml, and reload drops them and reads the file
 * again, so a round trip is set, flush, reload, get. The tests work in a sandbox directory, and
 * its captured log shows why a file was refused. Two tests run the store in a forked child, one to
 * change the user and one because the store might block.
 */
#include "engine/UserDefault.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/TestSandbox.h"

namespace fs = std::filesystem;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    // Must stay above dir, which is initialised from it, as members are initialised in declaration
    // order.
    testing_support::TestSandbox sandbox{"userdefault"};
    const std::string dir = sandbox.dir();
    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    std::string file() const { return dir + "/UserDefault.xml"; }
    void writeFile(const std::string& path, const std::string& bytes) {
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so a reload right after it sees the complete file.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A missing file and an empty one both give an empty string, so existence has to be checked
    // separately where it matters.
    std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool logged(const std::string& part) const { return sandbox.logContains(part); }
    // Sorted because directory iteration has no defined order and the tests compare listings for
    // equality.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(UserDefaultTest, AbsentKeysGiveTheirDefaults) {
    EXPECT_EQ(store()->getIntegerForKey("sound", 1), 1);
    EXPECT_EQ(store()->getIntegerForKey("lan", -1), -1);
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey("highScore", 0.0), 0.0);
    EXPECT_TRUE(store()->getBoolForKey("flag", true));
    EXPECT_EQ(store()->getStringForKey("name", "none"), "none");
    // Reading alone must not create the file.
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(UserDefaultTest, EveryTypeSurvivesFlushAndReload) {
    // A double can need 17 significant digits to come back unchanged from text, and this one is
    // written with 17. The comparison after the reload is exact, so lost digits would show.
    const double score = 1234.5678901234567;
    store()->setIntegerForKey("saved", 1);
    store()->setIntegerForKey("lan", -1);
    // The smallest int has no positive counterpart, so a reader that parsed the digits first and
    // negated them afterwards would overflow.
    store()->setIntegerForKey("big", std::numeric_limits<int>::min());
    store()->setDoubleForKey("highScore", score);
    // Fixed notation with a few decimals would turn this into zero.
    store()->setDoubleForKey("tiny", 1e-300);
    store()->setBoolForKey("on", true);
    store()->setBoolForKey("off", false);
    // Values are stored as XML attributes, where markup characters need escaping and a conforming
    // parser turns a raw tab or line break into a space.
    store()->setStringForKey("text", "Tiko <dances> & \"sings\" 'here'\n\t\xED\x8B\xB0");
    ASSERT_TRUE(store()->flush());

    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("saved"), 1);
    // The default differs from the stored value here and for the two flags, so a lost entry cannot
    // pass for a correct one.
    EXPECT_EQ(store()->getIntegerForKey("lan", 7), -1);
    EXPECT_EQ(store()->getIntegerForKey("big"), std::numeric_limits<int>::min());
    EXPECT_EQ(store()->getDoubleForKey("highScore"), score);
    EXPECT_EQ(store()->getDoubleForKey("tiny"), 1e-300);
    EXPECT_TRUE(store()->getBoolForKey("on", false));
    EXPECT_FALSE(store()->getBoolForKey("off", true));
    EXPECT_EQ(store()->getStringForKey("text"), "Tiko <dances> & \"sings\" 'here'\n\t\xED\x8B\xB0");
}

TEST_F(UserDefaultTest, KeysThatAreNotXmlNamesRoundTrip) {
    // Spaces and markup cannot occur in an element name; the key has to be kept as escaped
    // attribute text.
    store()->setIntegerForKey("a key with spaces & <marks>", 3);
    store()->setIntegerForKey("\xED\x8B\xB0", 4);
    ASSERT_TRUE(store()->flush());
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("a key with spaces & <marks>"), 3);
    EXPECT_EQ(store()->getIntegerForKey("\xED\x8B\xB0"), 4);
}

TEST_F(UserDefaultTest, UnflushedWritesAreNotOnDisk) {
    store()->setIntegerForKey("review", 1);
    EXPECT_EQ(store()->getIntegerForKey("review"), 1);
    // Drops the value held in memory, so the 0 below is the default used when the caller passes
    // none.
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("review"), 0);
}

TEST_F(UserDefaultTest, ValuesOfTheWrongKindReadAsTheDefault) {
    store()->setStringForKey("sound", "loud");
    // Above 2147483647, the largest 32-bit int: the read gives the default 5 and not a truncated
    // number.
    store()->setStringForKey("huge", "99999999999");
    // A number followed by other text is refused as a whole, so 2.5 comes back and not 12.
    store()->setStringForKey("highScore", "12abc");
    EXPECT_EQ(store()->getIntegerForKey("sound", 1), 1);
    EXPECT_EQ(store()->getIntegerForKey("huge", 5), 5);
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey("highScore", 2.5), 2.5);
    EXPECT_TRUE(store()->getBoolForKey("sound", true));
    // Kinds do convert where the value fits: an integer 1 reads as true and as 1.0.
    store()->setIntegerForKey("mode", 1);
    EXPECT_TRUE(store()->getBoolForKey("mode"));
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey("mode"), 1.0);
}

TEST_F(UserDefaultTest, NullOrEmptyKeysAreIgnored) {
    store()->setIntegerForKey(nullptr, 1);
    store()->setIntegerForKey("", 1);
    EXPECT_EQ(store()->getIntegerForKey(nullptr, 9), 9);
    EXPECT_EQ(store()->getIntegerForKey("", 9), 9);
    // The round trip shows that the ignored key did not get into the file either.
    ASSERT_TRUE(store()->flush());
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("", 9), 9);
}

TEST_F(UserDefaultTest, FlushReplacesTheFileAndLeavesNoTemporary) {
    store()->setIntegerForKey("spinCnt", 1);
    ASSERT_TRUE(store()->flush());
    store()->setIntegerForKey("spinCnt", 2);
    ASSERT_TRUE(store()->flush());
    // A leftover temporary file or a second copy would appear here as another name.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"UserDefault.xml"});
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("spinCnt"), 2);
}

TEST_F(UserDefaultTest, CorruptFilesAreMovedAsideAndTheStoreStartsEmpty) {
    // The first string begins with a NUL, so its length is given: 1 + 1 + 7 + 2 = 11 bytes. The
    // third holds a complete entry for "sound" before it breaks off; reading the default 1 and not
    // 0 shows that nothing is taken from a file that fails to parse.
    const std::vector<std::string> corrupt = {
        std::string("\x00\x01garbage\xff\xfe", 11),
        "",
        "<userDefault><entry key=\"sound\" value=\"0\"/>",  // cut short
        "<otherRoot/>",
    };
    for (size_t i = 0; i < corrupt.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        writeFile(file(), corrupt[i]);
        sandbox.clearLog();
        store()->reload();
        EXPECT_EQ(store()->getIntegerForKey("sound", 1), 1);
        EXPECT_TRUE(logged("UserDefault.xml cannot be read"));
        EXPECT_FALSE(fs::exists(file()));
        // Files set aside earlier are not replaced: round 0 gives ".corrupt", round 1
        // ".corrupt-1", round 2 ".corrupt-2".
        std::string aside = file() + ".corrupt" + (i == 0 ? "" : "-" + std::to_string(i));
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(readFile(aside), corrupt[i]);
    }
    store()->setIntegerForKey("sound", 0);
    ASSERT_TRUE(store()->flush());
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("sound", 1), 0);
}

TEST_F(UserDefaultTest, AFailedFlushKeepsTheOldFileAndTheValuesInMemory) {
    store()->setIntegerForKey("bgm", 1);
    ASSERT_TRUE(store()->flush());
    std::string before = readFile(file());
    // A directory where the temporary file must go makes the write fail even for root.
    fs::create_directory(file() + ".tmp");
    store()->setIntegerForKey("bgm", 0);
    sandbox.clearLog();
    EXPECT_FALSE(store()->flush());
    EXPECT_TRUE(logged("settings not saved"));
    EXPECT_EQ(readFile(file()), before);
    EXPECT_EQ(store()->getIntegerForKey("bgm", 1), 0);
    fs::remove(file() + ".tmp");
    // The value set before the failure goes out now without being set again.
    EXPECT_TRUE(store()->flush());
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("bgm", 1), 0);
}

TEST_F(UserDefaultTest, ReloadFollowsTheWritableDirectory) {
    store()->setIntegerForKey("listType", 0);
    ASSERT_TRUE(store()->flush());
    std::string other = dir + "/other";
    fs::create_directory(other);
    engine::FileUtils::getInstance()->setWritablePath(other);
    store()->reload();
    // No file exists in the other directory, so the default 1 must come back and not the 0 loaded
    // from the first one.
    EXPECT_EQ(store()->getIntegerForKey("listType", 1), 1);
    engine::FileUtils::getInstance()->setWritablePath(dir);
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("listType", 1), 0);
}

// A settings file that merely cannot be opened is the player's, not rubbish: it
// stays where it is, the game plays on with the values in memory, and no flush
// writes over it. Only a file that opens and does not parse is moved aside.
TEST_F(UserDefaultTest, AFileThatCannotBeOpenedIsKeptAndNeverWrittenOver) {
    const std::string settings =
        "<userDefault><entry key=\"lan\" value=\"3\"/><entry key=\"tutorialMenu\" value=\"-1\"/>"
        "<entry key=\"highScore\" value=\"4321.5\"/></userDefault>";
    // Each fixture makes the file impossible to open for the process that runs `play`.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> mend;
        // Set where root would not be stopped by the obstacle. A directory cannot be read as a
        // file by root either.
        bool asAnotherUser;
    };
    const std::string stored = dir + "/stored.xml";
    const Case cases[] = {
        {"no read permission",
         [&] {
             writeFile(file(), settings);
             chmod(file().c_str(), 0);
         },
         [&] { chmod(file().c_str(), 0644); }, true},
        {"a directory in its place",
         [&] {
             writeFile(stored, settings);
             fs::create_directory(file());
         },
         [&] {
             fs::remove(file());
             fs::rename(stored, file());
         },
         false},
    };
    // Root reads whatever the mode says, so the permission case runs as an unprivileged user.
    chmod(dir.c_str(), 0777);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        // Taken after the spoiling, so the obstacle itself belongs to the expected listing.
        std::vector<std::string> before = filesInDir();
        // The child gives up its user id for good and alters its own copy of the store; the parent
        // keeps both as they were.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // Failed assertions in the child would not reach the parent, so the checks report through
        // exit codes. _exit skips destructors and exit handlers, which would otherwise also run
        // for the child's copy of the fixture.
        if (child == 0) {
            // The group goes first, because after setuid the process may no longer change it. Code
            // 90 means the switch of user failed, as distinct from 1 to 5 for the store's
            // behaviour.
            if (c.asAnotherUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
            sandbox.clearLog();
            store()->reload();
            if (store()->getIntegerForKey("lan", -1) != -1) _exit(1);
            if (!logged("cannot be opened")) _exit(2);
            store()->setIntegerForKey("tutorialMenu", 2);
            if (store()->getIntegerForKey("tutorialMenu") != 2) _exit(3);
            if (store()->flush()) _exit(4);
            if (!logged("not written over")) _exit(5);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(filesInDir(), before) << "nothing moved aside, nothing written beside it";
        c.mend();
        EXPECT_EQ(readFile(file()), settings);
        // Now the parent reads the mended file: "tutorialMenu" is still -1 and not the 2 that the
        // child had set in memory.
        store()->reload();
        EXPECT_EQ(store()->getIntegerForKey("lan", -1), 3);
        EXPECT_EQ(store()->getIntegerForKey("tutorialMenu"), -1);
        EXPECT_EQ(store()->getDoubleForKey("highScore"), 4321.5);
        // The next case puts something else under this name, so it must be free.
        fs::remove(file());
    }
}

// What stands in the settings file's place is looked at before it is opened: a
// pipe would hold the launch for ever, a huge file would fill the memory. Either
// is kept where it is, never read, never written over; the game plays on with
// settings in memory.
TEST_F(UserDefaultTest, APipeOrAHugeFileInThePlaceOfTheSettingsIsKeptAndNotRead) {
    const std::string entry = "<entry key=\"lan\" value=\"3\"/>";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* why;
    };
    const Case cases[] = {
        {"a pipe", [&] { ASSERT_EQ(mkfifo(file().c_str(), 0644), 0); }, "not a regular file"},
        {"two megabytes of settings",
         [&] { writeFile(file(), "<userDefault>" + entry + std::string(2 << 20, ' ') + "</userDefault>"); },
         "more than the 1048576"},
        {"a device", [&] { fs::create_symlink("/dev/zero", file()); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const std::vector<std::string> before = filesInDir();
        // In a child that an alarm ends: a launch that waits on the pipe fails the case instead of the run.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // SIGALRM ends the process by default, so a hang reaches the parent as a child that
            // did not exit normally.
            alarm(5);
            sandbox.clearLog();
            store()->reload();
            if (store()->getIntegerForKey("lan", -1) != -1) _exit(1);
            if (!logged(c.why) || !logged("playing on with settings in memory, the file is kept")) _exit(2);
            store()->setIntegerForKey("lan", 1);
            if (store()->getIntegerForKey("lan", -1) != 1) _exit(3);
            if (store()->flush()) _exit(4);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "the launch hung or died (signal " << WTERMSIG(status) << ")";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(filesInDir(), before) << "nothing moved aside, nothing written beside it";
        fs::remove(file());
    }
}

TEST_F(UserDefaultTest, NonFiniteNumbersReadAsAbsentAndAreLoggedOnce) {
    // 1e400 lies beyond the largest double, about 1.8e308, and so overflows to infinity; the other
    // texts spell a non-finite value directly.
    for (const char* text : {"nan", "NaN", "inf", "-inf", "1e400", "-nan"}) {
        SCOPED_TRACE(text);
        sandbox.clearLog();
        store()->setStringForKey("highScore", text);
        ASSERT_TRUE(store()->flush());
        store()->reload();
        EXPECT_EQ(store()->getDoubleForKey("highScore", 0), 0);
        // A second read with another default shows that the result follows the caller, and gives a
        // repeated log line the chance to appear before the count below.
        EXPECT_EQ(store()->getDoubleForKey("highScore", 7), 7);
        const std::vector<std::string> lines = sandbox.logLines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("\"highScore\" holds") != std::string::npos; }),
                  1);
        // A finite value stored later under the same key reads back normally.
        store()->setDoubleForKey("highScore", 12.5);
        EXPECT_EQ(store()->getDoubleForKey("highScore", 0), 12.5);
    }
}

}  // namespace

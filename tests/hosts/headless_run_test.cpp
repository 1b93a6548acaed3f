#include "hosts/desktop/HeadlessRun.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "tests/support/TestSandbox.h"

namespace fs = std::filesystem;

namespace {

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = std::make_unique<testing_support::TestSandbox>("headless");
        dir = sandbox->dir();
        realSave = dir + "/home/.local/share/zibbo";
        fs::create_directories(realSave);
        engine::FileUtils::getInstance()->setWritablePath(realSave);
        // An unprivileged child must be able to reach and write the real save, as its owner could.
        for (std::string d = realSave; d.size() >= dir.size(); d = fs::path(d).parent_path().string()) {
            chmod(d.c_str(), 0777);
        }
        // The player's own files, one of them not even parsable: a run must leave both as they are.
        writeFile(realSave + "/UserDefault.xml", kPlayersSettings);
        writeFile(realSave + "/testdb.sqlite", kPlayersSave);
    }
    static constexpr const char* kPlayersSettings = "<userDefault><entry key=\"lan\" value=\"3\"/>";
    static constexpr const char* kPlayersSave = "the player's save";
    static void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path) << bytes; }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void expectRealSaveUntouched() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(realSave)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"UserDefault.xml", "testdb.sqlite"}));
        EXPECT_EQ(readFile(realSave + "/UserDefault.xml"), kPlayersSettings);
        EXPECT_EQ(readFile(realSave + "/testdb.sqlite"), kPlayersSave);
    }
    // A headless run of the game in a child with TMPDIR set; its exit code, stderr in `errors`.
    int runWithTmpdir(const char* tmpdir, bool asAnotherUser) {
        std::string errorFile = dir + "/stderr.txt";
        pid_t child = fork();
        if (child == 0) {
            FILE* out = std::freopen(errorFile.c_str(), "w", stderr);
            if (!out) _exit(91);
            if (asAnotherUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
            if (tmpdir) setenv("TMPDIR", tmpdir, 1);
            if (!tmpdir) unsetenv("TMPDIR");
            alarm(60);
            // An exception must end the child as it would end the program, not run on into the test.
            try {
                DesktopOptions options;
                options.headless = true;
                options.seconds = 0.5f;
                DesktopProgram program = makeGameProgram();
                int code = runHeadless(options, program);
                std::fflush(stderr);
                _exit(code);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "uncaught: %s\n", e.what());
                _exit(128 + SIGABRT);
            }
        }
        int status = 0;
        waitpid(child, &status, 0);
        std::ifstream in(errorFile);
        std::stringstream text;
        text << in.rdbuf();
        errors = text.str();
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::unique_ptr<testing_support::TestSandbox> sandbox;
    std::string dir;
    std::string realSave;
    std::string errors;
};

// With no usable temporary directory the run says so and stops: it neither dies
// of the bad setting nor falls back to the player's real save.
TEST_F(HeadlessRunTest, NoUsableTemporaryDirectoryStopsWithoutTouchingTheRealSave) {
    struct Case {
        const char* name;
        std::string tmpdir;
        bool asAnotherUser;
    };
    std::string file = dir + "/a-file";
    std::ofstream(file) << "not a directory";
    std::string readOnly = dir + "/read-only";
    fs::create_directory(readOnly);
    chmod(readOnly.c_str(), 0555);
    const Case cases[] = {
        {"missing", dir + "/no-such-dir", false},
        {"a file", file, false},
        {"not writable", readOnly, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int code = runWithTmpdir(c.tmpdir.c_str(), c.asAnotherUser);
        EXPECT_EQ(code, 1) << errors;
        EXPECT_NE(errors.find("zibbo: no temporary directory for the headless run"), std::string::npos)
            << errors;
        EXPECT_NE(errors.find(c.tmpdir), std::string::npos) << errors;
        expectRealSaveUntouched();
    }
}

// A usable TMPDIR is where the run keeps its files; they go when it ends, and
// neither the run nor its end reads or moves the player's files. An unset or
// empty TMPDIR means the system's /tmp.
TEST_F(HeadlessRunTest, AUsableTmpdirHoldsTheRunAndIsLeftClean) {
    std::string tmp = dir + "/tmp";
    fs::create_directory(tmp);
    EXPECT_EQ(runWithTmpdir(tmp.c_str(), false), 0) << errors;
    EXPECT_TRUE(fs::is_empty(tmp)) << "the run's directory is removed";
    expectRealSaveUntouched();
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        EXPECT_EQ(runWithTmpdir(unset, false), 0) << errors;
        expectRealSaveUntouched();
    }
}

}  // namespace

// The screen tour makes a fresh app per state: with no temporary directory it
// stops before the first one, and no state's setup reaches the player's settings.
TEST_F(HeadlessRunTest, TheScreenTourStopsBeforeAnyStateWithoutATemporaryDirectory) {
    const std::string tour = dir + "/tour";
    const std::string log = dir + "/tour.log";
    const std::string command = "ZIBBO_WRITABLE_DIR='" + realSave + "' TMPDIR='" + dir + "/no-such-dir' '" +
                                ZIBBO_TEST_BINARY_DIR + "/zibbo' --headless --tour '" + tour + "' > '" + log +
                                "' 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << readFile(log);
    EXPECT_EQ(WEXITSTATUS(status), 1) << readFile(log);
    EXPECT_NE(readFile(log).find("zibbo: no temporary directory for the screen tour"), std::string::npos)
        << readFile(log);
    EXPECT_FALSE(fs::exists(tour + "/index.html"));
    expectRealSaveUntouched();
}

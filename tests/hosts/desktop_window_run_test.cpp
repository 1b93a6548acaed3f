// zibbo in a window (SDL's dummy video driver stands in for a display), as a
// player runs it: two copies on one save, a save that cannot be written, and
// what reaches the terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/hosts/ProgramRun.h"
#include "tests/support/TestSandbox.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every file of a directory with its bytes.
std::map<std::string, std::string> contentsOf(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files[entry.path().filename()] = programrun::readFile(entry.path());
    return files;
}

std::string windowEnvironment(const std::string& writable, const std::string& tmp) {
    return "SDL_VIDEODRIVER=dummy ZIBBO_WRITABLE_DIR=\"" + writable + "\" TMPDIR=\"" + tmp + "\"";
}

// A game in a window in a child process of its own, until stop() or its end.
class RunningCopy {
public:
    RunningCopy(const std::string& writable, const std::string& tmp, const std::string& log) {
        pid_ = fork();
        if (pid_ == 0) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("ZIBBO_WRITABLE_DIR", writable.c_str(), 1);
            setenv("TMPDIR", tmp.c_str(), 1);
            if (!freopen(log.c_str(), "w", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(91);
            const std::string program = std::string(ZIBBO_TEST_BINARY_DIR) + "/zibbo";
            execl(program.c_str(), program.c_str(), "--autoplay", "--seconds", "120", static_cast<char*>(nullptr));
            _exit(92);
        }
    }
    ~RunningCopy() { stop(SIGKILL); }
    pid_t pid() const { return pid_; }
    // Ends it with `sig`; its exit status as the shell reports one.
    int stop(int sig) {
        if (pid_ <= 0) return -1;
        kill(pid_, sig);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }

private:
    pid_t pid_ = -1;
};

bool waitFor(const std::function<bool()>& done, int seconds) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(50)))
        if (done()) return true;
    return done();
}

}  // namespace

TEST(DesktopWindowRunTest, ASecondCopyOnTheSameSaveStopsWithOneLineAndWritesNothing) {
    testing_support::TestSandbox sandbox("two-copies");
    const std::string save = sandbox.file("save");
    fs::create_directories(save);
    RunningCopy first(save, sandbox.dir(), sandbox.file("first.log"));
    ASSERT_GT(first.pid(), 0);
    // The first holds the lock once its process id is in it, and has saved once its tables exist.
    const std::string lock = save + "/zibbo.lock";
    ASSERT_TRUE(waitFor([&] { return programrun::readFile(lock) == std::to_string(first.pid()) + "\n"; }, 60))
        << programrun::readFile(sandbox.file("first.log"));
    ASSERT_TRUE(waitFor([&] { return fs::exists(save + "/testdb.sqlite") && fs::exists(save + "/UserDefault.xml"); }, 60))
        << programrun::readFile(sandbox.file("first.log"));
    // The first is held still meanwhile, so that any change to the save is the second's.
    kill(first.pid(), SIGSTOP);
    const std::map<std::string, std::string> before = contentsOf(save);

    const fs::path secondLog = sandbox.file("second.log");
    const int status = programrun::runZibbo("--seconds 5", secondLog, windowEnvironment(save, sandbox.dir()));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::vector<std::string> said = linesOf(programrun::readFile(secondLog));
    ASSERT_EQ(said.size(), 1u) << programrun::readFile(secondLog);
    EXPECT_NE(said[0].find("another zibbo (process " + std::to_string(first.pid()) + ")"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(save), std::string::npos) << said[0];
    EXPECT_EQ(contentsOf(save), before);
    kill(first.pid(), SIGCONT);

    // Killed outright, the first leaves no lock behind.
    EXPECT_EQ(first.stop(SIGKILL), 128 + SIGKILL);
    const fs::path thirdLog = sandbox.file("third.log");
    EXPECT_EQ(programrun::runZibbo("--seconds 1", thirdLog, windowEnvironment(save, sandbox.dir())), 0)
        << programrun::readFile(thirdLog);
    EXPECT_EQ(programrun::occurrences(programrun::readFile(thirdLog), "another zibbo"), 0);
}

TEST(DesktopWindowRunTest, AnUnwritableSaveIsSaidOnceAndThenTheGamePlaysOnQuietly) {
    testing_support::TestSandbox sandbox("unwritable");
    // A path below a plain file can never be made, whoever runs the test.
    sandbox.write("plain-file", "not a directory");
    const std::string save = sandbox.file("plain-file/zibbo");
    const fs::path log = sandbox.file("run.log");
    ASSERT_EQ(programrun::runZibbo("--autoplay --seconds 12", log, windowEnvironment(save, sandbox.dir())), 0)
        << programrun::readFile(log);
    const std::string text = programrun::readFile(log);
    EXPECT_EQ(programrun::occurrences(text, "progress will not be saved: "), 1) << text;
    EXPECT_NE(text.find(save), std::string::npos) << text;
    EXPECT_EQ(programrun::occurrences(text, "writable directory"), 0) << text;
    EXPECT_EQ(programrun::occurrences(text, "not saved"), 0) << text;
    EXPECT_EQ(programrun::occurrences(text, "update err"), 0) << text;
    EXPECT_EQ(programrun::occurrences(text, "cannot write"), 1) << text;  // the one line itself
    // The throwaway copy the game played on is gone with it.
    for (const auto& entry : fs::directory_iterator(sandbox.dir()))
        EXPECT_EQ(entry.path().filename().string().rfind("zibbo-unsaved-", 0), std::string::npos) << entry.path();
}

TEST(DesktopWindowRunTest, ThePlayerSeesWarningsOnlyAndEverythingWithVerbose) {
    testing_support::TestSandbox sandbox("noise");
    const fs::path quiet = sandbox.file("quiet.log");
    ASSERT_EQ(programrun::runZibbo("--autoplay --seconds 8", quiet, windowEnvironment(sandbox.file("a"), sandbox.dir())), 0)
        << programrun::readFile(quiet);
    const fs::path verbose = sandbox.file("verbose.log");
    ASSERT_EQ(programrun::runZibbo("--autoplay --seconds 8 --verbose", verbose,
                                   windowEnvironment(sandbox.file("b"), sandbox.dir())),
              0);
    const std::string shown = programrun::readFile(quiet);
    const std::string all = programrun::readFile(verbose);
    // Both sessions saved (the first start's tables, the menu tutorial's steps).
    EXPECT_GT(programrun::occurrences(all, "==== UPDATE DATA"), 0) << all;
    EXPECT_GT(programrun::occurrences(all, "--- UPDATE SUCCESS"), 0) << all;
    for (const char* routine : {"==== UPDATE DATA", "--- UPDATE SUCCESS", "==== SAVE DATA", "==== LOAD DATA"})
        EXPECT_EQ(programrun::occurrences(shown, routine), 0) << routine << "\n" << shown;
    // ALSA's own lines on a machine without a sound card: never without --verbose.
    EXPECT_EQ(programrun::occurrences(shown, "ALSA lib"), 0) << shown;
    if (!fs::exists("/dev/snd")) {
        EXPECT_EQ(programrun::occurrences(shown, "AudioEngine: no audio device"), 1) << shown;
    }
}

TEST(DesktopWindowRunTest, HeadlessRunsAreQuietUnlessVerboseAndPrintTheSizeInUse) {
    testing_support::TestSandbox sandbox("headless-noise");
    const fs::path quiet = sandbox.file("quiet.log");
    ASSERT_EQ(programrun::runZibbo("--headless --autoplay --seconds 20 --device=100000x1920", quiet,
                                   "TMPDIR=\"" + sandbox.dir() + "\""),
              0)
        << programrun::readFile(quiet);
    const std::string shown = programrun::readFile(quiet);
    EXPECT_EQ(programrun::occurrences(shown, "==== UPDATE DATA"), 0) << shown;
    EXPECT_NE(shown.find("headless at 16384x1920"), std::string::npos) << shown;
    EXPECT_EQ(programrun::occurrences(shown, "using 16384x1920"), 1) << shown;

    const fs::path verbose = sandbox.file("verbose.log");
    ASSERT_EQ(programrun::runZibbo("--headless --autoplay --seconds 20 --verbose", verbose,
                                   "TMPDIR=\"" + sandbox.dir() + "\""),
              0);
    EXPECT_GT(programrun::occurrences(programrun::readFile(verbose), "==== UPDATE DATA"), 0) << programrun::readFile(verbose);
}

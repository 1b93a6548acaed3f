// zibbo --record and --replay in two processes, and the monkey as CI runs it: a run
// and its replay end in the same saved state and on the same screen (their digest
// lines agree), and a monkey's recording replays it exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "tests/hosts/ProgramRun.h"
#include "tests/support/TestSandbox.h"

namespace {

// "zibbo: digest save 1a2b3c4d screen 5e6f7a8b (menu)"; empty when absent.
std::string digestOf(const std::string& output) {
    const size_t at = output.find("zibbo: digest save ");
    if (at == std::string::npos) return {};
    return output.substr(at, output.find('\n', at) - at);
}

struct Session {
    const char* name;
    std::string arguments;  // the recorded run's, without --record
};

void PrintTo(const Session& session, std::ostream* out) { *out << session.name; }

class RecordReplayRunTest : public ::testing::TestWithParam<Session> {};

TEST_P(RecordReplayRunTest, TheReplayEndsWhereTheRecordedRunEnded) {
    testing_support::TestSandbox sandbox("record");
    const std::string env = "TMPDIR=\"" + sandbox.dir() + "\"";
    const std::filesystem::path recording = sandbox.file("run.zrec");
    const std::filesystem::path recordLog = sandbox.file("record.log");
    ASSERT_EQ(programrun::runZibbo(GetParam().arguments + " --record \"" + recording.string() + "\"", recordLog, env), 0)
        << programrun::readFile(recordLog);
    const std::string recorded = digestOf(programrun::readFile(recordLog));
    ASSERT_FALSE(recorded.empty()) << programrun::readFile(recordLog);

    const std::filesystem::path replayLog = sandbox.file("replay.log");
    ASSERT_EQ(programrun::runZibbo("--headless --replay \"" + recording.string() + "\"", replayLog, env), 0)
        << programrun::readFile(replayLog);
    EXPECT_EQ(digestOf(programrun::readFile(replayLog)), recorded) << programrun::readFile(replayLog);
}

// The autoplay plays whole games (boosters, adverts, results, the collection); the
// monkey everything else, with pauses, exits and restarts.
INSTANTIATE_TEST_SUITE_P(Sessions, RecordReplayRunTest,
                         ::testing::Values(Session{"autoplay", "--headless --autoplay --seconds 40"},
                                           Session{"monkey", "--headless --monkey --seconds 40 --seed 3"},
                                           Session{"monkey_small_phone",
                                                   "--headless --monkey --seconds 30 --seed 11 --device 720x1600 --lang ko"}),
                         [](const ::testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

TEST(MonkeyRunTest, ShortSeededRunsPassEveryCheckAndRepeatThemselves) {
    testing_support::TestSandbox sandbox("monkey");
    const std::string env = "TMPDIR=\"" + sandbox.dir() + "\"";
    std::string first;
    for (int run = 0; run < 2; ++run) {
        const std::filesystem::path log = sandbox.file("monkey" + std::to_string(run) + ".log");
        ASSERT_EQ(programrun::runZibbo("--headless --monkey --seconds 30 --seed 21", log, env), 0)
            << programrun::readFile(log);
        const std::string output = programrun::readFile(log);
        EXPECT_NE(output.find("(30.0 s of game time)"), std::string::npos) << output;
        const std::string digest = digestOf(output);
        ASSERT_FALSE(digest.empty()) << output;
        if (run == 0) {
            first = digest;
        } else {
            EXPECT_EQ(digest, first) << "the same seed played another run";
        }
    }
    // A run that passed leaves no recording behind.
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.dir()))
        EXPECT_NE(entry.path().extension(), ".zrec") << entry.path();
}

}  // namespace

namespace {

// A person's session in a window goes on from the save they have: its frames come
// at the pace the machine keeps, and the replay, headless, starts from a copy of
// that save and leaves the player's own alone.
TEST(WindowRecordingTest, AWindowSessionOnAnOldSaveReplaysHeadless) {
    testing_support::TestSandbox sandbox("record-window");
    const std::string save = sandbox.file("save");
    std::filesystem::create_directories(save);
    const std::string env = "SDL_VIDEODRIVER=dummy ZIBBO_WRITABLE_DIR=\"" + save + "\" TMPDIR=\"" + sandbox.dir() + "\"";
    const std::filesystem::path first = sandbox.file("first.log");
    ASSERT_EQ(programrun::runZibbo("--autoplay --seconds 6", first, env), 0) << programrun::readFile(first);

    const std::filesystem::path recording = sandbox.file("window.zrec");
    const std::filesystem::path recordLog = sandbox.file("record.log");
    ASSERT_EQ(programrun::runZibbo("--autoplay --seconds 8 --record \"" + recording.string() + "\"", recordLog, env), 0)
        << programrun::readFile(recordLog);
    const std::string recorded = digestOf(programrun::readFile(recordLog));
    ASSERT_FALSE(recorded.empty()) << programrun::readFile(recordLog);
    EXPECT_NE(programrun::readFile(recording).find("\nfile testdb.sqlite "), std::string::npos);
    const std::string saveAfter = programrun::readFile(save + "/testdb.sqlite");

    const std::filesystem::path replayLog = sandbox.file("replay.log");
    ASSERT_EQ(programrun::runZibbo("--headless --replay \"" + recording.string() + "\"", replayLog,
                                   "TMPDIR=\"" + sandbox.dir() + "\""),
              0)
        << programrun::readFile(replayLog);
    EXPECT_EQ(digestOf(programrun::readFile(replayLog)), recorded) << programrun::readFile(replayLog);
    EXPECT_EQ(programrun::readFile(save + "/testdb.sqlite"), saveAfter);
}

}  // namespace

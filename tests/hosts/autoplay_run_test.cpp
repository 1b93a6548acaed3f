// zibbo --headless --autoplay, as a person runs it: the bot starts at the real
// menu, plays, comes back through the result, and two minutes hold whole games
// (--verbose: the log's routine lines show them).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/hosts/ProgramRun.h"
#include "tests/support/TestSandbox.h"

TEST(AutoplayRunTest, TwoMinutesOfAutoplayPlayAtLeastTwoGamesToTheirResult) {
    testing_support::TestSandbox sandbox("autoplay");
    const std::filesystem::path log = sandbox.file("autoplay.log");
    ASSERT_EQ(programrun::runZibbo("--headless --autoplay --seconds 120 --verbose", log, "TMPDIR=\"" + sandbox.dir() + "\""), 0)
        << programrun::readFile(log);
    const std::string text = programrun::readFile(log);
    EXPECT_GE(programrun::occurrences(text, "the result is counted"), 2) << text;
    EXPECT_EQ(programrun::occurrences(text, "with no handler installed; dropped"), 0) << text;
    EXPECT_NE(text.find("ran 7200 frames (120.0 s) headless"), std::string::npos) << text;
    EXPECT_NE(text.find(", 0 missing assets"), std::string::npos) << text;
}

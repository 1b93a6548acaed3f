/*
 * Checks how a command line becomes a DesktopOptions, and how a ScreenshotPlan spreads its
 * pictures over a run. The parser cases feed argument lists to parseDesktopOptions and then look
 * at the filled options, the error text or the notes. Sizes are treated unevenly: a side that is
 * too small is refused with an error, while one that is too large is cut down and still succeeds.
 * The plan case works on a real directory under the system's temporary path, so it clears up
 * before and after itself.
 */
#include "hosts/desktop/DesktopOptions.h"
#include "hosts/desktop/ScreenshotPlan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The list is taken by value because the program name is put in front of it, where argv[0] would
// be. No null pointer follows the last argument, so the parser has to go by the count, and the
// const_cast means it must not write into the strings.
bool parse(std::vector<const char*> args, DesktopOptions& out, std::string& error) {
    args.insert(args.begin(), "zibbo");
    return parseDesktopOptions(int(args.size()), const_cast<char**>(args.data()), out, error);
}

}  // namespace

TEST(DesktopOptionsTest, TheFlagsPlayAndTheScriptsUse) {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--autoplay", "--screenshots", "/tmp/x", "--device", "1080x2400", "--lang", "zh-TW",
                       "--seconds", "2.5"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.screenshotDir, "/tmp/x");
    EXPECT_EQ(o.deviceWidth, 1080);
    EXPECT_EQ(o.deviceHeight, 2400);
    EXPECT_EQ(o.language, "zh-TW");
    EXPECT_FLOAT_EQ(o.seconds, 2.5f);
    DesktopOptions defaults;
    // An empty command line is valid and leaves the defaults standing.
    ASSERT_TRUE(parse({}, defaults, error));
    EXPECT_EQ(defaults.deviceWidth, 1080);
    EXPECT_EQ(defaults.deviceHeight, 1920);
    EXPECT_FALSE(defaults.headless);
}

TEST(DesktopOptionsTest, DeviceSizesAPhoneCanHaveAreTakenAndLargerOnesCutDownWithANote) {
    struct Case {
        std::vector<const char*> args;
        int width, height;
        bool noted;
    };
    // 240 is the smallest side accepted here, and a capital X separates as well as a small one.
    // Each side is cut on its own: 1080x20000 keeps its width and becomes 1080x16384.
    const Case cases[] = {
        {{"--device=1080x2400"}, 1080, 2400, false},
        {{"--device", "240x240"}, 240, 240, false},
        {{"--device", "1536X2048"}, 1536, 2048, false},
        {{"--device", "16384x16384"}, 16384, 16384, false},
        {{"--device", "100000x100000"}, 16384, 16384, true},
        {{"--device=1080x20000"}, 1080, 16384, true},
    };
    for (const Case& c : cases) {
        DesktopOptions o;
        std::string error;
        std::vector<std::string> notes;
        // The parse() helper passes no notes, so the program name is added by hand here, on a copy
        // because the case is const.
        std::vector<const char*> args = c.args;
        args.insert(args.begin(), "zibbo");
        ASSERT_TRUE(parseDesktopOptions(int(args.size()), const_cast<char**>(args.data()), o, error, &notes))
            << c.args.back() << ": " << error;
        EXPECT_EQ(o.deviceWidth, c.width) << c.args.back();
        EXPECT_EQ(o.deviceHeight, c.height) << c.args.back();
        // One note covers the whole size, even when both sides were cut as for 100000x100000. This
        // has to be an ASSERT, since notes[0] is read next.
        ASSERT_EQ(notes.size(), c.noted ? 1u : 0u) << c.args.back();
        if (c.noted) {
            const std::string used = std::to_string(c.width) + "x" + std::to_string(c.height);
            EXPECT_NE(notes[0].find("using " + used), std::string::npos) << notes[0];
        }
    }
}

TEST(DesktopOptionsTest, ValuesMayFollowAnEqualsSign) {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--lang=ko", "--seconds=3", "--tour=/tmp/t", "--verbose"}, o, error)) << error;
    EXPECT_EQ(o.language, "ko");
    EXPECT_FLOAT_EQ(o.seconds, 3);
    EXPECT_EQ(o.tourDir, "/tmp/t");
    EXPECT_TRUE(o.verbose);
    DesktopOptions quiet;
    ASSERT_TRUE(parse({}, quiet, error));
    EXPECT_FALSE(quiet.verbose);
}

TEST(DesktopOptionsTest, MalformedCommandLinesAreRefusedWithAMessage) {
    // Each inner list is one whole command line with at least one entry, which the failure message
    // below relies on. 239x1280 is too small by its width alone and 720x100 by its height alone.
    const std::vector<std::vector<const char*>> bad = {
        {"--device"},          {"--device", "1080"},      {"--device", "0x100"},   {"--device", "axb"},
        {"--device", "10x-4"}, {"--device", "1080x1920x3"}, {"--seconds", "-1"},   {"--seconds", "nan"},
        {"--seconds", "abc"},  {"--frobnicate"},          {"--demo", "--game"},    {"--lang"},
        // Smaller than any phone's screen.
        {"--device", "10x10"}, {"--device", "1x1"},       {"--device=239x1280"},   {"--device", "720x100"},
        {"--device="},         {"--headless=yes"},        {"--lang", "k"},         {"--lang", "123"},
        {"--lang", "ko/../x"}, {"--lang="},
    };
    for (const auto& args : bad) {
        // Fresh for each line, so a message left by the previous one cannot pass for this one's.
        DesktopOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0] << (args.size() > 1 ? std::string(" ") + args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

TEST(DesktopOptionsTest, ARunOverADayIsRefusedNamingTheLimit) {
    DesktopOptions o;
    std::string error;
    // The limit itself, 24 * 60 * 60 seconds, is still allowed; one second more is not.
    EXPECT_TRUE(parse({"--seconds", "86400"}, o, error)) << error;
    EXPECT_FALSE(parse({"--seconds", "86401"}, o, error));
    EXPECT_NE(error.find("at most 86400"), std::string::npos) << error;
}

TEST(ScreenshotPlanTest, AFewMomentsOverTheRun) {
    // Unique per process: other builds on this machine run the same test at the same time.
    std::string dir =
        (std::filesystem::temp_directory_path() / ("zibbo-plan-test-" + std::to_string(getpid())) / "nested").string();
    // Leftovers go first, so that the directory found below is one the constructor made.
    std::filesystem::remove_all(dir);
    ScreenshotPlan plan(dir, 12);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // A 12 second run gets an early picture at 0.5 s, then one every 3 s, the last at the very
    // end.
    EXPECT_EQ(plan.moments(), std::vector<float>({0.5f, 3, 6, 9, 12}));
    EXPECT_EQ(plan.due(0.4f), "");
    // The file name holds the moment's place counted from 1 and its time to one decimal.
    EXPECT_EQ(plan.due(0.5f), dir + "/shot-01-0.5s.png");
    // A moment is handed out once; asking again at the same time does not repeat its path.
    EXPECT_EQ(plan.due(0.5f), "");
    // A long frame that passes two moments writes both, one per call.
    EXPECT_EQ(plan.due(6.2f), dir + "/shot-02-3.0s.png");
    EXPECT_EQ(plan.due(6.2f), dir + "/shot-03-6.0s.png");
    EXPECT_EQ(plan.due(6.2f), "");
    // The parent is the directory unique to this process, so removing it takes "nested" along.
    std::filesystem::remove_all(std::filesystem::path(dir).parent_path());

    ScreenshotPlan shortRun(dir, 0.2f);
    // A run that ends before 0.5 s gets a single picture, at its end.
    EXPECT_EQ(shortRun.moments(), std::vector<float>({0.2f}));
    std::filesystem::remove_all(std::filesystem::path(dir).parent_path());
    EXPECT_TRUE(ScreenshotPlan("", 12).empty());
}

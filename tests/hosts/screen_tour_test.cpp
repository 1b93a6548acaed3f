#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/hosts/ProgramRun.h"

namespace fs = std::filesystem;
using programrun::readFile;

namespace {

// Runs the desktop program's tour; its exit status.
int runTour(const fs::path& dir, const std::string& lang) {
    fs::remove_all(dir);
    return programrun::runZibbo("--headless --tour \"" + dir.string() + "\" --lang " + lang, dir.string() + ".log");
}

}  // namespace

// Every state is reached, with its picture named in the index: in Korean in the
// plain build (its own fonts and wider texts), in English under the sanitizers,
// so the two builds together see both languages at half the cost.
TEST(ScreenTourTest, EveryStateHasItsPictureInTheIndex) {
    const std::string lang = std::string(ZIBBO_TEST_SANITIZER).empty() ? "ko" : "en";
    {
        const fs::path dir = fs::path(ZIBBO_TEST_BINARY_DIR) / ("tour-" + lang);
        ASSERT_EQ(runTour(dir, lang), 0) << readFile(dir.string() + ".log");

        const std::string index = readFile(dir / "index.html");
        std::set<std::string> listed;
        // Each <img src="NAME.png"> (no std::regex: GCC's warns under the sanitizer build).
        const std::string open = "<img src=\"", close = ".png\"";
        for (size_t at = index.find(open); at != std::string::npos; at = index.find(open, at)) {
            at += open.size();
            const size_t end = index.find(close, at);
            if (end == std::string::npos) break;
            listed.insert(index.substr(at, end - at));
        }
        std::set<std::string> written;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".png") written.insert(entry.path().stem().string());
        EXPECT_EQ(listed, written) << lang;
        for (const char* state : {"loading", "menu", "menu-tutorial", "menu-settings", "menu-languages", "menu-ranking",
                                  "menu-exit", "menu-review", "booster-level-list", "booster-guide", "game-first-frame",
                                  "game-card-show", "game-mission-popup", "game-mission-red-clock", "game-fever",
                                  "game-over-offer", "result-counting-sad", "result-end-normal", "result-end-best"})
            EXPECT_TRUE(written.count(state)) << lang << " " << state;
        for (const std::string& name : written) EXPECT_GT(fs::file_size(dir / (name + ".png")), 10000u) << name;
    }
}

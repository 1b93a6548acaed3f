#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/hosts/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

// The generated assets, hard-linked where the file system allows (else copied), so
// one picture can be swapped without touching the originals.
void copyAssets(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to.parent_path());
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::create_hard_links, error);
    if (error) {
        fs::remove_all(to);
        fs::copy(from, to, fs::copy_options::recursive);
    }
}

void replaceWith(const fs::path& file, const std::string& bytes) {
    fs::remove(file);  // a hard link: the original keeps its bytes
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

// A picture the loading screen draws first, replaced by 32 bytes that an image
// library takes for XPM: the real program, run headless, logs it and plays on.
TEST(BadPictureRunTest, TheProgramRunsOnPastAPictureThatIsNotAPng) {
    const fs::path base = fs::path(ZIBBO_TEST_BINARY_DIR) / "bad-picture-run";
    const fs::path assets = base / "assets";
    copyAssets(ZIBBO_DEFAULT_ASSET_DIR, assets);  // the generated tree the program reads by default
    ASSERT_TRUE(fs::exists(assets / "SceneLoading/loading.png"));
    replaceWith(assets / "SceneLoading/loading.png", "/* XPM */\"5 3 2 1\"\"\",\"\"\"5 2 1\",\n");
    fs::create_directories(base / "writable");

    const fs::path log = base / "run.log";
    const int status = programrun::runZibbo("--headless --seconds 2", log,
                                            "ZIBBO_ASSET_DIR=\"" + assets.string() + "\" ZIBBO_WRITABLE_DIR=\"" +
                                                (base / "writable").string() + "\"");
    const std::string output = programrun::readFile(log);
    // The shell reports a child killed by a signal as 128 + the signal.
    ASSERT_TRUE(WIFEXITED(status)) << output;
    ASSERT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("bad picture"), std::string::npos) << output;
    EXPECT_NE(output.find("image SceneLoading/loading.png"), std::string::npos) << output;
    fs::remove_all(base);
}

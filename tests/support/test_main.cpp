// The main of every test program. Each process gets a writable directory of its
// own under ZIBBO_WRITABLE_DIR, named after the tests it runs, so that test cases
// that CTest runs side by side never share settings or saves. The directory is
// emptied first: a save left by an earlier run must not change what a case sees.
// A program started by hand, without that variable, uses the build tree's, never
// the player's own save folder.
// The programs that read one asset tree (a build's tests, the game programs they
// start, the sanitizer builds' tests on the plain build's assets) share one memo of
// decoded pictures beside it (engine/DecodeMemo.h): hundreds of cases start the game
// over the same pictures, and each would otherwise inflate the same PNGs again.
// A run that sets ZIBBO_DECODE_MEMO_DIR itself (empty: no memo) keeps to that.
#include <gmock/gmock.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string directoryFor(const std::string& filter) {
    if (filter.empty() || filter == "*") return "all";
    std::string name;
    for (char c : filter) {
        bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
        name += plain ? c : '_';
    }
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    std::filesystem::path assets = std::filesystem::path(ZIBBO_DEFAULT_ASSET_DIR).lexically_normal();
    if (assets.filename().empty()) assets = assets.parent_path();
    setenv("ZIBBO_DECODE_MEMO_DIR", (assets.parent_path() / "decode-memo").c_str(), 0);
    const char* set = std::getenv("ZIBBO_WRITABLE_DIR");
    const std::filesystem::path base = set && *set ? std::filesystem::path(set)
                                                   : std::filesystem::path(ZIBBO_TEST_WRITABLE_BASE) /
                                                         std::filesystem::path(argv[0]).filename();
    if (!GTEST_FLAG_GET(list_tests)) {
        const std::filesystem::path dir = base / directoryFor(GTEST_FLAG_GET(filter));
        std::error_code error;
        std::filesystem::remove_all(dir, error);
        std::filesystem::create_directories(dir, error);
        if (error) {
            std::fprintf(stderr, "cannot make the writable directory %s: %s\n", dir.c_str(), error.message().c_str());
            return 1;
        }
        setenv("ZIBBO_WRITABLE_DIR", dir.c_str(), 1);
    }
    return RUN_ALL_TESTS();
}

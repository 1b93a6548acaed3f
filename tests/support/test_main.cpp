// The main of every test program. Each process gets a writable directory of its
// own under ZIBBO_WRITABLE_DIR, named after the tests it runs, so that test cases
// that CTest runs side by side never share settings or saves.
#include <gmock/gmock.h>

#include <cctype>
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
    const char* base = std::getenv("ZIBBO_WRITABLE_DIR");
    if (base && *base) {
        std::string dir = std::string(base) + "/" + directoryFor(GTEST_FLAG_GET(filter));
        std::error_code ignored;
        std::filesystem::create_directories(dir, ignored);
        setenv("ZIBBO_WRITABLE_DIR", dir.c_str(), 1);
    }
    return RUN_ALL_TESTS();
}

#pragma once
// The desktop program built beside the tests, run as a player's shell would.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace programrun {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `zibbo arguments` with the variable settings of `environment` before it
// ("NAME=\"value\" ..."), its output and errors into `log`. The shell's exit status:
// a program killed by a signal shows as 128 + the signal.
inline int runZibbo(const std::string& arguments, const std::filesystem::path& log, const std::string& environment = "") {
    const std::string command = environment + " \"" + ZIBBO_TEST_BINARY_DIR + "/zibbo\" " + arguments + " > \"" +
                                log.string() + "\" 2>&1";
    return std::system(command.c_str());
}

// How many times `part` is in `text`, not overlapping.
inline int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace programrun

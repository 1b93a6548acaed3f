#pragma once
// System fonts and small helpers shared by the text, label and font tests.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace texttest {

inline const std::string kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string kKoreanFont = "/usr/share/fonts/truetype/nanum/NanumGothicExtraBold.ttf";
inline const std::string kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline const std::string kThaiFont = "/usr/share/fonts/truetype/tlwg/Garuda.ttf";

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    int count(const std::string& needle) const {
        int n = 0;
        for (const std::string& line : lines)
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> lines;
};

// A fresh directory under /tmp, removed with everything in it.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/zibbo_text_XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string file(const std::string& relative) const { return path + "/" + relative; }
    void write(const std::string& relative, const std::string& bytes) const {
        makeParents(relative);
        std::ofstream(file(relative), std::ios::binary) << bytes;
    }
    // A copy, not a link: the asset root refuses links that lead out of it.
    void copy(const std::string& relative, const std::string& source) const {
        makeParents(relative);
        std::ifstream in(source, std::ios::binary);
        std::ofstream(file(relative), std::ios::binary) << in.rdbuf();
    }
    std::string path;

private:
    void makeParents(const std::string& relative) const {
        for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1))
            ::mkdir(file(relative.substr(0, slash)).c_str(), 0755);
    }
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace texttest

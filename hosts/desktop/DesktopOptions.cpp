#include "hosts/desktop/DesktopOptions.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool parseDevice(const char* text, int& width, int& height) {
    char* end = nullptr;
    long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X')) return false;
    const char* second = end + 1;
    long h = std::strtol(second, &end, 10);
    if (end == second || *end != '\0') return false;
    // Anything from 1x1 up is tried: the view clamps and logs what it cannot use.
    if (w < 1 || h < 1 || w > 1000000 || h > 1000000) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool parseSeconds(const char* text, float& seconds) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value) || value <= 0 || value > 24 * 3600) return false;
    seconds = static_cast<float>(value);
    return true;
}

}  // namespace

const char* desktopUsage() {
    return "usage: zibbo [--device WxH] [--lang CODE] [--headless] [--autoplay]\n"
           "             [--screenshots DIR] [--seconds N] [--demo | --game] [--tour DIR]\n"
           "  --device WxH       device frame in pixels (default 1080x1920)\n"
           "  --lang CODE        device language, e.g. ko, ja, zh-CN, zh-TW, th, vi\n"
           "  --headless         no window (for machines without a display)\n"
           "  --autoplay         the program plays by itself\n"
           "  --screenshots DIR  write PNG screenshots at a few moments\n"
           "  --seconds N        game seconds to run (headless default 12)\n"
           "  --tour DIR         headless: one PNG of every screen and popup state, and DIR/index.html\n"
           "  --demo             the engine demo scene instead of the game\n"
           "  --game             the game even without its generated assets\n"
           "                     (by default the demo runs when they are missing)\n"
           "  mouse = finger, Esc = back key, minimise or focus loss = background\n";
}

bool parseDesktopOptions(int argc, char** argv, DesktopOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--autoplay") {
            out.autoplay = true;
        } else if (arg == "--demo") {
            out.demo = true;
        } else if (arg == "--game") {
            out.game = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--device") {
            if (!value(v)) return false;
            if (!parseDevice(v, out.deviceWidth, out.deviceHeight)) {
                error = std::string("--device wants WIDTHxHEIGHT in pixels, not ") + v;
                return false;
            }
        } else if (arg == "--lang") {
            if (!value(v)) return false;
            out.language = v;
        } else if (arg == "--screenshots") {
            if (!value(v)) return false;
            out.screenshotDir = v;
        } else if (arg == "--tour") {
            if (!value(v)) return false;
            out.tourDir = v;
            out.headless = true;
        } else if (arg == "--seconds") {
            if (!value(v)) return false;
            if (!parseSeconds(v, out.seconds)) {
                error = std::string("--seconds wants a positive number, not ") + v;
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (!out.tourDir.empty() && out.demo) {
        error = "--tour shows the game's screens, not the demo";
        return false;
    }
    if (out.demo && out.game) {
        error = "--demo and --game exclude each other";
        return false;
    }
    return true;
}

/*
 * Turns argv into a DesktopOptions in two passes. A loop first reads each argument, checks the
 * form of its value with the small parsers above it and stores the result; rules between options
 * come after the loop, so the order on the command line does not matter. The first problem ends
 * the parse with false and a one-sentence message in `error`, while a device size that is cut down
 * only adds a note. The usage text is a separate literal that has to be kept in step with the
 * checks by hand.
 */
#include "hosts/desktop/DesktopOptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/GLView.h"

namespace {

// "WIDTHxHEIGHT" within what a phone can have; a side beyond the view's largest is
// cut down to it with a note, so that what is printed later is the size in use.
bool parseDevice(const char* text, int& width, int& height, std::string& error, std::vector<std::string>* notes) {
    // Read in base 10 on purpose: "0x500" is then a width of 0, refused below as too small, and
    // not one hexadecimal number. For "1080x2400" the first strtol stops at the 'x', and the
    // second has to use up the rest of the text, so "1080x2400px" is malformed.
    char* end = nullptr;
    long w = std::strtol(text, &end, 10);
    bool wellFormed = end != text && (*end == 'x' || *end == 'X');
    long h = 0;
    if (wellFormed) {
        const char* second = end + 1;
        h = std::strtol(second, &end, 10);
        wellFormed = end != second && *end == '\0';
    }
    if (!wellFormed) {
        error = std::string("--device wants WIDTHxHEIGHT in pixels, such as 1080x2400, not ") + text;
        return false;
    }
    // Signs get through strtol, so this is also what stops negative sides. `width` and `height`
    // are not written until both sides have passed, which leaves the caller's values alone on
    // failure.
    if (w < kMinDeviceSide || h < kMinDeviceSide) {
        error = std::string("--device ") + text + ": a phone's screen has at least " +
                std::to_string(kMinDeviceSide) + " pixels on a side";
        return false;
    }
    // The comparison is made in long, before narrowing to int, so a huge number (strtol gives
    // LONG_MAX on overflow) is cut down as well. Each side is cut on its own: with a limit of
    // 16384, 20000x1000 becomes 16384x1000, which changes the shape of the screen.
    const long largest = static_cast<long>(engine::GLView::MAX_FRAME_SIDE);
    width = static_cast<int>(std::min(w, largest));
    height = static_cast<int>(std::min(h, largest));
    if ((w > largest || h > largest) && notes) {
        notes->push_back(std::string("--device ") + text + " is larger than a frame can be (" + std::to_string(largest) +
                         " pixels on a side); using " + std::to_string(width) + "x" + std::to_string(height));
    }
    return true;
}

// A language tag as a locale names it: two or three letters, then optional parts
// ("ko", "zh-TW", "zh_Hant_TW", "pt-BR").
bool wellFormedLanguage(const std::string& tag) {
    // Without a separator `end` is npos and substr takes the whole tag, so "ko" and "zh-TW" go
    // through the same length and letter checks. The casts to unsigned char matter, because
    // isalpha and isalnum are undefined for negative char values.
    size_t end = tag.find_first_of("-_");
    std::string language = tag.substr(0, end);
    if (language.size() < 2 || language.size() > 3) return false;
    for (char c : language)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    for (char c : tag)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    // A separator must have something after its first occurrence: "zh-" has end 2 and size 3, and
    // 3 < 3 fails.
    return end == std::string::npos || end + 1 < tag.size();
}

// The whole text must be a number, so "12s" is refused. isfinite is needed for "nan", which strtod
// accepts and which would pass both range comparisons. Exactly 86400 is still allowed, and
// `seconds` keeps its old value on failure.
bool parseSeconds(const char* text, float& seconds) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value) || value <= 0 || value > 24 * 3600) return false;
    seconds = static_cast<float>(value);
    return true;
}

}  // namespace

// The numbers in this text are typed by hand: 240 is kMinDeviceSide, 12 is
// kDefaultHeadlessSeconds, the default size and seed are those of DesktopOptions, and the day is
// the limit in parseSeconds. Change them together.
const char* desktopUsage() {
    return "usage: zibbo [--device WxH] [--lang CODE] [--headless] [--autoplay] [--verbose]\n"
           "             [--screenshots DIR] [--seconds N] [--demo | --game] [--tour DIR]\n"
           "             [--monkey [--seed S] [--veteran]] [--record FILE] [--replay FILE]\n"
           "  --device WxH       device frame in pixels, 240 to 16384 a side (default 1080x1920)\n"
           "  --lang CODE        device language, e.g. ko, ja, zh, es, fr, it, en; it picks the\n"
           "                     game's language on a first start only: a language chosen in\n"
           "                     the game's settings stays\n"
           "  --headless         no window (for machines without a display)\n"
           "  --autoplay         the program plays by itself\n"
           "  --screenshots DIR  write PNG screenshots at a few moments\n"
           "  --seconds N        game seconds to run, up to a day (headless default 12)\n"
           "  --tour DIR         headless: one PNG of every screen and popup state, and DIR/index.html\n"
           "  --monkey           headless: a careless player plays every screen it reaches (random\n"
           "                     taps and drags mostly on buttons, back keys, pauses, advert answers,\n"
           "                     sign-in changes), checking the game after every frame; --seconds is\n"
           "                     game time, simulated at 1/60 s a frame, so a minute takes seconds.\n"
           "                     A failure prints the seed, the command that repeats it, and a recording\n"
           "                     of the run (exit status 1)\n"
           "  --seed S           the monkey's dice (default 1); the same seed plays the same run\n"
           "  --veteran          the monkey starts from a seasoned player's save (coins, items, dance\n"
           "                     cards and characters, drawn from the seed) instead of a new install\n"
           "  --record FILE      write every input the game receives (touches, back key, pause and\n"
           "                     resume, advert answers) with its frame, the frame times and the\n"
           "                     clock's start; in a window or headless; prints a digest of the end state\n"
           "  --replay FILE      headless: play a recording back frame by frame and print the digest\n"
           "                     of its end state, which equals the recorded run's\n"
           "  --verbose          every log line (by default only warnings and the summary)\n"
           "  --demo             the engine demo scene instead of the game\n"
           "  --game             the game even without its generated assets\n"
           "                     (by default the demo runs when they are missing)\n"
           "  mouse = finger, Esc = back key, minimise or focus loss = background\n";
}

// Writes into `out` as it goes and does not reset it first, so the defaults come from the caller's
// object and a failed parse can leave some fields already set. When an option with a value is
// repeated, the later one wins.
bool parseDesktopOptions(int argc, char** argv, DesktopOptions& out, std::string& error,
                         std::vector<std::string>* notes) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // "--device=1080x2400": the value after the first '=' of a long option.
        std::string inlineValue;
        bool hasInlineValue = false;
        // "--device=1080x2400" is split into "--device" and "1080x2400". Cutting `arg` back to the
        // bare name lets the comparisons below serve both spellings and keeps the value out of
        // messages that name the option.
        size_t equals = arg.find('=');
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            inlineValue = arg.substr(equals + 1);
            arg.erase(equals);
            hasInlineValue = true;
        }
        bool valueUsed = false;
        // Fetches the current option's value, from after the '=' or else from the next argument,
        // which it consumes by advancing `i`. An inline value points into `inlineValue`, which
        // lasts for this turn of the loop only, so a branch must copy or parse it before the turn
        // ends.
        auto value = [&](const char*& v) {
            valueUsed = true;
            if (hasInlineValue) {
                v = inlineValue.c_str();
                return true;
            }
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
        } else if (arg == "--verbose") {
            out.verbose = true;
        } else if (arg == "--monkey") {
            out.monkey = true;
            out.headless = true;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            unsigned long long seed = std::strtoull(v, &end, 10);
            // strtoull accepts a minus sign and wraps the number round, hence the check for '-'.
            // An overflow returns the largest unsigned long long and is caught by the 32-bit
            // limit.
            if (end == v || *end != '\0' || *v == '-' || seed > 0xffffffffull) {
                error = std::string("--seed wants a whole number from 0 to 4294967295, not ") + v;
                return false;
            }
            out.seed = static_cast<uint32_t>(seed);
            // The default seed is 1, so the value alone cannot tell `--seed 1` from no seed; the
            // check after the loop needs this flag.
            out.seedGiven = true;
        } else if (arg == "--veteran") {
            out.veteran = true;
        } else if (arg == "--record") {
            if (!value(v)) return false;
            out.recordFile = v;
        } else if (arg == "--replay") {
            if (!value(v)) return false;
            out.replayFile = v;
            out.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--device") {
            if (!value(v)) return false;
            if (!parseDevice(v, out.deviceWidth, out.deviceHeight, error, notes)) return false;
        } else if (arg == "--lang") {
            if (!value(v)) return false;
            if (!wellFormedLanguage(v)) {
                error = std::string("--lang wants a language code such as ko, en or zh-TW, not ") + v;
                return false;
            }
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
                error = std::string("--seconds wants a positive number of seconds, at most 86400 (a day), not ") + v;
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
        // Catches "--headless=yes": the branch never called value(), so the inline text would
        // otherwise be dropped silently. A new option that takes a value must fetch it through
        // value() to get past this.
        if (hasInlineValue && !valueUsed) {
            error = arg + " takes no value";
            return false;
        }
    }
    if (!out.tourDir.empty() && out.demo) {
        error = "--tour shows the game's screens, not the demo";
        return false;
    }
    // The three ways of recording or repeating a run share two bans, on the demo and on the tour.
    // `what` picks the name for the message, the monkey first, because --monkey and --record may
    // be given together.
    if (out.monkey || !out.replayFile.empty() || !out.recordFile.empty()) {
        const char* what = out.monkey ? "--monkey" : !out.replayFile.empty() ? "--replay" : "--record";
        if (out.demo) {
            error = std::string(what) + " plays the game, not the demo";
            return false;
        }
        if (!out.tourDir.empty()) {
            error = std::string(what) + " and --tour exclude each other";
            return false;
        }
    }
    if (out.monkey && out.autoplay) {
        error = "--monkey and --autoplay exclude each other: one player at a time";
        return false;
    }
    // A replay already holds its inputs, so a second source of input would change the run, and
    // recording it again is refused too.
    if (!out.replayFile.empty() && (out.monkey || out.autoplay || !out.recordFile.empty())) {
        error = "--replay plays a recording's inputs alone (no --monkey, --autoplay or --record)";
        return false;
    }
    // Checked after the loop so that `--seed 5 --monkey` works as well as `--monkey --seed 5`. If
    // both are given without the monkey, the message names --veteran.
    if ((out.seedGiven || out.veteran) && !out.monkey) {
        error = std::string(out.veteran ? "--veteran" : "--seed") + " is the monkey's; add --monkey";
        return false;
    }
    if (out.demo && out.game) {
        error = "--demo and --game exclude each other";
        return false;
    }
    return true;
}

#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The command line of the desktop program.
struct DesktopOptions {
    int deviceWidth = 1080;
    int deviceHeight = 1920;
    bool headless = false;     // no window: frames as fast as they go
    bool autoplay = false;     // touches made up by the program
    std::string screenshotDir; // PNG screenshots at a few moments
    std::string tourDir;       // one screenshot of every screen state, and an index page
    float seconds = 0;         // game time to run; 0: until closed (window) or 12 s (headless)
    std::string language;      // device language override: "ko", "zh-TW", ...
    bool verbose = false;      // every log line, not only warnings
    bool demo = false;         // the engine demo instead of the game
    bool game = false;         // the game even when its generated assets are missing
    bool monkey = false;       // headless: a careless player taps, drags and pauses at random
    uint32_t seed = 1;         // the monkey's dice
    bool seedGiven = false;
    bool veteran = false;      // the monkey starts from a seasoned player's save
    std::string recordFile;    // every input the game receives, written to that file
    std::string replayFile;    // headless: plays such a file back frame by frame
    bool help = false;
};

// A phone's screen is at least this many pixels on a side; a frame side is at most
// the view's largest (a larger one is cut down to it, and said so).
constexpr int kMinDeviceSide = 240;

// False with a message for the user on a malformed command line. `--name=value`
// is the same as `--name value`. Lines the user should read but that stop nothing
// (a device size cut down) go into `notes`.
bool parseDesktopOptions(int argc, char** argv, DesktopOptions& out, std::string& error,
                         std::vector<std::string>* notes = nullptr);
const char* desktopUsage();

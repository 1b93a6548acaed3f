#pragma once
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Geometry.h"
#include "engine/InputObserver.h"

// A session as the game received it, in a text file: how it started (device,
// language, the clock's start, the files of the writable directory), then every
// frame's time and every input with the number of the frame it came before.
//
//   zibbo-recording 1
//   device 1080 1920
//   language en
//   clock 1700000000
//   exit restart                   the host's exit starts the game again (monkey runs)
//   file UserDefault.xml <base64>
//   frames 30 0x1.111112p-6        thirty frames of that dt (hex floats are exact)
//   @30 down 0 0x1.68p+8 0x1.9p+7  finger 0 down at that canvas point before frame 30
//   @30 up 0 0x1.68p+8 0x1.9p+7
//   @31 back | video 1 | background | foreground | signin 0 | cancel 0 | move ...
//   end 3600                       written when the run ends normally
//
// A file cut short (the program crashed) holds every input up to the crash; only
// the last run of input-free frames may be missing.
struct RecordedInput {
    enum class Kind { Frames, Down, Move, Up, Cancel, Back, Video, Background, Foreground, SignIn };
    Kind kind = Kind::Frames;
    int frame = 0;      // frames stepped before it
    int count = 0;      // Frames: how many
    float dt = 0;       // Frames: each one's time
    int id = 0;         // a finger
    engine::Vec2 point; // canvas points
    int value = 0;      // Video: the result; SignIn: 1 signed in
};

struct RecordedStart {
    int deviceWidth = 1080;
    int deviceHeight = 1920;
    std::string languageCode;    // the device language the game saw
    std::string languageRegion;
    std::time_t clockStart = 0;  // the engine clock before the first frame
    // The writable directory's files before launch, by name.
    std::vector<std::pair<std::string, std::string>> files;
    std::string source;  // what made it ("monkey --seed 7 --seconds 60"), for people
    // The host's exit starts the game again from its save instead of ending the
    // program (the monkey's way, so a run goes on past a confirmed exit).
    bool exitRestarts = false;
};

struct Recording {
    RecordedStart start;
    std::vector<RecordedInput> inputs;
    bool ended = false;   // the "end" line was there
    int endFrame = 0;
};

// Reads a recording; false with a reason when the file is not one.
bool readRecording(const std::string& path, Recording& out, std::string& error);

// The engine clock as a recorded run keeps it: it starts where the recording says
// and moves with game time, whole seconds, never with the wall clock. The game
// seeds its random draws from it, so a replay draws what the run drew.
class GameTimeClock {
public:
    explicit GameTimeClock(std::time_t start = 0) : start_(start) {}
    void pinStart() const;
    // Before each frame.
    void beforeFrame(float dt);

private:
    std::time_t start_;
    double elapsed_ = 0;
};

// Writes what the game receives while installed as the engine's input observer.
// Made before launch; the file is written as the run goes, line by line.
class InputRecorder : public engine::InputObserver {
public:
    // Snapshots the writable directory's save files and pins the clock at
    // start.clockStart. False from isOpen() when the file cannot be written (logged).
    InputRecorder(const std::string& path, RecordedStart start);
    ~InputRecorder() override;
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    // Runs first in each frame, before its time is written: the simulated host's
    // due answers, which are then recorded as inputs before that frame.
    void setBeforeFrame(std::function<void(float dt)> beforeFrame) { beforeFrame_ = std::move(beforeFrame); }
    // The simulated host's sign-in changed (not an engine input, so told here).
    void signIn(bool signedIn);
    // Writes the last frames and the end line, and stops observing.
    void finish();
    int frames() const { return frames_; }

    void frame(float dt) override;
    void touch(Touch phase, int id, const engine::Vec2& canvasPoint) override;
    void backKey() override;
    void videoResult(int result) override;
    void background() override;
    void foreground() override;

private:
    void writeRun();
    void line(const char* format, ...);

    std::string path_;
    std::FILE* file_ = nullptr;
    GameTimeClock clock_;
    std::function<void(float)> beforeFrame_;
    int frames_ = 0;
    int runCount_ = 0;
    float runDt_ = 0;
    bool finished_ = false;
};

// The save files a recording carries: the database and the user defaults.
extern const char* const kRecordedSaveFiles[2];

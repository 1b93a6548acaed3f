/*
 * Writes a run's inputs to a line-based text file and reads such a file back. The recorder
 * installs itself as the engine's input observer, writes the starting state (device, language,
 * clock, save files), then alternates "frames" lines, which stand for a run of equal frames, with
 * "@N" lines for inputs arriving after N frames. readRecording() rebuilds the same sequence and
 * checks the frame numbers against its own count. Writer and reader share the words and the order
 * of fields, so a change to one needs the same change in the other.
 */
#include "hosts/desktop/InputRecording.h"

#include <cmath>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

const char* const kRecordedSaveFiles[2] = {"testdb.sqlite", "UserDefault.xml"};

namespace {

const char* const kMagic = "zibbo-recording 1";
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes make four characters; a remainder is padded with '='. The single byte "M" (77) gives
// the indexes 19 and 16, so "TQ==", and "Ma" gives "TWE=". The result has no spaces or line
// breaks, which keeps a whole file in one word of one line.
std::string toBase64(const std::string& bytes) {
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap round for input shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += kBase64[(v >> s) & 63];
    }
    if (i < bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16;
        if (i + 1 < bytes.size()) v |= (unsigned char)bytes[i + 1] << 8;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Collects six bits per character and emits a byte whenever eight are there. "TQ==" gives 12 bits:
// one byte, 1232 >> 4 = 77 or "M", and four padding bits that are dropped. `v` is never cleared;
// its old high bits shift out or are masked off.
bool fromBase64(const std::string& text, std::string& out) {
    out.clear();
    unsigned v = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        const char* at = std::strchr(kBase64, c);
        // strchr also finds the terminating zero, so a '\0' in the text would pass as index 64
        // without the second test.
        if (!at || c == '\0') return false;
        v = (v << 6) | unsigned(at - kBase64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((v >> bits) & 0xff);
        }
    }
    return true;
}

bool readBytes(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return true;
}

// Takes a word and gives it to strtof because the recorder writes floats with %a, in hexadecimal,
// which brings back exactly the same bits. Infinities and NaN are refused.
bool parseFloat(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

const char* touchWord(engine::InputObserver::Touch phase) {
    switch (phase) {
        case engine::InputObserver::Touch::Began: return "down";
        case engine::InputObserver::Touch::Moved: return "move";
        case engine::InputObserver::Touch::Ended: return "up";
        case engine::InputObserver::Touch::Cancelled: return "cancel";
    }
    return "cancel";
}

}  // namespace

void GameTimeClock::pinStart() const { engine::Clock::pin(start_); }

// Pins the clock to the time at the start of the frame and only then adds dt. With dt 0.5 the
// first two frames see start + 0 and the third start + 1. The clock so depends on the frame times
// alone, not on how fast the run goes.
void GameTimeClock::beforeFrame(float dt) {
    engine::Clock::pin(start_ + static_cast<std::time_t>(std::floor(elapsed_)));
    elapsed_ += dt;
}

// Build it before the app runs: the save files are copied here, as they are at this moment. If the
// file cannot be opened, line() writes nothing, but frames are still counted and the clock still
// driven.
InputRecorder::InputRecorder(const std::string& path, RecordedStart start) : path_(path), clock_(start.clockStart) {
    // Observing even without a file: the clock and the host's answers go the same way.
    clock_.pinStart();
    engine::InputObserver::install(this);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        engine::log("recording: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return;
    }
    line("%s", kMagic);
    line("device %d %d", start.deviceWidth, start.deviceHeight);
    if (!start.languageCode.empty())
        line("language %s%s%s", start.languageCode.c_str(), start.languageRegion.empty() ? "" : " ",
             start.languageRegion.c_str());
    line("clock %lld", static_cast<long long>(start.clockStart));
    if (!start.source.empty()) line("source %s", start.source.c_str());
    if (start.exitRestarts) line("exit restart");
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    for (const char* name : kRecordedSaveFiles) {
        std::string bytes;
        // A save file that cannot be read, such as one that does not exist yet, simply gets no
        // line.
        if (readBytes(dir + name, bytes)) line("file %s %s", name, toBase64(bytes).c_str());
    }
}

InputRecorder::~InputRecorder() {
    finish();
    if (file_) std::fclose(file_);
}

// Can be called more than once, and the destructor calls it again. It removes the observer only if
// this recorder is still the installed one. The pending run must go out before "end", since the
// reader compares that number with the sum of all runs.
void InputRecorder::finish() {
    if (engine::InputObserver::installed() == this) engine::InputObserver::install(nullptr);
    if (finished_) return;
    finished_ = true;
    writeRun();
    line("end %d", frames_);
}

void InputRecorder::line(const char* format, ...) {
    if (!file_) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file_, format, args);
    va_end(args);
    std::fputc('\n', file_);
    // A crash must not lose the inputs that led to it.
    std::fflush(file_);
}

// Writes the frames counted since the last line as one run and starts a new one; with none pending
// it writes nothing, so callers need not check.
void InputRecorder::writeRun() {
    if (runCount_ > 0) line("frames %d %a", runCount_, double(runDt_));
    runCount_ = 0;
}

// The callback comes before the frame is counted, so an input it reports here is numbered as
// arriving before this frame. A run holds one dt only, and the exact comparison is meant: the
// smallest difference starts a new run.
void InputRecorder::frame(float dt) {
    if (finished_) return;
    if (beforeFrame_) beforeFrame_(dt);
    clock_.beforeFrame(dt);
    if (runCount_ > 0 && dt != runDt_) writeRun();
    runDt_ = dt;
    ++runCount_;
    ++frames_;
    // Frames without input are written now and then, so a crash loses few of them.
    if (runCount_ >= 30) writeRun();
}

// As in the other input methods, the pending run is written first. After 12 frames a touch gives a
// "frames 12" line and then "@12 down ...", and the reader refuses an input whose number differs
// from the frames read so far.
void InputRecorder::touch(Touch phase, int id, const engine::Vec2& p) {
    if (finished_) return;
    writeRun();
    if (phase == Touch::Cancelled)
        line("@%d cancel %d", frames_, id);
    else
        line("@%d %s %d %a %a", frames_, touchWord(phase), id, double(p.x), double(p.y));
}

void InputRecorder::backKey() {
    if (finished_) return;
    writeRun();
    line("@%d back", frames_);
}

void InputRecorder::videoResult(int result) {
    if (finished_) return;
    writeRun();
    line("@%d video %d", frames_, result);
}

void InputRecorder::background() {
    if (finished_) return;
    writeRun();
    line("@%d background", frames_);
}

void InputRecorder::foreground() {
    if (finished_) return;
    writeRun();
    line("@%d foreground", frames_);
}

void InputRecorder::signIn(bool signedIn) {
    if (finished_) return;
    writeRun();
    line("@%d signin %d", frames_, signedIn ? 1 : 0);
}

// Stops at the first bad line, with its number in `error`; `out` then holds what was read up to
// there. It is left untouched if the file cannot be read or lacks the right first line.
bool readRecording(const std::string& path, Recording& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string text;
    if (!std::getline(in, text) || text != kMagic) {
        error = path + " is not a zibbo recording (its first line is not \"" + kMagic + "\")";
        return false;
    }
    out = Recording();
    int frames = 0;
    int number = 1;
    while (std::getline(in, text)) {
        ++number;
        if (text.empty()) continue;
        std::istringstream words(text);
        std::string word;
        words >> word;
        // Returns false so that callers can write `return bad(...)`. The quoted line is cut to 80
        // characters, as a "file" line can be very long.
        auto bad = [&](const char* what) {
            error = path + ":" + std::to_string(number) + ": " + what + ": " + text.substr(0, 80);
            return false;
        };
        if (out.ended) return bad("input after the end");
        if (word == "device") {
            if (!(words >> out.start.deviceWidth >> out.start.deviceHeight)) return bad("device wants two numbers");
        } else if (word == "language") {
            words >> out.start.languageCode >> out.start.languageRegion;
        } else if (word == "clock") {
            long long start = 0;
            if (!(words >> start)) return bad("clock wants a number");
            out.start.clockStart = static_cast<std::time_t>(start);
        } else if (word == "exit") {
            std::string how;
            words >> how;
            out.start.exitRestarts = how == "restart";
        } else if (word == "source") {
            // Takes the rest of the line, because a source such as "headless autoplay" contains a
            // space.
            std::getline(words >> std::ws, out.start.source);
        } else if (word == "file") {
            std::string name, encoded, bytes;
            if (!(words >> name) || name.find('/') != std::string::npos || name == "." || name == "..")
                return bad("file wants a plain name");
            // An empty save file was written with nothing after its name; `encoded` then stays
            // empty and decodes to no bytes, which is valid.
            words >> encoded;
            if (!fromBase64(encoded, bytes)) return bad("file bytes are not base64");
            out.start.files.emplace_back(name, bytes);
        } else if (word == "frames") {
            RecordedInput input;
            if (!(words >> input.count) || input.count <= 0 || !parseFloat(words, input.dt) || input.dt < 0)
                return bad("frames wants a count and a time");
            // A run carries the number of its first frame: runs of 30 and 12 frames get 0 and 30,
            // and the count stands at 42 for the next input.
            input.frame = frames;
            frames += input.count;
            out.inputs.push_back(input);
        } else if (word == "end") {
            if (!(words >> out.endFrame) || out.endFrame != frames) return bad("the end's frame count disagrees");
            out.ended = true;
        } else if (!word.empty() && word[0] == '@') {
            RecordedInput input;
            input.frame = std::atoi(word.c_str() + 1);
            if (input.frame != frames) return bad("an input out of frame order");
            std::string kind;
            words >> kind;
            if (kind == "down" || kind == "move" || kind == "up") {
                input.kind = kind == "down" ? RecordedInput::Kind::Down
                             : kind == "move" ? RecordedInput::Kind::Move
                                              : RecordedInput::Kind::Up;
                if (!(words >> input.id) || !parseFloat(words, input.point.x) || !parseFloat(words, input.point.y))
                    return bad("a touch wants a finger and a point");
            } else if (kind == "cancel") {
                input.kind = RecordedInput::Kind::Cancel;
                if (!(words >> input.id)) return bad("cancel wants a finger");
            } else if (kind == "back") {
                input.kind = RecordedInput::Kind::Back;
            } else if (kind == "video" || kind == "signin") {
                input.kind = kind == "video" ? RecordedInput::Kind::Video : RecordedInput::Kind::SignIn;
                if (!(words >> input.value)) return bad("wants a number");
            } else if (kind == "background") {
                input.kind = RecordedInput::Kind::Background;
            } else if (kind == "foreground") {
                input.kind = RecordedInput::Kind::Foreground;
            } else {
                return bad("unknown input");
            }
            out.inputs.push_back(input);
        } else {
            return bad("unknown line");
        }
    }
    // A missing "end" line is no error: a run that crashed leaves a recording without one, and
    // `ended` stays false to tell the caller.
    return true;
}

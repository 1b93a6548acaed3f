#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/bots/BotPace.h"
#include "engine/Geometry.h"
#include "game/bots/GameBot.h"

class InputRecorder;
class SimulatedHost;
namespace engine {
class HeadlessDriver;
}

// A careless player: before each frame it may press a named button of the screen
// on show (most often), any other button, a lane, a random point, drag, press the
// back key twice, put the app in the background, change the game service's
// sign-in, or make the advert network answer oddly (closed early, twice, late,
// unasked). Its dice are its own, seeded, so a seed plays the same run.
class Monkey {
public:
    Monkey(uint32_t seed, engine::HeadlessDriver& driver, SimulatedHost& host, InputRecorder* recorder);

    // The next frame's time: mostly the usual one, now and then a hitch of a
    // slow phone (a tenth of a second to half a second).
    float frameTime(float usual);
    // Before each frame, with that frame's time.
    void beforeFrame(float dt);
    // What it did, by kind ("tap-named", "back", ...), for the report.
    const std::map<std::string, long>& counts() const { return counts_; }
    long events() const;
    bool inBackground() const;
    // The game started again (an exit was confirmed): fingers and pauses are gone.
    void restarted();

private:
    struct Gesture {
        int finger;
        engine::Vec2 from, to;
        int frames;  // moves before it lifts
        int done = 0;
    };
    uint32_t next();
    float uniform() { return float(next() >> 8) / float(1 << 24); }
    int below(int n) { return n > 0 ? int(next() % uint32_t(n)) : 0; }
    void act();
    bool isPlaying() const;
    bool tapNamed();
    // Where the named buttons of the screen on show (and its reward popups') are.
    std::vector<engine::Vec2> namedPoints() const;
    bool tapAnyButton();
    void tapLane();
    void tapAnywhere();
    void drag();
    void press(const engine::Vec2& at, int holdFrames);
    void stepGestures();
    void answerAdverts(float dt);
    void count(const char* what) { ++counts_[what]; }
    int freeFinger() const;

    uint64_t state_;
    engine::HeadlessDriver& driver_;
    SimulatedHost& host_;
    InputRecorder* recorder_;
    // The game's own player, for the taps that play: a game then lasts long enough
    // to reach its missions, fevers and result. It misses often.
    BotPace pace_;
    GameBot player_;
    std::vector<Gesture> gestures_;
    std::map<std::string, long> counts_;
    float wait_ = 0.3f;
    float backgroundLeft_ = -1;  // seconds until it comes back; < 0 in the foreground
    int videosSeen_ = 0;
    std::vector<std::pair<float, int>> extraAnswers_;  // seconds left, result
    bool signedIn_ = true;
};

// Hitches a player feels, over a bot session from a first launch at the 720 x 1280
// canvas, every frame rasterised by the off-screen software renderer: the worst
// frame of each screen change (from the frame whose tap asked for it to a few
// frames after its fade has ended) and of each card show (from the show effect's
// start to the direction popup), and how many of their frames took over 33 ms.
// A frame is the tap delivered to it plus its step, as a host runs them, and the
// frames keep a display's pace of 60 a second (what work threads do meanwhile
// counts as on a phone); "--unpaced" runs them back to back.
// Exits non-zero when the session did not go through what it measures: the
// changes into and out of a game, and a card show.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Screens.h"
#include "app/bots/SessionBot.h"
#include "bench/DriverStart.h"
#include "bench/FrameFigures.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameFace.h"
#include "game/GameLayer.h"

using namespace engine;

namespace {
constexpr double kHitchMs = 33.0;
// The new screen's first frames after its fade count with the change.
constexpr int kFramesAfterFade = 3;
// The card show ends when the direction popup is up, plus these frames.
constexpr int kFramesAfterCard = 3;

std::string screenOf(const HeadlessDriver& driver) {
    ScreenId id;
    return screenIdOf(driver.runningScene(), id) ? screenName(id) : "none";
}

struct Span {
    std::string what;
    int firstFrame = 0;
    std::vector<double> ms;
    int over() const { return int(std::count_if(ms.begin(), ms.end(), [](double m) { return m > kHitchMs; })); }
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    int worstAt() const { return int(std::max_element(ms.begin(), ms.end()) - ms.begin()); }
};

// Follows one kind of span through the frames: open while `inside` holds, and
// `tail` frames after.
class SpanTracker {
public:
    explicit SpanTracker(int tail) : tail_(tail) {}
    // Called after each frame with its time and whether the frame belongs inside.
    void frame(bool inside, double ms, int index, const std::string& what) {
        if (inside) {
            if (!open_) {
                spans_.push_back({what, index, {}});
                open_ = true;
            }
            left_ = tail_;
            spans_.back().ms.push_back(ms);
            return;
        }
        if (open_ && left_ > 0) {
            --left_;
            spans_.back().ms.push_back(ms);
            if (left_ == 0) open_ = false;
        }
    }
    void rename(const std::string& what) {
        if (open_) spans_.back().what = what;
    }
    bool isOpen() const { return open_; }
    const std::vector<Span>& spans() const { return spans_; }

private:
    int tail_;
    int left_ = 0;
    bool open_ = false;
    std::vector<Span> spans_;
};

std::string topPopupOf(const HeadlessDriver& driver) {
    ScreenFace* face = screenFaceOf(driver.contentScene());
    return face ? face->topPopup() : "";
}

bool cardShowOn(const HeadlessDriver& driver) {
    const GameLayer* game = driver.runningLayer<GameLayer>();
    if (!game) return false;
    const GameFace& face = *game;
    return face.isEffectRunning(0) && !face.isOpen("dance-skill");
}

int printSpans(const char* title, const std::vector<Span>& spans) {
    std::printf("%s\n", title);
    int over = 0;
    for (const Span& span : spans) {
        std::printf("  %-24s at frame %5d: %3zu frames, first %7.2f ms, worst %7.2f ms (its frame %2d), %d over %.0f ms\n",
                    span.what.c_str(), span.firstFrame, span.ms.size(), span.ms.front(), span.worst(), span.worstAt(),
                    span.over(), kHitchMs);
        over += span.over();
    }
    return over;
}
}  // namespace

int main(int argc, char** argv) {
    bool paced = true;
    std::vector<const char*> numbers;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--unpaced") == 0)
            paced = false;
        else
            numbers.push_back(argv[a]);
    }
    // frames, the bot's miss chance and its seed: a session through every screen and a card show.
    const int frames = numbers.size() > 0 ? std::max(600, std::atoi(numbers[0])) : 8000;
    const float missChance = numbers.size() > 1 ? float(std::atof(numbers[1])) : 0.08f;
    const uint32_t seed = numbers.size() > 2 ? uint32_t(std::atoi(numbers[2])) : 3;
    DriverOptions options;
    options.renderer = DriverRenderer::OffScreen;
    options.language = "en";
    HeadlessDriver driver(options);
    AppDelegate app;
    const auto launch = BenchClock::now();
    startBenchDriverOrStop(driver, app, "screen change hitch bench");
    const double launchMs = msSince(launch);
    SessionBot bot(seed, 6.0f, missChance);
    Vec2 tap;
    SpanTracker changes(kFramesAfterFade), cards(kFramesAfterCard);
    std::vector<double> all;
    all.reserve(size_t(frames));
    std::string shown = screenOf(driver);
    const auto interval = std::chrono::microseconds(16667);
    auto refresh = BenchClock::now();  // when the next frame starts
    for (int i = 0; i < frames; ++i) {
        if (paced) std::this_thread::sleep_until(refresh);
        const bool wasInTransition = driver.isInTransition();
        const std::string popupBefore = topPopupOf(driver);
        const auto start = BenchClock::now();
        if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
        driver.step(1);
        const double ms = msSince(start);
        // A frame that ran late starts the next at the refresh after it ends.
        refresh += interval;
        while (refresh < BenchClock::now()) refresh += interval;
        all.push_back(ms);
        const std::string now = screenOf(driver);
        const bool changing = wasInTransition || driver.isInTransition() || now != shown;
        changes.frame(changing, ms, i, shown + " -> " + now);
        if (now != shown) changes.rename(shown + " -> " + now);
        shown = now;
        const bool card = cardShowOn(driver);
        cards.frame(card, ms, i, "card show");
        if (ms > kHitchMs && !changes.isOpen() && !cards.isOpen())
            std::printf("  frame %5d on the %s screen (popup \"%s\" -> \"%s\") took %.2f ms\n", i, now.c_str(),
                        popupBefore.c_str(), topPopupOf(driver).c_str(), ms);
    }

    std::printf("screen changes and card shows over a %d-frame bot session (seed %u, miss chance %.2f) at 720x1280, "
                "software renderer, %s\n",
                frames, seed, double(missChance), paced ? "paced at 60 frames a second" : "frames back to back");
    std::printf("  launch (before the first frame): %.2f ms\n", launchMs);
    int over = printSpans("screen changes (tap frame to 3 frames after the fade):", changes.spans());
    over += printSpans("card shows (show effect to 3 frames after the direction popup):", cards.spans());
    const Figures session = summarise(all);
    std::printf("whole session: median %.2f ms, p99 %.2f ms, max %.2f ms, %d frames over %.0f ms\n", session.median,
                session.p99, session.max,
                int(std::count_if(all.begin(), all.end(), [](double m) { return m > kHitchMs; })), kHitchMs);
    std::printf("frames over %.0f ms in screen changes and card shows: %d\n", kHitchMs, over);

    auto seen = [&](const char* what) {
        for (const Span& span : changes.spans())
            if (span.what == what) return true;
        return false;
    };
    bool reached = true;
    for (const char* what : {"menu -> game", "game -> menu"})
        if (!seen(what)) {
            std::printf("screen change hitch bench: no \"%s\" change was seen; nothing measured for it\n", what);
            reached = false;
        }
    if (cards.spans().empty()) {
        std::printf("screen change hitch bench: no card show was seen; nothing measured for it\n");
        reached = false;
    }
    return reached ? 0 : 1;
}

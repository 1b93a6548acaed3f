/*
 * Plays the game at random through the headless driver, one step before each frame. A step serves
 * the advert answers, then any stay in the background, then the fingers already down, and only
 * when the wait has run out does it pick a new act. A press or drag that lasts leaves a Gesture
 * behind, which later steps move and finally lift. The random choices made here come from next(),
 * so their number and order are part of what a seed replays: one draw more or less changes the
 * rest of the run.
 */
#include "hosts/desktop/Monkey.h"

#include <algorithm>

#include "app/Screens.h"
#include "app/bots/MonkeyScreens.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ShownScene.h"
#include "engine/testing/HeadlessDriver.h"
#include "hosts/desktop/InputRecording.h"
#include "hosts/desktop/SimulatedHost.h"
#include "ui/ScreenFace.h"

using namespace engine;

namespace {

// Two fingers at most, as a player's thumbs.
constexpr int kFingers = 2;

// Looks only at the direct children of the shown scene and takes the first face; null when there
// is no scene or no face.
ScreenFace* faceOf(Scene* scene) {
    Scene* shown = shownScene(scene);
    if (!shown) return nullptr;
    for (Node* child : shown->getChildren())
        if (auto* face = dynamic_cast<ScreenFace*>(child)) return face;
    return nullptr;
}

// A visible node under a hidden parent is not on show, so the whole chain up to the root is
// checked.
bool shownOnScreen(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node->isRunning();
}

// Every button a finger could reach now: items of enabled menus, on show.
void collectButtons(Node* node, std::vector<Node*>& out) {
    if (!node->isVisible()) return;
    // A disabled menu drops its whole subtree, while a disabled item drops only itself and its
    // children are still walked.
    if (auto* menu = dynamic_cast<Menu*>(node))
        if (!menu->isEnabled()) return;
    if (auto* item = dynamic_cast<MenuItem*>(node))
        if (item->isEnabled()) out.push_back(item);
    for (Node* child : node->getChildren()) collectButtons(child, out);
}

Vec2 centreOf(const Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

}  // namespace

// The dice and the bot's pace are both derived from the one seed, so it fixes the two together.
// Seed 0 still gives a nonzero state, since the product is then 0 and the constant remains.
Monkey::Monkey(uint32_t seed, HeadlessDriver& driver, SimulatedHost& host, InputRecorder* recorder)
    : state_(0x9e3779b97f4a7c15ull ^ (uint64_t(seed) * 0xbf58476d1ce4e5b9ull)),
      driver_(driver),
      host_(host),
      recorder_(recorder),
      pace_(seed ^ 0x5bd1e995u),
      player_(0.05f, 0.1f) {
    host_.answerWithFrames(true);
}

uint32_t Monkey::next() {
    // splitmix64: its own dice, so the game's draws stay the game's.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    // Returns 32 bits from the middle of the mixed value. uniform() keeps the upper 24 of them,
    // which a float holds exactly, so its result can be 0 but never reaches 1.
    return uint32_t((z ^ (z >> 31)) >> 16);
}

long Monkey::events() const {
    long total = 0;
    for (const auto& entry : counts_) total += entry.second;
    return total;
}

bool Monkey::inBackground() const { return backgroundLeft_ >= 0; }

void Monkey::restarted() {
    gestures_.clear();
    count("restart");
}

// The lowest finger without a running gesture, or -1 when both are down; press() and drag() then
// do nothing.
int Monkey::freeFinger() const {
    for (int finger = 0; finger < kFingers; ++finger) {
        bool busy = std::any_of(gestures_.begin(), gestures_.end(), [&](const Gesture& g) { return g.finger == finger; });
        if (!busy) return finger;
    }
    return -1;
}

float Monkey::frameTime(float usual) {
    // About one frame in 250 is a hitch.
    if (uniform() >= 0.004f) return usual;
    count("hitch");
    return 0.1f + 0.4f * uniform();
}

void Monkey::beforeFrame(float dt) {
    answerAdverts(dt);
    // A stay of 0 still enters here, and the next frame's time takes it below zero, so the app
    // returns before that frame. The return below also covers the frame of the comeback, so a new
    // act waits at least one frame more.
    if (backgroundLeft_ >= 0) {
        backgroundLeft_ -= dt;
        if (backgroundLeft_ < 0) {
            driver_.foreground();
            count("foreground");
        }
        return;
    }
    // Fingers move on every foreground frame, even while the wait for the next act is still
    // running.
    stepGestures();
    wait_ -= dt;
    if (wait_ > 0) return;
    if (isPlaying()) {
        // A game in play: mostly the lanes, at a player's pace, so that games last
        // long enough to reach their missions, fevers, game over and result.
        wait_ = 0.06f + uniform() * 0.25f;
        // One roll serves both tests: when it is under 0.86 but the bot has no tap to offer, it
        // falls through to the lane tap. Only rolls from 0.92 up, about 8 in 100, reach act()
        // during play.
        const float roll = uniform();
        engine::Vec2 tap;
        if (roll < 0.86f && player_.decide(driver_.runningScene(), pace_, tap)) {
            press(tap, 0);
            count("tap-play");
            return;
        }
        if (roll < 0.92f) {
            tapLane();
            return;
        }
    } else {
        // Mostly a human rhythm of a few acts a second, now and then a burst.
        wait_ = uniform() < 0.15f ? 0.0f : 0.05f + uniform() * 0.5f;
    }
    act();
}

bool Monkey::isPlaying() const {
    Scene* scene = driver_.runningScene();
    ScreenId id;
    if (!scene || scene->isTransition() || !screenIdOf(scene, id) || !monkeyScreen(id).lanes) return false;
    const ScreenFace* face = faceOf(scene);
    if (!face) return false;
    const std::vector<std::string> open = face->openPopups();
    // An open popup stops the play, unless the last one listed is "dance-skill".
    return open.empty() || open.back() == "dance-skill";
}

void Monkey::act() {
    // The limits are cumulative, so an act's share is the gap to the limit before it: the back key
    // has 0.87 to 0.925, or 5.5 in 100. Raising one limit takes from the act after it.
    const float roll = uniform();
    if (roll < 0.42f) {
        if (tapNamed()) return;
        tapAnywhere();
    } else if (roll < 0.55f) {
        if (tapAnyButton()) return;
        tapAnywhere();
    } else if (roll < 0.70f) {
        tapLane();
    } else if (roll < 0.79f) {
        tapAnywhere();
    } else if (roll < 0.87f) {
        drag();
    } else if (roll < 0.925f) {
        driver_.backKey();
        count("back");
        if (uniform() < 0.2f) {
            driver_.backKey();
            count("back");
        }
    } else if (roll < 0.95f) {
        gestures_.clear();  // the background cancels the fingers still down
        driver_.background();
        count("background");
        // Back at once (a notification pulled down), or after a while.
        backgroundLeft_ = uniform() < 0.3f ? 0.0f : uniform() * 3.0f;
    } else if (roll < 0.965f) {
        signedIn_ = !signedIn_;
        host_.setSignedIn(signedIn_);
        if (recorder_) recorder_->signIn(signedIn_);
        count("sign-in");
    } else if (roll < 0.98f) {
        // An answer nobody asked for; now and then one no host should send.
        const int odd[] = {SimulatedHost::kVideoWatched, SimulatedHost::kVideoClosedEarly, 0, 3, -1};
        // Four times in five the index is 0 or 1, a proper result; otherwise it is 2 to 4, which
        // picks 0, 3 or -1.
        driver_.videoResult(odd[uniform() < 0.8f ? below(2) : 2 + below(3)]);
        count("advert-unasked");
    } else {
        // Two thumbs at once.
        Size canvas = driver_.canvasSize();
        press(Vec2(uniform() * canvas.width, uniform() * canvas.height), below(4));
        press(Vec2(uniform() * canvas.width, uniform() * canvas.height), below(4));
        count("two-fingers");
    }
}

std::vector<Vec2> Monkey::namedPoints() const {
    Scene* scene = driver_.runningScene();
    ScreenId id;
    std::vector<Vec2> points;
    if (!screenIdOf(scene, id)) return points;
    if (ScreenFace* face = faceOf(scene)) {
        Vec2 at;
        const Size canvas = driver_.canvasSize();
        // A button scrolled off the canvas (a list, another page) is not pressed.
        for (const std::string& name : monkeyScreen(id).buttons)
            if (face->tapPoint(name, at) && at.x >= 0 && at.y >= 0 && at.x < canvas.width && at.y < canvas.height)
                points.push_back(at);
    }
    // Reward popups are looked up apart from the screen's own button list, so their button can be
    // pressed on whichever known screen they cover.
    for (Node* popup : rewardPopupsOver(scene)) {
        Vec2 at;
        if (auto* face = dynamic_cast<ScreenFace*>(popup))
            if (face->tapPoint("reward-get", at)) points.push_back(at);
    }
    return points;
}

bool Monkey::tapNamed() {
    const std::vector<Vec2> points = namedPoints();
    if (points.empty()) return false;
    const Vec2 at = points[below(int(points.size()))];
    const float kind = uniform();
    if (kind < 0.06f && freeFinger() >= 0) {
        // A quick double tap: down, up, down, up before the next frame.
        driver_.touchDown(at, freeFinger());
        // Touches sent straight to the driver leave gestures_ alone, so freeFinger() gives the
        // same finger here as for the touch down, and press() takes it again for the second tap.
        driver_.touchUp(at, freeFinger());
        press(at, 0);
        count("double-tap");
    } else if (kind < 0.10f && points.size() > 1) {
        // Two buttons at once, one thumb each, lifted in the same gap.
        const Vec2 other = points[below(int(points.size()))];
        // Fingers 0 and 1 are named outright, so both must be free. On false, act() taps a random
        // point instead.
        if (!gestures_.empty()) return false;
        driver_.touchDown(at, 0);
        driver_.touchDown(other, 1);
        driver_.touchUp(at, 0);
        driver_.touchUp(other, 1);
        count("two-buttons");
    } else {
        // One tap in ten may be held for up to 19 frames, the others for 2 at most.
        press(at, uniform() < 0.1f ? below(20) : below(3));
        count("tap-named");
    }
    return true;
}

bool Monkey::tapAnyButton() {
    Scene* scene = shownScene(driver_.runningScene());
    if (!scene) return false;
    std::vector<Node*> buttons;
    collectButtons(scene, buttons);
    // The walk checked visibility from the shown scene downwards; this adds the nodes above it and
    // whether the item is running.
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(), [](Node* n) { return !shownOnScreen(n); }),
                  buttons.end());
    if (buttons.empty()) return false;
    press(centreOf(buttons[below(int(buttons.size()))]), below(3));
    count("tap-button");
    return true;
}

void Monkey::tapLane() {
    ScreenId id;
    if (!screenIdOf(driver_.runningScene(), id) || !monkeyScreen(id).lanes) {
        tapAnywhere();
        return;
    }
    Size canvas = driver_.canvasSize();
    // Aims at the middle of the left or right half, give or take 0.15 of the width. On a canvas
    // 1080 wide that is 108 to 432 or 648 to 972, so a tap never crosses the centre line at 540.
    float x = (uniform() < 0.5f ? 0.25f : 0.75f) * canvas.width + (uniform() - 0.5f) * 0.3f * canvas.width;
    press(Vec2(x, canvas.height * (0.1f + 0.5f * uniform())), below(2));
    count("tap-lane");
}

void Monkey::tapAnywhere() {
    Size canvas = driver_.canvasSize();
    // Now and then just off the canvas, as a finger at the bezel.
    float margin = uniform() < 0.05f ? 20.0f : 0.0f;
    Vec2 at(-margin + uniform() * (canvas.width + 2 * margin), -margin + uniform() * (canvas.height + 2 * margin));
    press(at, below(3));
    count("tap");
}

void Monkey::drag() {
    int finger = freeFinger();
    if (finger < 0) return;
    Size canvas = driver_.canvasSize();
    Vec2 from(uniform() * canvas.width, uniform() * canvas.height);
    Vec2 to;
    if (uniform() < 0.5f)  // a swipe across, as between pages
        to = Vec2(uniform() * canvas.width, from.y + (uniform() - 0.5f) * 100);
    else  // up or down, as in a list
        to = Vec2(from.x + (uniform() - 0.5f) * 100, uniform() * canvas.height);
    driver_.touchDown(from, finger);
    // At least 2 frames, so a drag sends one move or more before it lifts.
    gestures_.push_back(Gesture{finger, from, to, 2 + below(30)});
    count("drag");
}

// With a hold of 0 the finger goes down and up before the same frame and no gesture is kept.
// Otherwise stepGestures() lifts it before the frame that many steps later.
void Monkey::press(const Vec2& at, int holdFrames) {
    int finger = freeFinger();
    if (finger < 0) return;
    driver_.touchDown(at, finger);
    if (holdFrames == 0) {
        driver_.touchUp(at, finger);
        return;
    }
    gestures_.push_back(Gesture{finger, at, at, holdFrames});
}

void Monkey::stepGestures() {
    for (auto it = gestures_.begin(); it != gestures_.end();) {
        Gesture& g = *it;
        ++g.done;
        // The frame count is never 0 here, as press() keeps no gesture for a hold of 0 and drag()
        // starts at 2. A drag of 4 frames moves at 1/4, 2/4 and 3/4 of the way and lifts at its
        // end.
        float f = float(g.done) / float(g.frames);
        Vec2 at = g.from + (g.to - g.from) * std::min(f, 1.0f);
        if (g.done >= g.frames) {
            driver_.touchUp(at, g.finger);
            it = gestures_.erase(it);
            continue;
        }
        // A held press has equal ends and sends no moves.
        if (!(g.from == g.to)) driver_.touchMove(at, g.finger);
        ++it;
    }
}

// The advert network's next answer is chosen before the game asks: watched or
// closed early, at once, after a while, or late; some answers come twice.
void Monkey::answerAdverts(float dt) {
    // Runs down the waiting second answers before new ones are added, so a new one does not lose
    // this frame's time. This goes on in the background too.
    for (auto it = extraAnswers_.begin(); it != extraAnswers_.end();) {
        it->first -= dt;
        if (it->first > 0) {
            ++it;
            continue;
        }
        int result = it->second;
        it = extraAnswers_.erase(it);
        driver_.videoResult(result);
        count("advert-twice");
    }
    const int asked = host_.videosAsked();
    // Several requests since the last frame count as one here, because only a change in the total
    // is noticed.
    if (asked != videosSeen_) {
        videosSeen_ = asked;
        count("advert-asked");
        if (uniform() < 0.15f) extraAnswers_.push_back({0.5f + uniform() * 4, SimulatedHost::kVideoWatched});
    }
    if (uniform() < 0.02f) {
        const float plan = uniform();
        host_.setVideoOutcome(plan < 0.65f ? SimulatedHost::kVideoWatched : SimulatedHost::kVideoClosedEarly);
        // The same plan decides both settings: under 0.1 is also under 0.65, so an answer planned
        // with no delay is always a watched one. The other delays are 10 to 30 seconds now and
        // then, else 0.2 to 3.2.
        host_.setVideoSeconds(plan < 0.1f ? 0.0 : uniform() < 0.15f ? 10.0 + uniform() * 20 : 0.2 + uniform() * 3);
    }
}

#pragma once
#include <functional>
#include <string>

namespace engine {
class LabelTTF;
class Menu;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace engine
class PopupStack;

// The offer when the time runs out for the first time: one continue for a watched
// advert, while the gauge and the countdown run down; pass or the end of the
// countdown opens the result. Its advert request is its own: only the answer to
// it plays on.
class GameOverPopup {
public:
    static constexpr const char* kName = "game-over";
    static constexpr float kContinueSeconds = 5.5f;

    struct Hooks {
        engine::Node* screen = nullptr;  // the game's layer; the popup's nodes are its children
        PopupStack* stack = nullptr;
        bool* openFlag = nullptr;        // the screen's isGameOverShow
        bool* videoWait = nullptr;       // the screen's isVideoWait: no frame work while the advert plays
        std::function<void()> toResult;  // after pass or the countdown, the offer closed
        std::function<void()> playOn;    // the advert watched, the offer closed
    };

    void init(Hooks hooks);
    // Opens once with the countdown full, or closes; closing drops a pending request.
    void show(bool show);
    bool isShowing() const { return shade != nullptr; }
    // The countdown, while no advert is awaited.
    void step(float dt);

    // The buttons; both wait while the advert plays.
    void askAdvert();
    void pass();
    // A watched advert: true (and play goes on) only when this offer asked for it.
    bool videoWatched();
    // The advert closed early: the request is over, the countdown runs on.
    void videoClosed() { isContinueVideoAsked = false; }

    float secondsLeft() const { return continueLeft; }
    // "offer-advert", "offer-pass" while open, else null.
    const engine::Node* namedNode(const std::string& name) const;
    // "offer-countdown", "offer-message".
    std::string labelText(const std::string& name) const;

private:
    void build();
    void removeNodes();
    bool isVideoWait() const { return hooks_.videoWait && *hooks_.videoWait; }

    Hooks hooks_;
    float continueLeft = 0;
    bool isContinueVideoAsked = false;
    engine::Sprite* shade = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* gaugeFrame = nullptr;
    engine::ProgressTimer* gauge = nullptr;
    engine::Menu* adMenu = nullptr;
    engine::Menu* passMenu = nullptr;
    engine::LabelTTF* message = nullptr;
    engine::LabelTTF* countdown = nullptr;
};

#pragma once
#include <functional>
#include <string>

namespace engine {
class Menu;
class Node;
class Sprite;
}  // namespace engine
class PopupStack;

// The game screen's pause popup: a shade and three buttons, play on, replay and
// the main menu, one above the other on the screen's middle. It opens from the
// pause button and when the app comes back from the background; while it is open
// the screen's frame work stops, so the timer waits where it was.
class PausePopup {
public:
    static constexpr const char* kName = "pause";
    static constexpr const char* kShadePicture = "ScenePopupResume/pop_shade_bg720x1180.png";
    static constexpr int kShadeZ = 120;
    static constexpr int kButtonZ = 125;
    // Design y of play, replay and menu.
    static constexpr float kButtonY[3] = {640 + 137, 640, 640 - 137};

    struct Hooks {
        engine::Node* screen = nullptr;  // the game's layer; the popup's nodes are its children
        PopupStack* stack = nullptr;
        bool* openFlag = nullptr;        // the screen's isResumeShow
        // True once the screen has asked for another one: presses then do nothing.
        std::function<bool()> isLeaving;
        // Called before replay or the menu replaces the screen.
        std::function<void()> leave;
    };

    // Closed, no nodes; the hooks stay for later shows.
    void init(Hooks hooks);
    // Opens once (a second show keeps the first), or closes; closing a closed one does nothing.
    void show(bool show);
    bool isShowing() const { return resumeShade != nullptr; }

    // The buttons. Play closes the popup and the game goes on.
    void play();
    void replay();
    void main();

    // "pause-play", "pause-replay", "pause-menu" while open, else null.
    const engine::Node* namedNode(const std::string& name) const;

private:
    void build();
    void removeNodes();

    Hooks hooks_;
    engine::Sprite* resumeShade = nullptr;
    engine::Menu* resumePlayMenu = nullptr;
    engine::Menu* resumeReplayMenu = nullptr;
    engine::Menu* resumeMainMenu = nullptr;
};

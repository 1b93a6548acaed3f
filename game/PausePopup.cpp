/*
 * Builds a shade and three buttons as children of the game's layer and takes them down again,
 * keeping the popup stack and the screen's open flag in step. init() comes before show(), and the
 * shade pointer alone tells whether the popup is open. Play closes it and leaves a short touch
 * blocker behind; replay and main start the music, call the leave hook and ask for another screen
 * without removing the nodes.
 */
#include "game/PausePopup.h"

#include "app/Screens.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/actions/Actions.h"
#include "game/PopupParts.h"
#include "services/BGMManager.h"
#include "ui/PopupShade.h"
#include "ui/PopupStack.h"
#include "ui/TouchBlocker.h"
#include "ui/ClickSound.h"

using namespace engine;

namespace {
constexpr const char* kMainMusic = "sound/bgmMain.mp3";
// Above the shade, below the buttons: nothing of the game beneath hears a touch.
constexpr int kPauseBlockerZ = PausePopup::kShadeZ + 1;
constexpr float kResumeGraceSeconds = 0.2f;

// The button of a one-button menu: where a finger presses it.
const Node* buttonOf(const Menu* menu) {
    // The menu pointers are null while the popup is closed, so a closed popup has no button to
    // name.
    if (!menu || menu->getChildren().empty()) return nullptr;
    return menu->getChildren().front();
}
}  // namespace

void PausePopup::init(Hooks hooks) {
    hooks_ = std::move(hooks);
    // The pointers are cleared without removing nodes, so init() expects a closed popup: one still
    // open would leave its shade and buttons on the screen, out of reach of show(false).
    resumeShade = nullptr;
    resumePlayMenu = resumeReplayMenu = resumeMainMenu = nullptr;
    if (hooks_.openFlag) *hooks_.openFlag = false;
}

void PausePopup::show(bool show) {
    if (!show) {
        if (!isShowing()) return;
        removeNodes();
        if (hooks_.stack) hooks_.stack->pop(kName);
        if (hooks_.openFlag) *hooks_.openFlag = false;
        return;
    }
    if (isShowing() || !hooks_.screen) return;
    build();
    if (hooks_.stack) {
        PopupEntry entry;
        entry.name = kName;
        // The back key does the same as play. The entry holds this, so the popup must live until
        // the entry is popped.
        entry.onBackKey = [this] { play(); };
        entry.openFlag = hooks_.openFlag;
        entry.blockerParent = hooks_.screen;
        entry.blockerZ = kPauseBlockerZ;
        hooks_.stack->push(std::move(entry));
    }
    if (hooks_.openFlag) *hooks_.openFlag = true;
}

void PausePopup::build() {
    Node* screen = hooks_.screen;
    resumeShade = createPopupShade(kShadePicture);
    screen->addChild(resumeShade, kShadeZ);
    resumePlayMenu = placeButton(screen, "ScenePopupResume/game_btn_play.png", "ScenePopupResume/game_btn_play_on.png",
                                 360, kButtonY[0], kButtonZ, [this](Ref*) { play(); });
    resumeReplayMenu =
        placeButton(screen, "ScenePopupResume/game_btn_replay.png", "ScenePopupResume/game_btn_replay_on.png", 360,
                    kButtonY[1], kButtonZ, [this](Ref*) { replay(); });
    resumeMainMenu = placeButton(screen, "ScenePopupResume/game_btn_main.png", "ScenePopupResume/game_btn_main_on.png",
                                 360, kButtonY[2], kButtonZ, [this](Ref*) { main(); });
}

void PausePopup::removeNodes() {
    removeNode(resumeShade);
    removeNode(resumePlayMenu);
    removeNode(resumeReplayMenu);
    removeNode(resumeMainMenu);
}

void PausePopup::play() {
    if (!isShowing() || (hooks_.isLeaving && hooks_.isLeaving())) return;
    playClickSound();
    show(false);
    // The second tap of a quick double press on play lands where the button was:
    // it must not take a step in the game that just resumed.
    if (hooks_.screen) {
        TouchBlocker* grace = TouchBlocker::create();
        // The screen owns this blocker, not the popup, so a later show() or removeNodes() does not
        // touch it; it removes itself after 0.2 s.
        hooks_.screen->addChild(grace, kPauseBlockerZ);
        grace->runAction(Sequence::create(DelayTime::create(kResumeGraceSeconds), RemoveSelf::create()));
    }
}

void PausePopup::replay() {
    // The popup stays up while the screens change, so isShowing() cannot stop a second press; the
    // isLeaving hook does that.
    if (!isShowing() || (hooks_.isLeaving && hooks_.isLeaving())) return;
    BGMManager* music = BGMManager::getInstance();
    playClickSound();
    music->playBackgroundMusic(kMainMusic, true);
    if (hooks_.leave) hooks_.leave();
    showScreen(ScreenId::GameRePlay, 0.3f);
}

void PausePopup::main() {
    if (!isShowing() || (hooks_.isLeaving && hooks_.isLeaving())) return;
    BGMManager* music = BGMManager::getInstance();
    playClickSound();
    music->playBackgroundMusic(kMainMusic, true);
    if (hooks_.leave) hooks_.leave();
    showScreen(ScreenId::Menu, 0.6f);
}

const Node* PausePopup::namedNode(const std::string& name) const {
    if (name == "pause-play") return buttonOf(resumePlayMenu);
    if (name == "pause-replay") return buttonOf(resumeReplayMenu);
    if (name == "pause-menu") return buttonOf(resumeMainMenu);
    return nullptr;
}

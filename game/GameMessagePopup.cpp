/*
 * Runs a one-button message on top of msg_ and keeps the popup stack in step with it: an entry is
 * pushed once the message is open and popped when it goes. close() reaches closed() by way of
 * msg_, and closed() may replace the game screen with the upgrade screen. init() must run first,
 * since it supplies the screen and the hooks the rest reads.
 */
#include "game/GameMessagePopup.h"

#include "app/Screens.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "services/BGMManager.h"
#include "ui/PopupStack.h"

using namespace engine;

namespace {
constexpr int kMessageShadeZ = 300;
constexpr int kMessageFrontZ = 301;
}  // namespace

void GameMessagePopup::init(Hooks hooks) {
    hooks_ = std::move(hooks);
    isGoToCollection = false;
    msg_.init({hooks_.screen, kMessageShadeZ, kMessageFrontZ, kMessageFrontZ, [this] { closed(); }});
}

void GameMessagePopup::show(bool show, const char* text, bool toCollection) {
    if (!show) {
        if (!msg_.isShowing()) return;
        msg_.show(false, "");
        if (hooks_.stack) hooks_.stack->pop(kName);
        return;
    }
    if (msg_.isShowing()) return;
    msg_.show(true, text);
    // msg_ may still be closed after the call; then no entry is pushed and isGoToCollection keeps
    // its earlier value.
    if (!msg_.isShowing()) return;
    isGoToCollection = toCollection;
    if (hooks_.stack) {
        PopupEntry entry;
        entry.name = kName;
        entry.onBackKey = [this] { close(); };
        entry.blockerParent = hooks_.screen;
        entry.blockerZ = kMessageShadeZ;
        hooks_.stack->push(std::move(entry));
    }
}

void GameMessagePopup::close() {
    // Ignored while the screen is leaving, so the back key can't start a second screen change.
    if (!msg_.isShowing() || (hooks_.isLeaving && hooks_.isLeaving())) return;
    msg_.close();
}

// After OK hid the message: on to the collection when it asked for it.
void GameMessagePopup::closed() {
    if (hooks_.stack) hooks_.stack->pop(kName);
    if (!isGoToCollection) return;
    BGMManager::getInstance()->playBackgroundMusic("sound/bgmMain.mp3", true);
    if (hooks_.leave) hooks_.leave();
    showScreen(ScreenId::Upgrade, 0.6f);
}

const Node* GameMessagePopup::namedNode(const std::string& name) const {
    const Menu* menu = msg_.getMenu();
    if (name == "message-ok" && menu && !menu->getChildren().empty()) return menu->getChildren().front();
    return nullptr;
}

std::string GameMessagePopup::labelText(const std::string& name) const {
    if (name == "message-text" && msg_.getLabel()) return msg_.getLabel()->getString();
    return {};
}

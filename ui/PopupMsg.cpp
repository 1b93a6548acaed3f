/*
 * Puts one message with an OK button on a screen and takes it away again. show(true) adds four
 * nodes straight to the screen's layer and then pushes an entry on the popup stack; show(false)
 * undoes both. The button and the back key meet in close(), so both end in the same follow-up.
 * init supplies the screen and has to come before the first show.
 */
#include "ui/PopupMsg.h"

#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "services/AppManager.h"
#include "ui/ImageButton.h"
#include "ui/PopupShade.h"
#include "ui/PopupStack.h"
#include "ui/PopupText.h"

using namespace engine;

void PopupMsg::init(PopupMsgConfig config) {
    config_ = std::move(config);
    isMsgShowing = false;
    msgShade = nullptr;
    msgBox = nullptr;
    msgMenu = nullptr;
    msgLabel = nullptr;
}

void PopupMsg::show(bool show, const char* text) {
    isMsgShowing = show;
    if (!show) {
        removeNodes();
        if (config_.stack) config_.stack->pop(kName);
        return;
    }
    // isMsgShowing was already set above, so the shade node is what tells an open message from a
    // closed one.
    if (msgShade) return;
    if (!config_.screen) {
        log("PopupMsg: no screen to show the message on");
        isMsgShowing = false;
        return;
    }
    build(text ? text : "");
    if (!config_.stack) return;
    PopupEntry entry;
    entry.name = kName;
    entry.onBackKey = [this] { close(); };
    entry.blockerParent = config_.screen;
    entry.blockerZ = config_.shadeZ;
    config_.stack->push(std::move(entry));
}

void PopupMsg::close() {
    // Hidden first, so onClose finds the nodes gone and may show another message at once.
    show(false, "");
    if (config_.onClose) config_.onClose();
}

void PopupMsg::build(const char* text) {
    AppManager* m = AppManager::getInstance();
    Node* screen = config_.screen;

    msgShade = createPopupShade();
    screen->addChild(msgShade, config_.shadeZ);

    msgBox = Sprite::create(kBoxPicture);
    msgBox->setPosition(360 + m->marginLeft, 632 + m->marginBottom);
    screen->addChild(msgBox, config_.shadeZ);

    // The box's centre is 632 above the bottom margin, so OK lands at 632 - 132 = 500 above it.
    const Vec2 okAt(m->canvasWidth * 0.5f, msgBox->getPositionY() - 132);
    msgMenu = addImageButton(screen, kOkPicture, kOkPressedPicture, okAt, config_.buttonZ, [this](Ref*) { close(); });

    msgLabel = createPopupLabel(text, 30, Size(400, 260));
    msgLabel->setPosition(msgBox->getPosition());
    screen->addChild(msgLabel, config_.textZ);
}

void PopupMsg::removeNodes() {
    // The four are siblings on the screen's layer with no node of their own around them, so each
    // is removed by itself.
    for (Node* node : {static_cast<Node*>(msgShade), static_cast<Node*>(msgBox), static_cast<Node*>(msgMenu),
                       static_cast<Node*>(msgLabel)})
        if (node) node->removeFromParentAndCleanup(true);
    msgShade = nullptr;
    msgBox = nullptr;
    msgMenu = nullptr;
    msgLabel = nullptr;
}

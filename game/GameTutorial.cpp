/*
 * Shows one of three tutorials through popup_. show() hands popup_ a plan for the type and, once
 * popup_ reports itself open, sets isTutorialShowing, pushes a stack entry and raises openFlag_;
 * closed() undoes these. The game-play tutorial draws its own layout into popup_'s layer and keeps
 * the nodes in gamePlay_, so the lookups read from there for that type and from popup_ for the
 * others. init() must run before show(), which refuses to open without a screen.
 */
#include "game/GameTutorial.h"

#include "data/ResourceMap.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "services/AppManager.h"
#include "ui/Numbered.h"
#include "ui/PopupStack.h"
#include "ui/PopupText.h"

using namespace engine;

namespace {
// These three order nodes inside the tutorial's own layer, while the blocker's value below is a
// place on the screen.
constexpr int kPlateZ = 0;
constexpr int kGameTutorialFrontZ = 110;
constexpr int kButtonZ = 125;
// Below the tutorial's layer, above everything else of the game.
constexpr int kGameTutorialBlockerZ = GameTutorial::kLayerZ - 1;

// Indexed by tutorial type, so the order must match ItemSelect, GamePlay, DanceCardInput. Saved
// settings are read under these strings: after a rename the old value is no longer found and the
// tutorial is pending again.
constexpr const char* kKeys[GameTutorial::kTypes] = {"tutorialItemSelect", "tutorialGamePlay",
                                                     "tutorialDanceCardInput"};
constexpr const char* kIconPictures[GameTutorial::kIcons] = {
    "SceneTutorial/tutoria_icon_step.png",
    "SceneTutorial/tutoria_icon_banana.png",
    "SceneTutorial/tutoria_icon_fever.png",
    "SceneTutorial/tutoria_icon_time.png",
};

const char* itemSelectBox(int step) {
    return step == 0 ? "SceneTutorial/tutorial_box_2line.png" : "SceneTutorial/tutorial_box_3line.png";
}
const char* danceCardBox(int) { return "SceneTutorial/tutorial_box_4line.png"; }

const char* text(const char* key) { return ResourceMap::getInstance()->getStr(key); }
}  // namespace

// GamePlay sets no box picture or height, since show() gives it a layout of its own. Other values
// than ItemSelect and GamePlay get the dance-card plan, so the range must be checked beforehand,
// as show() does through isPending().
TutorialPlan GameTutorial::plan(int type) {
    TutorialPlan plan;
    plan.clickOnSkip = false;
    switch (type) {
        case ItemSelect:
            plan.key = kKeys[ItemSelect];
            plan.textKeyFormat = "eLocalizeTutorialItemSelect%d";
            plan.steps = {0, 1};
            plan.boxPicture = itemSelectBox;
            plan.boxY = 232;
            break;
        case GamePlay:
            plan.key = kKeys[GamePlay];
            plan.textKeyFormat = "eLocalizeTutorialIPlay%d";
            plan.steps = {0};
            break;
        default:
            plan.key = kKeys[DanceCardInput];
            plan.textKeyFormat = "eLocalizeTutorialIDanceCard%d";
            plan.steps = {0};
            plan.boxPicture = danceCardBox;
            plan.boxY = 290;
            break;
    }
    return plan;
}

void GameTutorial::init(Node* screen, PopupStack* stack, bool* openFlag) {
    screen_ = screen;
    stack_ = stack;
    openFlag_ = openFlag;
    isTutorialShowing = false;
    tutorialType = ItemSelect;
    gamePlay_ = GamePlayNodes{};
    if (openFlag_) *openFlag_ = false;
    PopupTutorialConfig config;
    config.screen = screen;
    config.layerZ = kLayerZ;
    // The callback holds this, so the object must stay at its address as long as popup_ can call
    // it.
    config.onEnded = [this] { closed(); };
    popup_.init(config, plan(ItemSelect));
}

const char* GameTutorial::keyOf(int type) { return type >= 0 && type < kTypes ? kKeys[type] : ""; }

bool GameTutorial::isPending(int type) {
    if (type < 0 || type >= kTypes) return false;
    // A missing key reads as 0, which is pending; only a negative stored value marks the tutorial
    // as done.
    return UserDefault::getInstance()->getIntegerForKey(kKeys[type], 0) >= 0;
}

bool GameTutorial::show(int type) {
    if (isTutorialShowing || !screen_ || !isPending(type)) return false;
    tutorialType = type;
    // Cleared before the popup opens, so pointers from an earlier layout are gone before
    // buildGamePlayLayout() sets new ones.
    gamePlay_ = GamePlayNodes{};
    TutorialPlan tutorial = plan(type);
    if (type == GamePlay) tutorial.buildOwnLayout = [this](PopupTutorial& popup, int) { buildGamePlayLayout(popup); };
    popup_.setTutorial(std::move(tutorial));
    popup_.show(true);
    // When the popup stays closed, neither the stack nor openFlag_ has been touched.
    if (!popup_.isShowing()) return false;
    isTutorialShowing = true;
    if (stack_) {
        PopupEntry entry;
        entry.name = kName;
        entry.onBackKey = [this] { next(); };
        entry.openFlag = openFlag_;
        entry.blockerParent = screen_;
        entry.blockerZ = kGameTutorialBlockerZ;
        stack_->push(std::move(entry));
    }
    // Set here as well as passed to the stack, so the flag is right even when stack_ is null.
    if (openFlag_) *openFlag_ = true;
    return true;
}

void GameTutorial::hide() {
    if (!isTutorialShowing) return;
    popup_.show(false);
    closed();
}

void GameTutorial::next() {
    if (isTutorialShowing) popup_.next();
}

void GameTutorial::skip() {
    if (isTutorialShowing) popup_.skip();
}

// Reached from popup_'s onEnded and from hide(). With isTutorialShowing false, next() and skip()
// do nothing and the lookups return null or empty text.
void GameTutorial::closed() {
    isTutorialShowing = false;
    gamePlay_ = GamePlayNodes{};
    if (stack_) stack_->pop(kName);
    if (openFlag_) *openFlag_ = false;
}

// How to play: a title plate over a tall box, the mascot on the plate's left, and
// four icons down the box, each with its line beside it. No Skip.
void GameTutorial::buildGamePlayLayout(PopupTutorial& popup) {
    AppManager* m = AppManager::getInstance();
    const float left = m->marginLeft;
    const float bottom = m->marginBottom;
    Layer* layer = popup.getLayer();

    // Positions are centres and y grows upward on a design 1280 high. The figure after 1280 is the
    // distance of a top edge from the top: the box starts at 1280 - 351 = 929 and the plate at
    // 1280 - 296 = 984, so the plate begins 55 above the box. Half the height then comes off to
    // give the centre.
    Sprite* box = Sprite::create("SceneTutorial/tutorial_box_icon.png");
    const Size boxSize = box->getContentSize();
    box->setPosition(left + 29 + boxSize.width / 2, bottom + 1280 - 351 - boxSize.height / 2);
    layer->addChild(box, kPlateZ);
    const float boxTop = box->getPositionY() + boxSize.height / 2;
    const float boxBottom = box->getPositionY() - boxSize.height / 2;
    gamePlay_.box = box;

    Sprite* plate = Sprite::create("SceneTutorial/tutorial_box_tiltle.png");
    plate->setPosition(left + 360, bottom + 1280 - 296 - plate->getContentSize().height / 2);
    layer->addChild(plate, kPlateZ);

    Sprite* tiko = Sprite::create("SceneTutorial/tutorial_tiko04.png");
    tiko->setScale(0.65f);
    // The content size leaves out the scale, so the drawn size is worked out by hand to place the
    // mascot by its left and top edges.
    const Size tikoSize(tiko->getContentSize().width * 0.65f, tiko->getContentSize().height * 0.65f);
    tiko->setPosition(left + 137 + tikoSize.width / 2, bottom + 1032 - tikoSize.height / 2);
    layer->addChild(tiko, kGameTutorialFrontZ);
    gamePlay_.tiko = tiko;

    LabelTTF* title = createPopupLabel(text("eLocalizeTutorialIPlay0"), 37, Size(402, plate->getContentSize().height));
    title->setPosition(left + 403, plate->getPositionY());
    layer->addChild(title, kGameTutorialFrontZ);
    gamePlay_.title = title;

    // Icons stack by their own heights. Margin aside, the first top edge is 929 - 83 = 846; an
    // icon 100 high is centred at 796, and the next one starts at 846 - 132 = 714.
    float iconTop = boxTop - 83;
    for (int i = 0; i < kIcons; ++i) {
        Sprite* icon = Sprite::create(kIconPictures[i]);
        const Size iconSize = icon->getContentSize();
        icon->setPosition(left + 70 + iconSize.width / 2, iconTop - iconSize.height / 2);
        layer->addChild(icon, kGameTutorialFrontZ);
        gamePlay_.icons[i] = icon;

        // Text 0 is the title, so icon i takes text i + 1. The label is 382 wide around 398, which
        // puts its left edge at 207, and vertical centring keeps one line or several level with
        // the icon.
        LabelTTF* line = LabelTTF::create(text(numbered("eLocalizeTutorialIPlay%d", i + 1).c_str()), kPopupFont, 30,
                                          Size(382, 500), TextHAlignment::LEFT, TextVAlignment::CENTER);
        line->setColor(kPopupTextColor);
        line->setPosition(left + 398, icon->getPositionY());
        layer->addChild(line, kGameTutorialFrontZ);
        gamePlay_.texts[i] = line;
        iconTop -= iconSize.height + 32;
    }

    MenuItemImage* nextButton = popup.createNextButton();
    const Size next = nextButton->getContentSize();
    Menu* menu = Menu::create(nextButton);
    // The menu stands at the button's centre: the right edge is at 720 - 37 = 683, the top edge 18
    // below the box.
    menu->setPosition(left + 720 - 37 - next.width / 2, boxBottom - 18 - next.height / 2);
    layer->addChild(menu, kButtonZ);
    gamePlay_.next = nextButton;
}

const Node* GameTutorial::namedNode(const std::string& name) const {
    if (!isTutorialShowing) return nullptr;
    auto buttonOf = [](const Menu* menu) -> const Node* {
        return menu && !menu->getChildren().empty() ? menu->getChildren().front() : nullptr;
    };
    if (tutorialType == GamePlay) {
        if (name == "tutorial-next") return gamePlay_.next;
        if (name == "tutorial-box") return gamePlay_.box;
        if (name == "tutorial-tiko") return gamePlay_.tiko;
        // Names count from 1 and the array from 0: tutorial-icon-1 is icons[0].
        for (int i = 0; i < kIcons; ++i)
            if (name == numbered("tutorial-icon-%d", i + 1)) return gamePlay_.icons[i];
        return nullptr;
    }
    if (name == "tutorial-next") return buttonOf(popup_.getNextMenu());
    if (name == "tutorial-skip") return buttonOf(popup_.getSkipMenu());
    if (name == "tutorial-box") return popup_.getBox();
    if (name == "tutorial-tiko") return popup_.getTiko();
    return nullptr;
}

std::string GameTutorial::labelText(const std::string& name) const {
    if (!isTutorialShowing) return {};
    if (tutorialType == GamePlay) {
        // This layout has no step text, so the title answers to that name and the icon lines have
        // names of their own.
        if (name == "tutorial-text") return gamePlay_.title ? gamePlay_.title->getString() : std::string();
        for (int i = 0; i < kIcons; ++i)
            if (name == numbered("tutorial-icon-text-%d", i + 1) && gamePlay_.texts[i]) return gamePlay_.texts[i]->getString();
        return {};
    }
    if (name == "tutorial-text" && popup_.getLabel()) return popup_.getLabel()->getString();
    return {};
}

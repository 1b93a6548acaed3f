// What bots, the screen tour and tests see of the menu.
//   popups: "tutorial", "settings", "languages", "ranking", "exit", "review",
//           "reward" (and "reward-2", ... over it) for a received character
//   nodes:  the buttons (the item; its parent is the button's one-item menu) "start",
//           "character-book", "dance-card", "ranking", "settings";
//           the stage "stage-back", "stage-back-2", "stage-lights", "side-lights",
//           "back-effect-1" ... "-3"; "coin-icon", "coin-sparkle", "coin-bar", "coin-bar-end",
//           "coins" (the label); "mascot" (the frame shown), "mascot-0" ... each frame;
//           "tutorial-layer", "tutorial-next", "tutorial-skip", "tutorial-box", "tutorial-tiko",
//           "tutorial-text";
//           "settings-shade", "settings-layer", "settings-bgm", "settings-sound", "settings-mode",
//           "settings-mode-check", "settings-language", "settings-game-info", "settings-close",
//           "settings-box";
//           "languages-shade", "language-1" ... "language-10", "language-check-1" ... "-10",
//           "languages-close", "languages-box", "languages-title";
//           "ranking-shade", "ranking-layer", "ranking-leaderboard", "ranking-achievements",
//           "ranking-close", "ranking-board", "ranking-caption-left", "ranking-caption-right";
//           "yes-no-shade", "yes", "no", "yes-no-box", "yes-no-text";
//           "reward-popup" (the reward popup on top itself), "reward-get", ... of it
//   labels: "coins", "tutorial-text", "yes-no-text", and the reward popup's on top
#include <cstdlib>

#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "menu/SceneMenu.h"
#include "ui/ImageButton.h"
#include "ui/RewardPopupMark.h"

using namespace engine;

namespace {
struct NamedButton {
    const char* name;
    Menu* SceneMenu::*button;
};
const NamedButton kFaceButtons[] = {
    {"settings-bgm", &SceneMenu::bgmButton},
    {"settings-sound", &SceneMenu::soundButton},
    {"settings-mode", &SceneMenu::modeButton},
    {"settings-language", &SceneMenu::languageButton},
    {"settings-game-info", &SceneMenu::gameInfoButton},
    {"settings-close", &SceneMenu::setupCloseButton},
    {"languages-close", &SceneMenu::lanCloseButton},
    {"ranking-leaderboard", &SceneMenu::leaderboardButton},
    {"ranking-achievements", &SceneMenu::achievementButton},
    {"ranking-close", &SceneMenu::rankCloseButton},
    {"yes", &SceneMenu::yesButton},
    {"no", &SceneMenu::noButton},
};

struct NamedSprite {
    const char* name;
    Sprite* SceneMenu::*sprite;
};
const NamedSprite kSprites[] = {
    {"stage-back", &SceneMenu::menuBack},
    {"stage-back-2", &SceneMenu::menuBack2},
    {"stage-lights", &SceneMenu::stageLights},
    {"side-lights", &SceneMenu::sideLights},
    {"back-effect-1", &SceneMenu::backEffect1},
    {"back-effect-2", &SceneMenu::backEffect2},
    {"back-effect-3", &SceneMenu::backEffect3},
    {"coin-icon", &SceneMenu::coinIcon},
    {"coin-sparkle", &SceneMenu::coinEffect},
    {"coin-bar", &SceneMenu::coinBarMiddle},
    {"coin-bar-end", &SceneMenu::coinBarEnd},
    {"settings-box", &SceneMenu::setupBox},
    {"settings-mode-check", &SceneMenu::modeCheck},
    {"languages-box", &SceneMenu::lanBox},
    {"languages-title", &SceneMenu::lanTitle},
    {"ranking-board", &SceneMenu::rankBoard},
    {"ranking-caption-left", &SceneMenu::rankCaptionLeft},
    {"ranking-caption-right", &SceneMenu::rankCaptionRight},
    {"yes-no-box", &SceneMenu::yesNoBox},
    {"settings-shade", &SceneMenu::setupShade},
    {"languages-shade", &SceneMenu::lanShade},
    {"ranking-shade", &SceneMenu::rankShade},
    {"yes-no-shade", &SceneMenu::yesNoShade},
};

struct NamedLayer {
    const char* name;
    Layer* SceneMenu::*layer;
};
const NamedLayer kLayers[] = {
    {"settings-layer", &SceneMenu::setupLayer},
    {"ranking-layer", &SceneMenu::rankLayer},
};

const char* const kMenuButtonNames[SceneMenu::kMenuButtonCount] = {"start", "character-book", "dance-card", "ranking",
                                                                   "settings"};

// "language-3" -> 3; 0 for a name without that prefix and a number 1 to 10.
int numberAfter(const std::string& name, const std::string& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const int n = std::atoi(name.c_str() + prefix.size());
    return n >= 1 && n <= SceneMenu::kLanguageButtons ? n : 0;
}

// "mascot-12" -> 12; -1 for a name without that prefix and a number.
int frameAfter(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return -1;
    return std::atoi(name.c_str() + prefix.size());
}

}  // namespace

std::vector<std::string> SceneMenu::openPopups() const { return popups.openNames(); }

bool SceneMenu::isLeavingScreen() const { return isLeaving; }

const Node* SceneMenu::namedNode(const std::string& name) const {
    for (int b = 0; b < kMenuButtonCount; ++b)
        if (name == kMenuButtonNames[b]) return imageButtonItem(menus[b]);
    for (const NamedButton& row : kFaceButtons)
        if (name == row.name) return imageButtonItem(this->*row.button);
    for (const NamedSprite& row : kSprites)
        if (name == row.name) return this->*row.sprite;
    for (const NamedLayer& row : kLayers)
        if (name == row.name) return this->*row.layer;
    if (name == "coins") return coinLabel;
    if (name == "yes-no-text") return yesNoLabel;
    if (const int n = numberAfter(name, "language-check-")) return lanChecks[n - 1];
    if (const int n = numberAfter(name, "language-")) return imageButtonItem(lanButtons[n - 1]);
    if (name == "mascot") return motionCount > 0 ? motionSprites[motionFrame] : nullptr;
    if (const int frame = frameAfter(name, "mascot-"); frame >= 0) return frame < motionCount ? motionSprites[frame] : nullptr;
    if (name == "tutorial-next") return imageButtonItem(popupTutorial.getNextMenu());
    if (name == "tutorial-skip") return imageButtonItem(popupTutorial.getSkipMenu());
    if (name == "tutorial-box") return popupTutorial.getBox();
    if (name == "tutorial-tiko") return popupTutorial.getTiko();
    if (name == "tutorial-text") return popupTutorial.getLabel();
    if (name == "tutorial-layer") return popupTutorial.getLayer();
    if (name == "reward-popup") return dynamic_cast<const Node*>(rewardPopupFaceOver(this));
    if (name.compare(0, 7, "reward-") == 0)
        if (const ScreenFace* reward = rewardPopupFaceOver(this)) return reward->namedNode(name);
    return nullptr;
}

std::string SceneMenu::labelText(const std::string& name) const {
    if (name == "coins") return coinLabel ? coinLabel->getString() : std::string();
    if (name == "tutorial-text") return popupTutorial.getLabel() ? popupTutorial.getLabel()->getString() : std::string();
    if (name == "yes-no-text") return yesNoLabel ? yesNoLabel->getString() : std::string();
    if (name.compare(0, 7, "reward-") == 0)
        if (const ScreenFace* reward = rewardPopupFaceOver(this)) return reward->labelText(name);
    return {};
}

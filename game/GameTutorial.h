#pragma once
#include <string>

#include "ui/PopupTutorial.h"

namespace engine {
class LabelTTF;
class Node;
class Sprite;
}  // namespace engine
class PopupStack;

// The game screen's three tutorials, each shown once at the moment it explains:
// choosing boosters (two pages, over the booster popup), how to play (one page of
// four icons, when play starts) and the dance-card input (one page, at the first
// mission). Next and the back key turn the page; Skip ends one for good, silently.
// None grants a character.
class GameTutorial {
public:
    static constexpr const char* kName = "tutorial";
    enum Type { ItemSelect = 0, GamePlay = 1, DanceCardInput = 2, kTypes = 3 };
    static constexpr int kLayerZ = 500;
    static constexpr int kIcons = 4;

    // The key, texts, pages and boxes of one tutorial.
    static TutorialPlan plan(int type);

    // Closed; the screen's layer, its popup stack and its isTutorialShow.
    void init(engine::Node* screen, PopupStack* stack, bool* openFlag);
    // The user-defaults key of a tutorial: the page shown next, -1 once done.
    static const char* keyOf(int type);
    // True when the tutorial's key still reads 0 or more.
    static bool isPending(int type);
    // Opens the tutorial at its stored page; false when it is done or one is open.
    bool show(int type);
    // Closes it where it stands; the stored page stays.
    void hide();
    void next();
    void skip();

    bool isShowing() const { return isTutorialShowing; }
    int getType() const { return tutorialType; }
    int getStep() const { return popup_.getStep(); }

    // "tutorial-next", "tutorial-skip", "tutorial-box", "tutorial-tiko", "tutorial-icon-1" ... "-4".
    const engine::Node* namedNode(const std::string& name) const;
    // "tutorial-text"; "tutorial-icon-text-1" ... "-4" on the how-to-play page.
    std::string labelText(const std::string& name) const;

private:
    void buildGamePlayLayout(PopupTutorial& popup);
    void closed();

    PopupTutorial popup_;
    engine::Node* screen_ = nullptr;
    PopupStack* stack_ = nullptr;
    bool* openFlag_ = nullptr;
    bool isTutorialShowing = false;
    int tutorialType = ItemSelect;
    // The how-to-play page's own nodes, null on the other pages.
    struct GamePlayNodes {
        engine::Sprite* box = nullptr;
        engine::Sprite* tiko = nullptr;
        engine::LabelTTF* title = nullptr;
        engine::Node* next = nullptr;
        engine::Sprite* icons[kIcons] = {};
        engine::LabelTTF* texts[kIcons] = {};
    };
    GamePlayNodes gamePlay_;
};

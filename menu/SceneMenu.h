#pragma once
#include <string>
#include <vector>

#include "app/Screen.h"
#include "ui/CoinBar.h"
#include "ui/PopupTutorial.h"
#include "ui/ScreenFace.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class Layer;
class Menu;
class MenuItemImage;
class Node;
class Ref;
class Scene;
class Sprite;
}  // namespace engine

// The hub screen: the animated stage with the dancing mascot, the coin balance,
// the buttons to play, to the collection screens, the ranking and the settings;
// its popups (settings, languages, ranking, the yes/no popup of the exit and the
// review prompt) and the menu tutorial. All input goes through buttons. Every
// popup opens and closes on the screen's popup stack, under the names its face
// lists (SceneMenuFace.cpp): "tutorial", "settings", "languages", "ranking",
// "exit", "review", and a reward popup over the menu.
class SceneMenu : public Screen<SceneMenu>, public ScreenFace {
public:
    static constexpr int kMotionSlots = 70;
    static constexpr int kLanguageButtons = 10;

    bool init() override;
    void update(float dt) override;
    void onExit() override;

    // Stage, buttons, coins (SceneMenuStage.cpp).
    void initStage();
    void initMenuNormal();
    void initBackEffect();
    void runAllActions();
    // Stops the seven stage animations where they stand.
    void stopAllStageActions();
    void initMotion();
    void runCheckMotion(float dt);
    void refreshCoin();
    void refreshCoinBar();

    // True while any popup stands on the menu's stack.
    bool getIsPopupShowing() const;
    void callBackMenuStartGame(engine::Ref* sender);
    void callBackMenuBookList(engine::Ref* sender);
    void callBackMenuCardList(engine::Ref* sender);

    // Menu tutorial (SceneMenuTutorial.cpp).
    void initPopupTutorial();
    void showPopupTutorial(bool show);
    void refreshTutorial();
    void callBackMenuPopupTutorialOk(engine::Ref* sender);
    void callBackMenuPopupTutorialSkip(engine::Ref* sender);
    bool setCheckTutorialReward();
    void refreshTutorialMenu();
    void setTutorialHideMenu();
    void callBackMenuGameInfo(engine::Ref* sender);

    // Settings popup (SceneMenuSetup.cpp).
    void initPopupSetup();
    void showSetupPopup(bool show);
    void refreshPopupSettingBGM();
    void refreshPopupSettingSound();
    void refreshPopupSettingMode();
    void callBackMenuSetting(engine::Ref* sender);
    void callBackMenuBGM(engine::Ref* sender);
    void callBackMenuSound(engine::Ref* sender);
    void callBackMenuMode(engine::Ref* sender);
    void callBackMenuLanguage(engine::Ref* sender);
    void callBackMenuClose(engine::Ref* sender);

    // Language popup (SceneMenuLanguage.cpp). Buttons count 1 to 10.
    void initPopupLan();
    void showLanPopup(bool show);
    void refreshPopupLanSetting();
    void callBackMenuPopupLanSel(int button);
    void callBackMenuPopupLanSel1(engine::Ref*) { callBackMenuPopupLanSel(1); }
    void callBackMenuPopupLanSel2(engine::Ref*) { callBackMenuPopupLanSel(2); }
    void callBackMenuPopupLanSel3(engine::Ref*) { callBackMenuPopupLanSel(3); }
    void callBackMenuPopupLanSel4(engine::Ref*) { callBackMenuPopupLanSel(4); }
    void callBackMenuPopupLanSel5(engine::Ref*) { callBackMenuPopupLanSel(5); }
    void callBackMenuPopupLanSel6(engine::Ref*) { callBackMenuPopupLanSel(6); }
    void callBackMenuPopupLanSel7(engine::Ref*) { callBackMenuPopupLanSel(7); }
    void callBackMenuPopupLanSel8(engine::Ref*) { callBackMenuPopupLanSel(8); }
    void callBackMenuPopupLanSel9(engine::Ref*) { callBackMenuPopupLanSel(9); }
    void callBackMenuPopupLanSel10(engine::Ref*) { callBackMenuPopupLanSel(10); }
    void callBackMenuPopupLanClose(engine::Ref* sender);

    // Ranking popup (SceneMenuRank.cpp).
    void initPopupRank();
    void showPopupRank(bool show);
    void callBackMenuRanking(engine::Ref* sender);
    void callBackMenuPopupRank1(engine::Ref* sender);
    void callBackMenuPopupRank2(engine::Ref* sender);
    void callBackMenuPopupRankClose(engine::Ref* sender);

    // The yes/no popup: exit confirmation and review prompt (SceneMenuYesNo.cpp).
    void initPopup();
    void showPopup(bool show);
    void showPopupReviewYn(bool show);
    void callBackMenuPopupYes(engine::Ref* sender);
    void callBackMenuPopupReviewYes(engine::Ref* sender);
    void callBackMenuPopupNo(engine::Ref* sender);
    // The review prompt of the menu's start, once ever.
    void runCheckReview();

    // The automation face (SceneMenuFace.cpp).
    std::vector<std::string> openPopups() const override;
    const engine::Node* namedNode(const std::string& name) const override;
    std::string labelText(const std::string& name) const override;
    bool isLeavingScreen() const override;

    // Buttons in their order: start, character book, dance card, ranking, settings.
    enum MenuButton { kStart, kCharacterBook, kDanceCard, kRanking, kSetting, kMenuButtonCount };
    engine::Menu* menus[kMenuButtonCount] = {};

    // Stage.
    engine::Sprite* menuBack = nullptr;
    engine::Sprite* menuBack2 = nullptr;
    engine::Sprite* stageLights = nullptr;
    engine::Sprite* sideLights = nullptr;
    engine::Sprite* backEffect1 = nullptr;
    engine::Sprite* backEffect2 = nullptr;
    engine::Sprite* backEffect3 = nullptr;

    // Coin bar: the bar's own nodes under their documented names.
    CoinBar coinBar;
    engine::Sprite* coinIcon = nullptr;
    engine::Sprite* coinEffect = nullptr;
    engine::Sprite* coinBarMiddle = nullptr;
    engine::Sprite* coinBarEnd = nullptr;
    engine::LabelBMFont* coinLabel = nullptr;

    // Mascot.
    engine::Sprite* motionSprites[kMotionSlots] = {};
    float motionTimes[kMotionSlots] = {};
    int motionCount = 0;
    int motionFrame = 0;
    float motionElapsed = 0;

    PopupTutorial popupTutorial;
    bool isLeaving = false;

    // Settings popup.
    bool isSetupShowing = false;
    engine::Sprite* setupShade = nullptr;
    engine::Layer* setupLayer = nullptr;
    engine::Sprite* setupBox = nullptr;
    engine::Sprite* modeCheck = nullptr;
    engine::Menu* bgmButton = nullptr;
    engine::Menu* soundButton = nullptr;
    engine::Menu* modeButton = nullptr;
    engine::Menu* languageButton = nullptr;
    engine::Menu* gameInfoButton = nullptr;
    engine::Menu* setupCloseButton = nullptr;

    // Language popup.
    bool isLanShowing = false;
    engine::Sprite* lanShade = nullptr;
    engine::Sprite* lanBox = nullptr;
    engine::Sprite* lanTitle = nullptr;
    engine::Menu* lanButtons[kLanguageButtons] = {};
    engine::Menu* lanCloseButton = nullptr;
    engine::Sprite* lanChecks[kLanguageButtons] = {};

    // Ranking popup.
    bool isRankShowing = false;
    engine::Sprite* rankShade = nullptr;
    engine::Layer* rankLayer = nullptr;
    engine::Sprite* rankBoard = nullptr;
    engine::Sprite* rankCaptionLeft = nullptr;
    engine::Sprite* rankCaptionRight = nullptr;
    engine::Menu* leaderboardButton = nullptr;
    engine::Menu* achievementButton = nullptr;
    engine::Menu* rankCloseButton = nullptr;

    // Yes/no popup.
    bool isYesNoShowing = false;
    engine::Sprite* yesNoShade = nullptr;
    engine::Sprite* yesNoBox = nullptr;
    engine::Menu* yesButton = nullptr;
    engine::Menu* noButton = nullptr;
    engine::LabelTTF* yesNoLabel = nullptr;

private:
    // The start button (the face names it "start").
    engine::Node* startButton() const;
    void pressMenuButton(void (SceneMenu::*callback)(engine::Ref*), engine::Ref* sender);
    void initPopupStack();
    void showYesNo(const char* popup, const char* textKey, float fontSize, float raise,
                   void (SceneMenu::*onYes)(engine::Ref*));
    void hideYesNo();
    // A popup's entry on the stack, pushed once its buttons stand: closed by the back
    // key, its flag kept true, its touch blocker on blockerParent under the popup's
    // own buttons (asked after them from the first frame on).
    void openPopup(const char* name, void (SceneMenu::*close)(bool), bool* flag, engine::Node* blockerParent, int blockerZ);
};

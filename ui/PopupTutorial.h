#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class LabelTTF;
class Layer;
class Menu;
class MenuItemImage;
class Node;
class SheetPreload;
class Sprite;
}  // namespace engine

class PopupStack;
class PopupTutorial;

// One tutorial: where its progress is kept, its pages, their texts and boxes,
// and the character it grants when finished.
struct TutorialPlan {
    const char* key = "";            // user-defaults key: the step shown next, -1 once done
    const char* textKeyFormat = "";  // localisation key with the step, "eLocalizeTutorialMenu%d"
    std::vector<int> steps{0};       // the pages in order; Next past the last finishes
    // The box picture that fits the step's text in the current language.
    std::function<const char*(int step)> boxPicture;
    std::function<float(int step)> textSize;  // null: 30
    float boxY = 640;                         // design y of the box's centre
    bool clickOnSkip = true;
    const char* rewardKey = nullptr;  // "tutorialReward0" ...; null: no reward
    int rewardSlot = -1;
    // A page laid out in a way of its own builds it here, into layer(), with the
    // buttons from createNextButton / createSkipButton; the text and the mascot are
    // then its own business and refresh() is not run.
    std::function<void(PopupTutorial& popup, int step)> buildOwnLayout;
};

// What a screen's tutorial popup hangs on.
struct PopupTutorialConfig {
    engine::Node* screen = nullptr;  // the screen's layer
    int layerZ = 500;                // the tutorial layer on the screen
    int rewardPopupZ = 120;          // the reward popup on the screen
    // Makes the reward popup (the screen passes createRewardPopup of app/Screens.h).
    std::function<engine::Node*()> createRewardPopup;
    // After each refresh: highlight what the step talks about.
    std::function<void(int step)> onRefresh;
    // After the popup closed for good (finished or skipped), before any reward popup.
    std::function<void()> onEnded;
    // After a reward popup was opened, with the reward's number n of 4.
    std::function<void(int count)> onRewardGranted;
    // The screen's popup stack: while shown the popup stands on it under that name,
    // touches blocked beneath its layer and the back key its Next. Null: the
    // screen keeps the stack itself.
    PopupStack* stack = nullptr;
    const char* popupName = "tutorial";
    // Starts decoding what the reward popup for a slot shows (the screen passes
    // prepareRewardPopup of app/Screens.h): from the last page on, so that the
    // popup opens at the finishing tap without decoding its large sheets then.
    std::function<std::unique_ptr<engine::SheetPreload>(int slot)> prepareRewardPopup = nullptr;
};

// The tutorial popup: shade, text box, mascot, text, Skip and Next, one page at a
// time, its step kept in the user-defaults store; finishing grants the tutorial's
// character once. A screen owns one and forwards its popup operations:
//   void initPopupTutorial() { popupTutorial.init({this, 500, 120, createRewardPopup, ...}, menuTutorial()); }
//   void showPopupTutorial(bool show) { popupTutorial.show(show); }
//   void callBackMenuPopupTutorialOk(Ref*) { popupTutorial.next(); }
//   bool setCheckTutorialReward() { return popupTutorial.grantReward(); }
class PopupTutorial {
public:
    static constexpr const char* kSkipPicture = "SceneTutorial/tutorial_btn_skip.png";
    static constexpr const char* kSkipPressedPicture = "SceneTutorial/tutorial_btn_skip_on.png";
    static constexpr const char* kNextPicture = "SceneTutorial/tutorial_btn_next.png";
    static constexpr const char* kNextPressedPicture = "SceneTutorial/tutorial_btn_next_on.png";

    PopupTutorial();
    ~PopupTutorial();
    PopupTutorial(const PopupTutorial&) = delete;
    PopupTutorial& operator=(const PopupTutorial&) = delete;

    // Flag false, no layer; config and tutorial stay for later shows.
    void init(PopupTutorialConfig config, TutorialPlan tutorial);
    // Screens with several tutorials say which one the next show means.
    void setTutorial(TutorialPlan tutorial);
    const TutorialPlan& getTutorial() const { return tutorial_; }

    // The step the key holds (0 when absent); a tutorial opens while it is 0 or more.
    int getStep() const;
    bool isPending() const { return getStep() >= 0; }

    // Builds a fresh popup for the stored step, or removes it.
    void show(bool show);
    // Text and mascot of the step, then the screen's highlight.
    void refresh();
    // The buttons (and the back key, which counts as Next).
    void next();
    void skip();
    // The character of a finished tutorial, once: true when its popup opened.
    bool grantReward();

    bool isShowing() const { return isTutorialShowing; }
    // The reward popup's pictures are decoding ahead (the last page of a tutorial whose reward is still to come).
    bool isRewardPopupPrepared() const { return rewardPreload_ != nullptr || !rewardPictures_.empty(); }
    engine::Layer* getLayer() const { return tutorialLayer; }
    engine::LabelTTF* getLabel() const { return tutorialLabel; }
    engine::Sprite* getTiko() const { return tutorialTiko; }
    engine::Sprite* getBox() const { return tutorialBox; }
    engine::Menu* getSkipMenu() const { return skipMenu; }
    engine::Menu* getNextMenu() const { return nextMenu; }

    // For own layouts.
    engine::MenuItemImage* createNextButton();
    engine::MenuItemImage* createSkipButton();

private:
    bool build();
    void rebuild();
    void removeLayer();
    void openOnStack();
    void closeOnStack();
    void buildStandardLayout(int step);
    void finish(bool finished);
    bool openRewardPopup(int count);
    void prepareRewardPopup(int step);
    void handRewardPopupOver();
    void dropRewardPopup();
    void writeStep(int step);
    int stepAfter(int step) const;

    PopupTutorialConfig config_;
    TutorialPlan tutorial_;
    bool isTutorialShowing = false;
    engine::Layer* tutorialLayer = nullptr;
    engine::LabelTTF* tutorialLabel = nullptr;
    engine::Sprite* tutorialTiko = nullptr;
    engine::Sprite* tutorialBox = nullptr;
    engine::Menu* skipMenu = nullptr;
    engine::Menu* nextMenu = nullptr;
    std::unique_ptr<engine::SheetPreload> rewardPreload_;
    std::vector<std::string> rewardPictures_;  // handed to the caches ahead, the popup not open yet
};

// The mascot picture of a step: one picture for every four steps.
std::string tutorialTikoPicture(int step);

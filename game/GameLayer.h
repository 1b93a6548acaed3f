#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/Screen.h"
#include "engine/SheetPreload.h"
#include "game/ComboRecordBanner.h"
#include "game/DanceSkillPopup.h"
#include "game/GameFace.h"
#include "game/GameMessagePopup.h"
#include "game/GameOverPopup.h"
#include "game/GameRules.h"
#include "game/GameTutorial.h"
#include "game/ItemPopupNodes.h"
#include "game/ItemSelectPopup.h"
#include "game/PausePopup.h"
#include "game/ResultPopup.h"
#include "ui/EffectAni.h"

namespace engine {
class LabelBMFont;
class Ref;
class Scene;
class Sprite;
}  // namespace engine
class Progress;

// The dance game's screen: the stage, the five visible rows of two lanes, the
// dancer, score, combo and time bar, the touch routing and the per-frame order of
// checks. The rules it plays are GameRules; one layer lives for one game.
class GameLayer : public Screen<GameLayer>, public GameFace, private GameRulesHooks, public GameRules {
public:
    // The automation face.
    std::vector<std::string> openPopups() const override { return popups.openNames(); }
    const engine::Node* namedNode(const std::string& name) const override;
    std::string labelText(const std::string& name) const override;
    const GameRules& rules() const override { return *this; }
    const GameOverPopup& gameOverPopup() const override { return gameOver; }
    const ResultPopup& resultPopup() const override { return result; }
    const ItemSelectPopup& itemSelectPopup() const override { return itemPopup; }
    const DanceSkillPopup& danceSkillPopup() const override { return danceSkill; }
    const GameTutorial& gameTutorialPopup() const override { return gameTutorial; }
    bool isEffectRunning(int player) const override;
    void stageCards(int card) override;
    void stageFevers(const int counts[4], const int rates[4]) override;
    bool isLeavingScreen() const override { return isLeaving; }
    bool isAwaitingVideo() const override { return isVideoWait; }
    bool isMilestoneWaiting() const override;
    GameRules& stageRules() override { return *this; }
    void stageRowsShown() override;
    int stageDanceCard() override;
    RowPlace rowPlace(int row, int lane) const override;
    DancerView dancer() const override;
    std::vector<int> danceCards() const override { return std::vector<int>(cardList, cardList + cardCount); }
    int nextMissionCard() const override { return peekPopupDanceSkillType(); }
    int bookedFevers(int tier) const override;
    int bookedBonusRate(int tier) const override;
    void stageAwaitingVideo() override { isVideoWait = true; }
    void stageFever(float seconds) override;
    void stageFeverDance(int card, bool decodeAhead) override;
    void loadFeverDance() override { setPopupDanceSkillLoadNewDanceSkill(); }

    static constexpr int kMotionFrames = 70;
    static constexpr int kMaxCards = 25;
    static constexpr int kEffectPlayers = 5;
    static constexpr int kMissionInputs = DanceSkillPopup::kInputs;
    static constexpr int kDirections = DanceSkillPopup::kDirections;
    static constexpr int kClockCells = DanceSkillPopup::kClockCells;

    GameLayer();

    ~GameLayer() override;
    void update(float dt) override;
    bool init() override;
    void onExit() override;
    void ccTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void ccTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

    // True while any popup of the screen is open.
    bool getIsPopupShow() const;

    // The open flags by the game's own names, kept by the popup stack.
    bool isResumeShow = false;
    bool isResultShow = false;
    bool isDanceSkillShow = false;
    bool isGameOverShow = false;
    bool isItemSelectShow = false;
    bool isItemGuideShow = false;
    bool isTutorialShow = false;

    // The popups' operations by the game's own names, each a forward to its popup object.
    void showPopupDanceSkill(bool show);
    void clickDanceSkill(const engine::Vec2& point);
    void setDanceSkillFingerLift();
    void runCheckPopupDanceSkillTime(float dt);
    void callBackDanceSkillEnd(engine::Ref* sender);
    void addEffectDanceSkillClick(const engine::Vec2& point);
    // The clock cells showing `seconds` (whole seconds and hundredths).
    void refreshInputClock(float seconds);
    void showPopupItemSelect(bool show);
    void runcheckItemSelectEffect(float dt);
    void clickItemSelectSetItem(const engine::Vec2& point);
    void clickItemSelectMyItem(const engine::Vec2& point);
    void popupItemSelectRefreshSetItemList();
    void popupItemSelectRefreshMyItemList();
    void popupItemSelectRefreshMsg();
    void popupItemSelectShowStarEffect(bool on);
    int popupItemSelectGetStartIndex() const { return itemPopup.getStartIndex(); }
    int popupItemSelectGetSetItemSlotNum() const { return itemPopup.getOpenKind() < 0 ? 0 : itemPopup.getOpenKind(); }
    void callBackPopupItemSelectFreeItem(engine::Ref* sender);
    void callBackPopupItemSelectHome(engine::Ref* sender);
    void callBackPopupItemSelectPlay(engine::Ref* sender);
    void callBackPopupItemSelectGuide(engine::Ref* sender);
    void showPopupItemGuide(bool show);
    void callBackPopupItemGuideClose(engine::Ref* sender);
    void showPopupGameOver(bool show);
    void runCheckPopupGameOver(float dt);
    void callBackPopupGameOverAd(engine::Ref* sender);
    void callBackPopupGameOverPass(engine::Ref* sender);
    // A watched video's answer to the game-over offer: play on with a full timer.
    // False when the offer is not showing (the video was for something else).
    bool setGameOverContinue();
    void showPopupResult(bool show);
    void runCheckPopupResultBackEffect(float dt);
    void setPopupResultBest();
    void setPopupResultNor();
    void setPopupResultSad();
    void refreshPopupResultCardCnt(int tier);
    void refreshPopupResultCardPercent(int tier);
    void addEffectResultCardEffect(int tier);
    void callBackPopupResultCardEffectEnd(engine::Ref* sender);
    void addEffectResultGetCoin(int tier);
    void callBackPopupResultReplay(engine::Ref* sender);
    void callBackPopupResultGotoMenu(engine::Ref* sender);
    void callBackPopupResultShareGame(engine::Ref* sender);
    void showPopupResume(bool show);
    void callBackPopupResumePlay(engine::Ref* sender);
    void callBackPopupResumeRePlay(engine::Ref* sender);
    void callBackPopupResumeMain(engine::Ref* sender);
    void showPopupMsg(bool show, const char* text);
    void callBackPopupMsgClose(engine::Ref* sender);
    // type: 0 booster selection, 1 how to play, 2 dance-card input.
    void showPopupTutorial(bool show, int type);
    void callBackMenuPopupTutorialOk(engine::Ref* sender);
    void callBackMenuPopupTutorialSkip(engine::Ref* sender);

    // Where a finger taps to take that lane (the bots and tests use it).
    engine::Vec2 laneTapPoint(int lane) const override;

private:
    // The popups, each an object of its own on the popup stack; the face above
    // shows them read only. danceSkill is the card show and the direction popup.
    DanceSkillPopup danceSkill;
    ItemSelectPopup itemPopup;
    ItemGuidePopup itemGuidePopup;
    ComboRecordBanner comboBanner;
    PausePopup pausePopup;
    GameMessagePopup gameMessage;
    GameTutorial gameTutorial;
    GameOverPopup gameOver;
    ResultPopup result;

    // Rows.
    engine::Sprite* getIconByType(int kind);
    engine::Sprite* getPushIconByType(int kind);
    void initIconList();
    void initIconListPos();
    void setResetIconList();

    // Effects.
    void addEffectClick(const engine::Vec2& point);
    void addEffectClickFever(const engine::Vec2& point);
    void addEffectSuccess(const engine::Vec2& point);
    void addEffectPushIcon(const engine::Vec2& point, int kind);
    void addEffectMissPass(const engine::Vec2& point);
    void addEffectGetCombo();
    void shakeScreen();
    void refreshComboCnt();

    // Dancer and stage.
    void runCheckDanceMotion(float dt);
    void refreshGameBack(bool unused);
    void initBackEffect();
    void initFeverEffect();
    void initAniBgLight();

    // Mission and fever.
    void runcheckUpgradeEffect(float dt);
    int getPopupDanceSkillType();
    // The card the next mission will show, the cursor left where it is.
    int peekPopupDanceSkillType() const;
    void setStartDanceCardInputNext();
    void callBackDanceSkillCardShowEnd(engine::Ref* sender);
    void setPopupDanceSkillSuccess();
    void setPopupDanceSkillFail();
    void setPopupDanceSkillSuccessEnd();
    void setFireDanceSkill();
    void setPopupDanceSkillLoadNewDanceSkill();
    void addEffectItemFever();
    void setFeverEnd();
    // The glow stick's frame of the in-game item display, or null.
    engine::Sprite* glowStickItemFrame() const;

    // Decoded ahead while the mission runs: the card show's and the popup's
    // pictures from the tap on (in danceSkill), the card's dance and the fever's
    // first pictures from the card show on.
    std::unique_ptr<engine::SheetPreload> feverDancePreload;
    void startMissionPreload();
    void startFeverPreload();

    // Boosters: the free items of an advert, the in-game item display.
    void setVedioViewReard();
    // The shoes' counters follow bananaPassCnt; at 0 the shoes' display goes.
    void refreshItemDisplayShoes();
    ItemDisplayNodes itemDisplay[kItemKindCount];

    // Achievements.
    void initPopupAchivement();
    void setCheckGetAllMsg();
    void setCheckAcheivement();
    void showPopupAchivement(bool show);
    bool setCheckTutorialReward();
    engine::Layer* achievementLayer = nullptr;
    bool isAchievementChecked = false;
    bool isGoToCollection = false;
    unsigned milestonesGranted = 0;  // rows granted by this result, one bit each

    // Pause, message and tutorial.
    void initPopupResume();
    void callBackMenu1(engine::Ref* sender);
    void initPopupMsg();
    void initPopupTutorial();

    // Screen-side state.
    bool isVideoWait = false;
    bool isLeaving = false;
    bool isMissMotion = false;

    engine::Sprite* rowSprites[kVisibleRows][2] = {};
    engine::Vec2 rowPos[kVisibleRows];
    float rowScale[kVisibleRows] = {};
    engine::Vec2 dancerPos{360, 648};
    engine::Vec2 touchBeginPos;

    int motionSlot = 0;
    int motionFrame = 0;
    float motionElapsed = 0;
    int waitMotionId = -4;
    int danceMotionIds[3] = {-1, -3, -2};
    int feverMotionId = -1;

    // The dance cards the missions use, shuffled; the cursor is 1-based.
    int cardList[kMaxCards] = {};
    int cardCount = 0;
    int cardCursor = 0;
    int feverCntByTier[4] = {};
    int bonusRateByTier[4] = {};

    Progress* timeBar = nullptr;
    engine::Sprite* timeBarBack = nullptr;
    engine::LabelBMFont* scoreLabel = nullptr;
    engine::LabelBMFont* comboLabel = nullptr;
    engine::Sprite* comboSprite = nullptr;
    engine::Sprite* feverDanceEffect = nullptr;
    engine::Sprite* itemFeverEffect = nullptr;
    engine::Sprite* danceCardShade = nullptr;
    EffectAni effects[kEffectPlayers];

    // One motion of the dancer: frames pre-built hidden and switched by visibility.
    struct Motion {
        int id = 0;
        int count = 0;
        engine::Sprite* frames[kMotionFrames] = {};
        float durations[kMotionFrames] = {};
    };
    enum MotionIndex { MotionStumble, MotionWait, MotionBasic0, MotionBasic1, MotionBasic2, MotionCard, MotionKinds };
    Motion motions[MotionKinds];

    // Background sets, normal and fever.
    struct StageSet {
        engine::Sprite* background = nullptr;
        engine::Sprite* stage = nullptr;
        engine::Sprite* topEffect = nullptr;
        engine::Sprite* spotlight = nullptr;
        engine::Sprite* floorGlow = nullptr;
        engine::Sprite* upperBand = nullptr;
    };
    StageSet normalSet;
    StageSet feverSet;
    engine::Sprite* sideLights[2] = {};

    // Rule hooks answered by the screen.
    float canvasWidthForLanes() const override;
    bool hasRowZeroSprites() const override;
    void onFirstTap() override;
    void onTapStopsLayerActions() override;
    void onStepSuccessBurst() override;
    void setStartDanceCardInput() override;
    void onBananaPass(int lane) override;
    void onMiss() override;
    void onCorrectTap(int lane, int kind) override;
    void onQueueAdvanced() override;
    void onComboCountChanged() override;
    void onTimeChanged() override;
    void showGameOverOffer() override;
    void showResultNow() override;
    void onAllRowsFever() override;

    void loadSheets();
    void initCardList();
    void initEffectPlayers();
    void initStage();
    void initHud();
    void initRowPositions();
    void initDancer();
    void buildMotion(Motion& motion, int id, const engine::Vec2& point);
    void removeMotion(Motion& motion);
    void hideMotion(Motion& motion);
    void showMotionFrame(Motion& motion, int frame);
    Motion& activeMotion();
    Motion& basicMotion() { return motions[MotionBasic0 + motionSlot]; }
    void applyStageLook(StageSet& shown, StageSet& hidden);
    bool isScreenWaiting() const;
    void initGameOverPopup();
    void initResultPopup();
    void buildItemDisplay();
    void initItemPopups();
    void initDanceSkillPopup();
    void onPlay(const ItemChoice& choice);
    bool reducedEffects() const;
    engine::Vec2 laneCellPosition(int row, int lane) const;
    void placeScoreLabel();
    const engine::Node* ownNode(const std::string& name) const;
    const engine::Node* stageSetNode(const std::string& name) const;
};

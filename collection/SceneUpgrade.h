#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/Screen.h"
#include "collection/GachaDraw.h"
#include "data/Collectables.h"
#include "ui/CoinBar.h"
#include "ui/EffectAni.h"
#include "ui/PopupMsg.h"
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
class ScrollView;
class Sprite;
}  // namespace engine

class Progress;
namespace engine {
class SheetPreload;
}  // namespace engine

// The character collection: the 76 character slots by theme (a list of themes or a
// grid of icons), the selected character large, the owned count and the coins;
// completed themes hand out their dance card; the gacha popup sells characters
// for coins. Its popups: the gacha, the gacha's result, the message and the two
// tutorials, all on the screen's popup stack.
//
// Names of its face: popups "gacha", "gacha-result", "message", "tutorial";
// buttons "close", "gacha", "list-type", "gacha-1000", "gacha-10000", "gacha-close",
// "gacha-gift", "result-get", "message-ok", "tutorial-next", "tutorial-skip",
// "reward-<theme>" (a theme's reward button), "claim-<theme>" (the same while
// pressing it claims the card), "row-hint-<theme>", "list-card-<slot>", "icon-card-<slot>",
// "icon-new-<slot>", "hero", "backdrop-1" … "backdrop-5", and "reward-get", ... of a reward popup on top;
// labels "owned", "total", "coins", "hero-name", "gacha-coins", "gift-gauge", "message", "tutorial", "result-name".
class SceneUpgrade : public Screen<SceneUpgrade>, public ScreenFace {
public:
    static constexpr float kListHeight = 3990;
    static constexpr float kIconHeight = 3914;
    static constexpr float kViewHeight = 424;
    static constexpr double kGiftUnits = 10;

    SceneUpgrade();
    ~SceneUpgrade() override;
    bool init() override;
    void update(float dt) override;
    void onExit() override;

    void ccTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void ccTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void ccTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

    // ScreenFace.
    std::vector<std::string> openPopups() const override;
    const engine::Node* namedNode(const std::string& name) const override;
    std::string labelText(const std::string& name) const override;

    // Building and refreshing (SceneUpgradeLayout.cpp, SceneUpgradeLists.cpp).
    void initMenuNormal();
    void initScrollViewIcon();
    void initScrollViewList();
    void refreshScrollViewIcon();
    void refreshScrollViewList();
    void refreshScrollViewListBtn(int theme);
    void refreshListType();
    void refreshHero(int slot);
    void refreshDanceCardCnt();
    void refreshCoin();
    void refreshCoinBar();

    bool getTikoCardAllOpen(int theme) const;
    bool getIsPopupShowing() const;
    // The screen's own buttons and touches wait: a popup shows, or one closed in
    // this very frame (the second of a quick double tap was meant for it).
    bool isContentBlocked() const;

    void callBackClose(engine::Ref* sender);
    void callBackGather(engine::Ref* sender);
    void callBackListType(engine::Ref* sender);

    // Theme rewards (SceneUpgradeRewards.cpp).
    void setCheckRewardDanceCard();
    void setMoveToDanceCardRewardByLine(int theme);
    void callBackPopupResultGet(engine::Ref* sender);
    void setCheckRewardTheme();
    void callBackShowBackLight();
    void callBackHideBackLight();

    // Popups of the frame (SceneUpgradeTutorial.cpp).
    void setEnableBack(bool enable);
    void showPopupMsg(bool show, const char* text);
    void callBackPopupMsgClose(engine::Ref* sender);
    void showPopupTutorial(bool show);
    void refreshTutorial();
    void callBackMenuPopupTutorialOk(engine::Ref* sender);
    void callBackMenuPopupTutorialSkip(engine::Ref* sender);
    bool setCheckTutorialReward();

    // Achievements (SceneUpgradeAchievements.cpp).
    void setCheckTikocardCntAcheivement();
    void setCheckGetTikocardAcheivement();

    // The gacha (SceneUpgradeGacha.cpp) and its result (SceneUpgradeResult.cpp).
    void showPopupGetRandCard(bool show);
    void callBackPopupGetRandCardClose(engine::Ref* sender);
    void callBackPopupGetRandCardCoin1(engine::Ref* sender);
    void callBackPopupGetRandCardCoin2(engine::Ref* sender);
    void setGetRandCardBuy(double price);
    void callBackPopupGetRandCardSpin();
    void setGetRandCardSpinStart(int step);
    bool runCheckGiftTouch(const engine::Vec2& point);
    void startGiftSpin();
    void runcheckGetTikocardEffet(float dt);
    void callBackPopupGetRandCardGetNewTikoCard();
    void refreshGetRandCardSumCoin();
    void setGetRandCardShowGift(bool show);
    void getRandCardRefreshCoinBar();
    bool getRandCardCanSpin() const;
    void showPopupResult(bool show);

    // What the screen is doing now: the tour and the bots wait on these.
    bool isSpinRunning() const { return isSpinning; }
    bool isClaimShowing() const { return backLight != nullptr; }
    int pendingDrawType() const { return drawnType; }

private:
    void initStage();
    void initBackEffects();
    void initGachaEffects();
    void startGachaPreload();
    void startGiftPreload();
    static void finishPreload(std::unique_ptr<engine::SheetPreload>& preload);
    void initPopups();
    void addIconCell(int slot);
    void addListRow(int theme);
    // A slot's cell in one view: the character and its name while owned, else the
    // silhouette; each is made the first time it shows.
    struct SlotCell {
        engine::Node* parent;
        engine::Sprite*& card;
        engine::Sprite*& shadow;
        engine::LabelTTF*& name;
        engine::Vec2 picture;  // content point of the pictures
        engine::Vec2 label;    // and of the name
        float nameSize;
    };
    void showSlot(const SlotCell& cell, int slot, bool owned);
    SlotCell iconCell(int slot);
    SlotCell listCell(int slot);
    engine::Rect boxOnScreen(const engine::Node* node) const;
    const engine::Node* claimableButton(int theme) const;
    std::vector<std::string> picturesToLoad() const;
    void claimThemeReward(int theme);
    void showClaimedCard(int danceCard);
    void announceCompletedTheme(int theme);
    void closeResult();
    bool canCloseGacha() const;
    void payAndDraw(double price, bool giftSpin);
    void revealDraw();
    void buildGachaPopup();
    void buildResultPopup();
    TutorialPlan collectionTutorial() const;
    TutorialPlan gachaTutorial() const;
    void afterTutorialReward(int count);
    void closePopup(const char* name);

public:
    // Screen state, as the collection's rules name it.
    engine::ScrollView* iconView = nullptr;
    engine::Layer* iconLayer = nullptr;
    engine::ScrollView* listView = nullptr;
    engine::Layer* listLayer = nullptr;
    float listHeight = kListHeight;

    engine::Sprite* iconBox[kTikoSlotCount] = {};
    engine::Sprite* iconCard[kTikoSlotCount] = {};
    engine::Sprite* iconShadow[kTikoSlotCount] = {};
    engine::LabelTTF* iconName[kTikoSlotCount] = {};
    engine::Sprite* iconNew[kTikoSlotCount] = {};
    engine::Sprite* listCard[kTikoSlotCount] = {};
    engine::Sprite* listShadow[kTikoSlotCount] = {};
    engine::LabelTTF* listName[kTikoSlotCount] = {};

    float rowY[kThemeCount] = {};
    engine::Sprite* rowHint[kThemeCount] = {};
    engine::Sprite* rewardCard[kThemeCount] = {};
    engine::Sprite* rewardShadow[kThemeCount] = {};
    engine::Sprite* rewardButton[kThemeCount] = {};
    engine::Sprite* rewardButtonPressed[kThemeCount] = {};
    int pressedRow = -1;
    engine::Vec2 touchStart;

    engine::Sprite* hero = nullptr;
    engine::LabelTTF* heroName = nullptr;
    int heroSlot = -1;
    engine::LabelTTF* ownedLabel = nullptr;
    engine::LabelTTF* totalLabel = nullptr;
    // The stretchable coin bar: its label, icon, body (coinBarFill) and end piece (coinBarEnd).
    CoinBar coinBar;
    engine::Sprite* backLight = nullptr;
    engine::Sprite* backEffects[5] = {};
    engine::Menu* closeMenu = nullptr;
    engine::Menu* gachaMenu = nullptr;
    engine::Menu* listTypeMenu = nullptr;

    bool isLeaving = false;
    bool isResultShowing = false;
    bool isGachaShowing = false;
    bool isMsgShowing = false;
    bool isTutorialShowing = false;
    bool themeDoneBefore[kThemeCount] = {};
    bool themeDoneAfter[kThemeCount] = {};

    // The gacha.
    bool isSpinning = false;
    bool isGiftSpin = false;
    double spinPrice = 0;
    int drawnType = 0;
    EffectAni cardEffect;
    EffectAni giftEffect;
    Progress* giftGauge = nullptr;
    engine::LabelTTF* giftGaugeLabel = nullptr;
    engine::Sprite* giftIcon = nullptr;
    engine::Sprite* giftHint = nullptr;
    engine::Sprite* machineAnim = nullptr;
    engine::Sprite* ballAnim = nullptr;
    engine::Sprite* resultLight = nullptr;

private:
    // The gacha's effect sheets, decoding on a worker from init until it first opens.
    std::unique_ptr<engine::SheetPreload> gachaPreload;
    std::unique_ptr<engine::SheetPreload> giftPreload;
    // The draw already saved at payment, revealed when the spin's effect ends.
    GachaDraw pendingDraw;
    bool hasPendingDraw = false;

    unsigned popupClosedFrame = ~0u;
    PopupMsg popupMsg;
    PopupTutorial popupTutorial;

    // The gacha popup's nodes, all on this layer, removed together.
    std::vector<engine::Node*> gachaNodes;
    // The gacha's own coin bar; its label is gachaCoinLabel.
    CoinBar gachaCoinBar;
    engine::Menu* gachaCoin1Menu = nullptr;
    engine::Menu* gachaCoin2Menu = nullptr;
    engine::Menu* gachaCloseMenu = nullptr;
    engine::Menu* giftMenu = nullptr;
    // The result popup's nodes.
    std::vector<engine::Node*> resultNodes;
    engine::Menu* resultGetMenu = nullptr;
    engine::LabelTTF* resultName = nullptr;
};

#pragma once
#include <string>
#include <vector>

#include "app/Screen.h"
#include "data/Collectables.h"
#include "engine/Geometry.h"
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
class Node;
class Ref;
class ScrollView;
class Sprite;
}  // namespace engine
enum class ScreenId;

// The dance card book: 24 cards on two pages scrolled sideways, owned cards in the
// art of their level, the others shaded; a card's detail popup with share and the
// upgrade popup that spends coins on a chance of the next level; two looping dance
// previews, the coin bar, the card count and a two-step tutorial.
//
// Face names. Popups: "tutorial", "message", "detail", "upgrade", and "reward"
// (and "reward-2", ... over it) for a received character. Nodes: "close", "card-N" and "card-shade-N"
// (N 0..23, in the book's content), "page-P" and "page-P-on" (P 0, 1, while on
// show), "book" (the content layer), "light", "title", "light-bar",
// "preview-book" and "preview-cat" (the frame on show); the detail's
// "detail-share", "detail-upgrade", "detail-close", "detail-lv-back",
// "detail-card-image", "detail-lv-mark", "detail-name-label", "detail-desc-label";
// the upgrade's "upgrade-do", "upgrade-close", "upgrade-card-image",
// "upgrade-lv-mark", "success-frame" and "fail-frame" (the effect frame on show);
// "message-ok", "tutorial-next", "tutorial-skip"; "reward-get", ... of the reward
// popup on top. Labels: "coins", "have", "have-count", "have-total", "detail-title",
// "detail-name", "detail-desc", "price", "rate", "upgrade-coins", "upgrade-title",
// "message", "tutorial", and the reward popup's on top.
class SceneDanceList : public Screen<SceneDanceList>, public ScreenFace {
public:
    static constexpr int kPreviewFrames = 22;
    // A host asks to share at most this often: a second press while the first
    // share is on its way would send the picture twice.
    static constexpr float kShareSeconds = 1.0f;
    // A popup's buttons answer only after this long, so the second tap of a quick
    // double tap that opened it does not land on a button beneath the finger.
    static constexpr float kPopupArmSeconds = 0.25f;

    bool init() override;
    void update(float dt) override;
    void onExit() override;

    // The book (SceneDanceList.cpp).
    void initScrollViewList();
    void refreshDanceCard();
    void refreshDanceCardByIndex(int index);
    void initPageCnt();
    void refreshPageCnt(const engine::Vec2& position);
    void refreshDanceCardCnt();
    void refreshCoin();
    void refreshCoinBar();
    void initDanceMotion();
    void initMenuNormal();
    bool getIsPopupShowing() const;
    void ccTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void ccTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void ccTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    void callBackClose(engine::Ref* sender);

    // Detail popup (SceneDanceListDetail.cpp).
    void initPopupDetail();
    // Selects the card and opens its detail, as a tap on an owned card does.
    void showCardDetail(int id);
    void showPopupDetail(bool show);
    void refreshPopupDetailCard();
    void callBackPopupDetailShare(engine::Ref* sender);
    void callBackPopupDetailClose(engine::Ref* sender);

    // Upgrade popup (SceneDanceListUpgrade.cpp).
    void initPopupDetailUpgrade();
    void showPopupDetailUpgrade(bool show);
    void refreshPopupDetailUpgradeCard();
    void refreshPopupDetailUpgradeNeedCoin();
    void refreshPopupDetailUpgradeRate();
    void refreshPopupDetailUpgradeCoin();
    void refreshPopupDetailUpgradeCoinBar();
    void setPopupDetailUpgradeResult(int result);
    void runcheckUpgradeEffect(float dt);
    void callBackPopupDetailUpgrade(engine::Ref* sender);
    void callBackPopupDetailUpgradeDo(engine::Ref* sender);
    void callBackPopupDetailUpgradeClose(engine::Ref* sender);

    // Message popup, tutorial and the theme message (SceneDanceListTutorial.cpp).
    void initPopupMsg();
    void showPopupMsg(bool show, const char* text);
    void callBackPopupMsgClose(engine::Ref* sender);
    void initPopupTutorial();
    void showPopupTutorial(bool show);
    void refreshTutorial();
    void callBackMenuPopupTutorialOk(engine::Ref* sender);
    void callBackMenuPopupTutorialSkip(engine::Ref* sender);
    bool setCheckTutorialReward();
    void setCheckRewardTheme();

    // ScreenFace (SceneDanceListFace.cpp).
    std::vector<std::string> openPopups() const override;
    const engine::Node* namedNode(const std::string& name) const override;
    std::string labelText(const std::string& name) const override;

private:
    // One looping dance of the book: a frame sprite and a duration per frame.
    struct Preview {
        engine::Sprite* frames[kPreviewFrames] = {};
        float durations[kPreviewFrames] = {};
        int count = 0;
        int frame = 0;
        float elapsed = 0;
    };
    // One of the upgrade's two effects, frames built once with the book.
    struct UpgradeEffect {
        EffectAni player;
        int type = 0;
    };

    void loadPictures();
    void initStatics();
    void initLoops();
    void initLabels();
    void initUpgradeEffects();
    void initPopupStack();
    void runCheckGlide(float dt);
    void runCheckPreview(Preview& preview, float dt);
    void runCheckHostAnswers(float dt);
    bool tapCard(const engine::Vec2& at);
    void leaveTo(ScreenId screen);
    void syncTutorialOnStack();
    void closeUpgradeQuietly();
    void closeDetailQuietly();
    void removeDetailCardArt();
    void removeUpgradeCardArt();
    // The card art of the detail and upgrade popups: level back, image, mark, title.
    void buildCardArt(engine::Node* parent, float y, engine::Sprite*& back, engine::Sprite*& image,
                      engine::Sprite*& mark, engine::LabelBMFont*& title);
    int selectedLevel() const;
    bool isPopupArmed() const { return popupAge >= kPopupArmSeconds; }
    bool isUpgradeEffectRunning() const;

    // The book.
    engine::Sprite* cardSprites[kDanceCardCount] = {};
    engine::Sprite* cardShadows[kDanceCardCount] = {};
    engine::Layer* bookContent = nullptr;
    engine::ScrollView* bookView = nullptr;
    int pageCount = 2;
    engine::Sprite* pageIcons[2][2] = {};  // per page: the plain dot, the lit dot
    float flingSpeed = 0;
    float touchTime = 999;
    engine::Vec2 flickStart;
    engine::Vec2 tapStart;
    int selectedCard = 0;
    bool goToCollection = false;
    bool isLeaving = false;
    float shareCooldown = 0;
    float popupAge = 0;  // seconds since the newest popup opened
    Preview previews[2];
    engine::Sprite* bookLight = nullptr;
    engine::Sprite* bookTitle = nullptr;
    engine::Sprite* bookLightBar = nullptr;
    engine::Sprite* cardBar = nullptr;
    engine::LabelTTF* haveLabel = nullptr;
    engine::LabelTTF* haveCountLabel = nullptr;
    engine::LabelTTF* haveTotalLabel = nullptr;
    CoinBar coinBar;
    engine::Menu* closeMenu = nullptr;

    // Detail popup.
    bool isDetailShowing = false;
    engine::Sprite* detailShade = nullptr;
    engine::Layer* detailLayer = nullptr;
    engine::Sprite* detailBox = nullptr;
    engine::Sprite* detailCardFrame = nullptr;
    engine::Sprite* detailTextBox = nullptr;
    engine::Menu* detailShareMenu = nullptr;
    engine::Menu* detailUpgradeMenu = nullptr;
    engine::Menu* detailCloseMenu = nullptr;
    engine::LabelTTF* detailNameLabel = nullptr;
    engine::LabelTTF* detailDescLabel = nullptr;
    engine::Sprite* detailLvBack = nullptr;
    engine::Sprite* detailCardImage = nullptr;
    engine::Sprite* detailLvMark = nullptr;
    engine::LabelBMFont* detailTitle = nullptr;

    // Upgrade popup.
    bool isUpgradeShowing = false;
    engine::Sprite* upgradeBack = nullptr;
    engine::Sprite* upgradeCardBack = nullptr;
    engine::Sprite* upgradeCoinBox = nullptr;
    engine::Sprite* upgradeCoinBoxIcon = nullptr;
    engine::Menu* upgradeButton = nullptr;
    engine::Menu* upgradeCloseButton = nullptr;
    engine::LabelTTF* priceLabel = nullptr;
    engine::LabelTTF* rateLabel = nullptr;
    CoinBar upgradeCoin;
    bool hasUpgradeCoin = false;
    engine::Sprite* upgradeLvBack = nullptr;
    engine::Sprite* upgradeCardImage = nullptr;
    engine::Sprite* upgradeLvMark = nullptr;
    engine::LabelBMFont* upgradeTitle = nullptr;
    UpgradeEffect upgradeEffects[2];

    // Message popup and tutorial.
    PopupMsg popupMsg;
    bool isMsgShowing = false;
    PopupTutorial popupTutorial;
    bool isTutorialShowing = false;
};

// The character gacha popup: coins buy a spin, the gift gauge fills one unit per
// 1000 coins and a full gauge gives a free spin. The character is drawn and saved
// with the payment in one save; the machine and the effects only reveal it.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "services/AppManager.h"
#include "collection/SceneUpgrade.h"
#include "collection/UpgradeParts.h"
#include "data/LevelManager.h"
#include "data/ResourceMap.h"
#include "data/SpriteManager.h"
#include "data/UserOptions.h"
#include "engine/Clock.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/SheetPreload.h"
#include "engine/actions/Actions.h"
#include "ui/ClickSound.h"
#include "ui/FrameLoop.h"
#include "ui/ImageButton.h"
#include "ui/Placement.h"
#include "ui/Numbered.h"
#include "ui/PopupShade.h"
#include "ui/Progress.h"

using namespace engine;

namespace {
constexpr int kGachaShadeZ = 120;
constexpr int kGachaZ = 125;
constexpr int kGachaEffectZ = 200;
constexpr int kCardEffect = 0;
constexpr int kGiftEffect = 1;
// Also sets how fast gifts come: a 1000 coin spin adds 1 unit, while a 10000 coin spin adds 10 and
// fills the gauge of kGiftUnits in one go.
constexpr double kCoinsPerGiftUnit = 1000;
constexpr double kCheapSpin = 1000;
constexpr double kDearSpin = 10000;
constexpr float kMachineFrameSeconds = 0.10333333f;
constexpr float kBallFrameSeconds = 0.10142857f;
constexpr float kCardEffectDelay = 1.2f;
constexpr Vec2 kGaugeAt{360, 291};

const char* const kEffectSheets[] = {
    "SceneGetRandCard/gacha_card_effect_ani/gachaGetCard1.plist",
    "SceneGetRandCard/gacha_card_effect_ani/gachaGetCard2.plist",
    "SceneGetRandCard/gacha_gift_effect/giftGet1.plist",
    "SceneGetRandCard/gacha_gift_effect/giftGet2.plist",
    "SceneGetRandCard/gacha_gift_effect/giftGet3.plist",
};

// The gauge as the game reads it: a value out of range (negative, not a number)
// counts as empty; a huge one is a full gauge.
double giftUnits() {
    const double v = UserOptions::getInstance()->GetTikoCardSumCoin();
    return v > 0 ? v : 0;
}

void fillEffect(EffectAni& effect, int type, Node* layer) {
    SpriteManager* sprites = SpriteManager::getInstance();
    AppManager* m = AppManager::getInstance();
    effect.init();
    // The cap keeps i within the effect's frame and duration arrays, however many frames
    // SpriteManager reports.
    effect.count = std::min(sprites->getEffectCnt(type), EffectAni::kMaxFrames);
    const Vec2 centre(m->canvasWidth * 0.5f, m->canvasHeight * 0.5f);
    for (int i = 0; i < effect.count; ++i) {
        effect.frames[i] = sprites->getSpEffect(type, i, layer, centre, kGachaEffectZ);
        effect.durations[i] = sprites->getTimeEffect(type, i);
    }
}
}  // namespace

// The reveal's and the gift's sheets are the screen's largest pictures by far:
// their frames are loaded when the gacha opens, their pictures only measured;
// a worker decodes the reveal's from then on and the gift's once the gift can be
// taken, and each joins the caches as its spin starts. Neither the opening nor a
// spin waits for their decoding, and the screen never holds both undrawn.
void SceneUpgrade::startGachaPreload() {
    // A preload already held is kept, not restarted. The first two entries of kEffectSheets belong
    // to the card's reveal and the rest to the gift, so the order of that table matters here and
    // in startGiftPreload.
    if (!gachaPreload)
        gachaPreload = std::make_unique<SheetPreload>(std::vector<std::string>(std::begin(kEffectSheets), std::begin(kEffectSheets) + 2));
}

void SceneUpgrade::startGiftPreload() {
    // The frame count serves as the sign that initGachaEffects has run; before that a full gauge
    // starts no decoding.
    if (!giftPreload && cardEffect.count > 0)
        giftPreload = std::make_unique<SheetPreload>(std::vector<std::string>(std::begin(kEffectSheets) + 2, std::end(kEffectSheets)));
}

// A null pointer is fine: a later spin in the same opening finds the preload already handed over
// and goes straight on.
void SceneUpgrade::finishPreload(std::unique_ptr<SheetPreload>& preload) {
    if (preload) preload->addToCaches();
    preload.reset();
}

void SceneUpgrade::initGachaEffects() {
    // The counts double as the mark that the effects are built. Their sprites are not among
    // gachaNodes, so closing the popup leaves them in place and another opening reuses them.
    if (cardEffect.count > 0 || giftEffect.count > 0) return;
    const std::vector<std::string> sheets(std::begin(kEffectSheets), std::end(kEffectSheets));
    SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(sheets, sheets);
    fillEffect(cardEffect, kCardEffect, this);
    fillEffect(giftEffect, kGiftEffect, this);
    startGachaPreload();
}

void SceneUpgrade::callBackGather(Ref*) {
    if (isContentBlocked() || isLeaving) return;
    playClickSound();
    showPopupGetRandCard(true);
}

void SceneUpgrade::showPopupGetRandCard(bool show) {
    if (!show) {
        // Every pointer to a removed node is cleared right below, because the refresh methods,
        // namedNode and labelText take a non-null pointer as a live node.
        for (Node* node : gachaNodes) node->removeFromParentAndCleanup(true);
        gachaNodes.clear();
        giftGauge = nullptr;
        giftGaugeLabel = nullptr;
        gachaCoinBar = CoinBar();
        giftIcon = giftHint = machineAnim = ballAnim = nullptr;
        gachaCoin1Menu = gachaCoin2Menu = gachaCloseMenu = giftMenu = nullptr;
        closePopup("gacha");
        // Decoded for a spin that did not come: dropped, decoded again at the next opening.
        gachaPreload.reset();
        giftPreload.reset();
        setEnableBack(true);
        return;
    }
    if (isGachaShowing) return;
    // The stack's close action repeats the close button's test, so it cannot take the popup away
    // during a spin. isGachaShowing is handed over with the entry, not set in this method.
    PopupEntry entry{"gacha", [this] { if (canCloseGacha()) showPopupGetRandCard(false); }, &isGachaShowing, this,
                     kGachaShadeZ};
    // Nothing has been built or disabled yet, so a refused push leaves the screen as it was.
    if (!popups.push(std::move(entry))) return;
    setEnableBack(false);
    // setGetRandCardBuy adds to this sum, so a leftover amount would be charged with the next
    // spin.
    spinPrice = 0;
    // Must precede refreshGetRandCardSumCoin below: if the gauge is already full, that call starts
    // the gift's preload, which needs the effect frames to be loaded.
    initGachaEffects();
    buildGachaPopup();
    refreshCoin();
    getRandCardRefreshCoinBar();
    refreshGetRandCardSumCoin();
    // The comma operator installs the gacha's plan first, and only then is isPending asked about
    // it.
    if (popupTutorial.setTutorial(gachaTutorial()), popupTutorial.isPending()) showPopupTutorial(true);
}

void SceneUpgrade::buildGachaPopup() {
    // Closing removes exactly the nodes recorded through keep. One added to the layer without it
    // would stay on the screen after the popup has gone.
    auto keep = [this](Node* node) {
        gachaNodes.push_back(node);
        return node;
    };
    Sprite* shade = createPopupShade();
    addChild(shade, kGachaShadeZ);
    keep(shade);
    keep(placeSprite(this, imageSprite("SceneGetRandCard/gacha_machine.png"), 360, 338, kGachaZ, Vec2(0.5f, 0)));
    Sprite* neon = placeSprite(this, imageSprite("SceneGetRandCard/gacha_neon_1.png"), 360, 1035, kGachaZ, Vec2(0.5f, 1));
    neon->runAction(imageLoop({"SceneGetRandCard/gacha_neon_1.png", "SceneGetRandCard/gacha_neon_2.png"}, 0.175f));
    keep(neon);
    machineAnim = placeSprite(this, imageSprite("SceneGetRandCard/gacha_machine1.png"), 360, 466, kGachaZ);
    keep(machineAnim);
    // The balls share the shade's level but are added later, so they draw over the shade and still
    // behind the machine at kGachaZ.
    ballAnim = placeSprite(this, imageSprite("SceneGetRandCard/1gacha_ball_60.png"), 360, 668, kGachaShadeZ);
    keep(ballAnim);

    Sprite* gaugeBack = placeSprite(this, imageSprite("SceneGetRandCard/gacha_bar_gaugebg.png"), kGaugeAt.x, kGaugeAt.y,
                                    kGachaZ);
    keep(gaugeBack);
    giftGauge = Progress::create("SceneGetRandCard/gacha_bar_gauge.png");
    // The gauge may fail to load; the popup then works without it, as refreshGetRandCardSumCoin
    // tests the pointer too.
    if (giftGauge) {
        giftGauge->setPosition(gaugeBack->getPosition());
        addChild(giftGauge, kGachaZ);
        giftGauge->initProgress(100);
        keep(giftGauge);
    }
    giftGaugeLabel = LabelTTF::create("", kUpgradeFont, 25, Size(335, 500), TextHAlignment::CENTER,
                                      TextVAlignment::CENTER);
    giftGaugeLabel->setPosition(gaugeBack->getPosition());
    addChild(giftGaugeLabel, kGachaZ);
    keep(giftGaugeLabel);

    const char* giftFirst = "SceneGetRandCard/gacha_gift_icon_ani/1icon_gift_effect_100.png";
    giftIcon = placeSprite(this, imageSprite(giftFirst), 553, kGaugeAt.y, kGachaZ);
    giftIcon->runAction(imageLoop(numberedNames("SceneGetRandCard/gacha_gift_icon_ani/%dicon_gift_effect_100.png", 1, 5), 0.1f));
    keep(giftIcon);
    giftHint = placeSprite(this, imageSprite("SceneGetRandCard/gacha_icon_click/1icon_click_effect.png"), 553,
                           kGaugeAt.y + 92, kGachaZ);
    giftHint->runAction(imageLoop(numberedNames("SceneGetRandCard/gacha_icon_click/%dicon_click_effect.png", 1, 5), 0.1f));
    keep(giftHint);
    // The gift is pressed where it shows: a button of its size over it, above the
    // popup's touch blocker.
    MenuItem* giftItem = MenuItem::create([this](Ref*) { startGiftSpin(); });
    giftItem->setContentSize(giftIcon->getContentSize());
    giftMenu = Menu::create(giftItem);
    giftMenu->setPosition(giftIcon->getPosition());
    addChild(giftMenu, kGachaZ + 1);
    keep(giftMenu);

    CoinBarLook look;
    look.endWidth = 42;
    look.sparkleFormat = nullptr;
    look.z = kGachaZ;
    gachaCoinBar.build(this, look);
    // The bar puts its own parts on the layer in build, so they are recorded here one by one to be
    // removed with the rest.
    for (Node* node : {static_cast<Node*>(gachaCoinBar.middle()), static_cast<Node*>(gachaCoinBar.end()),
                       static_cast<Node*>(gachaCoinBar.icon()), static_cast<Node*>(gachaCoinBar.label())})
        keep(node);

    gachaCoin1Menu = addImageButton(this, "SceneGetRandCard/gacha_bot_btn1.png", "SceneGetRandCard/gacha_bot_btn1_on.png",
                                      designPos(254, 168), kGachaZ,
                                      [this](Ref* sender) { callBackPopupGetRandCardCoin1(sender); });
    keep(gachaCoin1Menu);
    gachaCoin2Menu = addImageButton(this, "SceneGetRandCard/gacha_bot_btn_2.png",
                                      "SceneGetRandCard/gacha_bot_btn_2_on.png", designPos(466, 168), kGachaZ,
                                      [this](Ref* sender) { callBackPopupGetRandCardCoin2(sender); });
    keep(gachaCoin2Menu);
    gachaCloseMenu = addImageButton(this, "SceneUpgrade/setting_btn_cancle.png", "SceneUpgrade/setting_btn_cancle_on.png",
                                      designPos(657, 1117), kGachaZ,
                                      [this](Ref* sender) { callBackPopupGetRandCardClose(sender); });
    keep(gachaCloseMenu);
}

// The result popup counts as part of the spin: until it is closed neither a new spin nor closing
// the gacha is possible.
bool SceneUpgrade::getRandCardCanSpin() const { return !isSpinning && !isResultShowing; }

// The close button's test, which the back key shares: not during the tutorial, a
// spin, or a popup over the gacha.
bool SceneUpgrade::canCloseGacha() const {
    return isGachaShowing && !isTutorialShowing && !isMsgShowing && getRandCardCanSpin();
}

void SceneUpgrade::callBackPopupGetRandCardClose(Ref*) {
    if (!canCloseGacha()) return;
    playClickSound();
    showPopupGetRandCard(false);
}

void SceneUpgrade::callBackPopupGetRandCardCoin1(Ref*) {
    if (isTutorialShowing || !getRandCardCanSpin()) return;
    setGetRandCardBuy(kCheapSpin);
}

void SceneUpgrade::callBackPopupGetRandCardCoin2(Ref*) {
    if (isTutorialShowing || !getRandCardCanSpin()) return;
    setGetRandCardBuy(kDearSpin);
}

void SceneUpgrade::setGetRandCardBuy(double price) {
    if (!isGachaShowing || isSpinning) return;
    const double coins = UserOptions::getInstance()->GetCoin();
    // An exact amount is enough: 1000 coins buy the 1000 spin and leave 0. Written as a negation,
    // the test also refuses when the balance is not a number, which a plain price > coins would
    // let through.
    if (!(price <= coins)) {
        showPopupMsg(true, ResourceMap::getInstance()->getStr("eLocalizeMsgNeedCoin"));
        return;
    }
    // This adds instead of assigning, so it relies on spinPrice being 0, as the popup's opening
    // and the end of each reveal leave it. Without that, a 10000 spin after a 1000 one would cost
    // 11000.
    spinPrice += price;
    callBackPopupGetRandCardSpin();
}

void SceneUpgrade::callBackPopupGetRandCardSpin() {
    if (isTutorialShowing || isSpinning) return;
    // Set before anything is paid, so another press is refused from here until
    // runcheckGetTikocardEffet sees the effect finish.
    isSpinning = true;
    playUpgradeSound("sound/tikocard_spin.mp3");
    seedRandomFromClock();
    // From here on the outcome is fixed; the two refreshes below show the lower balance and the
    // fuller gauge while the machine still turns.
    payAndDraw(spinPrice, false);
    refreshGetRandCardSumCoin();
    refreshCoin();
    setGetRandCardSpinStart(0);
}

// Payment, gauge, draw, miss counter and the new slots go into one save, so an app
// ended during the animation has either paid and received, or neither.
void SceneUpgrade::payAndDraw(double price, bool giftSpin) {
    UserOptions* options = UserOptions::getInstance();
    if (giftSpin) {
        options->setTikoCardSumCoin(0);  // units above a full gauge are lost
    } else {
        options->setCoin(std::max(0.0, options->GetCoin() - price));
        // With 1500 coins and 3 units, a 1000 spin leaves 500 coins and 4 units. Units beyond a
        // full gauge are stored as well and vanish only when a gift spin sets the gauge to 0.
        options->setTikoCardSumCoin(giftUnits() + price / kCoinsPerGiftUnit);
    }
    std::array<int, kTikoSlotCount> owned{};
    // The slots are copied before any new one is written, so the draw works on the collection as
    // it stood before this spin.
    for (int slot = 0; slot < kTikoSlotCount; ++slot) owned[slot] = options->getTikoCard(slot);
    pendingDraw = drawCharacter(gachaOddsFor(giftSpin, price), options->getTikoCardMissCnt(), owned);
    hasPendingDraw = true;
    drawnType = pendingDraw.drawnType;
    // Only newly won slots are written; a slot already owned keeps its stored value.
    for (int slot = 0; slot < kTikoSlotCount; ++slot)
        if (pendingDraw.newSlots[slot]) options->setTikoCard(slot, 1);
    options->setTikoCardMissCnt(pendingDraw.missAfter);
    // A failed save is logged and nothing more: the spin still plays and shows its draw.
    if (!options->saveData()) log("SceneUpgrade: the spin of type %d was not saved", drawnType);
}

// The machine turns and the balls tumble; the card's effect follows 1.2 s later.
void SceneUpgrade::setGetRandCardSpinStart(int) {
    if (machineAnim)
        machineAnim->runAction(imagesOnce({"SceneGetRandCard/gacha_machine1.png", "SceneGetRandCard/gacha_machine2.png",
                                           "SceneGetRandCard/gacha_machine1.png"},
                                          kMachineFrameSeconds));
    if (ballAnim) {
        std::vector<std::string> balls = numberedNames("SceneGetRandCard/%dgacha_ball_60.png", 1, 6);
        std::vector<std::string> twice = balls;
        // The sequence is appended to itself, so a single run of the action tumbles the balls
        // twice.
        twice.insert(twice.end(), balls.begin(), balls.end());
        ballAnim->runAction(imagesOnce(twice, kBallFrameSeconds));
    }
    // The sheets have to be in the caches before cardEffect starts. Doing it now, ahead of the
    // delay, keeps that order.
    finishPreload(gachaPreload);
    // During this delay neither effect is running, so isSpinning alone holds off a second spin and
    // the closing of the popup.
    runAction(Sequence::create(DelayTime::create(kCardEffectDelay), CallFunc::create([this] { cardEffect.start(); })));
}

// True means that the touch hit the visible gift, not that a spin began: startGiftSpin may still
// refuse, and the touch counts as used all the same.
bool SceneUpgrade::runCheckGiftTouch(const Vec2& point) {
    if (!giftIcon || !giftIcon->isVisible() || !boxOnScreen(giftIcon).containsPoint(point)) return false;
    startGiftSpin();
    return true;
}

void SceneUpgrade::startGiftSpin() {
    // The gift's menu item and runCheckGiftTouch both lead here, so all conditions are tested in
    // this one place. If a single press arrives by both ways, the second call finds isSpinning set
    // and does nothing.
    if (!isGachaShowing || giftUnits() < kGiftUnits || !getRandCardCanSpin() || isTutorialShowing || isMsgShowing)
        return;
    isSpinning = true;
    isGiftSpin = true;
    seedRandomFromClock();
    // A gift spin costs no coins, and the gauge is emptied in the same save that stores the draw,
    // so one full gauge cannot pay for two spins.
    payAndDraw(0, true);
    refreshGetRandCardSumCoin();
    // Unlike a paid spin there is no delay before the effect, so its sheets must join the caches
    // immediately before the start.
    finishPreload(giftPreload);
    giftEffect.start();
}

void SceneUpgrade::runcheckGetTikocardEffet(float dt) {
    for (EffectAni* effect : {&cardEffect, &giftEffect}) {
        if (!effect->isRunning()) continue;
        effect->update(dt);
        if (!effect->finished) continue;
        // The spin is over and the effect stopped before the result is shown. isGiftSpin is
        // cleared only after that call, so whatever the reveal runs can still tell which kind of
        // spin ended.
        isSpinning = false;
        effect->stop();
        callBackPopupGetRandCardGetNewTikoCard();
        isGiftSpin = false;
    }
}

// The end of the spin: what was drawn and saved at payment is shown.
void SceneUpgrade::callBackPopupGetRandCardGetNewTikoCard() {
    // Each payment is revealed once: the flag is taken down first, so a further call without a new
    // draw does nothing.
    if (!hasPendingDraw) return;
    hasPendingDraw = false;
    drawnType = pendingDraw.drawnType;
    for (int slot = 0; slot < kTikoSlotCount; ++slot)
        if (pendingDraw.newSlots[slot] && iconNew[slot]) iconNew[slot]->setVisible(true);
    for (int theme = 0; theme < kThemeCount; ++theme) {
        // The state before the spin can no longer be read from UserOptions, which has held the new
        // slots since payment, so it comes from the draw. False before and true after marks a
        // theme that this spin completed.
        themeDoneBefore[theme] = pendingDraw.themeDoneBefore[theme];
        themeDoneAfter[theme] = pendingDraw.themeDoneAfter[theme];
    }
    showPopupResult(true);
    refreshScrollViewIcon();
    refreshScrollViewList();
    refreshListType();
    refreshDanceCardCnt();
    spinPrice = 0;
}

void SceneUpgrade::refreshGetRandCardSumCoin() {
    const double v = giftUnits();
    // Only the display is capped: 3 units give a gauge of 30 and "(3/10)", while 25 units give 100
    // and "(10/10)" and stay stored as 25.
    const double shown = std::min(v, kGiftUnits);
    if (giftGauge) giftGauge->setCur(std::min(100.0, shown / kGiftUnits * 100));
    if (giftGaugeLabel) {
        char text[64];
        std::snprintf(text, sizeof text, "(%0.0lf/%d)", shown, static_cast<int>(kGiftUnits));
        giftGaugeLabel->setString(text);
    }
    setGetRandCardShowGift(shown >= kGiftUnits);
}

void SceneUpgrade::setGetRandCardShowGift(bool show) {
    // Called at each refresh with a full gauge; startGiftPreload ignores the call while a preload
    // is already held.
    if (show) startGiftPreload();
    if (giftHint) giftHint->setVisible(show);
    if (giftIcon) giftIcon->setVisible(show);
    // The button is hidden together with the icon, so it cannot be pressed while no gift is on
    // show.
    if (giftMenu) giftMenu->setVisible(show);
}

// Showing the popup replaces no bar but closing it does, so the label is tested before any layout
// is done.
void SceneUpgrade::getRandCardRefreshCoinBar() {
    if (gachaCoinBar.label()) gachaCoinBar.layout();
}

/*
 * Runs the dance card book: a side-scrolling view of card pages with page dots, coin bar, owned
 * count, animated dancers and popups. init loads the pictures first, then builds the nodes in an
 * order where later steps use members set by earlier ones. Each frame, update serves the popup
 * stack first and moves the glide and the dancers just when no popup is up. Touches feed that
 * loop: a quick swipe sets flingSpeed, which update slows down, while a short movement opens the
 * owned card under the finger. Card levels are read from UserOptions on demand, so the pictures
 * and the count must be refreshed after a level changes.
 */
#include "collection/SceneDanceList.h"

#include <string>
#include <vector>

#include "services/AppManager.h"
#include "app/Screens.h"
#include "services/BGMManager.h"
#include "collection/DanceCardArt.h"
#include "data/ResourceMap.h"
#include "data/SpriteCatalogue.h"
#include "data/SpriteManager.h"
#include "data/UserOptions.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/NotificationCenter.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "ui/ClickSound.h"
#include "ui/FrameLoop.h"
#include "ui/ImageButton.h"
#include "ui/ReducedEffects.h"
#include "ui/kEngineUtil.h"

using namespace engine;
namespace art = dance_card_art;

namespace {
// The uneven spellings are part of the paths handed to the loader, so change them only together
// with the files.
constexpr const char* kUpgradeSheets[] = {
    "SceneDanceCardDetail/Upgrade/upraged_common_effcet/cardUpgradeCommon.plist",
    "SceneDanceCardDetail/Upgrade/upraged_common_effcet/cardUpgradeCommon2.plist",
    "SceneDanceCardDetail/Upgrade/upgrade_success_effect/cardUpgradeSuccess.plist",
    "SceneDanceCardDetail/Upgrade/upgrade_success_effect/cardUpgardeSuccess2.plist",
    "SceneDanceCardDetail/Upgrade/upgrade_fail_effect/cardUpgradeFail.plist",
};
constexpr const char* kBookBack = "SceneDanceList/book_bg.png";
constexpr const char* kLight[] = {"SceneDanceList/book_bg_light1_100.png", "SceneDanceList/book_bg_light2_100.png"};
constexpr const char* kLightBar[] = {"SceneDanceList/book_bg_lightbar1.png", "SceneDanceList/book_bg_lightbar2.png"};
constexpr const char* kCardBar = "SceneDanceList/book_bar_card.png";
constexpr const char* kCardShade = "SceneDanceList/cardList/game_card_shadow.png";
constexpr const char* kPageDot = "SceneDanceList/book_icon_page.png";
constexpr const char* kPageDotOn = "SceneDanceList/book_icon_page_on.png";
constexpr const char* kBookCoinBar = "SceneUpgrade/chpage_bar_coin.png";
constexpr const char* kListLabelFont = "fonts/NanumGothicExtraBold.ttf";

constexpr int kListCardZ = 110;
constexpr float kLoopSeconds = 0.105f;
constexpr float kListFadeSeconds = 0.6f;


// Languages whose "Cards in hand" does not fit beside the count: the count moves into its place.
bool hidesHaveLabel(int language) {
    return language == ResourceMap::kEnglish || language == ResourceMap::kSpanish ||
           language == ResourceMap::kVietnamese || language == ResourceMap::kItalian;
}

LabelTTF* barLabel(const std::string& text) {
    return LabelTTF::create(text, kListLabelFont, 22, Size(370, 40), TextHAlignment::CENTER, TextVAlignment::CENTER);
}
}  // namespace

bool SceneDanceList::init() {
    if (!Layer::init()) return false;
    // Clears any request left from before, so that update reports a reward theme raised while the
    // book is open.
    UserOptions::getInstance()->setCheckRewardThemeMsg(false);
    addMarginFiller(this);

    loadPictures();
    // refreshDanceCardByIndex removes whatever non-null sprite it finds here, so these pointers
    // must be cleared before the first refresh.
    for (Sprite*& card : cardSprites) card = nullptr;
    for (Sprite*& shade : cardShadows) shade = nullptr;
    flingSpeed = 0;
    // Far above the 0.2 s flick limit, so a touch that ends without a recorded start cannot set
    // off a glide.
    touchTime = 999;
    pageCount = art::kPageCount;
    setTouchEnabled(true);

    initStatics();
    // The loops run on the sprites made by initStatics, so they come after it. loadPictures tests
    // the same setting; keep the two in step, or the second pictures are preloaded for nothing or
    // missed.
    if (!isReducedEffects()) {
        initLoops();
        initDanceMotion();
    }
    initLabels();

    initPopupDetail();
    initScrollViewList();
    initPageCnt();
    initPopupDetailUpgrade();
    initPopupMsg();
    initPopupTutorial();
    initMenuNormal();
    refreshCoin();
    // A position of 0 lights the first page's dot. The dots come from initPageCnt, just as the
    // count below needs the labels from initLabels.
    refreshPageCnt(Vec2(0, 0));
    refreshDanceCardCnt();
    initUpgradeEffects();
    initPopupStack();

    if (popupTutorial.isPending()) showPopupTutorial(true);
    scheduleUpdate();
    return true;
}

// The effect sheets and every picture the book shows at once, decoded together.
void SceneDanceList::loadPictures() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(
        std::vector<std::string>(std::begin(kUpgradeSheets), std::end(kUpgradeSheets)));
    std::vector<std::string> pictures = {kBookBack, kLight[0], kLightBar[0], kCardBar, kCardShade, kPageDot,
                                         kPageDotOn, kBookCoinBar, "SceneMenu/main_icon_coin.png",
                                         "SceneDanceList/setting_btn_cancle.png"};
    pictures.push_back(ResourceMap::getInstance()->getLocalizedImg("book_title_1"));
    UserOptions* options = UserOptions::getInstance();
    // The path depends on the card's present level, so an unowned secret card preloads its secret
    // picture, the same one refreshDanceCardByIndex will ask for.
    for (int id = 0; id < kDanceCardCount; ++id) pictures.push_back(art::cardPicture(id, options->getDanceCard(id)));
    if (!isReducedEffects()) {
        pictures.push_back(kLight[1]);
        pictures.push_back(kLightBar[1]);
        pictures.push_back(ResourceMap::getInstance()->getLocalizedImg("book_title_2"));
        for (int i = 0; i < SpriteCatalogue::bookFrameCount(); ++i) {
            pictures.push_back(SpriteCatalogue::bookFramePath(i));
            pictures.push_back(SpriteCatalogue::bookCatFramePath(i));
        }
    }
    TextureCache::getInstance()->preloadImages(pictures);
}

void SceneDanceList::initStatics() {
    placeSprite(this, imageSprite(kBookBack), 360, 590, 0);
    bookLight = placeSprite(this, imageSprite(kLight[0]), 360, 982, 0, Vec2(0.5f, 0));
    const std::string title = ResourceMap::getInstance()->getLocalizedImg("book_title_1");
    bookTitle = placeSprite(this, imageSprite(title.c_str()), 360, 982, 0, Vec2(0.5f, 0));
    bookLightBar = placeSprite(this, imageSprite(kLightBar[0]), 360, 972, kHudZ);
    cardBar = placeSprite(this, imageSprite(kCardBar), 37, 13, kHudZ, Vec2(0, 0));
    CoinBarLook look;
    look.barPicture = kBookCoinBar;
    look.sparkleFormat = nullptr;
    coinBar.build(this, look);
}

// The light, the title and the light bar blink for ever, two pictures each.
void SceneDanceList::initLoops() {
    ResourceMap* texts = ResourceMap::getInstance();
    bookLight->runAction(imageLoop({kLight[0], kLight[1]}, kLoopSeconds));
    bookTitle->runAction(
        imageLoop({texts->getLocalizedImg("book_title_1"), texts->getLocalizedImg("book_title_2")}, kLoopSeconds));
    bookLightBar->runAction(imageLoop({kLightBar[0], kLightBar[1]}, kLoopSeconds));
}

void SceneDanceList::initLabels() {
    const Size bar = cardBar->getContentSize();
    // The bar is placed by its bottom left corner, so half its size is added to find the middle
    // that the labels are laid out around.
    const Vec2 centre(cardBar->getPositionX() + bar.width / 2, cardBar->getPositionY() + bar.height / 2);
    haveLabel = barLabel(ResourceMap::getInstance()->getStr("eLocalizeMsgHaveCard"));
    haveCountLabel = barLabel("");
    haveCountLabel->setColor(Color3B(255, 224, 0));
    haveTotalLabel = barLabel("");
    float countX = centre.x + 23, totalX = centre.x + 57;
    // Both numbers move 46 points left, from +23 and +57 to -23 and +11, so the gap of 34 between
    // them stays the same.
    if (hidesHaveLabel(ResourceMap::getInstance()->getNowLan())) {
        haveLabel->setVisible(false);
        countX = centre.x - 23;
        totalX = centre.x + 11;
    }
    haveLabel->setPosition(centre.x - 38, centre.y);
    haveCountLabel->setPosition(countX, centre.y);
    haveTotalLabel->setPosition(totalX, centre.y);
    addChild(haveLabel, kHudZ);
    addChild(haveCountLabel, kHudZ);
    addChild(haveTotalLabel, kHudZ);
}

void SceneDanceList::initScrollViewList() {
    bookContent = Layer::create();
    // Two pages of 720 make a content 1440 wide, twice the view, so the offset runs from 0 for the
    // first page to -720 for the second.
    bookContent->setContentSize(Size(float(pageCount * art::kPageWidth), 1280));
    // The cards need bookContent as their parent; without it refreshDanceCardByIndex returns at
    // once and the book stays empty.
    refreshDanceCard();
    bookView = ScrollView::create(Size(720, 1280), bookContent);
    bookView->setDirection(ScrollViewDirection::HORIZONTAL);
    bookView->setBounceable(false);
    bookView->setPosition(designPos(0, 0));
    addChild(bookView, kHudZ);
}

void SceneDanceList::refreshDanceCard() {
    for (int id = 0; id < kDanceCardCount; ++id) refreshDanceCardByIndex(id);
}

// Rebuilds one card from its saved level: the old sprite and shade are taken out and new ones
// added, with a shade just for a card not owned. An id out of range, or a call before the content
// layer exists, does nothing.
void SceneDanceList::refreshDanceCardByIndex(int id) {
    if (id < 0 || id >= kDanceCardCount || !bookContent) return;
    if (cardSprites[id]) cardSprites[id]->removeFromParentAndCleanup(true);
    if (cardShadows[id]) cardShadows[id]->removeFromParentAndCleanup(true);
    // An owned card returns below without making a new shade. Left uncleared, this pointer would
    // still name the removed sprite at the next refresh.
    cardShadows[id] = nullptr;
    const int level = UserOptions::getInstance()->getDanceCard(id);
    const Vec2 at = art::cardCentre(id);
    cardSprites[id] = imageSprite(art::cardPicture(id, level).c_str());
    cardSprites[id]->setPosition(at);
    bookContent->addChild(cardSprites[id], kListCardZ);
    if (art::isOwned(level)) return;
    cardShadows[id] = imageSprite(kCardShade);
    cardShadows[id]->setPosition(at);
    bookContent->addChild(cardShadows[id], kListCardZ);
}

void SceneDanceList::initPageCnt() {
    for (int page = 0; page < pageCount; ++page) {
        // Centres the row of dots on x = 360 with 33 points between them: two pages give 343.5 and
        // 376.5.
        const float x = 360 - (pageCount - 1) * 16.5f + page * 33;
        // Both dots of a page stand on the same spot, and refreshPageCnt shows one and hides the
        // other.
        pageIcons[page][0] = placeSprite(this, imageSprite(kPageDot), x, 44, kHudZ);
        pageIcons[page][1] = placeSprite(this, imageSprite(kPageDotOn), x, 44, kHudZ);
    }
}

void SceneDanceList::refreshPageCnt(const Vec2& position) {
    for (int page = 0; page < pageCount; ++page) {
        const bool current = art::isCurrentPage(page, position.x);
        pageIcons[page][0]->setVisible(!current);
        pageIcons[page][1]->setVisible(current);
    }
}

void SceneDanceList::refreshDanceCardCnt() {
    int owned = 0;
    // isOwned gives a bool, so each owned card adds 1 whatever its level.
    for (int id = 0; id < kDanceCardCount; ++id) owned += art::isOwned(UserOptions::getInstance()->getDanceCard(id));
    haveCountLabel->setString(std::to_string(owned));
    haveTotalLabel->setString("/ " + std::to_string(kDanceCardCount));
}

void SceneDanceList::refreshCoin() { coinBar.refresh(UserOptions::getInstance()->GetCoin()); }

void SceneDanceList::refreshCoinBar() { coinBar.layout(); }

void SceneDanceList::initDanceMotion() {
    SpriteManager* sprites = SpriteManager::getInstance();
    // The book's dancer on the right, the cat on the left. Plain calls, not a table
    // of member pointers: the sanitizer build misreads an index into such a table.
    const float xs[2] = {514, 207};
    const int counts[2] = {sprites->getBookMotionCnt(), sprites->getBookCatMotionCnt()};
    for (int k = 0; k < 2; ++k) {
        Preview& preview = previews[k];
        preview = Preview();
        // The cap keeps the loop below inside the preview's fixed arrays when the catalogue holds
        // more frames than they do.
        preview.count = std::min(counts[k], kPreviewFrames);
        for (int i = 0; i < preview.count; ++i) {
            const Vec2 at = designPos(xs[k], 981);
            Sprite* frame = k == 0 ? sprites->getSpBookMotion(i, this, at) : sprites->getSpBookCatMotion(i, this, at);
            frame->setAnchorPoint(Vec2(0.5f, 0));
            preview.frames[i] = frame;
            preview.durations[i] = k == 0 ? sprites->getBookTimeMotion(i) : sprites->getBookCatTimeMotion(i);
        }
        if (preview.count > 0) preview.frames[0]->setVisible(true);
    }
}

void SceneDanceList::initMenuNormal() {
    closeMenu = addImageButton(this, "SceneDanceList/setting_btn_cancle.png", "SceneDanceList/setting_btn_cancle_on.png",
                               designPos(659, 1117), kHudZ, [this](Ref* sender) { callBackClose(sender); });
}

// The upgrade's two effects, built once and idle: success over the card, failure
// moving up once its common opening has played.
void SceneDanceList::initUpgradeEffects() {
    SpriteManager* sprites = SpriteManager::getInstance();
    constexpr int kTypes[2] = {2, 3};
    constexpr int kCommonFrames = 18;
    for (int k = 0; k < 2; ++k) {
        UpgradeEffect& effect = upgradeEffects[k];
        effect.type = kTypes[k];
        effect.player.init();
        effect.player.count = std::min(sprites->getEffectCnt(effect.type), EffectAni::kMaxFrames);
        for (int i = 0; i < effect.player.count; ++i) {
            // The failure effect plays frames 0 to 17 at y = 656 and those from 18 on at 736; the
            // success effect stays at 656 throughout.
            const float y = effect.type == 3 && i >= kCommonFrames ? 736 : 656;
            effect.player.frames[i] = sprites->getSpEffect(effect.type, i, this, designPos(360, y), 231);
            effect.player.durations[i] = sprites->getTimeEffect(effect.type, i);
        }
    }
}

void SceneDanceList::initPopupStack() {
    // The stack closes the book through the same callback as the close button, but with no sender,
    // so callBackClose must not rely on its argument.
    popups.attach(this, [this] { callBackClose(nullptr); });
    popups.setBusy([this] { return isLeaving; });
}

void SceneDanceList::update(float dt) {
    // After a stall of more than a second the frame counts as 0.1 s, so the glide and the timers
    // don't leap ahead.
    if (dt > 1) dt = 0.1f;
    // A reward popup over the book stands on its stack like the book's own popups.
    if (popups.runCheckBackKey()) return;
    UserOptions* options = UserOptions::getInstance();
    if (options->getCheckRewardThemeMsg()) {
        // The flag is cleared after the call, so the message is shown once and not again on the
        // next frame.
        setCheckRewardTheme();
        options->setCheckRewardThemeMsg(false);
    }
    runCheckHostAnswers(dt);
    // This has to stand before the popup test: a running upgrade counts as a popup, so below that
    // test its effect would never advance.
    if (isUpgradeShowing) runcheckUpgradeEffect(dt);
    if (getIsPopupShowing()) return;
    // Counts the time since the last touch began. ccTouchesBegan sets it to 0 and ccTouchesEnded
    // reads it to judge a flick.
    touchTime += dt;
    runCheckGlide(dt);
    for (Preview& preview : previews) runCheckPreview(preview, dt);
}

// The book asks the host for no advert: an answer arriving here belongs to no one.
void SceneDanceList::runCheckHostAnswers(float dt) {
    if (shareCooldown > 0) shareCooldown -= dt;
    popupAge += dt;
    UserOptions* options = UserOptions::getInstance();
    if (int video = options->getVedioFlag()) {
        log("SceneDanceList: advert answer %d arrived with no advert asked for; dropped", video);
        // Resetting the flag keeps the same answer from being logged again on every frame.
        options->setVedioFlag(0);
    }
}

void SceneDanceList::runCheckGlide(float dt) {
    if (flingSpeed == 0) return;
    // The speed is slowed before the move. At -2300 with dt = 0.1 it becomes -2250, and the
    // content shifts 225 points left.
    flingSpeed = art::slowedGlide(flingSpeed, dt);
    const Vec2 offset = bookView->getContentOffset();
    bookView->setContentOffset(Vec2(offset.x + dt * flingSpeed, offset.y));
    refreshPageCnt(bookContent->getPosition());
}

void SceneDanceList::runCheckPreview(Preview& preview, float dt) {
    // A preview with no frames stops here, before its arrays are read.
    if (preview.count == 0) return;
    preview.elapsed += dt;
    const int shown = preview.frame;
    // Moves on by one frame at most per call and carries the surplus time over: 0.12 s on a frame
    // of 0.10 s leaves 0.02 s for the next.
    if (preview.elapsed > preview.durations[shown]) {
        preview.frame = shown + 1;
        if (preview.frame >= preview.count) {
            preview.frame = 0;
            preview.elapsed = 0;
        }
        // This takes off the time of the frame just finished, not the new one. After a wrap
        // elapsed is already 0, so the result would be negative and the next line brings it back
        // to 0.
        preview.elapsed -= preview.durations[shown];
        if (preview.elapsed < 0) preview.elapsed = 0;
    }
    for (int i = 0; i < preview.count; ++i) preview.frames[i]->setVisible(i == preview.frame);
}

void SceneDanceList::onExit() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    Screen<SceneDanceList>::onExit();
}

bool SceneDanceList::getIsPopupShowing() const {
    // The touch handlers, the close button and update's glide share this test, so a new kind of
    // popup must be added here to block the book beneath it.
    return isDetailShowing || popupMsg.isShowing() || isUpgradeShowing || popupTutorial.isShowing();
}

void SceneDanceList::ccTouchesBegan(const TouchSet& touches, Event*) {
    if (touches.empty()) return;
    // The tap start is stored even under a popup, but the flick start and timer are left alone
    // there.
    tapStart = touches.front()->getLocation();
    if (getIsPopupShowing()) return;
    touchTime = 0;
    // Putting a finger down stops a running glide.
    flingSpeed = 0;
    flickStart = tapStart;
}

void SceneDanceList::ccTouchesMoved(const TouchSet&, Event*) {}

void SceneDanceList::ccTouchesEnded(const TouchSet& touches, Event*) {
    if (touches.empty() || getIsPopupShowing() || isLeaving) return;
    const Vec2 end = touches.front()->getLocation();
    // Start minus end is positive when the finger moved left. flickSpeed then returns a negative
    // speed, which moves the content left towards the next page.
    const float speed = art::flickSpeed(touchTime, flickStart.x - end.x);
    if (speed != 0) {
        flingSpeed = speed;
        refreshPageCnt(bookContent->getPosition());
    }
    // Tap and flick are tested separately, so a quick movement that passes both tests starts a
    // glide and may open a card as well.
    if (kEngineUtil::GetLength(tapStart, end) < kEngineUtil::kTapDistance) tapCard(end);
}

// The cards stand in the scrolled content: a card is hit where it shows now.
bool SceneDanceList::tapCard(const Vec2& at) {
    // Brings the touch into the view's own coordinates, to match the card boxes once they are
    // shifted by the content's position. With the content at -720, card 16 centred at 833 is hit
    // around 113.
    const Vec2 inView = at - bookView->getPosition();
    const float offsetX = bookContent->getPositionX();
    UserOptions* options = UserOptions::getInstance();
    for (int id = 0; id < kDanceCardCount; ++id) {
        if (!cardSprites[id]) continue;
        Rect box = cardSprites[id]->getBoundingBox();
        box.origin.x += offsetX;
        // Cards not owned are passed over, so a tap on a shaded card opens nothing.
        if (!box.containsPoint(inView) || options->getDanceCard(id) <= 0) continue;
        showCardDetail(id);
        return true;
    }
    return false;
}

void SceneDanceList::callBackClose(Ref*) {
    // Once leaving has begun, a second press is ignored, so the menu is not asked for twice.
    if (getIsPopupShowing() || isLeaving) return;
    playClickSound();
    leaveTo(ScreenId::Menu);
}

void SceneDanceList::leaveTo(ScreenId screen) {
    // Set before the screen change, so that touches and the close button are already dead during
    // the 0.6 s fade; clearing flingSpeed stops the glide for that time too.
    isLeaving = true;
    flingSpeed = 0;
    showScreen(screen, kListFadeSeconds);
}

// Reads the saved level on each call, so it is up to date right after an upgrade. selectedCard
// must hold a valid card id by then.
int SceneDanceList::selectedLevel() const { return UserOptions::getInstance()->getDanceCard(selectedCard); }

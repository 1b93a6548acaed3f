/*
 * Runs the screen of one dance game: builds the stage, rows, dancer and popups once, then steps
 * them each frame and routes touches. The rules sit in the GameRules base, which reaches this
 * class through its hooks. The popup stack settles which popup gets a touch, and the open flags
 * settle how far a frame gets: update is a ladder of early returns, so an open popup freezes the
 * dancer and the clock. The last part serves the automation face, which finds nodes and texts by
 * name and puts the game into chosen states.
 */
#include "game/GameLayer.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/ScreenLayout.h"
#include "data/SpriteManager.h"
#include "data/UserOptions.h"
#include "engine/AudioEngine.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "services/AppManager.h"
#include "ui/ReducedEffects.h"
#include "ui/RewardPopupMark.h"
#include "ui/kEngineUtil.h"

using namespace engine;

namespace {
const char* const kSheets[] = {
    "ScenePoupDanceSkill/effectCardShow/showCard1.plist",
    "ScenePoupDanceSkill/effectCardShow/showCard2.plist",
    "ScenePoupDanceSkill/effectCardShow/showCard3.plist",
    "ScenePoupDanceSkill/effectCardShow/showCard4.plist",
    "SceneGame/gameEffect1.plist",
    "SceneGame/mainBgEffect1.plist",
    "ScenePoupDanceSkill/danceInputEffect.plist",
    "SceneGame/Fever/gameFever1.plist",
    "SceneGame/Fever/gameFever2.plist",
};
// The card show's and the fever's sheets wait undecoded: their preloads decode
// them shortly before they show (DanceSkillPopup::prepareCardShow, startFeverPreload),
// so the game does not start holding every picture it may ever draw.
const std::vector<std::string> kSheetsHeldForLater = {
    "ScenePoupDanceSkill/effectCardShow/showCard1.plist", "ScenePoupDanceSkill/effectCardShow/showCard2.plist",
    "ScenePoupDanceSkill/effectCardShow/showCard3.plist", "ScenePoupDanceSkill/effectCardShow/showCard4.plist",
    "ScenePoupDanceSkill/danceInputEffect.plist",         "SceneGame/Fever/gameFever1.plist",
    "SceneGame/Fever/gameFever2.plist",
};
}  // namespace

// The rules get this object as their hooks while it is still being built. Until the base
// constructors are done, a hook call would not reach the overrides of this class.
GameLayer::GameLayer() : GameRules(this) {}

// The children go while the members still exist, so a child's cleanup can still reach the popups
// and effects held here.
GameLayer::~GameLayer() {
    unscheduleUpdate();
    removeAllChildrenWithCleanup(true);
    log("=====~GameLayer");
}

// Builds the screen in a fixed order. Popups attach to the stack before their own init steps, the
// card list comes before its name fonts, and the frame update is scheduled last, when everything
// it touches is in place.
bool GameLayer::init() {
    if (!Layer::init()) return false;
    UserOptions* options = UserOptions::getInstance();
    options->setCheckRewardThemeMsg(false);

    loadSheets();
    addMarginFiller(this);

    isVideoWait = false;
    isLeaving = false;
    // With nothing open the back key leaves for the menu, as the result's menu button.
    popups.attach(this, [this] { callBackPopupResultGotoMenu(nullptr); });
    popups.setBusy([this] { return isScreenWaiting(); });
    initGameOverPopup();
    initResultPopup();
    initItemPopups();
    initDanceSkillPopup();
    initRuleFieldsFirst();

    initCardList();
    // Reads cardList and cardCount, so it must follow initCardList.
    danceSkill.loadCardNameFonts(cardList, cardCount);

    for (int tier = 0; tier < 4; ++tier) feverCntByTier[tier] = bonusRateByTier[tier] = 0;
    initEffectPlayers();

    initRuleFieldsSecond();
    isMissMotion = isResumeShow = isResultShow = isDanceSkillShow = false;
    isGameOverShow = isItemSelectShow = isItemGuideShow = isTutorialShow = false;
    motionSlot = motionFrame = 0;
    motionElapsed = 0;
    setTouchEnabled(true);
    setMakeNextIconType();

    initStage();
    initHud();

    // Scale of each visible row, falling from row 0 to row 4: about 0.996, 0.689, 0.541, 0.474 and
    // 0.4. The table must have kVisibleRows entries.
    static const float kRowScale[kVisibleRows] = {269.0f / 270.0f, 186.0f / 270.0f, 146.0f / 270.0f,
                                                  128.0f / 270.0f, 0.4f};
    for (int k = 0; k < kVisibleRows; ++k) rowScale[k] = kRowScale[k];
    initIconList();
    initRowPositions();
    initIconListPos();

    initDancer();

    // Used without a null check, so one of the steps above must have created the sprite, and
    // initDancer comes first so that dancerPos is settled.
    feverDanceEffect->setPosition(designPos(dancerPos.x, dancerPos.y));
    refreshComboCnt();
    refreshGameBack(false);
    initAniBgLight();

    initPopupResume();
    initPopupAchivement();
    initPopupTutorial();
    initPopupMsg();
    showPopupItemSelect(true);
    // A key that was never written reads as 0 and shows the tutorial; a negative value keeps it
    // away. It opens after the item selection so that it lies on top of it.
    if (UserDefault::getInstance()->getIntegerForKey("tutorialItemSelect", 0) >= 0) showPopupTutorial(true, 0);

    scheduleUpdate();
    return true;
}

// The screen's sheets and the dancer's first motions, decoded together.
void GameLayer::loadSheets() {
    // Every sheet is named in the full list; those also in kSheetsHeldForLater are the ones left
    // undecoded.
    std::vector<std::string> sheets(std::begin(kSheets), std::end(kSheets));
    // -4 is the starting waitMotionId and -1, -3, -2 are the starting danceMotionIds, so a change
    // to those defaults must be repeated here.
    for (int id : {-5, -4, -1, -3, -2}) sheets.push_back(SpriteManager::getInstance()->getMotionSheet(id));
    SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(sheets, kSheetsHeldForLater);
}

// Collects the owned card ids from 0 to 23 and shuffles them. The list is never empty: with no
// card owned it holds just -1. With cards 3 and 7 owned the count is 2, -1 joins them, and three
// entries are shuffled. Since -1 is added only to a list of two or fewer, the count stays at 24 at
// most, within kMaxCards.
void GameLayer::initCardList() {
    UserOptions* options = UserOptions::getInstance();
    cardCount = 0;
    for (int id = 0; id < 24; ++id)
        if (options->getDanceCard(id) > 0) cardList[cardCount++] = id;
    seedRandomFromClock();
    if (cardCount <= 2) cardList[cardCount++] = -1;  // the basic dance every player has
    if (cardCount > 1) {
        for (int i = 0; i < cardCount; ++i) std::swap(cardList[i], cardList[randomBelow(cardCount)]);
    }
    // The cursor is 1-based, so the count itself stands for the last entry.
    cardCursor = cardCount;
}

bool GameLayer::reducedEffects() const { return isReducedEffects(); }

bool GameLayer::getIsPopupShow() const { return popups.isAnyOpen(); }

// An advert awaited, the screen leaving, or a scripted step of the mission (the
// card show, the success text, the fever title): no key and no touch belongs to
// anything then.
bool GameLayer::isScreenWaiting() const { return isVideoWait || isLeaving || isDanceCardInput; }

// The order of the checks is the rule here: flags from outside first, then decoded pictures,
// pause, popups, and the game itself last. Each return holds back everything below it for this
// frame.
void GameLayer::update(float dt) {
    UserOptions* options = UserOptions::getInstance();
    // Taken in the frame it arrives, or dropped; a received-character popup over
    // the game stands on its stack like the game's own popups.
    const bool backKey = popups.runCheckBackKey();
    // The request is cleared even when the result is not open, so it cannot fire later on another
    // result.
    if (options->getCheckRewardThemeMsg()) {
        if (isResultShow) setCheckGetAllMsg();
        options->setCheckRewardThemeMsg(false);
    }
    if (int video = options->getVedioFlag()) {
        AudioEngine::getInstance()->setBackgroundMusicVolume(1.0f);
        if (video == 1) {
            setVedioViewReard();
            options->setVedioFlag(0);
            // Drops a pause request raised while the advert was up; otherwise the pause popup
            // could open right after the reward.
            options->setPause(false);
        } else if (video == 2) {
            isVideoWait = false;
            // isVideoWait does not record which popup asked for the video, so both are told.
            itemPopup.videoClosed();
            gameOver.videoClosed();
            options->setVedioFlag(0);
        }
    }
    // Must stay below the video block: that block ends the wait, and a return above it would leave
    // the screen waiting for good.
    if (isVideoWait || isLeaving) return;

    // Collected above the isDanceCardInput return, so pictures decoded in the background are still
    // taken during the scripted steps of a mission.
    danceSkill.takeDecoded();
    result.takeDecoded();
    runcheckUpgradeEffect(dt);
    if (isItemSelectShow) runcheckItemSelectEffect(dt);
    // A pause request arriving during a scripted step is left set, and is handled in the first
    // frame after the step.
    if (isDanceCardInput) return;

    // With a popup already open the game stands still anyway, so the request is just cleared and
    // no pause popup is stacked on top.
    if (options->getPause()) {
        if (!getIsPopupShow()) showPopupResume(true);
        options->setPause(false);
        return;
    }
    if (backKey) return;
    // The tutorial may lie over another popup; returning here also stops that popup's clock, such
    // as the time for the direction input.
    if (isTutorialShow) return;

    if (isDanceSkillShow) runCheckPopupDanceSkillTime(dt);
    if (isResultShow) runCheckPopupResultBackEffect(dt);
    if (isGameOverShow) runCheckPopupGameOver(dt);
    // Asked again after the popup steps, because one of them may have closed its popup in this
    // frame. Play then goes on at once.
    if (getIsPopupShow()) return;

    // The dancer moves before the isWaitStart check, so he is already in motion while the game
    // time and the fever time still stand.
    runCheckDanceMotion(dt);
    if (isWaitStart) return;

    runCheckTImer(dt);
    if (runFeverCountdown(dt)) setFeverEnd();
}

// A touch goes to the top popup only; a popup over another blocks it itself.
void GameLayer::ccTouchesBegan(const TouchSet& touches, Event*) {
    // front() needs a non-empty set. Only the first touch counts; further fingers in the same
    // event are ignored.
    if (touches.empty() || isScreenWaiting()) return;
    const Vec2 point = touches.front()->getLocation();
    // Kept for ccTouchesEnded, which measures how far the finger has moved.
    touchBeginPos = point;
    danceSkill.clearPressed();
    const std::string top = popups.top();
    if (top == DanceSkillPopup::kName) clickDanceSkill(point);
    if (top == ItemSelectPopup::kName) clickItemSelectSetItem(point);
    // Once the time has run out the play field is frozen, popup or not.
    if (top.empty() && !isGameOver) resolveTap(TapPoint{point.x, point.y});
}

// The direction popup learns of the lift however far the finger travelled, while the player's own
// items react only to a tap that moved less than kTapDistance. A drag therefore selects nothing.
void GameLayer::ccTouchesEnded(const TouchSet& touches, Event*) {
    if (touches.empty() || isScreenWaiting()) return;
    const Vec2 point = touches.front()->getLocation();
    const float distance = kEngineUtil::getInstance()->GetLength(touchBeginPos, point);
    const std::string top = popups.top();
    if (top == DanceSkillPopup::kName) setDanceSkillFingerLift();
    if (distance < kEngineUtil::kTapDistance && top == ItemSelectPopup::kName) clickItemSelectMyItem(point);
}

// Observers are removed so that no notification is sent to a layer that has left the stage.
void GameLayer::onExit() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    Screen::onExit();
}

float GameLayer::canvasWidthForLanes() const { return AppManager::getInstance()->canvasWidth; }

// The middle of the lane's half of the canvas, at 35 percent of its height. On a 720 by 1280
// canvas, left gives (180, 448) and right gives (540, 448).
Vec2 GameLayer::laneTapPoint(int lane) const {
    AppManager* m = AppManager::getInstance();
    return Vec2(lane == LaneLeft ? m->canvasWidth * 0.25f : m->canvasWidth * 0.75f, m->canvasHeight * 0.35f);
}

namespace {
// The position in this table is the index into itemDisplay, so the order must match the item
// kinds.
const char* const kKindNames[kItemKindCount] = {"hat", "sunglasses", "stick", "shoes"};

// The kind of a "display-<kind>" name and the rest after it, or -1.
int displayKind(const std::string& name, std::string& rest) {
    static const std::string prefix = "display-";
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    for (int kind = 0; kind < kItemKindCount; ++kind) {
        const std::string kindName = kKindNames[kind];
        if (name.compare(prefix.size(), kindName.size(), kindName) != 0) continue;
        rest = name.substr(prefix.size() + kindName.size());
        // The kind must be followed by nothing or a dash: "display-hat-icon" gives kind 0 and
        // "-icon", while "display-hats" is refused. A refused name may still have written to rest,
        // so rest counts only when the result is not -1.
        if (rest.empty() || rest[0] == '-') return kind;
    }
    return -1;
}
}  // namespace

const Node* GameLayer::stageSetNode(const std::string& name) const {
    const bool fever = name.rfind("fever-", 0) == 0;
    if (!fever && name.rfind("normal-", 0) != 0) return nullptr;
    const StageSet& set = fever ? feverSet : normalSet;
    // 6 and 7 are the lengths of "fever-" and "normal-", so "fever-stage" leaves "stage".
    const std::string part = name.substr(fever ? 6 : 7);
    if (part == "background") return set.background;
    if (part == "stage") return set.stage;
    if (part == "upper-band") return set.upperBand;
    if (part == "top-effect") return set.topEffect;
    if (part == "floor-glow") return set.floorGlow;
    if (part == "spotlight") return set.spotlight;
    return nullptr;
}

// "fever-glow-stick" and "fever-dance" share their prefix with the fever stage set, so they are
// matched before stageSetNode, which would answer null for them.
const Node* GameLayer::ownNode(const std::string& name) const {
    if (name == "score") return scoreLabel;
    if (name == "combo") return comboLabel;
    if (name == "fever-glow-stick") return itemFeverEffect;
    if (name == "fever-dance") return feverDanceEffect;
    if (name == "card-shade") return danceCardShade;
    if (name == "combo-record") return achievementLayer;
    std::string rest;
    const int kind = displayKind(name, rest);
    if (kind >= 0) return rest.empty() ? itemDisplay[kind].frame : rest == "-icon" ? itemDisplay[kind].icon : nullptr;
    // Takes a single-digit row: "row-2-left" has '2' at index 4, the dash at 5 and the lane from
    // 6. The size check comes before name[5] is read.
    if (name.rfind("row-", 0) == 0 && name.size() > 5 && name[5] == '-') {
        const int row = name[4] - '0';
        const std::string lane = name.substr(6);
        if (row < 0 || row >= kVisibleRows || (lane != "left" && lane != "right")) return nullptr;
        return rowSprites[row][lane == "left" ? LaneLeft : LaneRight];
    }
    return stageSetNode(name);
}

// The first non-null answer wins, so a popup's node hides a screen node of the same name. A
// "reward-" name goes on to the others only when no reward popup is up.
const Node* GameLayer::namedNode(const std::string& name) const {
    if (name.rfind("reward-", 0) == 0)
        if (const ScreenFace* reward = rewardPopupFaceOver(this)) return reward->namedNode(name);
    if (const Node* node = itemPopup.namedNode(name)) return node;
    if (const Node* node = itemGuidePopup.namedNode(name)) return node;
    if (const Node* node = gameOver.namedNode(name)) return node;
    if (const Node* node = danceSkill.namedNode(name)) return node;
    if (const Node* node = result.namedNode(name)) return node;
    if (const Node* node = pausePopup.namedNode(name)) return node;
    if (const Node* node = gameTutorial.namedNode(name)) return node;
    if (const Node* node = ownNode(name)) return node;
    return gameMessage.namedNode(name);
}

// Unlike namedNode this picks one owner by prefix and does not try the next if that one has no
// such label. A label of the screen that does not exist reads as an empty string.
std::string GameLayer::labelText(const std::string& name) const {
    if (name == "score") return scoreLabel ? scoreLabel->getString() : std::string();
    if (name == "combo") return comboLabel ? comboLabel->getString() : std::string();
    std::string rest;
    const int kind = displayKind(name, rest);
    if (kind >= 0) {
        const LabelTTF* label = rest == "-0" ? itemDisplay[kind].labels[0] : rest == "-1" ? itemDisplay[kind].labels[1] : nullptr;
        return label ? label->getString() : std::string();
    }
    if (name.rfind("reward-", 0) == 0) {
        const ScreenFace* reward = rewardPopupFaceOver(this);
        return reward ? reward->labelText(name) : std::string();
    }
    if (name.rfind("result-", 0) == 0) return result.labelText(name);
    if (name.rfind("item-", 0) == 0) return itemPopup.labelText(name);
    if (name.rfind("guide-", 0) == 0) return itemGuidePopup.labelText(name);
    if (name.rfind("tutorial-", 0) == 0) return gameTutorial.labelText(name);
    if (name.rfind("message-", 0) == 0) return gameMessage.labelText(name);
    return gameOver.labelText(name);
}

// Needed after rows is changed directly, since the sprites do not follow the rule data by
// themselves.
void GameLayer::stageRowsShown() {
    initIconList();
    initIconListPos();
}

bool GameLayer::isEffectRunning(int player) const {
    return player >= 0 && player < kEffectPlayers && effects[player].isRunning();
}

// Overwrites every entry but keeps the count and the cursor, so the next mission shows this card
// wherever the cursor stands.
void GameLayer::stageCards(int card) {
    for (int i = 0; i < cardCount; ++i) cardList[i] = card;
}

void GameLayer::stageFevers(const int counts[4], const int rates[4]) {
    for (int tier = 0; tier < 4; ++tier) {
        feverCntByTier[tier] = counts[tier];
        bonusRateByTier[tier] = rates[tier];
    }
}

GameFace::RowPlace GameLayer::rowPlace(int row, int lane) const {
    if (row < 0 || row >= kVisibleRows || (lane != LaneLeft && lane != LaneRight)) return {};
    return {laneCellPosition(row, lane), rowScale[row]};
}

// Derives the view from which frame sprites are visible, not from the motion state, so a wrongly
// shown frame can be detected. kShownAs must follow the order of MotionIndex.
GameFace::DancerView GameLayer::dancer() const {
    static const DancerView::Motion kShownAs[MotionKinds] = {DancerView::Stumble, DancerView::Waiting, DancerView::Basic,
                                                              DancerView::Basic,   DancerView::Basic,   DancerView::Card};
    DancerView view;
    for (int m = 0; m < MotionKinds; ++m) {
        for (int i = 0; i < motions[m].count; ++i) {
            if (!motions[m].frames[i] || !motions[m].frames[i]->isVisible()) continue;
            // Only the first visible frame is reported, but all are counted: two frames left
            // visible give framesShown 2.
            if (view.framesShown++ == 0) {
                view.shown = kShownAs[m];
                view.shownFrame = i;
            }
        }
    }
    view.stumbling = isMissMotion;
    view.basicSlot = motionSlot;
    view.cardDance = feverMotionId;
    view.cardFrames = motions[MotionCard].count;
    return view;
}

int GameLayer::bookedFevers(int tier) const { return tier >= 0 && tier < 4 ? feverCntByTier[tier] : 0; }

int GameLayer::bookedBonusRate(int tier) const { return tier >= 0 && tier < 4 ? bonusRateByTier[tier] : 0; }

// Lanes are 0 and 1, so 1 minus the wanted lane is the other one. The card replaces what row 0
// held there, and the returned lane tells the caller where to tap.
int GameLayer::stageDanceCard() {
    const int lane = 1 - wantedLane();
    rows[0][lane] = DanceCard;
    stageRowsShown();
    return lane;
}

// Zero seconds only sets the time and refreshes the stage; a positive time also turns the rows to
// fever.
void GameLayer::stageFever(float seconds) {
    feverTime = seconds;
    refreshGameBack(false);
    if (seconds > 0) setMakeAllFever();
}

// The card id is set before the preload starts, as startFeverPreload takes no argument. Without
// decodeAhead an existing preload is dropped, so the dance is then loaded with nothing prepared.
void GameLayer::stageFeverDance(int card, bool decodeAhead) {
    feverMotionId = card;
    if (decodeAhead)
        startFeverPreload();
    else
        feverDancePreload.reset();
}

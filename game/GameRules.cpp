/*
 * Plays a two-lane tapping game on plain numbers and tells the screen about it through hooks_. A
 * tap enters at resolveTap() and is judged against row 0 in clickGameIcon(); on success the queue
 * moves up one row and is refilled at its end when it runs low. Time drains in runCheckTImer() and
 * on a miss, steps and bonuses give some back, and zero leads to setGameOver(). The fields must be
 * initialised and setMakeNextIconType() called before the first tap.
 */
#include "game/GameRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "data/LevelManager.h"

namespace {
constexpr int kMaxRunLengthByLevel[] = {6, 4};
constexpr int kMaxRunLengthAbove = 3;
constexpr float kStepTime = 0.25f;
constexpr float kTimeBonusTime = 1.0f;
constexpr float kBaseMaxTime = 7.0f;
constexpr float kBaseFeverLength = 6.0f;
}  // namespace

namespace {
// The protected destructor of GameRulesHooks rules out a plain object of that type; this empty
// subclass allows one, and having no state it can be shared.
struct QuietHooks : GameRulesHooks {};
QuietHooks gQuietHooks;
}  // namespace

GameRules::GameRules(GameRulesHooks* hooks) : hooks_(hooks ? hooks : &gQuietHooks) {
    std::memset(rows, 0, sizeof rows);
    std::fill(std::begin(itemId), std::end(itemId), -1);
}

int GameRules::randomBelow(int n) { return n > 0 ? static_cast<int>(lrand48() % n) : 0; }

void GameRules::initRuleFields() {
    initRuleFieldsFirst();
    initRuleFieldsSecond();
}

void GameRules::initRuleFieldsFirst() {
    touchCnt = 0;
    timeBonusMaxCnt = 45 + randomBelow(46);
}

void GameRules::initRuleFieldsSecond() {
    std::memset(rows, 0, sizeof rows);
    rowCnt = 0;
    comboCnt = 0;
    bestComboCnt = 0;
    level = 0;
    timeBonusCnt = 0;
    danceCardCnt = 0;
    feverTime = 0;
    feverLength = kBaseFeverLength;
    score = 0;
    bananaPassCnt = 0;
    std::fill(std::begin(itemId), std::end(itemId), -1);
    isWaitStart = true;
    isGameOver = false;
    isContinueUsed = false;
    isDanceCardInput = false;
    // Both calls read itemId, and the first reads level too, so they come after the resets above.
    setDanceCardFireMaxCnt();
    refreshGameMaxTime();
}

// Appends two runs, the first with its correct cell on the left, the second on the right, so runs
// keep changing sides from one call to the next. A call adds at most 12 rows (6 + 6 at level 0);
// callBackMoveNext() asks at five or fewer, which stays far below kRowCapacity.
void GameRules::setMakeNextIconType() {
    const int maxRun = level < 2 ? kMaxRunLengthByLevel[level < 0 ? 0 : level] : kMaxRunLengthAbove;
    int good = LaneLeft;
    int total = 0;
    int firstRun = 0;
    for (int run = 0; run < 2; ++run) {
        int n = 1 + randomBelow(maxRun);
        total += n;
        if (run == 0) firstRun = n;
        // A first run of 2 and a draw of 1 make 3, so the second run becomes 3. This can exceed
        // maxRun: 1 and then 2 at level 2 give a second run of 4.
        if (run == 1 && total <= 4) n = 5 - firstRun;  // the two runs make at least five rows
        for (int j = 0; j < n; ++j) {
            int32_t* row = rows[rowCnt + j];
            if (feverTime > 0) {
                // Fever rows are correct on both sides and leave the two counters as they were.
                row[0] = row[1] = Fever;
                continue;
            }
            ++timeBonusCnt;
            ++danceCardCnt;
            int32_t correct = Step;
            int32_t other = Banana;
            if (timeBonusCnt >= timeBonusMaxCnt) {
                timeBonusCnt = 0;
                timeBonusMaxCnt = 45 + randomBelow(46);
                correct = TimeBonus;
            }
            if (danceCardCnt >= danceCardMaxCnt) {
                danceCardCnt = 0;
                setDanceCardFireMaxCnt();
                other = DanceCard;
            }
            row[good] = correct;
            row[1 - good] = other;
        }
        rowCnt += n;
        good = 1 - good;
    }
}

// At rate 1 the interval is drawn from 126 to 210 rows. An item effect of 20 keeps 80 percent,
// 100.8 to 168, cut to 100 to 168.
void GameRules::setDanceCardFireMaxCnt() {
    float rate = LevelManager::getInstance()->getLevelDanceCardShowRate(level);
    float hi = rate * 210.0f;
    float lo = rate * 126.0f;
    if (itemId[Sunglasses] >= 0) {
        float keep = 100.0f - LevelManager::getInstance()->getItemEffectTime(itemId[Sunglasses]);
        hi = hi * keep / 100.0f;
        lo = lo * keep / 100.0f;
    }
    int low = static_cast<int>(lo);
    int high = static_cast<int>(hi);
    danceCardMaxCnt = low + randomBelow(high - low + 1);
}

void GameRules::refreshGameMaxTime() {
    maxTime = kBaseMaxTime;
    if (itemId[Hat] >= 0) maxTime += LevelManager::getInstance()->getItemEffectTime(itemId[Hat]);
    time = maxTime;
}

void GameRules::resolveTap(const TapPoint& point) {
    if (isWaitStart) {
        isWaitStart = false;
        hooks_->onFirstTap();
    }
    hooks_->onTapStopsLayerActions();
    clickGameIcon(point);
    // A miss can use up the time; that tap isn't added to touchCnt and can't raise the level.
    if (time <= 0) {
        setGameOver();
        return;
    }
    hooks_->onComboCountChanged();
    ++touchCnt;
    setCheckChangeGameMode();
}

void GameRules::clickGameIcon(const TapPoint& point) {
    if (!hooks_->hasRowZeroSprites()) return;
    const int lane = laneOfTap(point.x);
    const int32_t kind = rows[0][lane];
    switch (kind) {
        case Step:
        case Fever:
            time = std::min(time + kStepTime, maxTime);
            if (kind == Step) hooks_->onStepSuccessBurst();
            break;
        case TimeBonus:
            time = std::min(time + kTimeBonusTime, maxTime);
            break;
        case DanceCard:
            isDanceCardInput = true;
            hooks_->setStartDanceCardInput();
            break;
        case Banana:
        default:
            // A pass turns the banana into a correct tap: the break leads on to combo, score and
            // the next row. Without one the method returns early and row 0 stays for the next tap.
            if (bananaPassCnt > 0) {
                --bananaPassCnt;
                hooks_->onBananaPass(lane);
                break;
            }
            time = std::max(0.0f, time - LevelManager::getInstance()->getLevelMissReduceTime(level));
            comboCnt = 0;
            hooks_->onMiss();
            return;
    }
    ++comboCnt;
    if (comboCnt > bestComboCnt) bestComboCnt = comboCnt;
    score += 1.0;
    // Lowered before callBackMoveNext(), which compares it with kVisibleRows and appends at
    // rows[rowCnt]: 6 becomes 5 and triggers a refill.
    --rowCnt;
    hooks_->onCorrectTap(lane, kind);
    callBackMoveNext();
}

int GameRules::laneOfTap(float x) const { return x < hooks_->canvasWidthForLanes() * 0.5f ? LaneLeft : LaneRight; }

int GameRules::wantedLane() const {
    const int32_t left = rows[0][LaneLeft];
    if (left == Step || left == TimeBonus || left == Fever) return LaneLeft;
    const int32_t right = rows[0][LaneRight];
    if (right == Step || right == TimeBonus || right == Fever) return LaneRight;
    return left == DanceCard ? LaneLeft : LaneRight;
}

void GameRules::callBackMoveNext() {
    std::memmove(rows[0], rows[1], sizeof(rows[0]) * (kRowCapacity - 1));
    if (rowCnt <= kVisibleRows) setMakeNextIconType();
    hooks_->onQueueAdvanced();
}

void GameRules::setCheckChangeGameMode() {
    // touchCnt runs over the whole game and includes misses. A tap raises the level by one at
    // most, and 21 is the highest reached here.
    if (touchCnt > LevelManager::getInstance()->getLevelTouchNext(level) && level <= 20) ++level;
}

void GameRules::runCheckTImer(float dt) {
    if (feverTime <= 0) time -= dt * LevelManager::getInstance()->getLevelReduceTimeRate(level);
    if (time < 0) time = 0;
    hooks_->onTimeChanged();
    if (time <= 0) setGameOver();
}

bool GameRules::runFeverCountdown(float dt) {
    if (feverTime <= 0) return false;
    feverTime -= dt;
    return feverTime <= 0;
}

void GameRules::setGameOver() {
    if (isGameOver) return;
    isGameOver = true;
    if (!isContinueUsed) {
        // Spent when the offer is made, not when it is taken. continueAfterVideo() leaves it set,
        // so the next time-out opens the result.
        isContinueUsed = true;
        hooks_->showGameOverOffer();
    } else {
        hooks_->showResultNow();
    }
}

void GameRules::setMakeAllFever() {
    // Changes only rows already queued; later ones become Fever through feverTime, which isn't set
    // here.
    for (int r = 0; r < rowCnt && r < kRowCapacity; ++r) rows[r][0] = rows[r][1] = Fever;
    hooks_->onAllRowsFever();
}

void GameRules::continueAfterVideo() {
    isGameOver = false;
    time = maxTime;
}

void GameRules::applyPlayStart(const ItemChoice& choice) {
    // Copied first, because the steps below read itemId. kItemKindCount must be at least 4 for the
    // copy to fit.
    std::copy(std::begin(choice.itemId), std::end(choice.itemId), std::begin(itemId));
    if (itemId[Shoes] >= 0)
        bananaPassCnt = static_cast<int>(LevelManager::getInstance()->getItemEffectTime(itemId[Shoes]));
    refreshGameMaxTime();
    setDanceCardFireMaxCnt();
    feverLength = kBaseFeverLength;
    if (itemId[Stick] >= 0) feverLength += LevelManager::getInstance()->getItemEffectTime(itemId[Stick]);
}

#pragma once
#include <cstdint>

#include "data/Collectables.h"

// The content of one lane cell of a row.
enum IconKind : int32_t {
    Step = 0,
    Banana = 1,
    TimeBonus = 2,
    DanceCard = 3,
    Fever = 4,
};

enum Lane : int32_t {
    LaneLeft = 0,
    LaneRight = 1,
};

// A tap position in canvas points; the rules only compare its x with the middle.
struct TapPoint {
    float x = 0;
    float y = 0;
};

// The items chosen before a game, one id per kind (hat, sunglasses, glow stick,
// shoes), -1 for none: handed to the rules as a value when play starts.
struct ItemChoice {
    int32_t itemId[4] = {-1, -1, -1, -1};
};

// The moments of a game the screen reacts to. Every hook is quiet by default, so
// the rules also play on their own (tests, simulations).
class GameRulesHooks {
public:
    virtual float canvasWidthForLanes() const { return 720.0f; }
    virtual bool hasRowZeroSprites() const { return true; }
    virtual void onFirstTap() {}
    virtual void onTapStopsLayerActions() {}
    virtual void onStepSuccessBurst() {}
    // A dance card was tapped; isDanceCardInput is already set.
    virtual void setStartDanceCardInput() {}
    virtual void onBananaPass(int lane) {}
    virtual void onMiss() {}
    // A correct tap, before the queue advances: sound, combo pulse, score label, the row-0 flash.
    virtual void onCorrectTap(int lane, int kind) {}
    virtual void onQueueAdvanced() {}
    virtual void onComboCountChanged() {}
    virtual void onTimeChanged() {}
    virtual void showGameOverOffer() {}
    virtual void showResultNow() {}
    virtual void onAllRowsFever() {}

protected:
    ~GameRulesHooks() = default;
};

// The rules of one game: the queue of rows, the timer, combo, score, pace level
// and the counters that place time bonuses and dance cards. Plain numbers and a
// fixed array; the screen (GameLayer) derives from it and answers the hooks.
class GameRules {
public:
    static constexpr int kRowCapacity = 200;
    static constexpr int kVisibleRows = 5;

    // The hooks must outlive the rules; null plays with quiet hooks.
    explicit GameRules(GameRulesHooks* hooks = nullptr);

    // Creation values of every rule field; draws timeBonusMaxCnt and danceCardMaxCnt
    // and refills the timer. The queue is filled by the caller's first setMakeNextIconType().
    // The screen runs the two halves at two moments of its set-up.
    void initRuleFields();
    void initRuleFieldsFirst();
    void initRuleFieldsSecond();

    void setMakeNextIconType();
    void setDanceCardFireMaxCnt();
    void refreshGameMaxTime();
    // The whole tap on the play field, steps in order: first-tap handling, the
    // screen's action stop, clickGameIcon, the game-over check, combo label, tap
    // count, level check.
    void resolveTap(const TapPoint& point);
    void clickGameIcon(const TapPoint& point);
    void setCheckChangeGameMode();
    void runCheckTImer(float dt);
    // Returns true on the frame the fever ends.
    bool runFeverCountdown(float dt);
    void setGameOver();
    void setMakeAllFever();
    void callBackMoveNext();
    // Play goes on after a watched advert: full timer, everything else as it was.
    void continueAfterVideo();
    // The play button with the items chosen: banana passes from the shoes, the
    // hat's time, the card interval, and the fever length the glow stick gives.
    void applyPlayStart(const ItemChoice& choice);

    // Rule state (names as the game's own documentation gives them).
    int32_t rows[kRowCapacity][2];
    int rowCnt = 0;
    int touchCnt = 0;
    int comboCnt = 0;
    int bestComboCnt = 0;
    int level = 0;
    float maxTime = 7.0f;
    float time = 7.0f;
    int timeBonusCnt = 0;
    int timeBonusMaxCnt = 45;
    int danceCardCnt = 0;
    int danceCardMaxCnt = 126;
    float feverTime = 0;
    // The seconds a fever lasts in this game: 6, plus the glow stick's.
    float feverLength = 6.0f;
    double score = 0;
    int bananaPassCnt = 0;
    int itemId[kItemKindCount];
    bool isWaitStart = true;
    bool isGameOver = false;
    bool isContinueUsed = false;
    bool isDanceCardInput = false;

    // The lane a tap at canvas x falls in.
    int laneOfTap(float x) const;
    // The lane a correct tap of row 0 takes: its step, else its dance card.
    int wantedLane() const;

protected:
    // A random value in 0..n-1 from the 48-bit generator (seeded by the layer).
    static int randomBelow(int n);

private:
    GameRulesHooks* hooks_;

};

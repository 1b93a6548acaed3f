#pragma once
#include <cstdint>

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

// The rules of one game: the queue of rows, the timer, combo, score, pace level
// and the counters that place time bonuses and dance cards. Plain numbers and a
// fixed array; the screen (GameLayer) derives from it and answers the hooks.
class GameRules {
public:
    static constexpr int kRowCapacity = 200;
    static constexpr int kVisibleRows = 5;
    static constexpr int kItemKinds = 4;

    GameRules();
    virtual ~GameRules() = default;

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
    // The play button: banana passes from the shoes, the hat's time, the card interval.
    void applyPlayStart();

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
    double score = 0;
    int bananaPassCnt = 0;
    int itemId[kItemKinds];
    bool isWaitStart = true;
    bool isGameOver = false;
    bool isContinueUsed = false;
    bool isDanceCardInput = false;

protected:
    // A random value in 0..n-1 from the 48-bit generator (seeded by the layer).
    static int randomBelow(int n);

    // Screen hooks: the rules call them at the moments the screen reacts.
    virtual float canvasWidthForLanes() const { return 720.0f; }
    virtual bool hasRowZeroSprites() const { return true; }
    virtual void onFirstTap() {}
    virtual void onTapStopsLayerActions() {}
    virtual void onStepSuccessBurst() {}
    virtual void setStartDanceCardInput() { isDanceCardInput = true; }
    virtual void onBananaPass(int lane) {}
    virtual void onMiss() {}
    // A correct tap: sound, combo pulse, score label, the row-0 flash, then the advance.
    virtual void onCorrectTap(int lane, int kind) { callBackMoveNext(); }
    virtual void onQueueAdvanced() {}
    virtual void onComboCountChanged() {}
    virtual void onTimeChanged() {}
    virtual void showGameOverOffer() {}
    virtual void showResultNow() {}
    virtual void onAllRowsFever() {}
};

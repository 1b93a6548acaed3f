#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ResultCoins.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class Layer;
class Menu;
class Node;
class SheetPreload;
class Sprite;
class Texture2D;
}  // namespace engine
class PopupStack;

// The result of one game: it counts the play, pays the coins and keeps the best
// score once, then counts the labels up tier by tier (fevers, bonus percent,
// coins) and hands over to the combo record and the milestones. Replay, the menu
// and share leave from it.
class ResultPopup {
public:
    static constexpr const char* kName = "result";
    // The count's last stage: the combo record's coins join the coin label.
    static constexpr int kAchieveStage = 12;

    // What the game brings to its result.
    struct Play {
        double score = 0;
        int feverCntByTier[kLevelTiers] = {};
        int bonusRateByTier[kLevelTiers] = {};
    };

    struct Hooks {
        engine::Node* screen = nullptr;  // the game's layer: the shade and the best icon are its children
        PopupStack* stack = nullptr;
        bool* openFlag = nullptr;        // the screen's isResultShow
        std::function<bool()> isLeaving;
        // Called before replay or the menu replaces the screen.
        std::function<void()> leave;
        // The count's end (or its start, with nothing to count): the combo record and milestones.
        std::function<void()> handOver;
        // Once the result shows: the combo achievements.
        std::function<void()> checkAchievements;
        // The menu button: true when a milestone character shows first and the screen stays.
        std::function<bool()> showTutorialReward;
    };

    ResultPopup() = default;
    ~ResultPopup();
    ResultPopup(const ResultPopup&) = delete;
    ResultPopup& operator=(const ResultPopup&) = delete;

    void init(Hooks hooks);
    // Once per game: a second show does nothing, also after a close.
    void show(const Play& play);

    // The pictures its opening frame draws, for a result of this score: decoded
    // on a worker while the game's last seconds run, so that opening neither
    // decodes them nor makes their device copies. Started once until let go;
    // nothing once shown.
    void prepare(double score);
    // Once a frame: decoded pictures join the caches, held through the purge the
    // opening starts with, their device copies queued between frames.
    void takeDecoded();
    // The game plays on: what was prepared goes back to its files.
    void letGoOfPrepared();
    bool isPreparing() const { return preload_ != nullptr || !prepared_.empty(); }
    // Decoded and handed to the caches (letting go then waits for no worker).
    bool isPrepared() const { return preload_ == nullptr && !prepared_.empty(); }
    // The pictures the opening draws for this score and best score.
    static std::vector<std::string> picturesShown(double score, double best);
    // Takes the popup down (replay); the result stays paid.
    void close();
    bool isShowing() const { return layer != nullptr; }
    bool wasShown() const { return isResultShown; }
    // One step of the count-up.
    void step(float dt);

    // The buttons; the menu is also the back key, on the result and in play.
    void replay();
    void gotoMenu();
    void share();

    // The combo record's coins, counted at the last stage.
    void setAchieveCoins(double coins) {
        achieveCoins = coins;
        shownAchieveCoins = 0;
    }
    double getAchieveCoins() const { return achieveCoins; }
    double getShownAchieveCoins() const { return shownAchieveCoins; }
    int getCountStage() const { return countStage; }
    // The second before the count starts.
    bool isCountWaiting() const { return countDelay > 0; }
    // True once every tier is counted (at once for a score of 0).
    bool isCounted() const { return isResultShown && (play_.score == 0 || countStage == kAchieveStage); }
    double getShownCoins() const { return shownCoins; }
    double getTierCoins(int tier) const { return tier >= 0 && tier < kLevelTiers ? tierCoins[tier] : 0; }

    // The count's parts, by the game's documented names.
    void setPopupResultBest();
    void setPopupResultNor();
    void setPopupResultSad();
    void refreshPopupResultCardCnt(int tier);
    void refreshPopupResultCardPercent(int tier);
    void addEffectResultCardEffect(int tier);
    void callBackPopupResultCardEffectEnd() { isCardEffectRun = false; }
    void addEffectResultGetCoin(int tier);

    // "result-replay", "result-menu", "result-share", "result-best-icon",
    // "result-character", "result-board", "result-card-0" ... "-3", "result-layer".
    const engine::Node* namedNode(const std::string& name) const;
    // "result-score", "result-coins", "result-best", "result-count-0" ... "-3",
    // "result-percent-0" ... "-3".
    std::string labelText(const std::string& name) const;

private:
    void resetCount();
    void build();
    void payResultCoins();
    void setResultNewBest();
    void setResultBestLabel(double best);
    void animateCharacter(float offset, const std::vector<std::string>& frames, float secondsPerFrame);
    void handOverToAchievements();
    void showCoins();
    void countFevers(int tier);
    void countPercent(int tier);
    void countTierCoins(int tier);
    void countAchieveCoins();

    void holdDecoded();
    void releasePrepared();

    Hooks hooks_;
    Play play_;
    std::unique_ptr<engine::SheetPreload> preload_;
    std::vector<engine::Texture2D*> prepared_;  // held until the opening has its sprites
    bool isResultShown = false;

    double tierCoins[kLevelTiers] = {};
    int countStage = 0;
    float countTick = 0;
    float countDelay = 0;
    int shownFeverCnt[kLevelTiers] = {};
    int shownBonusRate[kLevelTiers] = {};
    double shownTierCoins[kLevelTiers] = {};
    double shownCoins = 0;
    double achieveCoins = 0;
    double shownAchieveCoins = 0;
    bool isCardEffectRun = false;

    // The shade and the best icon on the screen, the rest on the layer.
    engine::Layer* layer = nullptr;
    engine::Sprite* shade = nullptr;
    engine::Sprite* bestIcon = nullptr;
    engine::Sprite* board = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* cards[kLevelTiers] = {};
    engine::LabelTTF* countLabels[kLevelTiers] = {};
    engine::LabelBMFont* percentLabels[kLevelTiers] = {};
    engine::LabelBMFont* scoreLabel = nullptr;
    engine::LabelBMFont* coinLabel = nullptr;
    engine::LabelTTF* bestLabel = nullptr;
    engine::Menu* shareMenu = nullptr;
    engine::Menu* replayMenu = nullptr;
    engine::Menu* menuMenu = nullptr;
};

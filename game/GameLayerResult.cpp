#include <cstdio>
#include <string>
#include <vector>

#include "app/ScreenLayout.h"
#include "app/Screens.h"
#include "app/SharePicture.h"
#include "app/host/GameServiceIds.h"
#include "app/host/NativeUtils.h"
#include "data/UserOptions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/actions/Actions.h"
#include "game/GameLayer.h"
#include "game/PopupParts.h"
#include "game/ResultSteps.h"
#include "services/AppManager.h"
#include "services/BGMManager.h"
#include "ui/FrameLoop.h"
#include "ui/PopupShade.h"
#include "ui/ReducedEffects.h"

using namespace engine;

namespace {
constexpr int kShadeZ = 120;
constexpr int kBoxZ = 120;
constexpr int kLayerZ = 125;
constexpr int kContentZ = 126;
constexpr float kCardY = 392;
constexpr float kButtonY = 166;
constexpr const char* kLabelFont = "fonts/JELLEE-ROMAN.ttf";
constexpr const char* kMainMusic = "sound/bgmMain.mp3";

float tierX(int tier) { return 174.0f + 126.0f * tier; }

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Picture files "prefix<first>suffix" ... "prefix<last>suffix".
std::vector<std::string> numberedFiles(const char* prefix, int first, int last, const char* suffix) {
    std::vector<std::string> files;
    for (int i = first; i <= last; ++i) files.push_back(prefix + std::to_string(i) + suffix);
    return files;
}

// A character or badge that loops for ever; with reduced effects it holds its first frame.
void loopPictures(Sprite* sprite, const std::vector<std::string>& files, float secondsPerFrame) {
    if (isReducedEffects())
        sprite->runAction(imagesOnce({files.front()}, secondsPerFrame));
    else
        sprite->runAction(imageLoop(files, secondsPerFrame));
}

void resetResultCount(GameLayer& game) {
    game.achieveCoins = game.shownAchieveCoins = 0;
    game.countStage = 0;
    for (int tier = 0; tier < kLevelTiers; ++tier) {
        game.shownFeverCnt[tier] = game.shownBonusRate[tier] = 0;
        game.shownTierCoins[tier] = game.tierCoins[tier] = 0;
    }
    game.countTick = 0;
    game.countDelay = 1.0f;
}

void buildPopupResult(GameLayer& game) {
    ResultPopupNodes& nodes = game.resultNodes;
    Layer* layer = game.resultLayer;
    nodes.shade = createPopupShade();
    game.addChild(nodes.shade, kShadeZ);

    placeSprite(layer, imageSprite("ScenePopupResult/score_box.png"), 360, 256, kBoxZ, Vec2(0.5f, 0));
    nodes.board = placeSprite(layer, imageSprite("ScenePopupResult/score_board.png"), 360, 495, kContentZ,
                              Vec2(0.5f, 0));
    nodes.character = placeSprite(layer, imageSprite("ScenePopupResult/score_character.png"), 360, 0, kContentZ);
    placeSprite(layer, imageSprite("ScenePopupResult/score_title.png"), 360, 987, kContentZ);
    placeSprite(layer, imageSprite("ScenePopupResult/score_bar_best.png"), 474, 619, kContentZ);
    placeSprite(layer, imageSprite("ScenePopupResult/score_score.png"), 265, 668, kContentZ);
    placeSprite(layer, imageSprite("ScenePopupResult/score_coin.png"), 265, 549, kContentZ);

    for (int tier = 0; tier < kLevelTiers; ++tier) {
        const std::string card = "ScenePopupResult/score_card" + std::to_string(tier + 1) + ".png";
        nodes.cards[tier] = placeSprite(layer, imageSprite(card.c_str()), tierX(tier), kCardY, kContentZ);
        placeSprite(layer, imageSprite("ScenePopupResult/score_btn_card-count.png"), tierX(tier), 308, kContentZ);
        nodes.countLabels[tier] =
            placeBoxLabel(layer, "x 0", kLabelFont, 22, Size(95, 100), designPos(tierX(tier), 309), kContentZ);
        LabelBMFont* percent = LabelBMFont::create("", "ScenePopupResult/score_num.fnt");
        percent->setPosition(designPos(tierX(tier), 452));
        layer->addChild(percent, kContentZ);
        nodes.percentLabels[tier] = percent;
        if (game.bonusRateByTier[tier] >= 1) game.refreshPopupResultCardPercent(tier);
    }

    nodes.shareMenu = placeButton(layer, "ScenePopupResult/score_btn_share.png", "ScenePopupResult/score_btn_share_on.png",
                                  118, kButtonY, kContentZ, [&game](Ref* s) { game.callBackPopupResultShareGame(s); });
    nodes.replayMenu =
        placeButton(layer, "ScenePopupResult/score_btn_replay.png", "ScenePopupResult/score_btn_replay_on.png", 339,
                    kButtonY, kContentZ, [&game](Ref* s) { game.callBackPopupResultReplay(s); });
    nodes.menuMenu = placeButton(layer, "ScenePopupResult/score_btn_OK.png", "ScenePopupResult/score_btn_OK_on.png",
                                 528, kButtonY, kContentZ, [&game](Ref* s) { game.callBackPopupResultGotoMenu(s); });

    nodes.scoreLabel = LabelBMFont::create("0", "fonts/score_num.fnt");
    nodes.scoreLabel->setPosition(designPos(477, 680));
    layer->addChild(nodes.scoreLabel, kContentZ);
    nodes.coinLabel = LabelBMFont::create("0", "fonts/score_num.fnt");
    nodes.coinLabel->setPosition(designPos(477, 555));
    layer->addChild(nodes.coinLabel, kContentZ);
}

void payResultCoins(GameLayer& game) {
    const double earned = computeResultCoins(game.score, game.bonusRateByTier, game.tierCoins);
    game.shownCoins = game.score;
    game.resultNodes.scoreLabel->setString(withCommas(game.score));
    game.resultNodes.coinLabel->setString(withCommas(game.score));
    UserOptions* options = UserOptions::getInstance();
    options->setCoin(options->GetCoin() + earned);
    if (!options->saveData()) log("GameLayer: the result's %.0f coins are not saved yet", earned);
}

void setResultNewBest(GameLayer& game) {
    UserOptions::getInstance()->saveHighScore(game.score);

    Sprite* icon = placeSprite(&game, imageSprite("ScenePopupResult/score_icon_best.png"), 159, 721, kContentZ);
    loopPictures(icon, numberedFiles("ScenePopupResult/scroe_best/", 1, 5, "best_effect_100.png"), 0.1f);
    game.resultNodes.bestIcon = icon;
    if (NativeUtils::isSignedIn())
        NativeUtils::submitScore(GameServiceIds::scoreBoard, static_cast<int64_t>(game.score));
    else
        log("GameLayer: not signed in; the best score %.0f is kept on this device only", game.score);
}

void setResultBestLabel(GameLayer& game, double best) {
    LabelTTF* label = placeBoxLabel(game.resultLayer, formatted("Best Score %0.0f", best), kLabelFont, 18,
                                    Size(720, 100), designPos(474, 619), kContentZ);
    label->setColor(Color3B(90, 40, 0));
    game.resultNodes.bestLabel = label;
}

// The character stands on the board, the offset above its top, and loops its frames.
void animateResultCharacter(GameLayer& game, float offset, const std::vector<std::string>& frames,
                                   float secondsPerFrame) {
    Sprite* board = game.resultNodes.board;
    Sprite* character = game.resultNodes.character;
    character->setPosition(AppManager::getInstance()->canvasWidth * 0.5f,
                           board->getPositionY() + board->getContentSize().height + offset);
    loopPictures(character, frames, secondsPerFrame);
}
}  // namespace

void GameLayer::showResultNow() { showPopupResult(true); }

// Counts the play, pays the coins and keeps the best score, all once; the
// counting in runCheckPopupResultBackEffect only animates the labels.
void GameLayer::showPopupResult(bool show) {
    if (!show) {
        // This layer has shown its one result and pays nothing again.
        // The best icon goes too, so it does not hang alone over the fade.
        removeNode(resultNodes.shade);
        removeNode(resultNodes.bestIcon);
        removeNode(resultLayer);
        resultNodes = ResultPopupNodes{};
        popups.pop(kResultPopup);
        return;
    }
    if (isResultShown) return;
    isResultShown = true;
    popups.push({kResultPopup, [this] { callBackPopupResultGotoMenu(nullptr); }, &isResultShow});
    UserOptions* options = UserOptions::getInstance();
    options->countPlay();

    // The result's pictures are its own; the game's nodes keep the textures they hold.
    Director::getInstance()->purgeCachedData();
    isCardEffectRun = false;
    resultLayer = Layer::create();
    AudioEngine::getInstance()->stopBackgroundMusic();
    resetResultCount(*this);

    buildPopupResult(*this);
    payResultCoins(*this);
    const double stored = options->getHighScore();
    const bool isNewBest = score > stored;
    if (isNewBest) setResultNewBest(*this);
    setResultBestLabel(*this, isNewBest ? score : stored);

    if (score < 50)
        setPopupResultSad();
    else if (isNewBest)
        setPopupResultBest();
    else
        setPopupResultNor();
    // Nothing to count: the combo record and milestones come at once.
    if (score == 0) handOverToAchievements(*this);

    BGMManager::getInstance()->playEffect("sound/result_show.mp3");
    addChild(resultLayer, kLayerZ);
    options->setActionPopup(resultLayer);
    setCheckAcheivement();
}

void GameLayer::setPopupResultSad() {
    std::vector<std::string> frames = {
        "ScenePopupResult/score_sad/1score_character_sad_80.png",
        "ScenePopupResult/score_sad/2score_character_sad_80.png",
        "ScenePopupResult/score_sad/3score_character_sad_100.png",
        "ScenePopupResult/score_sad/4score_character_sad_150.png",
        "ScenePopupResult/score_sad/5score_character_sad_100.png",
        "ScenePopupResult/score_sad/6score_character_sad_100.png",
    };
    frames.insert(frames.end(), 5, "ScenePopupResult/score_sad/7score_character_sad_500.png");
    animateResultCharacter(*this, 124, frames, 0.11000001f);
}

void GameLayer::setPopupResultBest() {
    animateResultCharacter(*this, 124,
                           numberedFiles("ScenePopupResult/score_character_best/", 1, 8, "score_character_best_60.png"),
                           0.0775f);
}

void GameLayer::setPopupResultNor() {
    std::vector<std::string> frames = numberedFiles("ScenePopupResult/score_normal/", 1, 5, "score_character_normal_110.png");
    frames.push_back("ScenePopupResult/score_normal/6score_character_normal_130.png");
    animateResultCharacter(*this, 101, frames, 0.11166667f);
}

void GameLayer::callBackPopupResultReplay(Ref*) {
    if (isLeaving) return;
    BGMManager* music = BGMManager::getInstance();
    music->playEffect("sound/click.mp3");
    music->playBackgroundMusic(kMainMusic, true);
    isLeaving = true;
    showPopupResult(false);
    showScreen(ScreenId::GameRePlay, 0.3f);
}

// Also the back key, on the result and in play.
void GameLayer::callBackPopupResultGotoMenu(Ref*) {
    if (isLeaving) return;
    BGMManager* music = BGMManager::getInstance();
    music->playEffect("sound/click.mp3");
    // A milestone character shows first; the next press leaves.
    if (setCheckTutorialReward()) return;
    music->playBackgroundMusic(kMainMusic, true);
    isLeaving = true;
    showScreen(ScreenId::Menu, 0.6f);
}

void GameLayer::callBackPopupResultShareGame(Ref*) {
    if (isLeaving) return;
    BGMManager::getInstance()->playEffect("sound/click.mp3");
    shareRunningScene();
}

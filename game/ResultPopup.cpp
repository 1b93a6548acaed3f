/*
 * Runs the end-of-game result: show() pays the coins and stores a new best score at once, then
 * step() animates the labels. countStage drives the animation: 0 to 3 for fevers, 4 to 7 for
 * percents, 8 to 11 for tier coins and 12 for achievement coins, with one tier finished before the
 * next begins. Pictures can be decoded ahead through prepare() and takeDecoded(), and the popup's
 * hold on them ends once its sprites exist. Nodes hang under layer, except the shade, the best
 * icon and the coin effects, which are children of the screen.
 */
#include "game/ResultPopup.h"

#include <algorithm>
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
#include "engine/SheetPreload.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/actions/Actions.h"
#include "game/PopupParts.h"
#include "game/ResultSteps.h"
#include "services/AppManager.h"
#include "services/BGMManager.h"
#include "ui/FrameLoop.h"
#include "ui/ImageButton.h"
#include "ui/PopupShade.h"
#include "ui/PopupStack.h"
#include "ui/ReducedEffects.h"
#include "ui/ClickSound.h"

using namespace engine;

namespace {
// Box and content are children of layer, so there their z values order them only among themselves.
// Against the screen's other nodes it is the shade at 120, layer at 125, the best icon at 126 and
// the coin effects at 200 that count.
constexpr int kResultPopupShadeZ = 120;
constexpr int kResultPopupBoxZ = 120;
constexpr int kResultPopupLayerZ = 125;
constexpr int kContentZ = 126;
constexpr int kCoinEffectZ = 200;
constexpr float kCardY = 392;
constexpr float kButtonY = 166;
constexpr float kCoinX[kLevelTiers] = {153, 285, 414, 568};
constexpr const char* kResultPopupFont = "fonts/JELLEE-ROMAN.ttf";
constexpr const char* kResultPopupMusic = "sound/bgmMain.mp3";
constexpr float kCountStepSeconds = 0.03f;

// Stages of the count-up: fevers of each tier, then its bonus percent, then its
// coins; then the achievement coins.
constexpr int kFeverStage = 0;
// Each group is four stages wide, one for each tier, so the tier is countStage minus the group's
// start: stage 6 is the percent of tier 2. A different number of tiers would need these starts
// moved.
constexpr int kPercentStage = 4;
constexpr int kCoinStage = 8;

struct CardEffect {
    const char* folder;
    int first;
};
// Each tier's card flash, frames first..8.
constexpr CardEffect kCardEffects[kLevelTiers] = {
    {"ScenePopupResult/cardEffect_silver/", 0},
    {"ScenePopupResult/cardEffect_green/", 1},
    {"ScenePopupResult/cardEffect_orange/", 1},
    {"ScenePopupResult/cardEffect_gold/", 0},
};

// Tier 0 stands at design x 174 and the last, tier 3, at 174 + 378 = 552.
float tierX(int tier) { return 174.0f + 126.0f * tier; }

// The format must take exactly one double. Text longer than 63 characters is cut, not written past
// the buffer.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Picture files "prefix<first>suffix" ... "prefix<last>suffix".
std::vector<std::string> numberedFiles(const char* prefix, int first, int last, const char* suffix) {
    // Both ends are included: first 1 and last 5 give five names, and a last below first gives an
    // empty list.
    std::vector<std::string> files;
    for (int i = first; i <= last; ++i) files.push_back(prefix + std::to_string(i) + suffix);
    return files;
}

// A character or badge that loops for ever; with reduced effects it holds its first frame.
void loopPictures(Sprite* sprite, const std::vector<std::string>& files, float secondsPerFrame) {
    // files must not be empty, since the reduced path reads front().
    if (isReducedEffects())
        sprite->runAction(imagesOnce({files.front()}, secondsPerFrame));
    else
        sprite->runAction(imageLoop(files, secondsPerFrame));
}

std::vector<std::string> resultSadFrames() {
    std::vector<std::string> frames = {
        "ScenePopupResult/score_sad/1score_character_sad_80.png",
        "ScenePopupResult/score_sad/2score_character_sad_80.png",
        "ScenePopupResult/score_sad/3score_character_sad_100.png",
        "ScenePopupResult/score_sad/4score_character_sad_150.png",
        "ScenePopupResult/score_sad/5score_character_sad_100.png",
        "ScenePopupResult/score_sad/6score_character_sad_100.png",
    };
    // The last picture is listed five times, so the loop rests on it for five frame times. The
    // loop takes one time for all entries, so repeating an entry is how a pose lasts longer.
    frames.insert(frames.end(), 5, "ScenePopupResult/score_sad/7score_character_sad_500.png");
    return frames;
}

std::vector<std::string> resultBestFrames() {
    return numberedFiles("ScenePopupResult/score_character_best/", 1, 8, "score_character_best_60.png");
}

std::vector<std::string> resultNormalFrames() {
    std::vector<std::string> frames =
        numberedFiles("ScenePopupResult/score_normal/", 1, 5, "score_character_normal_110.png");
    frames.push_back("ScenePopupResult/score_normal/6score_character_normal_130.png");
    return frames;
}

std::vector<std::string> resultBestIconFrames() {
    return numberedFiles("ScenePopupResult/scroe_best/", 1, 5, "best_effect_100.png");
}

// Shared by show() and picturesShown(), so the character drawn and the pictures prepared follow
// the same limit: 49 is sad, 50 is not.
bool isResultSad(double score) { return score < 50; }

// Reads the tier from the end of a name: "result-card-2" gives 2. Exactly one digit from 0 to 3
// must follow the prefix, so "result-card-4" and "result-card-12" both give -1.
int tierOf(const std::string& name, const char* prefix) {
    const std::string p(prefix);
    if (name.size() != p.size() + 1 || name.compare(0, p.size(), p) != 0) return -1;
    const int tier = name.back() - '0';
    return tier >= 0 && tier < kLevelTiers ? tier : -1;
}
}  // namespace

std::string withCommas(double value) {
    char text[256];
    UserOptions::addComma(value, text, 0);
    return text;
}

// Pictures prepared for a result that was never shown are still retained here and need their
// matching release.
ResultPopup::~ResultPopup() {
    preload_.reset();
    releasePrepared();
}

void ResultPopup::init(Hooks hooks) {
    hooks_ = std::move(hooks);
    if (hooks_.openFlag) *hooks_.openFlag = false;
}

void ResultPopup::resetCount() {
    achieveCoins = shownAchieveCoins = 0;
    countStage = 0;
    for (int tier = 0; tier < kLevelTiers; ++tier) {
        shownFeverCnt[tier] = shownBonusRate[tier] = 0;
        shownTierCoins[tier] = tierCoins[tier] = 0;
    }
    countTick = 0;
    // step() uses this up first, so the numbers stand still for a second before they climb.
    countDelay = 1.0f;
}

// Counts the play, pays the coins and keeps the best score, all once; the
// counting in step() only animates the labels.
void ResultPopup::show(const Play& play) {
    // While the flag stands, a repeated call can neither count the play nor pay the coins again.
    // Without a screen nothing is marked as shown, so a later call can still succeed.
    if (isResultShown || !hooks_.screen) return;
    isResultShown = true;
    play_ = play;
    // The function in the entry is the back key's action, so that key does the same as the OK
    // button.
    if (hooks_.stack) hooks_.stack->push({kName, [this] { gotoMenu(); }, hooks_.openFlag});
    UserOptions* options = UserOptions::getInstance();
    options->countPlay();

    // The result's pictures are its own; the game's nodes keep the textures they hold,
    // and so does this popup the pictures prepared for it (still decoding: waited for).
    Director::getInstance()->purgeCachedData();
    // takeDecoded() asks isDecoded() first; that check is left out here because build() needs the
    // pictures now.
    if (preload_) holdDecoded();
    isCardEffectRun = false;
    layer = Layer::create();
    AudioEngine::getInstance()->stopBackgroundMusic();
    // Must run before build(), which prints the shown percents, and before payResultCoins(), which
    // fills tierCoins: a reset after that would wipe the amounts the count-up climbs to.
    resetCount();

    build();
    payResultCoins();
    // Read before setResultNewBest() overwrites it. The comparison is strict, so 500 against a
    // stored 500 is no new best.
    const double stored = options->getHighScore();
    const bool isNewBest = play_.score > stored;
    if (isNewBest) setResultNewBest();
    setResultBestLabel(isNewBest ? play_.score : stored);

    // Sad is tested first: a score of 40 that beats a best of 30 gets the sad character, though
    // the best icon and the new best label are still shown.
    if (isResultSad(play_.score))
        setPopupResultSad();
    else if (isNewBest)
        setPopupResultBest();
    else
        setPopupResultNor();
    // Nothing to count: the combo record and milestones come at once.
    if (play_.score == 0) handOverToAchievements();

    BGMManager::getInstance()->playEffect("sound/result_show.mp3");
    hooks_.screen->addChild(layer, kResultPopupLayerZ);
    options->setActionPopup(layer);
    // Its sprites hold what it draws; what the prepared guess did not need goes.
    releasePrepared();
    if (hooks_.checkAchievements) hooks_.checkAchievements();
}

// Mirrors what build() and the character choice in show() draw for this score and best. A picture
// added there belongs here too, or prepare() will not decode it ahead. The card flash and coin
// effect frames are not listed, as they come only with the count-up.
std::vector<std::string> ResultPopup::picturesShown(double score, double best) {
    std::vector<std::string> pictures = {
        kPopupShadePicture,
        "ScenePopupResult/score_box.png",
        "ScenePopupResult/score_board.png",
        "ScenePopupResult/score_character.png",
        "ScenePopupResult/score_title.png",
        "ScenePopupResult/score_bar_best.png",
        "ScenePopupResult/score_score.png",
        "ScenePopupResult/score_coin.png",
        "ScenePopupResult/score_btn_card-count.png",
        "ScenePopupResult/score_num.png",
        "fonts/score_num.png",
        "ScenePopupResult/score_btn_share.png",
        "ScenePopupResult/score_btn_share_on.png",
        "ScenePopupResult/score_btn_replay.png",
        "ScenePopupResult/score_btn_replay_on.png",
        "ScenePopupResult/score_btn_OK.png",
        "ScenePopupResult/score_btn_OK_on.png",
    };
    for (int tier = 0; tier < kLevelTiers; ++tier)
        pictures.push_back("ScenePopupResult/score_card" + std::to_string(tier + 1) + ".png");
    const bool isNewBest = score > best;
    if (isNewBest) {
        pictures.push_back("ScenePopupResult/score_icon_best.png");
        for (std::string& frame : resultBestIconFrames()) pictures.push_back(std::move(frame));
    }
    std::vector<std::string> frames =
        isResultSad(score) ? resultSadFrames() : isNewBest ? resultBestFrames() : resultNormalFrames();
    // unique() drops only neighbouring repeats, which is enough: the copies in the sad list stand
    // together at its end, so its eleven entries become seven pictures.
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    pictures.insert(pictures.end(), frames.begin(), frames.end());
    return pictures;
}

// The pictures already in memory (the game's own shade) are not decoded again.
void ResultPopup::prepare(double score) {
    // One preload at a time, and none once the result is up.
    if (isResultShown || isPreparing()) return;
    TextureCache* textures = TextureCache::getInstance();
    std::vector<std::string> pictures;
    // The stored best is read just as show() reads it, so the same score leads to the same
    // pictures as long as neither value changes in between.
    for (std::string& picture : picturesShown(score, UserOptions::getInstance()->getHighScore())) {
        const Texture2D* cached = textures->textureForKey(picture);
        // Being in the cache is not enough: a texture whose pixels are not resident is listed for
        // decoding as well.
        if (!cached || cached->getPixelState() != PixelState::Resident) pictures.push_back(std::move(picture));
    }
    if (pictures.empty()) return;  // nothing to decode: no worker for it
    preload_ = std::make_unique<SheetPreload>(std::vector<std::string>{}, std::move(pictures));
}

// Never waits: without a preload, or while one is still decoding, it does nothing, so it can be
// called repeatedly until the pictures are ready.
void ResultPopup::takeDecoded() {
    if (preload_ && preload_->isDecoded()) holdDecoded();
}

// Needs a preload, which both callers check. Each texture is retained once and listed in
// prepared_, and releasePrepared() gives back exactly that one reference. Dropping the preload at
// the end keeps the same pictures from being taken twice.
void ResultPopup::holdDecoded() {
    for (Texture2D* texture : preload_->addToCaches()) {
        texture->retain();
        prepared_.push_back(texture);
        Director::getInstance()->prepareOnDevice(texture);
    }
    preload_.reset();
}

void ResultPopup::letGoOfPrepared() {
    preload_.reset();
    // releasePrepared() has to come after this loop: it empties prepared_, and it drops the
    // references that keep the textures alive while their keys are read.
    for (Texture2D* texture : prepared_) TextureCache::getInstance()->letGoOfPicture(texture->getKey());
    releasePrepared();
}

void ResultPopup::releasePrepared() {
    for (Texture2D* texture : prepared_) texture->release();
    // Clearing the list makes a second call harmless; otherwise the destructor would release the
    // same textures again after show() had done so.
    prepared_.clear();
}

// The best icon goes too, so it does not hang alone over the fade.
void ResultPopup::close() {
    if (!isShowing()) return;
    removeNode(shade);
    removeNode(bestIcon);
    removeNode(layer);
    // These nodes were children of layer and went with it. Their pointers could dangle, and
    // namedNode(), labelText() and the refresh methods rely on null to tell that a node is gone.
    board = character = nullptr;
    for (int tier = 0; tier < kLevelTiers; ++tier) {
        cards[tier] = nullptr;
        countLabels[tier] = nullptr;
        percentLabels[tier] = nullptr;
    }
    scoreLabel = coinLabel = nullptr;
    bestLabel = nullptr;
    shareMenu = replayMenu = menuMenu = nullptr;
    if (hooks_.stack) hooks_.stack->pop(kName);
}

void ResultPopup::build() {
    Node* screen = hooks_.screen;
    shade = createPopupShade();
    screen->addChild(shade, kResultPopupShadeZ);

    placeSprite(layer, imageSprite("ScenePopupResult/score_box.png"), 360, 256, kResultPopupBoxZ, Vec2(0.5f, 0));
    // The anchor's y of 0 puts the board's position at its lower edge; animateCharacter() counts
    // on this when it adds the height to find the top.
    board = placeSprite(layer, imageSprite("ScenePopupResult/score_board.png"), 360, 495, kContentZ, Vec2(0.5f, 0));
    // The y of 0 is only a start: animateCharacter() sets the real place once show() has chosen
    // the mood.
    character = placeSprite(layer, imageSprite("ScenePopupResult/score_character.png"), 360, 0, kContentZ);
    placeSprite(layer, imageSprite("ScenePopupResult/score_title.png"), 360, 987, kContentZ);
    placeSprite(layer, imageSprite("ScenePopupResult/score_bar_best.png"), 474, 619, kContentZ);
    placeSprite(layer, imageSprite("ScenePopupResult/score_score.png"), 265, 668, kContentZ);
    placeSprite(layer, imageSprite("ScenePopupResult/score_coin.png"), 265, 549, kContentZ);

    for (int tier = 0; tier < kLevelTiers; ++tier) {
        const std::string card = "ScenePopupResult/score_card" + std::to_string(tier + 1) + ".png";
        cards[tier] = placeSprite(layer, imageSprite(card.c_str()), tierX(tier), kCardY, kContentZ);
        placeSprite(layer, imageSprite("ScenePopupResult/score_btn_card-count.png"), tierX(tier), 308, kContentZ);
        countLabels[tier] =
            placeBoxLabel(layer, "x 0", kResultPopupFont, 22, Size(95, 100), designPos(tierX(tier), 309), kContentZ);
        LabelBMFont* percent = LabelBMFont::create("", "ScenePopupResult/score_num.fnt");
        percent->setPosition(designPos(tierX(tier), 452));
        layer->addChild(percent, kContentZ);
        percentLabels[tier] = percent;
        // Tiers with a bonus start at "+0%", because resetCount() has already zeroed the shown
        // rate; the others start with an empty label.
        if (play_.bonusRateByTier[tier] >= 1) refreshPopupResultCardPercent(tier);
    }

    // The button callbacks hold this, so the popup must outlive the menus it builds.
    shareMenu = placeButton(layer, "ScenePopupResult/score_btn_share.png", "ScenePopupResult/score_btn_share_on.png",
                            118, kButtonY, kContentZ, [this](Ref*) { share(); });
    replayMenu = placeButton(layer, "ScenePopupResult/score_btn_replay.png",
                             "ScenePopupResult/score_btn_replay_on.png", 339, kButtonY, kContentZ,
                             [this](Ref*) { replay(); });
    menuMenu = placeButton(layer, "ScenePopupResult/score_btn_OK.png", "ScenePopupResult/score_btn_OK_on.png", 528,
                           kButtonY, kContentZ, [this](Ref*) { gotoMenu(); });

    scoreLabel = LabelBMFont::create("0", "fonts/score_num.fnt");
    scoreLabel->setPosition(designPos(477, 680));
    layer->addChild(scoreLabel, kContentZ);
    coinLabel = LabelBMFont::create("0", "fonts/score_num.fnt");
    coinLabel->setPosition(designPos(477, 555));
    layer->addChild(coinLabel, kContentZ);
}

// Pays the score and all tier coins in one sum before the counting begins, so leaving during the
// animation does not change what was paid. With score 250 and rates 10, 0, 20 and 0, the tiers
// give 25 and 50: 325 is paid, while the coin label starts at 250 and climbs. Achievement coins
// are not part of this sum.
void ResultPopup::payResultCoins() {
    const double earned = computeResultCoins(play_.score, play_.bonusRateByTier, tierCoins);
    shownCoins = play_.score;
    scoreLabel->setString(withCommas(play_.score));
    coinLabel->setString(withCommas(play_.score));
    UserOptions* options = UserOptions::getInstance();
    options->setCoin(options->GetCoin() + earned);
    // A failed save is only logged; the new total has already been handed to UserOptions, and the
    // result goes on.
    if (!options->saveData()) log("GameLayer: the result's %.0f coins are not saved yet", earned);
}

void ResultPopup::setResultNewBest() {
    UserOptions::getInstance()->saveHighScore(play_.score);

    Sprite* icon = placeSprite(hooks_.screen, imageSprite("ScenePopupResult/score_icon_best.png"), 159, 721, kContentZ);
    loopPictures(icon, resultBestIconFrames(), 0.1f);
    bestIcon = icon;
    // The best score is stored above whether or not anyone is signed in. The cast drops a
    // fraction, so 812.6 would be sent as 812.
    if (NativeUtils::isSignedIn())
        NativeUtils::submitScore(GameServiceIds::scoreBoard, static_cast<int64_t>(play_.score));
    else
        log("GameLayer: not signed in; the best score %.0f is kept on this device only", play_.score);
}

void ResultPopup::setResultBestLabel(double best) {
    LabelTTF* label = placeBoxLabel(layer, formatted("Best Score %0.0f", best), kResultPopupFont, 18, Size(720, 100),
                                    designPos(474, 619), kContentZ);
    label->setColor(Color3B(90, 40, 0));
    bestLabel = label;
}

// The character stands on the board, the offset above its top, and loops its frames.
void ResultPopup::animateCharacter(float offset, const std::vector<std::string>& frames, float secondsPerFrame) {
    // The x is the middle of the canvas; the y is the board's top plus the offset, so the
    // character follows the board if that is moved or its picture changes height.
    character->setPosition(AppManager::getInstance()->canvasWidth * 0.5f,
                           board->getPositionY() + board->getContentSize().height + offset);
    loopPictures(character, frames, secondsPerFrame);
}

// Eleven entries at 0.11 s make a loop of about 1.2 s, with the last picture filling some 0.55 s
// of it.
void ResultPopup::setPopupResultSad() { animateCharacter(124, resultSadFrames(), 0.11000001f); }

void ResultPopup::setPopupResultBest() { animateCharacter(124, resultBestFrames(), 0.0775f); }

void ResultPopup::setPopupResultNor() { animateCharacter(101, resultNormalFrames(), 0.11166667f); }

void ResultPopup::replay() {
    if (hooks_.isLeaving && hooks_.isLeaving()) return;
    BGMManager* music = BGMManager::getInstance();
    playClickSound();
    music->playBackgroundMusic(kResultPopupMusic, true);
    if (hooks_.leave) hooks_.leave();
    // Unlike gotoMenu(), which leaves the popup standing while the screens change, replay takes it
    // down before asking for the new game.
    close();
    showScreen(ScreenId::GameRePlay, 0.3f);
}

void ResultPopup::gotoMenu() {
    if (hooks_.isLeaving && hooks_.isLeaving()) return;
    BGMManager* music = BGMManager::getInstance();
    playClickSound();
    // A milestone character shows first; the next press leaves.
    if (hooks_.showTutorialReward && hooks_.showTutorialReward()) return;
    music->playBackgroundMusic(kResultPopupMusic, true);
    // A press that showed a reward has returned before this point, so the screen is not marked as
    // leaving and the button still works for the next press.
    if (hooks_.leave) hooks_.leave();
    showScreen(ScreenId::Menu, 0.6f);
}

void ResultPopup::share() {
    if (hooks_.isLeaving && hooks_.isLeaving()) return;
    playClickSound();
    shareRunningScene();
}

// Three ways lead here: a zero score in show(), a last tier without fevers in countFevers(), and
// the last tier's coins in countTierCoins(). The two counting ways set kAchieveStage before the
// call, so the stage is already final when the hook runs.
void ResultPopup::handOverToAchievements() {
    log("GameLayer: the result is counted; the combo record and milestones follow");
    if (hooks_.handOver) hooks_.handOver();
}

void ResultPopup::showCoins() {
    // close() clears the label but leaves isResultShown and countStage alone, so a later step()
    // can still arrive here without one.
    if (coinLabel) coinLabel->setString(withCommas(shownCoins));
}

// Stage t: one more fever of tier t on its count; when all are shown the card flashes.
void ResultPopup::countFevers(int tier) {
    // A tier without fevers skips its percent and coin stages too: tier 1 goes from stage 1
    // straight to stage 2. The last tier has no next one and goes on to the achievement stage.
    if (play_.feverCntByTier[tier] == 0) {
        if (tier == kLevelTiers - 1) {
            countStage = kAchieveStage;
            handOverToAchievements();
        } else {
            countStage = kFeverStage + tier + 1;
        }
        return;
    }
    shownFeverCnt[tier] += 1;
    refreshPopupResultCardCnt(tier);
    // The count was raised just above, so with three fevers this stage runs three times and moves
    // on during the third.
    if (shownFeverCnt[tier] < play_.feverCntByTier[tier]) return;
    countStage = kPercentStage + tier;
    // Set first: the effect's end clears it, and counting waits until then.
    isCardEffectRun = true;
    addEffectResultCardEffect(tier);
}

// Stage 4 + t: the tier's bonus percent climbs to its total.
void ResultPopup::countPercent(int tier) {
    // A bonus of 25 is shown as 10, 20, 21, 22, 23, 24 and 25. A step of 10 is taken only with
    // more than 10 left, so it cannot jump past the target.
    shownBonusRate[tier] += resultPercentStep(shownBonusRate[tier], play_.bonusRateByTier[tier]);
    refreshPopupResultCardPercent(tier);
    if (shownBonusRate[tier] < play_.bonusRateByTier[tier]) return;
    countStage = kCoinStage + tier;
    // Unlike the card flash, this effect sets no flag: the coins start counting while it is still
    // playing.
    addEffectResultGetCoin(tier);
}

// Stage 8 + t: the tier's coins join the coin label; then the next tier.
void ResultPopup::countTierCoins(int tier) {
    BGMManager::getInstance()->playEffect("sound/result_coin_effect.mp3");
    // Steps shrink near the target: 250 coins take 100 twice, 10 four times and 1 ten times. The
    // same step goes to the tier's own count, which decides when to stop, and to the running total
    // on the label.
    const double step = resultCountStep(tierCoins[tier] - shownTierCoins[tier]);
    shownTierCoins[tier] += step;
    shownCoins += step;
    showCoins();
    if (shownTierCoins[tier] < tierCoins[tier]) return;
    if (tier == kLevelTiers - 1) {
        countStage = kAchieveStage;
        handOverToAchievements();
    } else {
        countStage = kFeverStage + tier + 1;
    }
}

// Stage 12: the combo record's coins, once it has named them.
void ResultPopup::countAchieveCoins() {
    // No stage follows this one, so step() keeps coming back. Nothing moves while achieveCoins is
    // 0, and the climb starts whenever an amount is set, however late.
    if (achieveCoins > 0 && achieveCoins > shownAchieveCoins) {
        const double step = resultCountStep(achieveCoins - shownAchieveCoins);
        shownCoins += step;
        shownAchieveCoins += step;
        showCoins();
    }
    // Each reset makes the next step wait for more than 0.03 s again; at 60 frames a second that
    // is every second frame.
    countTick = 0;
}

void ResultPopup::step(float dt) {
    // During a card flash neither the delay nor the tick advances, so the count resumes exactly
    // where it stopped.
    if (!isResultShown || play_.score == 0 || isCardEffectRun) return;
    if (countDelay > 0) {
        countDelay -= dt;
        return;
    }
    // Past the first wait the tick is kept, so one step runs every frame until the
    // achievement coins, which reset it after each step.
    countTick += dt;
    if (countTick <= kCountStepSeconds) return;
    if (countStage < kPercentStage)
        countFevers(countStage - kFeverStage);
    else if (countStage < kCoinStage)
        countPercent(countStage - kPercentStage);
    else if (countStage < kAchieveStage)
        countTierCoins(countStage - kCoinStage);
    else
        countAchieveCoins();
}

void ResultPopup::refreshPopupResultCardCnt(int tier) {
    char text[32];
    std::snprintf(text, sizeof text, "x %d", shownFeverCnt[tier]);
    if (LabelTTF* label = countLabels[tier]) label->setString(text);
}

void ResultPopup::refreshPopupResultCardPercent(int tier) {
    char text[32];
    std::snprintf(text, sizeof text, "+%d%%", shownBonusRate[tier]);
    if (LabelBMFont* label = percentLabels[tier]) label->setString(text);
}

void ResultPopup::addEffectResultCardEffect(int tier) {
    const CardEffect& effect = kCardEffects[tier];
    std::vector<std::string> frames;
    for (int i = effect.first; i <= 8; ++i) frames.push_back(effect.folder + std::to_string(i) + ".png");
    Sprite* card = cards[tier];
    // With no card there is no action to end the wait, so the end is called directly; otherwise
    // isCardEffectRun would stay true and step() would stop counting for good.
    if (!card) {
        callBackPopupResultCardEffectEnd();
        return;
    }
    // The callback stands second in the sequence, so counting resumes only after the last frame
    // has had its time.
    card->runAction(
        Sequence::create(imagesOnce(frames, 0.13f), CallFunc::create([this] { callBackPopupResultCardEffectEnd(); })));
    BGMManager::getInstance()->playEffect("sound/Result_Card.mp3");
}

void ResultPopup::addEffectResultGetCoin(int tier) {
    std::vector<std::string> frames;
    // File numbers start at 1 and tiers at 0, so tier 2 plays score_effect_coin3-1 to
    // score_effect_coin3-4.
    for (int i = 1; i <= 4; ++i)
        frames.push_back("ScenePopupResult/getCoin/score_effect_coin" + std::to_string(tier + 1) + "-" +
                         std::to_string(i) + ".png");
    // The popup keeps no pointer to this sprite and close() does not remove it; RemoveSelf takes
    // it away after four frames of 0.12 s, about half a second.
    Sprite* coin =
        placeSprite(hooks_.screen, imageSprite(frames.front().c_str()), kCoinX[tier], kCardY + 50, kCoinEffectZ);
    coin->runAction(Sequence::create(imagesOnce(frames, 0.12f), RemoveSelf::create()));
}

const Node* ResultPopup::namedNode(const std::string& name) const {
    if (name == "result-replay") return imageButtonItem(replayMenu);
    if (name == "result-menu") return imageButtonItem(menuMenu);
    if (name == "result-share") return imageButtonItem(shareMenu);
    if (name == "result-best-icon") return bestIcon;
    if (name == "result-character") return character;
    if (name == "result-board") return board;
    if (name == "result-layer") return layer;
    // tierOf() gives -1 for a name that does not fit, so the array is never read outside its four
    // entries.
    if (int tier = tierOf(name, "result-card-"); tier >= 0) return cards[tier];
    return nullptr;
}

// An empty answer has three meanings: the name is unknown, the label is gone, or the label itself
// is empty, as a percent label is at first for a tier without a bonus.
std::string ResultPopup::labelText(const std::string& name) const {
    if (name == "result-score") return scoreLabel ? scoreLabel->getString() : std::string();
    if (name == "result-coins") return coinLabel ? coinLabel->getString() : std::string();
    if (name == "result-best") return bestLabel ? bestLabel->getString() : std::string();
    if (int tier = tierOf(name, "result-count-"); tier >= 0)
        return countLabels[tier] ? countLabels[tier]->getString() : std::string();
    if (int tier = tierOf(name, "result-percent-"); tier >= 0)
        return percentLabels[tier] ? percentLabels[tier]->getString() : std::string();
    return {};
}

/*
 * Builds the backdrop, lights, card shade and HUD, and switches between the normal look and the
 * fever look. Both sets of stage sprites are made once, on the same spots, and refreshGameBack
 * shows one and hides the other according to feverTime. It also rebuilds the time bar, whose
 * pictures differ between the two. onTimeChanged then moves the bar and uses the remaining time to
 * decide when the result's pictures are prepared or let go.
 */
#include <string>

#include "app/ScreenLayout.h"
#include "data/UserOptions.h"
#include "engine/LabelBMFont.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "game/GameLayer.h"
#include "services/AppManager.h"
#include "ui/FrameLoop.h"
#include "ui/PopupShade.h"
#include "ui/Progress.h"

using namespace engine;

namespace {
void place(Node* layer, Sprite* sprite, float x, float y, int z) { placeSprite(layer, sprite, x, y, z); }

// Frame names "prefix1suffix" ... "prefixNsuffix".
std::vector<std::string> numberedFrames(const char* prefix, int first, int last, const char* suffix) {
    // The last number is included: "main_bg_effect1_" with 1, 3 and ".png" gives three names,
    // ending in "main_bg_effect1_3.png". A first above last gives an empty list.
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(prefix + std::to_string(i) + suffix);
    return names;
}

// Of the timer's seven seconds: the result's pictures decode below the first
// and are let go above the second (apart, so a game near its end does not
// decode them again and again).
constexpr float kResultPrepareSeconds = 1.5f;
constexpr float kResultLetGoSeconds = 4.5f;
}  // namespace

// Leaves both sets visible on top of each other; refreshGameBack has to run before the stage looks
// right.
void GameLayer::initStage() {
    const float designTop = 1280.0f;

    normalSet.background = frameSprite("game_bg1.png");
    place(this, normalSet.background, 360, 590, 0);
    feverSet.background = frameSprite("game_feverbg_1.png");
    place(this, feverSet.background, 360, 590, 0);

    normalSet.stage = imageSprite("SceneGame/game_bg_stage.png");
    // Half the picture's height as y puts its lower edge at the bottom of the design area,
    // whatever its size.
    place(this, normalSet.stage, 360, normalSet.stage->getContentSize().height * 0.5f, 1);
    feverSet.stage = imageSprite("SceneGame/Fever/game_feverbg_stage.png");
    place(this, feverSet.stage, 360, feverSet.stage->getContentSize().height * 0.5f, 1);

    normalSet.topEffect = frameSprite("main_bg_effect1_1.png");
    // The upper edge sits 100 below the design top: a picture 200 high is centred at 1280 - 100 -
    // 100 = 1080.
    place(this, normalSet.topEffect, 360, designTop - 100 - normalSet.topEffect->getContentSize().height * 0.5f, 1);
    feverSet.topEffect = frameSprite("game_fever_light1.png");
    place(this, feverSet.topEffect, 360, designTop - 100 - feverSet.topEffect->getContentSize().height * 0.5f, 1);

    normalSet.spotlight = frameSprite("game_bg_stlight_1.png");
    // Anchored at the middle of its lower edge, so 519 is where the light's foot stands, not its
    // centre.
    normalSet.spotlight->setAnchorPoint(Vec2(0.5f, 0));
    place(this, normalSet.spotlight, 360, 519, 1);
    feverSet.spotlight = frameSprite("game_feverbar_stlight1.png");
    feverSet.spotlight->setAnchorPoint(Vec2(0.5f, 0));
    place(this, feverSet.spotlight, 360, 519, 1);

    const float glowX = AppManager::getInstance()->canvasWidth * 0.5f;
    // Read back from the spotlight, so the spotlight must be placed first; the glow's foot lies 84
    // below the spotlight's.
    const float glowY = normalSet.spotlight->getPositionY() - 84;
    normalSet.floorGlow = frameSprite("1basic_effect_80.png");
    normalSet.floorGlow->setAnchorPoint(Vec2(0.5f, 0));
    normalSet.floorGlow->setPosition(glowX, glowY);
    addChild(normalSet.floorGlow, 2);
    feverSet.floorGlow = frameSprite("1basic_effect_80.png");
    feverSet.floorGlow->setAnchorPoint(Vec2(0.5f, 0));
    feverSet.floorGlow->setPosition(glowX, glowY);
    addChild(feverSet.floorGlow, 2);

    normalSet.upperBand = frameSprite("game_bg_MB_1.png");
    place(this, normalSet.upperBand, 360, 968, 3);
    feverSet.upperBand = frameSprite("game_feverbg_MB_1.png");
    place(this, feverSet.upperBand, 360, 968, 3);

    sideLights[0] = imageSprite("SceneGame/game_bg_light_1.png");
    // One picture serves both sides. The left light is flipped, and 129 and 591 are each 231 from
    // the middle at 360.
    sideLights[0]->setFlipX(true);
    place(this, sideLights[0], 129, 996, 1);
    sideLights[1] = imageSprite("SceneGame/game_bg_light_1.png");
    place(this, sideLights[1], 591, 996, 1);

    feverDanceEffect = imageSprite("ScenePoupDanceSkill/game_effect_success1.png");
    feverDanceEffect->setVisible(false);
    // dancerPos is read here once, so it must be set before the stage is built.
    place(this, feverDanceEffect, dancerPos.x, dancerPos.y, 1);

    danceCardShade = createPopupShade();
    // Starts hidden and transparent; setStartDanceCardInput shows it and fades it in when a dance
    // card comes.
    danceCardShade->setVisible(false);
    danceCardShade->setOpacity(0);
    addChild(danceCardShade, kHudZ);

    // The loops run on sprites made above, so these two calls come last.
    initBackEffect();
    initFeverEffect();
}

void GameLayer::initHud() {
    comboSprite = imageSprite("SceneGame/game_CB.png");
    place(this, comboSprite, 360, 390, kHudZ);

    scoreLabel = LabelBMFont::create("0", "fonts/gamescore.fnt");
    const Size scoreSize = scoreLabel->getContentSize();
    // Adding half the size puts the label's lower left corner at 20, 1118. placeScoreLabel uses
    // the same 20 for each new score.
    scoreLabel->setPosition(designPos(20 + scoreSize.width * 0.5f, 1118 + scoreSize.height * 0.5f));
    addChild(scoreLabel, kHudZ);

    MenuItemImage* pause = MenuItemImage::create("SceneGame/game_btn_stop.png", "SceneGame/game_btn_stop_on.png",
                                                 [this](Ref* sender) { callBackMenu1(sender); });
    Menu* pauseMenu = Menu::create(pause);
    pauseMenu->setPosition(designPos(647, 1121));
    addChild(pauseMenu, kHudZ);

    comboLabel = LabelBMFont::create("0", "fonts/game_CBnum.fnt");
    // The height is taken from comboSprite, which must therefore be placed before this label.
    comboLabel->setPosition(AppManager::getInstance()->canvasWidth * 0.5f, comboSprite->getPositionY() + 62);
    addChild(comboLabel, kHudZ);
}

void GameLayer::initBackEffect() {
    // With reduced effects no loop starts and each sprite stays on the first frame it was created
    // with.
    if (reducedEffects()) return;
    normalSet.background->runAction(frameLoop({"game_bg1.png", "game_bg2.png"}, 0.155f));
    normalSet.topEffect->runAction(frameLoop(numberedFrames("main_bg_effect1_", 1, 3, ".png"), 0.31f / 3));
    normalSet.spotlight->runAction(frameLoop({"game_bg_stlight_1.png", "game_bg_stlight_2.png"}, 0.155f));
    normalSet.floorGlow->runAction(frameLoop(numberedFrames("", 1, 3, "basic_effect_80.png"), 0.25f / 3));
    normalSet.upperBand->runAction(frameLoop({"game_bg_MB_1.png", "game_bg_MB_2.png"}, 0.155f));
}

void GameLayer::initFeverEffect() {
    if (reducedEffects()) return;
    feverSet.background->runAction(frameLoop({"game_feverbg_1.png", "game_feverbg_2.png"}, 0.105f));
    feverSet.topEffect->runAction(frameLoop(numberedFrames("game_fever_light", 1, 4, ".png"), 0.31f / 3));
    feverSet.spotlight->runAction(frameLoop({"game_feverbar_stlight1.png", "game_feverbar_stlight2.png"}, 0.105f));
    feverSet.floorGlow->runAction(frameLoop(numberedFrames("", 1, 8, "fever_effect_70.png"), 0.08125f));
    feverSet.upperBand->runAction(frameLoop({"game_feverbg_MB_1.png", "game_feverbg_MB_2.png"}, 0.105f));
}

// Gives the side lights their blinking for normal play and hides them during fever. With reduced
// effects it returns before touching them, and their visibility is left to refreshGameBack.
void GameLayer::initAniBgLight() {
    if (reducedEffects()) return;
    const bool fever = feverTime > 0;
    for (Sprite* light : sideLights) {
        light->setVisible(!fever);
        if (!fever) {
            // Stops the loop of an earlier call, so repeated calls do not stack loops on the same
            // light.
            light->stopAllActions();
            light->runAction(imageLoop({"SceneGame/game_bg_light_1.png", "SceneGame/game_bg_light_2.png"}, 0.2f));
        }
    }
}

// The stage pictures are not in these lists; refreshGameBack switches them itself.
void GameLayer::applyStageLook(StageSet& shown, StageSet& hidden) {
    for (Sprite* s : {shown.background, shown.upperBand, shown.topEffect, shown.floorGlow, shown.spotlight})
        s->setVisible(true);
    for (Sprite* s : {hidden.background, hidden.upperBand, hidden.topEffect, hidden.floorGlow, hidden.spotlight})
        s->setVisible(false);
}

// The argument is ignored: feverTime alone decides the look, so it must be up to date before the
// call. Calling this again with the same state is harmless to the backdrop, as only the time bar
// is made anew.
void GameLayer::refreshGameBack(bool) {
    if (timeBarBack) timeBarBack->removeFromParentAndCleanup(true);
    if (timeBar) timeBar->removeFromParentAndCleanup(true);
    // Cleared at once because the removed sprites may be gone. If no new bar can be created,
    // timeBar stays null, which onTimeChanged checks for.
    timeBarBack = nullptr;
    timeBar = nullptr;

    const bool fever = feverTime > 0;
    feverSet.stage->setVisible(fever);
    normalSet.stage->setVisible(!fever);
    timeBarBack = imageSprite(fever ? "SceneGame/Fever/game_feverbar_bg.png" : "SceneGame/game_bar_bg259x26.png");
    place(this, timeBarBack, 360, 60, kHudZ);
    timeBar = Progress::create(fever ? "SceneGame/Fever/game_feverbar_gauge.png" : "SceneGame/game_bar_Egauge.png");
    if (timeBar) {
        timeBar->setPosition(timeBarBack->getPosition());
        timeBar->initProgress(100);
        // The bar counts in percent, so the rebuilt one carries on from the current time: 3.5 of 7
        // seconds sets it to 50. maxTime must not be zero.
        timeBar->setCur(time / maxTime * 100);
        addChild(timeBar, kHudZ);
    }

    // Reduced effects only stop the loops: the backdrop still shows fever or not.
    if (fever) {
        applyStageLook(feverSet, normalSet);
    } else {
        applyStageLook(normalSet, feverSet);
    }
    for (Sprite* light : sideLights) light->setVisible(!fever);
}

// The result's pictures decode while the last seconds run (and while the offer
// shows); a time bonus that pulls the game back lets them go once handed over,
// so a game that goes on does not hold them.
void GameLayer::onTimeChanged() {
    if (timeBar) timeBar->setCur(static_cast<double>(time / maxTime) * 100.0);
    // At 1.4 seconds the pictures are prepared; a bonus that lifts the time to 3 keeps them, and
    // one that lifts it to 4.6 lets them go. Below the first limit prepare is called on every
    // change, each time with the current score.
    if (time <= kResultPrepareSeconds)
        result.prepare(score);
    else if (time >= kResultLetGoSeconds && result.isPrepared())
        result.letGoOfPrepared();
}

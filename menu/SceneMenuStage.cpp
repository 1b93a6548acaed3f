/*
 * Sets up the main menu's stage: backdrop, light effects, coin bar, buttons and the dancing
 * mascot. Tables describe the nodes, buttons and loops, and short methods walk them, storing each
 * sprite through a member pointer so that the loops can find it again. initStage has to run before
 * the loops are started, since runLoops skips nodes that are still null. The loops run as engine
 * actions and stay off under reduced effects, while the mascot is stepped by runCheckMotion from
 * the time passed to it. Button presses go through one gate that looks at the popup stack first.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "data/SpriteManager.h"
#include "data/UserOptions.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/actions/Actions.h"
#include "menu/SceneMenu.h"
#include "services/AppManager.h"
#include "ui/FrameLoop.h"
#include "ui/ImageButton.h"
#include "ui/ReducedEffects.h"

using namespace engine;

namespace {
constexpr const char* kMascotSheet = "SceneMenu/mainChar/mainChar.plist";
constexpr const char* kEffectSheet = "SceneMenu/mainEffect.plist";
constexpr float kStageDesignTop = 1280;
constexpr int kStageZ = 0;

// Where a stage node sits: at a fixed y, on the bottom edge, or a distance below the top.
enum class Rest { At, OnBottom, BelowTop };

// One row per sprite. The member pointer names the SceneMenu field that receives it, so a new
// stage node needs a field and a row but no code in initStage.
struct StageNode {
    Sprite* SceneMenu::*node;
    const char* source;
    bool isFrame;  // a frame of the effect sheet, else a picture file
    Rest rest;
    float y;  // At: the centre's y; BelowTop: the top edge's distance from the design top
};

const StageNode kStage[] = {
    {&SceneMenu::menuBack, "SceneMenu/main_bg1.png", false, Rest::At, 590},
    {&SceneMenu::menuBack2, "SceneMenu/main_bg2.png", false, Rest::At, 640},
    {&SceneMenu::stageLights, "main_stlightpin_1.png", true, Rest::OnBottom, 0},
    {&SceneMenu::sideLights, "main_bg_side_light_1.png", true, Rest::BelowTop, 232},
    {&SceneMenu::backEffect3, "main_bg_effect3_1.png", true, Rest::BelowTop, 341},
    {&SceneMenu::backEffect2, "main_bg_effect2_1.png", true, Rest::BelowTop, 560},
    {&SceneMenu::backEffect1, "main_bg_effect1_1.png", true, Rest::BelowTop, 100},
};

struct ButtonRow {
    SceneMenu::MenuButton button;
    const char* normal;
    const char* pressed;
    float x, y;
    void (SceneMenu::*callback)(Ref*);
};

const ButtonRow kStageButtons[] = {
    {SceneMenu::kStart, "SceneMenu/main_btn_start.png", "SceneMenu/main_btn_start_on.png", 360, 304,
     &SceneMenu::callBackMenuStartGame},
    {SceneMenu::kCharacterBook, "SceneMenu/main_btn_character-book.png", "SceneMenu/main_btn_character-book_on.png",
     199, 174, &SceneMenu::callBackMenuBookList},
    {SceneMenu::kDanceCard, "SceneMenu/main_btn_dance-card.png", "SceneMenu/main_btn_dance-card_on.png", 307, 174,
     &SceneMenu::callBackMenuCardList},
    {SceneMenu::kRanking, "SceneMenu/main_btn_ranking.png", "SceneMenu/main_btn_ranking_on.png", 523, 174,
     &SceneMenu::callBackMenuRanking},
    {SceneMenu::kSetting, "SceneMenu/main_btn_setting.png", "SceneMenu/main_btn_setting_on.png", 659, 1117,
     &SceneMenu::callBackMenuSetting},
};

// The endless stage animations: a node, its frames (sheet frames or picture files), seconds per frame.
struct StageLoop {
    Sprite* SceneMenu::*node;
    std::vector<std::string> frames;
    bool isFrame;
    float secondsPerFrame;
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const std::vector<StageLoop>& frontLoops() {
    static const std::vector<StageLoop> loops = {
        {&SceneMenu::menuBack, {"SceneMenu/main_bg1.png", "SceneMenu/main_bg1-1.png"}, false, 0.155f},
        {&SceneMenu::stageLights, {"main_stlightpin_1.png", "main_stlightpin_2.png"}, true, 0.155f},
    };
    return loops;
}

const std::vector<StageLoop>& backLoops() {
    // Three frames at 0.10333333 and two at 0.155 both last 0.31 seconds, so the three back
    // effects repeat in step with each other and with the front loops. The side lights have their
    // own round of 0.2 seconds.
    static const std::vector<StageLoop> loops = {
        {&SceneMenu::backEffect1, {"main_bg_effect1_1.png", "main_bg_effect1_2.png", "main_bg_effect1_3.png"}, true,
         0.10333333f},
        {&SceneMenu::backEffect2, {"main_bg_effect2_1.png", "main_bg_effect2_2.png", "main_bg_effect2_3.png"}, true,
         0.10333333f},
        {&SceneMenu::backEffect3, {"main_bg_effect3_1.png", "main_bg_effect3_2.png"}, true, 0.155f},
        {&SceneMenu::sideLights, {"main_bg_side_light_1.png", "main_bg_side_light_2.png"}, true, 0.1f},
    };
    return loops;
}

// Starts a loop without stopping one already running. The mode switch keeps the two in turn:
// stopAllStageActions when reduced effects go on, this when they go off.
void runLoops(SceneMenu* menu, const std::vector<StageLoop>& loops) {
    for (const StageLoop& loop : loops) {
        Sprite* node = menu->*loop.node;
        if (!node) continue;
        node->runAction(loop.isFrame ? frameLoop(loop.frames, loop.secondsPerFrame)
                                     : imageLoop(loop.frames, loop.secondsPerFrame));
    }
}

// Every picture the stage, its loops and its buttons show, the sheets' among them,
// decoded together on several threads instead of one after another as each node asks.
void preloadStagePictures() {
    std::vector<std::string> pictures;
    for (const char* sheet : {kMascotSheet, kEffectSheet}) pictures.push_back(SpriteFrameCache::sheetPicturePath(sheet));
    // Sheet frames are left out here because their sheet's picture is already on the list. The
    // back loops consist of sheet frames alone, so they are not walked; a back loop made of
    // picture files would need adding.
    for (const StageNode& row : kStage)
        if (!row.isFrame) pictures.push_back(row.source);
    for (const StageLoop& loop : frontLoops())
        if (!loop.isFrame) pictures.insert(pictures.end(), loop.frames.begin(), loop.frames.end());
    for (const ButtonRow& row : kStageButtons) {
        pictures.push_back(row.normal);
        pictures.push_back(row.pressed);
    }
    // A sheet that cannot be read gives no path here and is reported as its frames load.
    pictures.erase(std::remove(pictures.begin(), pictures.end(), std::string()), pictures.end());
    TextureCache::getInstance()->preloadImages(pictures);
}

}  // namespace

void SceneMenu::initStage() {
    // The order matters: pictures are decoded first, then the sheets register their frames, and
    // only then can frameSprite find a frame by name.
    preloadStagePictures();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFiles({kMascotSheet, kEffectSheet});
    for (const StageNode& row : kStage) {
        Sprite* sprite = row.isFrame ? frameSprite(row.source) : imageSprite(row.source);
        const float half = sprite->getContentSize().height * 0.5f;
        // Turns the row's rule into a centre y. A BelowTop row with y 232 and a sprite 200 high
        // gives 1280 - 232 - 100 = 948, so its top edge is at 1048, which is 232 below 1280.
        // OnBottom uses half the height, which puts the lower edge at 0.
        const float y = row.rest == Rest::At ? row.y : row.rest == Rest::OnBottom ? half : kStageDesignTop - row.y - half;
        this->*row.node = placeSprite(this, sprite, 360, y, kStageZ);
    }

    coinBar.build(this);
    // These are shortcuts to parts the coin bar has just built, so they are fetched after build.
    // stopAllStageActions relies on coinEffect to still the sparkle.
    coinIcon = coinBar.icon();
    coinEffect = coinBar.sparkle();
    coinBarMiddle = coinBar.middle();
    coinBarEnd = coinBar.end();
    coinLabel = coinBar.label();
}

// The menu's own buttons do nothing while a popup stands on the stack (the
// tutorial lifts some of them above its shade) or while the menu is leaving.
void SceneMenu::pressMenuButton(void (SceneMenu::*callback)(Ref*), Ref* sender) {
    if (popups.isAnyOpen() || popups.isBusy()) return;
    (this->*callback)(sender);
}

void SceneMenu::initMenuNormal() {
    for (const ButtonRow& row : kStageButtons) {
        auto callback = row.callback;
        // Stored under the button's enum value, not the row number, because the tutorial looks the
        // buttons up by that value to lift them. The callback is wrapped in pressMenuButton; the
        // popups' own buttons are not, or they would be dead while their popup is open.
        menus[row.button] = addImageButton(this, row.normal, row.pressed, designPos(row.x, row.y), kHudZ,
                                           [this, callback](Ref* sender) { pressMenuButton(callback, sender); });
    }
}

void SceneMenu::runAllActions() {
    if (isReducedEffects()) return;
    runLoops(this, frontLoops());
    coinBar.startSparkle();
}

void SceneMenu::initBackEffect() {
    if (isReducedEffects()) return;
    runLoops(this, backLoops());
}

void SceneMenu::stopAllStageActions() {
    // Covers the nodes of both loop tables plus the coin sparkle. A node added to either table has
    // to be added here too, or it would keep moving under reduced effects.
    for (Sprite* node : {menuBack, stageLights, coinEffect, backEffect1, backEffect2, backEffect3, sideLights})
        if (node) node->stopAllActions();
}

void SceneMenu::refreshCoin() { coinBar.refresh(UserOptions::getInstance()->GetCoin()); }

void SceneMenu::refreshCoinBar() { coinBar.layout(); }

void SceneMenu::initMotion() {
    SpriteManager* sprites = SpriteManager::getInstance();
    AppManager* m = AppManager::getInstance();
    motionFrame = 0;
    motionElapsed = 0;
    // Capped at the size of the slot arrays, so extra frames from SpriteManager are not shown. The
    // unused slots are cleared below.
    motionCount = std::min(sprites->getMenuMotionCnt(), kMotionSlots);
    for (int i = 0; i < kMotionSlots; ++i) {
        motionSprites[i] = nullptr;
        motionTimes[i] = 0;
    }
    for (int i = 0; i < motionCount; ++i) {
        motionSprites[i] = sprites->getSpMenuMotion(i, this, Vec2(360 + m->marginLeft, 689 + m->marginBottom));
        motionTimes[i] = sprites->getMenuTimeMotion(i);
    }
    if (motionCount > 0 && motionSprites[0]) motionSprites[0]->setVisible(true);
}

// The mascot dances in update, so it keeps dancing with the stage at rest.
void SceneMenu::runCheckMotion(float dt) {
    // Without frames there is no time to compare with, and motionFrame would point at an empty
    // slot.
    if (motionCount == 0) return;
    motionElapsed += dt;
    // Moves on by one frame at most per call and carries the rest over: with 0.1 per frame, an
    // elapsed 0.12 shows the next frame with 0.02 already counted. After a long dt, the following
    // calls catch up one frame at a time.
    if (motionElapsed > motionTimes[motionFrame]) {
        const float shown = motionTimes[motionFrame];
        // After the last frame the dance restarts from zero. The subtraction below would then go
        // negative, and the max holds it at 0, so time left over is dropped at the end of a round.
        if (++motionFrame >= motionCount) {
            motionFrame = 0;
            motionElapsed = 0;
        }
        motionElapsed = std::max(0.0f, motionElapsed - shown);
    }
    for (int i = 0; i < motionCount; ++i)
        if (motionSprites[i]) motionSprites[i]->setVisible(i == motionFrame);
}

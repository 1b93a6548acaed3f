#include <cmath>
#include <string>
#include <vector>

#include "app/ScreenLayout.h"
#include "data/LevelManager.h"
#include "engine/Sprite.h"
#include "engine/actions/Actions.h"
#include "game/GameLayer.h"
#include "services/BGMManager.h"
#include "ui/FrameLoop.h"

using namespace engine;

namespace {
constexpr int kShadeZ = 120, kPopupZ = 125, kFlashZ = 200;
constexpr float kBoxX = 360, kBoxY = 670;
constexpr float kRedClockSeconds = 3.0f;

// Indexed by direction: 0 left, 1 up, 2 right, 3 down.
struct DirectionButton {
    const char* normal;
    const char* pressed;
    float x, y;
};
const DirectionButton kButtons[GameLayer::kDirections] = {
    {"ScenePoupDanceSkill/game_pop_btn_left.png", "ScenePoupDanceSkill/game_pop_btn_on_left.png", 236, 268},
    {"ScenePoupDanceSkill/game_pop_btn_up.png", "ScenePoupDanceSkill/game_pop_btn_on_up.png", 360, 392},
    {"ScenePoupDanceSkill/game_pop_btn_right.png", "ScenePoupDanceSkill/game_pop_btn_on_right.png", 484, 268},
    {"ScenePoupDanceSkill/game_pop_btn_down.png", "ScenePoupDanceSkill/game_pop_btn_on_down.png", 360, 144},
};

struct ArrowImages {
    const char* todo;
    const char* solved;
    const char* wrong;
    const char* glow;
};
const ArrowImages kArrows[GameLayer::kDirections] = {
    {"ScenePoupDanceSkill/game_pop_left.png", "ScenePoupDanceSkill/game_pop_left_s.png",
     "ScenePoupDanceSkill/game_pop_left_f.png", "ScenePoupDanceSkill/game_pop_effcet1_left.png"},
    {"ScenePoupDanceSkill/game_pop_up.png", "ScenePoupDanceSkill/game_pop_up_s.png",
     "ScenePoupDanceSkill/game_pop_up_f.png", "ScenePoupDanceSkill/game_pop_effcet1_up.png"},
    {"ScenePoupDanceSkill/game_pop_right.png", "ScenePoupDanceSkill/game_pop_right_s.png",
     "ScenePoupDanceSkill/game_pop_right_f.png", "ScenePoupDanceSkill/game_pop_effcet1_right.png"},
    {"ScenePoupDanceSkill/game_pop_down.png", "ScenePoupDanceSkill/game_pop_down_s.png",
     "ScenePoupDanceSkill/game_pop_down_f.png", "ScenePoupDanceSkill/game_pop_effcet1_down.png"},
};

// The input clock "00:SS:HH": eight cells cut from a glyph strip.
const char* const kClockStrips[2] = {"ScenePoupDanceSkill/game_time_white.png", "ScenePoupDanceSkill/game_time_red.png"};
const float kClockCellX[GameLayer::kClockCells] = {240, 280, 312, 352, 392, 424, 464, 504};
constexpr float kClockY = 924;
constexpr float kDigitWidth = 54, kGlyphHeight = 79, kSeparatorWidth = 32;
const float kSeparatorX[2] = {554, 605};
const char* const kPopupShade = "ScenePoupDanceSkill/pop_shade_bg720x1180.png";
const char* const kPopupBox = "ScenePoupDanceSkill/game_pop_box.png";
const char* const kFlash[2] = {"ScenePoupDanceSkill/game_pop_success_effect2.png",
                               "ScenePoupDanceSkill/game_pop_success_effect3.png"};
enum ClockCell { SecondsTens = 3, SecondsOnes = 4, HundredthsTens = 6, HundredthsOnes = 7 };

Rect digitRect(int digit) { return Rect(kDigitWidth * digit, 0, kDigitWidth, kGlyphHeight); }

Vec2 arrowPlace(int k) {
    const int column = k % 5, line = k / 5;
    return designPos(kBoxX - 220 + 108 * column, kBoxY + 64 - 124 * line);
}

void removeNode(Sprite*& sprite) {
    if (sprite) sprite->removeFromParentAndCleanup(true);
    sprite = nullptr;
}
}  // namespace

std::vector<std::string> GameLayer::danceSkillPopupPictures() {
    std::vector<std::string> pictures = {kPopupShade, kPopupBox, kClockStrips[0], kClockStrips[1], kFlash[0], kFlash[1]};
    for (const DirectionButton& b : kButtons) pictures.insert(pictures.end(), {b.normal, b.pressed});
    for (const ArrowImages& a : kArrows) pictures.insert(pictures.end(), {a.todo, a.solved, a.wrong, a.glow});
    return pictures;
}

void GameLayer::showPopupDanceSkill(bool show) {
    DanceSkillPopup& popup = danceSkillPopup;
    if (!show) {
        removeNode(popup.shade);
        removeNode(popup.box);
        for (Sprite*& arrow : popup.arrows) removeNode(arrow);
        for (auto& button : popup.buttons)
            for (Sprite*& look : button) removeNode(look);
        for (auto& cells : popup.clock)
            for (Sprite*& cell : cells) removeNode(cell);
        popups.pop(kDanceSkillPopup);
        pressedButton = -1;
        return;
    }
    if (isDanceSkillShow) return;

    inputIndex = 0;
    // The mission cannot be left: the back key is refused while it is up.
    popups.push({kDanceSkillPopup, {}, &isDanceSkillShow});
    danceCardShade->setOpacity(0);
    isInputRedTime = false;
    isInputAllOk = true;
    isMissionOver = false;
    inputTime = LevelManager::getInstance()->getLevelDanceInputTime(level);

    popup.shade = placeSprite(this, imageSprite(kPopupShade), 360, 640, kShadeZ);
    popup.shade->setScale(18, 32);
    popup.box = placeSprite(this, imageSprite(kPopupBox), kBoxX, kBoxY, kShadeZ);

    for (int d = 0; d < kDirections; ++d) {
        const DirectionButton& b = kButtons[d];
        popup.buttons[d][0] = placeSprite(this, imageSprite(b.normal), b.x, b.y, kPopupZ);
        popup.buttons[d][1] = placeSprite(this, imageSprite(b.pressed), b.x, b.y, kPopupZ);
        popup.buttons[d][1]->setVisible(false);
    }

    for (int look = 0; look < 2; ++look) {
        for (int c = 0; c < kClockCells; ++c) {
            Sprite* cell = placeSprite(this, imageSprite(kClockStrips[look]), kClockCellX[c], kClockY, kPopupZ);
            if (c == 2 || c == 5)
                cell->setTextureRect(Rect(kSeparatorX[c == 5], 0, kSeparatorWidth, kGlyphHeight));
            else
                cell->setTextureRect(digitRect(0));
            cell->setVisible(look == 0);
            popup.clock[look][c] = cell;
        }
    }
    refreshInputClock(inputTime);

    for (int& direction : inputSeq) direction = randomBelow(kDirections);
    for (int k = 0; k < kMissionInputs; ++k) {
        popup.arrows[k] = imageSprite(kArrows[inputSeq[k]].todo);
        popup.arrows[k]->setPosition(arrowPlace(k));
        addChild(popup.arrows[k], kPopupZ);
    }
}

// Whole seconds and hundredths of `seconds` in cells 3-4 and 6-7 of both clocks.
void GameLayer::refreshInputClock(float seconds) {
    const int s = static_cast<int>(seconds);
    const int h = static_cast<int>((seconds - s) * 100);
    const int digits[][2] = {{SecondsTens, s / 10 % 10}, {SecondsOnes, s % 10},
                             {HundredthsTens, h / 10 % 10}, {HundredthsOnes, h % 10}};
    for (auto& cells : danceSkillPopup.clock)
        for (const auto& digit : digits)
            if (cells[digit[0]]) cells[digit[0]]->setTextureRect(digitRect(digit[1]));
}

void GameLayer::clickDanceSkill(const Vec2& point) {
    DanceSkillPopup& popup = danceSkillPopup;
    const Vec2 local = convertToNodeSpace(point);
    int button = -1;
    for (int d = 0; d < kDirections && button < 0; ++d)
        if (popup.buttons[d][0] && popup.buttons[d][0]->getBoundingBox().containsPoint(local)) button = d;
    if (button < 0 || isMissionOver) return;

    pressedButton = button;
    popup.buttons[button][0]->setVisible(false);
    popup.buttons[button][1]->setVisible(true);

    if (inputIndex < kMissionInputs) {
        const Vec2 place = arrowPlace(inputIndex);
        addEffectDanceSkillClick(place);
        removeNode(popup.arrows[inputIndex]);
        const int expected = inputSeq[inputIndex];
        Sprite* answered = nullptr;
        if (button == expected) {
            BGMManager::getInstance()->playEffect("sound/danceInput_success.mp3");
            answered = imageSprite(kArrows[expected].glow);
            answered->runAction(imagesOnce({kArrows[expected].glow, kArrows[expected].solved}, 0.155f));
        } else {
            BGMManager::getInstance()->playEffect("sound/touch_fail.mp3");
            isInputAllOk = false;
            answered = imageSprite(kArrows[expected].wrong);
        }
        answered->setPosition(place);
        addChild(answered, kPopupZ);
        popup.arrows[inputIndex] = answered;
        ++inputIndex;
    }

    if (inputIndex >= kMissionInputs && isInputAllOk && !isDanceCardInput) {
        isDanceCardInput = true;
        isMissionOver = true;
        setPopupDanceSkillSuccess();
        BGMManager::getInstance()->playEffect("sound/danceInput_sAll.mp3");
    }
}

// The finger left the screen, wherever it is: every button shows its normal look
// again (a second finger may have pressed another), and a wrong input fails.
void GameLayer::setDanceSkillFingerLift() {
    for (auto& button : danceSkillPopup.buttons) {
        if (button[0]) button[0]->setVisible(true);
        if (button[1]) button[1]->setVisible(false);
    }
    pressedButton = -1;
    if (!isInputAllOk && !isMissionOver) {
        BGMManager::getInstance()->playEffect("sound/danceInput_fAll.mp3");
        setPopupDanceSkillFail();
    }
}

void GameLayer::runCheckPopupDanceSkillTime(float dt) {
    if (inputTime <= 0) return;
    const float shown = inputTime;
    inputTime -= dt;
    if (inputTime <= 0) {
        inputTime = 0;
        isInputAllOk = false;
        setPopupDanceSkillFail();
    }
    if (!isInputRedTime && inputTime <= kRedClockSeconds) {
        isInputRedTime = true;
        for (int c = 0; c < kClockCells; ++c) {
            if (danceSkillPopup.clock[0][c]) danceSkillPopup.clock[0][c]->setVisible(false);
            if (danceSkillPopup.clock[1][c]) danceSkillPopup.clock[1][c]->setVisible(true);
        }
    }
    refreshInputClock(shown);
}

void GameLayer::addEffectDanceSkillClick(const Vec2& point) {
    Sprite* flash = imageSprite(kFlash[0]);
    flash->setPosition(point);
    addChild(flash, kFlashZ);
    flash->runAction(Sequence::create(imagesOnce({kFlash[0], kFlash[1]}, 0.055f), RemoveSelf::create()));
}

Vec2 GameLayer::danceButtonTapPoint(int direction) const {
    const DirectionButton& b = kButtons[direction < 0 || direction >= kDirections ? 0 : direction];
    return convertToWorldSpace(designPos(b.x, b.y));
}

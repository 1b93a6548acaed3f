/*
 * Draws the two-lane rows of step icons and keeps their sprites in line with the rows data. Icons
 * are made first, then the row positions are worked out from their width, then the icons are
 * placed. A correct tap empties row 0, and onQueueAdvanced slides the other rows down one place
 * and adds a new one at the far end. rowSprites holds the icon of each cell, or null where there
 * is none.
 */
#include "app/ScreenLayout.h"
#include "data/UserOptions.h"
#include "engine/LabelBMFont.h"
#include "engine/Sprite.h"
#include "engine/actions/Actions.h"
#include "game/GameLayer.h"
#include "services/AppManager.h"
#include "services/BGMManager.h"

using namespace engine;

namespace {
constexpr int kRowZ = 11;
constexpr float kSlideSeconds = 0.09f;

struct IconImages {
    const char* normal;
    const char* pressed;
};
// Indexed by IconKind.
const IconImages kIconImages[] = {
    {"SceneGame/game_btn_2.png", "SceneGame/game_btn_on_2.png"},
    {"SceneGame/game_btn_1.png", "SceneGame/game_btn_on_1.png"},
    {"SceneGame/game_btn_4.png", "SceneGame/game_btn_on_4.png"},
    {"SceneGame/game_btn_5.png", "SceneGame/game_btn_on_5.png"},
    {"SceneGame/game_btn_3.png", "SceneGame/game_btn_on_3.png"},
};

// Where each visible row's left cell starts, before its picture's half width is added.
const Vec2 kRowBase[GameRules::kVisibleRows] = {{106, 117}, {35, 267}, {17, 373}, {31, 440}, {66, 493}};

// Guards the index into kIconImages: for a kind outside Step..Fever, getIconByType falls back to
// Banana and getPushIconByType to Fever.
bool knownKind(int kind) { return kind >= Step && kind <= Fever; }
}  // namespace

Sprite* GameLayer::getIconByType(int kind) {
    return Sprite::create(kIconImages[knownKind(kind) ? kind : Banana].normal);
}

Sprite* GameLayer::getPushIconByType(int kind) {
    return Sprite::create(kIconImages[knownKind(kind) ? kind : Fever].pressed);
}

// Can be called again, since an old icon is removed before its cell is refilled. The new icons
// have no position until initIconListPos runs.
void GameLayer::initIconList() {
    for (int row = kVisibleRows - 1; row >= 0; --row) {
        for (int lane = 0; lane < 2; ++lane) {
            if (rowSprites[row][lane]) rowSprites[row][lane]->removeFromParentAndCleanup(true);
            Sprite* icon = getIconByType(rows[row][lane]);
            addChild(icon, kRowZ);
            icon->setScale(rowScale[row]);
            rowSprites[row][lane] = icon;
        }
    }
}

void GameLayer::initRowPositions() {
    for (int k = 0; k < kVisibleRows; ++k) {
        // Needs the icons from initIconList, as the left one's width sets the offset. In row 0, a
        // width of 130 at scale 1 gives d = (130 - 30) * 0.5 = 50, so the cell is at 156, 167 in
        // design units. Without a sprite the width counts as 30 and d is 0.
        const float width = rowSprites[k][0] ? rowSprites[k][0]->getContentSize().width : 30.0f;
        const float d = (width - 30.0f) * rowScale[k] * 0.5f;
        rowPos[k] = designPos(kRowBase[k].x + d, kRowBase[k].y + d);
    }
}

Vec2 GameLayer::laneCellPosition(int row, int lane) const {
    if (lane == LaneLeft) return rowPos[row];
    // The right lane mirrors the left across the canvas: with a canvas 720 wide, a left cell at x
    // 156 has its partner at 564.
    return Vec2(AppManager::getInstance()->canvasWidth - rowPos[row].x, rowPos[row].y);
}

void GameLayer::initIconListPos() {
    for (int row = 0; row < kVisibleRows; ++row)
        for (int lane = 0; lane < 2; ++lane)
            if (rowSprites[row][lane]) rowSprites[row][lane]->setPosition(laneCellPosition(row, lane));
}

bool GameLayer::hasRowZeroSprites() const { return rowSprites[0][0] && rowSprites[0][1]; }

void GameLayer::setResetIconList() {
    for (int row = 0; row < kVisibleRows; ++row) {
        if (!rowSprites[row][0] || !rowSprites[row][1]) continue;
        for (int lane = 0; lane < 2; ++lane) {
            Sprite* icon = rowSprites[row][lane];
            // A slide still running would go on moving the icon after it is put in its cell, so
            // the actions are stopped first.
            icon->stopAllActions();
            icon->setOpacity(255);
            icon->setPosition(laneCellPosition(row, lane));
            icon->setScale(rowScale[row]);
        }
    }
}

// Both sprites of row 0 must exist, which hasRowZeroSprites tells; the tapped one is used here
// without a null check.
void GameLayer::onCorrectTap(int lane, int kind) {
    BGMManager::getInstance()->playEffect("sound/touch_success.mp3");
    addEffectGetCombo();
    placeScoreLabel();

    // Ends slides in progress, so the position read next is the resting cell and the tap effects
    // appear there.
    setResetIconList();
    const Vec2 tapped = rowSprites[0][lane]->getPosition();
    for (Sprite*& icon : rowSprites[0]) {
        icon->removeFromParentAndCleanup(true);
        icon = nullptr;
    }
    addEffectPushIcon(tapped, kind);
    if (feverTime > 0) {
        addEffectClickFever(tapped);
    } else {
        addEffectClick(tapped);
    }
}

void GameLayer::placeScoreLabel() {
    char text[256];  // what addComma may write
    UserOptions::addComma(score, text, 0);
    scoreLabel->setString(text);
    // Done after setString because the width changes with the text. Text 80 wide puts the label at
    // marginLeft + 60, and more digits move it further right.
    scoreLabel->setPositionX(AppManager::getInstance()->marginLeft + 20 + scoreLabel->getContentSize().width * 0.5f);
}

// Expects rows to hold the advanced queue already and row 0's sprites to be gone: its slots are
// overwritten below without removing what they held.
void GameLayer::onQueueAdvanced() {
    // A dance card among the rows made ahead: its show's sheets are decoded while it comes.
    bool cardComing = false;
    for (int row = 0; row < rowCnt && !cardComing; ++row) cardComing = rows[row][0] == DanceCard || rows[row][1] == DanceCard;
    danceSkill.prepareCardShow(cardComing);
    static const int kSlideZ[kVisibleRows] = {0, 16, 15, 14, 13};
    // Runs from the near rows to the far ones, so each row's slots are emptied before the row
    // behind moves into them.
    for (int row = 1; row < kVisibleRows; ++row) {
        if (!rowSprites[row][0] || !rowSprites[row][1]) continue;
        for (int lane = 0; lane < 2; ++lane) {
            Sprite* icon = rowSprites[row][lane];
            reorderChild(icon, kSlideZ[row]);
            icon->runAction(Spawn::create(MoveTo::create(kSlideSeconds, laneCellPosition(row - 1, lane)),
                                          ScaleTo::create(kSlideSeconds, rowScale[row - 1])));
            rowSprites[row - 1][lane] = icon;
            rowSprites[row][lane] = nullptr;
        }
    }
    const int last = kVisibleRows - 1;
    for (int lane = 0; lane < 2; ++lane) {
        Sprite* icon = getIconByType(rows[last][lane]);
        const Vec2 target = laneCellPosition(last, lane);
        icon->setScale(0.4f);
        icon->setOpacity(0);
        // The new icon starts 50 above its cell, small and transparent, and fades in as it drops
        // into place.
        icon->setPosition(target + Vec2(0, 50));
        addChild(icon, 12);
        icon->runAction(Spawn::create(MoveTo::create(kSlideSeconds, target), FadeIn::create(kSlideSeconds)));
        rowSprites[last][lane] = icon;
    }
}

void GameLayer::onAllRowsFever() {
    for (int row = 0; row < kVisibleRows; ++row) {
        for (int lane = 0; lane < 2; ++lane) {
            Sprite* old = rowSprites[row][lane];
            if (!old) continue;
            Sprite* icon = getIconByType(Fever);
            // Position, scale and z order come from the old icon as it is now, not from its cell,
            // so the swap does not make it jump even in the middle of a slide.
            icon->setPosition(old->getPosition());
            icon->setScale(old->getScaleX(), old->getScaleY());
            addChild(icon, old->getLocalZOrder());
            old->removeFromParentAndCleanup(true);
            rowSprites[row][lane] = icon;
        }
    }
}

// The two views of the 76 slots (the icon grid and the theme list), their reward
// elements, and the touches the layer sees beside the scroll views.
#include <algorithm>

#include "services/AppManager.h"
#include "collection/SceneUpgrade.h"
#include "collection/UpgradeParts.h"
#include "data/LevelManager.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "ui/FrameLoop.h"
#include "ui/Numbered.h"
#include "ui/Placement.h"
#include "ui/kEngineUtil.h"

using namespace engine;

namespace {
constexpr int kCellZ = 1;
constexpr int kNameZ = 110;
// One above the names, so the click hint lies over the theme name in the same column.
constexpr int kHintZ = 111;
constexpr Color3B kNameColour{170, 99, 92};
// Content coordinates run upwards from the bottom of the scroll layer, so the first row has the
// largest y: row 0 lies at 3811, row 2 at 3811 - 2 * 206 = 3399.
constexpr float kIconTop = 3811;
constexpr float kIconRowStep = 206;
constexpr float kIconLeft = 96;
constexpr float kIconColumnStep = 176;
constexpr float kRowTop = 3885;
// setMoveToDanceCardRewardByLine scrolls by a literal 210 for each theme, so the two values must
// be changed together.
constexpr float kRowStep = 210;
constexpr float kListLeft = 82;
constexpr float kListColumnStep = 139;
constexpr float kRewardX = 637;
constexpr float kRewardCardScale = 0.695f;

// These are compared with getNowLan and have to keep to its numbering.
constexpr int kKorean = 0, kEnglish = 1, kSpanish = 5, kFrench = 6, kItalian = 7, kVietnamese = 16;

bool contains(std::initializer_list<int> list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The grid's names, smaller where a language's name runs long.
float iconNameSize(int slot, int type) {
    // English, Spanish and Vietnamese choose by slot, French and Italian by type, so the numbers
    // in one case can't be copied to another. French tests type 56 first for its own size of 15;
    // types 21, 27 and 36 get 18 and the remaining ones 21.
    switch (ResourceMap::getInstance()->getNowLan()) {
        case kEnglish: return contains({8, 18, 32}, slot) ? 19 : 21;
        case kSpanish: return contains({3, 20, 21, 27, 64, 65, 67}, slot) ? 18 : 21;
        case kFrench: return type == 56 ? 15 : contains({21, 27, 36}, type) ? 18 : 21;
        case kItalian: return contains({20, 21, 27, 60}, type) ? 18 : 21;
        case kVietnamese: return contains({65, 67}, slot) ? 18 : 21;
        default: return 21;
    }
}

float listNameSize(int type) { return ResourceMap::getInstance()->getNowLan() == kFrench && type == 56 ? 13 : 15; }

float themeNameSize(int theme) {
    const int lan = ResourceMap::getInstance()->getNowLan();
    if (lan == kSpanish && contains({6, 9, 14}, theme)) return 11;
    if (lan == kKorean && theme == 14) return 11;
    return 13;
}

// The box is 370 wide while columns are only 176 or 139 apart, so it does not keep a name inside
// its cell. The size passed in has to do that, which is why the size functions above have
// exceptions.
LabelTTF* nameLabel(int type, float size) {
    LabelTTF* label = LabelTTF::create(ResourceMap::getInstance()->getStr(numbered("eLocalizeTikoname%d", type).c_str()),
                                       kUpgradeFont, size, Size(370, 40), TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->setColor(kNameColour);
    return label;
}

// Takes the position as it is, without designPos, because it is meant for nodes in a scroll layer.
// Callers add marginLeft themselves.
Sprite* placedAt(Node* parent, const char* picture, float x, float y, int z) {
    Sprite* sprite = imageSprite(picture);
    sprite->setPosition(x, y);
    parent->addChild(sprite, z);
    return sprite;
}

// Wraps a filled layer in a vertical scroll view that starts at the top. An offset of 0 would show
// the bottom of the content, so it is shifted down by the height that doesn't fit: content of 4000
// in a view of 700 would start at -3300.
ScrollView* collectionView(Layer* content, float contentHeight) {
    AppManager* m = AppManager::getInstance();
    content->setContentSize(Size(m->canvasWidth, contentHeight));
    ScrollView* view = ScrollView::create(Size(m->canvasWidth, SceneUpgrade::kViewHeight), content);
    view->setDirection(ScrollViewDirection::VERTICAL);
    view->setBounceable(false);
    view->setPosition(0, m->marginBottom);
    view->setContentOffset(Vec2(0, -(contentHeight - SceneUpgrade::kViewHeight)));
    return view;
}

// Reads the setting by the same rule as refreshListType, so touches are tested against the view
// that is on show.
bool listShown() { return UserDefault::getInstance()->getIntegerForKey("listType", 1) != 0; }
}  // namespace

void SceneUpgrade::initScrollViewIcon() {
    iconLayer = Layer::create();
    LevelManager* levels = LevelManager::getInstance();
    // The grid has as many columns as theme 0 has cards. The lower limit of 1 keeps the modulo and
    // the division below from dividing by zero.
    const int perRow = std::max(1, levels->getTikocardCntByLine(0));
    for (int slot = 0; slot < kTikoSlotCount; ++slot) {
        const int column = slot % perRow, row = slot / perRow;
        const float x = AppManager::getInstance()->marginLeft + kIconLeft + kIconColumnStep * column;
        const float y = kIconTop - kIconRowStep * row;
        iconBox[slot] = placedAt(iconLayer, "SceneUpgrade/chpage_box_card.png", x, y, kCellZ);
        // showSlot creates a picture only where the pointer is null, so these have to be cleared
        // before its first call for the slot.
        iconCard[slot] = iconShadow[slot] = nullptr;
        iconName[slot] = nullptr;
        showSlot(iconCell(slot), slot, UserOptions::getInstance()->getTikoCard(slot) > 0);
        // the mark goes in after the pictures so that it lies on them
        iconNew[slot] = placedAt(iconLayer, "SceneUpgrade/chpage_icon_new.png", x - 53, y + 69, kCellZ);
        iconNew[slot]->setVisible(false);
    }
    // kIconHeight has to hold all the rows, as the positions above are counted down from kIconTop
    // and not from this height.
    iconView = collectionView(iconLayer, kIconHeight);
    addChild(iconView, kHudZ);
}

// Builds one row for each theme: box, theme name, click hint, cards and reward. iconCell's
// counterpart listCell and refreshScrollViewListBtn both read rowY and listLayer, so these are set
// before either is called for the row.
void SceneUpgrade::initScrollViewList() {
    listLayer = Layer::create();
    listHeight = kListHeight;
    AppManager* m = AppManager::getInstance();
    LevelManager* levels = LevelManager::getInstance();
    ResourceMap* texts = ResourceMap::getInstance();
    for (int theme = 0; theme < kThemeCount; ++theme) {
        const float y = rowY[theme] = kRowTop - kRowStep * theme;
        placedAt(listLayer, "SceneUpgrade/List/chpage_bot_box.png", m->canvasWidth * 0.5f, y, 0);
        Sprite* themeBox = placedAt(listLayer, "SceneUpgrade/List/chpage_bot_themebox.png", m->marginLeft + kRewardX,
                                    y + 70, 0);
        LabelTTF* themeName = LabelTTF::create(texts->getStr(numbered("eLocalizeTikoTheme%d", theme).c_str()),
                                               kUpgradeFont, themeNameSize(theme), Size(370, 40),
                                               TextHAlignment::CENTER, TextVAlignment::CENTER);
        themeName->setPosition(themeBox->getPositionX(), themeBox->getPositionY() + 3);
        listLayer->addChild(themeName, kNameZ);

        rowHint[theme] = placedAt(listLayer, "SceneGetRandCard/gacha_icon_click/1icon_click_effect.png",
                                  m->marginLeft + kRewardX, y + 3, kHintZ);
        // The loop is started once and left running. Later code only switches the hint's
        // visibility.
        rowHint[theme]->runAction(
            imageLoop(numberedNames("SceneGetRandCard/gacha_icon_click/%dicon_click_effect.png", 1, 5), 0.1f));
        rowHint[theme]->setVisible(false);

        const int first = levels->getTikocardStartNumByLine(theme);
        // Keeps the slots inside the arrays: if a theme started at 74 with 4 cards, min(4, 76 -
        // 74) would leave slots 74 and 75. A start at or past the end gives a count of 0 or less
        // and the loop doesn't run.
        const int count = std::min(levels->getTikocardCntByLine(theme), kTikoSlotCount - first);
        for (int c = 0; c < count; ++c) {
            const int slot = first + c;
            listCard[slot] = listShadow[slot] = nullptr;
            listName[slot] = nullptr;
            showSlot(listCell(slot), slot, UserOptions::getInstance()->getTikoCard(slot) > 0);
        }
        refreshScrollViewListBtn(theme);
    }
    listView = collectionView(listLayer, listHeight);
    addChild(listView, kHudZ);
}

// Describes where a slot's pictures go in the grid. The card, shadow and name members refer to the
// array entries themselves, so what showSlot creates through the cell is stored in iconCard,
// iconShadow and iconName. The x and y formula repeats the one in initScrollViewIcon; change both
// or the cards leave their boxes.
SceneUpgrade::SlotCell SceneUpgrade::iconCell(int slot) {
    LevelManager* levels = LevelManager::getInstance();
    const int perRow = std::max(1, levels->getTikocardCntByLine(0));
    const float x = AppManager::getInstance()->marginLeft + kIconLeft + kIconColumnStep * (slot % perRow);
    const float y = kIconTop - kIconRowStep * (slot / perRow);
    const int type = levels->getTikocardTypeByLine(slot);
    return {iconLayer, iconCard[slot], iconShadow[slot], iconName[slot], Vec2(x, y + 12), Vec2(x, y - 78),
            iconNameSize(slot, type)};
}

// The same for the list. Row and column come from dividing by theme 0's card count, so they match
// the start numbers used in initScrollViewList only while each theme holds that many cards. With 4
// in a row, slot 9 lands in theme 2, column 1.
SceneUpgrade::SlotCell SceneUpgrade::listCell(int slot) {
    LevelManager* levels = LevelManager::getInstance();
    const int perRow = std::max(1, levels->getTikocardCntByLine(0));
    const int theme = slot / perRow;
    const float x = AppManager::getInstance()->marginLeft + kListLeft + kListColumnStep * (slot % perRow);
    // Slots beyond the last full theme are held on the last row, so rowY is not read past its end.
    const float y = rowY[std::min(theme, kThemeCount - 1)];
    return {listLayer, listCard[slot], listShadow[slot], listName[slot], Vec2(x, y + 15), Vec2(x, y - 69),
            listNameSize(levels->getTikocardTypeByLine(slot))};
}

// Creates what a slot needs on first use and afterwards only switches visibility. A slot that
// starts unowned has just a shadow; once drawn, it gains a card and a name and the shadow is
// hidden, and further refreshes create nothing. Without a parent layer, that is before the view is
// built, it does nothing.
void SceneUpgrade::showSlot(const SlotCell& cell, int slot, bool owned) {
    if (!cell.parent) return;
    const int type = LevelManager::getInstance()->getTikocardTypeByLine(slot);
    if (owned && !cell.card) {
        cell.card = placedAt(cell.parent, numbered("SceneUpgrade/Tikocard/%d.png", type).c_str(), cell.picture.x,
                             cell.picture.y, kCellZ);
        cell.name = nameLabel(type, cell.nameSize);
        cell.name->setPosition(cell.label);
        cell.parent->addChild(cell.name, kNameZ);
    }
    if (!owned && !cell.shadow) {
        cell.shadow = placedAt(cell.parent, numbered("SceneUpgrade/TikocardShadow/%d.png", type).c_str(),
                               cell.picture.x, cell.picture.y, kCellZ);
    }
    // Each node is tested on its own, because a slot that has never changed state has only the
    // card with its name or only the shadow.
    if (cell.card) cell.card->setVisible(owned);
    if (cell.name) cell.name->setVisible(owned);
    if (cell.shadow) cell.shadow->setVisible(!owned);
}

void SceneUpgrade::refreshScrollViewIcon() {
    const UserOptions* options = UserOptions::getInstance();
    for (int slot = 0; slot < kTikoSlotCount; ++slot) showSlot(iconCell(slot), slot, options->getTikoCard(slot) > 0);
}

// Covers the cards only. Reward buttons depend on whole themes and are rebuilt by
// refreshScrollViewListBtn.
void SceneUpgrade::refreshScrollViewList() {
    const UserOptions* options = UserOptions::getInstance();
    for (int slot = 0; slot < kTikoSlotCount; ++slot) showSlot(listCell(slot), slot, options->getTikoCard(slot) > 0);
}

// Rebuilds the reward of one row from the current state, so it must be called after the dance card
// or the theme's completeness has changed. An owned card leaves just the picture; otherwise a
// shadow and the two button pictures follow.
void SceneUpgrade::refreshScrollViewListBtn(int theme) {
    if (theme < 0 || theme >= kThemeCount || !listLayer) return;
    // The loop goes over the addresses of the members so that it can null them as well. Without
    // that, the early return below would leave pointers to removed sprites.
    for (Sprite** node : {&rewardCard[theme], &rewardShadow[theme], &rewardButton[theme], &rewardButtonPressed[theme]}) {
        if (*node) (*node)->removeFromParentAndCleanup(true);
        *node = nullptr;
    }
    const float x = AppManager::getInstance()->marginLeft + kRewardX;
    const float y = rowY[theme];
    const int card = LevelManager::getInstance()->getTikocardRewardDanceCard(theme);
    ResourceMap* texts = ResourceMap::getInstance();
    // Dance cards count from 0 and their pictures from 1, so card 4 loads "5_L1_1.png".
    const std::string picture =
        std::string("SceneDanceCard/") + texts->getPathInfoDanceType(card) + "/L1/" + numbered("%d_L1_1.png", card + 1);
    rewardCard[theme] = placedAt(listLayer, picture.c_str(), x, y - 18, kHudZ);
    rewardCard[theme]->setScale(kRewardCardScale);
    // The button pointers stay null here, and that is how ccTouchesBegan knows that the row has
    // nothing to press.
    if (UserOptions::getInstance()->getDanceCard(card) > 0) return;

    rewardShadow[theme] = placedAt(listLayer, "SceneDanceList/cardList/game_card_shadow.png", x, y - 18, kHudZ);
    rewardShadow[theme]->setScale(kRewardCardScale);
    // The button is there for an incomplete theme too, only with the other pictures. Whether a
    // press earns anything is decided in ccTouchesEnded.
    const bool complete = getTikoCardAllOpen(theme);
    rewardButton[theme] = placedAt(
        listLayer, complete ? "SceneUpgrade/List/chpage_btn_reward_on.png" : "SceneUpgrade/List/chpage_btn_reward_off.png",
        x, y - 64, kHudZ);
    rewardButtonPressed[theme] =
        placedAt(listLayer,
                 complete ? "SceneUpgrade/List/chpage_btn_reward_on_on.png" : "SceneUpgrade/List/chpage_btn_reward_off_on.png",
                 x, y - 64, kHudZ);
    rewardButtonPressed[theme]->setVisible(false);
}

// Stops only the scroll views. The layer's own touch methods go by isContentBlocked.
void SceneUpgrade::setEnableBack(bool enable) {
    if (iconView) iconView->setTouchEnabled(enable);
    if (listView) listView->setTouchEnabled(enable);
}

// The bounding box is in the parent's coordinates, so its origin is converted to the world, where
// touches are measured. The size is carried over unchanged, which holds only while no ancestor is
// scaled or rotated.
Rect SceneUpgrade::boxOnScreen(const Node* node) const {
    const Rect box = node->getBoundingBox();
    const Vec2 origin = node->getParent() ? node->getParent()->convertToWorldSpace(box.origin) : box.origin;
    return Rect(origin.x, origin.y, box.size.width, box.size.height);
}

void SceneUpgrade::ccTouchesBegan(const TouchSet& touches, Event*) {
    if (isContentBlocked() || touches.empty()) return;
    // Kept for both views and before the list test, since ccTouchesEnded measures the finger's
    // travel from it.
    touchStart = touches.front()->getLocation();
    // Buttons scrolled out of the view still have a box on the screen, so a touch has to lie
    // inside the view before the rows are tried.
    if (!listShown() || !listView || !listView->getViewRect().containsPoint(touchStart)) return;
    for (int theme = 0; theme < kThemeCount; ++theme) {
        if (!rewardButton[theme] || !boxOnScreen(rewardButton[theme]).containsPoint(touchStart)) continue;
        // Remembers the row for ccTouchesEnded, which restores the button and may claim the
        // reward. The two pictures are swapped by visibility.
        pressedRow = theme;
        rewardButton[theme]->setVisible(false);
        if (rewardButtonPressed[theme]) rewardButtonPressed[theme]->setVisible(true);
        return;
    }
}

void SceneUpgrade::ccTouchesMoved(const TouchSet&, Event*) {}

void SceneUpgrade::ccTouchesEnded(const TouchSet& touches, Event*) {
    if (touches.empty()) return;
    const Vec2 end = touches.front()->getLocation();
    // Tested ahead of the blocked check, so the gift can be tapped even while the collection
    // beneath is blocked.
    if (isGachaShowing && giftIcon && giftIcon->isVisible() && boxOnScreen(giftIcon).containsPoint(end)) {
        startGiftSpin();
        return;
    }
    if (isContentBlocked()) return;

    const bool list = listShown();
    // A finger that travelled kTapDistance or more was scrolling and doesn't choose a hero.
    if (kEngineUtil::GetLength(touchStart, end) < kEngineUtil::kTapDistance) {
        ScrollView* view = list ? listView : iconView;
        const float viewTop = view ? view->getViewRect().getMaxY() : 0;
        const bool inView = view && view->getViewRect().containsPoint(end);
        const UserOptions* options = UserOptions::getInstance();
        for (int slot = 0; inView && slot < kTikoSlotCount; ++slot) {
            const Sprite* cell = list ? listCard[slot] : iconCard[slot];
            // A slot that has not yet been shown as owned has no card sprite, only a shadow.
            if (!cell) continue;
            const Rect box = boxOnScreen(cell);
            // A card can exist without being owned, as showSlot hides it and keeps it, so
            // ownership is asked for again here.
            if (!box.containsPoint(end) || options->getTikoCard(slot) <= 0 || box.getMinY() > viewTop) continue;
            refreshHero(slot);
            return;
        }
    }

    if (!list || pressedRow < 0 || pressedRow >= kThemeCount) {
        pressedRow = -1;
        return;
    }
    const int theme = pressedRow;
    // Cleared before the claim, so that one press can't be used for a second one.
    pressedRow = -1;
    if (rewardButton[theme]) rewardButton[theme]->setVisible(true);
    if (rewardButtonPressed[theme]) rewardButtonPressed[theme]->setVisible(false);
    const int card = LevelManager::getInstance()->getTikocardRewardDanceCard(theme);
    // Both conditions are needed: the button also exists for incomplete themes, and
    // claimThemeReward itself checks neither completeness nor ownership.
    if (getTikoCardAllOpen(theme) && UserOptions::getInstance()->getDanceCard(card) <= 0) claimThemeReward(theme);
}

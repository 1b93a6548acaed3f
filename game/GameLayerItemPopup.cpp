/*
 * Builds the item popup's nodes and keeps their pictures, counts and message in step with the
 * player's choice. buildItemSelectFrame has to come first, since it creates the layer the other
 * build methods add to; the list and highlights start hidden. The refresh methods read itemId,
 * openKind and openStartId without changing them, and can be called again after each change. The
 * tap points at the end use the same columns as the sprites.
 */
#include <cstdint>
#include <cstdio>

#include "app/ScreenLayout.h"
#include "data/ResourceMap.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "game/BoosterItems.h"
#include "game/GameLayer.h"
#include "game/ItemPopupLayout.h"
#include "game/ItemStock.h"
#include "ui/PopupShade.h"
#include "ui/PopupText.h"

using namespace engine;
using namespace ItemPopupLayout;

// The item popup's nodes and what they show; what the taps do is in GameLayerBoosters.cpp.

namespace {
constexpr const char* kShade = "ScenePopupItemSelect/pop_shade_bg720x1180.png";
constexpr const char* kSlotFrame = "ScenePopupItemSelect/item_board_s.png";
constexpr const char* kCountFont = "fonts/JELLEE-ROMAN.ttf";
// The entry's own frame in black, half seen through, dims a level with no stock.
constexpr uint8_t kCoverOpacity = 150;

// Chooses the longer title board in buildItemSelectFrame; a language not named here gets the
// normal one.
bool hasLongTitle(int language) {
    switch (language) {
        case ResourceMap::kJapanese:
        case ResourceMap::kSpanish:
        case ResourceMap::kFrench:
        case ResourceMap::kItalian:
        case ResourceMap::kVietnamese:
            return true;
        default:
            return false;
    }
}

Sprite* addSprite(Node* layer, const std::string& file, float x, float y, int z) {
    return placeSprite(layer, imageSprite(file.c_str()), x, y, z);
}

// A sprite made to show another picture in place (a missing one is logged by the
// cache and the old picture stays), so its drawing order is kept.
void showPicture(Sprite* sprite, const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return;
    sprite->setTexture(texture);
    // The rectangle has to follow the new picture's size, or the sprite would go on cutting out
    // the old picture's area.
    const Size size = texture->getContentSize();
    sprite->setTextureRect(Rect(0, 0, size.width, size.height));
}

MenuItemImage* addButton(Node* layer, const char* normal, const char* pressed, const Point& at,
                         const MenuItem::Callback& callback) {
    // Each button gets a menu of its own, and the menu carries the position, so buttons can be
    // placed independently.
    MenuItemImage* button = MenuItemImage::create(normal, pressed, callback);
    Menu* menu = Menu::create(button);
    menu->setPosition(designPos(at.x, at.y));
    layer->addChild(menu, kRaisedZ);
    return button;
}
}  // namespace

void GameLayer::buildItemSelectFrame() {
    itemSelect.layer = Layer::create();
    addChild(itemSelect.layer, kLayerZ);
    Layer* layer = itemSelect.layer;

    itemSelect.shade = createPopupShade(kShade);
    layer->addChild(itemSelect.shade, kBaseZ);
    itemSelect.box = addSprite(layer, "ScenePopupItemSelect/box.png", kBox.x, kBox.y, kBaseZ);
    const bool longTitle = hasLongTitle(ResourceMap::getInstance()->getNowLan());
    itemSelect.titleBoard = addSprite(layer,
                                      longTitle ? "ScenePopupItemSelect/item_long-board_long.png"
                                                : "ScenePopupItemSelect/item_long-board.png",
                                      kTitle.x, kTitle.y, kBaseZ);

    // Measured from the board actually chosen, so the text fits both lengths: a board 400 wide
    // gives a title 370 wide, 15 free on either side.
    const float titleWidth = itemSelect.titleBoard->getContentSize().width - 30;
    itemSelect.title = createPopupLabel(ResourceMap::getInstance()->getStr("eLocalizeMsgItemTitle"), 30,
                                        Size(titleWidth, 70));
    itemSelect.title->setColor(Color3B{255, 255, 255});
    itemSelect.title->setPosition(designPos(kTitle.x, kTitle.y));
    layer->addChild(itemSelect.title, kRaisedZ);

    // Empty until popupItemSelectRefreshMsg fills it.
    itemSelect.message = createPopupLabel("", 21, Size(520, 56));
    itemSelect.message->setPosition(designPos(kMessage.x, kMessage.y));
    layer->addChild(itemSelect.message, kRaisedZ);
}

void GameLayer::buildItemSelectSlots() {
    for (int kind = 0; kind < ItemSelectNodes::kSlots; ++kind)
        itemSelect.slots[kind] = addSprite(itemSelect.layer, kSlotFrame, kColumnX[kind], kSlotY, kBaseZ);
    // Also creates the slot icons on its first run. slotIcons must be null when a new layer is
    // built, or the refresh would change the old icons instead of adding new ones.
    popupItemSelectRefreshSetItemList();
}

void GameLayer::buildItemSelectButtons() {
    Layer* layer = itemSelect.layer;
    itemSelect.freeButton = addButton(layer, "ScenePopupItemSelect/item_btn_AD.png",
                                      "ScenePopupItemSelect/item_btn_AD_on.png", kFreeButton,
                                      [this](Ref* sender) { callBackPopupItemSelectFreeItem(sender); });
    itemSelect.homeButton = addButton(layer, "ScenePopupItemSelect/item_btn_home.png",
                                      "ScenePopupItemSelect/item_btn_home_on.png", kHomeButton,
                                      [this](Ref* sender) { callBackPopupItemSelectHome(sender); });
    itemSelect.playButton = addButton(layer, "ScenePopupItemSelect/item_btn_play.png",
                                      "ScenePopupItemSelect/item_btn_play_on.png", kPlayButton,
                                      [this](Ref* sender) { callBackPopupItemSelectPlay(sender); });
    itemSelect.guideButton = addButton(layer, "ScenePopupItemSelect/item_icon_help.png",
                                       "ScenePopupItemSelect/item_icon_help_on.png", kGuideButton,
                                       [this](Ref* sender) { callBackPopupItemSelectGuide(sender); });
}

void GameLayer::buildItemSelectList() {
    Layer* layer = itemSelect.layer;
    itemSelect.listBoard = addSprite(layer, "ScenePopupItemSelect/item_bot_board.png", kListBoard.x, kListBoard.y,
                                     kBaseZ);
    // The board's visibility doubles as the state of the list: isItemListShown reads it, so there
    // is no separate flag to keep in step.
    itemSelect.listBoard->setVisible(false);
    for (int level = 0; level < ItemSelectNodes::kSlots; ++level) {
        ItemSelectNodes::Entry& entry = itemSelect.entries[level];
        const float x = kColumnX[level];
        entry.frame = addSprite(layer, kSlotFrame, x, kListY, kBaseZ);
        // Only a first picture, from ids 0 to 3; popupItemSelectRefreshMyItemList replaces it with
        // the level's item of the open kind.
        entry.icon = addSprite(layer, BoosterItems::itemImage(level), x, kListY, kBaseZ);
        // Added after frame and icon at the same z, so it dims both, while badge, plate and count
        // at kRaisedZ stay bright. Its opacity of 150 out of 255 covers about 59 percent.
        entry.cover = addSprite(layer, kSlotFrame, x, kListY, kBaseZ);
        entry.cover->setColor(Color3B{0, 0, 0});
        entry.cover->setOpacity(kCoverOpacity);
        // Badge and count stand above the highlight ring.
        entry.badge = addSprite(layer, BoosterItems::levelBadgeImage(level), x + kBadgeOffset.x,
                                kListY + kBadgeOffset.y, kRaisedZ);
        entry.plate = addSprite(layer, "ScenePopupItemSelect/item_btn_count_s.png", x + kPlateOffset.x,
                                kListY + kPlateOffset.y, kRaisedZ);
        entry.count = LabelTTF::create("0", kCountFont, 22, Size(70, 34), TextHAlignment::CENTER,
                                       TextVAlignment::CENTER);
        entry.count->setPosition(designPos(x + kPlateOffset.x, kListY + kPlateOffset.y));
        layer->addChild(entry.count, kRaisedZ);
        // Hidden until a refresh finds the list shown. The casts give the braced list the single
        // element type it needs.
        for (Node* node : {static_cast<Node*>(entry.frame), static_cast<Node*>(entry.icon),
                           static_cast<Node*>(entry.cover), static_cast<Node*>(entry.badge),
                           static_cast<Node*>(entry.plate), static_cast<Node*>(entry.count)})
            node->setVisible(false);
    }
}

// Runs after the slots and the list: the rings share kBaseZ with the frames, and nodes of equal z
// are drawn in the order they were added.
void GameLayer::buildItemSelectHighlight() {
    Layer* layer = itemSelect.layer;
    // A reference to the pointer, so that the new sprite is stored in the array and not in a copy.
    for (Sprite*& choice : itemSelect.choice) {
        choice = addSprite(layer, "ScenePopupItemSelect/item_effect_choice.png", kColumnX[0], kListY, kBaseZ);
        choice->setVisible(false);
    }
    itemSelect.slotMarker = addSprite(layer, "ScenePopupItemSelect/item_effect_item.png", kColumnX[0], kSlotY,
                                      kBaseZ);
    itemSelect.slotMarker->setVisible(false);
    for (int k = 0; k < ItemSelectNodes::kSparkles; ++k) {
        // Placed around the last column only, the one for level 3.
        itemSelect.sparkles[k] = addSprite(layer, "ScenePopupItemSelect/item_effect_bling.png",
                                           kColumnX[3] + kSparkleOffset[k].x, kListY + kSparkleOffset[k].y,
                                           kRaisedZ);
        itemSelect.sparkles[k]->setVisible(false);
    }
}

// Each slot shows the chosen item, or the kind's empty picture.
void GameLayer::popupItemSelectRefreshSetItemList() {
    // Without a layer the popup is not built, and there is nothing to refresh.
    if (!itemSelect.layer) return;
    for (int kind = 0; kind < ItemSelectNodes::kSlots; ++kind) {
        // A negative id means that nothing is chosen for this kind.
        const std::string picture = itemId[kind] >= 0 ? BoosterItems::itemImage(itemId[kind])
                                                      : BoosterItems::emptySlotImage(kind);
        // An existing icon only changes its picture; adding a sprite per refresh would pile them
        // up on the slot.
        if (itemSelect.slotIcons[kind])
            showPicture(itemSelect.slotIcons[kind], picture);
        else
            itemSelect.slotIcons[kind] = addSprite(itemSelect.layer, picture, kColumnX[kind], kSlotY, kRaisedZ);
    }
}

// The four levels of the open kind: picture, stock, and the cover where none is left.
void GameLayer::popupItemSelectRefreshMyItemList() {
    // With no kind open, openStartId names no items to show.
    if (!itemSelect.layer || openKind < 0) return;
    for (int level = 0; level < ItemSelectNodes::kSlots; ++level) {
        ItemSelectNodes::Entry& entry = itemSelect.entries[level];
        // A kind's four levels have consecutive ids: with openStartId at 8, the columns show items
        // 8, 9, 10 and 11.
        const int id = openStartId + level;
        showPicture(entry.icon, BoosterItems::itemImage(id));
        const int stock = ItemStock::count(id);
        char text[16];
        std::snprintf(text, sizeof text, "%d", stock);
        entry.count->setString(text);
        // Pictures and counts are updated even while the list is hidden, but the nodes stay
        // hidden. To open the list, make listBoard visible first and then refresh.
        const bool shown = isItemListShown();
        for (Node* node : {static_cast<Node*>(entry.frame), static_cast<Node*>(entry.icon),
                           static_cast<Node*>(entry.badge), static_cast<Node*>(entry.plate),
                           static_cast<Node*>(entry.count)})
            node->setVisible(shown);
        // Kept out of the loop above because it has a second condition: a level with stock shows
        // no cover.
        entry.cover->setVisible(shown && stock == 0);
    }
}

void GameLayer::popupItemSelectRefreshMsg() {
    if (!itemSelect.message) return;
    // openKind is tested first, as a negative one must not index itemId. With an item chosen in
    // the open kind the text is the one for unselecting.
    const bool chosen = openKind >= 0 && itemId[openKind] >= 0;
    itemSelect.message->setString(
        ResourceMap::getInstance()->getStr(chosen ? "eLocalizeMsgItemUnSelect" : "eLocalizeMsgItemSelect"));
}

// Also false before buildItemSelectList has run, when there is no board yet.
bool GameLayer::isItemListShown() const { return itemSelect.listBoard && itemSelect.listBoard->isVisible(); }

// The centre of a slot. The kind is held within 0..3 to stay inside the columns: -1 gives the
// first slot, 7 the last.
Vec2 GameLayer::itemSlotTapPoint(int kind) const {
    return designPos(kColumnX[kind < 0 ? 0 : kind > 3 ? 3 : kind], kSlotY);
}

// Same columns and limits as itemSlotTapPoint, but at the height of the level list.
Vec2 GameLayer::itemEntryTapPoint(int level) const {
    return designPos(kColumnX[level < 0 ? 0 : level > 3 ? 3 : level], kListY);
}

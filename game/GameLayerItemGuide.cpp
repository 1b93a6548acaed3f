/*
 * Opens and closes the guide that lies over the item popup, with one row of icon, name and
 * description per item kind. showPopupItemGuide builds everything under a single layer and
 * registers it with popups, so removing that layer and popping the entry undoes the whole guide.
 * The row texts come from ResourceMap, with values filled in by BoosterItems.
 */
#include "app/ScreenLayout.h"
#include "data/ResourceMap.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "game/BoosterItems.h"
#include "game/GameLayer.h"
#include "game/ItemPopupLayout.h"
#include "services/BGMManager.h"
#include "ui/PopupShade.h"
#include "ui/PopupText.h"

using namespace engine;
using namespace ItemPopupLayout;

// The guide over the item popup: what every kind does, level by level.

namespace {
LabelTTF* addRowLabel(Node* layer, const std::string& text, float size, float y, float height) {
    LabelTTF* label = LabelTTF::create(text, kPopupFont, size, Size(kGuideTextWidth, height), TextHAlignment::LEFT,
                                       TextVAlignment::CENTER);
    label->setColor(kPopupTextColor);
    // Anchored at the middle of its left edge, so names and descriptions begin at the same x
    // whatever their size.
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(designPos(kGuideTextX, y));
    layer->addChild(label, 1);
    return label;
}
}  // namespace

void GameLayer::callBackPopupItemSelectGuide(Ref*) {
    // A tap while the item popup is busy is dropped, without even the click sound.
    if (isItemPopupBusy()) return;
    BGMManager::getInstance()->playEffect("sound/click.mp3");
    showPopupItemGuide(true);
}

void GameLayer::callBackPopupItemGuideClose(Ref*) { showPopupItemGuide(false); }

void GameLayer::showPopupItemGuide(bool show) {
    if (!show) {
        // Rows, button and menu are children of the layer and go with it; resetting the struct
        // then drops the pointers to them. The check lets a close come when no guide is open.
        if (itemGuide.layer) itemGuide.layer->removeFromParentAndCleanup(true);
        itemGuide = ItemGuideNodes();
        popups.pop(kItemGuidePopup);
        return;
    }
    // A second open would stack another layer and push a second popups entry.
    if (itemGuide.layer) return;
    itemGuide.layer = Layer::create();
    addChild(itemGuide.layer, kGuideZ);
    Layer* layer = itemGuide.layer;
    // Nothing under the guide hears a touch; its close button, drawn above, does.
    popups.push({kItemGuidePopup, [this] { showPopupItemGuide(false); }, &isItemGuideShow, layer, 0});
    layer->addChild(createPopupShade(), 0);
    placeSprite(layer, imageSprite("ScenePopupItemGuide/buster_board.png"), kGuideBoard.x, kGuideBoard.y, 0);
    placeSprite(layer, imageSprite("ScenePopupItemGuide/buster_title_bg.png"), kGuideTitle.x, kGuideTitle.y, 0);
    const std::string title = ResourceMap::getInstance()->getLocalizedImg("buster_title_text");
    placeSprite(layer, imageSprite(title.c_str()), kGuideTitle.x, kGuideTitle.y, 1);
    buildItemGuideRows();

    itemGuide.closeButton = MenuItemImage::create("ScenePopupItemGuide/setting_btn_cancle.png",
                                                  "ScenePopupItemGuide/setting_btn_cancle_on.png",
                                                  [this](Ref* sender) { callBackPopupItemGuideClose(sender); });
    Menu* menu = Menu::create(itemGuide.closeButton);
    menu->setPosition(designPos(kGuideClose.x, kGuideClose.y));
    layer->addChild(menu, 2);
}

void GameLayer::buildItemGuideRows() {
    Layer* layer = itemGuide.layer;
    ResourceMap* texts = ResourceMap::getInstance();
    // The row number is the item kind and forms the file name and text keys: kind 2 uses
    // buster_icon_2.png, eLocalizeItemName2 and eLocalizeItemDesc2. kGuideRowY needs an entry for
    // each of the kRows rows.
    for (int kind = 0; kind < ItemGuideNodes::kRows; ++kind) {
        const float y = kGuideRowY[kind];
        placeSprite(layer, imageSprite("ScenePopupItemGuide/buster_box.png"), kGuideBoard.x, y, 0);
        const std::string icon = "ScenePopupItemGuide/buster_icon_" + std::to_string(kind) + ".png";
        placeSprite(layer, imageSprite(icon.c_str()), kGuideIconX, y, 1);

        const std::string nameKey = "eLocalizeItemName" + std::to_string(kind);
        const std::string descKey = "eLocalizeItemDesc" + std::to_string(kind);
        const char* format = texts->getStr(descKey.c_str());
        // descriptionValues gets the translated format too, so the values can be matched to the
        // placeholders of that text.
        const std::string description =
            BoosterItems::formatDescription(format, BoosterItems::descriptionValues(kind, format));
        // The two text boxes meet without overlapping: the name, 40 high around y + 40, covers y +
        // 20 to y + 60, and the description, 80 high around y - 20, covers y - 60 to y + 20.
        itemGuide.names[kind] = addRowLabel(layer, texts->getStr(nameKey.c_str()), 26, y + 40, 40);
        itemGuide.descriptions[kind] = addRowLabel(layer, description, 19, y - 20, 80);
    }
}

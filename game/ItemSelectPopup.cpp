/*
 * Builds the booster popup shown before a game and the guide that can lie over it, and turns taps
 * into a choice of at most one item per kind. A popup counts as open while nodes.layer is set.
 * Taps move openKind, openStartId, pickedEntry and chosen; taking or returning an item also
 * changes ItemStock, and the refresh methods then redraw from that state. Buttons reach the rest
 * of the game through the hooks, which init must store before the first show. Play hands over a
 * copy of the choice, and a watched advert fills the kinds still empty.
 */
#include "game/ItemSelectPopup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/ScreenLayout.h"
#include "app/Screens.h"
#include "app/host/NativeUtils.h"
#include "data/ResourceMap.h"
#include "engine/AudioEngine.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/actions/Actions.h"
#include "game/BoosterItems.h"
#include "game/ItemPopupLayout.h"
#include "game/ItemStock.h"
#include "services/BGMManager.h"
#include "ui/PopupShade.h"
#include "ui/PopupStack.h"
#include "ui/PopupText.h"
#include "ui/ClickSound.h"

using namespace engine;
using namespace ItemPopupLayout;

namespace {
constexpr const char* kShade = "ScenePopupItemSelect/pop_shade_bg720x1180.png";
constexpr const char* kSlotFrame = "ScenePopupItemSelect/item_board_s.png";
constexpr const char* kCountFont = "fonts/JELLEE-ROMAN.ttf";
// The entry's own frame in black, half seen through, dims a level with no stock.
constexpr uint8_t kCoverOpacity = 150;

// The answer picks the title board in buildFrame, and the label's width is measured from that
// board, so adding a language here changes the room for its text as well as the picture.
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
    // The old picture's rectangle would crop or stretch a picture of another size, so the
    // rectangle is reset from the new texture.
    sprite->setTexture(texture);
    const Size size = texture->getContentSize();
    sprite->setTextureRect(Rect(0, 0, size.width, size.height));
}

// Each button gets a menu of its own, and the menu carries the position while the item stays at
// the menu's origin. To move a button, move its menu; the position of the returned item is
// relative to that menu.
MenuItemImage* addButton(Node* layer, const char* normal, const char* pressed, const Point& at,
                         const MenuItem::Callback& callback) {
    MenuItemImage* button = MenuItemImage::create(normal, pressed, callback);
    Menu* menu = Menu::create(button);
    menu->setPosition(designPos(at.x, at.y));
    layer->addChild(menu, kRaisedZ);
    return button;
}
// In degrees: at 100 per second a full turn takes 3.6 seconds.
constexpr float kChoiceTurnPerSecond = 100.0f;

// Returns the first sprite whose box holds the point, or -1. Null sprites are skipped, but hidden
// ones still count, so a caller whose sprites may be hidden has to check that first, as
// clickMyItem does.
int hitIndex(Sprite* const (&sprites)[ItemSelectNodes::kSlots], const Vec2& point) {
    for (int k = 0; k < ItemSelectNodes::kSlots; ++k)
        if (sprites[k] && sprites[k]->getBoundingBox().containsPoint(point)) return k;
    return -1;
}

// The same 48-bit generator the rules draw from (seeded by the screen).
int drawBelow(int n) { return n > 0 ? static_cast<int>(lrand48() % n) : 0; }

// Reads the index from a name made of the prefix and exactly one more character, or gives -1. The
// exact length keeps prefixes that begin alike apart: "item-slot-icon-0" has 16 characters, while
// "item-slot-" accepts only names of 11. With a single digit, count can be 10 at most.
int indexIn(const std::string& name, const char* prefix, int count) {
    const std::string p(prefix);
    if (name.size() != p.size() + 1 || name.compare(0, p.size(), p) != 0) return -1;
    const int k = name.back() - '0';
    return k >= 0 && k < count ? k : -1;
}
}  // namespace

// Has to run before the other build methods, because they add their nodes to the layer made here.
// Nodes of equal depth are drawn in the order they were added, so the shade comes first and the
// box covers it.
void ItemSelectPopup::buildFrame() {
    nodes.layer = Layer::create();
    hooks_.screen->addChild(nodes.layer, kLayerZ);
    Layer* layer = nodes.layer;

    nodes.shade = createPopupShade(kShade);
    layer->addChild(nodes.shade, kBaseZ);
    nodes.box = addSprite(layer, "ScenePopupItemSelect/box.png", kBox.x, kBox.y, kBaseZ);
    const bool longTitle = hasLongTitle(ResourceMap::getInstance()->getNowLan());
    nodes.titleBoard = addSprite(layer,
                                      longTitle ? "ScenePopupItemSelect/item_long-board_long.png"
                                                : "ScenePopupItemSelect/item_long-board.png",
                                      kTitle.x, kTitle.y, kBaseZ);

    // Leaves 15 units free on either side of the centred title, whichever board was chosen.
    const float titleWidth = nodes.titleBoard->getContentSize().width - 30;
    nodes.title = createPopupLabel(ResourceMap::getInstance()->getStr("eLocalizeMsgItemTitle"), 30,
                                        Size(titleWidth, 70));
    nodes.title->setColor(Color3B{255, 255, 255});
    nodes.title->setPosition(designPos(kTitle.x, kTitle.y));
    layer->addChild(nodes.title, kRaisedZ);

    // Starts empty; show calls refreshMsg once everything is built, and that puts in the first
    // text.
    nodes.message = createPopupLabel("", 21, Size(520, 56));
    nodes.message->setPosition(designPos(kMessage.x, kMessage.y));
    layer->addChild(nodes.message, kRaisedZ);
}

void ItemSelectPopup::buildSlots() {
    for (int kind = 0; kind < ItemSelectNodes::kSlots; ++kind)
        nodes.slots[kind] = addSprite(nodes.layer, kSlotFrame, kColumnX[kind], kSlotY, kBaseZ);
    // The slot icons are still null here, so this first call creates them; later calls only swap
    // their pictures.
    refreshSetItemList();
}

void ItemSelectPopup::buildButtons() {
    Layer* layer = nodes.layer;
    nodes.freeButton = addButton(layer, "ScenePopupItemSelect/item_btn_AD.png",
                                      "ScenePopupItemSelect/item_btn_AD_on.png", kFreeButton,
                                      [this](Ref*) { askFreeItems(); });
    nodes.homeButton = addButton(layer, "ScenePopupItemSelect/item_btn_home.png",
                                      "ScenePopupItemSelect/item_btn_home_on.png", kHomeButton,
                                      [this](Ref*) { home(); });
    nodes.playButton = addButton(layer, "ScenePopupItemSelect/item_btn_play.png",
                                      "ScenePopupItemSelect/item_btn_play_on.png", kPlayButton,
                                      [this](Ref*) { play(); });
    nodes.guideButton = addButton(layer, "ScenePopupItemSelect/item_icon_help.png",
                                       "ScenePopupItemSelect/item_icon_help_on.png", kGuideButton,
                                       [this](Ref*) { guide(); });
}

// Builds the level list hidden. It stays that way until clickSetItem shows the board and
// refreshMyItemList brings up the entries for the kind that was tapped.
void ItemSelectPopup::buildList() {
    Layer* layer = nodes.layer;
    nodes.listBoard = addSprite(layer, "ScenePopupItemSelect/item_bot_board.png", kListBoard.x, kListBoard.y,
                                     kBaseZ);
    nodes.listBoard->setVisible(false);
    for (int level = 0; level < ItemSelectNodes::kSlots; ++level) {
        ItemSelectNodes::Entry& entry = nodes.entries[level];
        const float x = kColumnX[level];
        entry.frame = addSprite(layer, kSlotFrame, x, kListY, kBaseZ);
        // The pictures of ids 0 to 3 only hold the place: refreshMyItemList sets those of the open
        // kind before it makes the entries visible.
        entry.icon = addSprite(layer, BoosterItems::itemImage(level), x, kListY, kBaseZ);
        entry.cover = addSprite(layer, kSlotFrame, x, kListY, kBaseZ);
        // Tinting with black keeps the frame's transparent parts, so the cover has the same
        // outline as the frame. An opacity of 150 out of 255 lets about 41% of the icon below show
        // through.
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
        for (Node* node : {static_cast<Node*>(entry.frame), static_cast<Node*>(entry.icon),
                           static_cast<Node*>(entry.cover), static_cast<Node*>(entry.badge),
                           static_cast<Node*>(entry.plate), static_cast<Node*>(entry.count)})
            node->setVisible(false);
    }
}

// Runs after buildList because the rings share the base depth with frames, icons and covers: being
// added later puts them on top of those, while badges and counts at the raised depth stay above.
// The first column is just a starting place for rings and marker, which move with the taps.
void ItemSelectPopup::buildHighlight() {
    Layer* layer = nodes.layer;
    for (Sprite*& choice : nodes.choice) {
        choice = addSprite(layer, "ScenePopupItemSelect/item_effect_choice.png", kColumnX[0], kListY, kBaseZ);
        choice->setVisible(false);
    }
    nodes.slotMarker = addSprite(layer, "ScenePopupItemSelect/item_effect_item.png", kColumnX[0], kSlotY,
                                      kBaseZ);
    nodes.slotMarker->setVisible(false);
    for (int k = 0; k < ItemSelectNodes::kSparkles; ++k) {
        // The sparkles have a fixed place at the fourth entry, the one level that clickMyItem
        // lights them for. The first, for example, stands at x 594 - 58 = 536 and y 580 + 52 =
        // 632.
        nodes.sparkles[k] = addSprite(layer, "ScenePopupItemSelect/item_effect_bling.png",
                                           kColumnX[3] + kSparkleOffset[k].x, kListY + kSparkleOffset[k].y,
                                           kRaisedZ);
        nodes.sparkles[k]->setVisible(false);
    }
}

// Each slot shows the chosen item, or the kind's empty picture.
void ItemSelectPopup::refreshSetItemList() {
    // The method is public and may be called while the popup is down, when there is no layer to
    // add icons to.
    if (!nodes.layer) return;
    for (int kind = 0; kind < ItemSelectNodes::kSlots; ++kind) {
        // An id below 0 means nothing is chosen for the kind; 0 is a valid id.
        const std::string picture = chosen.itemId[kind] >= 0 ? BoosterItems::itemImage(chosen.itemId[kind])
                                                      : BoosterItems::emptySlotImage(kind);
        if (nodes.slotIcons[kind])
            showPicture(nodes.slotIcons[kind], picture);
        else
            nodes.slotIcons[kind] = addSprite(nodes.layer, picture, kColumnX[kind], kSlotY, kRaisedZ);
    }
}

// The four levels of the open kind: picture, stock, and the cover where none is left.
void ItemSelectPopup::refreshMyItemList() {
    // Visibility follows the list board, so the board has to be shown before this is called, as
    // clickSetItem does.
    if (!nodes.layer || openKind < 0) return;
    for (int level = 0; level < ItemSelectNodes::kSlots; ++level) {
        ItemSelectNodes::Entry& entry = nodes.entries[level];
        // Relies on the four levels of a kind having consecutive ids, starting at the id stored
        // when its slot was opened.
        const int id = openStartId + level;
        showPicture(entry.icon, BoosterItems::itemImage(id));
        const int stock = ItemStock::count(id);
        // Room for any 32-bit int: at most 11 characters with the sign, plus the terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%d", stock);
        entry.count->setString(text);
        const bool shown = isListShown();
        for (Node* node : {static_cast<Node*>(entry.frame), static_cast<Node*>(entry.icon),
                           static_cast<Node*>(entry.badge), static_cast<Node*>(entry.plate),
                           static_cast<Node*>(entry.count)})
            node->setVisible(shown);
        // The stock is what remains after a take, so choosing the last item of a level dims its
        // entry too: stock 1 becomes 0 and the cover appears, although that item is the chosen
        // one.
        entry.cover->setVisible(shown && stock == 0);
    }
}

void ItemSelectPopup::refreshMsg() {
    if (!nodes.message) return;
    // The text depends on the open kind alone. Before a slot has been tapped openKind is -1, which
    // has to be tested first because it is no valid index.
    const bool isChosen = openKind >= 0 && chosen.itemId[openKind] >= 0;
    nodes.message->setString(
        ResourceMap::getInstance()->getStr(isChosen ? "eLocalizeMsgItemUnSelect" : "eLocalizeMsgItemSelect"));
}

bool ItemSelectPopup::isListShown() const { return nodes.listBoard && nodes.listBoard->isVisible(); }

Vec2 ItemSelectPopup::slotTapPoint(int kind) {
    // Values outside 0 to 3 are pulled to the nearest column, so -1 gives x 126 and 7 gives x 594.
    return designPos(kColumnX[kind < 0 ? 0 : kind > 3 ? 3 : kind], kSlotY);
}

Vec2 ItemSelectPopup::entryTapPoint(int level) {
    return designPos(kColumnX[level < 0 ? 0 : level > 3 ? 3 : level], kListY);
}

void ItemSelectPopup::init(Hooks hooks) {
    // Stores the hooks for every later call. Without a screen show(true) does nothing; the other
    // hooks may be left empty, since each is tested before use.
    hooks_ = std::move(hooks);
    if (hooks_.openFlag) *hooks_.openFlag = false;
}

void ItemSelectPopup::show(bool show) {
    // Closing destroys the nodes and then clears the pointers, so that isShowing turns false and
    // nothing reaches a freed node. The choice is left as it is: items taken do not go back to the
    // stock here, and choice() stays readable until the next opening.
    if (!show) {
        if (!isShowing()) return;
        nodes.layer->removeFromParentAndCleanup(true);
        nodes = ItemSelectNodes();
        if (hooks_.stack) hooks_.stack->pop(kName);
        // An advert that finishes after the popup has closed must not hand out items, and
        // videoWatched refuses without this flag.
        isFreeItemVideoAsked = false;
        return;
    }
    if (isShowing() || !hooks_.screen) return;
    // The stack gets home as this popup's action, so going back from here leaves the game as the
    // Home button does, with the same checks.
    if (hooks_.stack) hooks_.stack->push({kName, [this] { home(); }, hooks_.openFlag});
    pickedEntry = -1;
    openKind = -1;
    openStartId = 0;
    // Starts afresh without returning anything: what was chosen last time was already handed over
    // or given up.
    chosen = ItemChoice();
    buildFrame();
    buildSlots();
    buildButtons();
    buildList();
    buildHighlight();
    refreshMsg();
}

// A kind's slot: opens its level list; tapped again while open, gives its chosen item back.
void ItemSelectPopup::clickSetItem(const Vec2& point) {
    if (!nodes.layer) return;
    const int kind = hitIndex(nodes.slots, point);
    if (kind < 0) return;
    BGMManager::getInstance()->playEffect("sound/itemUnUse.mp3");
    // The highlight belongs to the list as it was; a stale pick would let one tap choose.
    for (Sprite* choice : nodes.choice) choice->setVisible(false);
    pickedEntry = -1;
    // Shown before the refresh below, which reads the board's visibility to decide whether the
    // entries appear. Tapping the open slot again does not close the list.
    nodes.listBoard->setVisible(true);
    // With nothing open openKind is -1, so the first tap on any slot takes this branch. Opening
    // another kind leaves the choice of the previous one untouched.
    if (openKind != kind) {
        openKind = kind;
        openStartId = itemIdOf(kind, 0);
        nodes.slotMarker->setPosition(nodes.slots[kind]->getPosition());
        nodes.slotMarker->setVisible(true);
    } else if (chosen.itemId[kind] >= 0) {
        returnChosenItem(kind);
    }
    refreshMyItemList();
    refreshMsg();
}

// A level of the open list: the first tap highlights it, the second chooses it,
// a third gives it back.
void ItemSelectPopup::clickMyItem(const Vec2& point) {
    // The entries' boxes exist even while the list is hidden, so without this check a tap on the
    // empty area would pick a level.
    if (!isListShown() || openKind < 0) return;
    Sprite* frames[ItemSelectNodes::kSlots];
    for (int k = 0; k < ItemSelectNodes::kSlots; ++k) frames[k] = nodes.entries[k].frame;
    const int entry = hitIndex(frames, point);
    if (entry < 0) return;
    const int id = openStartId + entry;
    BGMManager::getInstance()->playEffect("sound/itemUse.mp3");
    if (pickedEntry != entry) {
        // The stock is checked only when the highlight moves. Once the last item is taken the
        // count is 0, but the entry is still the picked one, so a further tap passes this check by
        // and returns the item.
        if (ItemStock::count(id) == 0) return;
        pickedEntry = entry;
        for (Sprite* choice : nodes.choice) {
            choice->setPosition(nodes.entries[entry].frame->getPosition());
            choice->setVisible(true);
        }
    } else if (chosen.itemId[openKind] < 0) {
        // The item leaves the stock at once, before play is pressed. When the take fails, the kind
        // simply stays empty.
        if (ItemStock::take(id)) {
            chosen.itemId[openKind] = id;
            refreshSetItemList();
        }
    } else if (chosen.itemId[openKind] == id) {
        returnChosenItem(openKind);
    }
    refreshMyItemList();
    refreshMsg();
    // Only the fourth level sparkles; picking any other one turns the sparkles off.
    showStarEffect(entry == 3);
}

// The kind must hold an item, which both callers check. The id goes back to the stock before it is
// overwritten with -1, as it would be lost otherwise.
void ItemSelectPopup::returnChosenItem(int kind) {
    ItemStock::giveBack(chosen.itemId[kind]);
    chosen.itemId[kind] = -1;
    refreshSetItemList();
}

void ItemSelectPopup::showStarEffect(bool on) {
    for (Sprite* sparkle : nodes.sparkles) {
        if (!sparkle) continue;
        // Stops the running pulse first; repeated taps would otherwise pile up endless actions on
        // the same sprite. The scales below are absolute, so it does not matter where the old
        // pulse stopped.
        sparkle->stopAllActions();
        sparkle->setVisible(on);
        if (!on) continue;
        // The draw gives 0 to 200, so half a pulse lasts 0.3 to 0.5 seconds. Each sparkle draws
        // its own time, which keeps the six out of step.
        const float half = (300 + drawBelow(201)) / 1000.0f;
        sparkle->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(half, 1.0f),
                                                                  ScaleTo::create(half, 0.2f))));
    }
}

// Turns only the second ring, and only while it is visible. The angle grows with dt, so the speed
// does not depend on the frame rate; while the popup is down the pointer is null and nothing
// happens.
void ItemSelectPopup::step(float dt) {
    Sprite* turning = nodes.choice[1];
    if (turning && turning->isVisible()) turning->setRotation(turning->getRotation() + kChoiceTurnPerSecond * dt);
}

// The popup's buttons wait while the tutorial or the guide lies over it.
bool ItemSelectPopup::isBusy() const { return !isShowing() || (hooks_.isCovered && hooks_.isCovered()); }

void ItemSelectPopup::askFreeItems() {
    if (isBusy()) return;
    // One request at a time: the flag stays set until the advert is watched or closed, or the
    // popup goes down.
    if (isFreeItemVideoAsked) {
        log("GameLayer: a free-item advert is already playing");
        return;
    }
    playClickSound();
    AudioEngine::getInstance()->setBackgroundMusicVolume(0);
    // Set before the advert is requested, so that a result arriving during that call is already
    // accepted.
    isFreeItemVideoAsked = true;
    NativeUtils::showChartboost();
}

bool ItemSelectPopup::videoWatched() {
    // A reward counts only for a popup that is up and has asked for it. Clearing the flag before
    // the items are handed out means a second report of the same advert returns false.
    if (!isShowing() || !isFreeItemVideoAsked) return false;
    isFreeItemVideoAsked = false;
    rewardFreeItems();
    return true;
}

void ItemSelectPopup::guide() {
    if (isBusy()) return;
    playClickSound();
    if (hooks_.openGuide) hooks_.openGuide();
}

// Every empty kind gets an item of a drawn level, outside the stock.
void ItemSelectPopup::rewardFreeItems() {
    const int total = BoosterItems::freeItemWeightTotal();
    for (int kind = 0; kind < kItemKindCount; ++kind) {
        if (chosen.itemId[kind] >= 0) continue;
        // drawBelow excludes its bound, so total + 1 makes the draw run from 0 to total, both
        // included.
        const int level = BoosterItems::freeItemLevel(drawBelow(total + 1));
        chosen.itemId[kind] = itemIdOf(kind, level);
        log("GameLayer: free item %d for kind %d", chosen.itemId[kind], kind);
    }
    // The stock is unchanged, so the level list needs no redraw; only the slots and the message
    // depend on the choice.
    refreshSetItemList();
    refreshMsg();
}

// The game is given up; items taken stay taken (each take was saved).
void ItemSelectPopup::home() {
    // As soon as isLeaving reports true, neither Home nor Play acts any more.
    if (isBusy() || (hooks_.isLeaving && hooks_.isLeaving())) return;
    playClickSound();
    BGMManager::getInstance()->playBackgroundMusic("sound/bgmMain.mp3", true);
    if (hooks_.leave) hooks_.leave();
    showScreen(ScreenId::Menu, 0.6f);
}

void ItemSelectPopup::play() {
    if (isBusy() || (hooks_.isLeaving && hooks_.isLeaving())) return;
    playClickSound();
    // Copied so that the hook gets a value of its own: if it opened the popup again, show(true)
    // would reset chosen underneath a reference.
    const ItemChoice choice = chosen;
    show(false);
    if (hooks_.play) hooks_.play(choice);
}

const Node* ItemSelectPopup::namedNode(const std::string& name) const {
    // The pointers returned are valid only until the popup closes, so callers should look them up
    // anew rather than keep them.
    if (!isShowing()) return nullptr;
    if (name == "item-play") return nodes.playButton;
    if (name == "item-home") return nodes.homeButton;
    if (name == "item-free") return nodes.freeButton;
    if (name == "item-guide") return nodes.guideButton;
    if (name == "item-slot-marker") return nodes.slotMarker;
    if (int k = indexIn(name, "item-choice-", 2); k >= 0) return nodes.choice[k];
    if (int k = indexIn(name, "item-slot-", ItemSelectNodes::kSlots); k >= 0) return nodes.slots[k];
    if (int k = indexIn(name, "item-slot-icon-", ItemSelectNodes::kSlots); k >= 0) return nodes.slotIcons[k];
    if (int k = indexIn(name, "item-entry-", ItemSelectNodes::kSlots); k >= 0) return nodes.entries[k].frame;
    if (int k = indexIn(name, "item-entry-cover-", ItemSelectNodes::kSlots); k >= 0) return nodes.entries[k].cover;
    if (int k = indexIn(name, "item-sparkle-", ItemSelectNodes::kSparkles); k >= 0) return nodes.sparkles[k];
    return nullptr;
}

std::string ItemSelectPopup::labelText(const std::string& name) const {
    if (!isShowing()) return {};
    if (name == "item-title") return nodes.title->getString();
    if (name == "item-message") return nodes.message->getString();
    if (int k = indexIn(name, "item-count-", ItemSelectNodes::kSlots); k >= 0) return nodes.entries[k].count->getString();
    return {};
}

// The guide.

namespace {
LabelTTF* addRowLabel(Node* layer, const std::string& text, float size, float y, float height) {
    LabelTTF* label = LabelTTF::create(text, kPopupFont, size, Size(kGuideTextWidth, height), TextHAlignment::LEFT,
                                       TextVAlignment::CENTER);
    label->setColor(kPopupTextColor);
    // Anchored at the left edge and half height, so rows line up on the left whatever the text
    // length. From x 196 a width of 444 ends at 640.
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(designPos(kGuideTextX, y));
    layer->addChild(label, 1);
    return label;
}
}  // namespace

void ItemGuidePopup::init(Node* screen, PopupStack* stack, bool* openFlag) {
    screen_ = screen;
    stack_ = stack;
    openFlag_ = openFlag;
    if (openFlag_) *openFlag_ = false;
}

// The parameter hides the method's name inside this body, which is why the lambdas write
// this->show.
void ItemGuidePopup::show(bool show) {
    if (!show) {
        if (!isShowing()) return;
        nodes.layer->removeFromParentAndCleanup(true);
        nodes = ItemGuideNodes();
        if (stack_) stack_->pop(kName);
        return;
    }
    if (isShowing() || !screen_) return;
    nodes.layer = Layer::create();
    // Depth 130 puts the guide above the item popup's layer at 120, which stays open underneath.
    screen_->addChild(nodes.layer, kGuideZ);
    Layer* layer = nodes.layer;
    // Nothing under the guide hears a touch; its close button, drawn above, does.
    if (stack_) stack_->push({kName, [this] { this->show(false); }, openFlag_, layer, 0});
    layer->addChild(createPopupShade(), 0);
    placeSprite(layer, imageSprite("ScenePopupItemGuide/buster_board.png"), kGuideBoard.x, kGuideBoard.y, 0);
    placeSprite(layer, imageSprite("ScenePopupItemGuide/buster_title_bg.png"), kGuideTitle.x, kGuideTitle.y, 0);
    const std::string title = ResourceMap::getInstance()->getLocalizedImg("buster_title_text");
    placeSprite(layer, imageSprite(title.c_str()), kGuideTitle.x, kGuideTitle.y, 1);
    buildRows();

    nodes.closeButton = MenuItemImage::create("ScenePopupItemGuide/setting_btn_cancle.png",
                                              "ScenePopupItemGuide/setting_btn_cancle_on.png",
                                              [this](Ref*) { this->show(false); });
    Menu* menu = Menu::create(nodes.closeButton);
    menu->setPosition(designPos(kGuideClose.x, kGuideClose.y));
    layer->addChild(menu, 2);
}

// The row number is the kind, and it also forms the file name and text keys: kind 2 uses
// buster_icon_2.png, eLocalizeItemName2 and eLocalizeItemDesc2, at row height 520.
void ItemGuidePopup::buildRows() {
    Layer* layer = nodes.layer;
    ResourceMap* texts = ResourceMap::getInstance();
    for (int kind = 0; kind < ItemGuideNodes::kRows; ++kind) {
        const float y = kGuideRowY[kind];
        placeSprite(layer, imageSprite("ScenePopupItemGuide/buster_box.png"), kGuideBoard.x, y, 0);
        const std::string icon = "ScenePopupItemGuide/buster_icon_" + std::to_string(kind) + ".png";
        placeSprite(layer, imageSprite(icon.c_str()), kGuideIconX, y, 1);

        const std::string nameKey = "eLocalizeItemName" + std::to_string(kind);
        const std::string descKey = "eLocalizeItemDesc" + std::to_string(kind);
        const char* format = texts->getStr(descKey.c_str());
        const std::string description =
            BoosterItems::formatDescription(format, BoosterItems::descriptionValues(kind, format));
        // The two boxes meet without overlapping: around a row at y 520 the name spans 540 to 580
        // and the description 460 to 540.
        nodes.names[kind] = addRowLabel(layer, texts->getStr(nameKey.c_str()), 26, y + 40, 40);
        nodes.descriptions[kind] = addRowLabel(layer, description, 19, y - 20, 80);
    }
}

const Node* ItemGuidePopup::namedNode(const std::string& name) const {
    // Needs no check for an open guide, since closing resets the pointer to null.
    if (name == "guide-close") return nodes.closeButton;
    return nullptr;
}

std::string ItemGuidePopup::labelText(const std::string& name) const {
    for (int kind = 0; kind < ItemGuideNodes::kRows; ++kind) {
        // A known name gives an empty string while the guide is closed, the same as an unknown
        // name.
        if (name == "guide-name-" + std::to_string(kind))
            return nodes.names[kind] ? nodes.names[kind]->getString() : std::string();
        if (name == "guide-description-" + std::to_string(kind))
            return nodes.descriptions[kind] ? nodes.descriptions[kind]->getString() : std::string();
    }
    return {};
}

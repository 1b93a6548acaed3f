/*
 * Runs a timed input mission in two stages: a card's pictures fade in and out, then a popup asks
 * for ten directions on four buttons. Pictures are decoded ahead by two preloads, which
 * takeDecoded moves to the caches when ready and finishPreload settles at the latest when the card
 * is shown. After init has supplied the hooks, show opens the popup, and click, fingerLift and
 * stepClock drive it through shared state. isMissionOver makes the first outcome final, so one
 * opening reports success or failure once. The shade pointer doubles as the sign that the popup is
 * open.
 */
#include "game/DanceSkillPopup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/ScreenLayout.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/BMFontConfiguration.h"
#include "engine/FileUtils.h"
#include "engine/LabelBMFont.h"
#include "engine/Log.h"
#include "engine/SheetPreload.h"
#include "engine/TextureCache.h"
#include "engine/Sprite.h"
#include "engine/Director.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/actions/Actions.h"
#include "game/PopupParts.h"
#include "services/BGMManager.h"
#include "ui/FrameLoop.h"
#include "ui/PopupStack.h"

using namespace engine;

namespace {
// The card with index -1 has its own art below the gold level and no level mark.
constexpr int kSkillFirstCard = -1;
constexpr int kCardZ = 112, kCardNameZ = 113;
constexpr int kTopCardLevel = 12;
constexpr int kGoldCardLevel = 10;
constexpr float kSkillDesignTop = 1280;

// Returns the number after the prefix when it is below count, else -1: with count 10, "arrow-7"
// gives 7 and "arrow-10" gives -1. The empty check matters because all_of accepts an empty string
// and stoi throws on one. The two-digit limit keeps stoi from overflowing.
int indexIn(const std::string& name, const std::string& prefix, int count) {
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string rest = name.substr(prefix.size());
    if (rest.empty() || rest.size() > 2 || !std::all_of(rest.begin(), rest.end(), ::isdigit)) return -1;
    const int k = std::stoi(rest);
    return k < count ? k : -1;
}

// Shade and box share 120, above the card show's 112 and 113. Buttons, clock and arrows lie over
// them at 125, and the click flash over those at 200.
constexpr int kSkillShadeZ = 120, kPopupZ = 125, kFlashZ = 200;
constexpr float kBoxX = 360, kBoxY = 670;
constexpr float kRedClockSeconds = 3.0f;

// Indexed by direction: 0 left, 1 up, 2 right, 3 down.
struct DirectionButton {
    const char* normal;
    const char* pressed;
    float x, y;
};
// The buttons form a cross around (360, 268), each 124 from its centre. The order has to match
// kArrows, because one direction number indexes both tables.
const DirectionButton kButtons[DanceSkillPopup::kDirections] = {
    {"ScenePoupDanceSkill/game_pop_btn_left.png", "ScenePoupDanceSkill/game_pop_btn_on_left.png", 236, 268},
    {"ScenePoupDanceSkill/game_pop_btn_up.png", "ScenePoupDanceSkill/game_pop_btn_on_up.png", 360, 392},
    {"ScenePoupDanceSkill/game_pop_btn_right.png", "ScenePoupDanceSkill/game_pop_btn_on_right.png", 484, 268},
    {"ScenePoupDanceSkill/game_pop_btn_down.png", "ScenePoupDanceSkill/game_pop_btn_on_down.png", 360, 144},
};

// The four looks of one direction: waiting to be entered, entered rightly, entered wrongly, and
// the glow that leads into the solved look.
struct ArrowImages {
    const char* todo;
    const char* solved;
    const char* wrong;
    const char* glow;
};
const ArrowImages kArrows[DanceSkillPopup::kDirections] = {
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
// Neighbouring digits stand 40 apart and a separator 32 from the digits beside it, so cells 2 and
// 5 are the narrow ones.
const float kClockCellX[DanceSkillPopup::kClockCells] = {240, 280, 312, 352, 392, 424, 464, 504};
constexpr float kClockY = 924;
constexpr float kDigitWidth = 54, kGlyphHeight = 79, kSeparatorWidth = 32;
// The ten digits fill the strip up to 540 and the two separators follow at these offsets, the
// first for cell 2 and the second for cell 5.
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


// Fade in, stay, fade out, then go; `then` runs just before the node goes.
void runCardShow(Node* node, FiniteTimeAction* then = nullptr) {
    // The node starts invisible so that it does not appear at full strength before the fade
    // begins. The whole show lasts 0.4 + 1.1 + 0.4 = 1.9 seconds.
    node->setOpacity(0);
    std::vector<FiniteTimeAction*> steps = {FadeIn::create(0.4f), DelayTime::create(1.1f), FadeOut::create(0.4f)};
    if (then) steps.push_back(then);
    steps.push_back(RemoveSelf::create());
    node->runAction(Sequence::create(steps));
}

// The pictures of a card's show: back, art and (for an owned card) level mark.
struct CardShowPictures {
    std::string back, art, mark;
    int level;

    explicit CardShowPictures(int card) {
        // The clamp keeps the level usable in file names: a stored 0 counts as level 1 and
        // anything above 12 as 12.
        level = std::clamp(UserOptions::getInstance()->getDanceCard(card), 1, kTopCardLevel);
        const std::string family = ResourceMap::getPathInfoDanceType(card);
        const std::string number = std::to_string(card + 1);
        back = "SceneDanceCardDetail/LVBack/" + family + "_" + ResourceMap::getPathInfoDanceLv(level) + ".png";
        // The gold test comes first, so from level 10 on even card -1 takes its art from the Gold
        // folder. Card 4 at level 11 gives "Gold/5.png", as files are numbered from card + 1.
        if (level >= kGoldCardLevel)
            art = "SceneDanceCardDetail/CardImg/" + family + "/Gold/" + number + ".png";
        else if (card == kSkillFirstCard)
            art = "SceneDanceCardDetail/DC_0_SH_RUNNINGMAN.png";
        else
            art = "SceneDanceCardDetail/CardImg/" + family + "/" + number + ".png";
        if (card != kSkillFirstCard) mark = "SceneDanceCardDetail/LVMark/" + std::to_string(level) + ".png";
    }
    std::vector<std::string> all() const {
        std::vector<std::string> files = {back, art};
        // Card -1 leaves the mark empty, and an empty name must not reach the preload as a file.
        if (!mark.empty()) files.push_back(mark);
        return files;
    }
};
}  // namespace

// Lists 30 files: six single pictures, two looks for four buttons and four looks for four arrows.
// startPreload decodes exactly these with the card's own, so a picture newly used by the popup
// belongs here too, or it is missing from the preload.
std::vector<std::string> DanceSkillPopup::pictures() {
    std::vector<std::string> pictures = {kPopupShade, kPopupBox, kClockStrips[0], kClockStrips[1], kFlash[0], kFlash[1]};
    for (const DirectionButton& b : kButtons) pictures.insert(pictures.end(), {b.normal, b.pressed});
    for (const ArrowImages& a : kArrows) pictures.insert(pictures.end(), {a.todo, a.solved, a.wrong, a.glow});
    return pictures;
}

// Closing a closed popup and opening an open one both do nothing, so a repeated open neither
// restarts the clock nor draws a new sequence. Closing leaves the mission's state as it ended, and
// the next opening resets it.
void DanceSkillPopup::show(bool show, float inputSeconds) {
    if (!show) {
        if (!isShowing()) return;
        removeNode(shade);
        removeNode(box);
        for (Sprite*& arrow : arrows) removeNode(arrow);
        for (auto& button : buttons)
            for (Sprite*& look : button) removeNode(look);
        for (auto& cells : clock)
            for (Sprite*& cell : cells) removeNode(cell);
        if (hooks_.stack) hooks_.stack->pop(kName);
        pressedButton = -1;
        return;
    }
    if (isShowing() || !hooks_.screen) return;
    Node* screen = hooks_.screen;

    inputIndex = 0;
    // The mission cannot be left: the back key is refused while it is up.
    if (hooks_.stack) hooks_.stack->push({kName, {}, hooks_.openFlag});
    isInputRedTime = false;
    isInputAllOk = true;
    isMissionOver = false;
    inputTime = inputSeconds;

    shade = placeSprite(screen, imageSprite(kPopupShade), 360, 640, kSkillShadeZ);
    shade->setScale(18, 32);
    box = placeSprite(screen, imageSprite(kPopupBox), kBoxX, kBoxY, kSkillShadeZ);

    for (int d = 0; d < kDirections; ++d) {
        const DirectionButton& b = kButtons[d];
        buttons[d][0] = placeSprite(screen, imageSprite(b.normal), b.x, b.y, kPopupZ);
        buttons[d][1] = placeSprite(screen, imageSprite(b.pressed), b.x, b.y, kPopupZ);
        buttons[d][1]->setVisible(false);
    }

    // Both clocks are built in the same places and kept in step, with the red one hidden. Turning
    // red is then just a change of visibility. Cells 0 and 1 keep the digit 0 they get here.
    for (int look = 0; look < 2; ++look) {
        for (int c = 0; c < kClockCells; ++c) {
            Sprite* cell = placeSprite(screen, imageSprite(kClockStrips[look]), kClockCellX[c], kClockY, kPopupZ);
            if (c == 2 || c == 5)
                cell->setTextureRect(Rect(kSeparatorX[c == 5], 0, kSeparatorWidth, kGlyphHeight));
            else
                cell->setTextureRect(digitRect(0));
            cell->setVisible(look == 0);
            clock[look][c] = cell;
        }
    }
    refreshInputClock(inputTime);

    // The directions are drawn independently, so the same one may come several times in a row.
    // Without a generator all ten are 0, left.
    for (int& direction : inputSeq) direction = hooks_.drawBelow ? hooks_.drawBelow(kDirections) : 0;
    for (int k = 0; k < kInputs; ++k) {
        arrows[k] = imageSprite(kArrows[inputSeq[k]].todo);
        arrows[k]->setPosition(arrowPlace(k));
        screen->addChild(arrows[k], kPopupZ);
    }
}

// Whole seconds and hundredths of `seconds` in cells 3-4 and 6-7 of both clocks.
void DanceSkillPopup::refreshInputClock(float seconds) {
    const int s = static_cast<int>(seconds);
    const int h = static_cast<int>((seconds - s) * 100);
    const int digits[][2] = {{SecondsTens, s / 10 % 10}, {SecondsOnes, s % 10},
                             {HundredthsTens, h / 10 % 10}, {HundredthsOnes, h % 10}};
    for (auto& cells : clock)
        for (const auto& digit : digits)
            if (cells[digit[0]]) cells[digit[0]]->setTextureRect(digitRect(digit[1]));
}

// Handles one press. The arrow at inputIndex is answered whether right or wrong, and a wrong
// answer does not end the mission here: it clears isInputAllOk and fingerLift reports the failure.
// Until that lift, further presses still answer the following arrows.
void DanceSkillPopup::click(const Vec2& point, bool& cardInput) {
    if (!isShowing()) return;
    const Vec2 local = hooks_.screen->convertToNodeSpace(point);
    int button = -1;
    for (int d = 0; d < kDirections && button < 0; ++d)
        if (buttons[d][0] && buttons[d][0]->getBoundingBox().containsPoint(local)) button = d;
    if (button < 0 || isMissionOver) return;

    pressedButton = button;
    buttons[button][0]->setVisible(false);
    buttons[button][1]->setVisible(true);

    if (inputIndex < kInputs) {
        const Vec2 place = arrowPlace(inputIndex);
        addEffectDanceSkillClick(place);
        removeNode(arrows[inputIndex]);
        // The picture follows the expected direction, not the pressed one. With up expected and
        // left pressed, the failed up arrow appears.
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
        hooks_.screen->addChild(answered, kPopupZ);
        // The answer takes over the old arrow's slot, so closing the popup removes it like an
        // unanswered one. A pointer to the earlier sprite must not be kept across a click.
        arrows[inputIndex] = answered;
        ++inputIndex;
    }

    // Success needs ten answers without a mistake and cardInput still false. Both flags are set
    // before the hook runs, so a failure raised from inside it is ignored.
    if (inputIndex >= kInputs && isInputAllOk && !cardInput) {
        cardInput = true;
        isMissionOver = true;
        if (hooks_.success) hooks_.success();
        BGMManager::getInstance()->playEffect("sound/danceInput_sAll.mp3");
    }
}

// The finger left the screen, wherever it is: every button shows its normal look
// again (a second finger may have pressed another), and a wrong input fails.
void DanceSkillPopup::fingerLift() {
    for (auto& button : buttons) {
        if (button[0]) button[0]->setVisible(true);
        if (button[1]) button[1]->setVisible(false);
    }
    pressedButton = -1;
    // Testing isMissionOver here as well as in fail keeps the failure sound from playing again on
    // later lifts.
    if (!isInputAllOk && !isMissionOver) {
        BGMManager::getInstance()->playEffect("sound/danceInput_fAll.mp3");
        fail();
    }
}

// Draws the time as it stood before dt is taken off, so the first step still shows the full time.
// With 0.25 left and a step of 0.5 the mission fails while the clock shows 00:25. At 0 the method
// returns at once, so a popup opened with 0 seconds has no time limit.
void DanceSkillPopup::stepClock(float dt) {
    if (inputTime <= 0) return;
    const float shown = inputTime;
    inputTime -= dt;
    if (inputTime <= 0) {
        inputTime = 0;
        isInputAllOk = false;
        // The fail hook runs in the middle of this call, so the code after it has to cope with
        // whatever the hook did. The cells are tested for null before use.
        fail();
    }
    // The test uses the reduced time: from 3.25 a step of 0.5 leaves 2.75, so the clock turns red
    // while it draws 03:25. The flag makes the switch happen once per opening.
    if (!isInputRedTime && inputTime <= kRedClockSeconds) {
        isInputRedTime = true;
        for (int c = 0; c < kClockCells; ++c) {
            if (clock[0][c]) clock[0][c]->setVisible(false);
            if (clock[1][c]) clock[1][c]->setVisible(true);
        }
    }
    refreshInputClock(shown);
}

// The flash is not stored in any field. It removes itself after its two pictures, and closing the
// popup does not touch it.
void DanceSkillPopup::addEffectDanceSkillClick(const Vec2& point) {
    Sprite* flash = imageSprite(kFlash[0]);
    flash->setPosition(point);
    hooks_.screen->addChild(flash, kFlashZ);
    flash->runAction(Sequence::create(imagesOnce({kFlash[0], kFlash[1]}, 0.055f), RemoveSelf::create()));
}

// A direction outside 0 to 3 falls back to left. The result is in world space, which click
// converts back, so it can be passed to click as it is.
Vec2 DanceSkillPopup::buttonTapPoint(int direction) const {
    const DirectionButton& b = kButtons[direction < 0 || direction >= kDirections ? 0 : direction];
    return hooks_.screen ? hooks_.screen->convertToWorldSpace(designPos(b.x, b.y)) : designPos(b.x, b.y);
}

DanceSkillPopup::DanceSkillPopup() = default;
// Defined here because the header only declares SheetPreload, and destroying the unique_ptr
// members needs the complete type.
DanceSkillPopup::~DanceSkillPopup() = default;

// The hooks hold plain pointers to the screen, the stack and the flag, so those must stay alive
// for as long as the popup uses them.
void DanceSkillPopup::init(Hooks hooks) {
    hooks_ = std::move(hooks);
    if (hooks_.openFlag) *hooks_.openFlag = false;
}

namespace {
const char* const kCardShowSheets[] = {
    "ScenePoupDanceSkill/effectCardShow/showCard1.plist", "ScenePoupDanceSkill/effectCardShow/showCard2.plist",
    "ScenePoupDanceSkill/effectCardShow/showCard3.plist", "ScenePoupDanceSkill/effectCardShow/showCard4.plist",
    "ScenePoupDanceSkill/danceInputEffect.plist",
};
// The show's own sheets; the last list holds the mission's result texts, still to come.
const char* const kCardShowPictures[] = {
    "ScenePoupDanceSkill/effectCardShow/showCard1.png", "ScenePoupDanceSkill/effectCardShow/showCard2.png",
    "ScenePoupDanceSkill/effectCardShow/showCard3.png", "ScenePoupDanceSkill/effectCardShow/showCard4.png",
};
}  // namespace

// Can be called repeatedly with the same answer. While a card is coming, a running preload or
// cardShowTaken prevents a second decode. Once none is coming, both are cleared and the next card
// starts afresh.
void DanceSkillPopup::prepareCardShow(bool cardComing) {
    if (cardComing && !cardShowPreload && !cardShowTaken) {
        cardShowPreload = std::make_unique<SheetPreload>(std::vector<std::string>(std::begin(kCardShowSheets), std::end(kCardShowSheets)));
    } else if (!cardComing) {
        if (cardShowPreload) cardShowPreload->addToCaches();
        cardShowPreload.reset();
        cardShowTaken = false;
    }
}

namespace {
// True when the preload was decoded and its pictures are now in the caches.
bool takeIfDecoded(std::unique_ptr<SheetPreload>& preload) {
    if (!preload || !preload->isDecoded()) return false;
    Director::getInstance()->prepareOnDevice(preload->addToCaches());
    // Dropping the preload marks it as done, so a later finishPreload or prepareCardShow finds
    // nothing left to add.
    preload.reset();
    return true;
}
}  // namespace

void DanceSkillPopup::takeDecoded() {
    if (takeIfDecoded(cardShowPreload)) cardShowTaken = true;
    takeIfDecoded(missionPreload);
}

// Clearing the flag lets the next coming card decode the sheets again, which it must once their
// pictures are let go. The picture behind danceInputEffect is left out, since the result texts are
// shown after the card show.
void DanceSkillPopup::letGoOfCardShow() {
    cardShowTaken = false;
    for (const char* picture : kCardShowPictures) TextureCache::getInstance()->letGoOfPicture(picture);
}

// The font depends on the card's level, so cards of equal level share one and it is read once.
// Levels are taken at the time of the call, and a card that changes level later may need a font
// not held here. Another call adds to the held pages.
void DanceSkillPopup::loadCardNameFonts(const int* cards, int count) {
    std::vector<std::string> read;
    for (int i = 0; i < count; ++i) {
        const std::string font = ResourceMap::getPathInfoDanceFont(CardShowPictures(cards[i]).level);
        if (std::find(read.begin(), read.end(), font) != read.end()) continue;
        read.push_back(font);
        std::shared_ptr<const BMFontConfiguration> config = BMFontConfiguration::forFile(font);
        if (!config) continue;  // reported by name; the card's name then shows nothing
        const std::string directory = FileUtils::directoryOf(font);
        for (const std::string& page : config->pages)
            nameFontPages.emplace_back(TextureCache::getInstance()->addImage(directory + page));
    }
}

// The card show's sheets go to the caches first, whether or not takeDecoded has already found them
// ready. The new preload carries no sheets, just single pictures.
void DanceSkillPopup::startPreload(int card) {
    if (cardShowPreload) cardShowPreload->addToCaches();
    cardShowPreload.reset();
    std::vector<std::string> files = CardShowPictures(card).all();
    for (const std::string& picture : pictures()) files.push_back(picture);
    missionPreload = std::make_unique<SheetPreload>(std::vector<std::string>{}, std::move(files));
}

void DanceSkillPopup::finishPreload() {
    if (missionPreload) missionPreload->addToCaches();
    missionPreload.reset();
}

// The parts are not kept in fields: they leave the screen by their own actions, independent of
// show. Without a screen, shown is not called.
void DanceSkillPopup::showCard(int card, std::function<void()> shown) {
    finishPreload();
    Node* screen = hooks_.screen;
    if (!screen) return;

    const CardShowPictures pictures(card);
    Sprite* back = imageSprite(pictures.back.c_str());
    // The back's top edge is fixed at 1280 - 372 = 908, so its centre depends on the picture: a
    // height of 400 puts it at 708. The other parts are placed from that centre.
    const float backY = kSkillDesignTop - 372 - back->getContentSize().height * 0.5f;
    back->setPosition(designPos(360, backY));
    screen->addChild(back, kCardZ);

    Sprite* art = imageSprite(pictures.art.c_str());
    art->setPosition(designPos(360, backY - 3));
    screen->addChild(art, kCardZ);

    LabelBMFont* name =
        LabelBMFont::create(ResourceMap::getDancecardNameEn(card), ResourceMap::getPathInfoDanceFont(pictures.level),
                            LabelBMFont::AUTOMATIC_WIDTH, TextHAlignment::CENTER);
    name->setPosition(designPos(360, backY + 200));
    screen->addChild(name, kCardNameZ);

    runCardShow(art);
    runCardShow(name);
    if (!pictures.mark.empty()) {
        Sprite* mark = imageSprite(pictures.mark.c_str());
        mark->setPosition(designPos(360, backY - 192));
        screen->addChild(mark, kCardZ);
        runCardShow(mark);
    }
    // The callback hangs on the back alone, so it runs once although several parts fade. The
    // lambda holds its own copy of shown, because this method returns long before the fade ends.
    runCardShow(back, CallFuncN::create([shown](Node*) {
                    if (shown) shown();
                }));
}

// The flag is set before the hook, so a hook that leads back here does nothing, and neither a
// timeout after a wrong input nor the reverse reports twice.
void DanceSkillPopup::fail() {
    if (isMissionOver) return;
    isMissionOver = true;
    if (hooks_.fail) hooks_.fail();
}

const Node* DanceSkillPopup::namedNode(const std::string& name) const {
    if (!isShowing()) return nullptr;
    for (int d = 0; d < kDirections; ++d) {
        const std::string base = "direction-" + std::to_string(d);
        if (name == base) return buttons[d][0];
        if (name == base + "-pressed") return buttons[d][1];
    }
    // An arrow's node is replaced when it is answered, so the same name gives a different sprite
    // before and after.
    if (int k = indexIn(name, "arrow-", kInputs); k >= 0) return arrows[k];
    if (int c = indexIn(name, "clock-white-", kClockCells); c >= 0) return clock[0][c];
    if (int c = indexIn(name, "clock-red-", kClockCells); c >= 0) return clock[1][c];
    return nullptr;
}

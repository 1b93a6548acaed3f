/*
 * Runs a paged tutorial whose position lives in UserDefault, not in the object: next stores the
 * following step and rebuilds the layer from it. show keeps the layer and the stack entry
 * together, while rebuild leaves the entry standing between pages. Skip, or Next on the last page,
 * leads to finish, which closes the popup and may grant a reward. For that reward, pictures are
 * decoded ahead on the last page, passing from rewardPreload_ to rewardPictures_ and then to the
 * reward popup. init supplies the screen and the plan and has to come before show.
 */
#include "ui/PopupTutorial.h"

#include "data/ResourceMap.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/SheetPreload.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Repeat.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "services/AppManager.h"
#include "ui/ClickSound.h"
#include "ui/Numbered.h"
#include "ui/PopupShade.h"
#include "ui/PopupStack.h"
#include "ui/PopupText.h"
#include "ui/TutorialReward.h"

using namespace engine;

namespace {
constexpr int kShadeOpacity = 180;
constexpr int kTikoZ = 110;
constexpr int kTextZ = 110;
constexpr int kButtonZ = 125;
constexpr float kDefaultTextSize = 30;

Menu* menuAt(MenuItemImage* item, float x, float y) {
    Menu* menu = Menu::create(item);
    menu->setPosition(x, y);
    return menu;
}
}  // namespace

// Whole-number division: steps 0 to 3 give picture 1, and step 5 gives 5 / 4 + 1 = 2.
std::string tutorialTikoPicture(int step) { return numbered("SceneTutorial/tutorial_tiko0%d.png", step / 4 + 1); }

// Constructor and destructor are defined here because the unique_ptr member needs the full
// SheetPreload type, which the header only declares.
PopupTutorial::PopupTutorial() = default;
PopupTutorial::~PopupTutorial() = default;

void PopupTutorial::init(PopupTutorialConfig config, TutorialPlan tutorial) {
    rewardPreload_.reset();
    config_ = std::move(config);
    tutorial_ = std::move(tutorial);
    isTutorialShowing = false;
    tutorialLayer = nullptr;
    tutorialLabel = nullptr;
    tutorialTiko = nullptr;
    tutorialBox = nullptr;
    skipMenu = nextMenu = nullptr;
}

void PopupTutorial::setTutorial(TutorialPlan tutorial) {
    tutorial_ = std::move(tutorial);
    // Pictures decoded for the previous plan's reward are let go, as the new plan may grant
    // another slot. A layer on show is not rebuilt here.
    dropRewardPopup();
}

int PopupTutorial::getStep() const { return UserDefault::getInstance()->getIntegerForKey(tutorial_.key, 0); }

void PopupTutorial::show(bool show) {
    // The old layer goes first, so showing an open popup replaces its page instead of laying a
    // second one over it.
    removeLayer();
    // A failed build counts as hidden, and any entry on the stack is then closed as well.
    isTutorialShowing = show && build();
    if (isTutorialShowing)
        openOnStack();
    else
        closeOnStack();
}

// A new page replaces the old one where the popup stands on the screen's stack.
void PopupTutorial::rebuild() {
    removeLayer();
    isTutorialShowing = build();
    if (!isTutorialShowing) closeOnStack();
}

void PopupTutorial::removeLayer() {
    if (tutorialLayer) tutorialLayer->removeFromParentAndCleanup(true);
    tutorialLayer = nullptr;
    tutorialLabel = nullptr;
    tutorialTiko = nullptr;
    tutorialBox = nullptr;
    skipMenu = nextMenu = nullptr;
}

bool PopupTutorial::build() {
    const int step = getStep();
    // A negative step means the tutorial is done, so show(true) then builds nothing.
    if (!config_.screen || step < 0) {
        log("PopupTutorial %s: nothing to show (step %d)", tutorial_.key, step);
        return false;
    }
    tutorialLayer = Layer::create();
    Sprite* shade = createPopupShade();
    shade->setOpacity(kShadeOpacity);
    tutorialLayer->addChild(shade, 0);
    if (tutorial_.buildOwnLayout) {
        tutorial_.buildOwnLayout(*this, step);
    } else {
        buildStandardLayout(step);
        refresh();
    }
    // For a standard page refresh has already run, so onRefresh is called before the layer hangs
    // on the screen.
    config_.screen->addChild(tutorialLayer, config_.layerZ);
    prepareRewardPopup(step);
    return true;
}

// Only the last page can finish the tutorial, and only a reward still to come opens
// the popup. Its pixels join the caches as soon as they are decoded, and their
// device copies are made between the frames of the page, so the finishing tap
// neither waits for them nor makes the copies.
void PopupTutorial::prepareRewardPopup(int step) {
    if (!config_.prepareRewardPopup || !tutorial_.rewardKey || stepAfter(step) >= 0) return;
    if (UserDefault::getInstance()->getIntegerForKey(tutorial_.rewardKey, 0) > 0) return;
    // When the last page is built again, a decode still under way or pictures already handed over
    // are kept, and nothing is decoded twice.
    if (!rewardPreload_ && rewardPictures_.empty()) rewardPreload_ = config_.prepareRewardPopup(tutorial_.rewardSlot);
    // Null when the screen's function gave nothing or the pictures are in the caches already;
    // there is nothing to watch then.
    if (!rewardPreload_) return;
    // Looked at once a frame while the page shows; idle once handed over.
    tutorialLayer->runAction(RepeatForever::create(CallFunc::create([this] {
        if (rewardPreload_ && rewardPreload_->isDecoded()) handRewardPopupOver();
    })));
}

// Called by the page's check once decoding is done, and by openRewardPopup in case the tap came
// sooner; the later call finds nothing left and returns.
void PopupTutorial::handRewardPopupOver() {
    if (!rewardPreload_) return;
    for (Texture2D* texture : rewardPreload_->addToCaches()) {
        // The keys are noted so that dropRewardPopup can let go of exactly these pictures.
        rewardPictures_.push_back(texture->getKey());
        Director::getInstance()->prepareOnDevice(texture);
    }
    rewardPreload_.reset();
}

// Skipped, or granted before: what was decoded for the popup goes back to its files.
void PopupTutorial::dropRewardPopup() {
    rewardPreload_.reset();
    for (const std::string& picture : rewardPictures_) TextureCache::getInstance()->letGoOfPicture(picture);
    rewardPictures_.clear();
}

void PopupTutorial::openOnStack() {
    // Showing an open popup again finds its entry in place, which spares a push that would be
    // refused and logged.
    if (!config_.stack || config_.stack->isOpen(config_.popupName)) return;
    PopupEntry entry;
    entry.name = config_.popupName;
    entry.onBackKey = [this] { next(); };
    entry.blockerParent = config_.screen;
    // One below the layer, 499 with the default 500: the screen's content is covered while Skip
    // and Next stay within reach.
    entry.blockerZ = config_.layerZ - 1;
    config_.stack->push(std::move(entry));
}

void PopupTutorial::closeOnStack() {
    if (config_.stack) config_.stack->pop(config_.popupName);
}

void PopupTutorial::buildStandardLayout(int step) {
    AppManager* m = AppManager::getInstance();
    const float left = m->marginLeft;
    // The right edge of the 720 wide design area, not of the canvas, so the buttons keep to the
    // box on a wider one.
    const float right = m->marginLeft + 720;

    tutorialBox = Sprite::create(tutorial_.boxPicture ? tutorial_.boxPicture(step) : "SceneTutorial/tutorial_box_3line.png");
    const Size box = tutorialBox->getContentSize();
    tutorialBox->setPosition(left + 29 + box.width / 2, tutorial_.boxY + m->marginBottom);
    tutorialLayer->addChild(tutorialBox, 0);
    // Skip, Next and the mascot hang on the box's edges and follow its picture's height. With a
    // box 200 high centred at 640 and no margin, the edges are 740 and 540: Skip starts at 750,
    // Next ends at 527 and the mascot stands at 554.
    const float boxTop = tutorialBox->getPositionY() + box.height / 2;
    const float boxBottom = tutorialBox->getPositionY() - box.height / 2;

    // The first picture only settles the position; refresh puts the step's own picture in the same
    // spot.
    tutorialTiko = Sprite::create(tutorialTikoPicture(0));
    const Size tiko = tutorialTiko->getContentSize();
    tutorialTiko->setPosition(left + tiko.width / 2 + 37, boxBottom + 14 + tiko.height / 2);
    tutorialLayer->addChild(tutorialTiko, kTikoZ);

    MenuItemImage* skipButton = createSkipButton();
    const Size skip = skipButton->getContentSize();
    skipMenu = menuAt(skipButton, right - 50 - skip.width / 2, boxTop + 10 + skip.height / 2);
    tutorialLayer->addChild(skipMenu, kButtonZ);

    MenuItemImage* nextButton = createNextButton();
    const Size next = nextButton->getContentSize();
    nextMenu = menuAt(nextButton, right - 37 - next.width / 2, boxBottom - 13 - next.height / 2);
    tutorialLayer->addChild(nextMenu, kButtonZ);

    const float size = tutorial_.textSize ? tutorial_.textSize(step) : kDefaultTextSize;
    // Left empty here, as refresh fills in the step's text.
    tutorialLabel = createPopupLabel("", size, Size(402, 500));
    tutorialLabel->setPosition(left + 446, tutorialBox->getPositionY() + 7);
    tutorialLayer->addChild(tutorialLabel, kTextZ);
}

void PopupTutorial::refresh() {
    if (!tutorialLayer) return;
    const int step = getStep();
    if (tutorialLabel)
        tutorialLabel->setString(ResourceMap::getInstance()->getStr(numbered(tutorial_.textKeyFormat, step).c_str()));
    if (tutorialTiko) {
        // The replacement takes over the position before the old sprite is removed, since removal
        // may free it.
        Sprite* tiko = Sprite::create(tutorialTikoPicture(step));
        tiko->setPosition(tutorialTiko->getPosition());
        tutorialTiko->removeFromParentAndCleanup(true);
        tutorialTiko = tiko;
        tutorialLayer->addChild(tutorialTiko, kTikoZ);
    }
    if (config_.onRefresh) config_.onRefresh(step);
}

void PopupTutorial::next() {
    playClickSound();
    const int following = stepAfter(getStep());
    if (following < 0) {
        finish(true);
        return;
    }
    // Stored before the rebuild, because build reads the step back from the store; a later show
    // also resumes at this page.
    writeStep(following);
    rebuild();
}

void PopupTutorial::skip() {
    if (tutorial_.clickOnSkip) playClickSound();
    finish(false);
}

void PopupTutorial::finish(bool finished) {
    const bool rewarded = finished && tutorial_.rewardKey;
    // The character is saved before the tutorial is marked done: the grant writes both, in that order.
    const int count =
        rewarded ? grantTutorialReward(tutorial_.rewardKey, tutorial_.rewardSlot, {}, tutorial_.key) : 0;
    // Without a grant (skipped, no reward key, or a count of 0) the done mark is written here, and
    // the pictures decoded ahead are let go. After a grant they stay for the reward popup.
    if (count == 0) writeStep(-1);
    if (count == 0) dropRewardPopup();
    // The page is closed before onEnded runs, and the reward popup comes last, over whatever the
    // screen set up there.
    show(false);
    if (config_.onEnded) config_.onEnded();
    if (count > 0) openRewardPopup(count);
}

// Grants apart from finish: no tutorial key is passed and an open page is left alone. False means
// that nothing was granted, or that the reward was granted without a popup opening for it.
bool PopupTutorial::grantReward() {
    if (!tutorial_.rewardKey) return false;
    const int count = grantTutorialReward(tutorial_.rewardKey, tutorial_.rewardSlot);
    if (count == 0) return false;
    return openRewardPopup(count);
}

bool PopupTutorial::openRewardPopup(int count) {
    handRewardPopupOver();
    // Only the names are forgotten, the pictures stay cached: a later dropRewardPopup must not let
    // go of what the open popup shows.
    rewardPictures_.clear();
    Node* popup = config_.createRewardPopup ? config_.createRewardPopup() : nullptr;
    if (popup && config_.screen) {
        AppManager* m = AppManager::getInstance();
        popup->setPosition(m->marginLeft, m->marginBottom);
        config_.screen->addChild(popup, config_.rewardPopupZ);
    } else {
        log("PopupTutorial %s: slot %d granted, but no reward popup to show it", tutorial_.key, tutorial_.rewardSlot);
        // A popup made with no screen to hold it counts as not opened, so the result is false.
        popup = nullptr;
    }
    // Runs whether or not a popup opened, as the reward has been granted by now.
    if (config_.onRewardGranted) config_.onRewardGranted(count);
    return popup != nullptr;
}

// Both button callbacks hold this object's address, so a layout that uses them must not outlive
// it.
MenuItemImage* PopupTutorial::createNextButton() {
    return MenuItemImage::create(kNextPicture, kNextPressedPicture, [this](Ref*) { next(); });
}

MenuItemImage* PopupTutorial::createSkipButton() {
    return MenuItemImage::create(kSkipPicture, kSkipPressedPicture, [this](Ref*) { skip(); });
}

void PopupTutorial::writeStep(int step) {
    UserDefault* defaults = UserDefault::getInstance();
    defaults->setIntegerForKey(tutorial_.key, step);
    // A failed flush is only logged; the tutorial goes on with the value just set.
    if (!defaults->flush()) log("PopupTutorial %s: step %d not flushed", tutorial_.key, step);
}

// Gives the first listed step above the given one, or -1 past the end, so the steps must be in
// ascending order. The given step need not be listed: with 0, 2, 5 a stored 3 leads to 5.
int PopupTutorial::stepAfter(int step) const {
    for (int s : tutorial_.steps)
        if (s > step) return s;
    return -1;
}

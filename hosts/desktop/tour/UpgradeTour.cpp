// The character collection and its gacha, reached the way a player gets there:
// the menu, then the collection; every press goes through the screen's face.
#include <string>

#include "app/Screens.h"
#include "collection/SceneUpgrade.h"
#include "data/UserOptions.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "hosts/desktop/tour/MenuTour.h"
#include "hosts/desktop/tour/Tour.h"
#include "ui/ScreenFace.h"

namespace {

// Frames let pass once the collection, a tutorial page, the gacha or its result has come up,
// before the next press or the picture.
constexpr int kSettleFrames = 20;

// Past both collection tutorials.
void tutorialsDone() {
    // The menu's key is written along with the collection's two, because every state here passes
    // through the menu first.
    setKey("tutorialMenu", -1);
    setKey("tutorialUpgrade", -1);
    setKey("tutorialUpgradeGetCard", -1);
}

// Leaves the collection's own two keys unwritten, so in the fresh directory its tutorials still
// come up.
void menuTutorialDone() { setKey("tutorialMenu", -1); }

// The collection's face while it is on show.
ScreenFace* faceOf(TourRun& run) {
    // Null while another layer runs, so callers test the face before they use it.
    SceneUpgrade* screen = run.driver.runningLayer<SceneUpgrade>();
    return screen ? static_cast<ScreenFace*>(screen) : nullptr;
}

// Waits for more than the layer itself: its gacha button must be there and the transition over, so
// that presses meet a finished screen.
bool collectionShown(TourRun& run) {
    ScreenFace* face = faceOf(run);
    return face && face->namedNode("gacha") && !run.driver.isInTransition();
}

// The menu, the player's state as the state wants it, then the collection.
bool openCollection(TourRun& run, void (*prepare)(UserOptions*) = nullptr) {
    if (!reachMenu(run)) return false;
    // The player's data changes after the menu is up but before the collection is asked for, so
    // the new values stand by the time that screen is opened.
    if (prepare) prepare(UserOptions::getInstance());
    showScreen(ScreenId::Upgrade, 0.6f);
    if (!run.until([&] { return collectionShown(run); }, 200, "the collection")) return false;
    run.driver.step(kSettleFrames);
    return true;
}

// Looks the face up anew at each press, so it also fails with a reason once the collection is no
// longer the running layer. Only one frame follows the tap; callers add the frames a popup or an
// animation needs.
bool press(TourRun& run, const char* name) {
    ScreenFace* face = faceOf(run);
    engine::Vec2 at;
    if (!face || !face->tapPoint(name, at)) return run.fail(std::string("no ") + name + " to press");
    run.driver.tap(at);
    run.driver.step(1);
    return true;
}

// Also false when the collection is not the running layer.
bool isOpen(TourRun& run, const char* popup) {
    ScreenFace* face = faceOf(run);
    return face && face->isOpen(popup);
}

void richPlayer(UserOptions* options) { options->setCoin(123456); }

// Theme 0 complete, its dance card not yet claimed.
void themeZeroComplete(UserOptions* options) {
    // Four cards make a theme: slots 0 to 3 are theme 0, slots 4 to 7 theme 1.
    for (int slot = 0; slot < 4; ++slot) options->setTikoCard(slot, 1);
    options->setCoin(25000);
}

// Shared by the picture of the waiting gift and by the gift spin, which goes on to press
// "gacha-gift".
void giftReady(UserOptions* options) {
    options->setCoin(54321);
    options->setTikoCardSumCoin(10);
}

// Theme 0 done and one short of theme 1: the guaranteed draw brings slot 7.
void themeOneNearlyDone(UserOptions* options) {
    // Slots 0 to 6 are held: 0 to 3 fill theme 0, and 4 to 6 leave theme 1 lacking only slot 7.
    for (int slot = 0; slot < 7; ++slot) options->setTikoCard(slot, 1);
    options->setCoin(5000);
    // The miss count is what makes the draw certain; without it the draw might not bring slot 7,
    // and no theme would be completed.
    options->setTikoCardMissCnt(5);
}

bool tutorialFirst(TourRun& run) {
    if (!openCollection(run)) return false;
    if (!isOpen(run, "tutorial")) return run.fail("no collection tutorial for a new player");
    return true;
}

// Each tutorial state replays the one before it and presses on from there, so a failure keeps the
// reason of the step that went wrong.
bool tutorialSecond(TourRun& run) {
    if (!tutorialFirst(run) || !press(run, "tutorial-next")) return false;
    run.driver.step(kSettleFrames);
    return isOpen(run, "tutorial") || run.fail("the tutorial's second page did not open");
}

// The collection tutorial's end: its character in the reward popup.
bool upgradeTutorialReward(TourRun& run) {
    if (!tutorialSecond(run) || !press(run, "tutorial-next")) return false;
    run.driver.step(30);
    // The second press ends the two-page tutorial, so here the popup must be gone where the states
    // before needed it open.
    return !isOpen(run, "tutorial") || run.fail("the tutorial did not finish");
}

bool listView(TourRun& run) { return openCollection(run, richPlayer); }

bool gridView(TourRun& run) {
    // The view starts as the list in a fresh directory, so a single press of the toggle brings the
    // grid.
    if (!openCollection(run, richPlayer) || !press(run, "list-type")) return false;
    run.driver.step(5);
    return true;
}

bool claimable(TourRun& run) { return openCollection(run, themeZeroComplete); }

// Mid-way through the claimed card's reveal, its light turning.
bool claiming(TourRun& run) {
    // The number in "reward-0" is the theme's, the one themeZeroComplete has just filled.
    if (!openCollection(run, themeZeroComplete) || !press(run, "reward-0")) return false;
    run.driver.step(40);
    return true;
}

bool gachaTutorial(TourRun& run) {
    if (!openCollection(run, [](UserOptions* o) { o->setCoin(3000); })) return false;
    // Only the menu tutorial is done in this state, so the collection's own may be open first and
    // is skipped. The gacha's tutorial goes by the same popup name, which the last check looks for
    // after the press.
    if (isOpen(run, "tutorial") && !press(run, "tutorial-skip")) return false;
    if (!press(run, "gacha")) return false;
    run.driver.step(kSettleFrames);
    return isOpen(run, "tutorial") || run.fail("no gacha tutorial on the first opening");
}

// Needs tutorialsDone as the state's setup: on a first opening the gacha brings up its tutorial,
// as gachaTutorial shows.
bool openGacha(TourRun& run, void (*prepare)(UserOptions*)) {
    if (!openCollection(run, prepare) || !press(run, "gacha")) return false;
    run.driver.step(kSettleFrames);
    return isOpen(run, "gacha") || run.fail("the gacha did not open");
}

bool gachaIdle(TourRun& run) { return openGacha(run, richPlayer); }
bool gachaGift(TourRun& run) { return openGacha(run, giftReady); }

bool gachaSpinning(TourRun& run) {
    if (!openGacha(run, richPlayer) || !press(run, "gacha-1000")) return false;
    // A fixed count picks the moment of the picture: press has already stepped one frame, so this
    // is 7 frames after the tap. Changing the spin's timing means choosing the count again.
    run.driver.step(6);
    return true;
}

bool gachaCardEffect(TourRun& run) {
    if (!openGacha(run, richPlayer) || !press(run, "gacha-10000")) return false;
    run.driver.step(100);
    return true;
}

bool gachaGiftSpin(TourRun& run) {
    if (!openGacha(run, giftReady) || !press(run, "gacha-gift")) return false;
    run.driver.step(40);
    return true;
}

// Waits for the popup instead of counting frames, so the states built on it don't depend on the
// exact length of the spin, as long as it ends within 600 frames.
bool untilResult(TourRun& run) {
    return run.until([&] { return isOpen(run, "gacha-result"); }, 600, "the gacha's result");
}

bool gachaResult(TourRun& run) {
    if (!openGacha(run, richPlayer) || !press(run, "gacha-1000") || !untilResult(run)) return false;
    run.driver.step(kSettleFrames);
    return true;
}

bool needCoin(TourRun& run) {
    // 999 is one coin short of the 1000 draw, so the press brings the message instead of a spin.
    // It must be open within the single frame that press steps.
    if (!openGacha(run, [](UserOptions* o) { o->setCoin(999); }) || !press(run, "gacha-1000")) return false;
    return isOpen(run, "message") || run.fail("no message for too few coins");
}

// The result's button announces the theme the draw completed.
bool upgradeThemeCollected(TourRun& run) {
    if (!openGacha(run, themeOneNearlyDone) || !press(run, "gacha-1000") || !untilResult(run)) return false;
    run.driver.step(kSettleFrames);
    if (!press(run, "result-get")) return false;
    return isOpen(run, "message") || run.fail("no message for the completed theme");
}

// Back in the grid after two draws: their "new" marks.
bool gridNewMarks(TourRun& run) {
    if (!openGacha(run, [](UserOptions* o) {
            o->setCoin(50000);
            o->setTikoCardMissCnt(5);
        }))
        return false;
    if (!press(run, "gacha-1000") || !untilResult(run)) return false;
    run.driver.step(kSettleFrames);
    // The result is closed first and the gacha under it next, which brings the collection back to
    // the front.
    if (!press(run, "result-get") || !press(run, "gacha-close")) return false;
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // The stored view is 1 for the list, also the default, and 0 for the grid. The toggle is
    // pressed only when the grid is not yet shown, since a press in the grid would turn it back to
    // the list.
    if (defaults->getIntegerForKey("listType", 1) != 0 && !press(run, "list-type")) return false;
    run.driver.step(5);
    return true;
}

}  // namespace

// The tutorial states take menuTutorialDone, so the collection's tutorials can still appear; the
// others take tutorialsDone to keep them out of the picture. A name becomes a picture's file name,
// so it has to differ from that of every other state in the tour.
void addUpgradeStates(std::vector<TourState>& states) {
    states.push_back({"upgrade-tutorial", tutorialFirst, menuTutorialDone});
    states.push_back({"upgrade-tutorial-2", tutorialSecond, menuTutorialDone});
    states.push_back({"upgrade-tutorial-reward", upgradeTutorialReward, menuTutorialDone});
    states.push_back({"upgrade-list", listView, tutorialsDone});
    states.push_back({"upgrade-grid", gridView, tutorialsDone});
    states.push_back({"upgrade-claimable", claimable, tutorialsDone});
    states.push_back({"upgrade-claiming", claiming, tutorialsDone});
    states.push_back({"upgrade-gacha-tutorial", gachaTutorial, menuTutorialDone});
    states.push_back({"upgrade-gacha", gachaIdle, tutorialsDone});
    states.push_back({"upgrade-gacha-gift", gachaGift, tutorialsDone});
    states.push_back({"upgrade-gacha-spinning", gachaSpinning, tutorialsDone});
    states.push_back({"upgrade-gacha-card-effect", gachaCardEffect, tutorialsDone});
    states.push_back({"upgrade-gacha-gift-spin", gachaGiftSpin, tutorialsDone});
    states.push_back({"upgrade-gacha-result", gachaResult, tutorialsDone});
    states.push_back({"upgrade-gacha-need-coin", needCoin, tutorialsDone});
    states.push_back({"upgrade-theme-collected", upgradeThemeCollected, tutorialsDone});
    states.push_back({"upgrade-grid-new", gridNewMarks, tutorialsDone});
}

/*
 * Brings the app to its menu and registers the menu's states, which open popups or change stored
 * values and then step some frames for the picture. reachMenu builds on reachMenuTutorial by
 * skipping the tutorial, and the button states chain press after it. The menu is looked up through
 * menuOf when needed, not kept between states.
 */
#include "hosts/desktop/tour/MenuTour.h"

#include "app/Screens.h"
#include "data/UserOptions.h"
#include "engine/UserDefault.h"
#include "menu/SceneMenu.h"

namespace {

constexpr int kMenuShowFrames = 20;  // the show animations are over by then

SceneMenu* menuOf(TourRun& run) { return run.driver.runningLayer<SceneMenu>(); }

// Presses a named button of the menu and lets the popup it opens settle.
bool press(TourRun& run, const char* button, const char* popup) {
    // The menu must already be running, as menuOf's result is used without a null check.
    if (!run.tapNamed(*menuOf(run), button)) return false;
    if (!menuOf(run)->isOpen(popup)) return run.fail(std::string(popup) + " did not open");
    run.driver.step(kMenuShowFrames);
    return true;
}

bool plainMenu(TourRun& run) {
    if (!reachMenu(run)) return false;
    run.driver.step(30);
    return true;
}

// A balance of seven digits: the bar grows with the number.
bool richMenu(TourRun& run) {
    if (!reachMenu(run)) return false;
    UserOptions::getInstance()->setCoin(1234567);
    // The balance was changed in the options, not through the menu, so the bar is told to refresh.
    menuOf(run)->refreshCoin();
    run.driver.step(30);
    return true;
}

bool tutorialFirstPage(TourRun& run) {
    if (!reachMenuTutorial(run)) return false;
    if (!menuOf(run)->isOpen("tutorial")) return run.fail("no menu tutorial on a first launch");
    run.driver.step(10);
    return true;
}

// The page about the start button, lifted above the tutorial's shade.
bool tutorialStartPage(TourRun& run) {
    if (!reachMenuTutorial(run)) return false;
    SceneMenu* menu = menuOf(run);
    // Two taps on next lead from page 0 to page 2, the number the stored key must then hold.
    for (int page = 0; page < 2; ++page)
        if (!run.tapNamed(*menu, "tutorial-next")) return false;
    if (engine::UserDefault::getInstance()->getIntegerForKey("tutorialMenu", 0) != 2)
        return run.fail("the tutorial is not on its start page");
    run.driver.step(10);
    return true;
}

bool settings(TourRun& run) { return reachMenu(run) && press(run, "settings", "settings"); }

// Settings must be open first, since its language button opens the second popup.
bool languages(TourRun& run) { return settings(run) && press(run, "settings-language", "languages"); }

bool ranking(TourRun& run) { return reachMenu(run) && press(run, "ranking", "ranking"); }

bool exitConfirmation(TourRun& run) {
    if (!reachMenu(run)) return false;
    run.driver.backKey();
    run.driver.step(2);
    if (!menuOf(run)->isOpen("exit")) return run.fail("the back key did not ask to exit");
    return true;
}

// Back on the menu after a positive moment, the prompt shows once.
bool reviewPrompt(TourRun& run) {
    if (!reachMenu(run)) return false;
    // Set before the menu is shown again, because the prompt is expected as that menu opens.
    UserOptions::getInstance()->setPossitiveEnd(true);
    showScreen(ScreenId::Menu);
    if (!run.reach<SceneMenu>("the menu again")) return false;
    run.driver.step(2);
    if (!menuOf(run)->isOpen("review")) return run.fail("no review prompt");
    return true;
}

}  // namespace

bool reachMenuTutorial(TourRun& run) { return run.reach<SceneMenu>("the menu"); }

bool reachMenu(TourRun& run) {
    if (!reachMenuTutorial(run)) return false;
    SceneMenu* menu = menuOf(run);
    // A closed tutorial needs no tap; an open one must take the skip.
    if (menu->isOpen("tutorial") && !run.tapNamed(*menu, "tutorial-skip")) return false;
    // Wider than a test for the tutorial: any popup left open could cover the buttons that callers
    // press next, so it fails too.
    if (!menu->openPopups().empty()) return run.fail("the menu tutorial did not close on Skip");
    return true;
}

void addMenuStates(std::vector<TourState>& states) {
    states.push_back({"menu", plainMenu});
    states.push_back({"menu-coins", richMenu});
    states.push_back({"menu-tutorial", tutorialFirstPage});
    states.push_back({"menu-tutorial-start", tutorialStartPage});
    states.push_back({"menu-settings", settings});
    states.push_back({"menu-languages", languages});
    states.push_back({"menu-ranking", ranking});
    states.push_back({"menu-exit", exitConfirmation});
    states.push_back({"menu-review", reviewPrompt});
}

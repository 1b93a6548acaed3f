#include "hosts/desktop/tour/MenuTour.h"

#include "app/Screens.h"
#include "data/UserOptions.h"
#include "engine/Menu.h"
#include "menu/SceneMenu.h"

namespace {

constexpr int kShowFrames = 20;  // the show animations are over by then

SceneMenu* menuOf(TourRun& run) { return run.driver.runningLayer<SceneMenu>(); }

const engine::Node* itemOf(const engine::Menu* menu) {
    return menu && !menu->getChildren().empty() ? menu->getChildren().front() : nullptr;
}

// Presses one of the menu's own buttons and lets its popup settle.
bool press(TourRun& run, SceneMenu::MenuButton button, bool (*open)(const SceneMenu*), const char* what) {
    if (!reachMenu(run)) return false;
    run.tapNode(itemOf(menuOf(run)->menus[button]));
    if (!open(menuOf(run))) return run.fail(std::string(what) + " did not open");
    run.driver.step(kShowFrames);
    return true;
}

bool settingsOpen(const SceneMenu* menu) { return menu->isSetupShowing; }
bool rankingOpen(const SceneMenu* menu) { return menu->isRankShowing; }

bool plainMenu(TourRun& run) {
    if (!reachMenu(run)) return false;
    run.driver.step(30);
    return true;
}

// A balance of seven digits: the bar grows with the number.
bool richMenu(TourRun& run) {
    if (!reachMenu(run)) return false;
    UserOptions::getInstance()->setCoin(1234567);
    menuOf(run)->refreshCoin();
    run.driver.step(30);
    return true;
}

bool tutorialFirstPage(TourRun& run) {
    if (!reachMenuTutorial(run)) return false;
    if (!menuOf(run)->popupTutorial.isShowing()) return run.fail("no menu tutorial on a first launch");
    run.driver.step(10);
    return true;
}

// The page about the start button, lifted above the tutorial's shade.
bool tutorialStartPage(TourRun& run) {
    if (!reachMenuTutorial(run)) return false;
    SceneMenu* menu = menuOf(run);
    for (int page = 0; page < 2; ++page) run.tapNode(itemOf(menu->popupTutorial.getNextMenu()));
    if (menu->popupTutorial.getStep() != 2) return run.fail("the tutorial is not on its start page");
    run.driver.step(10);
    return true;
}

bool settings(TourRun& run) { return press(run, SceneMenu::kSetting, settingsOpen, "the settings popup"); }

bool languages(TourRun& run) {
    if (!settings(run)) return false;
    run.tapNode(itemOf(menuOf(run)->languageButton));
    if (!menuOf(run)->isLanShowing) return run.fail("the language popup did not open");
    run.driver.step(kShowFrames);
    return true;
}

bool ranking(TourRun& run) { return press(run, SceneMenu::kRanking, rankingOpen, "the ranking popup"); }

bool exitConfirmation(TourRun& run) {
    if (!reachMenu(run)) return false;
    run.driver.backKey();
    run.driver.step(2);
    if (!menuOf(run)->isYesNoShowing) return run.fail("the back key did not ask to exit");
    return true;
}

// Back on the menu after a positive moment, the prompt shows once.
bool reviewPrompt(TourRun& run) {
    if (!reachMenu(run)) return false;
    UserOptions::getInstance()->setPossitiveEnd(true);
    showScreen(ScreenId::Menu);
    if (!run.reach<SceneMenu>("the menu again")) return false;
    run.driver.step(2);
    if (!menuOf(run)->isYesNoShowing) return run.fail("no review prompt");
    return true;
}

}  // namespace

bool reachMenuTutorial(TourRun& run) { return run.reach<SceneMenu>("the menu"); }

bool reachMenu(TourRun& run) {
    if (!reachMenuTutorial(run)) return false;
    SceneMenu* menu = menuOf(run);
    if (menu->popupTutorial.isShowing()) run.tapNode(itemOf(menu->popupTutorial.getSkipMenu()));
    if (menu->getIsPopupShowing()) return run.fail("the menu tutorial did not close on Skip");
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

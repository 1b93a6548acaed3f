#include "hosts/desktop/tour/MenuTour.h"

#include "engine/Menu.h"
#include "menu/SceneMenu.h"

bool reachMenuTutorial(TourRun& run) { return run.reach<SceneMenu>("the menu"); }

bool reachMenu(TourRun& run) {
    if (!reachMenuTutorial(run)) return false;
    SceneMenu* menu = run.driver.runningLayer<SceneMenu>();
    if (menu->popupTutorial.isShowing()) run.tapNode(menu->popupTutorial.getSkipMenu()->getChildren().front());
    if (menu->getIsPopupShowing()) return run.fail("the menu tutorial did not close on Skip");
    return true;
}

void addMenuStates(std::vector<TourState>& states) {
    states.push_back({"menu", [](TourRun& run) {
                          if (!reachMenu(run)) return false;
                          run.driver.step(30);
                          return true;
                      }});
}

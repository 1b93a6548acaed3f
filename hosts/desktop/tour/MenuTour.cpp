#include "hosts/desktop/tour/MenuTour.h"

#include "menu/SceneMenu.h"

bool reachMenu(TourRun& run) { return run.reach<SceneMenu>("the menu"); }

void addMenuStates(std::vector<TourState>& states) {
    states.push_back({"menu", [](TourRun& run) {
                          if (!reachMenu(run)) return false;
                          run.driver.step(30);
                          return true;
                      }});
}

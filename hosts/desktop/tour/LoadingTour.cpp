/*
 * Registers one state that waits for the loading screen, then steps a fixed number of frames
 * before its picture is taken.
 */
#include "app/SceneLoading.h"
#include "hosts/desktop/tour/Tour.h"

void addLoadingStates(std::vector<TourState>& states) {
    states.push_back({"loading", [](TourRun& run) {
                          // Half-way through the gauge.
                          if (!run.reach<SceneLoading>("the loading screen", 10)) return false;
                          run.driver.step(36);
                          return true;
                      }});
}

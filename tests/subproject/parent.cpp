// A parent project's program: plays the start of the game on the core it linked,
// with the assets the core generated for it.
#include <cstdio>

#include "app/AppDelegate.h"
#include "engine/testing/HeadlessDriver.h"

int main() {
    AppDelegate app;
    engine::HeadlessDriver driver;
    if (!driver.start(app)) {
        std::printf("parent: the app did not start\n");
        return 1;
    }
    driver.stepSeconds(2.0f);  // the loading screen, then the menu
    int missing = driver.missingAssetCount();
    std::printf("parent: %d missing assets\n", missing);
    return missing == 0 ? 0 : 1;
}

/*
 * Both handlers log the call, then leave its value in the UserOptions singleton and return without
 * acting on it.
 */
#include "app/host/HostEvents.h"

#include "data/UserOptions.h"
#include "engine/Log.h"

void HostEvents::nativeExitGame() {
    engine::log("==== nativeExitGame");
    UserOptions::getInstance()->setShowExit(true);
}

void HostEvents::vedioView(int result) {
    engine::log("==== vedioView : %d", result);
    UserOptions::getInstance()->setVedioFlag(result);
}

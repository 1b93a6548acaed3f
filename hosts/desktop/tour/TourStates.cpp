#include "hosts/desktop/tour/Tour.h"

std::vector<TourState> tourStates() {
    std::vector<TourState> states;
    addLoadingStates(states);
    addMenuStates(states);
    addBoosterStates(states);
    addGameStates(states);
    addMissionStates(states);
    addResultStates(states);
    addPauseStates(states);
    addRewardPopupStates(states);
    addUpgradeStates(states);
    addDanceListStates(states);
    return states;
}

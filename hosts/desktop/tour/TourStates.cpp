#include "hosts/desktop/tour/Tour.h"

std::vector<TourState> tourStates() {
    std::vector<TourState> states;
    addLoadingStates(states);
    addMenuStates(states);
    addGameStates(states);
    addRewardPopupStates(states);
    return states;
}

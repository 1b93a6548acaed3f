#include "app/ScreenRecords.h"
#include "hosts/desktop/tour/Tour.h"

// Each screen's states as its record names them, then the reward popup's, which
// stands over the screens instead of being one.
std::vector<TourState> tourStates() {
    std::vector<TourState> states;
#define ZIBBO_TOUR_STATES(id, name, layer, tour, bot) tour(states);
    ZIBBO_SCREENS(ZIBBO_TOUR_STATES)
#undef ZIBBO_TOUR_STATES
    addRewardPopupStates(states);
    return states;
}

void addGameScreenStates(std::vector<TourState>& states) {
    addBoosterStates(states);
    addGameStates(states);
    addMissionStates(states);
    addResultStates(states);
    addPauseStates(states);
}

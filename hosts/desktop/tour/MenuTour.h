#pragma once
#include "hosts/desktop/tour/Tour.h"

// From launch to the menu as a first launch shows it (the tutorial open).
bool reachMenuTutorial(TourRun& run);
// From launch to the menu, ready for its buttons: the tutorial skipped.
bool reachMenu(TourRun& run);

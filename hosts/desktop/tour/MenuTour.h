#pragma once
#include "hosts/desktop/tour/Tour.h"

// From launch to the menu, ready for its buttons.
bool reachMenu(TourRun& run);

#pragma once
#include <string>

#include "hosts/desktop/DesktopOptions.h"
#include "hosts/desktop/DesktopProgram.h"

// --headless --tour DIR: every screen and popup state, one PNG each named after
// the state, and DIR/index.html showing them. Non-zero, naming the state, when a
// state cannot be reached or shows a missing asset.
int runScreenTour(const DesktopOptions& options, DesktopProgram& program);

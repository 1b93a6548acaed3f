#pragma once
#include "hosts/desktop/DesktopOptions.h"
#include "hosts/desktop/DesktopProgram.h"

#include <string>

// --headless: the program's app stepped through the headless driver at 1/60 s
// as fast as it goes, with a fresh temp writable dir, autoplay when asked and
// screenshots drawn off-screen. Prints a one-line summary; 0 unless the app
// would not launch or no temp dir could be made (never the real save instead).
int runHeadless(const DesktopOptions& options, DesktopProgram& program);

// Says on stderr that `run` has no temporary directory (`problem`) and stops
// rather than use the real save; the exit status, 1.
int refuseWithoutTempDir(const char* run, const std::string& problem);

// Seconds a headless run lasts when --seconds is not given.
constexpr float kDefaultHeadlessSeconds = 12;

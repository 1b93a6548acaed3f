#pragma once
#include <functional>
#include <string>

// What the desktop program prints of the game's log. The game logs every save
// and every back key ("==== UPDATE DATA", "==== nativeExitGame", ...): a player
// at a terminal sees only the lines that report something wrong, unless
// --verbose asks for all of them.

// True for a line that reports a routine step (a save that worked, a key, a
// first start's empty tables), false for one that reports a fault or a choice
// the player should know of.
bool isRoutineLogLine(const std::string& line);

// Sends the engine's log to stderr: every line when `verbose`, else only the
// ones that are not routine. The lines go to stderr as it is now, so that
// quietStderr() below does not swallow them.
void installDesktopLog(bool verbose);

// Runs `work` with the process's stderr pointed away, and returns what was
// written there meanwhile. Libraries below SDL (ALSA on a machine with no sound
// card) print their own chatter straight to stderr; the engine's log, sent by
// installDesktopLog(), still comes through.
std::string quietStderr(const std::function<void()>& work);

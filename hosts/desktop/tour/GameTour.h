#pragma once
#include "hosts/desktop/tour/Tour.h"

class GameFace;

// From launch through the menu's start button to the game behind its item popup;
// null (with the failure recorded) when it cannot be reached. The game's tutorials
// count as done unless asked for.
GameFace* openGame(TourRun& run, bool withTutorials = false);
// The same, then play with no item: a game ready for its first tap.
GameFace* startGame(TourRun& run);
// Plays with the session bot for that many seconds, keeping the timer topped up.
void playFor(TourRun& run, float seconds);

#pragma once
#include "ui/PopupTutorial.h"

// The menu tutorial: its key, texts, pages, the text box each page needs in the
// current language, and the character it grants.
TutorialPlan menuTutorialPlan();

// The keys the game-information button sets back to 0, which replays every tutorial.
constexpr const char* kReplayedTutorialKeys[] = {"tutorialItemSelect", "tutorialGamePlay", "tutorialDanceCardInput",
                                                 "tutorialMenu",       "tutorialDanceList", "tutorialUpgrade",
                                                 "tutorialUpgradeGetCard"};

// The page a stored step opens: the step itself when it is a page, else the next
// page after it, or the last page for a step past the end.
int menuTutorialPageFor(const TutorialPlan& tutorial, int step);

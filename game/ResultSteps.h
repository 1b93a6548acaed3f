#pragma once
#include <string>

class GameLayer;

// The end of the result's counting (or its start, when there is nothing to
// count): the combo record and the milestones take over, once per result.
void handOverToAchievements(GameLayer& game);

// A coin or score as the result's labels show it: "1,370".
std::string withCommas(double value);

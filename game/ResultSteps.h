#pragma once

class GameLayer;

// The end of the result's counting (or its start, when there is nothing to
// count): the combo record and the milestones take over, once per result.
void handOverToAchievements(GameLayer& game);

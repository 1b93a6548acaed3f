#pragma once
// The test screen's own tutorial, so that the popup frame's tests stand on no
// screen of the game: a key of its own, three pages with a box each (the menu
// tutorial's texts, which every language has), and the collection's character
// slot as its reward, so that the caption's count is seen to span the tutorials.
#include "ui/PopupTutorial.h"

inline TutorialPlan frameTutorialPlan() {
    TutorialPlan plan;
    plan.key = "tutorialFrame";
    plan.textKeyFormat = "eLocalizeTutorialMenu%d";
    plan.steps = {0, 2, 4};
    plan.boxPicture = [](int step) {
        return step == 4 ? "SceneTutorial/tutorial_box_4line.png"
                         : step == 2 ? "SceneTutorial/tutorial_box_2line.png" : "SceneTutorial/tutorial_box_3line.png";
    };
    plan.rewardKey = "tutorialReward1";
    plan.rewardSlot = 61;
    return plan;
}

/*
 * Describes the menu tutorial as a plan for the tutorial popup and maps a stored step to a page
 * that exists.
 */
#include "menu/MenuTutorial.h"

#include "data/ResourceMap.h"

namespace {
constexpr const char* kBox2 = "SceneTutorial/tutorial_box_2line.png";
constexpr const char* kBox3 = "SceneTutorial/tutorial_box_3line.png";
constexpr const char* kBox4 = "SceneTutorial/tutorial_box_4line.png";

// Vietnamese runs longer on pages 1, 3 and 6; elsewhere page 4 is the long one and 6 the short one.
const char* boxFor(int step) {
    if (ResourceMap::getInstance()->getNowLan() == ResourceMap::kVietnamese)
        return step == 1 || step == 3 || step == 6 ? kBox4 : kBox3;
    if (step == 6) return kBox2;
    return step == 4 ? kBox4 : kBox3;
}
}  // namespace

TutorialPlan menuTutorialPlan() {
    TutorialPlan plan;
    plan.key = "tutorialMenu";
    plan.textKeyFormat = "eLocalizeTutorialMenu%d";
    // There is no page 5; page 6 is the last and has its own case in boxFor.
    plan.steps = {0, 1, 2, 3, 4, 6};
    plan.boxPicture = boxFor;
    plan.rewardKey = "tutorialReward0";
    plan.rewardSlot = 60;
    return plan;
}

int menuTutorialPageFor(const TutorialPlan& tutorial, int step) {
    // Relies on the pages being in rising order: step 5 gives page 6, and step 9 finds none and
    // falls back to the last, 6.
    for (int page : tutorial.steps)
        if (page >= step) return page;
    return tutorial.steps.empty() ? step : tutorial.steps.back();
}

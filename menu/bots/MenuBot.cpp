#include "menu/bots/MenuBot.h"

#include "app/bots/BotPace.h"
#include "engine/ShownScene.h"
#include "ui/ScreenFace.h"

using namespace engine;

namespace {
constexpr float kMenuReadingSeconds = 0.6f;
constexpr float kMenuFadeSeconds = 2.0f;  // the fade to the game takes over

// What closes or passes each popup, for the one on top.
struct Answer {
    const char* popup;
    const char* button;
};
const Answer kAnswers[] = {
    {"tutorial", "tutorial-next"}, {"exit", "no"},  {"review", "no"}, {"languages", "languages-close"},
    {"settings", "settings-close"}, {"ranking", "ranking-close"},
};
}  // namespace

std::string MenuBot::nextButton(const ScreenFace& menu) {
    const std::string top = menu.topPopup();
    if (top.empty()) return "start";
    if (top.compare(0, 6, "reward") == 0) return "reward-get";
    for (const Answer& answer : kAnswers)
        if (top == answer.popup) return answer.button;
    return {};
}

bool MenuBot::decide(Scene* scene, BotPace& pace, Vec2& tap) {
    // The menu is the screen whose face shows the character book's button.
    const ScreenFace* menu = shownLayer<ScreenFace>(scene);
    if (!menu || !menu->namedNode("character-book") || menu->isLeavingScreen()) return false;
    std::string button = nextButton(*menu);
    static const char* const kVisits[] = {"start", "character-book", "dance-card"};
    const bool leaving = button == "start";
    if (leaving) button = kVisits[nextVisit_];
    if (button.empty() || !menu->tapPoint(button, tap)) return false;
    if (leaving) nextVisit_ = (nextVisit_ + 1) % 3;
    pace.holdFor(leaving ? kMenuFadeSeconds : kMenuReadingSeconds);
    return true;
}

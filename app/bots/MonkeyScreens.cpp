/*
 * Answers what a random-pressing player may meet on each screen, from one fixed table of button
 * names, permitted popups and stacking rules. Callers fetch a screen's row with monkeyScreen() and
 * pass it to the two popup checks, which work on names alone. rewardPopupsOver() is separate from
 * the table and searches the live scene. The names must match those the screens give their nodes,
 * so a renamed button or popup has to be changed here too.
 */
#include "app/bots/MonkeyScreens.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ShownScene.h"
#include "ui/RewardPopupMark.h"

namespace {

// Both ends are included: numbered("page-", 0, 5) gives six names, "page-0" to "page-5". A range
// whose end is below its start gives none.
std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The names come from each screen's face (SceneMenuFace.cpp, GameLayer's popups,
// SceneUpgrade::namedNode, SceneDanceListFace.cpp).
const std::vector<MonkeyScreen>& screens() {
    // Built on the first call and kept, so the references handed out by monkeyScreen() stay valid.
    // Rows that join lists spell out std::vector<std::string>, since a bare braced list cannot
    // stand to the left of +.
    static const std::vector<MonkeyScreen> table = {
        {ScreenId::Loading, {}, {}, 0, false, {}},
        {ScreenId::Menu,
         std::vector<std::string>{"start", "character-book", "dance-card", "ranking", "settings", "tutorial-next",
                                  "tutorial-skip", "settings-bgm", "settings-sound", "settings-mode",
                                  "settings-language", "settings-game-info", "settings-close", "languages-close",
                                  "ranking-leaderboard", "ranking-achievements", "ranking-close", "yes", "no",
                                  "reward-get"} +
             numbered("language-", 1, 10),
         {"tutorial", "settings", "languages", "ranking", "exit", "review", "reward*"},
         4, false, {}},
        {ScreenId::Game,
         std::vector<std::string>{"item-play", "item-home", "item-free", "item-guide", "guide-close", "offer-advert",
                                  "offer-pass", "result-replay", "result-menu", "result-share", "pause-play",
                                  "pause-replay", "pause-menu", "tutorial-next", "tutorial-skip", "message-ok"} +
             numbered("direction-", 0, 3) + numbered("item-choice-", 0, 1) + numbered("item-slot-", 0, 3) +
             numbered("item-entry-", 0, 3),
         {"item-select", "item-guide", "tutorial", "dance-skill", "pause", "game-over", "result", "message", "reward*"},
         5, true, {{"item-guide", "item-select"}}},
        {ScreenId::GameRePlay, {}, {}, 0, false, {}},
        {ScreenId::Upgrade,
         std::vector<std::string>{"close", "gacha", "list-type", "gacha-1000", "gacha-10000", "gacha-close",
                                  "gacha-gift", "result-get", "message-ok", "tutorial-next", "tutorial-skip"} +
             numbered("claim-", 0, 18) + numbered("icon-card-", 0, 75),
         {"gacha", "gacha-result", "message", "tutorial", "reward*"}, 5, false, {{"gacha-result", "gacha"}}},
        {ScreenId::DanceList,
         std::vector<std::string>{"close", "detail-share", "detail-upgrade", "detail-close", "upgrade-do",
                                  "upgrade-close", "message-ok", "tutorial-next", "tutorial-skip"} +
             numbered("card-", 0, 23) + numbered("page-", 0, 5),
         {"detail", "upgrade", "message", "tutorial", "reward*"}, 5, false, {{"upgrade", "detail"}}},
    };
    return table;
}

}  // namespace

const MonkeyScreen& monkeyScreen(ScreenId id) {
    for (const MonkeyScreen& screen : screens())
        if (screen.id == id) return screen;
    // An id without a row gets the first one, Loading, which has no buttons and permits no popup.
    return screens().front();
}

bool monkeyAllowsPopup(const MonkeyScreen& screen, const std::string& popup) {
    for (const std::string& allowed : screen.popups) {
        if (!allowed.empty() && allowed.back() == '*') {
            // Compares only the part before the star. "reward*" tests six characters, so "reward"
            // and "reward-2" pass, while the shorter "rew" does not.
            if (popup.compare(0, allowed.size() - 1, allowed, 0, allowed.size() - 1) == 0) return true;
        } else if (allowed == popup) {
            return true;
        }
    }
    return false;
}

// On the Game screen "item-guide" gives "item-select". Names are matched whole here; a star has no
// special meaning.
std::string monkeyPopupUnder(const MonkeyScreen& screen, const std::string& popup) {
    for (const auto& [above, under] : screen.over)
        if (above == popup) return under;
    return {};
}

// Looks exactly two levels down, at the children of the shown scene's layers, so a popup nested
// deeper is not found. The result is empty when no scene is shown, and the pointers remain owned
// by the scene.
std::vector<engine::Node*> rewardPopupsOver(engine::Scene* scene) {
    std::vector<engine::Node*> found;
    engine::Scene* shown = engine::shownScene(scene);
    if (!shown) return found;
    for (engine::Node* layer : shown->getChildren())
        for (engine::Node* child : layer->getChildren())
            if (child->getName() == kRewardPopupName) found.push_back(child);
    return found;
}

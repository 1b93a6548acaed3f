#pragma once
#include "engine/Geometry.h"

class BotPace;
class ScreenFace;
namespace engine {
class Scene;
}  // namespace engine

// The card book's part of the bot, through the book's face: reads its tutorial to
// the reward and takes it, opens the first owned card, upgrades it while the coins
// last (a few times a visit), closes the popups and leaves for the menu.
class DanceListBot {
public:
    static constexpr int kUpgradesPerVisit = 3;

    // Called every frame with the scene on show, so that a visit ends when the
    // book goes, whoever acts in the meantime.
    void watch(engine::Scene* scene);
    // False when the scene is not the book or the bot waits this frame.
    bool decide(engine::Scene* scene, BotPace& pace, engine::Vec2& tap);

    int upgradesMade() const { return upgrades_; }
    int visitsMade() const { return visits_; }

private:
    // The name of what the bot presses next on the book, or nullptr to wait.
    const char* nextPress(const ScreenFace& book);
    const char* nextCard(const ScreenFace& book);

    bool visiting_ = false;
    bool cardOpened_ = false;
    bool upgradeOpened_ = false;
    int upgradesThisVisit_ = 0;
    int upgrades_ = 0;
    int visits_ = 0;
};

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

    // False when the scene is not the book or the bot waits this frame.
    bool decide(engine::Scene* scene, BotPace& pace, engine::Vec2& tap);

    int upgradesMade() const { return upgrades_; }
    int visitsMade() const { return visits_; }

private:
    // The name of what the bot presses next on the book, or nullptr to wait.
    const char* nextPress(const ScreenFace& book);
    const char* nextCard(const ScreenFace& book);

    // Set when the bot pressed what leaves the book: the next book it meets is a
    // new visit (its layer's address may be the last one's, so that tells nothing).
    bool left_ = true;
    bool cardOpened_ = false;
    bool upgradeOpened_ = false;
    int upgradesThisVisit_ = 0;
    int upgrades_ = 0;
    int visits_ = 0;
};

#pragma once
#include "engine/Geometry.h"

class BotPace;
class ScreenFace;
namespace engine {
class Scene;
}  // namespace engine

// The collection's part of the bot, through the screen's face only: plays the
// tutorials through to their rewards and takes them, switches the views, claims a
// completed theme's card, spends coins on the gacha, takes the gift when the gauge
// is full, takes each result and closes the messages, then leaves for the menu.
class UpgradeBot {
public:
    // False when the scene is not the collection or there is nothing to press now.
    bool decide(engine::Scene* scene, BotPace& pace, engine::Vec2& tap);

    // Visits that ended (the bot pressed the screen's close button).
    int visitsMade() const { return visits_; }
    int spinsMade() const { return spins_; }
    int claimsMade() const { return claims_; }
    int giftsTaken() const { return gifts_; }

    // Spins bought on one visit at most.
    static constexpr int kSpinsPerVisit = 4;

private:
    bool pick(ScreenFace* face, const char*& name, float& hold);
    bool pickInGacha(ScreenFace* face, const char*& name, float& hold);

    const ScreenFace* visit_ = nullptr;
    int viewSwitches_ = 0;
    int visitSpins_ = 0;
    bool leaving_ = false;
    int visits_ = 0;
    int spins_ = 0;
    int claims_ = 0;
    int gifts_ = 0;
};

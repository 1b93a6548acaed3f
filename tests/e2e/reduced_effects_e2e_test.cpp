/*
 * Checks that the game's two backdrop sets swap with fever when reduced effects are on. A helper
 * looks up five sprites of a set by name and compares their visibility, and the test calls it for
 * both sets before, during and after a staged fever.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "tests/e2e/GameSession.h"

using namespace engine;

namespace {

// Which of the two backdrop sets shows, sprite by sprite.
void expectShown(const GameLayer* game, const std::string& set, bool shown, const char* which) {
    for (const char* part : {"background", "upper-band", "top-effect", "floor-glow", "spotlight"}) {
        const Node* sprite = game->namedNode(set + "-" + part);
        ASSERT_NE(sprite, nullptr) << set << "-" << part;
        EXPECT_EQ(sprite->isVisible(), shown) << which << ": " << part;
    }
}

}  // namespace

// Reduced effects stop the backdrop loops, but the look still follows fever.
TEST(ReducedEffectsE2ETest, TheBackdropSetFollowsFeverWithoutItsLoops) {
    GameSession session;
    // Stored before the session starts, so the game is built with reduced effects from its first
    // frame.
    UserDefault::getInstance()->setIntegerForKey("mode", 1);
    session.start();
    GameLayer* game = session.startGame();
    ASSERT_NE(game, nullptr);

    expectShown(game, "normal", true, "normal play, normal set");
    expectShown(game, "fever", false, "normal play, fever set");
    EXPECT_EQ(game->namedNode("normal-background")->getNumberOfRunningActions(), 0);

    game->stageFever(6.0f);
    expectShown(game, "fever", true, "fever, fever set");
    expectShown(game, "normal", false, "fever, normal set");

    // A length of 0 ends the fever at once, without stepping frames.
    game->stageFever(0);
    expectShown(game, "normal", true, "after fever, normal set");
    expectShown(game, "fever", false, "after fever, fever set");
    session.expectNoMissingAssets();
}

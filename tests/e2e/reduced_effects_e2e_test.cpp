#include <gtest/gtest.h>

#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "tests/e2e/GameSession.h"

using namespace engine;

namespace {

// Which of the two backdrop sets shows, sprite by sprite.
void expectShown(const GameLayer::StageSet& set, bool shown, const char* which) {
    for (const Sprite* sprite : {set.background, set.upperBand, set.topEffect, set.floorGlow, set.spotlight})
        EXPECT_EQ(sprite->isVisible(), shown) << which;
}

}  // namespace

// Reduced effects stop the backdrop loops, but the look still follows fever.
TEST(ReducedEffectsE2ETest, TheBackdropSetFollowsFeverWithoutItsLoops) {
    GameSession session;
    UserDefault::getInstance()->setIntegerForKey("mode", 1);
    session.start();
    GameLayer* game = session.startGame();
    ASSERT_NE(game, nullptr);

    expectShown(game->normalSet, true, "normal play, normal set");
    expectShown(game->feverSet, false, "normal play, fever set");
    EXPECT_EQ(game->normalSet.background->getNumberOfRunningActions(), 0);

    game->feverTime = 6.0f;
    game->refreshGameBack(false);
    expectShown(game->feverSet, true, "fever, fever set");
    expectShown(game->normalSet, false, "fever, normal set");

    game->feverTime = 0;
    game->refreshGameBack(false);
    expectShown(game->normalSet, true, "after fever, normal set");
    expectShown(game->feverSet, false, "after fever, fever set");
    session.expectNoMissingAssets();
}

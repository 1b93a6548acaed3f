// The monkey's checks catch the faults they are there for: a screen nobody can get
// out of, money or stock below zero, a counter going back, a popup the screen does
// not have, a missing picture, a save that did not land as the game holds it.
#include "hosts/desktop/MonkeyChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/host/NativeUtils.h"
#include "data/UserOptions.h"
#include "engine/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "hosts/desktop/Monkey.h"
#include "hosts/desktop/RecordedRun.h"
#include "hosts/desktop/SimulatedHost.h"
#include "menu/SceneMenu.h"
#include "tests/e2e/GameSession.h"
#include "ui/PopupStack.h"

using namespace engine;

namespace {

class MonkeyChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        NativeUtils::setHost(&host);
        ASSERT_NE(session.launchToMenu(), nullptr);
    }
    void TearDown() override { NativeUtils::setHost(nullptr); }

    // The monkey plays for that long, `fault` done to the game first; the first fault the checks find.
    std::string play(float seconds, const std::function<void()>& fault = {}) {
        Monkey monkey(7, session.driver, host, nullptr);
        MonkeyChecks checks(session.driver);
        std::string found = checks.afterFrame(session.driver.dt(), false);
        if (!found.empty()) return "before the fault: " + found;
        if (fault) fault();
        for (int frame = 0; frame < int(seconds * 60) && found.empty(); ++frame) {
            monkey.beforeFrame(session.driver.dt());
            restartIfEnded(session.app, 1080, 1920);
            session.driver.step();
            found = checks.afterFrame(session.driver.dt(), monkey.inBackground());
        }
        return found.empty() ? checks.atEnd() : found;
    }
    SceneMenu* menu() { return session.driver.runningLayer<SceneMenu>(); }

    SimulatedHost host;
    GameSession session;
};

TEST_F(MonkeyChecksTest, AScreenNothingGetsOutOfIsStuck) {
    // A popup that refuses the back key under a blocker over every button: what a
    // popup left open by a fault looks like to a player.
    // Twice the limit: the pauses the monkey makes do not count.
    const std::string found = play(MonkeyChecks::kStuckSeconds * 2, [&] {
        PopupStack* stack = popupStackOf(menu());
        ASSERT_NE(stack, nullptr);
        ASSERT_TRUE(stack->push({"review", {}, nullptr, menu(), 100000}));
    });
    EXPECT_NE(found.find("stuck: menu"), std::string::npos) << "found: " << found;
}

TEST_F(MonkeyChecksTest, AMinuteOfTheMonkeyOnAHealthyGameFindsNothing) {
    EXPECT_EQ(play(60), "");
}

struct Fault {
    const char* name;
    std::function<void(SceneMenu*)> make;
    const char* found;
};

class MonkeyStateFaultTest : public MonkeyChecksTest, public ::testing::WithParamInterface<Fault> {};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

TEST_P(MonkeyStateFaultTest, IsFoundInTheFrameItHappens) {
    const std::string found = play(5, [&] { GetParam().make(menu()); });
    EXPECT_NE(found.find(GetParam().found), std::string::npos) << "found: " << found;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MonkeyStateFaultTest,
    ::testing::Values(
        Fault{"negative_coins", [](SceneMenu*) { UserOptions::getInstance()->setCoin(-5); }, "coins are -5"},
        Fault{"negative_stock", [](SceneMenu*) { UserOptions::getInstance()->setItem(6, -1); }, "item 6 stock is -1"},
        Fault{"card_level_beyond_the_top", [](SceneMenu*) { UserOptions::getInstance()->setDanceCard(3, 13); },
              "dance card 3 level 13"},
        Fault{"play_count_going_back", [](SceneMenu*) { UserOptions::getInstance()->setPlayCnt(-1); },
              "play count went back from 0 to -1"},
        Fault{"popup_of_another_screen",
              [](SceneMenu* menu) { popupStackOf(menu)->push({"result", [] {}, nullptr, nullptr, 0}); },
              "popup \"result\" open on menu"},
        Fault{"missing_picture",
              [](SceneMenu* menu) { menu->addChild(Sprite::create("Menu/no-such-picture.png")); },
              "missing assets: image Menu/no-such-picture.png"},
        Fault{"coins_never_saved", [](SceneMenu*) { UserOptions::getInstance()->setCoin(123456); },
              "the save read afresh differs from the game's state"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace

// An app ended during the gacha's animation: the spin's payment and its character
// were saved together, so a fresh start has both or neither.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/e2e/UpgradeSession.h"

namespace {

class GachaCrashTest : public UpgradeTest {
public:
    // In a child process: the gacha open with the state, `button` pressed, then
    // `frames` frames of the animation before the process is killed.
    void spinAndKill(const std::function<void(UserOptions*)>& state, const char* button, int frames) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            open(tutorialsDone, state);
            press("gacha");
            press(button);
            // The spin's save takes a moment on the storage writer's thread, well
            // inside the animation's first frame on a phone.
            options()->finishSaves();
            driver().step(frames);
            ::kill(::getpid(), SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed";
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    }
    // The next launch, as the loading screen reads the save.
    void freshStart() { open(nullptr); }
};

TEST_F(GachaCrashTest, KilledDuringAPaidSpinTheCoinsAndTheCharacterAreBothThere) {
    const int frameCounts[] = {1, 60, 140};  // the machine, the wait, the card's effect
    for (int frames : frameCounts) {
        SCOPED_TRACE(frames);
        forgetPlayer();
        spinAndKill(
            [](UserOptions* o) {
                o->setCoin(5000);
                o->setTikoCardMissCnt(5);  // the spin brings slot 1 for sure
            },
            "gacha-1000", frames);
        freshStart();
        EXPECT_DOUBLE_EQ(options()->GetCoin(), 4000);
        EXPECT_DOUBLE_EQ(options()->GetTikoCardSumCoin(), 1);
        EXPECT_EQ(options()->getTikoCard(1), 1) << "the coins were taken and the character lost";
        EXPECT_EQ(options()->getTikoCardMissCnt(), 0);
        EXPECT_EQ(label("owned"), "2");
    }
}

TEST_F(GachaCrashTest, KilledDuringAGiftSpinTheGaugeIsSpentAndTheCharacterThere) {
    spinAndKill(
        [](UserOptions* o) {
            o->setCoin(700);
            o->setTikoCardSumCoin(12);
            o->setTikoCardMissCnt(2);
        },
        "gacha-gift", 30);
    freshStart();
    EXPECT_DOUBLE_EQ(options()->GetCoin(), 700);
    EXPECT_DOUBLE_EQ(options()->GetTikoCardSumCoin(), 0);
    EXPECT_EQ(options()->getTikoCard(1), 1);
    EXPECT_EQ(options()->getTikoCardMissCnt(), 0);
}

// A repeat killed mid-way: the payment and the miss it counted were saved together.
TEST_F(GachaCrashTest, KilledDuringARepeatTheMissIsCountedWithThePayment) {
    spinAndKill(
        [](UserOptions* o) {
            for (int slot = 0; slot < kTikoSlotCount; ++slot) o->setTikoCard(slot, 1);
            o->setCoin(1000);
            o->setTikoCardMissCnt(3);
        },
        "gacha-1000", 90);
    freshStart();
    EXPECT_DOUBLE_EQ(options()->GetCoin(), 0);
    EXPECT_EQ(options()->getTikoCardMissCnt(), 4);
    EXPECT_EQ(options()->getTikoCardTotal(), kTikoSlotCount);
}

}  // namespace

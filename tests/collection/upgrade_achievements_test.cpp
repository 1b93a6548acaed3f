// The collection's count achievements: one per call, the first due in threshold
// order, marked only once reported, tried again while signed out.
#include <gtest/gtest.h>

#include <string>

#include "app/host/NativeUtils.h"
#include "app/host/RecordingHost.h"
#include "collection/UpgradeAchievements.h"
#include "engine/UserDefault.h"
#include "tests/support/TestSandbox.h"

namespace {

// Each test runs against its own RecordingHost, which stands in for the platform and keeps the
// calls made to it as text. NativeUtils holds only a pointer to that member, so TearDown clears it
// before the fixture, and the host with it, is destroyed.
class UpgradeAchievementsTest : public ::testing::Test {
public:
    void SetUp() override { NativeUtils::setHost(&host); }
    void TearDown() override { NativeUtils::setHost(nullptr); }
    // A key that was never stored reads 0, so 0 stands for not yet reported and 1 for reported.
    static int key(const char* name) { return engine::UserDefault::getInstance()->getIntegerForKey(name, 0); }
    // Compares the whole recorded line, so an id that merely begins with this one is not counted.
    int unlocks(const std::string& id) const {
        int n = 0;
        for (const std::string& call : host.calls()) n += call == "unlockAchievement " + id ? 1 : 0;
        return n;
    }
    testing_support::TestSandbox sandbox{"achievements"};
    RecordingHost host;
};

TEST_F(UpgradeAchievementsTest, TwentySlotsReportFiveThenTenThenTwentyOnThreeCalls) {
    host.setSignedIn(true);
    const char* expected[] = {"tikocardCnt5", "tikocardCnt10", "tikocardCnt20"};
    // The count stays at 20 while the calls go on, so rows 0, 1 and 2 come due one after another:
    // each call marks its row, and the next call passes over it. The loop index is therefore both
    // the expected return value and the table row.
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(reportCountAchievement(kCollectionSizeAchievements, 20), call);
        EXPECT_EQ(key(expected[call]), 1);
        EXPECT_EQ(unlocks(kCollectionSizeAchievements[call].id), 1);
        EXPECT_EQ(host.count("unlockAchievement"), call + 1);
    }
    EXPECT_EQ(key("tikocardCnt30"), 0);
    EXPECT_EQ(reportCountAchievement(kCollectionSizeAchievements, 20), -1);  // nothing more is due
    EXPECT_EQ(host.count("unlockAchievement"), 3);
}

TEST_F(UpgradeAchievementsTest, SignedOutNothingIsStoredAndTheSameOneIsTriedAgain) {
    host.setSignedIn(false);
    // The row index comes back even though nothing was unlocked; only the key and the host's
    // record tell whether the report went out.
    EXPECT_EQ(reportCountAchievement(kSpinCountAchievements, 10), 0);
    EXPECT_EQ(reportCountAchievement(kSpinCountAchievements, 11), 0);
    EXPECT_EQ(key("spinCnt10"), 0);
    EXPECT_EQ(host.count("unlockAchievement"), 0);
    host.setSignedIn(true);
    EXPECT_EQ(reportCountAchievement(kSpinCountAchievements, 12), 0);
    EXPECT_EQ(key("spinCnt10"), 1);
    EXPECT_EQ(unlocks(kSpinCountAchievements[0].id), 1);
}

TEST_F(UpgradeAchievementsTest, ThresholdsAreReachedNotPassedByOne) {
    host.setSignedIn(true);
    EXPECT_EQ(reportCountAchievement(kCollectionSizeAchievements, 4), -1);
    EXPECT_EQ(reportCountAchievement(kCollectionSizeAchievements, 5), 0);
    EXPECT_EQ(reportCountAchievement(kSpinCountAchievements, 9), -1);
    // a key already set is skipped, the next one due is chosen
    engine::UserDefault::getInstance()->setIntegerForKey("spinCnt10", 1);
    // Row 0 is already marked, so the call returns row 1 and stores spinCnt50, however far 500
    // lies beyond it.
    EXPECT_EQ(reportCountAchievement(kSpinCountAchievements, 500), 1);
    EXPECT_EQ(key("spinCnt50"), 1);
}

}  // namespace

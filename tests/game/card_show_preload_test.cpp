// The card show's sheets decode while a card comes down the rows and join the
// caches as soon as they are decoded, their device copies queued; each card that
// comes after a show (or after one that went by) has them decoded again.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/AutoreleasePool.h"
#include "engine/DeviceCopyAhead.h"
#include "engine/Director.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "game/DanceSkillPopup.h"
#include "tests/support/TestSandbox.h"

using namespace engine;

namespace {
const char* const kShowSheetPicture = "ScenePoupDanceSkill/effectCardShow/showCard2.png";

class CardShowPreloadTest : public ::testing::Test {
protected:
    void SetUp() override { sandbox = std::make_unique<testing_support::TestSandbox>("card_show"); }
    void TearDown() override {
        Director::getInstance()->reset();
        sandbox.reset();
    }
    static bool inMemory() {
        Texture2D* texture = TextureCache::getInstance()->textureForKey(kShowSheetPicture);
        return texture && texture->getPixelState() == PixelState::Resident;
    }
    // Frames of the card coming down, with time for the worker between them.
    bool takenWithin(DanceSkillPopup& popup, int frames) {
        for (int frame = 0; frame < frames && !inMemory(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            popup.prepareCardShow(true);
            popup.takeDecoded();
        }
        return inMemory();
    }
    std::unique_ptr<testing_support::TestSandbox> sandbox;
};
}  // namespace

TEST_F(CardShowPreloadTest, EachCardComingHasTheShowsSheetsInMemoryBeforeItsTap) {
    auto popup = std::make_unique<DanceSkillPopup>();
    DeviceCopyAhead* copies = Director::getInstance()->getDeviceCopyAhead();
    ASSERT_FALSE(inMemory());
    ASSERT_TRUE(takenWithin(*popup, 1000)) << "taken while the card comes";
    EXPECT_GT(copies->size(), 0u) << "device copies asked for";
    copies->clear();

    // The show ran and let go of its sheets: the next card has them decoded again.
    popup->letGoOfCardShow();
    EXPECT_FALSE(inMemory());
    EXPECT_TRUE(takenWithin(*popup, 1000));

    // A card that went by untapped: the sheets idle out, and the next card decodes them anew.
    popup->prepareCardShow(false);
    TextureCache::getInstance()->letGoOfPicture(kShowSheetPicture);
    EXPECT_FALSE(inMemory());
    EXPECT_TRUE(takenWithin(*popup, 1000));
    copies->clear();
    popup.reset();
    Director::getInstance()->purgeCachedData();
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(missingAssetCount(), 0);
}

/*
 * Drives the reward popup on a headless screen and checks what it shows, how it closes and what
 * lies beneath it. Each test calls start() for the screen, then give(), which stores slot and
 * caption in the shared UserOptions, creates the popup from them and lays it over the screen. Taps
 * on the get button or the back key then close it. The results are read from the popup's named
 * nodes, the screen's children, the driver's audio log and the counters the screen keeps of
 * presses and back actions.
 */
#include "menu/SceneRewardPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LevelManager.h"
#include "engine/AudioEngine.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "tests/ui/PopupTestScreen.h"

using namespace engine;

namespace {

class RewardPopupTest : public PopupScreenTest {
protected:
    // What a giver does: the slot and caption first, then the popup over its screen.
    SceneRewardPopup* give(int slot, const char* caption, int z = 120) {
        UserOptions::getInstance()->setRewardIndex(slot);
        UserOptions::getInstance()->setRewardName(caption);
        // Created only after both options are set, since the popup shows the values of its
        // creation. A null result is reported with EXPECT because ASSERT needs a void function, so
        // callers must check the pointer themselves.
        auto* popup = dynamic_cast<SceneRewardPopup*>(createRewardPopup());
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        AppManager* m = AppManager::getInstance();
        // The popup is laid out in design coordinates. Moving it by the margins puts its 720x1280
        // area in the middle of the canvas.
        popup->setPosition(m->marginLeft, m->marginBottom);
        screen->addChild(popup, z);
        driver->step(1);
        return popup;
    }
    // The popup's named nodes, as its face names them.
    template <class T>
    static const T* named(const ScreenFace* popup, const char* name) {
        return dynamic_cast<const T*>(popup->namedNode(name));
    }
    static bool shows(const Node* node, const std::string& picture) {
        const auto* sprite = dynamic_cast<const Sprite*>(node);
        // Compares texture pointers, not pixels: the node must use the very texture cached under
        // that path. Without the null check, a sprite with no texture would match a picture that
        // is not cached.
        return sprite && sprite->getTexture() && sprite->getTexture() == TextureCache::getInstance()->textureForKey(picture);
    }
    static Vec2 getPoint(const ScreenFace* popup) {
        Vec2 at;
        EXPECT_TRUE(popup->tapPoint("reward-get", at));
        return at;
    }
    bool onScreen(const SceneRewardPopup* popup) const {
        // Only addresses are compared and popup is never read through, so this can be asked after
        // the popup has closed. Other uses of the pointer are not sound by then.
        for (Node* child : screen->getChildren())
            if (child == popup) return true;
        return false;
    }
    int played(const std::string& path) const {
        int n = 0;
        // Nothing here clears the log, so the count adds up over a whole test: two popups closed
        // give 2 clicks.
        for (const AudioEvent& e : driver->audioEvents())
            if (e.kind == AudioEvent::PlayEffect && e.path == path) ++n;
        return n;
    }
};

TEST_F(RewardPopupTest, SlotSixtyShowsItsCharacterNameAndTheCallersCaption) {
    // This 3:4 frame gives a 960x1280 canvas with 120 on the left, so design x 360 must land at
    // world x 480. On a 9:16 frame the margins are 0 and a wrong offset would go unnoticed.
    start(1536, 2048);
    SceneRewardPopup* popup = give(60, "Tutorial completed(1/4)");
    ASSERT_NE(popup, nullptr);
    const Sprite* box = named<Sprite>(popup, "reward-box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(shows(box, "SceneTutorial/rewardPopup/tutorial_box.png"));
    // The box is centred on y 640, half the design height. Its edges come from the picture's own
    // size, so the offsets below are distances from the edges: a box 600 high would have top 940
    // and bottom 340.
    const float top = 640 + box->getContentSize().height / 2;
    const float bottom = 640 - box->getContentSize().height / 2;

    // slot 60 holds character type 52
    ASSERT_EQ(LevelManager::getInstance()->getTikocardTypeByLine(60), 52);
    const Sprite* character = named<Sprite>(popup, "reward-character");
    ASSERT_NE(character, nullptr);
    // The picture is chosen by character type, not by slot: slot 60 leads to 52.png, and the name
    // further down uses 52 as well.
    EXPECT_TRUE(shows(character, "SceneUpgrade/TikoIcon/52.png"));
    EXPECT_FLOAT_EQ(character->getScale(), 1.2f);
    EXPECT_EQ(character->getPosition(), Vec2(360, bottom + 458));

    const LabelTTF* caption = named<LabelTTF>(popup, "reward-caption");
    const LabelTTF* shadow = named<LabelTTF>(popup, "reward-caption-shadow");
    ASSERT_TRUE(caption && shadow);
    EXPECT_EQ(popup->labelText("reward-caption"), "Tutorial completed(1/4)");
    for (const LabelTTF* line : {caption, shadow}) {
        EXPECT_EQ(line->getString(), "Tutorial completed(1/4)");
        EXPECT_EQ(line->getFontSize(), 28);
        EXPECT_EQ(line->getDimensions(), Size(720, 500));
        EXPECT_EQ(line->getFontName(), "fonts/NanumGothicExtraBold.ttf");
    }
    // The shadow carries the same text 2 units lower than the caption.
    EXPECT_FLOAT_EQ(caption->getPositionY(), top - 139);
    EXPECT_FLOAT_EQ(shadow->getPositionY(), top - 141);
    const LabelTTF* name = named<LabelTTF>(popup, "reward-name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getFontSize(), 40);
    EXPECT_EQ(popup->labelText("reward-name"), ResourceMap::getInstance()->getStr("eLocalizeTikoname52"));
    EXPECT_EQ(name->getPosition(), Vec2(360, bottom + 218));

    const Node* get = popup->namedNode("reward-get");
    ASSERT_NE(get, nullptr);
    // A bounding box is given in the parent's space. Adding the parent's y brings the button's
    // lower edge into the space where bottom is measured.
    EXPECT_FLOAT_EQ(get->getBoundingBox().getMinY() + get->getParent()->getPositionY(), bottom + 52);
    // over the whole canvas, wherever the design area sits on it
    EXPECT_EQ(popup->convertToWorldSpace(Vec2(360, 640)), Vec2(480, 640));
    EXPECT_EQ(played("sound/tikocard_getCard.mp3"), 1);
    driver->step(30);  // the light effects run through their frames
    // Asked after the 30 frames, so pictures first needed by a later frame are counted too.
    EXPECT_EQ(driver->missingAssetCount(), 0) << driver->missingAssetNames();
}

TEST_F(RewardPopupTest, GetClosesItAndAsksTheScreenToCheckTheTheme) {
    start();
    // The options are shared and outlive a popup, so the flag is lowered first. The true expected
    // below can then only come from the closing.
    UserOptions::getInstance()->setCheckRewardThemeMsg(false);
    SceneRewardPopup* popup = give(61, "Tutorial completed(2/4)");
    ASSERT_NE(popup, nullptr);
    tapWorld(getPoint(popup));
    EXPECT_FALSE(onScreen(popup));
    EXPECT_TRUE(UserOptions::getInstance()->getCheckRewardThemeMsg());
    EXPECT_EQ(played("sound/click.mp3"), 1);
}

TEST_F(RewardPopupTest, BackKeyClosesItLikeGet) {
    start();
    UserOptions::getInstance()->setCheckRewardThemeMsg(false);
    SceneRewardPopup* popup = give(62, "Tutorial completed(3/4)");
    ASSERT_NE(popup, nullptr);
    backKey();
    EXPECT_FALSE(onScreen(popup));
    EXPECT_TRUE(UserOptions::getInstance()->getCheckRewardThemeMsg());
    EXPECT_FALSE(UserOptions::getInstance()->getShowExit());
    EXPECT_EQ(played("sound/click.mp3"), 1);
    // the screen beneath did not take the key as well
    EXPECT_EQ(screen->ownBackActions, 0);
    // With the popup gone the same key reaches the screen, which shows that the 0 above was the
    // popup taking the key and not a key without effect.
    backKey();
    EXPECT_EQ(screen->ownBackActions, 1);
}

TEST_F(RewardPopupTest, NothingBeneathItCanBePressed) {
    start();
    SceneRewardPopup* popup = give(60, "Tutorial completed(1/4)");
    ASSERT_NE(popup, nullptr);
    const Vec2 button = PopupTestScreen::kContentButton;
    tapDesign(button.x, button.y);
    EXPECT_EQ(screen->contentPresses, 0);
    // The tap beside the button is swallowed, and it does not close the popup either.
    EXPECT_TRUE(onScreen(popup));
    tapWorld(getPoint(popup));
    // The same tap as before, now counted, proves that the point does hit the button and only the
    // popup kept it away.
    tapDesign(button.x, button.y);
    EXPECT_EQ(screen->contentPresses, 1);
}

TEST_F(RewardPopupTest, TwoPopupsInARowEachShowTheValuesOfTheirCreation) {
    start();
    SceneRewardPopup* first = give(60, "Tutorial completed(1/4)");
    // The second creation overwrites the shared slot and caption before the first popup is
    // checked, so the first passes only if it kept its own values. Both have z 120, and the later
    // one lies on top.
    SceneRewardPopup* second = give(3, "Reward");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const int secondType = LevelManager::getInstance()->getTikocardTypeByLine(3);
    EXPECT_TRUE(shows(first->namedNode("reward-character"), "SceneUpgrade/TikoIcon/52.png"));
    EXPECT_EQ(first->labelText("reward-caption"), "Tutorial completed(1/4)");
    EXPECT_TRUE(shows(second->namedNode("reward-character"), "SceneUpgrade/TikoIcon/" + std::to_string(secondType) + ".png"));
    EXPECT_EQ(second->labelText("reward-caption"), "Reward");
    // the one on top goes first, each with its own button or key
    tapWorld(getPoint(second));
    EXPECT_FALSE(onScreen(second));
    EXPECT_TRUE(onScreen(first));
    backKey();
    EXPECT_FALSE(onScreen(first));
    EXPECT_EQ(screen->ownBackActions, 0);
}

// Was: each popup polled the key in its own update, so the first made (the hidden
// lower one) closed while the one on top stayed.
TEST_F(RewardPopupTest, WithTwoOverEachOtherTheBackKeyClosesTheTopOne) {
    start();
    SceneRewardPopup* lower = give(60, "Tutorial completed(1/4)");
    SceneRewardPopup* top = give(3, "Reward");
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(top, nullptr);
    backKey();
    EXPECT_FALSE(onScreen(top));
    EXPECT_TRUE(onScreen(lower));
    EXPECT_FALSE(UserOptions::getInstance()->getShowExit());
    backKey();
    EXPECT_FALSE(onScreen(lower));
    EXPECT_EQ(screen->ownBackActions, 0);
    // One click for each closing, so each key press closed just one popup.
    EXPECT_EQ(played("sound/click.mp3"), 2);
}

TEST_F(RewardPopupTest, TheScreenBeneathStillDrawsAfterThePopupPurgedTheCaches) {
    start(1080, 1920, DriverRenderer::OffScreen);
    // Shown before the popup, so the message box is part of what lies beneath it.
    screen->showPopupMsg(true, "still here");
    SceneRewardPopup* popup = give(60, "Tutorial completed(1/4)");
    ASSERT_NE(popup, nullptr);
    backKey();
    ASSERT_FALSE(onScreen(popup));
    driver->step(2);
    Image picture;
    ASSERT_TRUE(driver->readScreen(picture));
    // the message box is still drawn where it stands, left of its text (its cream
    // is not the shade's dark)
    uint32_t rgba = picture.pixel(140, 1280 - 632);
    // Looks at the highest byte alone, which must exceed 128 of 255: 0xF0E0C0FF would pass with
    // 0xF0, 0x202020FF would fail with 0x20.
    EXPECT_GT((rgba >> 24) & 0xFF, 0x80u) << std::hex << rgba;
}

}  // namespace

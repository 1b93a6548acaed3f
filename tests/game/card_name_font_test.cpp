// The card name's font is read with the game: its page stays in memory through
// the cache purge of the screen change, so a card coming up later decodes none.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "data/ResourceMap.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "game/DanceSkillPopup.h"
#include "tests/support/TestSandbox.h"

using namespace engine;

namespace {
constexpr uint32_t kGreen = 0x00FF00FF, kBlue = 0x0000FFFF;

class CardNameFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = std::make_unique<testing_support::TestSandbox>("card_font");
        root = sandbox->useOwnAssetRoot();
        resetMissingAssets();
    }
    void TearDown() override {
        Director::getInstance()->reset();
        sandbox.reset();
        resetMissingAssets();
    }
    // The font of a first-level card, its one page a picture of one colour.
    std::string writeFont(uint32_t colour) {
        const std::string font = ResourceMap::getPathInfoDanceFont(1);
        const std::string directory = FileUtils::directoryOf(font);
        const std::string page = "page.png";
        FileUtils::createDirectories(root + directory);
        std::ofstream(root + font) << "info face=\"card\" size=20\ncommon lineHeight=20 base=16 scaleW=4 scaleH=4 "
                                      "pages=1\npage id=0 file=\""
                                   << page << "\"\nchars count=1\nchar id=65 x=0 y=0 width=4 height=4 xoffset=0 "
                                              "yoffset=0 xadvance=4 page=0\n";
        Image picture(4, 4);
        picture.fill(colour);
        EXPECT_TRUE(picture.savePNG(root + directory + page));
        return directory + page;
    }
    std::unique_ptr<testing_support::TestSandbox> sandbox;
    std::string root;
};
}  // namespace

TEST_F(CardNameFontTest, TheFontPageReadWithTheGameOutlivesThePurgeOfTheScreenChange) {
    const std::string page = writeFont(kGreen);
    auto popup = std::make_unique<DanceSkillPopup>();
    const int cards[] = {0, 1, 0};  // first-level cards, one font between them
    popup->loadCardNameFonts(cards, 3);
    Director::getInstance()->purgeCachedData();
    AutoreleasePool::getInstance()->clear();
    // The file changes under it: a page decoded again would be blue.
    writeFont(kBlue);
    Texture2D* held = TextureCache::getInstance()->addImage(page);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getImage().pixel(1, 1), kGreen);
    EXPECT_EQ(missingAssetCount(), 0);

    // Gone with the game: the next one reads the page afresh.
    popup.reset();
    Director::getInstance()->purgeCachedData();
    AutoreleasePool::getInstance()->clear();
    Texture2D* fresh = TextureCache::getInstance()->addImage(page);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getImage().pixel(1, 1), kBlue);
}

/*
 * Checks that asset lookups never lead out of the asset root, whether through symbolic links or
 * through the names themselves. The fixture builds a temporary tree with files inside and outside
 * the root, points the shared FileUtils at it and collects log lines. The tests then add links,
 * ask for files through FileUtils and TextureCache, and compare both the results and the refusals
 * logged. Because those objects are shared by the process, the previous root is saved first and
 * put back at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {

// base/assets is the asset root; base/outside holds what no asset may reach.
class AssetRootLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be a writable array: mkdtemp replaces the X characters in place with the name it
        // chose.
        char pattern[] = "/tmp/zibbo_links_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base = pattern;
        std::filesystem::create_directories(base + "/assets/pics/deep");
        std::filesystem::create_directories(base + "/outside");
        write(base + "/outside/secret.txt", "secret");
        Image picture(2, 2);
        picture.fill(0xFF0000FF);
        ASSERT_TRUE(picture.savePNG(base + "/outside/secret.png"));
        ASSERT_TRUE(picture.savePNG(base + "/assets/pics/real.png"));
        write(base + "/assets/plain.txt", "plain");
        savedRoot = FileUtils::getInstance()->getAssetRoot();
        FileUtils::getInstance()->setAssetRoot(base + "/assets");
        // A picture cached under the same name by an earlier test would be returned without
        // looking at the file, so the cache starts empty.
        TextureCache::getInstance()->removeAllTextures();
        resetMissingAssets();
        setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    // The sink writes into a member of this fixture, so it is removed first. Deleting the tree
    // removes the links themselves and does not follow them.
    void TearDown() override {
        setLogSink(nullptr);
        TextureCache::getInstance()->removeAllTextures();
        resetMissingAssets();
        FileUtils::getInstance()->setAssetRoot(savedRoot);
        std::filesystem::remove_all(base);
    }

    static void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // A relative target is resolved from the directory that holds the link, not from the root or
    // the working directory. A link in pics/deep therefore needs three steps up to reach the base
    // directory, one at the top of the root only one.
    void link(const std::string& target, const std::string& relative) {
        ASSERT_EQ(::symlink(target.c_str(), (base + "/assets/" + relative).c_str()), 0) << relative;
    }
    // Counts lines, not occurrences: the comparison adds 0 or 1 for each line.
    int logged(const std::string& part) const {
        int n = 0;
        for (const std::string& line : lines) n += line.find(part) != std::string::npos;
        return n;
    }

    std::string base, savedRoot;
    std::vector<std::string> lines;
};

}  // namespace

// The links leave the root in different ways: from several depths, as a directory in the middle of
// a path, by an absolute target, and by a target that passes through the root before leaving it.
TEST_F(AssetRootLinkTest, ALinkLeadingOutOfTheAssetRootIsRefused) {
    link("../outside/secret.txt", "notes.txt");
    link("../../../outside/secret.txt", "pics/deep/notes.txt");
    link("../../outside/secret.png", "pics/secret.png");
    link("../outside", "elsewhere");
    link(base + "/outside/secret.txt", "absolute.txt");
    link("../assets/../outside/secret.txt", "roundabout.txt");
    FileUtils* files = FileUtils::getInstance();
    for (const char* name : {"notes.txt", "pics/deep/notes.txt", "pics/secret.png", "elsewhere/secret.txt",
                             "elsewhere/secret.png", "absolute.txt", "roundabout.txt"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so that every one of them has to bring its own refusal.
        lines.clear();
        EXPECT_EQ(files->fullPathForFilename(name), "");
        EXPECT_FALSE(files->isFileExist(name));
        std::vector<char> bytes;
        EXPECT_FALSE(files->getContents(name, bytes));
        EXPECT_EQ(files->getStringFromFile(name), "");
        EXPECT_GE(logged("refused path outside the asset root"), 1);
    }
    // The picture outside is a valid PNG, so a null here comes from the refusal and not from a
    // file that cannot be decoded.
    EXPECT_EQ(TextureCache::getInstance()->addImage("pics/secret.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->addImage("elsewhere/secret.png"), nullptr);
}

// The target may go up or down and up again, as long as it ends inside: from pics,
// deep/../real.png is pics/real.png. Such files must be neither refused nor recorded as missing.
TEST_F(AssetRootLinkTest, LinksThatStayInsideTheRootStillWork) {
    link("pics/real.png", "alias.png");
    link("../plain.txt", "pics/plain.txt");
    link("deep/../real.png", "pics/other.png");
    FileUtils* files = FileUtils::getInstance();
    EXPECT_EQ(files->getStringFromFile("pics/plain.txt"), "plain");
    EXPECT_TRUE(files->isFileExist("alias.png"));
    EXPECT_NE(TextureCache::getInstance()->addImage("alias.png"), nullptr);
    EXPECT_NE(TextureCache::getInstance()->addImage("pics/other.png"), nullptr);
    EXPECT_EQ(logged("refused"), 0);
    EXPECT_EQ(missingAssetCount(), 0) << missingAssetNames();
}

// The root itself is a link here, so root and file have to be resolved in the same way before they
// are compared. A resolved plain.txt lies under assets, not under root-link, and would otherwise
// be refused.
TEST_F(AssetRootLinkTest, AnAssetRootReachedThroughALinkKeepsItsOwnFilesOnly) {
    ASSERT_EQ(::symlink((base + "/assets").c_str(), (base + "/root-link").c_str()), 0);
    link("../outside/secret.txt", "notes.txt");
    FileUtils* files = FileUtils::getInstance();
    files->setAssetRoot(base + "/root-link");
    EXPECT_EQ(files->getStringFromFile("plain.txt"), "plain");
    EXPECT_NE(TextureCache::getInstance()->addImage("pics/real.png"), nullptr);
    EXPECT_EQ(files->getStringFromFile("notes.txt"), "");
    EXPECT_EQ(logged("refused path outside the asset root"), 1);
}

// On a phone the assets are entries of the app's package, opened by name through
// SDL's files: the same names are refused, and what may be read reads whole.
TEST_F(AssetRootLinkTest, AssetsInAPackageAreReadByNameWithTheSameChecks) {
    std::string big(300 * 1024, '\0');
    // The pattern repeats every 251 bytes, which is no divisor of a power-of-two block, so a block
    // that is lost, doubled or swapped while reading would show in the comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
    write(base + "/assets/pics/deep/big.bin", big);
    FileUtils* files = FileUtils::getInstance();
    files->setAssetsInPackage(true);
    std::vector<char> bytes;
    EXPECT_EQ(files->getStringFromFile("plain.txt"), "plain");
    ASSERT_TRUE(files->getContents("pics/deep/big.bin", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big);
    EXPECT_NE(TextureCache::getInstance()->addImage("pics/real.png"), nullptr);
    for (const char* name : {"../outside/secret.txt", "pics/../../outside/secret.txt", "/etc/hostname"}) {
        EXPECT_FALSE(files->getContents(name, bytes)) << name;
        EXPECT_FALSE(files->isFileExist(name)) << name;
    }
    // Each of the three names is asked for twice but gives only one line.
    EXPECT_EQ(logged("refused path outside the asset root"), 3);
    EXPECT_FALSE(files->isFileExist("pics/none.png"));
    // The switch belongs to the shared object and TearDown does not touch it, so it is turned back
    // here. Full paths on disk must then work again.
    files->setAssetsInPackage(false);
    EXPECT_EQ(files->getStringFromFile("plain.txt"), "plain");
    EXPECT_EQ(files->fullPathForFilename("plain.txt").front(), '/');
}

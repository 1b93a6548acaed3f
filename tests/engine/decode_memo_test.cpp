#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/DecodeMemo.h"
#include "engine/Image.h"
#include "tests/support/TestSandbox.h"

namespace fs = std::filesystem;
using engine::Image;

namespace {

// A picture with transparent and coloured pixels, different for each seed.
Image memoTestPicture(int seed, int width = 37, int height = 23) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint32_t((x * 7 + seed) & 255) << 24 | uint32_t((y * 13 + seed) & 255) << 16 |
                                     uint32_t((x ^ y) & 255) << 8 | uint32_t((x + y) % 3 ? 255 : 40));
    return image;
}

std::vector<uint8_t> memoBytesOf(const Image& image) {
    const size_t size = size_t(image.width()) * size_t(image.height()) * 4;
    return std::vector<uint8_t>(image.data(), image.data() + size);
}

std::vector<fs::path> memoEntries(const std::string& dir) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error))
        if (entry.path().extension() == ".rgba") entries.push_back(entry.path());
    return entries;
}

// Each case gets a memo directory of its own and gives back the program's.
class DecodeMemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        before_ = engine::decodememo::directory();
        memo_ = sandbox_.file("memo");
        ASSERT_TRUE(engine::decodememo::useDirectory(memo_));
    }
    void TearDown() override { engine::decodememo::useDirectory(before_); }

    std::string savePicture(const Image& image, const std::string& name = "picture.png") {
        const std::string path = sandbox_.file(name);
        EXPECT_TRUE(image.savePNG(path));
        return path;
    }

    testing_support::TestSandbox sandbox_{"decode_memo"};
    std::string memo_;
    std::string before_;
};

}  // namespace

// The second load reads the entry back: the same size, pixels and opacity as the
// decoder's; its pixels are its own to change, and a copy's are the copy's own.
TEST_F(DecodeMemoTest, APictureReadBackIsTheDecodedOneAndChangingItChangesNoOtherLoad) {
    const Image original = memoTestPicture(1);
    const std::string path = savePicture(original);
    Image decoded;
    ASSERT_TRUE(decoded.loadFromFile(path));
    EXPECT_EQ(memoBytesOf(decoded), memoBytesOf(original));
    ASSERT_EQ(memoEntries(memo_).size(), 1u);

    Image readBack;
    ASSERT_TRUE(readBack.loadFromFile(path));
    EXPECT_EQ(readBack.width(), original.width());
    EXPECT_EQ(readBack.height(), original.height());
    EXPECT_EQ(memoBytesOf(readBack), memoBytesOf(original));
    EXPECT_TRUE(readBack.hasTransparency());

    Image copy = readBack;
    readBack.fill(0xff0000ffu);
    EXPECT_FALSE(readBack.hasTransparency());
    EXPECT_EQ(memoBytesOf(copy), memoBytesOf(original)) << "a copy shares no pixels with what it was made from";
    copy.setPixel(0, 0, 0x01020304u);
    EXPECT_EQ(copy.pixel(0, 0), 0x01020304u);

    Image again;
    ASSERT_TRUE(again.loadFromFile(path));
    EXPECT_EQ(memoBytesOf(again), memoBytesOf(original)) << "changing a loaded picture changed the entry";
    EXPECT_EQ(memoEntries(memo_).size(), 1u);

    // Moved, the pixels go with it.
    Image moved = std::move(again);
    EXPECT_EQ(memoBytesOf(moved), memoBytesOf(original));
    Image assigned;
    assigned = moved;
    EXPECT_EQ(memoBytesOf(assigned), memoBytesOf(original));

    // What reads back is the entry (its first pixel changed here), not a new decode.
    const std::vector<fs::path> entries = memoEntries(memo_);
    {
        std::fstream entry(entries[0], std::ios::binary | std::ios::in | std::ios::out);
        entry.seekp(64);
        entry.write("\x11\x22\x33\x44", 4);
    }
    Image fromEntry;
    ASSERT_TRUE(fromEntry.loadFromFile(path));
    EXPECT_EQ(fromEntry.pixel(0, 0), 0x11223344u);
    EXPECT_EQ(fromEntry.pixel(1, 0), original.pixel(1, 0));
}

// An opaque picture read back says so without its pixels being looked at, until
// they are handed out to be written.
TEST_F(DecodeMemoTest, TheOpacityReadBackFollowsWhatIsWrittenToThePixels) {
    Image opaque(40, 9);
    opaque.fill(0x336699ffu);
    const std::string path = savePicture(opaque, "opaque.png");
    Image decoded;
    ASSERT_TRUE(decoded.loadFromFile(path));
    EXPECT_FALSE(decoded.hasTransparency());
    Image readBack;
    ASSERT_TRUE(readBack.loadFromFile(path));
    EXPECT_FALSE(readBack.hasTransparency());
    readBack.setPixel(39, 8, 0x336699feu);
    EXPECT_TRUE(readBack.hasTransparency());
    Image written;
    ASSERT_TRUE(written.loadFromFile(path));
    written.data()[3] = 0;
    EXPECT_TRUE(written.hasTransparency());
    const Image copy = written;
    EXPECT_TRUE(copy.hasTransparency());
    Image again;
    ASSERT_TRUE(again.loadFromFile(path));
    EXPECT_FALSE(again.hasTransparency());
    EXPECT_EQ(memoBytesOf(again), memoBytesOf(opaque));
}

// Entries are found by the bytes of the file, never by its name: a file changed in
// place decodes afresh, and bytes that do not decode are never kept.
TEST_F(DecodeMemoTest, AChangedFileDecodesAfreshAndABrokenOneIsNeverKept) {
    const std::string path = savePicture(memoTestPicture(1));
    Image first;
    ASSERT_TRUE(first.loadFromFile(path));

    const Image changed = memoTestPicture(2);
    savePicture(changed);
    Image second;
    ASSERT_TRUE(second.loadFromFile(path));
    EXPECT_EQ(memoBytesOf(second), memoBytesOf(changed));
    EXPECT_EQ(memoEntries(memo_).size(), 2u);

    // The PNG cut short: refused as before, and nothing kept for it.
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    sandbox_.write("picture.png", bytes.substr(0, bytes.size() / 2));
    for (int attempt = 0; attempt < 2; ++attempt) {
        Image broken;
        EXPECT_FALSE(broken.loadFromFile(path));
        EXPECT_TRUE(broken.empty());
    }
    EXPECT_TRUE(sandbox_.logContains("bad picture"));
    EXPECT_EQ(memoEntries(memo_).size(), 2u);
}

// An entry that does not read back whole (cut short, another picture's head) is
// passed over, the file decoded again, and the entry made whole.
TEST_F(DecodeMemoTest, ADamagedEntryIsPassedOverAndMadeWholeAgain) {
    const Image original = memoTestPicture(3);
    const std::string path = savePicture(original);
    Image decoded;
    ASSERT_TRUE(decoded.loadFromFile(path));
    const std::vector<fs::path> entries = memoEntries(memo_);
    ASSERT_EQ(entries.size(), 1u);
    const uintmax_t whole = fs::file_size(entries[0]);

    struct Damage {
        const char* what;
        uintmax_t keep;      // bytes kept of the entry
        size_t flipAt;       // a byte changed there, when below keep
    };
    // The head: 8 bytes of magic, the file's length and its two hashes (8 each), the
    // width and height (4 each), the opacity (4).
    for (const Damage& damage : {Damage{"cut short", whole - 1, size_t(-1)}, Damage{"no pixels", 64, size_t(-1)},
                                 Damage{"another magic", whole, 2}, Damage{"another file length", whole, 9},
                                 Damage{"another hash", whole, 17}, Damage{"another second hash", whole, 30},
                                 Damage{"another width", whole, 33}, Damage{"another height", whole, 36},
                                 Damage{"an opacity that is no answer", whole, 40}}) {
        SCOPED_TRACE(damage.what);
        std::string entry;
        {
            std::ifstream in(entries[0], std::ios::binary);
            entry.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        entry.resize(size_t(damage.keep));
        if (damage.flipAt < entry.size()) entry[damage.flipAt] = char(entry[damage.flipAt] ^ 0x5a);
        std::ofstream(entries[0], std::ios::binary | std::ios::trunc) << entry;

        Image loaded;
        ASSERT_TRUE(loaded.loadFromFile(path));
        EXPECT_EQ(memoBytesOf(loaded), memoBytesOf(original));
        EXPECT_EQ(fs::file_size(entries[0]), whole) << "the entry is whole again";
    }
    EXPECT_EQ(memoEntries(memo_).size(), 1u);
}

// No memo, or one that cannot be written: pictures decode as ever, and the
// trouble is said once.
TEST_F(DecodeMemoTest, WithoutAUsableDirectoryPicturesStillDecodeAndTheTroubleIsSaidOnce) {
    const Image original = memoTestPicture(4);
    const std::string path = savePicture(original);

    sandbox_.write("a-file", "not a directory");
    EXPECT_FALSE(engine::decodememo::useDirectory(sandbox_.file("a-file/memo")));
    EXPECT_TRUE(sandbox_.logContains("decode memo: " + sandbox_.file("a-file/memo") + " cannot be made"));
    EXPECT_EQ(engine::decodememo::directory(), "");
    Image plain;
    ASSERT_TRUE(plain.loadFromFile(path));
    EXPECT_EQ(memoBytesOf(plain), memoBytesOf(original));

    // The directory taken away after it was chosen: every load decodes, one line said.
    ASSERT_TRUE(engine::decodememo::useDirectory(memo_));
    fs::remove_all(memo_);
    sandbox_.clearLog();
    for (int attempt = 0; attempt < 3; ++attempt) {
        Image loaded;
        ASSERT_TRUE(loaded.loadFromFile(path));
        EXPECT_EQ(memoBytesOf(loaded), memoBytesOf(original));
    }
    int said = 0;
    for (const std::string& line : sandbox_.logLines()) said += line.find("decode memo: cannot keep") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_FALSE(fs::exists(memo_));
}

// The key tells apart bytes that differ in one bit or only in their length.
TEST(DecodeMemoKeyTest, OneBitOrOneZeroByteMoreMakesAnotherKey) {
    std::vector<uint8_t> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 31 + 7);
    const auto key = engine::decodememo::keyOf(bytes.data(), bytes.size());
    for (size_t at : {size_t(0), size_t(7), size_t(8), size_t(500), size_t(999)}) {
        std::vector<uint8_t> flipped = bytes;
        flipped[at] ^= 1;
        const auto other = engine::decodememo::keyOf(flipped.data(), flipped.size());
        EXPECT_NE(other.first, key.first) << at;
        EXPECT_NE(other.second, key.second) << at;
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    const auto other = engine::decodememo::keyOf(longer.data(), longer.size());
    EXPECT_NE(other.first, key.first);
    EXPECT_NE(other.second, key.second);
    EXPECT_EQ(other.size, key.size + 1);
}

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureDeferral.h"
#include "tests/engine/PictureFixture.h"

using namespace engine;
using namespace testpics;

namespace {

class BadPictureTest : public PictureFixture {
protected:
    std::vector<char> readBytes(const std::string& relative) const {
        std::vector<char> bytes;
        FileUtils::readAbsolute(path(relative), bytes);
        return bytes;
    }

    // A real PNG whose header claims another size, with a correct checksum, so only
    // the size can refuse it.
    std::string pngClaiming(uint32_t width, uint32_t height) {
        writePicture("tmp/real.png", solid(2, 2, RED));
        std::vector<char> bytes = readBytes("tmp/real.png");
        // Signature (8), chunk length (4), "IHDR" (4), then width and height, big-endian.
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(v >> (24 - 8 * i));
        };
        put32(16, width);
        put32(20, height);
        const Bytef* chunk = reinterpret_cast<const Bytef*>(bytes.data() + 12);
        put32(29, uint32_t(crc32(0, chunk, 17)));  // over "IHDR" and its 13 bytes
        return std::string(bytes.begin(), bytes.end());
    }
};

struct BadPicture {
    const char* name;
    std::string bytes;
};

// Each saved under a ".png" name: only the bytes tell what the file is.
std::vector<BadPicture> badPictures() {
    return {
        // Sent on to every decoder SDL_image knows, one of them crashed on this.
        {"xpm", std::string("/* XPM */\"5 3 2 1\"\"\",\"\"\"5 2 1\",\n")},
        // 65535x65535 in 35 bytes: the GIF decoder asked for 16 GB of pixels.
        {"huge gif", std::string("GIF89a\xff\xff\xff\xff\x00\x00\x00"
                                 "\x2c\x00\x00\x00\x00\xff\xff\xff\xff\x00"
                                 "\x02\x09\x8c\x8f\xa9\xcb\xed\x0f\xa3\x9c\x00\x00\x3b",
                                 35)},
        {"bmp", std::string("BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00", 18)},
        {"jpeg start only", std::string("\xff\xd8\xff\xe0\x00\x10JFIF", 10)},
        {"text", "not a picture at all"},
        {"png signature alone", std::string("\x89PNG\r\n\x1a\n", 8)},
        {"empty", ""},
    };
}

}  // namespace

TEST_F(BadPictureTest, BytesThatAreNotAPngReachNoDecoderAndDrawNothing) {
    for (const BadPicture& c : badPictures()) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("bad/") + c.name + ".png";
        writeText(name, c.bytes);
        clearLog();
        const int missingBefore = missingAssetCount();

        Image image;
        EXPECT_FALSE(image.loadFromFile(path(name)));
        EXPECT_FALSE(image.loadFromMemory(c.bytes.data(), c.bytes.size()));
        EXPECT_TRUE(image.empty());
        EXPECT_GE(logged("bad picture"), 2);

        Sprite* sprite = Sprite::create(name);
        EXPECT_EQ(sprite->getTexture(), nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size());
        EXPECT_EQ(missingAssetCount(), missingBefore + 1);
        EXPECT_EQ(TextureCache::getInstance()->textureForKey(name), nullptr);
    }
}

TEST_F(BadPictureTest, APngIsMeasuredFromItsHeaderBeforeAnyPixelIsDecoded) {
    struct Case {
        uint32_t width, height;
        bool accepted;
    };
    // The 2x2 pixels are decoded only when the header claims what the file holds.
    const Case cases[] = {{2, 2, true}, {65535, 65535, false}, {1u << 20, 1, false}, {0x7fffffff, 0x7fffffff, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string bytes = pngClaiming(c.width, c.height);
        writeText("claims.png", bytes);
        clearLog();
        Image fromFile, fromMemory;
        EXPECT_EQ(fromFile.loadFromFile(path("claims.png")), c.accepted);
        EXPECT_EQ(fromMemory.loadFromMemory(bytes.data(), bytes.size()), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(fromFile.width(), 2);
            EXPECT_EQ(hex(fromMemory.pixel(1, 1)), hex(RED));
        } else {
            EXPECT_TRUE(fromFile.empty());
            EXPECT_EQ(logged("bad picture"), 2);
        }
    }
}

// A header damaged into a size far beyond what the file's bytes could hold (deflate
// packs at most 1032 bytes into one) is refused before the memory for its pixels is
// asked for: a 70-byte file claiming 8000 x 8000 pixels would take 256 MB first.
TEST_F(BadPictureTest, APngClaimingMorePixelsThanItsBytesCanHoldIsRefusedFromItsSize) {
    struct Case {
        uint32_t width, height;
        bool heldInFile;
    };
    const Case cases[] = {{8000, 8000, false}, {1000, 900, false}, {2, 2, true}, {60, 40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string bytes = pngClaiming(c.width, c.height);
        clearLog();
        Image image;
        EXPECT_EQ(image.loadFromMemory(bytes.data(), bytes.size()), c.width == 2);
        EXPECT_EQ(logged("cannot be held in " + std::to_string(bytes.size()) + " bytes"), c.heldInFile ? 0 : 1);
        // Measured from its header alone, as a screen's set-up does before decoding:
        // refused at once, instead of laid out at the claimed size and then filled
        // with that many transparent pixels when its decoding fails.
        writeText("claims.png", bytes);
        int width = 0, height = 0;
        EXPECT_EQ(Image::readSize(path("claims.png"), width, height), c.heldInFile);
        TextureCache::getInstance()->removeAllTextures();
        TextureDeferral deferral;
        Texture2D* deferred = deferral.collect([] { return TextureCache::getInstance()->addImage("claims.png"); });
        EXPECT_EQ(deferred != nullptr, c.heldInFile);
        deferral.decode();
    }
}

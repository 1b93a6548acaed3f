// Picture decoding on any bytes: only a PNG is decoded, what decodes has the size
// its header declares, and a picture the texture cache defers, decodes, hands to a
// device, lets go of and reads again answers the same everywhere.
#include <cstring>
#include <string>

#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/TextureDeferral.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace engine;

namespace {

const char* const kPictureName = "picture.png";
const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

const std::string& root() {
    static const std::string made = [] {
        fuzz::quietLog();
        const std::string dir = fuzz::makeDirectory("root");
        FileUtils::getInstance()->setAssetRoot(dir);
        return dir;
    }();
    return made;
}

void checkTexture(Texture2D* texture, const Image& decoded, bool decodes) {
    if (!texture) {
        FUZZ_CHECK(!decodes, "a picture that decodes gave no texture");
        return;
    }
    const Image& pixels = texture->getImage();
    if (decodes) {
        FUZZ_CHECK(texture->getPixelsWide() == decoded.width() && texture->getPixelsHigh() == decoded.height(),
                   "the texture's size is not the picture's");
        FUZZ_CHECK(pixels.width() == decoded.width() && pixels.height() == decoded.height() &&
                       std::memcmp(pixels.data(), decoded.data(), size_t(decoded.width()) * decoded.height() * 4) == 0,
                   "the texture's pixels are not the picture's");
    }
    const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
    const bool opaque = texture->isOpaque();
    const bool regionOpaque = texture->isRegionOpaque(Rect(0, 0, w, h));
    texture->isRegionOpaque(Rect(-5, -5, w / 2 + 10, h + 10));
    texture->isRegionOpaque(Rect(w / 3, h / 3, 1, 1));
    if (decodes) FUZZ_CHECK(opaque == regionOpaque, "the whole picture and its whole region disagree on opacity");
    // A device takes its copy; the texture lets go of its pixels and answers from a mask.
    if (texture->uploadTo([](const Image& uploaded) { return !uploaded.empty(); }) &&
        texture->getPixelState() == PixelState::Released) {
        FUZZ_CHECK(texture->isOpaque() == opaque, "opacity changed when the pixels were let go");
        FUZZ_CHECK(texture->isRegionOpaque(Rect(0, 0, w, h)) == regionOpaque, "the mask disagrees with the pixels");
        const Image& again = texture->getImage();
        if (decodes)
            FUZZ_CHECK(again.width() == decoded.width() && again.height() == decoded.height(),
                       "the picture read again has another size");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = root() + "/" + kPictureName;

    Image image;
    const bool decodes = image.loadFromMemory(data, size);
    if (decodes) {
        FUZZ_CHECK(size >= 8 && std::memcmp(data, kPngSignature, 8) == 0, "something other than a PNG was decoded");
        FUZZ_CHECK(image.width() > 0 && image.height() > 0 && !image.empty(), "a decoded picture without pixels");
        image.pixel(image.width() - 1, image.height() - 1);
        image.hasTransparency();
    }

    fuzz::writeFile(path, std::string(reinterpret_cast<const char*>(data), size));
    int w = 0, h = 0;
    const bool sized = Image::readSize(path, w, h);
    if (decodes)
        FUZZ_CHECK(sized && w == image.width() && h == image.height(), "the header's size is not the picture's");

    // As a screen's set-up meets it: sized first, decoded with the others later.
    TextureCache* cache = TextureCache::getInstance();
    {
        TextureDeferral deferral;
        Texture2D* deferred = deferral.collect([&] { return cache->addImage(kPictureName); });
        if (deferred) deferred->retain();
        deferral.decode();
        checkTexture(deferred, image, decodes);
        if (deferred) deferred->release();
    }
    cache->removeAllTextures();

    // And as it is met on its own.
    checkTexture(cache->addImage(kPictureName), image, decodes);
    cache->removeAllTextures();
    // As the director does after each frame: nothing of this input outlives it.
    AutoreleasePool::getInstance()->clear();
    resetMissingAssets();
    return 0;
}

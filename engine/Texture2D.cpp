#include "engine/Texture2D.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
std::vector<Renderer*>& backends() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

Texture2D* Texture2D::createWithImage(Image image, const std::string& key) {
    if (image.empty()) {
        log("Texture2D: empty picture %s", key.c_str());
        return nullptr;
    }
    Texture2D* texture = new Texture2D();
    texture->key_ = key;
    texture->width_ = image.width();
    texture->height_ = image.height();
    texture->adopt(std::move(image));
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createDeferred(const std::string& absolutePath, int width, int height, const std::string& key) {
    if (width < 1 || height < 1) {
        log("Texture2D: empty picture %s", key.c_str());
        return nullptr;
    }
    Texture2D* texture = new Texture2D();
    texture->key_ = key;
    texture->deferredPath_ = absolutePath;
    texture->width_ = width;
    texture->height_ = height;
    texture->autorelease();
    return texture;
}

void Texture2D::adopt(Image image) const {
    image_ = std::move(image);
    opaque_ = !image_.hasTransparency();
}

void Texture2D::decode() const {
    if (released_) reread();
    if (deferredPath_.empty()) return;
    Image image;
    bool decoded = image.loadFromFile(deferredPath_);
    finishDecode(std::move(image), decoded);
}

void Texture2D::setDecoded(Image image, bool decoded) { finishDecode(std::move(image), decoded); }

void Texture2D::finishDecode(Image image, bool decoded) const {
    if (deferredPath_.empty()) return;
    deferredPath_.clear();
    if (decoded && image.width() == width_ && image.height() == height_) {
        adopt(std::move(image));
        return;
    }
    log("Texture2D: %s could not be decoded; it draws nothing", key_.c_str());
    reportMissingAsset("image", key_);
    // Transparent, of the size its sprites were laid out for.
    adopt(Image(width_, height_));
}

Texture2D::~Texture2D() {
    if (rememberedByCache_) TextureCache::getInstance()->forget(this);
    forgetInBackends();
}

void Texture2D::setImage(Image image) {
    if (image.empty()) {
        log("Texture2D: empty picture for %s ignored", key_.c_str());
        return;
    }
    forgetInBackends();
    deferredPath_.clear();
    sourcePath_.clear();
    released_ = false;
    opaqueMask_.clear();
    width_ = image.width();
    height_ = image.height();
    adopt(std::move(image));
    opaqueRegions_.clear();
}

void Texture2D::setSourcePath(const std::string& absolutePath) { sourcePath_ = absolutePath; }

bool Texture2D::releasePixels() {
    if (released_ || sourcePath_.empty() || !deferredPath_.empty() || image_.empty()) return false;
    const size_t words = (size_t(width_) + 63) / 64;
    opaqueMask_.assign(opaque_ ? 0 : words * size_t(height_), 0);
    if (!opaque_) {
        const uint8_t* alpha = image_.data() + 3;
        for (int y = 0; y < height_; ++y) {
            uint64_t* row = opaqueMask_.data() + size_t(y) * words;
            for (int x = 0; x < width_; ++x, alpha += 4)
                if (*alpha == 255) row[x / 64] |= uint64_t(1) << (x % 64);
        }
    }
    image_ = Image();
    released_ = true;
    return true;
}

// Synchronous: whoever asks for the pixels of a released texture gets them now.
void Texture2D::reread() const {
    released_ = false;
    Image image;
    if (image.loadFromFile(sourcePath_) && image.width() == width_ && image.height() == height_) {
        image_ = std::move(image);
    } else {
        log("Texture2D: %s could not be read again; it draws nothing", key_.c_str());
        reportMissingAsset("image", key_);
        image_ = Image(width_, height_);
    }
    // opaque_ and the remembered region answers stay those of the pixels first decoded.
    opaqueMask_.clear();
}

void Texture2D::forgetInBackends() {
    for (Renderer* renderer : backends()) renderer->forgetTexture(this);
}

void Texture2D::addBackend(Renderer* renderer) {
    if (std::find(backends().begin(), backends().end(), renderer) == backends().end()) backends().push_back(renderer);
}

void Texture2D::removeBackend(Renderer* renderer) {
    backends().erase(std::remove(backends().begin(), backends().end(), renderer), backends().end());
}

}  // namespace engine

namespace engine {

bool Texture2D::maskedRegionOpaque(int x0, int y0, int x1, int y1) const {
    const size_t words = (size_t(width_) + 63) / 64;
    for (int y = y0; y < y1; ++y) {
        const uint64_t* row = opaqueMask_.data() + size_t(y) * words;
        for (int x = x0; x < x1;) {
            const int bit = x % 64, span = std::min(64 - bit, x1 - x);
            const uint64_t want = (span == 64 ? ~uint64_t(0) : ((uint64_t(1) << span) - 1)) << bit;
            if ((row[x / 64] & want) != want) return false;
            x += span;
        }
    }
    return true;
}

bool Texture2D::isRegionOpaque(const Rect& pixelRect) const {
    if (!released_) decode();
    if (opaque_) return true;
    int x0 = std::max(0, int(pixelRect.getMinX())), y0 = std::max(0, int(pixelRect.getMinY()));
    int x1 = std::min(width_, int(pixelRect.getMaxX() + 0.5f));
    int y1 = std::min(height_, int(pixelRect.getMaxY() + 0.5f));
    if (x1 <= x0 || y1 <= y0) return false;
    const uint64_t key = (uint64_t(x0) << 48) | (uint64_t(y0) << 32) | (uint64_t(x1) << 16) | uint64_t(y1);
    auto found = opaqueRegions_.find(key);
    if (found != opaqueRegions_.end()) return found->second;
    if (released_) {
        const bool opaque = maskedRegionOpaque(x0, y0, x1, y1);
        opaqueRegions_.emplace(key, opaque);
        return opaque;
    }
    bool opaque = true;
    const uint8_t* pixels = image_.data();
    for (int y = y0; y < y1 && opaque; ++y) {
        const uint8_t* row = pixels + (size_t(y) * image_.width() + x0) * 4 + 3;
        for (int x = x0; x < x1; ++x, row += 4)
            if (*row != 255) {
                opaque = false;
                break;
            }
    }
    opaqueRegions_.emplace(key, opaque);
    return opaque;
}

}  // namespace engine

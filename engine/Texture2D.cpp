/*
 * Holds a picture's pixels in memory only while they are needed. Pixels of a file are decoded on
 * request or handed in by setDecoded, and both ways end in adoptDecoded; after a successful
 * uploadTo they are dropped, leaving a bit mask for opacity questions. A picture without a file
 * path cannot be read again, so it is never made to drop its pixels. Listeners are told before
 * pixels are replaced or given up, and on destruction, so that they can forget their copies. The
 * listener list, draw clock and decode counters are shared by all textures and have no lock here.
 */
#include "engine/Texture2D.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/PixelScan.h"
#include "engine/TextureCache.h"
#include "engine/TextureListener.h"

namespace engine {
namespace {
std::vector<TextureListener*>& listeners() {
    // Built on first use, so a listener may register while other static objects are still being
    // set up.
    static std::vector<TextureListener*> list;
    return list;
}
}  // namespace

uint64_t Texture2D::drawClock_ = 0;
Texture2D::Decodes Texture2D::onTheSpot_;

Texture2D* Texture2D::createWithImage(Image image, const std::string& key) {
    if (image.empty()) {
        log("Texture2D: empty picture %s", key.c_str());
        return nullptr;
    }
    Texture2D* texture = new Texture2D();
    texture->key_ = key;
    texture->width_ = image.width();
    texture->height_ = image.height();
    texture->opaque_ = !image.hasTransparency();
    // Moved last, because the size and the opacity above are read from the same image.
    texture->image_ = std::move(image);
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createFromFile(Image image, const std::string& absolutePath, const std::string& key) {
    Texture2D* texture = createWithImage(std::move(image), key);
    // A non-empty path is what lets uploadTo and letGo drop the pixels.
    if (texture) texture->file_ = absolutePath;
    return texture;
}

Texture2D* Texture2D::createDeferred(const std::string& absolutePath, int width, int height, const std::string& key) {
    if (width < 1 || height < 1) {
        log("Texture2D: empty picture %s", key.c_str());
        return nullptr;
    }
    Texture2D* texture = new Texture2D();
    texture->state_ = PixelState::Deferred;
    texture->key_ = key;
    texture->file_ = absolutePath;
    texture->width_ = width;
    texture->height_ = height;
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    TextureCache::textureGone(this);
    tellListeners();
}

// Synchronous: whoever asks for the pixels of a Deferred or Released picture gets them now.
void Texture2D::makeResident() {
    // Failed returns here too, so an unreadable file is not tried again on each request; only
    // setImage leads out of that state.
    if (state_ != PixelState::Deferred && state_ != PixelState::Released) return;
    ++onTheSpot_.count;
    onTheSpot_.bytes += size_t(width_) * size_t(height_) * 4;
    Image image;
    const bool read = image.loadFromFile(file_);
    adoptDecoded(std::move(image), read,
                 state_ == PixelState::Deferred ? "could not be decoded" : "could not be read again");
}

void Texture2D::setDecoded(Image image, bool decoded) {
    // A worker's result may arrive after the picture was decoded on the spot; the state test then
    // drops it.
    if (state_ == PixelState::Deferred) adoptDecoded(std::move(image), decoded, "could not be decoded");
}

// A Released picture read back keeps its opacity answers: they describe the same pixels.
void Texture2D::adoptDecoded(Image image, bool decoded, const char* failure) {
    // Sprites and the mask rely on the size given at creation, so a file that now holds another
    // size counts as a failure.
    if (!decoded || image.width() != width_ || image.height() != height_) return fail(failure);
    if (state_ == PixelState::Deferred) opaque_ = !image.hasTransparency();
    image_ = std::move(image);
    opaqueMask_.clear();
    state_ = PixelState::Resident;
    // Counts decoding as a use, so a picture decoded ahead of its first draw does not look long
    // unused.
    lastUsed_ = drawClock_;
}

void Texture2D::fail(const char* failure) {
    log("Texture2D: %s %s; it draws nothing", key_.c_str(), failure);
    reportMissingAsset("image", key_);
    state_ = PixelState::Failed;
    image_ = Image();
    // False keeps a failed picture from being treated as solid; its size stays as it was.
    opaque_ = false;
    opaqueMask_.clear();
    opaqueRegions_.clear();
}

const Image& Texture2D::getImage() {
    makeResident();
    // Transparent, of the size its sprites were laid out for.
    if (state_ == PixelState::Failed && image_.empty()) image_ = Image(width_, height_);
    return image_;
}

bool Texture2D::isOpaque() {
    // Only Deferred lacks the answer; a Released picture keeps the one found at decoding, so the
    // file is not read.
    if (state_ == PixelState::Deferred) makeResident();
    return opaque_;
}

void Texture2D::setImage(Image image) {
    if (image.empty()) {
        log("Texture2D: empty picture for %s ignored", key_.c_str());
        return;
    }
    tellListeners();
    state_ = PixelState::Resident;
    // Without a path the new pixels stay in memory after an upload, as they could not be read
    // back.
    file_.clear();
    width_ = image.width();
    height_ = image.height();
    opaque_ = !image.hasTransparency();
    image_ = std::move(image);
    opaqueMask_.clear();
    opaqueRegions_.clear();
}

bool Texture2D::uploadTo(const std::function<bool(const Image&)>& upload) {
    // If the upload fails, the pixels stay for another try. The state is tested only afterwards,
    // since getImage may change it.
    if (!upload(getImage())) return false;
    if (state_ == PixelState::Resident && !file_.empty()) letGoOfPixels();
    // A Failed picture's stand-in is made again if asked for.
    if (state_ == PixelState::Failed) image_ = Image();
    return true;
}

// Opacity stays answered from a one-bit-per-pixel mask (none for an opaque picture).
void Texture2D::letGoOfPixels() {
    // Rows are padded to whole words: a width of 100 takes (100 + 63) / 64 = 2 words.
    const size_t words = (size_t(width_) + 63) / 64;
    opaqueMask_.assign(opaque_ ? 0 : words * size_t(height_), 0);
    if (!opaque_) {
        // A word of 64 pixels at a time, without a branch per pixel: a large sheet
        // lets go of its pixels in the frame that makes its device copy.
        const uint8_t* alpha = image_.data() + 3;
        for (int y = 0; y < height_; ++y) {
            uint64_t* row = opaqueMask_.data() + size_t(y) * words;
            for (int x0 = 0; x0 < width_; x0 += 64) {
                // A width of 100 gives blocks of 64 and 36; the 36 are four groups of eight and
                // four single pixels.
                const int n = std::min(64, width_ - x0);
                uint64_t bits = 0;
                int k = 0;
                // Eight wholly opaque pixels at once, the rest one by one.
                for (; k + 8 <= n; k += 8) {
                    if (rgbaAllOpaque(alpha - 3 + 4 * k, 8)) {
                        bits |= uint64_t(0xff) << k;
                    } else {
                        for (int j = k; j < k + 8; ++j) bits |= uint64_t(alpha[4 * j] == 255) << j;
                    }
                }
                for (; k < n; ++k) bits |= uint64_t(alpha[4 * k] == 255) << k;
                row[x0 / 64] = bits;
                // Image rows follow each other without padding, so the pointer runs on from the
                // end of one row to the start of the next.
                alpha += 4 * n;
            }
        }
    }
    image_ = Image();
    state_ = PixelState::Released;
}

bool Texture2D::letGo() {
    if (file_.empty() || (state_ != PixelState::Resident && state_ != PixelState::Released)) return false;
    tellListeners();
    image_ = Image();
    opaqueMask_.clear();
    state_ = PixelState::Deferred;
    return true;
}

size_t Texture2D::heldBytes() const {
    if (state_ != PixelState::Resident && state_ != PixelState::Released) return 0;
    return size_t(width_) * size_t(height_) * 4;
}

void Texture2D::tellListeners() {
    // The loop walks the shared list itself, so forgetTexture must not add or remove listeners.
    for (TextureListener* listener : listeners()) listener->forgetTexture(this);
}

void Texture2D::addListener(TextureListener* listener) {
    // A listener added twice is kept once. The list does not own it, so it must be removed before
    // it is destroyed.
    if (std::find(listeners().begin(), listeners().end(), listener) == listeners().end())
        listeners().push_back(listener);
}

void Texture2D::removeListener(TextureListener* listener) {
    listeners().erase(std::remove(listeners().begin(), listeners().end(), listener), listeners().end());
}

bool Texture2D::maskedRegionOpaque(int x0, int y0, int x1, int y1) const {
    const size_t words = (size_t(width_) + 63) / 64;
    for (int y = y0; y < y1; ++y) {
        const uint64_t* row = opaqueMask_.data() + size_t(y) * words;
        for (int x = x0; x < x1;) {
            const int bit = x % 64, span = std::min(64 - bit, x1 - x);
            // Checks up to one word at a time: columns 60 to 130 are tested as 4 bits, then 64,
            // then 2.
            const uint64_t want = (span == 64 ? ~uint64_t(0) : ((uint64_t(1) << span) - 1)) << bit;
            // The full word has its own case above because shifting a 64-bit value by 64 is
            // undefined.
            if ((row[x / 64] & want) != want) return false;
            x += span;
        }
    }
    return true;
}

bool Texture2D::isRegionOpaque(const Rect& pixelRect) {
    if (state_ == PixelState::Deferred) makeResident();
    if (state_ == PixelState::Failed) return false;
    if (opaque_) return true;
    // The near edges are cut down and the far ones rounded, then clipped to the picture: 10.2 to
    // 20.6 becomes columns 10 to 21, the last not included.
    int x0 = std::max(0, int(pixelRect.getMinX())), y0 = std::max(0, int(pixelRect.getMinY()));
    int x1 = std::min(width_, int(pixelRect.getMaxX() + 0.5f));
    int y1 = std::min(height_, int(pixelRect.getMaxY() + 0.5f));
    if (x1 <= x0 || y1 <= y0) return false;
    // Four fields of 16 bits, so regions have distinct keys as long as coordinates stay below
    // 65536.
    const uint64_t key = (uint64_t(x0) << 48) | (uint64_t(y0) << 32) | (uint64_t(x1) << 16) | uint64_t(y1);
    auto found = opaqueRegions_.find(key);
    if (found != opaqueRegions_.end()) return found->second;
    bool opaque = true;
    // A wholly opaque picture has no mask, but it was answered above and does not get here.
    if (state_ == PixelState::Released) {
        opaque = maskedRegionOpaque(x0, y0, x1, y1);
    } else {
        const uint8_t* pixels = image_.data();
        for (int y = y0; y < y1 && opaque; ++y)
            opaque = rgbaAllOpaque(pixels + (size_t(y) * size_t(width_) + size_t(x0)) * 4, size_t(x1 - x0));
    }
    opaqueRegions_.emplace(key, opaque);
    return opaque;
}

}  // namespace engine

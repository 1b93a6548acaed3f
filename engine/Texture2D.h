#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"

namespace engine {

class TextureListener;

// Where a texture's pixels are. Its size is known in every state.
enum class PixelState {
    Deferred,  // only the file is known; decoded when the pixels are first needed
    Resident,  // the pixels are in memory
    Released,  // a device copy draws it; the pixels are read from the file again when asked for
    Failed,    // the file could not be decoded or read again: reported once, draws nothing
};

// A picture of a fixed size. Pictures made in memory (labels, render targets) are
// always Resident; a picture read from a file moves between the states:
//
//   Deferred --decode--> Resident --uploadTo a device--> Released --getImage--> Resident
//   Deferred or Released --file unreadable--> Failed
//   Resident or Released --letGo--> Deferred (pixels and device copies dropped)
//
// Whatever may decode or read the file (getImage, the opacity questions) is not
// const. Listeners (the renderers) hear when the pixels change or the texture goes.
class Texture2D : public Ref {
public:
    // Null (and a log line) for an empty image.
    static Texture2D* createWithImage(Image image, const std::string& key = "");
    // Pixels already decoded from a file, which they can be let go of and read from again.
    static Texture2D* createFromFile(Image image, const std::string& absolutePath, const std::string& key);
    // Null (and a log line) for a size below 1.
    static Texture2D* createDeferred(const std::string& absolutePath, int width, int height, const std::string& key);
    ~Texture2D() override;

    const std::string& getKey() const { return key_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    PixelState getPixelState() const { return state_; }
    // The file the pixels come from; empty for a picture made in memory.
    const std::string& getFile() const { return file_; }

    // The pixels, made Resident first (a Failed picture gives transparent ones of its
    // size). The reference holds until the pixels next change state.
    const Image& getImage();
    bool isOpaque();
    // Whether every pixel of a region (pixels, origin top left) is opaque: a sheet
    // with transparent frames can still hold full-screen opaque backgrounds, which
    // are then drawn without blending. Answers are kept until the pixels change;
    // a Released picture answers from a one-bit-per-pixel mask, without the file.
    bool isRegionOpaque(const Rect& pixelRect);

    // The pixels of a Deferred picture, decoded elsewhere (several at once, on worker
    // threads) from its file; decoded false, or a picture of another size, fails it.
    // Ignored in any other state.
    void setDecoded(Image image, bool decoded);
    // New pixels in memory (a label drawn again): Resident, with no file any more.
    void setImage(Image image);
    // Hands the pixels to a device: upload makes its own copy from them, while they
    // are valid, and says whether it did. A picture read from a file then lets go of
    // its own pixels (Released), so a big sheet is not in memory twice.
    bool uploadTo(const std::function<bool(const Image&)>& upload);

    // A picture read from a file gives up its pixels and its device copies, to be
    // decoded again from the file when next needed; false for any other picture.
    bool letGo();
    // The memory its pixels take while they are decoded or held by a device;
    // 0 for a Deferred or Failed picture.
    size_t heldBytes() const;
    // When it was last drawn (or last decoded, whichever is later), on the
    // picture clock that the director advances once a frame.
    uint64_t lastUsed() const { return lastUsed_; }
    void markDrawn() { lastUsed_ = drawClock_; }
    static uint64_t drawClock() { return drawClock_; }
    static void advanceDrawClock() { ++drawClock_; }
    // The pictures decoded on the thread that asked for their pixels (a draw, an
    // opacity question), not ahead by a deferral or a preload: what a frame waits for.
    struct Decodes {
        int count = 0;
        size_t bytes = 0;
    };
    static Decodes decodedOnTheSpot() { return onTheSpot_; }

    static void addListener(TextureListener* listener);
    static void removeListener(TextureListener* listener);

private:
    Texture2D() = default;
    void tellListeners();
    void makeResident();
    void adoptDecoded(Image image, bool decoded, const char* failure);
    void fail(const char* failure);
    void letGoOfPixels();
    bool maskedRegionOpaque(int x0, int y0, int x1, int y1) const;

    static uint64_t drawClock_;
    static Decodes onTheSpot_;
    PixelState state_ = PixelState::Resident;
    uint64_t lastUsed_ = drawClock_;
    std::string key_;
    std::string file_;
    int width_ = 0, height_ = 0;
    Image image_;  // Resident only (and a Failed picture's transparent stand-in once asked for)
    bool opaque_ = false;
    // Released only: bit x of row y set when that pixel is opaque (rows padded to 64 bits).
    std::vector<uint64_t> opaqueMask_;
    std::unordered_map<uint64_t, bool> opaqueRegions_;
};

}  // namespace engine

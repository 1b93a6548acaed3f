#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"

namespace engine {

class Renderer;

// A picture in memory. Backends make their own device texture from the pixels
// on first draw; every backend registered here is told when a texture's pixels
// change or the texture goes away.
//
// A deferred texture knows only its file and size at first (all that sprites and
// frames need); its pixels are decoded when they are first asked for, or earlier
// through setDecoded (the texture cache decodes several at once). A file that
// then fails to decode is logged and reported missing, and draws nothing.
class Texture2D : public Ref {
public:
    // Null (and a log line) for an empty image.
    static Texture2D* createWithImage(Image image, const std::string& key = "");
    // Null (and a log line) for a size below 1.
    static Texture2D* createDeferred(const std::string& absolutePath, int width, int height, const std::string& key);
    ~Texture2D() override;

    const std::string& getKey() const { return key_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    const Image& getImage() const {
        decode();
        return image_;
    }
    bool isOpaque() const {
        if (!released_) decode();
        return opaque_;
    }
    bool isDecoded() const { return deferredPath_.empty(); }
    // The file a deferred texture is still to be decoded from; empty once decoded.
    const std::string& getDeferredPath() const { return deferredPath_; }
    // The pixels of a deferred texture, decoded elsewhere from its file; decoded
    // false (or a picture of another size) counts as a failed decode.
    void setDecoded(Image image, bool decoded);
    // Whether every pixel of a region (pixels, origin top left) is opaque: a sheet
    // with transparent frames can still hold full-screen opaque backgrounds, which
    // are then drawn without blending. Answers are kept until the pixels change.
    bool isRegionOpaque(const Rect& pixelRect) const;
    // New pixels (a label drawn again); backends drop their device copies.
    void setImage(Image image);

    // The file the pixels were decoded from, kept so they can be let go of and read
    // again; textures made from pictures in memory (labels, render targets) have none.
    void setSourcePath(const std::string& absolutePath);
    // Lets go of the pixels of a decoded, file-backed texture once a device holds its
    // own copy: a big sheet would otherwise sit in memory twice. Opacity stays
    // answered from a one-bit-per-pixel mask; getImage reads the file again.
    // Does nothing for a texture without a file. True when the pixels were let go.
    bool releasePixels();
    bool arePixelsReleased() const { return released_; }

    static void addBackend(Renderer* renderer);
    static void removeBackend(Renderer* renderer);

private:
    friend class TextureCache;
    Texture2D() = default;
    void forgetInBackends();
    void decode() const;
    void finishDecode(Image image, bool decoded) const;
    void adopt(Image image) const;
    void reread() const;
    bool maskedRegionOpaque(int x0, int y0, int x1, int y1) const;
    // Deferred decoding fills these in from const accessors.
    mutable Image image_;
    mutable std::string deferredPath_;
    mutable bool opaque_ = false;
    std::string sourcePath_;
    mutable bool released_ = false;
    // While released: bit x of row y set when that pixel is opaque (rows padded to 64 bits).
    mutable std::vector<uint64_t> opaqueMask_;
    std::string key_;
    int width_ = 0, height_ = 0;
    mutable std::unordered_map<uint64_t, bool> opaqueRegions_;
    bool rememberedByCache_ = false;  // the texture cache must forget it when it goes
};

}  // namespace engine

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
class Texture2D : public Ref {
public:
    // Null (and a log line) for an empty image.
    static Texture2D* createWithImage(Image image, const std::string& key = "");
    ~Texture2D() override;

    const std::string& getKey() const { return key_; }
    int getPixelsWide() const { return image_.width(); }
    int getPixelsHigh() const { return image_.height(); }
    Size getContentSize() const { return Size(float(image_.width()), float(image_.height())); }
    const Image& getImage() const { return image_; }
    bool isOpaque() const { return opaque_; }
    // Whether every pixel of a region (pixels, origin top left) is opaque: a sheet
    // with transparent frames can still hold full-screen opaque backgrounds, which
    // are then drawn without blending. Answers are kept until the pixels change.
    bool isRegionOpaque(const Rect& pixelRect) const;
    // New pixels (a label drawn again); backends drop their device copies.
    void setImage(Image image);

    static void addBackend(Renderer* renderer);
    static void removeBackend(Renderer* renderer);

private:
    Texture2D() = default;
    void forgetInBackends();
    Image image_;
    std::string key_;
    bool opaque_ = false;
    mutable std::unordered_map<uint64_t, bool> opaqueRegions_;
};

}  // namespace engine

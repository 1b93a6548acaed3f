#pragma once
#include <string>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"

namespace engine {

class Renderer;

// A picture in memory. Backends make their own device texture from the pixels
// on first draw and are told when the texture goes away.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image image, const std::string& key = "");
    ~Texture2D() override;

    const std::string& getKey() const { return key_; }
    int getPixelsWide() const { return image_.width(); }
    int getPixelsHigh() const { return image_.height(); }
    Size getContentSize() const { return Size(float(image_.width()), float(image_.height())); }
    const Image& getImage() const { return image_; }
    bool isOpaque() const { return opaque_; }

    // Backend-owned handle (one backend at a time draws a texture).
    void* backendHandle = nullptr;
    Renderer* backendOwner = nullptr;

private:
    Texture2D() = default;
    Image image_;
    std::string key_;
    bool opaque_ = false;
};

}  // namespace engine

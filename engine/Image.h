#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA8 pixels (straight alpha), rows top to bottom as image files store them.
class Image {
public:
    Image() = default;
    // Transparent black; a size below 1 gives an empty image.
    Image(int width, int height);

    // PNG only, the one format the game ships, recognised by its signature; its size is
    // checked from the header before any pixel is decoded. False, and a "bad picture"
    // log line, for anything else.
    bool loadFromFile(const std::string& absolutePath);
    bool loadFromMemory(const void* data, size_t size);
    // Writes beside the target and renames over it, so a failed save leaves the old file.
    bool savePNG(const std::string& absolutePath) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA; 0 outside the image
    void setPixel(int x, int y, uint32_t rgba);  // ignored outside the image
    void fill(uint32_t rgba);
    void fillRect(int x, int y, int width, int height, uint32_t rgba);  // clipped to the image
    bool hasTransparency() const;  // any alpha below 255

private:
    bool load(const void* data, size_t size, const std::string& source);
    bool adopt(int width, int height, std::vector<uint8_t>& pixels);
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine

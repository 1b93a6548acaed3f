#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace decodememo {
class MappedPixels;
}

// RGBA8 pixels (straight alpha), rows top to bottom as image files store them.
class Image {
public:
    Image();
    // Transparent black; a size below 1 gives an empty image.
    Image(int width, int height);
    ~Image();
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;

    // PNG only, the one format the game ships, recognised by its signature; its size is
    // checked from the header before any pixel is decoded. False, and a "bad picture"
    // log line, for anything else.
    bool loadFromFile(const std::string& absolutePath);
    bool loadFromMemory(const void* data, size_t size);
    // The size a PNG file declares, read from its header alone, with the same size
    // limit the decoder applies. False, and a "bad picture" log line, when the
    // file cannot be read or is not a PNG of a size that would be decoded.
    static bool readSize(const std::string& absolutePath, int& width, int& height);
    // Writes beside the target and renames over it, so a failed save leaves the old file.
    bool savePNG(const std::string& absolutePath) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // Whoever may write the pixels asks through here: the opacity known ahead of
    // them (mappedOpaque_) no longer holds.
    uint8_t* data() {
        mappedOpaque_ = -1;
        return mapped_ ? mappedData() : pixels_.data();
    }
    const uint8_t* data() const { return mapped_ ? mappedData() : pixels_.data(); }
    uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA; 0 outside the image
    void setPixel(int x, int y, uint32_t rgba);  // ignored outside the image
    void fill(uint32_t rgba);
    void fillRect(int x, int y, int width, int height, uint32_t rgba);  // clipped to the image
    bool hasTransparency() const;  // any alpha below 255

private:
    bool load(const void* data, size_t size, const std::string& source);
    bool adopt(int width, int height, std::vector<uint8_t>& pixels);
    uint8_t* mappedData() const;
    size_t byteCount() const { return size_t(width_) * size_t(height_) * 4; }
    int width_ = 0, height_ = 0;
    // The pixels: owned, or (read back from the decode memo) a private mapping of
    // the memo's entry, which is this image's own to change like owned ones.
    std::vector<uint8_t> pixels_;
    std::unique_ptr<decodememo::MappedPixels> mapped_;
    // For mapped pixels not yet handed out to be written: 1 opaque, 0 not, as the
    // memo found them when it kept them; -1 when the pixels must be looked at.
    int8_t mappedOpaque_ = -1;
};

}  // namespace engine

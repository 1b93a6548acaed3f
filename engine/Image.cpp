#include "engine/Image.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/DecodeMemo.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PixelScan.h"

namespace engine {
namespace {

// Pictures larger than this are refused before any pixel memory is asked for.
constexpr uint64_t kMaxImagePixels = 64ull * 1024 * 1024;

// Deflate packs at most 1032 bytes into one: rows that would need more than that
// many times the file's bytes cannot be in it (a damaged header), and the memory for
// their pixels is never asked for.
constexpr uint64_t kMaxDeflateRatio = 1032;

// The least the rows of a PNG take uncompressed, from its header's size, bit depth
// and colour type: each row a filter byte and its pixels' bits.
uint64_t leastRowBytes(const unsigned char* header, uint32_t width, uint32_t height) {
    static const int kChannels[7] = {1, 1, 3, 1, 2, 1, 4};  // by colour type 0..6
    const unsigned depth = header[24], type = header[25];
    const uint64_t bits = uint64_t(depth ? depth : 1) * uint64_t(type < 7 ? kChannels[type] : 1);
    return uint64_t(height) * (1 + (uint64_t(width) * bits + 7) / 8);
}

bool isPng(const void* data, size_t size) { return size >= 8 && png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) == 0; }

// PNG through libpng's own reader: no shared SDL state, so screens may decode
// several pictures on several threads at once.
bool decodePng(const void* data, size_t size, int& width, int& height, std::vector<uint8_t>& pixels, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = image.message;
        return false;
    }
    if (image.width == 0 || image.height == 0 || uint64_t(image.width) * image.height > kMaxImagePixels) {
        error = "picture of " + std::to_string(image.width) + "x" + std::to_string(image.height) + " refused";
        png_image_free(&image);
        return false;
    }
    if (size < 26 || leastRowBytes(static_cast<const unsigned char*>(data), image.width, image.height) >
                         uint64_t(size) * kMaxDeflateRatio) {
        error = "picture of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " cannot be held in " + std::to_string(size) + " bytes";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    width = int(image.width);
    height = int(image.height);
    return true;
}

// A picture written for people and hosts to read back (screenshots, the share
// picture) is written for speed rather than size: the fastest deflate level and
// each row against the one above (screens repeat down their columns), which
// writes a screen several times faster than the library's default search for
// about a third more bytes.
constexpr int kWriteDeflateLevel = 1;

// The rows through libpng; its errors come back here by longjmp, so nothing in
// this function lives past one.
bool writePngRows(png_structp png, png_infop info, std::FILE* file, int width, int height, const uint8_t* rgba) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    png_set_compression_level(png, kWriteDeflateLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + size_t(y) * size_t(width) * 4);
    png_write_end(png, info);
    return true;
}

void pngWriteError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

bool encodePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return error = std::strerror(errno), false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, pngWriteError, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = png && info && writePngRows(png, info, file, width, height, rgba);
    if (!written && error.empty()) error = "the PNG writer could not start";
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = std::strerror(errno);
    }
    return written;
}

// Only the format the game ships is decoded, chosen by its signature: other
// bytes never reach a decoder, whatever their file name says.
bool decodePicture(const void* data, size_t size, int& width, int& height, std::vector<uint8_t>& pixels,
                   std::string& error) {
    if (!data || size == 0) return error = "no bytes", false;
    if (!isPng(data, size)) return error = "not a PNG", false;
    return decodePng(data, size, width, height, pixels, error);
}

}  // namespace

Image::Image(int width, int height) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
    pixels_.assign(size_t(width) * size_t(height) * 4, 0);
}

Image::Image() = default;
Image::~Image() = default;
Image::Image(Image&& other) noexcept = default;
Image& Image::operator=(Image&& other) noexcept = default;

// A copy owns its pixels, wherever the original's are.
Image::Image(const Image& other) : width_(other.width_), height_(other.height_) {
    if (other.mapped_) {
        pixels_.assign(other.data(), other.data() + other.byteCount());
    } else {
        pixels_ = other.pixels_;
    }
}

Image& Image::operator=(const Image& other) {
    if (this != &other) *this = Image(other);
    return *this;
}

uint8_t* Image::mappedData() const { return mapped_->pixels(); }

bool Image::loadFromFile(const std::string& absolutePath) {
    std::vector<char> bytes;
    if (!FileUtils::readAbsolute(absolutePath, bytes)) {
        log("Image: cannot read %s", absolutePath.c_str());
        return false;
    }
    // A file's bytes decode the same every time: a picture decoded before (by this
    // program or another sharing the memo) is read back instead.
    if (auto mapped = decodememo::recall(bytes.data(), bytes.size())) {
        width_ = mapped->width();
        height_ = mapped->height();
        std::vector<uint8_t>().swap(pixels_);
        mappedOpaque_ = mapped->opaque() ? 1 : 0;
        mapped_ = std::move(mapped);
        return true;
    }
    if (!load(bytes.data(), bytes.size(), absolutePath)) return false;
    decodememo::keep(bytes.data(), bytes.size(), width_, height_, data());
    return true;
}

bool Image::readSize(const std::string& absolutePath, int& width, int& height) {
    // Signature, then the IHDR chunk, which a PNG must put first: length, type, width, height.
    unsigned char header[26];
    std::FILE* file = std::fopen(absolutePath.c_str(), "rb");
    const size_t got = file ? std::fread(header, 1, sizeof header, file) : 0;
    long fileSize = -1;
    if (file && std::fseek(file, 0, SEEK_END) == 0) fileSize = std::ftell(file);
    if (file) std::fclose(file);
    const char* error = nullptr;
    if (!file) {
        error = "cannot be read";
    } else if (got < sizeof header || !isPng(header, got) || std::memcmp(header + 12, "IHDR", 4) != 0) {
        error = "not a PNG";
    } else {
        auto bigEndian = [](const unsigned char* p) {
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
        };
        const uint32_t w = bigEndian(header + 16), h = bigEndian(header + 20);
        if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu || uint64_t(w) * h > kMaxImagePixels) {
            error = "picture size refused";
        } else if (fileSize < 0 || leastRowBytes(header, w, h) > uint64_t(fileSize) * kMaxDeflateRatio) {
            error = "picture size cannot be held in the file";
        } else {
            width = int(w);
            height = int(h);
            return true;
        }
    }
    log("Image: bad picture %s: %s", absolutePath.c_str(), error);
    return false;
}

bool Image::loadFromMemory(const void* data, size_t size) {
    return load(data, size, std::to_string(size) + " bytes in memory");
}

bool Image::load(const void* data, size_t size, const std::string& source) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    std::string error;
    if (decodePicture(data, size, w, h, pixels, error)) return adopt(w, h, pixels);
    log("Image: bad picture %s: %s", source.c_str(), error.c_str());
    return false;
}

bool Image::adopt(int width, int height, std::vector<uint8_t>& pixels) {
    width_ = width;
    height_ = height;
    pixels_.swap(pixels);
    mapped_.reset();
    mappedOpaque_ = -1;
    return true;
}

bool Image::savePNG(const std::string& absolutePath) const {
    if (empty()) {
        log("Image: nothing to save to %s", absolutePath.c_str());
        return false;
    }
    std::string temporary = absolutePath + ".tmp";
    std::string error;
    bool written = encodePng(temporary, width_, height_, data(), error);
    if (written && std::rename(temporary.c_str(), absolutePath.c_str()) != 0) {
        written = false;
        error = std::strerror(errno);
    }
    if (!written) {
        log("Image: cannot save %s: %s", absolutePath.c_str(), error.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void Image::setPixel(int x, int y, uint32_t rgba) { fillRect(x, y, 1, 1, rgba); }

void Image::fill(uint32_t rgba) { fillRect(0, 0, width_, height_, rgba); }

void Image::fillRect(int x, int y, int width, int height, uint32_t rgba) {
    int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    int x1 = x + width > width_ ? width_ : x + width, y1 = y + height > height_ ? height_ : y + height;
    const uint8_t bytes[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
    for (int row = y0; row < y1; ++row)
        for (int col = x0; col < x1; ++col)
            std::memcpy(data() + (size_t(row) * size_t(width_) + size_t(col)) * 4, bytes, 4);
}

bool Image::hasTransparency() const {
    // A moved-from image keeps its size and has no pixels.
    if (mapped_ && mappedOpaque_ >= 0) return mappedOpaque_ == 0;
    const uint8_t* pixels = data();
    return pixels && !empty() && !rgbaAllOpaque(pixels, size_t(width_) * size_t(height_));
}

}  // namespace engine

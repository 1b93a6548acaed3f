#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Pixels of pictures decoded before, kept as raw RGBA files in a directory that
// the programs started with ZIBBO_DECODE_MEMO_DIR set share. Test programs and the
// screen tour start the game hundreds of times over the same asset tree, and
// reading a picture's pixels back costs a small part of inflating its PNG again.
//
// An entry is found by the file's bytes (their length and two independent 64-bit
// hashes of them, all checked again in the entry), never by the file's name or
// date: a changed or damaged file is always decoded afresh, and only pictures
// that decoded are kept, so a picture reads back exactly as its decoder made it.
// Without the variable (a player's game) nothing is kept or looked for.
namespace decodememo {

// The directory in use, first the variable's; empty when there is none (no
// variable, or it could not be made).
std::string directory();
// Uses another directory from now on (empty: none), making it; false, logged, and
// no memo when it cannot be made. For a program's start, before any decoding.
bool useDirectory(const std::string& dir);

// An entry's pixels, mapped from its file copy-on-write: reading them costs no
// copy, and writing to them changes only this program's pages, never the entry.
class MappedPixels {
public:
    MappedPixels(void* base, size_t length, size_t offset, int width, int height, bool opaque)
        : base_(base), length_(length), offset_(offset), width_(width), height_(height), opaque_(opaque) {}
    ~MappedPixels();
    MappedPixels(const MappedPixels&) = delete;
    MappedPixels& operator=(const MappedPixels&) = delete;
    uint8_t* pixels() const { return static_cast<uint8_t*>(base_) + offset_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Whether every pixel has alpha 255, found as the entry was kept.
    bool opaque() const { return opaque_; }

private:
    void* base_;
    size_t length_;
    size_t offset_;
    int width_, height_;
    bool opaque_;
};

// The pixels these bytes decoded to before; null when they were not kept.
std::unique_ptr<MappedPixels> recall(const void* bytes, size_t size);

// Keeps the pixels these bytes decoded to. Written beside the entry and renamed
// into place, so that programs reading at the same time never see half of one;
// a failure (a full disk) leaves no entry and is said once per program.
void keep(const void* bytes, size_t size, int width, int height, const uint8_t* pixels);

// The two hashes of some bytes an entry is found by (also for tests).
struct BytesKey {
    uint64_t first = 0;
    uint64_t second = 0;
    uint64_t size = 0;
};
BytesKey keyOf(const void* bytes, size_t size);

}  // namespace decodememo
}  // namespace engine

/*
 * Keeps decoded pictures as files in one directory and maps them back in place of a decode. keep()
 * and recall() both hash the encoded bytes with keyOf() and name the entry from the result, so
 * equal bytes meet at the same file. Both ask directory(), which reads the environment variable on
 * first use unless useDirectory() has chosen already; the choice sits behind a mutex and is handed
 * out as a copy. An entry is a 64-byte head and then raw pixels, and recall() gives null unless
 * head, key and file length agree.
 */
#include "engine/DecodeMemo.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/Log.h"
#include "engine/PixelScan.h"

namespace engine {
namespace decodememo {
namespace {

// The head of an entry: what it was made from, then its size; the pixels follow,
// from a 64-byte boundary, so that they can be read a word at a time where mapped.
struct MemoEntryHead {
    char magic[8];
    uint64_t bytesSize;
    uint64_t first;
    uint64_t second;
    uint32_t width;
    uint32_t height;
    uint32_t opaque;  // 1 when every pixel has alpha 255, else 0
    char unused[20];
};
static_assert(sizeof(MemoEntryHead) == 64, "the pixels of an entry start at byte 64");
constexpr char kMemoMagic[8] = {'Z', 'B', 'D', 'M', 'E', 'M', 'O', '2'};
// Larger pictures than the decoder takes are never in an entry.
constexpr uint64_t kMemoMaxPixels = 64ull * 1024 * 1024;

// bits must lie in 1 to 63: at 0 the right shift would be by 64, which is undefined.
uint64_t memoRotate(uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

// Folds high bits down into low ones. Each step can be undone (a shift with xor, or a
// multiplication by an odd number modulo 2^64), so different lane values stay different.
uint64_t memoFinish(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

// 32 hex digits, a dash, at most 20 decimal digits and ".rgba" with its ending null come to 59
// characters, so the buffer of 64 never cuts a name short.
std::string memoPathOf(const std::string& dir, const BytesKey& key) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx%016llx-%llu.rgba", static_cast<unsigned long long>(key.first),
                  static_cast<unsigned long long>(key.second), static_cast<unsigned long long>(key.size));
    return dir + "/" + name;
}

// Reads exactly size bytes; false at an early end or an error.
bool memoReadAll(int fd, void* into, size_t size) {
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::read(fd, at, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool memoWriteAll(int fd, const void* from, size_t size) {
    const auto* at = static_cast<const char*>(from);
    while (size > 0) {
        const ssize_t put = ::write(fd, at, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        at += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

std::atomic<bool> memoFailureSaid{false};

}  // namespace

BytesKey keyOf(const void* bytes, size_t size) {
    // Two lanes over 8-byte words, each with its own seed and constants: a word at a
    // time keeps hashing a small part of what decoding costs.
    uint64_t a = 0x9e3779b97f4a7c15ull, b = 0x632be59bd9b4e019ull;
    const auto* p = static_cast<const unsigned char*>(bytes);
    size_t left = size;
    for (; left >= 8; left -= 8, p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        a = memoRotate((a ^ word) * 0x87c37b91114253d5ull, 31);
        // Takes in the a updated just above, so the order of the two lines is part of the key:
        // swapping them would leave the entries already kept unfindable.
        b = memoRotate((b + word) * 0x4cf5ad432745937full, 27) ^ a;
    }
    // The last 0 to 7 bytes are padded with zeros, so "ab" and "ab" plus a zero byte give the same
    // tail; mixing size in below tells them apart.
    uint64_t tail = 0;
    if (left) std::memcpy(&tail, p, left);
    a = memoRotate((a ^ tail) * 0x87c37b91114253d5ull, 31);
    b = memoRotate((b + tail) * 0x4cf5ad432745937full, 27) ^ a;
    BytesKey key;
    key.first = memoFinish(a ^ size);
    key.second = memoFinish(b + 0x2545f4914f6cdd1dull * size);
    key.size = size;
    return key;
}

namespace {

std::mutex memoDirMutex;
std::string memoDir;
bool memoDirChosen = false;

// Under memoDirMutex.
bool memoChoose(const std::string& dir) {
    // Set before the outcome is known, so a directory that cannot be made is not tried again at
    // each directory() call.
    memoDirChosen = true;
    memoDir.clear();
    memoFailureSaid = false;
    if (dir.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir, error)) {
        log("decode memo: %s cannot be made (%s); pictures are decoded every time", dir.c_str(),
            error ? error.message().c_str() : "not a directory");
        return false;
    }
    memoDir = dir;
    return true;
}

}  // namespace

std::string directory() {
    std::lock_guard<std::mutex> lock(memoDirMutex);
    if (!memoDirChosen) {
        const char* set = std::getenv("ZIBBO_DECODE_MEMO_DIR");
        memoChoose(set ? set : "");
    }
    return memoDir;
}

bool useDirectory(const std::string& dir) {
    std::lock_guard<std::mutex> lock(memoDirMutex);
    return memoChoose(dir);
}

MappedPixels::~MappedPixels() { ::munmap(base_, length_); }

std::unique_ptr<MappedPixels> recall(const void* bytes, size_t size) {
    const std::string dir = directory();
    if (dir.empty() || size == 0) return nullptr;
    const BytesKey key = keyOf(bytes, size);
    const int fd = ::open(memoPathOf(dir, key).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    MemoEntryHead head;
    struct stat st;
    // The order matters: the head is compared only once it was read in full, and the pixel limit
    // comes before the multiplication by 4, which then cannot overflow 64 bits. A 2 by 3 picture
    // needs a file of 64 + 2 * 3 * 4 = 88 bytes; a shorter or longer one is refused.
    const bool whole = ::fstat(fd, &st) == 0 && memoReadAll(fd, &head, sizeof head) &&
                       std::memcmp(head.magic, kMemoMagic, sizeof kMemoMagic) == 0 && head.bytesSize == key.size &&
                       head.first == key.first && head.second == key.second && head.width > 0 && head.height > 0 &&
                       uint64_t(head.width) * head.height <= kMemoMaxPixels && head.opaque <= 1 &&
                       uint64_t(st.st_size) == sizeof head + uint64_t(head.width) * head.height * 4;
    void* base = MAP_FAILED;
    const size_t length = whole ? size_t(st.st_size) : 0;
    // MAP_PRIVATE allows PROT_WRITE on a descriptor opened read-only. The mapping outlives the
    // close below, and MappedPixels unmaps it.
    if (whole) base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (base == MAP_FAILED) return nullptr;
    return std::make_unique<MappedPixels>(base, length, sizeof head, int(head.width), int(head.height), head.opaque == 1);
}

void keep(const void* bytes, size_t size, int width, int height, const uint8_t* pixels) {
    const std::string dir = directory();
    if (dir.empty() || size == 0 || width < 1 || height < 1 || !pixels) return;
    const BytesKey key = keyOf(bytes, size);
    const std::string path = memoPathOf(dir, key);
    // Written even where an entry is (one that did not read back whole is replaced; one
    // another program kept meanwhile holds the same pixels).
    static std::atomic<unsigned> written{0};
    // The process id sets programs apart and the counter sets calls within one program apart, so
    // two writers of the same entry do not share a temporary file.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(written++);
    MemoEntryHead head{};
    std::memcpy(head.magic, kMemoMagic, sizeof kMemoMagic);
    head.bytesSize = key.size;
    head.first = key.first;
    head.second = key.second;
    head.width = uint32_t(width);
    head.height = uint32_t(height);
    head.opaque = rgbaAllOpaque(pixels, size_t(width) * size_t(height)) ? 1 : 0;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool kept = fd >= 0 && memoWriteAll(fd, &head, sizeof head) && memoWriteAll(fd, pixels, size_t(width) * size_t(height) * 4);
    // A close can report a write error that write() did not, so it is checked before the rename.
    if (fd >= 0 && ::close(fd) != 0) kept = false;
    if (kept && std::rename(temporary.c_str(), path.c_str()) != 0) kept = false;
    if (!kept) {
        const int why = errno;
        if (fd >= 0) std::remove(temporary.c_str());
        if (!memoFailureSaid.exchange(true))
            log("decode memo: cannot keep a picture in %s (%s); it is decoded again next time", dir.c_str(),
                std::strerror(why));
    }
}

}  // namespace decodememo
}  // namespace engine

#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "engine/Log.h"

#ifndef ZIBBO_DEFAULT_ASSET_DIR
#define ZIBBO_DEFAULT_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// True when the relative path stays inside its root: no absolute path, no ".."
// component, no empty name.
bool staysInside(const std::string& relative) {
    if (relative.empty() || relative[0] == '/' || relative[0] == '\\') return false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("/\\", start);
        if (end == std::string::npos) end = relative.size();
        if (relative.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return relative.find('\0') == std::string::npos;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The path with every link and "." resolved; empty when it names nothing.
std::string realPathOf(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return "";
    std::string resolved(real);
    std::free(real);
    return resolved;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() {
#ifdef __ANDROID__
    // The assets are packed into the app's package, where SDL reads them by name.
    assetsInPackage_ = true;
#endif
    const char* assets = std::getenv("ZIBBO_ASSET_DIR");
    setAssetRoot(assets && *assets ? assets : ZIBBO_DEFAULT_ASSET_DIR);
    const char* writable = std::getenv("ZIBBO_WRITABLE_DIR");
    if (writable && *writable) {
        writablePath_ = withSlash(writable);
    } else {
        const char* home = std::getenv("HOME");
        writablePath_ = withSlash(std::string(home && *home ? home : "/tmp") + "/.local/share/zibbo");
    }
}

void FileUtils::setAssetRoot(const std::string& directory) {
    assetRoot_ = withSlash(directory);
    realAssetRoot_.clear();
    realAssetRoot_ = realAssetRoot();
}

std::string FileUtils::realAssetRoot() const {
    if (!realAssetRoot_.empty()) return realAssetRoot_;
    std::string real = realPathOf(assetRoot_);
    return real.empty() ? "" : withSlash(real);
}

void FileUtils::setWritablePath(const std::string& directory) {
    writablePath_ = withSlash(directory);
    writableReady_ = false;
}

std::string FileUtils::getWritablePath() const {
    // Made once per setting rather than on every save.
    if (!writableReady_) {
        writableReady_ = createDirectories(writablePath_);
        if (!writableReady_) log("FileUtils: cannot create writable directory %s", writablePath_.c_str());
    }
    return writablePath_;
}

std::string FileUtils::fullPathForFilename(const std::string& relativePath) const {
    return resolveInsideRoot(relativePath, true);
}

bool FileUtils::isFileExist(const std::string& relativePath) const {
    return !resolveInsideRoot(relativePath, false).empty();
}

// A link inside the tree may lead anywhere, so the resolved path, not the name
// asked for, must lie under the resolved root; it is also the path opened, so
// the name cannot be pointed elsewhere in between.
std::string FileUtils::resolveInsideRoot(const std::string& relativePath, bool report) const {
    auto refuse = [&] {
        if (report) log("FileUtils: refused path outside the asset root: %s", relativePath.c_str());
        return std::string();
    };
    if (!staysInside(relativePath)) return refuse();
    if (assetsInPackage_) return packageEntry(relativePath);
    std::string resolved = realPathOf(assetRoot_ + relativePath);
    if (resolved.empty()) return "";
    std::string root = realAssetRoot();
    if (root.empty() || resolved.compare(0, root.size(), root) != 0) return refuse();
    return isRegularFile(resolved) ? resolved : "";
}

bool FileUtils::getContents(const std::string& relativePath, std::vector<char>& out) const {
    std::string full = fullPathForFilename(relativePath);
    return !full.empty() && readAbsolute(full, out);
}

std::string FileUtils::getStringFromFile(const std::string& relativePath) const {
    std::vector<char> bytes;
    if (!getContents(relativePath, bytes)) return "";
    return std::string(bytes.begin(), bytes.end());
}

std::string FileUtils::directoryOf(const std::string& relativePath) {
    size_t slash = relativePath.find_last_of('/');
    return slash == std::string::npos ? "" : relativePath.substr(0, slash + 1);
}

void FileUtils::setAssetsInPackage(bool inPackage) { assetsInPackage_ = inPackage; }

// A package has no folders to resolve links in: its names are what SDL opens,
// with the root as their prefix ("" on a phone, where the package is the root).
std::string FileUtils::packageEntry(const std::string& relativePath) const {
    std::string name = assetRoot_ + relativePath;
    SDL_RWops* file = SDL_RWFromFile(name.c_str(), "rb");
    if (!file) return "";
    SDL_RWclose(file);
    return name;
}

// Through SDL's files, which on a phone also reach into the app's package.
bool FileUtils::readAbsolute(const std::string& absolutePath, std::vector<char>& out) {
    SDL_RWops* file = SDL_RWFromFile(absolutePath.c_str(), "rb");
    if (!file) return false;
    Sint64 size = SDL_RWsize(file);
    bool read = size >= 0;
    if (read) {
        out.resize(static_cast<size_t>(size));
        size_t got = 0;
        while (got < out.size()) {
            size_t n = SDL_RWread(file, out.data() + got, 1, out.size() - got);
            if (n == 0) break;
            got += n;
        }
        read = got == out.size();
    }
    SDL_RWclose(file);
    if (!read) out.clear();
    return read;
}

namespace {
// Why a file of this kind and size is not read; empty when it may be.
std::string refusal(const struct stat& st, size_t maxBytes) {
    if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? "a directory, not a file" : "not a regular file";
    if (static_cast<uint64_t>(st.st_size) > maxBytes)
        return std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " it may have";
    return "";
}
}  // namespace

FileUtils::FileRead FileUtils::readRegularFile(const std::string& absolutePath, size_t maxBytes, std::string& out,
                                               std::string& why) {
    out.clear();
    // Looked at before opening: opening a pipe for reading waits for a writer.
    struct stat st;
    if (::stat(absolutePath.c_str(), &st) != 0) {
        if (errno == ENOENT) return FileRead::kAbsent;
        why = std::strerror(errno);
        return FileRead::kRefused;
    }
    why = refusal(st, maxBytes);
    if (!why.empty()) return FileRead::kRefused;
    // Non-blocking all the same, and looked at again, for a file swapped in between.
    int fd = ::open(absolutePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::kAbsent;
        why = std::strerror(errno);
        return FileRead::kRefused;
    }
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else {
        why = refusal(st, maxBytes);
    }
    char buffer[8192];
    while (why.empty()) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            out.append(buffer, static_cast<size_t>(got));
            // A file still growing stops at the cap.
            if (out.size() > maxBytes) why = "more than " + std::to_string(maxBytes) + " bytes";
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            why = std::strerror(errno);
        }
    }
    ::close(fd);
    if (!why.empty()) {
        out.clear();
        return FileRead::kRefused;
    }
    return FileRead::kRead;
}

bool FileUtils::writeAtomically(const std::string& absolutePath, const std::string& contents) {
    std::string temporary = absolutePath + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        log("FileUtils: cannot write %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), absolutePath.c_str()) != 0) {
        log("FileUtils: cannot replace %s: %s", absolutePath.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool FileUtils::createDirectories(const std::string& absolutePath) {
    if (absolutePath.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = absolutePath.find('/', pos + 1);
        partial = absolutePath.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(absolutePath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace engine

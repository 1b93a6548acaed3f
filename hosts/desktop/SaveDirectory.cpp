#include "hosts/desktop/SaveDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// A save file of a sane size is copied; anything else in the directory is not progress.
constexpr std::uintmax_t kLargestCopied = 64u << 20;

// "/saves//" becomes "/saves", while "/" alone stays as it is.
std::string withoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The process id the lock's holder wrote into it, or "" when it cannot be read.
std::string holderOf(int fd) {
    char text[32] = {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return "";
    std::string pid(text, static_cast<size_t>(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    // Only digits reach the player's message; other content counts as unknown.
    for (char c : pid)
        if (c < '0' || c > '9') return "";
    return pid;
}

// Creates and removes a file beside the saves: a directory that lets the lock be
// opened may still refuse the new files a save writes and renames.
bool canCreateFiles(const std::string& directory, std::string& reason) {
    std::string probe = directory + "/.zibbo-probe-" + std::to_string(::getpid());
    // O_EXCL makes the open fail rather than touch a file that already exists, and the process id
    // keeps two copies' probes apart.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

SaveDirectory::SaveDirectory(const std::string& directory) : directory_(withoutSlash(directory)) {
    auto notWritable = [this](const std::string& reason) {
        state_ = State::NotWritable;
        message_ = "progress will not be saved: cannot write in " + directory_ + " (" + reason + ")";
    };
    std::error_code error;
    fs::create_directories(directory_, error);
    if (error || !fs::is_directory(directory_)) {
        notWritable(error ? error.message() : "not a directory");
        return;
    }
    const std::string lockPath = directory_ + "/" + kLockName;
    // No O_TRUNC, because the lock is not ours yet and the holder's number would be wiped.
    // O_CLOEXEC keeps programs started from here from inheriting the lock, and O_NOFOLLOW refuses
    // a symbolic link in its place.
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (lockFd_ < 0) {
        notWritable(std::strerror(errno));
        return;
    }
    // LOCK_NB returns at once instead of waiting. EWOULDBLOCK means another holder; other errors
    // mean that no lock could be had here at all.
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            // The message is built before the close, which may change errno.
            notWritable(std::string("no lock: ") + std::strerror(errno));
            ::close(lockFd_);
            lockFd_ = -1;
            return;
        }
        std::string holder = holderOf(lockFd_);
        state_ = State::HeldByAnother;
        message_ = "another zibbo" + (holder.empty() ? std::string() : " (process " + holder + ")") +
                   " is playing with the progress in " + directory_ +
                   "; two at once would write over each other's games, so this one stops. "
                   "Close the other first, or give this one ZIBBO_WRITABLE_DIR of its own.";
        ::close(lockFd_);
        lockFd_ = -1;
        return;
    }
    std::string reason;
    if (!canCreateFiles(directory_, reason)) {
        notWritable(reason);
        return;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first: "99" written over "12345" would leave a stray "45" on a second line, and
    // holderOf would reject the whole text.
    if (::ftruncate(lockFd_, 0) != 0 || ::pwrite(lockFd_, pid.data(), pid.size(), 0) < 0) {
        // The lock holds without the number; only the other copy's message is poorer.
    }
    state_ = State::Ours;
}

SaveDirectory::~SaveDirectory() {
    // Closing lets the lock go. The lock file stays, since removing it could let two copies lock
    // two different files of the same name.
    if (lockFd_ >= 0) ::close(lockFd_);
    if (!throwaway_.empty()) {
        std::error_code ignored;
        fs::remove_all(throwaway_, ignored);
    }
}

std::string SaveDirectory::makeThrowawayCopy(std::string& problem) {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zibbo-unsaved-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        problem = std::string("no temporary directory: ") + std::strerror(errno);
        return "";
    }
    // Noted before the copying starts, so the destructor removes the directory however much was
    // copied.
    throwaway_ = pattern;
    std::error_code error;
    // A directory that cannot be read ends the loop without an exception, and the copy holds what
    // was reached by then.
    for (fs::directory_iterator it(directory_, error), end; !error && it != end; it.increment(error)) {
        std::error_code fileError;
        const fs::path& from = it->path();
        // symlink_status looks at the link itself, so links are skipped along with subdirectories
        // and the lock.
        if (from.filename() == kLockName || !fs::is_regular_file(fs::symlink_status(from, fileError))) continue;
        if (fs::file_size(from, fileError) > kLargestCopied || fileError) continue;
        // A file that fails to copy is left out and the rest still follow.
        fs::copy_file(from, throwaway_ + "/" + from.filename().string(), fileError);
    }
    return throwaway_;
}

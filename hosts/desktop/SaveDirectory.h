#pragma once
#include <string>

// The writable directory a game in a window saves into: the player's progress.
// Two copies of the program on one directory would each write their own games
// over the other's, so the first holds a lock on it for as long as it runs; a
// directory that cannot be written leaves the game playing on a throwaway copy.
class SaveDirectory {
public:
    enum class State {
        Ours,           // made, writable and locked for this process
        HeldByAnother,  // another running copy holds the lock
        NotWritable,    // cannot be made or written in
    };

    // Makes `directory`, proves that a file can be written in it and takes the
    // lock ("zibbo.lock" in it, holding the owner's process id). The kernel lets
    // the lock go when the process ends, however it ends.
    explicit SaveDirectory(const std::string& directory);
    ~SaveDirectory();
    SaveDirectory(const SaveDirectory&) = delete;
    SaveDirectory& operator=(const SaveDirectory&) = delete;

    State state() const { return state_; }
    const std::string& directory() const { return directory_; }
    // The one line that tells the player what happened; empty when Ours.
    const std::string& message() const { return message_; }

    // For NotWritable: a fresh temporary directory holding a copy of whatever
    // progress could be read, removed again with this object. Empty (and the
    // reason in `problem`) when none can be made.
    std::string makeThrowawayCopy(std::string& problem);

    static constexpr const char* kLockName = "zibbo.lock";

private:
    std::string directory_;
    State state_ = State::NotWritable;
    std::string message_;
    int lockFd_ = -1;
    std::string throwaway_;
};

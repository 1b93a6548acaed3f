#pragma once
#include <functional>
#include <string>

namespace engine {

// The one ordered line of writes into the writable directory: the saves of the
// game's record and the flushes of the settings. In the foreground (the default)
// each write runs on the caller and its result is the caller's. In the background
// the writes run on a thread of their own, one after another in the order they
// were asked for, so that a slow disk never holds a frame; the caller is told the
// write was taken, and a failure is logged where it happens.
//
// A settings flush asked for after a record save that went to the background may
// claim what that save holds ("the reward is granted", "the best score"): when the
// save then fails, the settings wait, unwritten, until a later record save lands,
// so that the settings never say more than the record file holds. Every record
// save writes the whole record, and every flush the whole settings, so a write
// followed by another of its kind may be left out.
class StorageWriter {
public:
    using RecordWrite = std::function<bool()>;

    static StorageWriter* getInstance();

    // Turning it off first finishes what is queued.
    void setBackground(bool on);
    bool inBackground() const;

    // The foreground runs `write` and returns its result; the background queues it
    // and returns true.
    bool writeRecord(RecordWrite write);
    // Replaces the file at `path` by `text` (temporary file, then rename), in order
    // with the record saves. Same results as writeRecord.
    bool writeSettings(const std::string& path, std::string text);

    // Returns once every write asked for has run: what the app does before it goes
    // to the background or ends, and what a test does before it reads the files.
    // Settings held for a failed save stay held.
    void finish();
    // Settings waiting for a record save to land.
    bool holdsSettings();

private:
    StorageWriter() = default;
};

}  // namespace engine

#pragma once
#include <map>
#include <set>
#include <string>

namespace engine {

// Persistent key-value settings, kept as one file in the writable directory.
// flush() writes a temporary file and renames it over the old one, in order with
// the record's saves (engine/StorageWriter.h: on the writer's thread while the game
// runs, when flush() answers that the write was taken). A file that
// opens but does not parse is renamed aside (never deleted), logged, and the
// store starts empty. A file that cannot be opened at all is left alone: the
// store works in memory and flush() refuses to write over it until a reload
// reads it; so is anything that is not a regular file of sane size (a pipe, a
// device, a file of more than a megabyte), which is never opened for reading.
// A value that does not read as the kind asked for (text for a number, "nan",
// "inf") reads as absent, and is logged once.
class UserDefault {
public:
    static UserDefault* getInstance();

    int getIntegerForKey(const char* key, int defaultValue = 0);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    bool getBoolForKey(const char* key, bool defaultValue = false);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");
    void setIntegerForKey(const char* key, int value);
    void setDoubleForKey(const char* key, double value);
    void setBoolForKey(const char* key, bool value);
    void setStringForKey(const char* key, const std::string& value);
    bool flush();
    // Every key and its value as held now (read from the file first when not yet).
    std::map<std::string, std::string> entries();

    // Re-reads the file from the writable directory (tests switch directories).
    void reload();
    // Drops what is held in memory without touching any file; the next use reads
    // the file of the writable directory then in force.
    void forget();
    std::string filePath() const;

private:
    UserDefault();
    void loadIfNeeded();
    // Logs a value that does not read as its kind, once per key until it is written.
    void reportUnreadable(const std::string& key, const std::string& value, const char* expected);
    bool loaded_ = false;
    // The file is there but could not be opened or read: it still holds the player's settings.
    bool unreadable_ = false;
    std::map<std::string, std::string> values_;
    std::set<std::string> reported_;
};

}  // namespace engine

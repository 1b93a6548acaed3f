#pragma once
#include <map>
#include <string>

namespace engine {

// Persistent key-value settings, kept as one file in the writable directory.
// flush() writes a temporary file and renames it over the old one; a file that
// cannot be read back is renamed aside (never deleted), logged, and the store
// starts empty.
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

    // Re-reads the file from the writable directory (tests switch directories).
    void reload();
    std::string filePath() const;

private:
    UserDefault();
    void loadIfNeeded();
    bool loaded_ = false;
    std::map<std::string, std::string> values_;
};

}  // namespace engine

/*
 * Holds the settings as text in a map, read from an XML file on first use and written back only by
 * flush(). Typed getters parse the stored text at each call; typed setters turn their value into
 * text and go through setStringForKey(). Loading is done once, whatever its result, until forget()
 * drops the copy in memory. A file that could not be read sets a flag that makes flush() refuse,
 * while an absent one leaves an empty store that flush() may write.
 */
#include "engine/UserDefault.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/StorageWriter.h"

namespace engine {
namespace {

const char* const kFileName = "UserDefault.xml";
const char* const kRootName = "userDefault";
const char* const kEntryName = "entry";

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A name beside the file that nothing uses yet, so earlier evidence is never overwritten.
std::string asideName(const std::string& path) {
    // Tried in turn: UserDefault.xml.corrupt, then UserDefault.xml.corrupt-1,
    // UserDefault.xml.corrupt-2 and so on.
    std::string base = path + ".corrupt";
    std::string candidate = base;
    for (int n = 1; exists(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

// A settings file is a few kilobytes; anything far bigger is not ours to load.
const size_t kMaxFileBytes = 1 << 20;

// The text must be a number to its very end: "12abc" and "12 " fail, though strtol skips leading
// blanks. The 32-bit range is checked apart from errno because long may be wider than int. The
// output is written only on success.
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// errno is not consulted: "1e999" comes back infinite and fails the finite check, while a number
// too small for a double is taken as strtod gives it, at or near zero.
bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // "nan" or "inf" would stand for ever as a best score nothing beats.
    if (*end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault* instance = new UserDefault();
    return instance;
}

UserDefault::UserDefault() = default;

// Worked out afresh on each call, so a changed writable directory counts from the next load or
// flush.
std::string UserDefault::filePath() const {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

std::map<std::string, std::string> UserDefault::entries() {
    loadIfNeeded();
    return values_;
}

void UserDefault::reload() {
    forget();
    loadIfNeeded();
}

void UserDefault::forget() {
    // A flush still on its way would land after the file is read again.
    StorageWriter::getInstance()->finish();
    // Values set but not flushed are lost here. Clearing the unreadable flag gives the file
    // another chance, and flush() with it.
    loaded_ = false;
    unreadable_ = false;
    values_.clear();
    reported_.clear();
}

void UserDefault::reportUnreadable(const std::string& key, const std::string& value, const char* expected) {
    if (!reported_.insert(key).second) return;
    log("UserDefault: \"%s\" holds \"%.40s\", not %s; read as absent", key.c_str(), value.c_str(), expected);
}

void UserDefault::loadIfNeeded() {
    if (loaded_) return;
    // Set before the read, so a failed read is not tried again by every getter.
    loaded_ = true;
    values_.clear();
    std::string path = filePath();
    std::string bytes;
    std::string why;
    FileUtils::FileRead read = FileUtils::readRegularFile(path, kMaxFileBytes, bytes, why);
    if (read == FileUtils::FileRead::kAbsent) return;
    if (read == FileUtils::FileRead::kRefused) {
        unreadable_ = true;
        log("UserDefault: %s cannot be opened (%s); playing on with settings in memory, the file is kept",
            path.c_str(), why.c_str());
        return;
    }

    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
    pugi::xml_node root = document.child(kRootName);
    // Well-formed XML without the root element is set aside too. The unreadable flag stays false,
    // so a later flush() may write a new file.
    if (!parsed || !root) {
        std::string aside = asideName(path);
        bool moved = std::rename(path.c_str(), aside.c_str()) == 0;
        log("UserDefault: %s cannot be read (%s); %s %s, starting empty", path.c_str(),
            parsed ? "no settings in it" : parsed.description(),
            moved ? "moved aside to" : "could not move it aside to", aside.c_str());
        return;
    }
    for (pugi::xml_node entry : root.children(kEntryName)) {
        pugi::xml_attribute key = entry.attribute("key");
        // Keys are never empty, here or in setStringForKey(). Of two entries with the same key the
        // later one wins, and a missing value attribute reads as an empty string.
        if (!key || !*key.value()) continue;
        values_[key.value()] = entry.attribute("value").value();
    }
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    if (!key) return defaultValue;
    loadIfNeeded();
    auto found = values_.find(key);
    int value = defaultValue;
    if (found != values_.end() && !parseInt(found->second, value)) {
        reportUnreadable(found->first, found->second, "a whole number");
        return defaultValue;
    }
    return value;
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    if (!key) return defaultValue;
    loadIfNeeded();
    auto found = values_.find(key);
    double value = defaultValue;
    if (found != values_.end() && !parseDouble(found->second, value)) {
        reportUnreadable(found->first, found->second, "a finite number");
        return defaultValue;
    }
    return value;
}

// Four exact spellings count; "True" or "yes" gives the default.
bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    if (!key) return defaultValue;
    loadIfNeeded();
    auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    if (found->second == "true" || found->second == "1") return true;
    if (found->second == "false" || found->second == "0") return false;
    return defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    if (!key) return defaultValue;
    loadIfNeeded();
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    setStringForKey(key, std::to_string(value));
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    // The longest finite result, such as -1.7976931348623157e+308, has 24 characters, so it fits.
    char text[64];
    // Seventeen digits bring every double back exactly.
    std::snprintf(text, sizeof text, "%.17g", value);
    setStringForKey(key, text);
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    setStringForKey(key, value ? "true" : "false");
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (!key || !*key) return;
    // Loading must come first: a load after the assignment would clear the map and lose the new
    // value.
    loadIfNeeded();
    values_[key] = value;
    reported_.erase(key);
}

bool UserDefault::flush() {
    // Without this load, a flush before any other use would replace the saved settings with an
    // empty file.
    loadIfNeeded();
    if (unreadable_) {
        log("UserDefault: %s was never read; not written over", filePath().c_str());
        return false;
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRootName);
    // The map is walked in key order, so equal settings give the same text whatever order they
    // were set in.
    for (const auto& [key, value] : values_) {
        pugi::xml_node entry = root.append_child(kEntryName);
        entry.append_attribute("key").set_value(key.c_str());
        entry.append_attribute("value").set_value(value.c_str());
    }
    std::ostringstream text;
    document.save(text, "  ");
    // In order with the record's saves: a key that says a save landed goes out after it.
    return StorageWriter::getInstance()->writeSettings(filePath(), text.str());
}

}  // namespace engine

#pragma once
#include <string>

namespace engine {

// The device's language as a lowercase ISO 639-1 code ("ko", "en", "zh", ...) and,
// where one exists, its region or script ("TW", "CN", "Hant", ...). On the desktop
// it comes from LC_ALL / LC_MESSAGES / LANG; setOverride() fixes it (tests, --lang).
class DeviceLanguage {
public:
    static std::string code();
    static std::string region();
    static void setOverride(const std::string& code, const std::string& region = "");
    static void clearOverride();
};

}  // namespace engine

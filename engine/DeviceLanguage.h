#pragma once
#include <string>

namespace engine {

// The device's language as a lowercase ISO 639-1 code ("ko", "en", "zh", ...) and,
// where one exists, its region or script ("TW", "CN", "Hant", ...). On the desktop
// it comes from LC_ALL / LC_MESSAGES / LANG; setOverride() fixes it (tests, --lang).
// A locale naming no language ("C", "POSIX", nothing set, garbage) reads as "en".
class DeviceLanguage {
public:
    static std::string code();
    static std::string region();  // the region, else the script, else ""
    static std::string script();  // "Hant" of "zh_Hant_TW"; "" when none is named
    static void setOverride(const std::string& code, const std::string& region = "");
    static void clearOverride();
};

}  // namespace engine

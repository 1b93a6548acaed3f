/*
 * Works out language, script and region from locale text. The getters go through currentLocale(),
 * which returns the override while one is set and otherwise reads the environment afresh at each
 * call. Both sources pass through parse(), so an override follows the same rules as a variable.
 * The override is plain shared state without a lock.
 */
#include "engine/DeviceLanguage.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

struct Locale {
    std::string code = "en";
    std::string region;
    std::string script;
};

bool allLetters(const std::string& s) {
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

bool allDigits(const std::string& s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string titled(std::string s) {
    s = lower(s);
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// "ko_KR.UTF-8", "zh_TW", "zh_Hant_TW", "zh-Hant-TW", "sr_RS@latin": language,
// then an optional four-letter script, then an optional region; the character
// set and modifier are dropped. False when the text names no language.
bool parse(const std::string& text, Locale& out) {
    std::string name = text.substr(0, text.find_first_of(".@"));
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= makes an empty name yield one empty part, so parts[0] below exists; "zh_" likewise
    // gives "zh" and an empty part that matches nothing.
    while (start <= name.size()) {
        size_t end = name.find_first_of("_-", start);
        if (end == std::string::npos) end = name.size();
        parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    const std::string& language = parts[0];
    if (language.size() < 2 || language.size() > 3 || !allLetters(language)) return false;
    Locale parsed;
    parsed.code = lower(language);
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        // A script counts only ahead of the region: in "zh_TW_Hant" the last part is ignored.
        if (part.size() == 4 && allLetters(part) && parsed.script.empty() && parsed.region.empty()) {
            parsed.script = titled(part);
        } else if ((part.size() == 2 && allLetters(part)) || (part.size() == 3 && allDigits(part))) {
            // Three digits are a region too, as in "es-419"; the first region found stays.
            if (parsed.region.empty()) parsed.region = upper(part);
        }
    }
    // Written only on success, so a caller's defaults survive text that names no language.
    out = parsed;
    return true;
}

// The locale that governs messages: the first of these that is set and not empty.
Locale fromEnvironment() {
    Locale locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        parse(value, locale);
        // The first variable set decides even when it does not parse: LC_ALL=C with LANG=ko_KR
        // gives "en", not "ko".
        break;
    }
    return locale;
}

bool overridden = false;
Locale overrideLocale;

Locale currentLocale() { return overridden ? overrideLocale : fromEnvironment(); }

}  // namespace

std::string DeviceLanguage::code() { return currentLocale().code; }

std::string DeviceLanguage::region() {
    Locale locale = currentLocale();
    // "zh_Hant_TW" gives "TW", while "zh_Hant" gives "Hant".
    return locale.region.empty() ? locale.script : locale.region;
}

std::string DeviceLanguage::script() { return currentLocale().script; }

void DeviceLanguage::setOverride(const std::string& code, const std::string& region) {
    Locale locale;
    // The region argument may hold a script, since the joined text is parsed as a whole: "zh" with
    // "Hant" becomes "zh_Hant". Text that does not parse still sets an override, to plain "en".
    if (!parse(region.empty() ? code : code + "_" + region, locale)) locale = Locale();
    overrideLocale = locale;
    overridden = true;
}

void DeviceLanguage::clearOverride() { overridden = false; }

}  // namespace engine

/*
 * Words the one-line note for --lang when the flag does not simply decide the game's language. The
 * tag is split, its language is mapped to a device code, and the cases are tried in order, the
 * first match giving the answer. A stored language comes first, then the Chinese script, then a
 * language that falls back to English; an empty string means there is nothing to tell.
 */
#include "hosts/desktop/LanguageFlag.h"

#include <cctype>

#include "data/Languages.h"
#include "data/ResourceMap.h"

namespace {

std::string lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "TraditionalChinese" -> "Traditional Chinese".
std::string spoken(const GameLanguage& language) {
    std::string out;
    for (const char* c = language.name; *c; ++c) {
        if (!out.empty() && std::isupper(static_cast<unsigned char>(*c))) out += ' ';
        out += *c;
    }
    return out;
}

// The language of a tag ("zh" of "zh-TW") and what follows it, lowercased.
void split(const std::string& flag, std::string& language, std::string& rest) {
    size_t end = flag.find_first_of("-_");
    language = lower(flag.substr(0, end));
    // A bare "zh" has no separator, and npos + 1 would wrap to 0 and hand back the whole tag as
    // the rest.
    rest = end == std::string::npos ? "" : lower(flag.substr(end + 1));
}

bool namesSimplifiedChinese(const std::string& rest) {
    // Only the first part after the language counts: "zh-Hans-TW" leaves "hans-tw", which gives
    // "hans".
    std::string first = rest.substr(0, rest.find_first_of("-_"));
    return first == "cn" || first == "sg" || first == "hans";
}

}  // namespace

std::string languageFlagNote(const std::string& flag, int savedCode, int savedSub) {
    if (flag.empty()) return "";
    std::string language, rest;
    split(flag, language, rest);
    const int deviceCode = ResourceMap::languageForDevice(language);
    const std::string said = "--lang " + flag + ": ";
    if (savedCode >= 0) {
        const GameLanguage& saved = gameLanguage(savedCode, savedSub);
        // Compares row addresses, not contents; both lookups use savedSub, so the script alone
        // never makes them differ.
        if (&saved == &gameLanguage(deviceCode, savedSub)) return "";
        return said + "the language chosen in the game's settings (" + spoken(saved) +
               ") stays; the flag picks the language of a first start only";
    }
    if (deviceCode == ResourceMap::kChinese && namesSimplifiedChinese(rest) && savedSub != ResourceMap::kSimplified) {
        return said + "a Chinese device starts the game in traditional characters; "
                      "simplified ones are chosen in the game's settings";
    }
    if (deviceCode != ResourceMap::kEnglish || language == "en") return "";
    for (const GameLanguage& row : kGameLanguages) {
        if (!row.deviceCode && lower(row.shaping) == language) {
            return said + "a device in " + spoken(row) + " starts the game in English; " + spoken(row) +
                   " is chosen in the game's settings";
        }
    }
    return said + "the game has no texts in that language; it plays in English";
}

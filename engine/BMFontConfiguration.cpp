/*
 * Reads text-format .fnt files into a BMFontConfiguration and answers glyph and kerning lookups
 * from it. forFile() looks in a cache by path and otherwise loads the file and calls parse(),
 * which splits each line into a tag and its values, then lets the reader for that tag check the
 * numbers through Fields and store them. The first error on a line ends the parse. Rules that span
 * lines, such as a glyph's page being declared, are checked once all lines are read.
 */
#include "engine/BMFontConfiguration.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

// These bounds also make the narrowing from long to int in Fields::get() lossless.
constexpr long kMaxPixels = 16384;
constexpr long kMaxPages = 256;
constexpr long kMaxCodePoint = 0x10FFFF;

// The first code point fills the upper 32 bits, so order matters: 65 then 86 gives 0x4100000056,
// while 86 then 65 gives another key.
uint64_t pairKey(char32_t first, char32_t second) { return (static_cast<uint64_t>(first) << 32) | second; }

// One line: a tag, then key=value pairs; a value may be quoted and hold spaces.
struct Line {
    std::string tag;
    std::map<std::string, std::string> values;
};

// For example, char id=65 x=10 gives the tag "char" and the values id and x, and face="My Font"
// keeps its space without the quotes. No space may stand before the equals sign, a quoted value
// has no escapes, and a repeated key keeps its last value. Carriage returns count as space, so
// files with CRLF line ends read the same. A blank line succeeds with an empty tag.
bool splitLine(const std::string& text, Line& line, std::string& error) {
    size_t i = 0, n = text.size();
    auto skipSpace = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    };
    skipSpace();
    while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') line.tag += text[i++];
    for (skipSpace(); i < n; skipSpace()) {
        std::string key;
        while (i < n && text[i] != '=' && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') key += text[i++];
        if (i >= n || text[i] != '=') {
            error = "expected key=value after \"" + key + "\"";
            return false;
        }
        ++i;
        std::string value;
        if (i < n && text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unterminated quote";
                return false;
            }
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') value += text[i++];
        }
        line.values[key] = value;
    }
    return true;
}

// Reads a whole number in [lo, hi]; absent keys take the fallback unless required.
class Fields {
public:
    // Both references are kept, so the line and the error string must outlive this object. The
    // string doubles as the failure flag that ok() tests.
    Fields(const Line& line, std::string& error) : line_(line), error_(error) {}

    // Failure is reported through the error string and not the return value, which is then just
    // the fallback; callers must ask ok() before they trust the numbers.
    int get(const char* key, long lo, long hi, bool required, int fallback = 0) {
        auto found = line_.values.find(key);
        if (found == line_.values.end()) {
            if (required) fail(std::string("missing ") + key);
            return fallback;
        }
        const std::string& text = found->second;
        // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
        // otherwise be taken for this number's.
        errno = 0;
        char* end = nullptr;
        long value = std::strtol(text.c_str(), &end, 10);
        // An empty text needs its own test, because strtol stops at once on the terminating zero
        // and end looks fine. For "12a", end is left at the "a" and the value is refused.
        if (text.empty() || *end != '\0' || errno == ERANGE) {
            fail(std::string("bad number ") + key + "=" + text);
            return fallback;
        }
        if (value < lo || value > hi) {
            fail(std::string("out of range ") + key + "=" + text);
            return fallback;
        }
        return static_cast<int>(value);
    }
    std::string text(const char* key) const {
        auto found = line_.values.find(key);
        return found == line_.values.end() ? "" : found->second;
    }
    bool ok() const { return error_.empty(); }

private:
    void fail(const std::string& why) {
        // Keeps the first failure, so the message names the earliest bad field of the line.
        if (error_.empty()) error_ = why;
    }
    const Line& line_;
    std::string& error_;
};

bool readCommon(Fields& f, BMFontConfiguration& out) {
    out.lineHeight = f.get("lineHeight", 1, kMaxPixels, true);
    // Without a base value, the baseline offset becomes the line height just read.
    out.base = f.get("base", -kMaxPixels, kMaxPixels, false, out.lineHeight);
    // Read only so that a bad value fails the line; the page list itself grows from the page
    // lines.
    f.get("pages", 0, kMaxPages, false);
    return f.ok();
}

bool readPage(Fields& f, BMFontConfiguration& out, std::string& error) {
    int id = f.get("id", 0, kMaxPages - 1, true);
    std::string file = f.text("file");
    if (!f.ok()) return false;
    if (file.empty()) {
        error = "page without a file";
        return false;
    }
    // Pages may come in any order. If id 2 comes first, the list grows to three with 0 and 1
    // empty, and parse() later refuses any slot still empty.
    if (out.pages.size() <= static_cast<size_t>(id)) out.pages.resize(static_cast<size_t>(id) + 1);
    out.pages[static_cast<size_t>(id)] = file;
    return true;
}

bool readChar(Fields& f, BMFontConfiguration& out) {
    BMFontGlyph g;
    long id = f.get("id", 0, kMaxCodePoint, true);
    g.x = f.get("x", 0, kMaxPixels, true);
    g.y = f.get("y", 0, kMaxPixels, true);
    g.width = f.get("width", 0, kMaxPixels, true);
    g.height = f.get("height", 0, kMaxPixels, true);
    g.xoffset = f.get("xoffset", -kMaxPixels, kMaxPixels, false);
    g.yoffset = f.get("yoffset", -kMaxPixels, kMaxPixels, false);
    g.xadvance = f.get("xadvance", -kMaxPixels, kMaxPixels, true);
    g.page = f.get("page", 0, kMaxPages - 1, false);
    // A glyph is stored only when all its fields are good. Its page is compared with the declared
    // pages at the end of parse(), so char lines may come before page lines. A repeated id
    // replaces the earlier glyph.
    if (!f.ok()) return false;
    out.glyphs[static_cast<char32_t>(id)] = g;
    return true;
}

bool readKerning(Fields& f, BMFontConfiguration& out) {
    long first = f.get("first", 0, kMaxCodePoint, true);
    long second = f.get("second", 0, kMaxCodePoint, true);
    int amount = f.get("amount", -kMaxPixels, kMaxPixels, true);
    if (!f.ok()) return false;
    out.kernings[pairKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] = amount;
    return true;
}

std::map<std::string, std::shared_ptr<const BMFontConfiguration>>& cache() {
    static std::map<std::string, std::shared_ptr<const BMFontConfiguration>> configs;
    return configs;
}

}  // namespace

bool BMFontConfiguration::parse(const std::string& contents, BMFontConfiguration& out, std::string& error) {
    // Clears what an earlier parse left. On failure, out may hold the part read so far, so the
    // caller has to discard it.
    out = BMFontConfiguration();
    error.clear();
    if (contents.compare(0, 3, "BMF") == 0) {
        error = "binary .fnt files are not supported (export the text format)";
        return false;
    }
    bool sawCommon = false;
    std::istringstream in(contents);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        Line line;
        std::string why;
        bool ok = splitLine(text, line, why);
        // Shares why with the split step, and why starts empty on each line. The readers' results
        // can be ignored below because a failure always leaves a message there.
        Fields fields(line, why);
        if (ok) {
            if (line.tag == "info") {
                out.face = fields.text("face");
                out.size = fields.get("size", -kMaxPixels, kMaxPixels, false);
            } else if (line.tag == "common") {
                sawCommon = readCommon(fields, out);
            } else if (line.tag == "page") {
                readPage(fields, out, why);
            } else if (line.tag == "char") {
                readChar(fields, out);
            } else if (line.tag == "kerning") {
                // Lines with other tags are skipped, though they must still split into key=value
                // pairs.
                readKerning(fields, out);
            }
        }
        if (!why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    if (!sawCommon) {
        error = "no common line";
        return false;
    }
    if (out.pages.empty()) {
        error = "no page";
        return false;
    }
    // An empty name is a slot that resizing made and no page line filled, as when a file declares
    // only pages 0 and 2.
    for (const std::string& page : out.pages) {
        if (page.empty()) {
            error = "page ids leave a gap";
            return false;
        }
    }
    // Ensures that a glyph's page can be used as an index into pages: with two pages declared, a
    // glyph on page 2 is refused.
    for (const auto& entry : out.glyphs) {
        if (static_cast<size_t>(entry.second.page) >= out.pages.size()) {
            error = "char " + std::to_string(entry.first) + " on page " + std::to_string(entry.second.page) +
                    ", which the file does not declare";
            return false;
        }
    }
    return true;
}

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::forFile(const std::string& fntPath) {
    auto& configs = cache();
    auto found = configs.find(fntPath);
    if (found != configs.end()) return found->second;
    static bool purgerAdded = false;
    // The purger is registered once, on the first cache miss, however many fonts follow.
    if (!purgerAdded) {
        Director::getInstance()->addCachePurger(&BMFontConfiguration::purgeCache);
        purgerAdded = true;
    }

    std::shared_ptr<BMFontConfiguration> config;
    std::vector<char> bytes;
    if (!FileUtils::getInstance()->getContents(fntPath, bytes)) {
        reportMissingAsset("bitmap font", fntPath);
    } else {
        config = std::make_shared<BMFontConfiguration>();
        std::string error;
        if (!parse(std::string(bytes.begin(), bytes.end()), *config, error)) {
            log("BMFont: malformed font file %s: %s", fntPath.c_str(), error.c_str());
            reportMissingAsset("bitmap font", fntPath);
            config.reset();
        }
    }
    // A null result is cached too, so a missing or malformed font is read and reported once and
    // not again until the cache is purged.
    configs[fntPath] = config;
    return config;
}

// Drops only the cache's own references; a configuration still held through a shared_ptr elsewhere
// lives on, and the next forFile() reads the file anew.
void BMFontConfiguration::purgeCache() { cache().clear(); }

// The pointer leads into this configuration, so the caller must keep the configuration alive while
// using it. Null means the font has no such glyph.
const BMFontGlyph* BMFontConfiguration::glyph(char32_t id) const {
    auto found = glyphs.find(id);
    return found == glyphs.end() ? nullptr : &found->second;
}

// Pairs without an entry give 0, and a font with no kerning at all skips the lookup.
int BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    if (kernings.empty()) return 0;
    auto found = kernings.find(pairKey(first, second));
    return found == kernings.end() ? 0 : found->second;
}

}  // namespace engine

// The .fnt reader on any bytes: it refuses what is not a usable font, and a font it
// accepts lays out and draws any text with quads cut from inside its pages.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/BMFontConfiguration.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/LabelBMFont.h"
#include "tests/fuzz/CheckingRenderer.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace engine;

namespace {

// The kept inputs name this page picture.
const char* const kFontName = "font.fnt";
const char* const kPageName = "font.png";
// Also the limit that glyph rectangles are checked against, so the picture and the check must keep
// the same side.
const int kPageSide = 1024;
const size_t kMaxGlyphsInText = 96;

// Sets up the asset root on the first call only. The page picture stays for the whole process,
// while the font file beside it is rewritten for each input.
const std::string& root() {
    static const std::string made = [] {
        fuzz::quietLog();
        const std::string dir = fuzz::makeDirectory("root");
        Image page(kPageSide, kPageSide);
        page.fill(0xffffffff);
        if (!page.savePNG(dir + "/" + kPageName)) fuzz::fail("cannot write the page picture");
        FileUtils::getInstance()->setAssetRoot(dir);
        return dir;
    }();
    return made;
}

// Encodes one code point by its size: 0x2603 takes the three-byte branch and becomes e2 98 83.
// Surrogates are not refused here; the caller leaves them out.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

// The font's own characters, with spaces and a line break to wrap at, and one it lacks.
std::string sampleText(const BMFontConfiguration& font) {
    std::vector<char32_t> ids;
    for (const auto& entry : font.glyphs) ids.push_back(entry.first);
    // Sorted so that the same font gives the same text whatever order its glyphs are stored in,
    // which keeps a failure repeatable.
    std::sort(ids.begin(), ids.end());
    std::string text;
    size_t n = 0;
    for (char32_t id : ids) {
        // Counts ids looked at, including those skipped below. As n has already grown by one, the
        // space follows the 7th id and the line break the 29th.
        if (n++ == kMaxGlyphsInText) break;
        if (id == 0 || (id >= 0xd800 && id <= 0xdfff)) continue;
        appendUtf8(text, id);
        if (n % 7 == 0) text += ' ';
        if (n % 29 == 0) text += '\n';
    }
    appendUtf8(text, 0x2603);
    return text;
}

// The flush hands over what the queue still holds, so the renderer's checks have run before both
// go out of scope.
void draw(LabelBMFont* label) {
    fuzz::CheckingRenderer renderer;
    DrawQueue queue(&renderer);
    label->visit(queue, AffineTransform::identity(), 255, Color3B(255, 255, 255));
    queue.flush();
}

}  // namespace

// Parses the bytes directly, then again through a file and the font cache, and the two must agree.
// A label made from that file is then checked and drawn. A broken promise aborts inside
// FUZZ_CHECK, so returning means the input passed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = root();
    const std::string text(reinterpret_cast<const char*>(data), size);

    BMFontConfiguration font;
    std::string error;
    const bool parsed = BMFontConfiguration::parse(text, font, error);
    FUZZ_CHECK(parsed == error.empty(), "parse result and reason disagree");
    if (parsed) {
        FUZZ_CHECK(!font.pages.empty(), "a font without a page");
        // The cast turns a negative page into a huge number, so one comparison catches both ends.
        for (const auto& entry : font.glyphs)
            FUZZ_CHECK(size_t(entry.second.page) < font.pages.size(), "a glyph on a page the font lacks");
    }

    fuzz::writeFile(dir + "/" + kFontName, text);
    // Every input uses the same file name, so a font cached under it would answer for the wrong
    // bytes.
    BMFontConfiguration::purgeCache();
    std::shared_ptr<const BMFontConfiguration> cached = BMFontConfiguration::forFile(kFontName);
    FUZZ_CHECK(bool(cached) == parsed, "the file reads otherwise than its text");

    const std::string sample = parsed ? sampleText(font) : std::string("abc 123");
    LabelBMFont* label = LabelBMFont::create(sample, kFontName);
    // No label is an accepted outcome, even for a font that parsed; only a label that exists is
    // held to the checks.
    if (label) {
        for (const auto& g : label->getGlyphs()) {
            FUZZ_CHECK(g.source.origin.x >= 0 && g.source.origin.y >= 0 &&
                           g.source.origin.x + g.source.size.width <= kPageSide &&
                           g.source.origin.y + g.source.size.height <= kPageSide,
                       "a glyph cut from outside its page");
            FUZZ_CHECK(g.page >= 0 && cached && size_t(g.page) < cached->pages.size(), "a glyph of no page");
        }
        // Drawn first without a set width, then centred, then right-aligned with doubled text. The
        // width runs from 40 to 239: an input of 250 bytes gives 40 + 50 = 90.
        draw(label);
        // Wrapped at a width, each alignment.
        label->setWidth(float(40 + size % 200));
        label->setAlignment(TextHAlignment::CENTER);
        draw(label);
        label->setAlignment(TextHAlignment::RIGHT);
        label->setString(sample + "\n" + sample);
        draw(label);
    }
    // Clears what this input left behind, so that objects, the cached font and the record of
    // missing assets do not carry over into the next one.
    AutoreleasePool::getInstance()->clear();
    BMFontConfiguration::purgeCache();
    resetMissingAssets();
    return 0;
}

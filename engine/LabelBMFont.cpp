/*
 * Lays text out as quads cut from a bitmap font's page pictures and queues them for drawing.
 * Loading the font fills config_ and pages_, and refresh then rebuilds glyphs_, the line count and
 * the content size from them, so the font has to be loaded first. A setter given a new value
 * repeats the steps it affects, while draw only transforms the stored quads. The page numbers in
 * glyphs_ index pages_, so both must come from the same font load.
 */
#include "engine/LabelBMFont.h"

#include <algorithm>
#include <set>

#include "engine/BMFontConfiguration.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/Utf8.h"
#include "engine/render/DrawQueue.h"

namespace engine {
namespace {

void reportMissingCharacter(const std::string& fntFile, char32_t cp) {
    // Text is laid out again on each change, so this set, shared by all labels, holds a font and
    // character pair to a single log line.
    static std::set<std::pair<std::string, char32_t>> reported;
    if (!reported.insert({fntFile, cp}).second) return;
    std::string utf8;
    appendUtf8(utf8, cp);
    log("LabelBMFont: %s has no character U+%04X \"%s\"", fntFile.c_str(), static_cast<unsigned>(cp), utf8.c_str());
}

// A glyph as the line sees it, before lines are placed.
struct Placed {
    // Borrowed from the font configuration, which config_ keeps alive while refresh uses it.
    const BMFontGlyph* glyph;
    float x;
};

struct GlyphLine {
    std::vector<Placed> glyphs;
    float width = 0;
};

// The pen runs along the line; the line is as wide as the pen's end, or the last
// glyph's right edge when it reaches further.
float advanceOf(const std::u32string& word, const BMFontConfiguration& font, char32_t before) {
    // Characters the font lacks neither move the pen nor become previous, just as in refresh, so
    // both advance alike. Only the pen's end is returned: a last glyph reaching past it is not
    // counted.
    float pen = 0;
    char32_t previous = before;
    for (char32_t cp : word) {
        if (const BMFontGlyph* g = font.glyph(cp)) {
            pen += static_cast<float>(font.kerning(previous, cp) + g->xadvance);
            previous = cp;
        }
    }
    return pen;
}

// Greedy wrap: a line takes words until the next would push its advance past width. With width
// 100, no kerning, a space of 10 and words of 40, 50 and 30, the first two make exactly 100 and
// stay together, and the third starts a new line. A word wider than width is never split.
std::vector<std::u32string> wrapAtSpaces(const std::u32string& paragraph, const BMFontConfiguration& font,
                                         float width) {
    std::vector<std::u32string> lines;
    if (width <= 0) return {paragraph};
    std::u32string line;
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t end = paragraph.find(U' ', i);
        std::u32string word = paragraph.substr(i, end == std::u32string::npos ? std::u32string::npos : end - i);
        // The empty word between two spaces still adds its space here, but one at the start leaves
        // the line empty and so vanishes.
        std::u32string candidate = line.empty() ? word : line + U' ' + word;
        if (!line.empty() && advanceOf(candidate, font, 0) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        if (end == std::u32string::npos) break;
        i = end + 1;
    }
    // An empty paragraph skips the loop and comes out as one empty line, which keeps blank lines
    // in the text.
    lines.push_back(line);
    return lines;
}

}  // namespace

LabelBMFont* LabelBMFont::create() { return create("", ""); }

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    LabelBMFont* label = new LabelBMFont();
    // Succeeds even when the font did not load, so such a label exists with size zero and draws
    // nothing.
    if (!label->initWithString(text, fntFile, width, alignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    text_ = text;
    fntFile_ = fntFile;
    width_ = width;
    alignment_ = alignment;
    initialised_ = true;
    loadFont();
    refresh();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    refresh();
}

void LabelBMFont::setFntFile(const std::string& fntFile) {
    if (fntFile == fntFile_) return;
    fntFile_ = fntFile;
    loadFont();
    refresh();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    refresh();
}

void LabelBMFont::setWidth(float width) {
    if (width == width_) return;
    width_ = width;
    refresh();
}

// Clears the old font first, so a failed load leaves no configuration behind. Quads from the old
// font stay in glyphs_ until refresh runs, which is why both callers call it straight after.
void LabelBMFont::loadFont() {
    config_.reset();
    pages_.clear();
    if (fntFile_.empty()) return;
    config_ = BMFontConfiguration::forFile(fntFile_);
    if (!config_) return;
    std::string directory = FileUtils::directoryOf(fntFile_);
    // Adds one slot per page in the configuration's order, even for a picture that failed to load,
    // so a glyph's page number still finds its own page.
    for (const std::string& page : config_->pages) pages_.emplace_back(TextureCache::getInstance()->addImage(directory + page));
}

void LabelBMFont::refresh() {
    if (!initialised_) return;
    glyphs_.clear();
    lineCount_ = 0;
    if (!config_) {
        setContentSize(Size());
        return;
    }
    const BMFontConfiguration& font = *config_;

    std::vector<GlyphLine> lines;
    std::u32string paragraph;
    std::u32string all = decodeUtf8(text_);
    // Windows line ends thus break once, and the carriage return is not reported as a missing
    // character.
    all.erase(std::remove(all.begin(), all.end(), U'\r'), all.end());
    size_t start = 0;
    for (;;) {
        size_t end = all.find(U'\n', start);
        paragraph = all.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        for (const std::u32string& text : wrapAtSpaces(paragraph, font, width_)) {
            GlyphLine line;
            float pen = 0, right = 0;
            char32_t previous = 0;
            for (char32_t cp : text) {
                const BMFontGlyph* g = font.glyph(cp);
                if (!g) {
                    reportMissingCharacter(fntFile_, cp);
                    continue;
                }
                // Kerning shifts this glyph before it is placed; its advance only moves the next
                // one. A glyph with xadvance 10, xoffset 1 and width 12 at pen 0 leaves pen at 10
                // but right at 13, so a line of it alone is 13 wide.
                pen += static_cast<float>(font.kerning(previous, cp));
                line.glyphs.push_back({g, pen});
                right = std::max(right, pen + static_cast<float>(g->xoffset + g->width));
                pen += static_cast<float>(g->xadvance);
                previous = cp;
            }
            line.width = std::max(pen, right);
            lines.push_back(line);
        }
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    // The loop yields one empty line even for empty text, which would otherwise give the label a
    // line's height.
    if (text_.empty()) lines.clear();

    // Keeps glyphs without a usable page out of glyphs_; draw relies on this when it uses the page
    // without a null check.
    auto pageHolds = [this](const BMFontGlyph& g) {
        Texture2D* page = pages_[static_cast<size_t>(g.page)].get();
        if (!page) return false;  // the missing picture was reported by the cache
        if (g.x + g.width <= page->getPixelsWide() && g.y + g.height <= page->getPixelsHigh()) return true;
        static std::set<std::string> reported;
        if (reported.insert(fntFile_).second)
            log("LabelBMFont: %s places characters outside its page picture; they are skipped", fntFile_.c_str());
        return false;
    };
    float widest = 0;
    for (const GlyphLine& line : lines) widest = std::max(widest, line.width);
    float lineHeight = static_cast<float>(font.lineHeight);
    float height = lineHeight * static_cast<float>(lines.size());
    lineCount_ = static_cast<int>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // The widest line sets the frame, not width_: with widest 100, a line of 60 and a factor
        // of 0.5, the line starts at 20.
        float left = (widest - lines[i].width) * alignFactor(alignment_);
        // Lines stack downwards in a y-up space. With three lines of height 20 the tops are 60, 40
        // and 20; a glyph on the first with yoffset 4 and height 12 spans y 44 to 56.
        float top = height - lineHeight * static_cast<float>(i);
        for (const Placed& p : lines[i].glyphs) {
            const BMFontGlyph& g = *p.glyph;
            // A space has usually no picture; its advance is already in the positions of the
            // glyphs after it.
            if (g.width == 0 || g.height == 0 || !pageHolds(g)) continue;
            Rect quad(left + p.x + static_cast<float>(g.xoffset), top - static_cast<float>(g.yoffset + g.height),
                      static_cast<float>(g.width), static_cast<float>(g.height));
            glyphs_.push_back({quad, Rect(float(g.x), float(g.y), float(g.width), float(g.height)), g.page});
        }
    }
    setContentSize(Size(widest, height));
}

void LabelBMFont::draw(DrawQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
                       const Color3B& displayedColor) {
    if (displayedOpacity == 0) return;
    Color4B color(displayedColor, displayedOpacity);
    for (const Glyph& glyph : glyphs_) {
        Texture2D* page = pages_[static_cast<size_t>(glyph.page)].get();
        float texW = float(page->getPixelsWide()), texH = float(page->getPixelsHigh());
        const Rect& s = glyph.source;
        const Rect& q = glyph.quad;
        Vec2 corners[4] = {nodeToWorld.apply(Vec2(q.getMinX(), q.getMinY())), nodeToWorld.apply(Vec2(q.getMaxX(), q.getMinY())),
                           nodeToWorld.apply(Vec2(q.getMinX(), q.getMaxY())), nodeToWorld.apply(Vec2(q.getMaxX(), q.getMaxY()))};
        // Source pixels become texture fractions, and the quad's bottom corners take the larger v.
        // A glyph at y 32, 16 high, on a page 128 high gets v0 = 0.375 at the bottom and v1 = 0.25
        // at the top.
        float u0 = s.getMinX() / texW, u1 = s.getMaxX() / texW;
        float v0 = s.getMaxY() / texH, v1 = s.getMinY() / texH;  // v = 0 is the page's top row
        Vertex vertices[4] = {{corners[0].x, corners[0].y, u0, v0, color}, {corners[1].x, corners[1].y, u1, v0, color},
                              {corners[2].x, corners[2].y, u0, v1, color}, {corners[3].x, corners[3].y, u1, v1, color}};
        queue.addQuad(page, vertices, BlendMode::Alpha);
    }
}

}  // namespace engine

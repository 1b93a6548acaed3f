/*
 * Turns a string into measured lines made of single-font runs. The text is decoded, split at
 * newlines and grouped into clusters; each cluster then gets a font index, words are evened out to
 * one font, and the paragraph is wrapped by widths from SDL_ttf. Fonts are opened after
 * clustering, because the characters decide whether fallbacks are needed, and wrapping follows the
 * font choice, because widths depend on it. Line height comes last, from the metrics of the fonts
 * marked as used.
 */
#include "engine/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/FontCache.h"
#include "engine/TextBreakRules.h"
#include "engine/Utf8.h"

namespace engine {
namespace {

constexpr int kMaxPixelSize = 512;
// Slack for float rounding: with a box of 100, a line of 100.005 still fits. Wrapping and the
// final fits test share it, so they agree.
constexpr float kTolerance = 0.01f;

// A letter with the marks drawn on it, or one space: the smallest piece a line
// break may separate.
struct Cluster {
    // Empty only for a zero-width space; a letter's cluster holds at least one character, its
    // letter first.
    std::u32string codePoints;
    std::string utf8;
    // Index into Faces, where 0 is the label font.
    int font = 0;
    bool space = false;
};

// The two lists run in parallel and their order is the order of preference. Both empty means the
// label font did not open.
struct Faces {
    std::vector<std::string> paths;  // [0] is the label font
    std::vector<TTF_Font*> fonts;
};

// Covers "\r", which is how carriage returns vanish from the text. A tab is in this range too, but
// has become a space before the test.
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

std::vector<std::u32string> splitParagraphs(const std::u32string& text) {
    // Starting with one paragraph keeps blank lines: "a\n\nb" gives "a", "" and "b", and a newline
    // at the end gives a last empty paragraph.
    std::vector<std::u32string> paragraphs(1);
    for (char32_t cp : text) {
        if (cp == U'\n') {
            paragraphs.emplace_back();
        } else {
            paragraphs.back().push_back(cp);
        }
    }
    return paragraphs;
}

std::vector<Cluster> makeClusters(const std::u32string& paragraph) {
    std::vector<Cluster> clusters;
    for (char32_t cp : paragraph) {
        if (cp == U'\t') cp = U' ';
        // Tested before isInvisible, since U+200B is in both classes and would otherwise be
        // dropped along with the break it allows.
        if (isBreakingSpace(cp)) {
            Cluster space;
            space.space = true;
            // A zero-width space stays as a cluster without characters: a place to break that adds
            // no width.
            if (!isInvisible(cp)) space.codePoints.push_back(cp);
            clusters.push_back(space);
        } else if (isInvisible(cp) || isControl(cp)) {
            continue;
        } else if (isCombiningMark(cp) && !clusters.empty() && !clusters.back().space) {
            clusters.back().codePoints.push_back(cp);
        } else {
            // A mark at the start of a paragraph or right after a space has no letter to join, so
            // it too becomes a cluster of its own.
            Cluster letter;
            letter.codePoints.push_back(cp);
            clusters.push_back(letter);
        }
    }
    for (Cluster& c : clusters)
        for (char32_t cp : c.codePoints) appendUtf8(c.utf8, cp);
    return clusters;
}

// Works out which face draws each cluster and remembers every glyph answer, so a repeated
// character asks the font cache once per face.
class FontChooser {
public:
    explicit FontChooser(const Faces& faces) : faces_(faces) {}

    // First font with every character of the cluster, else the first with its
    // letter, else the label font (which then draws its missing-glyph box).
    int choose(const Cluster& c, int previousFont) {
        // A space stays in the font of the text before it when that font can draw it, so that it
        // does not cut a run in two. At a paragraph's start previousFont is -1 and the search
        // below decides.
        if (c.space && previousFont >= 0 && (c.codePoints.empty() || has(previousFont, c.codePoints[0])))
            return previousFont;
        for (int f = 0; f < count(); ++f)
            if (hasAll(f, c.codePoints)) return f;
        for (int f = 0; f < count(); ++f)
            if (!c.codePoints.empty() && has(f, c.codePoints[0])) return f;
        return 0;
    }

    // A word that needs a fallback font for some letter is drawn wholly in the first
    // font that has all its letters, so one word never mixes two typefaces.
    void unifyWords(std::vector<Cluster>& clusters) {
        // A word here is whatever lies between two space clusters, so a Japanese sentence without
        // spaces counts as one word.
        for (size_t start = 0; start < clusters.size();) {
            if (clusters[start].space) {
                ++start;
                continue;
            }
            size_t end = start;
            bool mixed = false;
            while (end < clusters.size() && !clusters[end].space) mixed |= clusters[end++].font != 0;
            // Words wholly in the label font are left alone. If no font has all the letters of a
            // mixed word, the loop ends without a change and each cluster keeps its own choice.
            if (mixed) {
                for (int f = 0; f < count(); ++f) {
                    bool all = true;
                    for (size_t i = start; i < end && all; ++i) all = hasAll(f, clusters[i].codePoints);
                    if (!all) continue;
                    for (size_t i = start; i < end; ++i) clusters[i].font = f;
                    break;
                }
            }
            start = end;
        }
    }

    bool anyHas(char32_t cp) {
        for (int f = 0; f < count(); ++f)
            if (has(f, cp)) return true;
        return false;
    }

private:
    int count() const { return static_cast<int>(faces_.fonts.size()); }
    bool has(int f, char32_t cp) {
        // The font index fills the upper 32 bits and the character the lower: font 1 with U+0041
        // gives 0x100000041.
        auto key = (static_cast<uint64_t>(f) << 32) | cp;
        auto found = known_.find(key);
        if (found != known_.end()) return found->second;
        bool provided = FontCache::getInstance()->hasGlyph(faces_.fonts[static_cast<size_t>(f)], cp);
        known_[key] = provided;
        return provided;
    }
    bool hasAll(int f, const std::u32string& cps) {
        return std::all_of(cps.begin(), cps.end(), [&](char32_t cp) { return has(f, cp); });
    }

    const Faces& faces_;
    std::unordered_map<uint64_t, bool> known_;
};

// Measures and builds lines over clusters whose fonts are already chosen. It holds references
// only, so the clusters and faces must outlive it.
class LineBuilder {
public:
    LineBuilder(const std::vector<Cluster>& clusters, const Faces& faces) : clusters_(clusters), faces_(faces) {}

    // Clusters [start, end) as one line, trailing spaces left out.
    TextLine line(size_t start, size_t end) const {
        while (end > start && clusters_[end - 1].space) --end;
        TextLine out;
        float x = 0;
        for (size_t i = start; i < end;) {
            int font = clusters_[i].font;
            TextRun run;
            run.fontPath = faces_.paths[static_cast<size_t>(font)];
            // Neighbouring clusters of one font join into one run, which is then measured as a
            // whole, so that spacing between its letters, such as kerning, is counted.
            for (; i < end && clusters_[i].font == font; ++i) run.text += clusters_[i].utf8;
            run.x = x;
            run.width = measure(font, run.text);
            x += run.width;
            out.text += run.text;
            // A run made of zero-width spaces alone has no text and is not handed out.
            if (!run.text.empty()) out.runs.push_back(run);
        }
        out.width = x;
        return out;
    }

    // Goes through line(), so trailing spaces do not count: in a box of 100, a word of 98 followed
    // by a space of 8 still fits.
    float width(size_t start, size_t end) const { return line(start, end).width; }

    // Where a line may break: after spaces, and between characters of scripts
    // written without spaces unless the punctuation rules forbid it.
    bool breakBefore(size_t j) const {
        const Cluster& a = clusters_[j - 1];
        const Cluster& b = clusters_[j];
        // A space is never parted from what precedes it, so it ends up at the end of a line, where
        // line() trims it.
        if (b.space) return false;
        if (a.space) return true;
        // Neither side is a space here, so both have a first character, and that is the letter
        // rather than a mark.
        char32_t left = a.codePoints[0], right = b.codePoints[0];
        // One spaceless side is enough: a line may break between a Latin letter and a kanji, but
        // not between a kanji and the full stop after it.
        return (isSpacelessScript(left) || isSpacelessScript(right)) && !mayNotStartLine(right) &&
               !mayNotEndLine(left);
    }

    // The result is always greater than from, which keeps the wrapping loop moving. For "ab cd" it
    // gives 3 from 0, the space going with the first word, and 5 from 3.
    size_t nextBreak(size_t from) const {
        size_t b = from + 1;
        while (b < clusters_.size() && !breakBefore(b)) ++b;
        return b;
    }

private:
    float measure(int font, const std::string& text) const {
        if (text.empty()) return 0;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(faces_.fonts[static_cast<size_t>(font)], text.c_str(), &w, &h) != 0) return 0;
        return static_cast<float>(w);
    }

    const std::vector<Cluster>& clusters_;
    const Faces& faces_;
};

// Greedy filling: take whole words while they fit; a word wider than the box on
// its own is cut between characters.
void wrapParagraph(const std::vector<Cluster>& clusters, const Faces& faces, float maxWidth,
                   std::vector<TextLine>& lines) {
    LineBuilder builder(clusters, faces);
    // [start, end) is the line being filled and [a, b) the next piece that may not be broken; end
    // equals a whenever a piece is taken up.
    size_t start = 0, end = 0;
    for (size_t a = 0; a < clusters.size();) {
        size_t b = builder.nextBreak(a);
        if (maxWidth <= 0) {
            end = b;
        } else {
            // The line is closed before the piece that overflows it. In a box of 100, words of 60
            // and 30 with a space of 8 make 98 and stay together; a further word of 40 makes 146
            // and opens a new line.
            if (end > start && builder.width(start, b) > maxWidth + kTolerance) {
                lines.push_back(builder.line(start, end));
                start = end;
            }
            // A line that is still open here has passed the width test above; only a piece that
            // starts a line needs measuring again.
            if (end > start || builder.width(start, b) <= maxWidth + kTolerance) {
                end = b;
            } else {
                for (size_t k = a; k < b; ++k) {
                    // The first cluster of a line is taken without a test, so one wider than the
                    // box gets a line to itself and the loop cannot stall.
                    if (end > start && builder.width(start, k + 1) > maxWidth + kTolerance) {
                        lines.push_back(builder.line(start, end));
                        start = end;
                    }
                    end = k + 1;
                }
            }
        }
        a = b;
    }
    // Pushes what is still open, and for an empty paragraph an empty line, so that blank lines
    // keep their height.
    lines.push_back(builder.line(start, end));
}

bool drawsAll(TTF_Font* font, const std::vector<std::vector<Cluster>>& paragraphs) {
    FontCache* cache = FontCache::getInstance();
    for (const std::vector<Cluster>& clusters : paragraphs)
        for (const Cluster& c : clusters)
            for (char32_t cp : c.codePoints)
                if (!cache->hasGlyph(font, cp)) return false;
    return true;
}

// The label font, then the fallbacks, opened only when the text has a character the
// label font lacks: a face of the CJK fallback alone holds megabytes per size.
Faces openFaces(const std::string& fontPath, int pixels, const std::vector<std::vector<Cluster>>& paragraphs) {
    FontCache* cache = FontCache::getInstance();
    Faces faces;
    TTF_Font* label = cache->font(fontPath, pixels);
    if (!label) return faces;
    faces.paths.push_back(fontPath);
    faces.fonts.push_back(label);
    if (drawsAll(label, paragraphs)) return faces;
    for (const std::string& path : cache->getFallbackFonts()) {
        // The label font is already at index 0; a second entry would only repeat its answers.
        if (path == fontPath) continue;
        // A fallback that does not open is passed over, leaving the two lists in step.
        if (TTF_Font* f = cache->font(path, pixels)) {
            faces.paths.push_back(path);
            faces.fonts.push_back(f);
        }
    }
    return faces;
}

}  // namespace

int TextLayout::pixelSize(float fontSize) {
    // Rounds to the nearest whole size and then limits it: 30.5 gives 31, 0.2 gives 1 and 900
    // gives 512.
    long rounded = std::lround(fontSize);
    return static_cast<int>(std::clamp<long>(rounded, 1, kMaxPixelSize));
}

void TextLayout::setFallbackFonts(const std::vector<std::string>& fontPaths) {
    FontCache::getInstance()->setFallbackFonts(fontPaths);
}

std::vector<std::string> TextLayout::getFallbackFonts() { return FontCache::getInstance()->getFallbackFonts(); }

TextLayout TextLayout::compute(const std::string& text, const std::string& fontPath, float fontSize, const Size& box) {
    TextLayout out;
    std::vector<std::vector<Cluster>> paragraphs;
    // Empty text gives no paragraphs and so no lines, unlike a lone newline, which gives two empty
    // ones. The line height is still worked out.
    if (!text.empty())
        for (const std::u32string& paragraph : splitParagraphs(decodeUtf8(text)))
            paragraphs.push_back(makeClusters(paragraph));
    Faces faces = openFaces(fontPath, pixelSize(fontSize), paragraphs);
    if (faces.fonts.empty()) return out;
    out.fontLoaded = true;

    FontChooser chooser(faces);
    std::vector<bool> fontUsed(faces.fonts.size(), false);
    // The label font counts even when no letter uses it, so its metrics are a lower bound for the
    // line height.
    fontUsed[0] = true;
    for (std::vector<Cluster>& clusters : paragraphs) {
        int previous = -1;
        for (Cluster& c : clusters) {
            c.font = chooser.choose(c, previous);
            previous = c.font;
            fontUsed[static_cast<size_t>(c.font)] = true;
            for (char32_t cp : c.codePoints) {
                // When the fallbacks were not opened, the label font has every character, so
                // nothing is counted as missing by mistake.
                if (chooser.anyHas(cp)) continue;
                ++out.missingGlyphs;
                if (out.missingCharacters.find(cp) == std::u32string::npos) out.missingCharacters.push_back(cp);
            }
        }
        chooser.unifyWords(clusters);
        // unifyWords may have moved clusters to a font that the first pass did not mark.
        for (const Cluster& c : clusters) fontUsed[static_cast<size_t>(c.font)] = true;
        wrapParagraph(clusters, faces, box.width, out.lines);
    }

    int ascent = 0, descent = 0;
    for (size_t f = 0; f < faces.fonts.size(); ++f) {
        if (!fontUsed[f]) continue;
        ascent = std::max(ascent, TTF_FontAscent(faces.fonts[f]));
        // SDL_ttf gives the descent as a negative number, hence the sign.
        descent = std::max(descent, -TTF_FontDescent(faces.fonts[f]));
    }
    int lineHeight = std::max(TTF_FontLineSkip(faces.fonts[0]), ascent + descent);
    out.lineHeight = static_cast<float>(lineHeight);
    // Spare height is shared above and below the letters. With a line height of 40, ascent 28 and
    // descent 8, 4 are spare and the baseline lies 30 below the top; an odd pixel goes below.
    out.ascent = static_cast<float>((lineHeight - ascent - descent) / 2 + ascent);
    for (const TextLine& line : out.lines) out.width = std::max(out.width, line.width);
    out.height = out.lineHeight * static_cast<float>(out.lines.size());
    // Wrapping alone does not ensure the width: a single cluster wider than the box still makes
    // this false.
    out.fits = (box.width <= 0 || out.width <= box.width + kTolerance) &&
               (box.height <= 0 || out.height <= box.height + kTolerance);
    return out;
}

}  // namespace engine

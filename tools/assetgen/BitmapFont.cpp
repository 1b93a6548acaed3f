// Bitmap fonts: printable ASCII drawn from the display font into one glyph page, with a
// text-format .fnt beside it (info, common, page, chars, char lines).
#include "tools/assetgen/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "tools/assetgen/Drawers.h"
#include "tools/assetgen/Sheet.h"

namespace assetgen {

namespace {

struct FontStyle {
    double size;
    unsigned top, bottom, outline;
    double outlineWidth;
    // Points the glyphs stand above their line: a label centred where its text
    // would sit on a picture's edge shows it above the edge instead.
    int rise = 0;
};

const std::map<std::string, FontStyle>& fontStyles() {
    static const std::map<std::string, FontStyle> styles = {
        {"loading", {30, 0xffffff, 0xffe0f0, 0x8a2a7a, 3.5}},
        {"combo", {64, 0xfff36a, 0xff8a2e, 0x5a1a00, 5}},
        {"score", {60, 0xffffff, 0xb8dcff, 0x1a1a5a, 5}},
        {"result", {46, 0xff7a2a, 0xd03a10, 0xffffff, 4}},
        // The result's tier bonus, centred on the top edge of its card.
        {"percent", {32, 0x3ec95a, 0x1a8a3a, 0xffffff, 3.5, 20}},
        {"coin", {34, 0xffffff, 0xfff0b0, 0x5a2a0a, 3.5}},
        {"card1", {34, 0xffffff, 0xc8d8f0, 0x2a3a5a, 3.5}},
        {"card2", {34, 0xe8ffe0, 0x6ae07a, 0x0a4a1a, 3.5}},
        {"card3", {34, 0xfff0d0, 0xffa040, 0x5a2a00, 3.5}},
        {"card4", {36, 0xfffbd0, 0xffc21a, 0x6a3a00, 4}},
    };
    return styles;
}

struct Glyph {
    int code;
    std::unique_ptr<Canvas> picture;
    int xoffset, yoffset, xadvance;
    int x = 0, y = 0;
};

std::string pageFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool writeBitmapFont(const std::string& root, const std::string& fntPath, const std::string& styleName, std::string& error) {
    auto found = fontStyles().find(styleName);
    if (found == fontStyles().end()) {
        error = "unknown bitmap font style " + styleName;
        return false;
    }
    const FontStyle& fs = found->second;
    TextStyle st;
    st.family = "Comfortaa";
    st.size = fs.size;
    st.fill = hex(fs.top);
    st.fillBottom = hex(fs.bottom);
    st.outline = hex(fs.outline);
    st.outlineWidth = fs.outlineWidth;
    st.shadow = hex(0x000000, 0.3);
    st.shadowDy = std::max(1.0, fs.size * 0.05);

    // Line metrics from a tall sample; every glyph is drawn into a cell of line height.
    double lineW = 0, lineH = 0;
    measureText("Hg|", st, lineW, lineH);
    int pad = static_cast<int>(std::ceil(fs.outlineWidth + st.shadowDy)) + 1;
    int cellH = static_cast<int>(std::ceil(lineH)) + 2 * pad;
    int base = static_cast<int>(std::round(lineH * 0.8)) + pad;

    std::vector<Glyph> glyphs;
    for (int code = 32; code < 127; ++code) {
        std::string text(1, static_cast<char>(code));
        double w = 0, h = 0;
        measureText(code == ' ' ? "n" : text, st, w, h);
        int advance = static_cast<int>(std::round(code == ' ' ? w * 0.6 : w + fs.outlineWidth * 0.6));
        int cellW = std::max(1, static_cast<int>(std::ceil(w)) + 2 * pad);
        auto picture = std::make_unique<Canvas>(cellW, cellH);
        if (code != ' ') drawTextTopLeft(picture->cr, text, pad, pad, st);
        // cells start at the pen position; the padding shifts every glyph alike
        glyphs.push_back({code, std::move(picture), 0, -fs.rise, std::max(1, advance)});
    }
    // digits share one width so counting numbers do not wobble
    int digitAdvance = 0;
    for (const Glyph& g : glyphs)
        if (g.code >= '0' && g.code <= '9') digitAdvance = std::max(digitAdvance, g.xadvance);
    for (Glyph& g : glyphs)
        if (g.code >= '0' && g.code <= '9') {
            g.xoffset += (digitAdvance - g.xadvance) / 2;
            g.xadvance = digitAdvance;
        }

    // one page, shelf packed
    int pageW = 512;
    int x = 0, y = 0, shelf = 0;
    for (Glyph& g : glyphs) {
        if (x + g.picture->w + 1 > pageW) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.picture->w + 1;
        shelf = std::max(shelf, g.picture->h + 1);
    }
    int pageH = y + shelf;
    Canvas page(pageW, pageH);
    for (const Glyph& g : glyphs) {
        cairo_set_source_surface(page.cr, g.picture->surface(), g.x, g.y);
        cairo_paint(page.cr);
    }
    std::string pngPath = sheetTexturePath(fntPath);
    std::string fullPng = root + "/" + pngPath;
    if (!ensureParentDirectory(fullPng) || !page.savePng(fullPng)) {
        error = "cannot write " + fullPng;
        return false;
    }
    std::ostringstream out;
    out << "info face=\"Zibbo " << styleName << "\" size=" << static_cast<int>(fs.size)
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n"
        << "common lineHeight=" << static_cast<int>(std::ceil(lineH)) << " base=" << base << " scaleW=" << pageW
        << " scaleH=" << pageH << " pages=1 packed=0\n"
        << "page id=0 file=\"" << pageFileName(pngPath) << "\"\n"
        << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        out << "char id=" << g.code << " x=" << g.x << " y=" << g.y << " width=" << g.picture->w << " height=" << g.picture->h
            << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    out << "kernings count=0\n";
    std::ofstream file(root + "/" + fntPath, std::ios::binary);
    file << out.str();
    if (!file) {
        error = "cannot write " + fntPath;
        return false;
    }
    return true;
}

}  // namespace assetgen

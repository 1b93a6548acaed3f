/*
 * Draws text into a picture of its own and shows it as a sprite. Setters given a new value call
 * refresh, which lays the text out, cuts it to the box, renders each run in white and merges it
 * into the picture. The result goes to showPicture, which updates the texture and places it within
 * the box. Nothing is rendered until initWithString has set the initial values.
 */
#include "engine/LabelTTF.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {
namespace {

// Keeps a runaway text (or box) from asking for a giant picture.
constexpr int kMaxPictureSide = 4096;

// Lays a white glyph run into the picture, keeping the stronger coverage where
// runs overlap.
void blitCoverage(SDL_Surface* glyphs, Image& picture, int left, int top) {
    if (SDL_LockSurface(glyphs) != 0) return;
    const SDL_PixelFormat* format = glyphs->format;
    for (int y = 0; y < glyphs->h; ++y) {
        int py = top + y;
        if (py < 0 || py >= picture.height()) continue;
        // Rows are stepped by pitch in bytes, since a surface may pad them; the cast relies on the
        // 32-bit pixels that blended rendering produces.
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyphs->pixels) + y * glyphs->pitch);
        for (int x = 0; x < glyphs->w; ++x) {
            int px = left + x;
            if (px < 0 || px >= picture.width()) continue;
            uint8_t alpha = static_cast<uint8_t>((row[x] & format->Amask) >> format->Ashift);
            if (alpha == 0) continue;
            uint8_t* out = picture.data() + (static_cast<size_t>(py) * picture.width() + px) * 4;
            out[0] = out[1] = out[2] = 255;
            // Glyph boxes of neighbouring runs can overlap: coverage 200 under 90 stays 200, where
            // overwriting would cut into the earlier glyph.
            out[3] = std::max(out[3], alpha);
        }
    }
    SDL_UnlockSurface(glyphs);
}

}  // namespace

LabelTTF* LabelTTF::create() { return create("", "", 12); }

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    LabelTTF* label = new LabelTTF();
    if (!label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The sprite part is set up first because refresh already sets a texture and rectangle on it.
    Sprite::init();
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    initialised_ = true;
    refresh();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    refresh();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    refresh();
}

void LabelTTF::setFontSize(float fontSize) {
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    refresh();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    refresh();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    refresh();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    refresh();
}

void LabelTTF::refresh() {
    if (!initialised_) return;
    // A zero or negative side means "fit the text": the layout sees it as 0, and only afterwards
    // does it take the text's rounded-up size.
    Size box(std::max(0.0f, dimensions_.width), std::max(0.0f, dimensions_.height));
    if (fontName_.empty()) {
        layout_ = TextLayout();
    } else {
        layout_ = TextLayout::compute(text_, fontName_, fontSize_, box);
    }
    if (box.width <= 0) box.width = std::ceil(layout_.width);
    if (box.height <= 0) box.height = std::ceil(layout_.height);

    // The text block in the box, whole points from the bottom left, and the part
    // of it the box shows.
    float textX = std::round((box.width - layout_.width) * alignFactor(hAlignment_));
    float textY = std::round((box.height - layout_.height) * alignFactor(vAlignment_));
    Rect text(textX, textY, layout_.width, layout_.height);
    // Text larger than the box is cut by it. A block 60 wide in a box of 40 with factor 0.5 starts
    // at -10, so shown runs from 0 to 40 and 10 points are lost on either side.
    Rect shown = text.intersection(Rect(0, 0, box.width, box.height));
    int width = std::min(kMaxPictureSide, static_cast<int>(std::ceil(shown.size.width)));
    int height = std::min(kMaxPictureSide, static_cast<int>(std::ceil(shown.size.height)));
    // With nothing to draw the old texture is dropped, but the box is still passed on.
    if (!layout_.fontLoaded || layout_.lines.empty() || width <= 0 || height <= 0) {
        setTexture(nullptr);
        showRect(Rect(), false, Vec2(), box);
        return;
    }

    Image picture(width, height);
    FontCache* fonts = FontCache::getInstance();
    int pixels = TextLayout::pixelSize(fontSize_);
    // Zero when the text's top is visible, negative when it is cut: a text top at 50 in a box 30
    // high gives -20, and blitCoverage skips the rows above the picture.
    float textTopInPicture = shown.getMaxY() - text.getMaxY();  // y down
    for (size_t i = 0; i < layout_.lines.size(); ++i) {
        const TextLine& line = layout_.lines[i];
        float lineLeft = text.getMinX() - shown.getMinX() + (layout_.width - line.width) * alignFactor(hAlignment_);
        // With line height 20 and ascent 15 the baselines lie at 15, 35, 55 and so on, below the
        // text's top.
        float baseline = textTopInPicture + layout_.lineHeight * static_cast<float>(i) + layout_.ascent;
        for (const TextRun& run : line.runs) {
            TTF_Font* font = fonts->font(run.fontPath, pixels);
            if (!font) continue;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!glyphs) continue;
            // A rendered run has its baseline one font ascent below its top. Subtracting each
            // font's own ascent lets runs in different fonts share a baseline: baseline 35 with
            // ascent 18 puts the surface's top at 17.
            blitCoverage(glyphs, picture, static_cast<int>(std::lround(lineLeft + run.x)),
                         static_cast<int>(std::lround(baseline)) - TTF_FontAscent(font));
            SDL_FreeSurface(glyphs);
        }
    }
    showPicture(std::move(picture), Rect(shown.getMinX(), shown.getMinY(), float(width), float(height)), box);
}

void LabelTTF::showPicture(Image picture, const Rect& area, const Size& box) {
    ++renderCount_;
    // A count of 1 means only this label holds the texture, so its picture can be replaced in
    // place. With another holder a new texture is made, or that holder's picture would change too.
    if (texture_ && texture_->getReferenceCount() == 1) {
        texture_->setImage(std::move(picture));
    } else {
        setTexture(Texture2D::createWithImage(std::move(picture), "label:" + fontName_));
    }
    // The picture covers only the text: place it in the box as a trimmed frame.
    Vec2 offset(area.getMinX() - (box.width - area.size.width) * 0.5f,
                area.getMinY() - (box.height - area.size.height) * 0.5f);
    // The offset runs from box centre to picture centre: a picture 60 wide at x 40 in a box of 100
    // gives 40 - 20 = 20.
    showRect(Rect(0, 0, area.size.width, area.size.height), false, offset, box);
}

}  // namespace engine

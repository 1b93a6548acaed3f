#pragma once
#include <string>

#include "engine/Sprite.h"
#include "engine/TextLayout.h"

namespace engine {

// Text in a TrueType font, drawn as a sprite of its rendered picture (anchor at
// the centre). With dimensions the label is a box of that size: lines wrap to its
// width and sit in it by the two alignments; without, it is as large as its text.
// Glyphs are white and the node's colour tints them, so setColor costs nothing.
// Layout rules, fallback fonts and font paths are TextLayout's. A missing or
// unreadable font is logged once and the label draws nothing.
class LabelTTF : public Sprite {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::CENTER,
                            TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::CENTER,
                        TextVAlignment vAlignment = TextVAlignment::TOP);

    // Draws again only when the text differs.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    // (0, 0): as large as the text; a width of 0 never wraps, a height of 0 fits the lines.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    const TextLayout& getTextLayout() const { return layout_; }
    // How many times the text was drawn into a picture (a cost the tests watch).
    int getRenderCount() const { return renderCount_; }

private:
    void refresh();
    void showPicture(Image picture, const Rect& area, const Size& box);

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::CENTER;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    TextLayout layout_;
    int renderCount_ = 0;
    bool initialised_ = false;
};

}  // namespace engine

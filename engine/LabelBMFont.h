#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/TextLayout.h"

namespace engine {

class BMFontConfiguration;
class Texture2D;

// Text in a bitmap font (an AngelCode .fnt in text format with its page pictures
// beside it). Each character is a quad cut from its page; the label is as large
// as its lines (automatic width) or wraps at spaces to a given width, and lines
// shorter than the widest are placed by the alignment. Anchor at the centre.
// A missing or malformed .fnt is logged once and the label draws nothing;
// characters the font lacks are logged once each and skipped.
class LabelBMFont : public Node {
public:
    static constexpr float AUTOMATIC_WIDTH = -1;

    static LabelBMFont* create();
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = AUTOMATIC_WIDTH,
                               TextHAlignment alignment = TextHAlignment::LEFT);
    bool initWithString(const std::string& text, const std::string& fntFile, float width = AUTOMATIC_WIDTH,
                        TextHAlignment alignment = TextHAlignment::LEFT);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }
    // AUTOMATIC_WIDTH (or 0): never wraps.
    void setWidth(float width);

    // One quad per drawn character: where it sits in node space and what it shows.
    struct Glyph {
        Rect quad;     // node space, y up
        Rect source;   // page pixels, origin top left
        int page;
    };
    const std::vector<Glyph>& getGlyphs() const { return glyphs_; }
    int getLineCount() const { return lineCount_; }

    void draw(DrawQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;

private:
    void loadFont();
    void refresh();

    std::string text_;
    std::string fntFile_;
    float width_ = AUTOMATIC_WIDTH;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
    std::shared_ptr<const BMFontConfiguration> config_;
    std::vector<RefPtr<Texture2D>> pages_;
    std::vector<Glyph> glyphs_;
    int lineCount_ = 0;
    bool initialised_ = false;
};

}  // namespace engine

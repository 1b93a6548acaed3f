#pragma once
// A cairo picture plus the small vocabulary every drawing uses: colours, rounded shapes,
// gradients and text (through pango, with the shipped fonts only).
#include <cairo.h>

#include <string>

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba hex(unsigned rgb, double alpha = 1.0);
// The dark line every figure, scene and button is outlined with.
inline const Rgba kInk = hex(0x3a2340);
Rgba mix(const Rgba& a, const Rgba& b, double t);
Rgba lighter(const Rgba& c, double t);  // toward white
Rgba darker(const Rgba& c, double t);   // toward black
Rgba withAlpha(const Rgba& c, double a);
// Named colours of the manifest ("pink", "green", …); unknown names give a grey.
Rgba palette(const std::string& name);
// A hue around the colour wheel, for rainbows and per-item variety.
Rgba hue(double turns, double saturation = 0.75, double value = 1.0);

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr;
    int w, h;
    cairo_surface_t* surface() const { return surface_; }
    bool savePng(const std::string& path) const;

private:
    cairo_surface_t* surface_;
};

void setColor(cairo_t* cr, const Rgba& c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
// Sets a vertical gradient from `top` at y0 to `bottom` at y1 as the source.
void verticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
void radialGradient(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer);
// A soft round glow of colour c fading to nothing at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, const Rgba& c);
// A limb: a thick line with round ends.
void capsule(cairo_t* cr, double x1, double y1, double x2, double y2, double width, const Rgba& c);

struct TextStyle {
    std::string family = "NanumGothic";  // falls back to the other shipped fonts per glyph
    double size = 32;                     // pixels
    bool bold = true;
    Rgba fill = {1, 1, 1, 1};
    Rgba fillBottom = {0, 0, 0, 0};  // alpha > 0: vertical gradient from fill to this
    Rgba outline = {0, 0, 0, 0};     // alpha 0: none
    double outlineWidth = 0;
    Rgba shadow = {0, 0, 0, 0};
    double shadowDy = 0;
    std::string language;  // "ja", "zh-tw", "zh-cn", "th", … picks regional glyphs
};

// Draws text centred on (cx, cy), shrunk to fit maxWidth × maxHeight (0: no limit);
// lines break at '\n'. Returns the size used.
double drawText(cairo_t* cr, const std::string& text, double cx, double cy, TextStyle style, double maxWidth = 0,
                double maxHeight = 0);
// Draws text with its line box's top left at (x, y): the baseline is the same for
// every text of a style, as a bitmap font's glyphs need.
void drawTextTopLeft(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);
// Logical size of a text in a style, in pixels.
void measureText(const std::string& text, const TextStyle& style, double& width, double& height);

// The fonts the text uses: copied from these files into the tree as well.
struct FontFile {
    const char* key;         // manifest name
    const char* systemPath;  // where Debian installs it
};
const FontFile* fontFiles();  // ends with a null key
const char* fontPath(const std::string& key);
// Loads the shipped fonts into a private font configuration; false when one is missing.
bool initFonts(std::string& error);

}  // namespace assetgen

/*
 * Draws shapes and text with cairo and pango and writes the result as a PNG. initFonts fills one
 * private font configuration; a thread's first text call then builds a pango context on it,
 * makeLayout turns a string and a style into a layout, and paintLayout paints that layout as
 * shadow, outline and fill. The path helpers (roundRect, ellipse, starPath, heartPath) just extend
 * the current path and the gradient helpers just set the source, so the caller still has to fill
 * or stroke, while glow and capsule paint by themselves. Canvas::savePng reads the finished pixels
 * back.
 */
#include "tools/assetgen/Canvas.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace assetgen {

namespace {

// The loops in fontPath and initFonts stop at the null key, so that entry has to stay last.
const FontFile kFontFiles[] = {
    {"nanum", "/usr/share/fonts/truetype/nanum/NanumGothicExtraBold.ttf"},
    {"display", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
    {"cjk", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"},
    {"thai", "/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf"},
    {"latin", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {nullptr, nullptr},
};

// Set by initFonts and read once per thread in threadContext. initFonts must therefore finish
// before the first text call: a context that already exists does not pick up a later change.
FcConfig* gFontConfig = nullptr;

// Pango's font maps are not shared between threads: one per drawing thread.
PangoContext* threadContext() {
    // The lambda runs on a thread's first call; later calls on that thread get the same context
    // back. The FT font type is needed because the configuration can be set only on a
    // fontconfig-backed map.
    thread_local PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), gFontConfig);
        PangoContext* c = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        // With hinting of shapes and metrics off, glyphs are not snapped to the pixel grid, so
        // text keeps its proportions while drawText steps through sizes.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(c, options);
        cairo_font_options_destroy(options);
        return c;
    }();
    return context;
}

// The caller owns the returned layout and must g_object_unref it. Size is a separate argument so
// that drawText can try smaller sizes without touching the style.
PangoLayout* makeLayout(const std::string& text, const TextStyle& style, double size) {
    PangoContext* context = threadContext();
    // The context is shared by the layouts of a thread, so the language is set on each call, with
    // "en" as the default; otherwise a Japanese caption would leave its regional glyphs switched
    // on for the next text.
    if (!style.language.empty()) pango_context_set_language(context, pango_language_from_string(style.language.c_str()));
    else pango_context_set_language(context, pango_language_from_string("en"));
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* desc = pango_font_description_new();
    // Pango tries the families in this order for each glyph, so the style's own family wins and
    // the rest fill in characters it lacks.
    std::string families = style.family + ",NanumGothic,Noto Sans CJK JP,Loma,DejaVu Sans";
    pango_font_description_set_family(desc, families.c_str());
    pango_font_description_set_weight(desc, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in pixels, not points, counted in units of 1/PANGO_SCALE.
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    // No layout width is set, so this centres the lines of a multi-line text against the longest
    // one.
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

}  // namespace

// Splits 0xRRGGBB into channels from 0 to 1: 0xff8a2e gives 1.0, 138/255 = 0.54 and 46/255 = 0.18.
// Bits above the lower 24 are ignored; alpha comes from its own argument.
Rgba hex(unsigned rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// Linear in each channel, alpha included: t = 0 gives a, t = 1 gives b. t is not clamped, so
// values outside that range overshoot.
Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The target takes c's own alpha, so mixing changes the colour and leaves the transparency alone.
Rgba lighter(const Rgba& c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Rgba darker(const Rgba& c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Rgba withAlpha(const Rgba& c, double a) { return {c.r, c.g, c.b, a}; }

Rgba palette(const std::string& name) {
    static const std::map<std::string, unsigned> colours = {
        {"pink", 0xff5fa2},  {"green", 0x3ec95a}, {"blue", 0x3b8cff},  {"orange", 0xff9a2e}, {"purple", 0x9b5cff},
        {"yellow", 0xffd33d}, {"red", 0xf2474b},  {"gray", 0x9aa0b0},  {"teal", 0x20c4c0},  {"cream", 0xfff3dc},
        {"brown", 0x8a5a35}, {"white", 0xffffff}, {"gold", 0xf7c23a},  {"silver", 0xc9d3e0}, {"navy", 0x24265e},
    };
    auto found = colours.find(name);
    return hex(found == colours.end() ? 0x9aa0b0 : found->second);
}

Rgba hue(double turns, double s, double v) {
    // The inner fmod keeps the sign of its input, so 1 is added and the result wrapped again. For
    // turns = -0.25 that gives 0.75, then h = 4.5: sector 4, halfway through it (f = 0.5).
    double h = std::fmod(std::fmod(turns, 1.0) + 1.0, 1.0) * 6.0;
    int i = static_cast<int>(h);
    double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

Canvas::Canvas(int width, int height) : w(width), h(height) {
    // A new image surface starts fully transparent, so whatever is not painted keeps alpha 0 and
    // savePng writes an alpha channel.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr = cairo_create(surface_);
    // Round joins keep the wide outline strokes around glyphs and stars from growing spikes at
    // sharp corners.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface_);
}

// Colour channels keep 6 bits: invisible on these drawings, and the files shrink by
// about half. Opaque pictures are written without an alpha channel.
bool Canvas::savePng(const std::string& path) const {
    // Cairo may still hold pending drawing; it must be flushed before the pixel memory is read
    // directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    // One pixel that is not fully opaque settles the question, so both loops stop there.
    bool opaque = true;
    for (int y = 0; y < h && opaque; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    int channels = opaque ? 3 : 4;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * channels);
    // Rounds to one of 64 levels and spreads these over 0 to 255 again: 100 becomes 25, then 101.
    // The min is needed at the top, where 254 and 255 round to level 64, which would give 259.
    auto quantise = [](int v) { return static_cast<unsigned char>(std::min(255, ((v + 2) >> 2) * 255 / 63)); };
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        unsigned char* out = &pixels[static_cast<size_t>(y) * w * channels];
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            int a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // PNG wants straight colour, so the alpha is divided out: red 64 at alpha 128 becomes
            // 127. The min catches a quotient above 255.
            if (a > 0 && a < 255) {  // cairo stores premultiplied colour
                r = std::min(255, r * 255 / a);
                g = std::min(255, g * 255 / a);
                b = std::min(255, b * 255 / a);
            }
            // Gives invisible pixels identical bytes, which compress well.
            if (a == 0) r = g = b = 0;
            out[0] = quantise(r);
            out[1] = quantise(g);
            out[2] = quantise(b);
            if (channels == 4) out[3] = a == 255 ? 255 : quantise(a);
            out += channels;
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so a failure in a later png call
    // also ends in this branch, which frees the structs, closes the file and returns false. The
    // pixel buffer is created before this point so that such a jump does not skip its destructor.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    // Unfiltered rows at a middle level: smaller files than adaptive filters at level 6 for
    // these flat, generated pictures, and they decode in less than half the time.
    png_set_compression_level(png, 3);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, w, h, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, &pixels[static_cast<size_t>(y) * w * channels]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only now, so a failing close counts as a failed save.
    return std::fclose(file) == 0;
}

void setColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is limited to half the shorter side: a 100 by 20 box with r = 14 gets r = 10 and
    // becomes a pill. Larger arcs would cross each other.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Starts a fresh subpath so that no line is drawn from an earlier current point; cairo joins
    // the four corner arcs with the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would make the matrix impossible to invert and put the context in an error
    // state, so a flat ellipse adds nothing to the path.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring drops the scale but keeps the path, so a later stroke has an even line width all
    // round.
    cairo_restore(cr);
}

// Alternates outer and inner corners, starting straight up; turn counts whole turns. Five points
// make ten corners 36 degrees apart, so turn = 0.1 puts a notch at the top.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = turn * 2 * M_PI + i * M_PI / points - M_PI / 2;
        double r = i % 2 == 0 ? outer : inner;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Two mirrored curves run from the bottom tip to the notch and back. With s = 100 the tip lies 90
// below cy and the notch 35 above it.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 1.0, cx, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 1.0, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this releases just ours.
    cairo_pattern_destroy(p);
}

void radialGradient(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void glow(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    if (r <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    // The middle stop makes the light fall off quickly near the centre and then fade slowly toward
    // the rim.
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, c.a * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    // The arc joins and fills whatever path is already there, so callers need an empty current
    // path. Afterwards the glow's pattern is still the source.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void capsule(cairo_t* cr, double x1, double y1, double x2, double y2, double width, const Rgba& c) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width);
    setColor(cr, c);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Reports the unshrunk line box; outline and shadow are not included, so callers have to add room
// for them.
void measureText(const std::string& text, const TextStyle& style, double& width, double& height) {
    PangoLayout* layout = makeLayout(text, style, style.size);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    width = logical.width;
    height = logical.height;
    g_object_unref(layout);
}

namespace {

// x and y place the layout's origin. The ink argument only sets where the fill gradient starts and
// ends, so callers may pass a band other than the real ink.
void paintLayout(cairo_t* cr, PangoLayout* layout, double x, double y, const TextStyle& style, const PangoRectangle& ink) {
    cairo_save(cr);
    if (style.shadow.a > 0) {
        cairo_move_to(cr, x, y + style.shadowDy);
        pango_cairo_layout_path(cr, layout);
        if (style.outlineWidth > 0) {
            cairo_set_line_width(cr, style.outlineWidth * 2);
            setColor(cr, style.shadow);
            cairo_stroke_preserve(cr);
        }
        setColor(cr, style.shadow);
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    if (style.outline.a > 0 && style.outlineWidth > 0) {
        // The stroke is centred on the glyph's edge and the fill painted afterwards covers its
        // inner half, so doubling the width leaves outlineWidth visible outside.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        setColor(cr, style.outline);
        cairo_stroke_preserve(cr);
    }
    if (style.fillBottom.a > 0) verticalGradient(cr, y + ink.y, y + ink.y + ink.height, style.fill, style.fillBottom);
    else setColor(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void drawTextTopLeft(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style) {
    PangoLayout* layout = makeLayout(text, style, style.size);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // a steady gradient: from the line's top to its baseline
    PangoRectangle band{0, 0, 0, pango_layout_get_baseline(layout) / PANGO_SCALE};
    // For a baseline of 30 the band starts 5 below the line's top and is 25 high, ending on the
    // baseline. It does not depend on a glyph's own ink, so neighbouring glyphs in a bitmap font
    // shade alike; descenders below it get the plain bottom colour.
    band.y = logical.y + band.height / 6;
    band.height = band.height - band.height / 6;
    paintLayout(cr, layout, x - logical.x, y - logical.y, style, band);
    g_object_unref(layout);
}

double drawText(cairo_t* cr, const std::string& text, double cx, double cy, TextStyle style, double maxWidth,
                double maxHeight) {
    double size = style.size;
    PangoLayout* layout = nullptr;
    PangoRectangle ink, logical;
    // Each round lays the text out afresh 7% smaller: 40, 37.2, 34.6 and so on. It gives up at the
    // first size below 6, so a very long text can still exceed its limits. The last layout is kept
    // for painting.
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (layout) g_object_unref(layout);
        layout = makeLayout(text, style, size);
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        double pad = style.outlineWidth;
        bool fits = (maxWidth <= 0 || logical.width + pad <= maxWidth) && (maxHeight <= 0 || logical.height + pad <= maxHeight);
        if (fits || size < 6) break;
        size *= 0.93;
    }
    // Centre the inked glyphs, not the line box, so captions sit in the middle of a button.
    double x = cx - (ink.x + ink.width / 2.0);
    double y = cy - (ink.y + ink.height / 2.0);
    paintLayout(cr, layout, x, y, style, ink);
    g_object_unref(layout);
    return size;
}

const FontFile* fontFiles() { return kFontFiles; }

const char* fontPath(const std::string& key) {
    for (const FontFile* f = kFontFiles; f->key; ++f)
        if (key == f->key) return f->systemPath;
    return nullptr;
}

bool initFonts(std::string& error) {
    // The new configuration starts empty, so text can draw on no fonts but the ones added below.
    // On failure it stays partly filled, and the caller should not go on to draw text.
    gFontConfig = FcConfigCreate();
    for (const FontFile* f = kFontFiles; f->key; ++f) {
        struct stat st;
        // Checked apart from loading so that the message can tell a missing package from an
        // unreadable font.
        if (stat(f->systemPath, &st) != 0) {
            error = std::string("missing font ") + f->systemPath + " (install the packages of scripts/deps.sh)";
            return false;
        }
        if (!FcConfigAppFontAddFile(gFontConfig, reinterpret_cast<const FcChar8*>(f->systemPath))) {
            error = std::string("cannot load font ") + f->systemPath;
            return false;
        }
    }
    return true;
}

}  // namespace assetgen

// Widgets: panels, buttons, captions, icons, gauges and the localised pictures.
#include <cmath>
#include <cstdlib>

#include "data/Languages.h"
#include "tools/assetgen/Drawers.h"

namespace assetgen {

namespace {

// One row per picture name, holding its caption in each language. Rows are found by name and the
// caption by language index, so both have to line up with data outside this table.
struct Localised {
    const char* name;
    // A row with fewer strings than kGameLanguageCount still compiles and leaves null pointers at
    // its end, so adding a language means adding a string to each row at the same position.
    const char* text[kGameLanguageCount];  // in the order of the game's language rows
};

// The names are compared with the picture's file name after localised() has cut a trailing "_on"
// and folded the book titles into one key. Each must therefore be spelled exactly like the file
// name, and a pressed variant needs no row of its own.
const Localised kLocalised[] = {
    {"game_icon_banana", {"미끄러짐!", "SLIP!", "すべった!", "滑倒!", "滑倒!", "¡RESBALÓN!", "GLISSADE!", "SCIVOLONE!", "TRƯỢT!", "ลื่น!"}},
    {"buster_title_text",
     {"아이템 안내", "ITEM GUIDE", "アイテム説明", "道具說明", "道具说明", "GUÍA DE OBJETOS", "GUIDE DES OBJETS", "GUIDA OGGETTI",
      "HƯỚNG DẪN VẬT PHẨM", "คู่มือไอเทม"}},
    {"book_title",
     {"댄스 카드북", "DANCE CARDS", "ダンスカード", "舞蹈卡冊", "舞蹈卡册", "CARTAS DE BAILE", "CARTES DE DANSE", "CARTE DI DANZA",
      "THẺ NHẢY", "การ์ดเต้น"}},
    {"cardpage_btn_strength",
     {"강화", "UPGRADE", "強化", "強化", "强化", "MEJORAR", "AMÉLIORER", "POTENZIA", "NÂNG CẤP", "อัปเกรด"}},
    {"setting_title", {"설정", "SETTINGS", "設定", "設定", "设置", "AJUSTES", "RÉGLAGES", "IMPOSTAZIONI", "CÀI ĐẶT", "ตั้งค่า"}},
    {"setting_btn_rule",
     {"게임 정보", "GAME INFO", "ゲーム情報", "遊戲說明", "游戏说明", "INFO DEL JUEGO", "INFOS DU JEU", "INFO GIOCO", "THÔNG TIN",
      "ข้อมูลเกม"}},
    {"setting_btn_languege",
     {"언어", "LANGUAGE", "言語", "語言", "语言", "IDIOMA", "LANGUE", "LINGUA", "NGÔN NGỮ", "ภาษา"}},
    {"setting_btn_mode",
     {"효과 줄이기", "LESS EFFECTS", "エフェクト軽減", "減少特效", "减少特效", "MENOS EFECTOS", "MOINS D'EFFETS", "MENO EFFETTI",
      "GIẢM HIỆU ỨNG", "ลดเอฟเฟกต์"}},
};


// Cuts the folders first and the extension second, so a dot in a folder name cannot shorten the
// result. For example "a.b/book_title.png" gives "book_title"; a name without a dot comes back
// whole, and one with several dots loses only the last part.
std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The first argument is the opacity on a 0 to 255 scale, so the default of 170 gives 170 / 255,
// about 0.67. cairo_paint covers the whole canvas, not a shape.
void shade(Canvas& c, const ManifestEntry& e) {
    cairo_set_source_rgba(c.cr, 0.05, 0.02, 0.12, argNumber(e, 0, 170) / 255.0);
    cairo_paint(c.cr);
}

void panel(Canvas& c, const ManifestEntry& e) {
    Rgba colour = palette(arg(e, 0, "blue"));
    // The height is cut by 10 although the top margin is only 4, because drawPanel() paints its
    // shadow 6 lower: the panel ends at h - 6 and the shadow at h. The corner radius is 12% of the
    // shorter side, 24 for a 200 by 300 picture, and is capped at 40.
    drawPanel(c.cr, 4, 4, c.w - 8, c.h - 10, colour, std::min(40.0, std::min(c.w, c.h) * 0.12));
}

void board(Canvas& c, const ManifestEntry& e) {
    Rgba colour = palette(arg(e, 0, "cream"));
    double r = std::min(28.0, std::min(c.w, c.h) * 0.25);
    roundRect(c.cr, 3, 3, c.w - 6, c.h - 6, r);
    verticalGradient(c.cr, 0, c.h, lighter(colour, 0.2), darker(colour, 0.06));
    // The preserving fill keeps the path for the stroke below. A plain cairo_fill would clear it
    // and the border would vanish.
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 3);
    setColor(c.cr, darker(colour, 0.35));
    cairo_stroke(c.cr);
    roundRect(c.cr, 8, 8, c.w - 16, c.h * 0.4, r * 0.7);
    setColor(c.cr, hex(0xffffff, 0.25));
    cairo_fill(c.cr);
}

void plate(Canvas& c, const ManifestEntry& e) {
    Rgba colour = palette(arg(e, 0, "brown"));
    // The radius is half the height of the inset rectangle, which makes the two ends full half
    // circles. At a height of 40 the plate is 36 high and the radius 18.
    roundRect(c.cr, 2, 2, c.w - 4, c.h - 4, c.h / 2 - 2);
    verticalGradient(c.cr, 0, c.h, lighter(colour, 0.15), darker(colour, 0.2));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 2.5);
    setColor(c.cr, darker(colour, 0.45));
    cairo_stroke(c.cr);
    std::string text = arg(e, 1);
    // Without a second argument the plate stays blank.
    if (!text.empty()) drawText(c.cr, text, c.w / 2.0, c.h / 2.0, captionStyle(c.h * 0.6, hex(0xffffff)), c.w - 8, c.h - 4);
}

void button(Canvas& c, const ManifestEntry& e, bool pressed) {
    drawButton(c, palette(arg(e, 0, "green")), arg(e, 1), pressed);
}

// Draws one white mark centred on (cx, cy), with all lengths as fractions of s, so the caller only
// picks a size. A name that matches no branch draws nothing. The save and restore pair keeps the
// round caps, line widths and colours set here from leaking into the caller's drawing.
void symbol(cairo_t* cr, const std::string& name, double cx, double cy, double s) {
    const Rgba white = hex(0xffffff);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, white);
    cairo_set_line_width(cr, s * 0.16);
    if (name == "close") {
        // The two diagonals are separate sub-paths of one path, so a single stroke paints both.
        cairo_move_to(cr, cx - s * 0.35, cy - s * 0.35);
        cairo_line_to(cr, cx + s * 0.35, cy + s * 0.35);
        cairo_move_to(cr, cx + s * 0.35, cy - s * 0.35);
        cairo_line_to(cr, cx - s * 0.35, cy + s * 0.35);
        cairo_stroke(cr);
    } else if (name == "pause") {
        // Both bars are gathered in one path before the fill, which needs roundRect() to add to
        // the current path and not to start a new one. They span -0.32 to -0.10 and 0.10 to 0.32,
        // symmetric about the centre.
        roundRect(cr, cx - s * 0.32, cy - s * 0.4, s * 0.22, s * 0.8, s * 0.06);
        roundRect(cr, cx + s * 0.1, cy - s * 0.4, s * 0.22, s * 0.8, s * 0.06);
        cairo_fill(cr);
    } else if (name == "home") {
        cairo_move_to(cr, cx - s * 0.45, cy - s * 0.02);
        cairo_line_to(cr, cx, cy - s * 0.45);
        cairo_line_to(cr, cx + s * 0.45, cy - s * 0.02);
        cairo_stroke(cr);
        roundRect(cr, cx - s * 0.3, cy - s * 0.1, s * 0.6, s * 0.5, s * 0.06);
        cairo_fill(cr);
    } else if (name == "help") {
        TextStyle st = captionStyle(s * 1.1, white);
        drawText(cr, "?", cx, cy, st);
    } else if (name == "share") {
        // an arrow rising out of an open tray: the usual share mark, never read as "back"
        cairo_set_line_width(cr, s * 0.12);
        cairo_move_to(cr, cx, cy + s * 0.12);
        cairo_line_to(cr, cx, cy - s * 0.46);
        cairo_move_to(cr, cx - s * 0.2, cy - s * 0.27);
        cairo_line_to(cr, cx, cy - s * 0.47);
        cairo_line_to(cr, cx + s * 0.2, cy - s * 0.27);
        cairo_stroke(cr);
        // The tray is an open line: its rim stops at 0.16 on each side of the centre, so the
        // arrow's shaft passes through the gap without touching it.
        cairo_move_to(cr, cx - s * 0.16, cy - s * 0.08);
        cairo_line_to(cr, cx - s * 0.36, cy - s * 0.08);
        cairo_line_to(cr, cx - s * 0.36, cy + s * 0.42);
        cairo_line_to(cr, cx + s * 0.36, cy + s * 0.42);
        cairo_line_to(cr, cx + s * 0.36, cy - s * 0.08);
        cairo_line_to(cr, cx + s * 0.16, cy - s * 0.08);
        cairo_stroke(cr);
    } else if (name == "book") {
        // The factor side mirrors every horizontal offset, so one set of curves gives both pages.
        // They meet at the spine, x = cx.
        for (int side : {-1, 1}) {
            cairo_move_to(cr, cx, cy - s * 0.28);
            cairo_curve_to(cr, cx + side * s * 0.2, cy - s * 0.4, cx + side * s * 0.4, cy - s * 0.38, cx + side * s * 0.48, cy - s * 0.32);
            cairo_line_to(cr, cx + side * s * 0.48, cy + s * 0.35);
            cairo_curve_to(cr, cx + side * s * 0.3, cy + s * 0.28, cx + side * s * 0.15, cy + s * 0.3, cx, cy + s * 0.4);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        heartPath(cr, cx - s * 0.22, cy, s * 0.12);
        setColor(cr, hex(0xff5fa2));
        cairo_fill(cr);
    } else if (name == "card") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The step of 2 gives k = -1 and then 1, so the yellow card leaning left is painted first
        // and the white one leaning right lies over it. The inner save and restore undo each
        // rotation before the next card.
        for (int k = -1; k <= 1; k += 2) {
            cairo_save(cr);
            cairo_rotate(cr, k * 0.25);
            roundRect(cr, -s * 0.22, -s * 0.36, s * 0.44, s * 0.66, s * 0.07);
            setColor(cr, k < 0 ? hex(0xffe680) : white);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, s * 0.04);
            setColor(cr, kInk);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        // The coordinates are relative to the translated origin, so this runs after the cards'
        // rotations are undone but before the outer restore.
        starPath(cr, s * 0.05, -s * 0.02, s * 0.14, s * 0.06, 5, 0.05);
        setColor(cr, hex(0xff5fa2));
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (name == "trophy" || name == "leaderboard" || name == "medal") {
        if (name == "leaderboard") {
            double bars[3] = {0.45, 0.75, 0.3};
            for (int k = 0; k < 3; ++k) {
                double bh = s * bars[k];
                // All bars stand on the line cy + 0.38 s and grow upwards from it, which is why
                // the bar's height is subtracted. With a step of 0.3 and a width of 0.24 they run
                // from -0.42 to 0.42.
                roundRect(cr, cx - s * 0.42 + k * s * 0.3, cy + s * 0.38 - bh, s * 0.24, bh, s * 0.04);
                cairo_fill(cr);
            }
            // The middle bar ends at 0.38 - 0.75 = -0.37 and the star's lowest possible point is
            // -0.52 + 0.12 = -0.40, so the star floats just above that bar.
            starPath(cr, cx - s * 0.0, cy - s * 0.52, s * 0.12, s * 0.05, 5);
            setColor(cr, hex(0xffe14d));
            cairo_fill(cr);
        } else if (name == "medal") {
            // The ribbon goes first because its point, at -0.05, has to disappear under the disc,
            // whose top edge is at 0.15 - 0.27 = -0.12.
            cairo_move_to(cr, cx - s * 0.2, cy - s * 0.45);
            cairo_line_to(cr, cx, cy - s * 0.05);
            cairo_line_to(cr, cx + s * 0.2, cy - s * 0.45);
            cairo_set_line_width(cr, s * 0.12);
            setColor(cr, hex(0xff5f7a));
            cairo_stroke(cr);
            cairo_arc(cr, cx, cy + s * 0.15, s * 0.27, 0, 2 * M_PI);
            setColor(cr, hex(0xffcf3a));
            cairo_fill(cr);
            starPath(cr, cx, cy + s * 0.15, s * 0.16, s * 0.07, 5);
            setColor(cr, white);
            cairo_fill(cr);
        } else {
            cairo_move_to(cr, cx - s * 0.32, cy - s * 0.38);
            cairo_line_to(cr, cx + s * 0.32, cy - s * 0.38);
            cairo_curve_to(cr, cx + s * 0.3, cy + s * 0.05, cx + s * 0.1, cy + s * 0.1, cx + s * 0.06, cy + s * 0.12);
            cairo_line_to(cr, cx + s * 0.06, cy + s * 0.26);
            cairo_line_to(cr, cx + s * 0.22, cy + s * 0.38);
            cairo_line_to(cr, cx - s * 0.22, cy + s * 0.38);
            cairo_line_to(cr, cx - s * 0.06, cy + s * 0.26);
            cairo_line_to(cr, cx - s * 0.06, cy + s * 0.12);
            // This last curve ends on the point where the outline began, so the cup is already
            // closed when it is filled.
            cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.1, cx - s * 0.3, cy + s * 0.05, cx - s * 0.32, cy - s * 0.38);
            setColor(cr, hex(0xffe14d));
            cairo_fill(cr);
        }
    } else if (name == "gear") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Eight teeth at steps of 45 degrees, each drawn pointing up in a rotated frame. A tooth
        // reaches inwards to 0.20 while the disc painted next has a radius of 0.3, so teeth and
        // disc overlap without a seam.
        for (int k = 0; k < 8; ++k) {
            cairo_save(cr);
            cairo_rotate(cr, k * M_PI / 4);
            roundRect(cr, -s * 0.09, -s * 0.45, s * 0.18, s * 0.25, s * 0.04);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        cairo_arc(cr, 0, 0, s * 0.3, 0, 2 * M_PI);
        cairo_fill(cr);
        // The hub is painted in a fixed blue and is not a hole, so it keeps that colour whatever
        // the button's own colour is.
        cairo_arc(cr, 0, 0, s * 0.12, 0, 2 * M_PI);
        setColor(cr, hex(0x2a5fc8));
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (name == "music" || name == "music_off") {
        // cairo_arc joins the second circle to the first with a straight line. Both circles are
        // complete, so that line and the closing line back enclose no area and the fill shows just
        // two discs.
        cairo_arc(cr, cx - s * 0.18, cy + s * 0.25, s * 0.14, 0, 2 * M_PI);
        cairo_arc(cr, cx + s * 0.24, cy + s * 0.17, s * 0.14, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_line_width(cr, s * 0.09);
        // The stems stand slightly inside the right edge of each note head: the heads end at -0.04
        // and 0.38, the stems are at -0.06 and 0.36.
        cairo_move_to(cr, cx - s * 0.06, cy + s * 0.25);
        cairo_line_to(cr, cx - s * 0.06, cy - s * 0.35);
        cairo_line_to(cr, cx + s * 0.36, cy - s * 0.43);
        cairo_line_to(cr, cx + s * 0.36, cy + s * 0.17);
        cairo_stroke(cr);
    } else if (name == "sound" || name == "sound_off") {
        cairo_move_to(cr, cx - s * 0.42, cy - s * 0.14);
        cairo_line_to(cr, cx - s * 0.2, cy - s * 0.14);
        cairo_line_to(cr, cx + s * 0.05, cy - s * 0.38);
        cairo_line_to(cr, cx + s * 0.05, cy + s * 0.38);
        cairo_line_to(cr, cx - s * 0.2, cy + s * 0.14);
        cairo_line_to(cr, cx - s * 0.42, cy + s * 0.14);
        cairo_close_path(cr);
        cairo_fill(cr);
        // Only the switched-on loudspeaker gets waves; the muted one gets the red slash near the
        // end of this method instead.
        if (name == "sound") {
            cairo_set_line_width(cr, s * 0.08);
            for (double r : {0.2, 0.36}) {
                // Each wave is stroked on its own. In one shared path cairo would connect the end
                // of the first arc with the start of the second. The angles of 0.9 radians either
                // way open the waves to the right.
                cairo_arc(cr, cx + s * 0.05, cy, s * r, -0.9, 0.9);
                cairo_stroke(cr);
            }
        }
    } else if (name == "list_rows" || name == "list_grid") {
        if (name == "list_rows") {
            for (int k = -1; k <= 1; ++k) {
                roundRect(cr, cx - s * 0.4, cy + k * s * 0.28 - s * 0.09, s * 0.8, s * 0.18, s * 0.06);
                cairo_fill(cr);
            }
        } else {
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    // Tiles of 0.34 at a step of 0.42 leave a gap of 0.08 and fill the square from
                    // -0.38 to 0.38.
                    roundRect(cr, cx - s * 0.38 + i * s * 0.42, cy - s * 0.38 + j * s * 0.42, s * 0.34, s * 0.34, s * 0.06);
                    cairo_fill(cr);
                }
        }
    }
    // The slash comes after the whole chain of branches, so it lies on top of the note or the
    // loudspeaker and both muted marks share it.
    if (name == "music_off" || name == "sound_off") {
        cairo_set_line_width(cr, s * 0.12);
        setColor(cr, hex(0xf2474b));
        cairo_move_to(cr, cx - s * 0.42, cy + s * 0.42);
        cairo_line_to(cr, cx + s * 0.42, cy - s * 0.42);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Draws a darker base, the face above it, a gloss and then the mark. Pressing moves the face down
// towards the base and shrinks it a little at the sides, while the base keeps its lower edge.
void roundButton(Canvas& c, const ManifestEntry& e, bool pressed) {
    Rgba colour = palette(arg(e, 0, "blue"));
    if (pressed) colour = darker(colour, 0.18);
    double inset = pressed ? 4 : 2;
    double r = std::min(c.w, c.h) * 0.5 - inset;
    // The depth is how much of the base shows below the face. At a height of 100 the raised face
    // runs from 2 to 92 over a base ending at 98; the pressed face runs from 6 to 96 over a base
    // that also ends at 98.
    double depth = pressed ? 2 : std::max(3.0, c.h * 0.06);
    double x = inset, y = inset + (pressed ? depth : 0), w = c.w - 2 * inset, h = c.h - 2 * inset - depth - (pressed ? 0 : 0);
    h = c.h - inset * 2 - depth;
    roundRect(c.cr, x, y + depth, w, h, r);
    setColor(c.cr, darker(colour, 0.4));
    cairo_fill(c.cr);
    roundRect(c.cr, x, y, w, h, r);
    verticalGradient(c.cr, y, y + h, lighter(colour, 0.25), darker(colour, 0.05));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 2.5);
    setColor(c.cr, darker(colour, 0.45));
    cairo_stroke(c.cr);
    roundRect(c.cr, x + w * 0.15, y + h * 0.08, w * 0.7, h * 0.3, r * 0.6);
    setColor(c.cr, hex(0xffffff, pressed ? 0.12 : 0.3));
    cairo_fill(c.cr);
    const std::string name = arg(e, 1);
    // The test uses the face's size, not the canvas. For 200 by 80 the face is 196 by 71.2, wider
    // than 1.5 × 71.2 = 106.8, so mark and word share it; a square button falls through to the
    // centred mark.
    if (name == "share" && w > 1.5 * h) {
        // A wide share button says what it does beside its mark.
        symbol(c.cr, name, x + w * 0.22, y + h / 2.0, h * 0.56);
        TextStyle st = captionStyle(h * 0.3, hex(0xffffff));
        // The default outline for white text is a fixed purple, so it is replaced by a dark shade
        // of the button's colour.
        st.outline = darker(colour, 0.45);
        drawText(c.cr, "SHARE", x + w * 0.63, y + h / 2.0, st, w * 0.5, h * 0.7);
        return;
    }
    // The mark is centred on the face and not on the canvas, so it sinks together with the face
    // when pressed: from 47 to 51 at a height of 100.
    symbol(c.cr, name, c.w / 2.0, y + h / 2.0, std::min(w, h) * 0.62);
}

// Draws text alone on a clear canvas. The arguments are colour, text and size in that order, and a
// missing size becomes 70% of the canvas height.
void caption(Canvas& c, const ManifestEntry& e) {
    Rgba colour = palette(arg(e, 0, "white"));
    double size = argNumber(e, 2, c.h * 0.7);
    TextStyle st = captionStyle(size, colour);
    st.family = "Comfortaa";
    drawText(c.cr, arg(e, 1), c.w / 2.0, c.h / 2.0, st, c.w - 4, c.h - 2);
}

// The factor 0.45 leaves room for the coin's darker rim, which drawCoin() sets 0.08 r lower: it
// reaches 0.45 × 1.08 = 0.486 of the shorter side, still inside the half of 0.5.
void coin(Canvas& c, const ManifestEntry&) { drawCoin(c.cr, c.w / 2.0, c.h / 2.0, std::min(c.w, c.h) * 0.45); }

// The coin bar: a rounded end on the left, a flat body from there on (the screens
// stretch one column of the body and mirror the end).
void coinBar(Canvas& c, const ManifestEntry&) {
    double r = c.h / 2.0 - 2;
    cairo_new_path(c.cr);
    // With y pointing down, the arc from 90 to 270 degrees runs from the bottom over the left side
    // to the top. It ends at y = 2, exactly where the straight upper edge begins.
    cairo_arc(c.cr, r + 2, c.h / 2.0, r, M_PI / 2, 3 * M_PI / 2);
    // The shape runs 10 past the right edge so that its closing side, gold border included, falls
    // outside the canvas. A visible right border would break the bar where the screens continue
    // it.
    cairo_line_to(c.cr, c.w + 10, 2);
    cairo_line_to(c.cr, c.w + 10, c.h - 2);
    cairo_close_path(c.cr);
    verticalGradient(c.cr, 0, c.h, hex(0x5a2a6a, 0.92), hex(0x2a1040, 0.92));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 3);
    setColor(c.cr, hex(0xffd33d));
    cairo_stroke(c.cr);
}

void check(Canvas& c, const ManifestEntry&) {
    cairo_t* cr = c.cr;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, c.w * 0.18, c.h * 0.52);
    cairo_line_to(cr, c.w * 0.42, c.h * 0.78);
    cairo_line_to(cr, c.w * 0.85, c.h * 0.2);
    cairo_set_line_width(cr, c.w * 0.26);
    setColor(cr, kInk);
    // The same path is stroked twice: wide in ink, then narrower in green. At a width of 100 that
    // is 26 and 15, which leaves an ink rim of 5.5 on each side. The preserving stroke keeps the
    // path for the second pass.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, c.w * 0.15);
    setColor(cr, hex(0x3ec95a));
    cairo_stroke(cr);
}

void languageButton(Canvas& c, const ManifestEntry& e) {
    // An argument that matches no button name keeps this row, so b is never null below.
    const GameLanguage* b = &gameLanguage(1, -1);
    // The loop variable has to be a reference: its address is kept after the loop, and with a copy
    // b would point to something that no longer exists.
    for (const GameLanguage& l : kGameLanguages)
        if (arg(e, 0) == l.buttonName) b = &l;
    Rgba colour = hex(0xfff3dc);
    // The darker shape is 3 taller than the face painted over it, so only a 3 pixel lip shows at
    // the bottom.
    roundRect(c.cr, 3, 3, c.w - 6, c.h - 8, 18);
    setColor(c.cr, darker(colour, 0.3));
    cairo_fill(c.cr);
    roundRect(c.cr, 3, 3, c.w - 6, c.h - 11, 18);
    verticalGradient(c.cr, 0, c.h, hex(0xffffff), colour);
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 2.5);
    setColor(c.cr, hex(0xb08a6a));
    cairo_stroke(c.cr);
    // the check mark of the chosen language sits 75 right of the centre
    cairo_arc(c.cr, c.w / 2.0 + 75, c.h / 2.0 - 4, 17, 0, 2 * M_PI);
    setColor(c.cr, hex(0xe8dccb));
    cairo_fill(c.cr);
    TextStyle st = captionStyle(30, hex(0x6a3a20));
    // The caption style brings an outline and a shadow; both are switched off here to leave plain
    // brown text on the pale button.
    st.outlineWidth = 0;
    st.shadow = {0, 0, 0, 0};
    st.language = b->shaping;
    // The name is centred 18 left of the middle to balance the disc on the right.
    drawText(c.cr, b->nativeName, c.w / 2.0 - 18, c.h / 2.0 - 4, st, c.w - 62, c.h - 16);
}

// Derives the language from the folder and the caption and button state from the file name, then
// picks one of four looks: banana tag, caption button, the effects switch or a title. Any key not
// named in a branch ends up as a title.
void localised(Canvas& c, const ManifestEntry& e) {
    std::string folder = languageFolder(e.path);
    // The subtraction turns the row into its index, which is only valid because the reference must
    // be an element of kGameLanguages itself. The index then selects the column in kLocalised.
    const int lang = static_cast<int>(&gameLanguageOfFolder(folder.c_str()) - kGameLanguages);
    std::string name = baseName(e.path);
    // For "setting_btn_rule_on" the last three characters match, so the picture is drawn pressed
    // and the key becomes "setting_btn_rule". The length test comes first because size() - 3 would
    // wrap around for shorter names.
    bool pressed = name.size() > 3 && name.compare(name.size() - 3, 3, "_on") == 0;
    std::string key = pressed ? name.substr(0, name.size() - 3) : name;
    // This has to be read before the next line, which replaces every key beginning with
    // "book_title" by the same word and so loses the "_2".
    bool titleGlow = key == "book_title_2";
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    if (key.rfind("book_title", 0) == 0) key = "book_title";
    // Stays in place when no row matches, so a name missing from the table shows up as a question
    // mark in the picture.
    const char* text = "?";
    for (const Localised& l : kLocalised)
        if (key == l.name) text = l.text[lang];
    TextStyle st = captionStyle(c.h * 0.5, hex(0xffffff));
    // Some Han characters share a code point but are drawn differently in Japanese and Chinese, so
    // the style has to carry the language along with the text.
    st.language = pangoLanguage(folder);
    if (key == "game_icon_banana") {
        // Shown centred on the lane just under the combo badge: the tag keeps to the
        // picture's lower half so that it never covers "COMBO".
        const double tagH = c.h * 0.46, top = c.h - tagH - 4;
        roundRect(c.cr, 4, top, c.w - 8, tagH, tagH / 2.0);
        setColor(c.cr, hex(0xfff06a));
        cairo_fill_preserve(c.cr);
        cairo_set_line_width(c.cr, 3);
        setColor(c.cr, kInk);
        cairo_stroke(c.cr);
        // The icon is centred in the tag's height near its left end, and the text below is centred
        // at 58% of the width to make up for the space it takes.
        drawGameIcon(c.cr, "banana", 4 + tagH * 0.62, top + tagH / 2.0, tagH * 0.92, false);
        st = captionStyle(tagH * 0.56, hex(0xf2474b));
        // captionStyle() returns a fresh style, so the language set earlier is gone and must be
        // set again. The same holds for the two button branches below.
        st.language = pangoLanguage(folder);
        drawText(c.cr, text, c.w * 0.58, top + tagH / 2.0, st, c.w - tagH * 1.3 - 12, tagH - 8);
    } else if (key == "cardpage_btn_strength" || key == "setting_btn_rule" || key == "setting_btn_languege") {
        Rgba colour = key == "cardpage_btn_strength" ? palette("orange") : key == "setting_btn_rule" ? palette("teal") : palette("purple");
        ManifestEntry copy = e;
        // The caption passed is empty because drawButton() would draw it in its own font without a
        // language. The localised text is drawn afterwards instead.
        drawButton(c, colour, "", pressed);
        // Lowers the text with the face. drawButton() moves a pressed face by 8% of the height, at
        // least 4, minus 2: at a height of 60 that is 2.8, close to the 3 used here.
        double dy = pressed ? 3 : 0;
        st = captionStyle(c.h * 0.42, hex(0xffffff));
        st.language = pangoLanguage(folder);
        drawText(c.cr, text, c.w / 2.0, c.h / 2.0 - 3 + dy, st, c.w - 40, c.h - 24);
    } else if (key == "setting_btn_mode") {
        // Passes false whatever the file name says, so this button has one look. Its state is
        // meant for the white box, not for the button's depth.
        drawButton(c, palette("green"), "", false);
        // A box of 40 by 40 whose centre lies 97 right of the canvas centre; the text below is
        // placed to keep clear of it.
        roundRect(c.cr, c.w / 2.0 + 97 - 20, c.h / 2.0 - 3 - 20, 40, 40, 8);
        setColor(c.cr, hex(0xffffff));
        cairo_fill_preserve(c.cr);
        cairo_set_line_width(c.cr, 3);
        setColor(c.cr, darker(palette("green"), 0.5));
        cairo_stroke(c.cr);
        st = captionStyle(c.h * 0.36, hex(0xffffff));
        st.language = pangoLanguage(folder);
        // At a width of 300 the text is centred at 114 with a width of 187, which spans 20.5 to
        // 207.5, while the box starts at 227. Moving the box means changing the 97 in this width
        // as well.
        drawText(c.cr, text, c.w / 2.0 - 36, c.h / 2.0 - 3, st, c.w / 2.0 + 97 - 40 - 20, c.h - 24);
    } else {
        // titles: bold display text with a warm gradient
        st.fill = titleGlow ? hex(0xfffbe0) : hex(0xffe14d);
        st.fillBottom = titleGlow ? hex(0xffd0f0) : hex(0xff8a2e);
        st.outline = hex(0x5a1a6a);
        st.outlineWidth = std::max(3.0, c.h * 0.06);
        st.shadow = hex(0x2a0a3a, 0.6);
        st.shadowDy = 3;
        // The glow has to come before the text, or it would wash over the letters.
        if (titleGlow) glow(c.cr, c.w / 2.0, c.h / 2.0, c.w * 0.5, hex(0xffe680, 0.6));
        drawText(c.cr, text, c.w / 2.0, c.h / 2.0, st, c.w - 12, c.h - 8);
    }
}

void dot(Canvas& c, const ManifestEntry& e) {
    bool on = arg(e, 0) == "on";
    if (on) glow(c.cr, c.w / 2.0, c.h / 2.0, c.w / 2.0, hex(0xffe14d, 0.8));
    cairo_arc(c.cr, c.w / 2.0, c.h / 2.0, c.w * (on ? 0.3 : 0.26), 0, 2 * M_PI);
    setColor(c.cr, on ? hex(0xffffff) : hex(0x8a7aa0, 0.8));
    cairo_fill(c.cr);
}

void grade(Canvas& c, const ManifestEntry& e) {
    std::string g = arg(e, 0, "D");
    // Green is the fallback and covers "D" as well as any other letter, while the letter itself is
    // drawn just as it was given.
    Rgba colour = g == "A" ? hex(0xff4f6d) : g == "B" ? hex(0xff9a2e) : g == "C" ? hex(0x3b8cff) : hex(0x3ec95a);
    cairo_arc(c.cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 2, 0, 2 * M_PI);
    verticalGradient(c.cr, 0, c.h, lighter(colour, 0.3), darker(colour, 0.1));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 2.5);
    setColor(c.cr, hex(0xffffff));
    cairo_stroke(c.cr);
    drawText(c.cr, g, c.w / 2.0, c.h / 2.0, captionStyle(c.h * 0.62, hex(0xffffff)));
}

// The level's letter on a disc of the level's colour, as the booster popup's badges show it.
void levelDisc(cairo_t* cr, int level, double cx, double cy, double r) {
    // Ordered from level 1 to level 4, the letters D to A. These are the same four colours as in
    // grade() and in drawItem()'s table after its first entry, so a change here belongs in all
    // three.
    static const unsigned kColours[4] = {0x3ec95a, 0x3b8cff, 0xff9a2e, 0xff4f6d};
    // Levels outside 1 to 4 are clamped: 0 and below become D, 5 and above become A. The index
    // serves both the colour table and the letters, so it must stay within 0 to 3.
    const int index = std::max(0, std::min(3, level - 1));
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    verticalGradient(cr, cy - r, cy + r, lighter(hex(kColours[index]), 0.3), darker(hex(kColours[index]), 0.1));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.5, r * 0.18));
    setColor(cr, hex(0xffffff));
    cairo_stroke(cr);
    drawText(cr, std::string(1, "DCBA"[index]), cx, cy, captionStyle(r * 1.3, hex(0xffffff)));
}

// An item picture. "plain": the item alone, its level told by its colour (the
// booster popup puts a level badge beside it). "display": the play field's item
// display, whose strength label sits right under the picture's centre: the item
// fills the upper part and its level disc the top left corner, the rest is clear.
// Otherwise the item with its level letter in a corner.
void item(Canvas& c, const ManifestEntry& e) {
    const std::string kind = arg(e, 0, "hat");
    const int level = static_cast<int>(argNumber(e, 1, 1));
    const std::string mode = arg(e, 2);
    if (mode == "display") {
        // At a height of 100 the box is 66, so the item is centred 33 from the top with a size of
        // 85.8, somewhat right of the middle to make room for the disc.
        const double box = c.h * 0.66;
        drawItem(c.cr, kind, level, c.w * 0.56, box / 2.0, box * 1.3, false);
        // At a height of 100 the disc spans 2 to 30 in both directions. Level 0 gets no disc,
        // since levelDisc() would clamp it and show a D.
        if (level > 0) levelDisc(c.cr, level, c.h * 0.16, c.h * 0.16, c.h * 0.14);
        return;
    }
    // Only "plain" switches the letter off; a missing or unknown mode keeps it.
    drawItem(c.cr, kind, level, c.w / 2.0, c.h / 2.0, std::min(c.w, c.h) * 0.9, mode != "plain");
}

void itemFrame(Canvas& c, const ManifestEntry&) {
    roundRect(c.cr, 3, 3, c.w - 6, c.h - 6, 16);
    setColor(c.cr, hex(0x1a0a30, 0.55));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 3);
    setColor(c.cr, hex(0xffd33d));
    cairo_stroke(c.cr);
}

void icon(Canvas& c, const ManifestEntry& e) {
    std::string mode = arg(e, 1, "normal");
    // The wider margin of 15 leaves room for the halo of a pressed icon, which reaches slightly
    // beyond the icon's nominal size. The small variant gives up that margin to fill more of its
    // canvas.
    double pad = mode == "small" ? 4 : 15;
    drawGameIcon(c.cr, arg(e, 0, "step"), c.w / 2.0, c.h / 2.0, c.w - 2 * pad, mode == "pressed");
}

void gauge(Canvas& c, const ManifestEntry& e) {
    std::string kind = arg(e, 0, "green");
    double r = c.h / 2.0;
    roundRect(c.cr, 0, 0, c.w, c.h, r);
    // "rainbow" is handled before the palette lookup because it is a horizontal run of colours;
    // every other value is taken as the name of a single colour.
    if (kind == "rainbow") {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, c.w, 0);
        // Seven stops from 0 to 1. The hue stops at 0.85 of the circle, so the right end does not
        // come back to the red of the left end.
        for (int k = 0; k <= 6; ++k) {
            Rgba h = hue(k / 6.0 * 0.85, 0.7, 1.0);
            cairo_pattern_add_color_stop_rgb(p, k / 6.0, h.r, h.g, h.b);
        }
        cairo_set_source(c.cr, p);
        // cairo_set_source takes its own reference to the pattern, so it can be released before
        // the fill that uses it.
        cairo_pattern_destroy(p);
    } else {
        Rgba colour = palette(kind);
        verticalGradient(c.cr, 0, c.h, lighter(colour, 0.35), darker(colour, 0.1));
    }
    cairo_fill(c.cr);
    roundRect(c.cr, r * 0.6, 2, c.w - r * 1.2, c.h * 0.35, c.h * 0.17);
    setColor(c.cr, hex(0xffffff, 0.45));
    cairo_fill(c.cr);
}

void gaugeBack(Canvas& c, const ManifestEntry&) {
    roundRect(c.cr, 1, 1, c.w - 2, c.h - 2, c.h / 2.0 - 1);
    verticalGradient(c.cr, 0, c.h, hex(0x2a1040), hex(0x4a2070));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 3);
    setColor(c.cr, hex(0xffffff, 0.9));
    cairo_stroke(c.cr);
}

void barBack(Canvas& c, const ManifestEntry& e) {
    // The argument changes only the lower gradient colour and the border: gold for "fever", white
    // for anything else.
    bool fever = arg(e, 0) == "fever";
    roundRect(c.cr, 0.5, 0.5, c.w - 1, c.h - 1, c.h / 2.0 - 0.5);
    verticalGradient(c.cr, 0, c.h, hex(0x1a0a30), fever ? hex(0x6a1a5a) : hex(0x3a2060));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 2);
    setColor(c.cr, fever ? hex(0xffd33d) : hex(0xffffff));
    cairo_stroke(c.cr);
}

// Digit d in 54 × 79 at x 54·d, then ':' at x 554 and '.' at x 605, each 32 × 79.
void digitStrip(Canvas& c, const ManifestEntry& e) {
    bool red = arg(e, 0) == "red";
    TextStyle st = captionStyle(70, red ? hex(0xff5a5a) : hex(0xffffff));
    st.family = "Comfortaa";
    st.fillBottom = red ? hex(0xc01828) : hex(0xc8d8ff);
    st.outline = red ? hex(0x4a0008) : hex(0x1a1040);
    st.outlineWidth = 3.5;
    // The centre of cell d is 54 d + 27, so digit 3 sits at 189 in the cell from 162 to 216. The
    // width of 50 leaves 2 on each side, which keeps a digit out of its neighbour's cell.
    for (int d = 0; d <= 9; ++d) drawText(c.cr, std::to_string(d), 54 * d + 27, 39.5, st, 50, 76);
    drawText(c.cr, ":", 554 + 16, 39.5, st, 30, 76);
    // The point is placed at y 60 and not at the 39.5 of the digits, so that it sits low in its
    // cell. Its cell ends at 605 + 32 = 637, the width the strip needs.
    drawText(c.cr, ".", 605 + 16, 60, st, 30, 76);
}

// Only builds the path and leaves filling and stroking to the caller. The arrow is described once,
// pointing up, and turned clockwise by the angle; "left" and any unknown direction take the last
// case, a quarter turn the other way.
void arrowShape(cairo_t* cr, double cx, double cy, double s, const std::string& dir) {
    double angle = dir == "up" ? 0 : dir == "right" ? M_PI / 2 : dir == "down" ? M_PI : -M_PI / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, -s * 0.42);
    cairo_line_to(cr, s * 0.4, 0);
    cairo_line_to(cr, s * 0.17, 0);
    cairo_line_to(cr, s * 0.17, s * 0.4);
    cairo_line_to(cr, -s * 0.17, s * 0.4);
    cairo_line_to(cr, -s * 0.17, 0);
    cairo_line_to(cr, -s * 0.4, 0);
    cairo_close_path(cr);
    // Cairo's saved state does not include the path, so the arrow outlives this restore, already
    // rotated and in place, while the caller's gradient and line width work in the untouched
    // coordinates.
    cairo_restore(cr);
}

void arrow(Canvas& c, const ManifestEntry& e) {
    std::string dir = arg(e, 0, "up"), state = arg(e, 1, "todo");
    static const std::map<std::string, unsigned> dirColour = {{"left", 0xff5fa2}, {"up", 0x3b8cff}, {"right", 0x3ec95a}, {"down", 0xff9a2e}};
    // The count check is needed because at() throws for a missing key. An unknown direction
    // becomes white.
    Rgba colour = hex(dirColour.count(dir) ? dirColour.at(dir) : 0xffffff);
    double s = c.w;
    // Comes before the tile, so the halo shows around its edge and faintly through its translucent
    // fill.
    if (state == "glow") glow(c.cr, c.w / 2.0, c.h / 2.0, c.w / 2.0, hex(0xffffff, 0.95));
    if (state == "solved") colour = hex(0xffe14d);
    if (state == "wrong") colour = hex(0x777788);
    roundRect(c.cr, 4, 4, c.w - 8, c.h - 8, 18);
    setColor(c.cr, state == "wrong" ? hex(0x3a2a3a, 0.9) : hex(0x1a1040, 0.75));
    cairo_fill(c.cr);
    arrowShape(c.cr, c.w / 2.0, c.h / 2.0, s * 0.8, dir);
    verticalGradient(c.cr, 0, c.h, lighter(colour, 0.3), darker(colour, 0.1));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 4);
    setColor(c.cr, hex(0xffffff));
    cairo_stroke(c.cr);
    // The red cross is drawn last, over arrow and tile.
    if (state == "wrong") {
        cairo_set_line_width(c.cr, 9);
        setColor(c.cr, hex(0xf2474b));
        cairo_move_to(c.cr, c.w * 0.22, c.h * 0.22);
        cairo_line_to(c.cr, c.w * 0.78, c.h * 0.78);
        cairo_move_to(c.cr, c.w * 0.78, c.h * 0.22);
        cairo_line_to(c.cr, c.w * 0.22, c.h * 0.78);
        cairo_stroke(c.cr);
    }
}

// Draws a round key as a fixed base disc with a movable face above it. The face and the arrow
// share the centre cy, so they move together when pressed.
void dpad(Canvas& c, const ManifestEntry& e) {
    std::string dir = arg(e, 0, "up");
    bool pressed = arg(e, 1) == "pressed";
    Rgba colour = pressed ? hex(0xffd33d) : hex(0x8a5cff);
    double depth = pressed ? 2 : 7;
    cairo_arc(c.cr, c.w / 2.0, c.h / 2.0 + 3, c.w / 2.0 - 4, 0, 2 * M_PI);
    setColor(c.cr, darker(colour, 0.45));
    cairo_fill(c.cr);
    // Raised gives h / 2 - 4, pressed gives h / 2 + 2.5. At a height of 100 the face therefore
    // moves from 46 to 52.5, almost onto the base centred at 53.
    double cy = c.h / 2.0 - (pressed ? 0 : 4) + (7 - depth) / 2;
    cairo_arc(c.cr, c.w / 2.0, cy, c.w / 2.0 - 6, 0, 2 * M_PI);
    // The gradient's centre lies up and to the left of the face's centre, which makes the key look
    // domed and lit from there.
    radialGradient(c.cr, c.w * 0.4, cy - c.h * 0.2, c.w * 0.7, lighter(colour, 0.4), colour);
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 3);
    setColor(c.cr, hex(0xffffff));
    cairo_stroke(c.cr);
    arrowShape(c.cr, c.w / 2.0, cy, c.w * 0.62, dir);
    setColor(c.cr, pressed ? hex(0xff5fa2) : hex(0xffffff));
    cairo_fill(c.cr);
}

void speechBox(Canvas& c, const ManifestEntry&) {
    roundRect(c.cr, 4, 4, c.w - 8, c.h - 10, 30);
    setColor(c.cr, hex(0xb07a4a));
    cairo_fill(c.cr);
    // Same corner as the brown shape but 4 shorter, so the brown remains visible as a lower edge.
    roundRect(c.cr, 4, 4, c.w - 8, c.h - 14, 30);
    verticalGradient(c.cr, 0, c.h, hex(0xfffcf2), hex(0xffeccc));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 4);
    setColor(c.cr, hex(0xd09a5a));
    cairo_stroke(c.cr);
    for (int k = 0; k < 6; ++k) {
        // Each dot is filled inside the loop; gathered in one path they would be joined by lines.
        // The centres run from x 30 to 140.
        cairo_arc(c.cr, 30 + k * 22, 22, 4, 0, 2 * M_PI);
        setColor(c.cr, hex(0xffc0d0, 0.7));
        cairo_fill(c.cr);
    }
}

// The received-character box: a pink frame round a dark, half-clear stage, so the
// light rays behind it shine through and its white texts read. Bands behind the
// caption (139 below the top) and the name (218 above the bottom).
void rewardBox(Canvas& c, const ManifestEntry&) {
    cairo_t* cr = c.cr;
    const Rgba pink = palette("pink");
    // The offsets repeat drawPanel()'s: margin 4, shadow 6 lower and an inset of 18. The inner
    // radius is r - inset = 22, which keeps the frame equally wide round the corners.
    const double x = 4, y = 4, w = c.w - 8, h = c.h - 10, r = 40, inset = 18;
    roundRect(cr, x, y + 6, w, h, r);
    setColor(cr, withAlpha(darker(pink, 0.55), 0.9));
    cairo_fill(cr);
    // the frame is a ring: the window inside it stays see-through
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundRect(cr, x, y, w, h, r);
    // Under the even-odd rule the area inside both rectangles counts twice and stays unpainted, so
    // this one fill colours just the ring between them.
    roundRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, r - inset);
    verticalGradient(cr, y, y + h, lighter(pink, 0.35), pink);
    cairo_fill(cr);
    // The fill rule stays on the context until it is changed, so it is set back to the default for
    // the later shapes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundRect(cr, x, y, w, h, r);
    cairo_set_line_width(cr, 5);
    setColor(cr, hex(0xffffff));
    cairo_stroke(cr);

    roundRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, r - inset);
    // The gradient grows more opaque outwards, from 0.55 at the centre to 0.92 at the radius, and
    // the area beyond keeps the outer colour.
    cairo_pattern_t* stage = cairo_pattern_create_radial(c.w / 2.0, c.h * 0.42, 20, c.w / 2.0, c.h * 0.42, c.h * 0.6);
    cairo_pattern_add_color_stop_rgba(stage, 0, 0.42, 0.16, 0.55, 0.55);
    cairo_pattern_add_color_stop_rgba(stage, 1, 0.16, 0.05, 0.26, 0.92);
    cairo_set_source(cr, stage);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(stage);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, withAlpha(darker(pink, 0.2), 0.8));
    cairo_stroke(cr);

    // The band is 68 high and starts 34 above its centre line, so it covers 105 to 173. The
    // gradient below repeats those two numbers and has to move with it.
    roundRect(cr, 60, 139 - 34, c.w - 120, 68, 34);
    verticalGradient(cr, 105, 173, hex(0xff7ab6), hex(0xd02a7a));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0xffd0e6));
    cairo_stroke(cr);
    // Measured from the bottom edge, so the name band follows the canvas height while the caption
    // band stays at a fixed distance from the top.
    const double nameY = c.h - 218;
    roundRect(cr, 90, nameY - 36, c.w - 180, 72, 20);
    setColor(cr, hex(0x1a0628, 0.55));
    cairo_fill(cr);
    for (double fx : {0.08, 0.92}) {
        starPath(cr, x + w * fx, y + inset * 0.5 + 2, inset * 0.45, inset * 0.2, 5);
        setColor(cr, hex(0xffe14d));
        cairo_fill(cr);
    }
}

void logo(Canvas& c, const ManifestEntry&) {
    cairo_t* cr = c.cr;
    for (int k = 0; k < 10; ++k) {
        // Ten steps of 0.63 radians make 6.3, almost exactly a full turn of 6.283, so the stars
        // are spread evenly on an ellipse around the title.
        double a = k * 0.63;
        starPath(cr, c.w / 2.0 + std::cos(a) * c.w * 0.44, c.h / 2.0 + std::sin(a) * c.h * 0.4, 12, 5, 5, k * 0.1);
        setColor(cr, hue(k / 10.0, 0.6, 1.0));
        cairo_fill(cr);
    }
    TextStyle st = captionStyle(150, hex(0xffe14d));
    st.family = "Comfortaa";
    st.fillBottom = hex(0xff5fa2);
    st.outline = hex(0x3a1050);
    st.outlineWidth = 9;
    st.shadow = hex(0x1a0020, 0.6);
    st.shadowDy = 8;
    // Drawn after the stars, so the title covers any it meets.
    drawText(cr, "Zibbo", c.w / 2.0, c.h * 0.44, st, c.w - 30, c.h * 0.7);
    TextStyle sub = captionStyle(34, hex(0xffffff));
    sub.family = "Comfortaa";
    sub.outline = hex(0x3a1050);
    sub.outlineWidth = 4;
    drawText(cr, "dance with Tiko!", c.w / 2.0, c.h * 0.84, sub, c.w - 60);
}

void lvMark(Canvas& c, const ManifestEntry& e) {
    int level = static_cast<int>(argNumber(e, 0, 1));
    // Tested from the highest threshold down, because the first match wins: 10 and up is gold, 7
    // to 9 orange, 4 to 6 green and the rest grey-blue.
    Rgba colour = level >= 10 ? hex(0xffc21a) : level >= 7 ? hex(0xff8a2e) : level >= 4 ? hex(0x3ec95a) : hex(0x8aa0c0);
    roundRect(c.cr, 3, 3, c.w - 6, c.h - 6, c.h / 2.0 - 3);
    verticalGradient(c.cr, 0, c.h, lighter(colour, 0.3), darker(colour, 0.15));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 3);
    setColor(c.cr, hex(0xffffff));
    cairo_stroke(c.cr);
    TextStyle st = captionStyle(c.h * 0.62, hex(0xffffff));
    st.family = "Comfortaa";
    drawText(c.cr, "Lv." + std::to_string(level), c.w / 2.0, c.h / 2.0, st, c.w - 16, c.h - 8);
}

void priceButton(Canvas& c, const ManifestEntry& e) {
    std::string price = arg(e, 0, "1000");
    bool pressed = arg(e, 1) == "pressed";
    // The length of the argument chooses between two fixed looks: "1000" has four characters and
    // gives the orange button, "10000" has five and gives the purple one. The digits drawn come
    // from the chosen look, not from the argument.
    bool rare = price.size() > 4;
    drawButton(c, rare ? palette("purple") : palette("orange"), "", pressed);
    double dy = pressed ? 3 : 0;
    // The coin covers x 20 to 64, so the price is centred 20 right of the middle. Coin and price
    // share dy and sink with the pressed face.
    drawCoin(c.cr, 42, c.h / 2.0 - 4 + dy, 22);
    std::string shown = rare ? "10,000" : "1,000";
    TextStyle st = captionStyle(38, hex(0xffffff));
    st.family = "Comfortaa";
    drawText(c.cr, shown, c.w / 2.0 + 20, c.h / 2.0 - 4 + dy, st, c.w - 84, c.h - 30);
}

// The combo-record banner: ends 100 wide each, a middle stretched by the screen.
void ribbon(Canvas& c, const ManifestEntry&) {
    cairo_t* cr = c.cr;
    for (int side : {-1, 1}) {
        double x0 = side < 0 ? 0 : c.w;
        cairo_move_to(cr, x0, c.h * 0.25);
        cairo_line_to(cr, x0 - side * 0, c.h * 0.95);
        // Multiplying by -side always moves inwards: to 30 on the left and to w - 30 on the right.
        // This slants the lower edge so that the tail's outer corner hangs below the rest.
        cairo_line_to(cr, x0 + side * -30, c.h * 0.78);
        cairo_line_to(cr, c.w / 2.0, c.h * 0.78);
        cairo_line_to(cr, c.w / 2.0, c.h * 0.25);
        cairo_close_path(cr);
        setColor(cr, hex(0xd02a5a));
        cairo_fill(cr);
    }
    // Painted after the tails, so it hides where the two halves meet in the middle and leaves just
    // their outer parts showing.
    roundRect(cr, 20, 4, c.w - 40, c.h * 0.8, 20);
    verticalGradient(cr, 0, c.h, hex(0xfff3a0), hex(0xffc43a));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, hex(0xb0601a));
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        // The stars sit 56 from each end with a radius of 18, so they span 38 to 74. That keeps
        // them within the unstretched ends, and stretching the middle cannot distort them.
        starPath(cr, side < 0 ? 56 : c.w - 56, c.h * 0.42, 18, 8, 5);
        setColor(cr, hex(0xff5fa2));
        cairo_fill(cr);
    }
}

}  // namespace

// The common starting point for text in this file: everything follows from size and fill, and
// callers overwrite single fields afterwards. A field changed later does not update the others, so
// a new fill keeps the outline made for the old one.
TextStyle captionStyle(double size, const Rgba& fill) {
    TextStyle st;
    st.size = size;
    st.fill = fill;
    st.outline = darker(fill, 0.7);
    // The sum of the three channels is at most 3. White gives 3 and takes the purple outline,
    // since darkening it would only give grey; the yellow 0xffe14d gives about 2.18 and keeps its
    // own dark shade.
    if (fill.r + fill.g + fill.b > 2.7) st.outline = hex(0x3a2340);
    // The lower bound keeps small text readable: size 10 would give 0.8 and is raised to 1.5,
    // while size 30 gives 2.4.
    st.outlineWidth = std::max(1.5, size * 0.08);
    st.shadow = hex(0x000000, 0.25);
    st.shadowDy = std::max(1.0, size * 0.05);
    return st;
}

// Paints from back to front: shadow, coloured frame, cream inner sheet and two stars. The shadow
// reaches 6 below y + h, so the caller has to leave that room under the panel.
void drawPanel(cairo_t* cr, double x, double y, double w, double h, const Rgba& colour, double radius) {
    roundRect(cr, x, y + 6, w, h, radius);
    setColor(cr, withAlpha(darker(colour, 0.55), 0.9));
    cairo_fill(cr);
    roundRect(cr, x, y, w, h, radius);
    verticalGradient(cr, y, y + h, lighter(colour, 0.35), colour);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, hex(0xffffff));
    cairo_stroke(cr);
    // The frame's width is 8% of the shorter side, 16 for a panel of 200 by 300, and stays at 18
    // from 225 upwards.
    double inset = std::min(18.0, std::min(w, h) * 0.08);
    // Subtracting the inset from the radius keeps the inner corner parallel to the outer one. The
    // minimum of 4 covers small radii, where the difference could become negative.
    roundRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, std::max(4.0, radius - inset));
    verticalGradient(cr, y, y + h, hex(0xfffaf0), hex(0xffeed8));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, withAlpha(darker(colour, 0.2), 0.8));
    cairo_stroke(cr);
    for (double fx : {0.08, 0.92}) {
        // The star's centre and size come from the inset, so it stays on the coloured frame's top
        // strip at any panel size.
        starPath(cr, x + w * fx, y + inset * 0.5 + 2, inset * 0.45, inset * 0.2, 5);
        setColor(cr, hex(0xffe14d));
        cairo_fill(cr);
    }
}

// Draws the base, the face, a gloss and, if given, the caption. Callers that need their own text
// or a coin pass an empty caption and draw on top afterwards.
void drawButton(Canvas& c, const Rgba& base, const std::string& caption, bool pressed) {
    cairo_t* cr = c.cr;
    Rgba colour = pressed ? darker(base, 0.15) : base;
    double depth = pressed ? 2 : std::max(4.0, c.h * 0.08);
    double r = std::min(c.h * 0.42, 40.0);
    // Pressing moves only the face. At a height of 100 the raised face covers 3 to 89 with its
    // base down to 97; pressed, it covers 9 to 95 and the base still ends at 97, so the button
    // does not jump on the screen.
    double x = 3, y = 3 + (pressed ? std::max(4.0, c.h * 0.08) - 2 : 0);
    double w = c.w - 6, h = c.h - 6 - std::max(4.0, c.h * 0.08);
    roundRect(cr, x, y + depth, w, h, r);
    setColor(cr, darker(colour, 0.45));
    cairo_fill(cr);
    roundRect(cr, x, y, w, h, r);
    verticalGradient(cr, y, y + h, lighter(colour, 0.3), darker(colour, 0.05));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, darker(colour, 0.5));
    cairo_stroke(cr);
    roundRect(cr, x + r * 0.5, y + h * 0.08, w - r, h * 0.34, r * 0.5);
    setColor(cr, hex(0xffffff, pressed ? 0.15 : 0.35));
    cairo_fill(cr);
    if (!caption.empty()) {
        TextStyle st = captionStyle(h * 0.56, hex(0xffffff));
        st.outline = darker(colour, 0.55);
        st.family = "Comfortaa";
        // Centred on the face through y, so the caption sinks with it when pressed.
        drawText(cr, caption, c.w / 2.0, y + h / 2.0, st, w - r, h - 8);
    }
}

// The darker disc, set 0.08 r lower, remains visible only as a rim at the bottom and gives the
// coin its thickness. Callers have to allow for that extra reach below r.
void drawCoin(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy + r * 0.08, r, 0, 2 * M_PI);
    setColor(cr, hex(0xb86a0a));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    radialGradient(cr, cx - r * 0.3, cy - r * 0.4, r * 1.5, hex(0xfff3a0), hex(0xf0a818));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.5, r * 0.1));
    setColor(cr, hex(0xb86a0a));
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * M_PI);
    cairo_set_line_width(cr, std::max(1.0, r * 0.07));
    setColor(cr, hex(0xd88a10));
    cairo_stroke(cr);
    starPath(cr, cx, cy, r * 0.45, r * 0.2, 5);
    setColor(cr, hex(0xfff8d0));
    cairo_fill(cr);
}

void drawSparkle(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    // A radius of zero or less draws nothing, so a caller may pass a size that has shrunk away.
    if (r <= 0) return;
    glow(cr, cx, cy, r * 1.2, withAlpha(c, c.a * 0.5));
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r);
    // Both control points of each curve lie at the same spot, 0.12 r from the centre on each axis.
    // That pulls the four sides inwards and leaves four thin points at distance r.
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    cairo_close_path(cr);
    setColor(cr, lighter(c, 0.6));
    cairo_fill(cr);
}

// The five row icons: each its own shape and colour so a glance tells them apart.
void drawGameIcon(cairo_t* cr, const std::string& kind, double cx, double cy, double size, bool pressed) {
    double s = size / 2;
    // Green serves "step" and any unlisted kind. The drawing chain below has its own fallback, the
    // flame, so an unlisted kind gives a flame on a green tile.
    Rgba base = kind == "banana" ? hex(0xffd21e) : kind == "time" ? hex(0x2fc8ff) : kind == "card" ? hex(0xb35cff)
              : kind == "fever" ? hex(0xff3d8b) : hex(0x3ec95a);
    // The halo is drawn before the tile so that it shows only around it, and the brighter base
    // then feeds all the tile's shades.
    if (pressed) {
        glow(cr, cx, cy, s * 1.05, hex(0xffffff, 0.9));
        base = lighter(base, 0.35);
    }
    cairo_save(cr);
    // tile
    roundRect(cr, cx - s * 0.92, cy - s * 0.8 + s * 0.08, s * 1.84, s * 1.68, s * 0.38);
    setColor(cr, darker(base, 0.5));
    cairo_fill(cr);
    // The face sits 0.14 s higher than the dark shape of the same size, which shows below it as an
    // edge: 4.9 for an icon of size 70.
    roundRect(cr, cx - s * 0.92, cy - s * 0.86, s * 1.84, s * 1.68, s * 0.38);
    verticalGradient(cr, cy - s * 0.86, cy + s * 0.82, lighter(base, 0.4), base);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(2.0, s * 0.06));
    setColor(cr, hex(0xffffff));
    cairo_stroke(cr);
    roundRect(cr, cx - s * 0.75, cy - s * 0.78, s * 1.5, s * 0.45, s * 0.22);
    setColor(cr, hex(0xffffff, 0.3));
    cairo_fill(cr);
    // Line widths shrink with the icon but never below 2, so outlines survive at small sizes.
    double ink = std::max(2.0, s * 0.05);
    if (kind == "step") {
        // a sneaker stepping forward, with speed lines
        for (int k = 0; k < 3; ++k)
            capsule(cr, cx - s * 0.78, cy - s * 0.22 + k * s * 0.2, cx - s * 0.5, cy - s * 0.22 + k * s * 0.2, s * 0.07, hex(0xffffff, 0.85));
        cairo_move_to(cr, cx - s * 0.45, cy + s * 0.3);
        cairo_line_to(cr, cx - s * 0.38, cy - s * 0.38);
        cairo_curve_to(cr, cx - s * 0.15, cy - s * 0.42, cx - s * 0.02, cy - s * 0.2, cx + s * 0.22, cy - s * 0.12);
        cairo_curve_to(cr, cx + s * 0.7, cy - s * 0.05, cx + s * 0.75, cy + s * 0.22, cx + s * 0.68, cy + s * 0.3);
        cairo_close_path(cr);
        setColor(cr, hex(0xffffff));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, ink * 1.4);
        setColor(cr, darker(base, 0.6));
        cairo_stroke(cr);
        roundRect(cr, cx - s * 0.5, cy + s * 0.24, s * 1.22, s * 0.18, s * 0.08);
        setColor(cr, hex(0xff4f6d));
        cairo_fill_preserve(cr);
        // The line width is still the one set for the upper part of the shoe, so both outlines
        // match.
        setColor(cr, darker(base, 0.6));
        cairo_stroke(cr);
        for (int k = 0; k < 3; ++k)
            capsule(cr, cx - s * 0.2 + k * s * 0.14, cy - s * 0.28 + k * s * 0.04, cx - s * 0.08 + k * s * 0.14, cy - s * 0.08 + k * s * 0.04, s * 0.06, hex(0x2f9a4a));
    } else if (kind == "banana") {
        cairo_move_to(cr, cx - s * 0.6, cy - s * 0.25);
        cairo_curve_to(cr, cx - s * 0.45, cy + s * 0.55, cx + s * 0.45, cy + s * 0.6, cx + s * 0.62, cy - s * 0.35);
        cairo_curve_to(cr, cx + s * 0.3, cy + s * 0.2, cx - s * 0.25, cy + s * 0.2, cx - s * 0.6, cy - s * 0.25);
        cairo_close_path(cr);
        // The fill is paler than the tile, and the brown outline separates the two yellows.
        setColor(cr, hex(0xfff36a));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, ink);
        setColor(cr, hex(0x8a5a0a));
        cairo_stroke(cr);
        capsule(cr, cx + s * 0.6, cy - s * 0.34, cx + s * 0.68, cy - s * 0.5, s * 0.1, hex(0x6a4a0a));
        // a warning mark: this one hurts
        cairo_arc(cr, cx - s * 0.5, cy - s * 0.5, s * 0.2, 0, 2 * M_PI);
        setColor(cr, hex(0xf2474b));
        cairo_fill(cr);
        capsule(cr, cx - s * 0.5, cy - s * 0.6, cx - s * 0.5, cy - s * 0.47, s * 0.06, hex(0xffffff));
        cairo_arc(cr, cx - s * 0.5, cy - s * 0.38, s * 0.035, 0, 2 * M_PI);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    } else if (kind == "time") {
        cairo_arc(cr, cx, cy + s * 0.02, s * 0.52, 0, 2 * M_PI);
        setColor(cr, hex(0xffffff));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, s * 0.09);
        setColor(cr, hex(0x1a5a9a));
        cairo_stroke(cr);
        // Both hands start at the dial's centre, which lies 0.02 s below the icon's.
        capsule(cr, cx, cy + s * 0.02, cx, cy - s * 0.32, s * 0.08, hex(0x1a5a9a));
        capsule(cr, cx, cy + s * 0.02, cx + s * 0.25, cy + s * 0.12, s * 0.08, hex(0x1a5a9a));
        TextStyle st = captionStyle(s * 0.5, hex(0xffe14d));
        st.family = "Comfortaa";
        drawText(cr, "+1", cx + s * 0.5, cy - s * 0.52, st);
    } else if (kind == "card") {
        // Draws the yellow card on the left first and the white one on the right over it. Each
        // turns around its own shifted centre, so the translation has to come before the rotation.
        for (int k = -1; k <= 1; k += 2) {
            cairo_save(cr);
            cairo_translate(cr, cx + k * s * 0.12, cy);
            cairo_rotate(cr, k * 0.22);
            roundRect(cr, -s * 0.32, -s * 0.5, s * 0.64, s * 0.92, s * 0.1);
            setColor(cr, k < 0 ? hex(0xffe680) : hex(0xffffff));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, ink);
            setColor(cr, hex(0x4a1a7a));
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        starPath(cr, cx + s * 0.12, cy - s * 0.05, s * 0.24, s * 0.1, 5, 0.05);
        setColor(cr, hex(0xff5fa2));
        cairo_fill(cr);
    } else {  // fever: a flame with a star
        // The outline starts and ends at the bottom middle: up the left side to the tip, through a
        // dip to a lower second tip, and down the right side.
        cairo_move_to(cr, cx, cy + s * 0.62);
        cairo_curve_to(cr, cx - s * 0.6, cy + s * 0.55, cx - s * 0.55, cy - s * 0.1, cx - s * 0.15, cy - s * 0.62);
        cairo_curve_to(cr, cx - s * 0.1, cy - s * 0.25, cx + s * 0.1, cy - s * 0.3, cx + s * 0.18, cy - s * 0.45);
        cairo_curve_to(cr, cx + s * 0.55, cy - s * 0.05, cx + s * 0.6, cy + s * 0.55, cx, cy + s * 0.62);
        cairo_close_path(cr);
        verticalGradient(cr, cy - s * 0.6, cy + s * 0.6, hex(0xfff36a), hex(0xff6a1a));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, ink);
        setColor(cr, hex(0xffffff));
        cairo_stroke(cr);
        starPath(cr, cx, cy + s * 0.2, s * 0.22, s * 0.1, 5);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawItem(cairo_t* cr, const std::string& kind, int level, double cx, double cy, double size, bool letter) {
    double s = size / 2;
    static const unsigned kLevelColours[5] = {0x9aa0b0, 0x3ec95a, 0x3b8cff, 0xff9a2e, 0xff4f6d};
    // Levels below 0 use the grey entry and levels above 4 the red one.
    Rgba colour = hex(kLevelColours[std::max(0, std::min(4, level))]);
    // Level 0 stands for an empty slot: no glow, no letter, and the fill helper below paints every
    // part grey.
    bool empty = level == 0;
    Rgba ink = hex(0x3a2340);
    double lw = std::max(2.0, s * 0.06);
    if (!empty) glow(cr, cx, cy, s * 0.95, withAlpha(lighter(colour, 0.3), 0.5));
    cairo_save(cr);
    // Fills and outlines the current path, then leaves it empty for the next part. Callers just
    // build a shape and name its colour; the empty look is decided here, so the branches need no
    // test for parts drawn this way.
    auto fill = [&](const Rgba& c) {
        setColor(cr, empty ? hex(0x6a6a80, 0.55) : c);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, lw);
        setColor(cr, empty ? hex(0x4a4a60, 0.6) : ink);
        cairo_stroke(cr);
    };
    if (kind == "hat") {
        // The brim comes first, so that the crown drawn next covers its back half.
        ellipse(cr, cx, cy + s * 0.3, s * 0.8, s * 0.2);
        fill(darker(colour, 0.2));
        roundRect(cr, cx - s * 0.45, cy - s * 0.55, s * 0.9, s * 0.85, s * 0.2);
        fill(colour);
        cairo_rectangle(cr, cx - s * 0.45, cy + s * 0.05, s * 0.9, s * 0.15);
        fill(hex(0xffffff));
    } else if (kind == "glasses") {
        for (int side : {-1, 1}) {
            roundRect(cr, cx + side * s * 0.42 - s * 0.34, cy - s * 0.22, s * 0.68, s * 0.48, s * 0.2);
            fill(darker(colour, 0.3));
        }
        // capsule() takes its colour directly and bypasses the fill helper, so the empty case has
        // to be handled here.
        capsule(cr, cx - s * 0.1, cy - s * 0.1, cx + s * 0.1, cy - s * 0.1, s * 0.08, empty ? hex(0x6a6a80, 0.6) : ink);
        if (!empty) {
            for (int side : {-1, 1}) {
                capsule(cr, cx + side * s * 0.5, cy - s * 0.1, cx + side * s * 0.3, cy + s * 0.05, s * 0.05, hex(0xffffff, 0.8));
            }
        }
    } else if (kind == "stick") {
        // A nested save limits the tilt of 0.5 radians to the stick.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, 0.5);
        if (!empty) glow(cr, 0, -s * 0.1, s * 0.7, withAlpha(lighter(colour, 0.5), 0.8));
        roundRect(cr, -s * 0.14, -s * 0.8, s * 0.28, s * 1.3, s * 0.14);
        fill(lighter(colour, 0.3));
        roundRect(cr, -s * 0.16, s * 0.4, s * 0.32, s * 0.4, s * 0.08);
        fill(hex(0x4a4a5a));
        cairo_restore(cr);
    } else {  // shoes
        cairo_move_to(cr, cx - s * 0.7, cy + s * 0.35);
        cairo_line_to(cr, cx - s * 0.6, cy - s * 0.35);
        cairo_curve_to(cr, cx - s * 0.3, cy - s * 0.35, cx - s * 0.1, cy - s * 0.1, cx + s * 0.25, cy - s * 0.05);
        cairo_curve_to(cr, cx + s * 0.75, cy + s * 0.0, cx + s * 0.8, cy + s * 0.3, cx + s * 0.7, cy + s * 0.35);
        cairo_close_path(cr);
        fill(colour);
        // The sole is drawn over the shoe's lower edge and hides the outline there.
        roundRect(cr, cx - s * 0.75, cy + s * 0.28, s * 1.55, s * 0.2, s * 0.08);
        fill(hex(0xffffff));
        for (int k = 0; k < 3; ++k) capsule(cr, cx - s * 0.35 + k * s * 0.15, cy - s * 0.25, cx - s * 0.25 + k * s * 0.15, cy - s * 0.05, s * 0.05, hex(0xffffff));
    }
    cairo_restore(cr);
    if (letter && !empty && level > 0) {
        // The level is the index, so 1 gives D and 4 gives A, and anything higher also gives A.
        // The first character only fills position 0, which the test above keeps out.
        const char* letters = "?DCBA";
        TextStyle st = captionStyle(s * 0.55, hex(0xffffff));
        st.outline = darker(colour, 0.5);
        drawText(cr, std::string(1, letters[std::min(4, level)]), cx + s * 0.62, cy + s * 0.62, st);
    }
}

// Returns the folder right after the prefix: "localizedImg/XX/a.png" gives "XX". Paths outside the
// prefix count as "US", and a path with no further slash gives an empty string.
std::string languageFolder(const std::string& path) {
    const std::string prefix = "localizedImg/";
    // compare() with a length also copes with a path shorter than the prefix: it then compares
    // what is there and reports a difference.
    if (path.compare(0, prefix.size(), prefix) != 0) return "US";
    std::string rest = path.substr(prefix.size());
    size_t slash = rest.find('/');
    return slash == std::string::npos ? "" : rest.substr(0, slash);
}

std::string pangoLanguage(const std::string& folder) {
    return gameLanguageOfFolder(folder.c_str()).shaping;
}

void registerUiDrawers() {
    // The reference matters: the entries have to land in the shared table, and a copy would be
    // lost at the end of this function.
    auto& d = drawers();
    d["shade"] = shade;
    d["panel"] = panel;
    d["board"] = board;
    d["plate"] = plate;
    // The drawers share one signature without a pressed flag. These small lambdas fix the flag, so
    // the raised and pressed entries run the same code and cannot drift apart.
    d["button"] = [](Canvas& c, const ManifestEntry& e) { button(c, e, false); };
    d["button_on"] = [](Canvas& c, const ManifestEntry& e) { button(c, e, true); };
    d["round_button"] = [](Canvas& c, const ManifestEntry& e) { roundButton(c, e, false); };
    d["round_button_on"] = [](Canvas& c, const ManifestEntry& e) { roundButton(c, e, true); };
    d["caption"] = caption;
    d["coin"] = coin;
    d["coin_bar"] = coinBar;
    d["check"] = check;
    d["lang_button"] = languageButton;
    // No pressed variant is needed here, because localised() reads the state from the file name.
    d["loc"] = localised;
    d["dot"] = dot;
    d["grade"] = grade;
    d["item"] = item;
    d["item_frame"] = itemFrame;
    d["icon"] = icon;
    d["gauge"] = gauge;
    d["gauge_back"] = gaugeBack;
    d["bar_back"] = barBack;
    d["digit_strip"] = digitStrip;
    d["arrow"] = arrow;
    d["dpad"] = dpad;
    d["speech_box"] = speechBox;
    d["reward_box"] = rewardBox;
    d["logo"] = logo;
    d["lv_mark"] = lvMark;
    d["price_button"] = priceButton;
    d["ribbon"] = ribbon;
}

}  // namespace assetgen

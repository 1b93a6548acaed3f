// Scenery and effects: stages, lights, bursts, cards, characters and the gacha machine.
#include <cmath>

#include "data/SpriteCatalogue.h"
#include "tools/assetgen/Drawers.h"
#include "tools/assetgen/Figure.h"

namespace assetgen {

namespace {

// Indexed by card number minus one, so the order must follow the card numbers. danceCard checks
// for 1 to 24 before it reads here and uses its own title for other numbers.
const char* const kCardTitles[24] = {
    "REVERSE\nRUNNING MAN", "T STEP", "KICK", "CRAB", "SLIDE", "SPIN", "TURN", "T STEP\nHOPPING",
    "G STEP", "BUMP", "TWIST", "CIRCLE STEP", "X STEP", "JUMPING\nHEEL", "SCISSORS\nSTEP", "RUB STEP",
    "REVERSE\nSTEP", "EXTENSION", "TWIRL", "POSE", "COSSACK", "FUNKY1", "FUNKY2", "TAMBOURINE\nDANCE",
};

// Colours of a card's style family, by card number (1-based; 0 = the basic dance).
Rgba familyColour(int number) {
    // The bounds are on the zero-based id, so in card numbers the families are up to 8, 9 to 17,
    // 18 to 20, 21 to 23, and 24 upwards. Number 0 gives id -1 and shares the first colour. The
    // firstCard table in cardBack relies on these same bounds.
    int id = number - 1;
    if (id < 8) return hex(0x3b8cff);
    if (id <= 16) return hex(0xff5fa2);
    if (id <= 19) return hex(0x9b5cff);
    if (id <= 22) return hex(0x20c4a0);
    return hex(0xff9a2e);
}

// The tier is compared as text, so L1 and any unknown tier both end in the last colour.
Rgba tierColour(const std::string& tier) {
    if (tier == "L4") return hex(0xffc21a);
    if (tier == "L3") return hex(0xff8a2e);
    if (tier == "L2") return hex(0x3ec95a);
    return hex(0xaab8d0);
}

// Shared ground of the backdrop kinds other than filler. The gradient is painted over the whole
// canvas first, so whatever a caller wants on top or cut out has to come after this call.
void stageBackdrop(cairo_t* cr, double w, double h, const Rgba& top, const Rgba& bottom, int frame, bool spots) {
    verticalGradient(cr, 0, h, top, bottom);
    cairo_paint(cr);
    // far lights twinkling: frame 2 lights the other half
    for (int k = 0; k < 40; ++k) {
        // The remainders scatter the lights without a random source, so each light stands in the
        // same place in every frame and just its brightness changes. With w = 720, light 8 lands
        // at 778.4 - 720 = 58.4. The lights stay in the upper 55% of the height.
        double x = std::fmod(k * 97.3, w), y = std::fmod(k * 53.7, h * 0.55);
        bool lit = (k + frame) % 2 == 0;
        glow(cr, x, y, lit ? 10 : 5, withAlpha(hue(k / 40.0, 0.4, 1.0), lit ? 0.8 : 0.35));
    }
    if (spots) {
        for (int k = 0; k < 5; ++k) {
            double x = w * (0.1 + 0.2 * k);
            // Neighbouring spots lean opposite ways and the next frame mirrors them all. On a 720
            // wide canvas a beam's foot moves between 36 left and 36 right of its lamp.
            double swing = (frame % 2 ? 1 : -1) * (k % 2 ? 1 : -1) * w * 0.05;
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x + swing - w * 0.09, h * 0.75);
            cairo_line_to(cr, x + swing + w * 0.09, h * 0.75);
            cairo_close_path(cr);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h * 0.75);
            Rgba c = hue(0.1 * k + 0.05 * frame, 0.5, 1.0);
            cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.28);
            cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            // The context keeps its own reference to the pattern after cairo_set_source, so
            // dropping ours here frees nothing still in use. The other gradients built by hand in
            // these drawers follow the same pattern of create, set, fill, destroy.
            cairo_pattern_destroy(p);
        }
    }
}

// Argument 0 picks the scene and argument 1 the frame. The filler and loading kinds paint
// everything themselves and return early; the rest choose two colours, share stageBackdrop and
// then add their extras. An unknown kind gets the default purple stage with spots.
void backdrop(Canvas& c, const ManifestEntry& e) {
    std::string kind = arg(e, 0);
    int frame = static_cast<int>(argNumber(e, 1, 1));
    cairo_t* cr = c.cr;
    if (kind == "filler") {
        // Centred on the design area: on a tall phone the band above it shows rows up
        // to (h - 1280) / 2 of this picture, the band below it the rows past
        // (h + 1280) / 2. Above, the dark of the house with far lights; below, the
        // stage floor running on from the screens' lower edge (the menu's stage
        // lip ends in the floor's first colour) to the edge of the glass.
        const double floorTop = (c.h + 1280) / 2.0;
        // With a canvas 1600 high, floorTop is (1600 + 1280) / 2 = 1440, which leaves 160 for the
        // floor. The dark gradient covers the full height and the floor is then painted over its
        // lower end.
        verticalGradient(cr, 0, c.h, hex(0x1c0c3c), hex(0x140828));
        cairo_paint(cr);
        for (int k = 0; k < 60; ++k) {
            // The height wraps at floorTop and not at the canvas height, so star centres stay
            // above the floor.
            double x = std::fmod(k * 131.7, c.w), y = std::fmod(k * 211.3, floorTop);
            starPath(cr, x, y, 8, 3, 4);
            setColor(cr, hex(0xffffff, 0.22));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, floorTop, c.w, c.h - floorTop);
        verticalGradient(cr, floorTop, c.h, hex(0x2a1450), hex(0x12062a));
        cairo_fill(cr);
        // boards of the floor, running towards the stage
        cairo_save(cr);
        // The clip holds until the restore below and serves two steps: it trims the outer boards,
        // which run up to 1800 from the middle, and it cuts off the upper half of the footlight
        // glows so that they spill downwards.
        cairo_rectangle(cr, 0, floorTop, c.w, c.h - floorTop);
        cairo_clip(cr);
        cairo_set_line_width(cr, 2);
        for (int k = -12; k <= 12; ++k) {
            // Boards stand 60 apart at the stage edge and 150 apart at the bottom, so they spread
            // towards the viewer.
            cairo_move_to(cr, c.w / 2.0 + k * 60, floorTop);
            cairo_line_to(cr, c.w / 2.0 + k * 150, c.h);
        }
        // The position moves by the old step before the step grows, so the cross lines fall 24,
        // 54, 94.5 and about 149 below the floor's edge. The widening gaps give the perspective.
        for (double y = floorTop + 24, step = 30; y < c.h; y += step, step *= 1.35) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, c.w, y);
        }
        // All the boards and cross lines are one path stroked once, so the translucent colour does
        // not double where they cross.
        setColor(cr, hex(0x9a6ae0, 0.16));
        cairo_stroke(cr);
        // the footlights' glow spilling over the edge of the stage
        for (int k = 0; k < 10; ++k) {
            // Ten glows 72 apart span 720 around the centre, whatever the canvas width. On a 720
            // wide canvas they have the same x positions and hues as the lamps in footlights, the
            // first at 36, so the two loops need to change together.
            double x = c.w / 2.0 - 360 + 72 * (k + 0.5);
            glow(cr, x, floorTop, 46, withAlpha(hue(k / 10.0, 0.5, 1.0), 0.22));
        }
        cairo_restore(cr);
        return;
    }
    if (kind == "loading") {
        stageBackdrop(cr, c.w, c.h, hex(0xff8ac8), hex(0x6a3ad8), frame, true);
        for (int k = 0; k < 14; ++k) {
            // The 14 wedges start about 0.45 radians apart and are 0.12 wide, which leaves wide
            // gaps. Each frame turns the whole fan by 0.11, about a quarter of that spacing.
            double a = k * 2 * M_PI / 14 + frame * 0.11;
            cairo_move_to(cr, c.w / 2.0, c.h * 0.62);
            cairo_arc(cr, c.w / 2.0, c.h * 0.62, c.h, a, a + 0.12);
            cairo_close_path(cr);
            setColor(cr, hex(0xffffff, 0.07));
            cairo_fill(cr);
        }
        ellipse(cr, c.w / 2.0, c.h * 0.94, c.w * 0.75, c.h * 0.14);
        verticalGradient(cr, c.h * 0.8, c.h, hex(0xffd0e8), hex(0xc070d0));
        cairo_fill(cr);
        return;
    }
    bool fever = kind == "fever";
    // These are the colours of the game stage and the fallback for any kind not matched below.
    Rgba top = hex(0x1a0a48), bottom = hex(0x5a2a9a);
    if (fever) { top = hex(0x5a0a3a); bottom = hex(0xff4a8a); }
    if (kind == "menu") { top = hex(0x2a1a6a); bottom = hex(0xd06ab0); }
    if (kind == "book") { top = hex(0x3a1a5a); bottom = hex(0x8a4aa0); }
    if (kind == "upgrade") { top = hex(0x0a1a4a); bottom = hex(0x3a6ad0); }
    stageBackdrop(cr, c.w, c.h, top, bottom, frame, kind != "book");
    if (kind == "menu" || kind == "game") {
        // The stage screens stand this picture 110 points below the design area, where
        // the margin filler's stage floor is to show on a tall phone: that part stays clear.
        cairo_save(cr);
        // The clear operator erases to transparent where normal drawing could just cover. It has
        // to run after stageBackdrop has painted, and the save and restore keep it from affecting
        // later drawing.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, 0, c.h - 110, c.w, 110);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (fever) {
        for (int k = 0; k < 16; ++k) {
            // A frame turns the 16 rays by 0.2 radians, about half their spacing of 0.39, so the
            // rays of one frame fall mostly in the gaps of the one before.
            double a = k * 2 * M_PI / 16 + frame * 0.2;
            cairo_move_to(cr, c.w / 2.0, c.h * 0.45);
            cairo_arc(cr, c.w / 2.0, c.h * 0.45, c.h, a, a + 0.15);
            cairo_close_path(cr);
            setColor(cr, withAlpha(hue(k / 16.0), 0.12));
            cairo_fill(cr);
        }
    }
    if (kind == "book") {
        for (int k = 0; k < 12; ++k) {
            // Heart centres are kept between 15% and 85% of the height.
            double x = std::fmod(k * 173.0, c.w), y = c.h * 0.15 + std::fmod(k * 389.0, c.h * 0.7);
            heartPath(cr, x, y, 14);
            setColor(cr, hex(0xffffff, 0.08));
            cairo_fill(cr);
        }
    }
}

void lightCone(Canvas& c, const ManifestEntry& e) {
    double t = frameTime(e, 0, 1);
    for (int k = -1; k <= 1; ++k) {
        // Each cone's half width swings between 11% and 21% of the canvas. Adding k shifts the
        // three cones by one radian each, so they do not widen together.
        double spread = c.w * (0.16 + 0.05 * std::sin(t * 2 * M_PI + k));
        double x = c.w / 2.0 + k * c.w * 0.28;
        cairo_move_to(c.cr, x - 20, 0);
        cairo_line_to(c.cr, x + 20, 0);
        cairo_line_to(c.cr, x + spread, c.h);
        cairo_line_to(c.cr, x - spread, c.h);
        cairo_close_path(c.cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
        Rgba col = hue(0.12 + 0.3 * k + t, 0.35, 1.0);
        cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0.0);
        cairo_set_source(c.cr, p);
        cairo_fill(c.cr);
        cairo_pattern_destroy(p);
    }
}

// Two still frames taken from an eight-frame loop: frame 1 shows loop pose 0 and any other frame
// shows pose 3 with another mouth. The cat and the yam have their own loops and colours; any other
// name gets loop 0 and the default look.
void buddy(Canvas& c, const ManifestEntry& e) {
    std::string who = arg(e, 0, "tiko");
    int frame = static_cast<int>(argNumber(e, 1, 1));
    FigureLook look;
    Pose pose = loopPose(who == "cat" ? 1 : who == "yam" ? 3 : 0, frame == 1 ? 0 : 3, 8);
    if (who == "cat") { look.species = Species::Cat; look.fur = hex(0xb8c0d8); look.outfit = hex(0xff5fa2); }
    if (who == "yam") { look.species = Species::Yam; look.fur = hex(0xc07ad8); look.outfit = hex(0xffd33d); }
    pose.mouth = frame == 1 ? 0 : 1;
    drawFigure(c.cr, c.w / 2.0, c.h - 6, c.h * 0.92, pose, look);
}

// Frame 1 is narrower and brighter, with a half width of 42% and a peak alpha of 0.4, against 48%
// and 0.3 otherwise. The cone is 80 wide at y = 0 and widest at the canvas bottom. Its gradient
// runs upwards, so it is strongest at the narrow end and fades out at the wide one, where the
// separate ellipse gives the light on the floor.
void spotlight(Canvas& c, const ManifestEntry& e) {
    bool fever = arg(e, 0) == "fever";
    int frame = static_cast<int>(argNumber(e, 1, 1));
    double spread = c.w * (frame == 1 ? 0.42 : 0.48);
    cairo_move_to(c.cr, c.w / 2.0 - 40, 0);
    cairo_line_to(c.cr, c.w / 2.0 + 40, 0);
    cairo_line_to(c.cr, c.w / 2.0 + spread, c.h);
    cairo_line_to(c.cr, c.w / 2.0 - spread, c.h);
    cairo_close_path(c.cr);
    // the cone is drawn with its wide end up; the screen stands it on the floor
    cairo_pattern_t* p = cairo_pattern_create_linear(0, c.h, 0, 0);
    Rgba col = fever ? hue(frame * 0.4) : hex(0xfff4c0);
    cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, frame == 1 ? 0.4 : 0.3);
    cairo_set_source(c.cr, p);
    cairo_fill(c.cr);
    cairo_pattern_destroy(p);
    // the pool of light on the floor, where the cone stands
    ellipse(c.cr, c.w / 2.0, c.h * 0.93, c.w * 0.42, c.h * 0.06);
    setColor(c.cr, withAlpha(col, 0.3));
    cairo_fill(c.cr);
}

void marquee(Canvas& c, const ManifestEntry& e) {
    bool fever = arg(e, 0) == "fever";
    int frame = static_cast<int>(argNumber(e, 1, 1));
    cairo_t* cr = c.cr;
    // a truss of bulbs across the stage
    roundRect(cr, 10, c.h * 0.35, c.w - 20, c.h * 0.3, c.h * 0.15);
    verticalGradient(cr, c.h * 0.35, c.h * 0.65, hex(0x6a4a9a, 0.9), hex(0x2a1a4a, 0.9));
    cairo_fill(cr);
    int bulbs = 18;
    for (int k = 0; k < bulbs; ++k) {
        // Dividing by one less than the number of bulbs puts the first and the last exactly 30
        // from the edges.
        double x = 30 + k * (c.w - 60) / (bulbs - 1.0);
        bool lit = (k + frame) % 2 == 0;
        Rgba col = fever ? hue(k / 18.0 + frame * 0.1) : (k % 3 == 0 ? hex(0xffe14d) : k % 3 == 1 ? hex(0xff7ac0) : hex(0x7ad8ff));
        // The glow goes down before the bulb so that the bulb's disc stays crisp on top. Lit and
        // unlit bulbs swap when the frame number goes from odd to even.
        if (lit) glow(cr, x, c.h * 0.5, 26, withAlpha(col, 0.75));
        cairo_arc(cr, x, c.h * 0.5, 9, 0, 2 * M_PI);
        setColor(cr, lit ? lighter(col, 0.5) : darker(col, 0.45));
        cairo_fill(cr);
    }
}

void floorGlow(Canvas& c, const ManifestEntry& e) {
    bool fever = arg(e, 0) == "fever";
    double t = frameTime(e, 1, 2);
    // Swings between 0.5 and 1.0, so the light shrinks to half its full radius but does not
    // vanish.
    double pulse = 0.75 + 0.25 * std::sin(t * 2 * M_PI);
    cairo_save(c.cr);
    cairo_translate(c.cr, c.w / 2.0, c.h * 0.5);
    // Squashes the circles below into flat ellipses. The stroke is made under the same scale, so
    // the ring's line is 10 thick at its sides and 3 at its top and bottom, as a ring lying on a
    // floor would look.
    cairo_scale(c.cr, 1.0, 0.3);
    Rgba col = fever ? hue(t) : hex(0xffe9a0);
    glow(c.cr, 0, 0, c.w * 0.48 * pulse, withAlpha(col, 0.75));
    cairo_arc(c.cr, 0, 0, c.w * 0.36 * pulse, 0, 2 * M_PI);
    cairo_set_line_width(c.cr, 10);
    setColor(c.cr, withAlpha(lighter(col, 0.4), 0.6));
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
}

void topLights(Canvas& c, const ManifestEntry& e) {
    bool fever = arg(e, 0) == "fever";
    int frame = static_cast<int>(argNumber(e, 1, 1));
    int count = static_cast<int>(argNumber(e, 2, 3));
    cairo_t* cr = c.cr;
    int lamps = 6;
    for (int k = 0; k < lamps; ++k) {
        double x = c.w * (k + 0.5) / lamps;
        // One full swing is spread over count frames, so the frame after the last would equal
        // frame 1 and the loop closes. Adding k sets each lamp one radian apart from its
        // neighbour, and 0.35 radians is the furthest tilt.
        double swing = std::sin((frame - 1) * 2 * M_PI / count + k) * 0.35;
        Rgba col = fever ? hue(k / 6.0 + frame * 0.15) : (k % 2 ? hex(0xfff0a0) : hex(0xa0e8ff));
        cairo_save(cr);
        cairo_translate(cr, x, 20);
        cairo_rotate(cr, swing);
        cairo_move_to(cr, -12, 0);
        cairo_line_to(cr, 12, 0);
        cairo_line_to(cr, 70, c.h - 20);
        cairo_line_to(cr, -70, c.h - 20);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
        cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0.5);
        cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The housing covers the beam's narrow start, and the glow then goes over the housing as
        // its lens. All three turn together around the lamp's pivot.
        roundRect(cr, -18, -14, 36, 22, 6);
        setColor(cr, hex(0x2a2a3a));
        cairo_fill(cr);
        glow(cr, 0, 8, 22, withAlpha(col, 0.9));
        cairo_restore(cr);
    }
}

void stage(Canvas& c, const ManifestEntry& e) {
    std::string kind = arg(e, 0);
    cairo_t* cr = c.cr;
    bool fever = kind == "fever";
    Rgba floorTop = fever ? hex(0xff7ab8) : kind == "collection" ? hex(0x7a5ad8) : hex(0x8a5ae0);
    // Without fever, the floor ends in the same dark purple as the lip in stageFront and the start
    // of the filler floor in backdrop, so a change to one of them shows as a seam beside the
    // others.
    Rgba floorBottom = fever ? hex(0x8a1a6a) : hex(0x2a1450);
    // the floor, a wide rounded platform
    cairo_move_to(cr, 0, c.h * 0.18);
    cairo_curve_to(cr, c.w * 0.3, c.h * 0.06, c.w * 0.7, c.h * 0.06, c.w, c.h * 0.18);
    cairo_line_to(cr, c.w, c.h);
    cairo_line_to(cr, 0, c.h);
    cairo_close_path(cr);
    verticalGradient(cr, c.h * 0.06, c.h, floorTop, floorBottom);
    cairo_fill(cr);
    // tiles in perspective
    cairo_set_line_width(cr, 2);
    for (int k = -6; k <= 6; ++k) {
        cairo_move_to(cr, c.w / 2.0 + k * 30, c.h * 0.12);
        cairo_line_to(cr, c.w / 2.0 + k * 150, c.h);
        setColor(cr, hex(0xffffff, 0.12));
        cairo_stroke(cr);
    }
    for (int r = 0; r < 6; ++r) {
        // The squared part widens the gaps towards the viewer: the rows fall at 0.2, 0.285, 0.42,
        // 0.605 and 0.84 of the height.
        double y = c.h * (0.2 + r * r * 0.025 + r * 0.06);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, c.w, y);
        setColor(cr, hex(0xffffff, 0.1));
        cairo_stroke(cr);
    }
    // rim lights along the edge
    for (int k = 0; k < 14; ++k) {
        double x = c.w * (k + 0.5) / 14;
        // The sine follows the curved edge of the platform closely. At the ends both stand at 0.18
        // of the height, and in the middle the curve reaches 0.25 * 0.18 + 0.75 * 0.06 = 0.09, the
        // same as 0.18 - 0.09 here.
        double y = c.h * 0.18 - std::sin(M_PI * (k + 0.5) / 14) * c.h * 0.09;
        glow(cr, x, y, 16, fever ? withAlpha(hue(k / 14.0), 0.9) : hex(0xfff0a0, 0.8));
    }
}

void sideLight(Canvas& c, const ManifestEntry& e) {
    int frame = static_cast<int>(argNumber(e, 0, 1));
    cairo_t* cr = c.cr;
    double angle = frame == 1 ? 0.25 : 0.05;
    cairo_save(cr);
    cairo_translate(cr, c.w * 0.3, 40);
    // With y growing downwards, the negative angle swings the foot of the beam to the right. Frame
    // 1 swings it further than the other frame, and the lamp turns with it because it is drawn
    // before the restore.
    cairo_rotate(cr, -angle);
    cairo_move_to(cr, -14, 0);
    cairo_line_to(cr, 14, 0);
    cairo_line_to(cr, 90, c.h - 40);
    cairo_line_to(cr, -60, c.h - 40);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.7, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.7, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    roundRect(cr, -26, -26, 52, 40, 10);
    setColor(cr, hex(0x3a3a4a));
    cairo_fill(cr);
    glow(cr, 0, 10, 34, hex(0xfff4c0, 0.95));
    cairo_restore(cr);
}

void burst(Canvas& c, const ManifestEntry& e) {
    std::string colour = arg(e, 0, "white");
    double t = frameTime(e, 1, 2);
    cairo_t* cr = c.cr;
    double cx = c.w / 2.0, cy = c.h / 2.0, R = c.w * 0.48;
    double r = R * (0.35 + 0.65 * t);
    double alpha = 1.0 - t * 0.8;
    // The word rainbow is handled here and does not reach palette. Its spokes get a hue each
    // further down; other colours use one colour for all spokes.
    Rgba col = colour == "rainbow" ? hue(t) : palette(colour);
    glow(cr, cx, cy, r * 0.8, withAlpha(lighter(col, 0.3), alpha * 0.8));
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_line_width(cr, std::max(2.0, R * 0.09 * (1 - t)));
    setColor(cr, withAlpha(lighter(col, 0.4), alpha));
    cairo_stroke(cr);
    for (int k = 0; k < 8; ++k) {
        double a = k * M_PI / 4 + t * 0.6;
        double r1 = r * 0.75, r2 = r * 1.05;
        Rgba rc = colour == "rainbow" ? hue(k / 8.0 + t) : col;
        capsule(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1, cx + std::cos(a) * r2, cy + std::sin(a) * r2, R * 0.07 * (1 - t * 0.6), withAlpha(lighter(rc, 0.3), alpha));
    }
    for (int k = 0; k < 5; ++k) {
        // A step of 1.26 is about a fifth of a full turn, so the five sparkles stand evenly around
        // the ring.
        double a = k * 1.26 + 0.4;
        drawSparkle(cr, cx + std::cos(a) * r * 0.9, cy + std::sin(a) * r * 0.9, R * 0.12 * (1 - t * 0.5), withAlpha(hex(0xffffff), alpha));
    }
}

void ring(Canvas& c, const ManifestEntry& e) {
    double t = frameTime(e, 1, 2);
    Rgba col = palette(arg(e, 0, "yellow"));
    double R = c.w * 0.48;
    cairo_save(c.cr);
    cairo_translate(c.cr, c.w / 2.0, c.h / 2.0);
    cairo_scale(c.cr, 1.0, 0.55);
    for (int k = 0; k < 3; ++k) {
        double r = R * (0.3 + 0.25 * k + 0.3 * t);
        // The largest circle would outgrow the canvas late in the animation: for k = 2 and t = 1
        // the radius is 1.1 R, so it is held at R once t passes two thirds.
        cairo_arc(c.cr, 0, 0, std::min(R, r), 0, 2 * M_PI);
        cairo_set_line_width(c.cr, 12 - k * 3);
        setColor(c.cr, withAlpha(lighter(col, 0.3 * k), 0.8 * (1 - t * 0.7)));
        cairo_stroke(c.cr);
    }
    cairo_restore(c.cr);
}

void sparkle(Canvas& c, const ManifestEntry& e) {
    Rgba col = palette(arg(e, 0, "yellow"));
    double t = frameTime(e, 1, 2);
    int n = static_cast<int>(argNumber(e, 2, 1));
    // With a count of one or none there is no animation, so a single large, still sparkle fills
    // the picture and t goes unused.
    if (n <= 1) {
        drawSparkle(c.cr, c.w / 2.0, c.h / 2.0, std::min(c.w, c.h) * 0.45, col);
        return;
    }
    for (int k = 0; k < 7; ++k) {
        // The seven sparkles run a seventh of a cycle apart. The size follows half a sine wave and
        // is zero at both ends of the phase, so the wrap from 1 back to 0 does not show as a jump.
        // The extra 1 added to the size keeps it above zero.
        double phase = std::fmod(t + k / 7.0, 1.0);
        double size = std::sin(phase * M_PI);
        double a = k * 2.4;
        double x = c.w / 2.0 + std::cos(a) * c.w * 0.32, y = c.h / 2.0 + std::sin(a) * c.h * 0.32;
        drawSparkle(c.cr, x, y, std::min(c.w, c.h) * 0.16 * size + 1, withAlpha(k % 2 ? hex(0xffffff) : col, 0.95));
    }
}

// The best-score badge: its caption with sparkles turning around it, one frame of n.
// The result puts the badge's centre just below the score board's top edge, so the
// caption stands in the upper half, on the edge rather than across it.
void bestBadge(Canvas& c, const ManifestEntry& e) {
    double t = frameTime(e, 0, 1);
    const double cy = c.h * 0.27;
    // The caption's fill comes from captionStyle; the white outline then replaces that style's own
    // so the red letters stand out on the board's edge.
    TextStyle st = captionStyle(40, hex(0xff4a5a));
    st.family = "Comfortaa";
    st.outline = hex(0xffffff);
    st.outlineWidth = 5;
    drawText(c.cr, "BEST!", c.w / 2.0, cy, st, c.w - 20, c.h * 0.55);
    for (int k = 0; k < 4; ++k) {
        double phase = std::fmod(t + k / 4.0, 1.0);
        // The four sparkles stand a quarter turn apart and turn by a quarter as t goes from 0 to
        // 1. Their sizes run a quarter cycle apart too: at t = 0 they are 2, about 8.4, 11 and
        // about 8.4.
        double a = k * M_PI / 2 + t * M_PI / 2;
        drawSparkle(c.cr, c.w / 2.0 + std::cos(a) * c.w * 0.42, cy + std::sin(a) * c.h * 0.22,
                    9 * std::sin(phase * M_PI) + 2, k % 2 ? hex(0xffffff) : hex(0xffe14d));
    }
}

void sparkleRing(Canvas& c, const ManifestEntry& e) {
    int frame = static_cast<int>(argNumber(e, 0, 1));
    double R = c.w * 0.42;
    for (int k = 0; k < 14; ++k) {
        double a = k * 2 * M_PI / 14 + frame * 0.22;
        // Large and small sparkles swap places each frame, while the ring itself turns by 0.22,
        // about half the spacing of 14 sparkles.
        double size = (k + frame) % 2 ? 22 : 12;
        drawSparkle(c.cr, c.w / 2.0 + std::cos(a) * R, c.h / 2.0 + std::sin(a) * R * 0.9, size, hue(k / 14.0, 0.4, 1.0));
    }
    glow(c.cr, c.w / 2.0, c.h / 2.0, R * 0.9, hex(0xfff4a0, 0.25));
}

// Used by two registered drawers and by the card drawers. The turn is counted in whole turns, so
// 1/16 moves each of the 16 rays exactly onto the next. The reach is half the shorter side, so the
// rays stay inside any canvas shape.
void rays(Canvas& c, double turn, const Rgba& col) {
    cairo_t* cr = c.cr;
    double cx = c.w / 2.0, cy = c.h / 2.0, R = std::min(c.w, c.h) * 0.5;
    for (int k = 0; k < 16; ++k) {
        double a = turn * 2 * M_PI + k * 2 * M_PI / 16;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, R, a, a + 0.2);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, R);
        cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    glow(cr, cx, cy, R * 0.55, withAlpha(lighter(col, 0.5), 0.6));
}

void drawCardFrame(cairo_t* cr, double x, double y, double w, double h, const Rgba& frame, const Rgba& face) {
    // Corner radius is a tenth of the card's width. cardShadow and the clip in cardFlash repeat
    // that ratio, so all three must change together or their corners no longer match this outline.
    double r = w * 0.1;
    roundRect(cr, x, y, w, h, r);
    verticalGradient(cr, y, y + h, lighter(frame, 0.35), darker(frame, 0.15));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(2.0, w * 0.015));
    setColor(cr, kInk);
    cairo_stroke(cr);
    double in = w * 0.06;
    roundRect(cr, x + in, y + in, w - 2 * in, h - 2 * in, r * 0.6);
    verticalGradient(cr, y, y + h, lighter(face, 0.35), darker(face, 0.1));
    cairo_fill(cr);
}

// The dancer of a card in a pose from its own motion.
void cardDancer(cairo_t* cr, int number, double cx, double groundY, double height, bool gold, int poseFrame) {
    int id = number - 1;
    // Held at one or more because the count is the divisor in poseFrame % count below. The
    // remainder also lets callers pass a frame beyond a short motion: frame 15 of a 12-frame
    // motion becomes 3.
    int count = std::max(1, SpriteCatalogue::motionFrameCount(id, gold));
    FigureLook look;
    look.gold = gold;
    look.outfit = darker(familyColour(number), 0.1);
    look.outfit2 = darker(familyColour(number), 0.45);
    Pose pose = dancePose(id, poseFrame % count, count);
    drawFigure(cr, cx, groundY, height, pose, look);
}

void danceCard(Canvas& c, const ManifestEntry& e) {
    int number = static_cast<int>(argNumber(e, 0, 1));
    std::string tier = arg(e, 1, "L1");
    int step = static_cast<int>(argNumber(e, 2, 1));
    cairo_t* cr = c.cr;
    drawCardFrame(cr, 2, 2, c.w - 4, c.h - 4, tierColour(tier), familyColour(number));
    if (tier == "L4") glow(cr, c.w / 2.0, c.h * 0.45, c.w * 0.5, hex(0xffffff, 0.5));
    // The layers build up from the frame through glow and rays to the dancer, then stars and
    // title. The step number alone tells cards of one tier apart: it turns the rays slightly,
    // picks motion frame step * 5 and sets the number of stars.
    rays(c, step * 0.02, withAlpha(hex(0xffffff), 0.25));
    cardDancer(cr, number, c.w / 2.0, c.h * 0.74, c.h * 0.55, tier == "L4", step * 5);
    for (int k = 0; k < step; ++k) {
        // Centres the row for any number of stars: two stand at -11 and +11 from the middle, three
        // at -22, 0 and +22.
        starPath(cr, c.w / 2.0 + (k - (step - 1) / 2.0) * 22, 20, 10, 4.5, 5);
        setColor(cr, hex(0xffe14d));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, kInk);
        cairo_stroke(cr);
    }
    TextStyle st = captionStyle(15, hex(0xffffff));
    st.family = "Comfortaa";
    // The range test protects the 24-entry table. Card 0, the basic dance, takes the fallback
    // title.
    std::string title = number >= 1 && number <= 24 ? kCardTitles[number - 1] : "RUNNING MAN";
    roundRect(cr, 10, c.h * 0.8, c.w - 20, c.h * 0.15, 8);
    setColor(cr, hex(0x000000, 0.35));
    cairo_fill(cr);
    drawText(cr, title, c.w / 2.0, c.h * 0.875, st, c.w - 24, c.h * 0.14);
}

void secretCard(Canvas& c, const ManifestEntry&) {
    cairo_t* cr = c.cr;
    drawCardFrame(cr, 2, 2, c.w - 4, c.h - 4, hex(0x4a3a6a), hex(0x2a1a4a));
    for (int k = 0; k < 9; ++k) {
        // The remainder is taken over a reduced size and then shifted, so star centres keep 15
        // from the side edges and 20 from the top and bottom.
        starPath(cr, std::fmod(k * 53.0, c.w - 30) + 15, std::fmod(k * 71.0, c.h - 40) + 20, 6, 2.5, 4);
        setColor(cr, hex(0xffffff, 0.5));
        cairo_fill(cr);
    }
    TextStyle st = captionStyle(90, hex(0xffe14d));
    st.family = "Comfortaa";
    drawText(cr, "?", c.w / 2.0, c.h * 0.45, st);
    TextStyle small = captionStyle(18, hex(0xffffff));
    drawText(cr, "SECRET", c.w / 2.0, c.h * 0.85, small, c.w - 20);
}

void cardShadow(Canvas& c, const ManifestEntry&) {
    // Has the same inset and corner radius as the frame in danceCard and secretCard, so on an
    // equal canvas it covers their outline exactly.
    roundRect(c.cr, 2, 2, c.w - 4, c.h - 4, (c.w - 4) * 0.1);
    setColor(c.cr, hex(0x140a28, 0.62));
    cairo_fill(c.cr);
}

void cardArt(Canvas& c, const ManifestEntry& e) {
    int number = static_cast<int>(argNumber(e, 0, 1));
    bool gold = arg(e, 1) == "gold";
    cairo_t* cr = c.cr;
    // Gold replaces the family colour of the background. For the rest, max(1, number) makes card 0
    // use card 1's colour here and card 1's dancer below.
    Rgba bg = gold ? hex(0xffd84a) : familyColour(std::max(1, number));
    roundRect(cr, 6, 6, c.w - 12, c.h - 12, 30);
    radialGradient(cr, c.w / 2.0, c.h * 0.4, c.w * 0.7, lighter(bg, 0.45), darker(bg, 0.2));
    cairo_fill(cr);
    rays(c, 0.03 * number, withAlpha(hex(0xffffff), gold ? 0.45 : 0.25));
    cardDancer(cr, std::max(1, number), c.w / 2.0, c.h * 0.92, c.h * 0.8, gold, 3);
    if (gold) {
        for (int k = 0; k < 6; ++k) drawSparkle(cr, 40 + std::fmod(k * 97.0, c.w - 80), 40 + std::fmod(k * 61.0, c.h * 0.5), 14, hex(0xffffff));
    }
}

void cardBack(Canvas& c, const ManifestEntry& e) {
    std::string family = arg(e, 0, "SHUFFLE");
    std::string tier = arg(e, 1, "L1");
    // Holds the first card number of each family, just to look up its colour through familyColour:
    // KROCA gives 9, which falls in the 9 to 17 range. An unknown family uses card 1. The numbers
    // have to follow the ranges in that function.
    static const std::map<std::string, int> firstCard = {{"SHUFFLE", 1}, {"KROCA", 9}, {"WAACKING", 18}, {"ETC", 21}, {"MELLOWBUN", 24}};
    int number = firstCard.count(family) ? firstCard.at(family) : 1;
    cairo_t* cr = c.cr;
    Rgba frame = tierColour(tier);
    drawCardFrame(cr, 4, 4, c.w - 8, c.h - 8, frame, darker(familyColour(number), 0.25));
    if (tier == "L4") {
        for (int k = 0; k < 10; ++k) drawSparkle(cr, 24 + std::fmod(k * 83.0, c.w - 48), 24 + std::fmod(k * 137.0, c.h - 48), 9, hex(0xffffff));
    }
    // title band at the top, level band at the bottom
    roundRect(cr, 24, 14, c.w - 48, 76, 20);
    setColor(cr, hex(0x000000, 0.3));
    cairo_fill(cr);
    roundRect(cr, c.w / 2.0 - 90, c.h - 78, 180, 56, 28);
    setColor(cr, hex(0x000000, 0.3));
    cairo_fill(cr);
    TextStyle st = captionStyle(18, withAlpha(hex(0xffffff), 0.8));
    drawText(cr, family, c.w / 2.0, c.h - 102, st);
}

void cardGlow(Canvas& c, const ManifestEntry&) {
    // The glow reaches past the card shape, and the dark translucent shape then dims its middle,
    // so the light reads as a rim behind a card.
    glow(c.cr, c.w / 2.0, c.h / 2.0, std::max(c.w, c.h) * 0.55, hex(0xfff4c0, 0.8));
    roundRect(c.cr, c.w * 0.1, c.h * 0.06, c.w * 0.8, c.h * 0.88, 30);
    setColor(c.cr, hex(0x1a0a30, 0.3));
    cairo_fill(c.cr);
}

// The result's card of a level tier (1..4) in the box x, y, w, h.
void drawTierCard(cairo_t* cr, double x, double y, double w, double h, int tier) {
    // Entry 0 repeats the lowest tier so that tiers can index from 1. The clamp keeps any number
    // inside the table.
    static const char* tiers[] = {"L1", "L1", "L2", "L3", "L4"};
    drawCardFrame(cr, x, y, w, h, tierColour(tiers[std::min(4, std::max(1, tier))]), hex(0x6a4ad0));
    starPath(cr, x + w / 2.0, y + h * 0.42, w * 0.3, w * 0.13, 5);
    setColor(cr, hex(0xffe14d));
    cairo_fill(cr);
    TextStyle st = captionStyle(std::min(26.0, w * 0.25), hex(0xffffff));
    st.family = "Comfortaa";
    // The tiers stand for starting levels 1, 4, 7 and 10, so tier 2 reads Lv4+ in the colour of
    // L2.
    drawText(cr, "Lv" + std::to_string(tier == 1 ? 1 : tier == 2 ? 4 : tier == 3 ? 7 : 10) + "+", x + w / 2.0,
             y + h * 0.8, st, w - 14);
}

void tierCard(Canvas& c, const ManifestEntry& e) {
    drawTierCard(c.cr, 3, 3, c.w - 6, c.h - 6, static_cast<int>(argNumber(e, 0, 1)));
}

// The card's flash: the result plays it on the card itself, so every frame
// holds the card, and the last one leaves it lit.
void cardFlash(Canvas& c, const ManifestEntry& e) {
    int tier = static_cast<int>(argNumber(e, 0, 1));
    int frame = static_cast<int>(argNumber(e, 1, 0));
    // Frames count from 0 here, and frame 8 gives t = 1. The glow behind the card grows from 30%
    // of the width to 70% at frame 4 and shrinks back.
    double t = frame / 8.0;
    static const unsigned colours[] = {0xdfe8f4, 0xdfe8f4, 0x6aff8a, 0xffa04a, 0xffd83a};
    Rgba col = hex(colours[std::min(4, std::max(1, tier))]);
    glow(c.cr, c.w / 2.0, c.h / 2.0, c.w * (0.3 + 0.4 * std::sin(t * M_PI)), withAlpha(col, 0.9));
    // The card size can come from the manifest so that it matches the card the flash is laid on.
    // Without it the card is 40 smaller than the canvas each way, a margin of 20 on every side,
    // and it is centred in both cases.
    const double cardW = argNumber(e, 2, c.w - 40), cardH = argNumber(e, 3, c.h - 40);
    drawTierCard(c.cr, (c.w - cardW) / 2.0, (c.h - cardH) / 2.0, cardW, cardH, tier);
    cairo_save(c.cr);
    // Limits the moving stripe to the card's rounded shape. Without this clip it would also cross
    // the glow around the card.
    roundRect(c.cr, (c.w - cardW) / 2.0, (c.h - cardH) / 2.0, cardW, cardH, cardW * 0.1);
    cairo_clip(c.cr);
    // The stripe starts a full width left of the canvas and ends a full width right of it: frame 0
    // gives -w, frame 4 gives w / 2 and frame 8 gives 2w. The first and last frames therefore show
    // the card without a stripe.
    double sweep = -c.w + t * c.w * 3;
    cairo_move_to(c.cr, sweep, 0);
    cairo_line_to(c.cr, sweep + 40, 0);
    cairo_line_to(c.cr, sweep - 40, c.h);
    cairo_line_to(c.cr, sweep - 80, c.h);
    cairo_close_path(c.cr);
    setColor(c.cr, hex(0xffffff, 0.7));
    cairo_fill(c.cr);
    cairo_restore(c.cr);
    drawSparkle(c.cr, c.w * 0.3, c.h * 0.25, 14 * std::sin(t * M_PI) + 1, hex(0xffffff));
    drawSparkle(c.cr, c.w * 0.7, c.h * 0.7, 10 * std::sin(t * M_PI + 1) + 1, hex(0xffffff));
}

void coinPop(Canvas& c, const ManifestEntry& e) {
    int tier = static_cast<int>(argNumber(e, 0, 1));
    int frame = static_cast<int>(argNumber(e, 1, 1));
    // Frames count from 1, so frame 1 gives t = 0 and frame 4 gives t = 1. Over that span the coin
    // rises from 65% to 35% of the height and is largest midway.
    double t = (frame - 1) / 3.0;
    double y = c.h * (0.65 - 0.3 * t);
    if (frame > 1) glow(c.cr, c.w / 2.0, y, c.w * 0.45 * t + 10, hex(0xfff080, 0.7 * (1 - t * 0.5)));
    drawCoin(c.cr, c.w / 2.0, y, 20 + tier * 3 + 6 * std::sin(t * M_PI));
    // One more sparkle appears with each frame, and those already out keep their place around the
    // rising coin.
    for (int k = 0; k < frame; ++k) drawSparkle(c.cr, c.w / 2.0 + std::cos(k * 1.9) * 40, y + std::sin(k * 1.9) * 30, 8, hex(0xffffff));
}

void choiceRing(Canvas& c, const ManifestEntry&) {
    double cx = c.w / 2.0, cy = c.h / 2.0, R = c.w * 0.46;
    for (int k = 0; k < 12; ++k) {
        double a = k * M_PI / 6;
        // Each arc covers 0.35 of its 0.52 radian share, which leaves the gaps. The stroke in each
        // pass clears the path, so no line joins one arc to the next.
        cairo_arc(c.cr, cx, cy, R, a, a + 0.35);
        cairo_set_line_width(c.cr, 8);
        setColor(c.cr, hue(k / 12.0, 0.5, 1.0));
        cairo_stroke(c.cr);
    }
}

void slotMarker(Canvas& c, const ManifestEntry&) {
    // The line is 8 wide and centred on its path, so the inset of 5 keeps its outer edge 1 inside
    // the canvas.
    roundRect(c.cr, 5, 5, c.w - 10, c.h - 10, 24);
    cairo_set_line_width(c.cr, 8);
    setColor(c.cr, hex(0xffe14d));
    cairo_stroke(c.cr);
    glow(c.cr, c.w / 2.0, 8, 30, hex(0xffffff, 0.6));
}

void ringFrame(Canvas& c, const ManifestEntry&) {
    cairo_arc(c.cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 4, 0, 2 * M_PI);
    setColor(c.cr, hex(0x2a1040, 0.9));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 6);
    setColor(c.cr, hex(0xffffff));
    cairo_stroke(c.cr);
}

void disc(Canvas& c, const ManifestEntry& e) {
    Rgba col = palette(arg(e, 0, "orange"));
    cairo_arc(c.cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 2, 0, 2 * M_PI);
    radialGradient(c.cr, c.w * 0.4, c.h * 0.35, c.w * 0.7, lighter(col, 0.4), col);
    cairo_fill(c.cr);
    // The middle stays clear: the countdown under the gauge shows through.
    cairo_arc(c.cr, c.w / 2.0, c.h / 2.0, c.w * 0.32, 0, 2 * M_PI);
    // Cuts a real hole in the picture, as painting a transparent colour would change nothing.
    // There is no save around it, so the operator is set back by hand below; left as it is, later
    // drawing on this canvas would erase.
    cairo_set_operator(c.cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(c.cr);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_OVER);
}

void resultChar(Canvas& c, const ManifestEntry& e) {
    std::string mood = arg(e, 0, "normal");
    int frame = static_cast<int>(argNumber(e, 1, 1));
    int count = static_cast<int>(argNumber(e, 2, 6));
    double t = (frame - 1.0) / count;
    Pose pose;
    FigureLook look;
    // The sad mood sets its joints by hand and moves little: the body sways with t, and the eyes
    // close from frame 7 on. The best and normal moods take the whole pose from loopPose and then
    // override the mouth, so that assignment has to follow the call.
    if (mood == "sad") {
        pose.lean = 0.1 * std::sin(t * 2 * M_PI);
        pose.headTilt = -0.25;
        pose.shoulderL = -0.15;
        pose.shoulderR = 0.15;
        pose.elbowL = 0.3;
        pose.elbowR = -0.3;
        pose.mouth = 2;
        pose.eyesClosed = frame >= 7;
        pose.hipY = -0.02;
        look.outfit = hex(0x6a7aa0);
    } else if (mood == "best") {
        pose = loopPose(2, frame, count);
        pose.mouth = 1;
        look.gold = true;
    } else {
        pose = loopPose(0, frame, count);
        pose.mouth = frame % 2;
    }
    if (mood == "sad" && frame >= 3) {
        // a tear
        ellipse(c.cr, c.w / 2.0 - 20, c.h * 0.32 + (frame - 3) * 4, 5, 8);
        setColor(c.cr, hex(0x7ad0ff));
        cairo_fill(c.cr);
    }
    drawFigure(c.cr, c.w / 2.0, c.h - 4, c.h * 0.95, pose, look);
    if (mood == "best")
        for (int k = 0; k < 4; ++k) drawSparkle(c.cr, 30 + k * 55, 20 + (k + frame) % 3 * 15, 10, hue(k / 4.0, 0.4));
}

void tikoPose(Canvas& c, const ManifestEntry& e) {
    int n = static_cast<int>(argNumber(e, 0, 1));
    Pose pose;
    // Odd numbers raise the right arm high with a smile, even ones hold it lower. The head tilt is
    // centred on pose 2: -0.1 for pose 1, 0 for pose 2 and 0.1 for pose 3.
    pose.shoulderR = n % 2 ? 2.6 : 1.2;  // waving or pointing
    pose.elbowR = n % 2 ? 0.5 : -0.3;
    pose.shoulderL = -0.5;
    pose.mouth = n % 2 ? 1 : 0;
    pose.headTilt = 0.1 * (n - 2);
    FigureLook look;
    drawFigure(c.cr, c.w / 2.0, c.h - 4, c.h * 0.95, pose, look);
}

void stageFront(Canvas& c, const ManifestEntry&) {
    cairo_t* cr = c.cr;
    // curtains at the sides and a stage lip at the bottom; the middle stays open
    for (int side : {-1, 1}) {
        // Multiplying by side mirrors one set of curtain points: the top inner corner is at 120 on
        // the left and at c.w - 120 on the right.
        double x0 = side < 0 ? 0 : c.w;
        cairo_move_to(cr, x0, 0);
        cairo_line_to(cr, x0 - side * 120, 0);
        cairo_curve_to(cr, x0 - side * 60, c.h * 0.3, x0 - side * 100, c.h * 0.5, x0 - side * 40, c.h * 0.7);
        cairo_line_to(cr, x0, c.h * 0.72);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x0 - side * 120, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.05, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.9, 0.2, 0.45);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_move_to(cr, 0, 0);
    // The 13 points alternate between 40 and 64 down, which gives the valance its zigzag hem. It
    // is painted after the curtains and so covers their upper ends.
    for (int k = 0; k <= 12; ++k) cairo_line_to(cr, c.w * k / 12.0, 40 + (k % 2) * 24);
    cairo_line_to(cr, c.w, 0);
    cairo_close_path(cr);
    setColor(cr, hex(0xc01a50));
    cairo_fill(cr);
    cairo_move_to(cr, 0, c.h * 0.82);
    cairo_curve_to(cr, c.w * 0.3, c.h * 0.78, c.w * 0.7, c.h * 0.78, c.w, c.h * 0.82);
    cairo_line_to(cr, c.w, c.h);
    cairo_line_to(cr, 0, c.h);
    cairo_close_path(cr);
    // The second colour equals the first floor colour of the filler in backdrop. Keep the two the
    // same, or the join below the stage becomes visible on a tall phone.
    verticalGradient(cr, c.h * 0.78, c.h, hex(0x9a5ae0), hex(0x2a1450));
    cairo_fill(cr);
}

void footlights(Canvas& c, const ManifestEntry& e) {
    int frame = static_cast<int>(argNumber(e, 0, 1));
    for (int k = 0; k < 10; ++k) {
        // Lamps stand in the middle of ten equal shares of the width. The filler in backdrop
        // repeats these positions and hues for its spilled light.
        double x = c.w * (k + 0.5) / 10;
        bool lit = (k + frame) % 2 == 0;
        Rgba col = hue(k / 10.0, 0.5, 1.0);
        glow(c.cr, x, c.h * 0.6, lit ? 60 : 30, withAlpha(col, lit ? 0.7 : 0.3));
        ellipse(c.cr, x, c.h * 0.75, 22, 10);
        setColor(c.cr, hex(0x2a2a3a));
        cairo_fill(c.cr);
    }
}

void sideBeams(Canvas& c, const ManifestEntry& e) {
    int frame = static_cast<int>(argNumber(e, 0, 1));
    for (int side : {-1, 1}) {
        double x0 = side < 0 ? 0 : c.w;
        for (int k = 0; k < 2; ++k) {
            // Frame 1 holds the beams flatter than the other frame, and the second beam on each
            // side is 0.25 radians steeper. The 0.06 on either side of the angle gives a beam its
            // width; subtracting side times the cosine sends it inwards from both edges.
            double a = (frame == 1 ? 0.3 : 0.5) + k * 0.25;
            cairo_move_to(c.cr, x0, 20);
            cairo_line_to(c.cr, x0 - side * c.w * 0.7 * std::cos(a - 0.06), 20 + c.h * std::sin(a - 0.06) * 1.2);
            cairo_line_to(c.cr, x0 - side * c.w * 0.7 * std::cos(a + 0.06), 20 + c.h * std::sin(a + 0.06) * 1.2);
            cairo_close_path(c.cr);
            cairo_pattern_t* p = cairo_pattern_create_radial(x0, 20, 0, x0, 20, c.w * 0.7);
            Rgba col = hue(0.15 * k + (side < 0 ? 0.55 : 0.85), 0.5, 1.0);
            cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0.5);
            cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
            cairo_set_source(c.cr, p);
            cairo_fill(c.cr);
            cairo_pattern_destroy(p);
        }
    }
}

void confetti(Canvas& c, const ManifestEntry& e) {
    int frame = static_cast<int>(argNumber(e, 0, 1));
    for (int k = 0; k < 30; ++k) {
        double x = std::fmod(k * 131.0, c.w);
        // Each piece keeps its x, falls 35 per frame and comes back in at the top when it passes
        // the bottom.
        double y = std::fmod(k * 53.0 + frame * 35.0, c.h);
        cairo_save(c.cr);
        // Moving the origin to the piece first makes it spin about its own centre. Using k as the
        // starting angle gives every piece a different slant.
        cairo_translate(c.cr, x, y);
        cairo_rotate(c.cr, k + frame * 0.8);
        roundRect(c.cr, -7, -3, 14, 6, 2);
        setColor(c.cr, withAlpha(hue(k / 30.0, 0.6), 0.85));
        cairo_fill(c.cr);
        cairo_restore(c.cr);
    }
}

void crowdLights(Canvas& c, const ManifestEntry& e) {
    int frame = static_cast<int>(argNumber(e, 0, 1));
    for (int k = 0; k < 26; ++k) {
        double x = std::fmod(k * 89.0, c.w), y = c.h * 0.3 + std::fmod(k * 37.0, c.h * 0.6);
        // A third of the lights are dim in any frame, and the dim ones move along by one each
        // frame, so the pattern repeats after three frames.
        bool lit = (k + frame) % 3 != 0;
        glow(c.cr, x, y, lit ? 14 : 7, withAlpha(hue(k / 26.0, 0.5), lit ? 0.7 : 0.3));
    }
}

void topGlow(Canvas& c, const ManifestEntry& e) {
    int frame = static_cast<int>(argNumber(e, 0, 1));
    cairo_save(c.cr);
    cairo_translate(c.cr, c.w / 2.0, c.h * 0.5);
    // Flattens the round glow into a wide one. The restore comes before the sparkles so that they
    // keep their shape.
    cairo_scale(c.cr, 1.0, 0.4);
    glow(c.cr, 0, 0, c.w * (frame == 1 ? 0.5 : 0.45), hex(frame == 1 ? 0xfff0a0 : 0xffb0e0, 0.6));
    cairo_restore(c.cr);
    for (int k = 0; k < 8; ++k) drawSparkle(c.cr, 40 + k * (c.w - 80) / 7.0, c.h * (0.3 + 0.4 * ((k + frame) % 2)), 8, hex(0xffffff, 0.8));
}

void lightBar(Canvas& c, const ManifestEntry& e) {
    int frame = static_cast<int>(argNumber(e, 0, 1));
    roundRect(c.cr, 0, c.h * 0.25, c.w, c.h * 0.5, c.h * 0.25);
    setColor(c.cr, hex(0xffd0f0, 0.8));
    cairo_fill(c.cr);
    for (int k = 0; k < 24; ++k) {
        bool lit = (k + frame) % 2 == 0;
        // The 24 lamps have 23 gaps between them, so the first and last stand 15 from the ends of
        // the bar.
        glow(c.cr, 15 + k * (c.w - 30) / 23.0, c.h / 2.0, lit ? 12 : 6, hex(lit ? 0xffffff : 0xffe0a0, lit ? 1.0 : 0.6));
    }
}

void bottomPanel(Canvas& c, const ManifestEntry&) {
    // The shape is 40 taller than the canvas, the same as its corner radius, so the lower corners
    // and the bottom border fall outside. The panel shows rounded corners at the top and runs
    // straight off the lower edge.
    roundRect(c.cr, 0, 0, c.w, c.h + 40, 40);
    verticalGradient(c.cr, 0, c.h, hex(0xfff3e0), hex(0xffd8ec));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 6);
    setColor(c.cr, hex(0xff5fa2));
    cairo_stroke(c.cr);
}

void character(Canvas& c, const ManifestEntry& e) {
    int type = static_cast<int>(argNumber(e, 0, 0));
    std::string kind = arg(e, 1, "icon");
    // Any kind other than card or shadow counts as an icon. Icons are drawn larger, at 88% of the
    // height against 78%, and 2% lower; card and shadow share size and position, so a shadow lines
    // up with its card.
    PortraitKind k = kind == "card" ? PortraitKind::Card : kind == "shadow" ? PortraitKind::Shadow : PortraitKind::Icon;
    cairo_save(c.cr);
    cairo_rectangle(c.cr, 0, 0, c.w, c.h);
    cairo_clip(c.cr);
    drawCharacter(c.cr, type, c.w / 2.0, c.h / 2.0 + (k == PortraitKind::Icon ? c.h * 0.02 : 0), c.h * (k == PortraitKind::Icon ? 0.88 : 0.78), k);
    cairo_restore(c.cr);
}

void gachaMachine(Canvas& c, const ManifestEntry&) {
    cairo_t* cr = c.cr;
    double w = c.w, h = c.h;
    // base
    roundRect(cr, w * 0.1, h * 0.45, w * 0.8, h * 0.53, 40);
    verticalGradient(cr, h * 0.45, h, hex(0xff6fae), hex(0xc02a70));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6);
    setColor(cr, kInk);
    cairo_stroke(cr);
    // globe ring (the balls show through the clear dome, drawn behind by the screen)
    cairo_arc(cr, w / 2.0, h * 0.5, w * 0.34, 0, 2 * M_PI);
    cairo_set_line_width(cr, 14);
    setColor(cr, hex(0xffffff, 0.9));
    cairo_stroke(cr);
    // The arc is traced a second time because the stroke above used up the path.
    cairo_arc(cr, w / 2.0, h * 0.5, w * 0.34, 0, 2 * M_PI);
    setColor(cr, hex(0xc8f0ff, 0.18));
    cairo_fill(cr);
    // outlet
    roundRect(cr, w * 0.35, h * 0.8, w * 0.3, h * 0.1, 20);
    setColor(cr, hex(0x3a1a3a));
    cairo_fill(cr);
    for (int k = 0; k < 5; ++k) {
        starPath(cr, w * (0.18 + k * 0.16), h * 0.95, 10, 4, 5);
        setColor(cr, hex(0xffe14d));
        cairo_fill(cr);
    }
}

void neon(Canvas& c, const ManifestEntry& e) {
    int frame = static_cast<int>(argNumber(e, 0, 1));
    roundRect(c.cr, 6, 6, c.w - 12, c.h - 12, 30);
    setColor(c.cr, hex(0x1a0a30, 0.9));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 5);
    setColor(c.cr, frame == 1 ? hex(0xff5fa2) : hex(0x7ad8ff));
    cairo_stroke(c.cr);
    TextStyle st = captionStyle(64, frame == 1 ? hex(0xffe0f0) : hex(0xe0f8ff));
    st.family = "Comfortaa";
    st.outline = frame == 1 ? hex(0xff3d8b) : hex(0x2fa8ff);
    st.outlineWidth = 5;
    // Goes over the dark panel but before the text, so the letters stay sharp. It takes the
    // outline colour, which switches with the frame along with the border and the fill.
    glow(c.cr, c.w / 2.0, c.h / 2.0, c.w * 0.4, withAlpha(st.outline, 0.35));
    drawText(c.cr, "GACHA", c.w / 2.0, c.h / 2.0, st, c.w - 40, c.h - 30);
}

void crank(Canvas& c, const ManifestEntry& e) {
    int frame = static_cast<int>(argNumber(e, 0, 1));
    // The handle lies level in frame 1 and upright in any other. Both of its ends are measured
    // from the width, so its length stays the same when it turns.
    double a = frame == 1 ? 0 : M_PI / 2;
    cairo_arc(c.cr, c.w / 2.0, c.h / 2.0, c.w * 0.36, 0, 2 * M_PI);
    radialGradient(c.cr, c.w * 0.4, c.h * 0.4, c.w * 0.5, hex(0xfff3a0), hex(0xf0a818));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 5);
    setColor(c.cr, kInk);
    cairo_stroke(c.cr);
    capsule(c.cr, c.w / 2.0 - std::cos(a) * c.w * 0.3, c.h / 2.0 - std::sin(a) * c.w * 0.3, c.w / 2.0 + std::cos(a) * c.w * 0.3,
            c.h / 2.0 + std::sin(a) * c.w * 0.3, 18, hex(0xff5fa2));
}

void balls(Canvas& c, const ManifestEntry& e) {
    int frame = static_cast<int>(argNumber(e, 0, 1));
    double R = c.w * 0.42;
    for (int k = 0; k < 14; ++k) {
        // Even and odd balls move in opposite directions by half a radian per frame, which looks
        // like tumbling. Each keeps its own distance from the middle, between 25% and 80% of R.
        double a = k * 2.4 + frame * 0.5 * (k % 2 ? 1 : -1);
        double r = R * (0.25 + 0.55 * std::fmod(k * 0.37, 1.0));
        // The heights are squeezed to 80% and shifted down by 0.15 R, so the balls gather low in
        // the globe.
        double x = c.w / 2.0 + std::cos(a) * r, y = c.h / 2.0 + std::sin(a) * r * 0.8 + R * 0.15;
        cairo_arc(c.cr, x, y, 26, 0, 2 * M_PI);
        Rgba col = hue(k / 14.0, 0.6);
        radialGradient(c.cr, x - 8, y - 8, 36, lighter(col, 0.6), col);
        cairo_fill_preserve(c.cr);
        cairo_set_line_width(c.cr, 2.5);
        setColor(c.cr, kInk);
        cairo_stroke(c.cr);
    }
}

void gift(Canvas& c, const ManifestEntry& e) {
    double t = frameTime(e, 0, 1);
    double bounce = std::sin(t * 2 * M_PI) * 6;
    cairo_t* cr = c.cr;
    double cx = c.w / 2.0, cy = c.h / 2.0 + 8 - bounce;
    // The glow uses the same sine as the bounce, so it is brightest, at 0.8, when the box is
    // highest and faintest, at 0.2, when it is lowest.
    glow(cr, cx, cy, c.w * 0.5, hex(0xfff080, 0.5 + 0.3 * std::sin(t * 2 * M_PI)));
    roundRect(cr, cx - 30, cy - 14, 60, 44, 6);
    setColor(cr, hex(0xff5fa2));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, kInk);
    cairo_stroke(cr);
    roundRect(cr, cx - 35, cy - 28, 70, 16, 5);
    setColor(cr, hex(0xff8ac0));
    cairo_fill_preserve(cr);
    setColor(cr, kInk);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - 6, cy - 28, 12, 58);
    setColor(cr, hex(0xffe14d));
    cairo_fill(cr);
    for (int s : {-1, 1}) {
        ellipse(cr, cx + s * 12, cy - 36, 12, 8);
        setColor(cr, hex(0xffe14d));
        cairo_fill(cr);
    }
}

void tapHint(Canvas& c, const ManifestEntry& e) {
    double t = frameTime(e, 0, 1);
    for (int k = 0; k < 2; ++k) {
        // Two rings run half a cycle apart. At t = 0.25 one has radius 0.225 w and alpha 0.75, the
        // other 0.375 w and 0.25. A ring has faded out by the time its radius jumps back, so the
        // restart is not seen.
        double r = c.w * (0.15 + 0.3 * std::fmod(t + k * 0.5, 1.0));
        cairo_arc(c.cr, c.w / 2.0, c.h / 2.0, r, 0, 2 * M_PI);
        cairo_set_line_width(c.cr, 6);
        setColor(c.cr, hex(0xffe14d, 1.0 - std::fmod(t + k * 0.5, 1.0)));
        cairo_stroke(c.cr);
    }
    // a pointing hand
    double y = c.h * 0.55 + std::sin(t * 2 * M_PI) * 6;
    cairo_arc(c.cr, c.w / 2.0 + 10, y + 18, 18, 0, 2 * M_PI);
    setColor(c.cr, hex(0xffffff));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 3);
    setColor(c.cr, kInk);
    cairo_stroke(c.cr);
    // The finger is drawn twice, in ink at 12 and then in white at 7, which leaves an outline of
    // 5. It follows the fist so that its white covers the fist's outline where the two join.
    capsule(c.cr, c.w / 2.0, y + 10, c.w / 2.0, y - 24, 12, kInk);
    capsule(c.cr, c.w / 2.0, y + 10, c.w / 2.0, y - 24, 7, hex(0xffffff));
}

}  // namespace

// Not a lambda-friendly name clash: cairo context of a canvas.
cairo_t* cr(Canvas& c);
cairo_t* cr(Canvas& c) { return c.cr; }

// Fills the shared table that maps a drawer name to its function. The names are lookup keys, so
// renaming one also means changing whatever asks for it, and assigning a name that is already
// present replaces the earlier drawer.
void registerSceneDrawers() {
    auto& d = drawers();
    d["backdrop"] = backdrop;
    d["light_cone"] = lightCone;
    d["buddy"] = buddy;
    d["spotlight"] = spotlight;
    d["marquee"] = marquee;
    d["floor_glow"] = floorGlow;
    d["top_lights"] = topLights;
    d["stage"] = stage;
    d["side_light"] = sideLight;
    d["burst"] = burst;
    d["ring"] = ring;
    d["sparkle"] = sparkle;
    d["sparkle_ring"] = sparkleRing;
    d["best_badge"] = bestBadge;
    // The rays helper takes a turn and a colour instead of a manifest entry, so small lambdas
    // adapt it; this one holds the rays still and reads just the colour.
    d["rays"] = [](Canvas& c, const ManifestEntry& e) { rays(c, 0, palette(arg(e, 0, "yellow"))); };
    // Dividing by 16 makes a full cycle move the fan by one ray spacing, after which the 16 equal
    // rays look the same as at the start and the loop has no visible seam.
    d["rays_turn"] = [](Canvas& c, const ManifestEntry& e) { rays(c, frameTime(e, 0, 1) / 16.0, hex(0xfff0a0)); };
    d["card_back"] = cardBack;
    d["card_art"] = cardArt;
    d["card_glow"] = cardGlow;
    d["card_shadow"] = cardShadow;
    d["dance_card"] = danceCard;
    d["secret_card"] = secretCard;
    d["tier_card"] = tierCard;
    d["card_flash"] = cardFlash;
    d["coin_pop"] = coinPop;
    d["choice_ring"] = choiceRing;
    d["slot_marker"] = slotMarker;
    d["ring_frame"] = ringFrame;
    d["disc"] = disc;
    d["result_char"] = resultChar;
    d["tiko_pose"] = tikoPose;
    d["stage_front"] = stageFront;
    d["footlights"] = footlights;
    d["side_beams"] = sideBeams;
    d["confetti"] = confetti;
    d["crowd_lights"] = crowdLights;
    d["top_glow"] = topGlow;
    d["light_bar"] = lightBar;
    d["bottom_panel"] = bottomPanel;
    d["character"] = character;
    d["gacha_machine"] = gachaMachine;
    d["neon"] = neon;
    d["crank"] = crank;
    d["balls"] = balls;
    d["gift"] = gift;
    d["tap_hint"] = tapHint;
}

}  // namespace assetgen

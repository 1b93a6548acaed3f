/*
 * Draws the animated figures and effects of the sprite catalogue and packs them into sheets or
 * single PNG files. addCatalogueJobs draws nothing itself: it pairs an output path with a
 * function, and the drawing happens when that job is called with a root directory. Paths, frame
 * names and frame counts come from SpriteCatalogue, so the pictures stay in step with that list. A
 * sheet job draws each frame on its own Canvas, collects the frames with their names and hands
 * them to writeSheet; book previews are saved one by one. Frames depend on nothing but their
 * arguments, so jobs can run in any order.
 */
#include "tools/assetgen/CatalogueAssets.h"

#include <cmath>
#include <memory>

#include "data/SpriteCatalogue.h"
#include "tools/assetgen/Drawers.h"
#include "tools/assetgen/Figure.h"
#include "tools/assetgen/Sheet.h"

namespace assetgen {

namespace {

// A negative id keeps the default outfit of FigureLook; gold is passed on in either case.
FigureLook dancerLook(int id, bool gold) {
    FigureLook look;
    look.gold = gold;
    if (id >= 0) {
        // each family dresses in its own colour
        static const unsigned kFamilyOutfits[] = {0x3b8cff, 0xff5fa2, 0x9b5cff, 0x20c4a0, 0xff9a2e};
        // The ranges are 0 to 7, 8 to 16, 17 to 19, 20 to 22, and 23 upward, so id 18 gets the
        // third colour. A new range needs a matching entry in the table.
        int family = id < 8 ? 0 : id <= 16 ? 1 : id <= 19 ? 2 : id <= 22 ? 3 : 4;
        look.outfit = hex(kFamilyOutfits[family]);
        look.outfit2 = darker(look.outfit, 0.45);
    }
    return look;
}

// The count is the length of the whole motion, not of the sheet, because the pose is worked out
// from the frame's place in the motion.
std::unique_ptr<Canvas> dancerFrame(int id, bool gold, int frame, int count) {
    auto c = std::make_unique<Canvas>(kDancerWidth, kDancerHeight);
    Pose pose = dancePose(id, frame, count);
    // The feet stand high in the frame so the combo banner under the dancer clears them.
    drawFigure(c->cr, kDancerWidth / 2.0, kDancerHeight - 44, kDancerHeight * 0.82, pose, dancerLook(id, gold));
    return c;
}

bool motionSheet(const std::string& root, int id, bool gold, std::string& error) {
    std::vector<SheetFrame> frames;
    // Two counts are kept apart on purpose: held says how many frames are drawn into the sheet,
    // played sets the timing of the poses. Passing held to dancerFrame would change the timing
    // wherever the two differ.
    int played = SpriteCatalogue::motionFrameCount(id, gold);
    int held = SpriteCatalogue::motionSheetFrameCount(id, gold);
    for (int i = 0; i < held; ++i) frames.push_back({SpriteCatalogue::motionFrameName(id, gold, i), dancerFrame(id, gold, i, played)});
    return writeSheet(root, SpriteCatalogue::motionSheet(id, gold), frames, error);
}

bool menuSheet(const std::string& root, std::string& error) {
    std::vector<SheetFrame> frames;
    int count = SpriteCatalogue::menuFrameCount();
    for (int i = 0; i < count; ++i) {
        auto c = std::make_unique<Canvas>(kMascotWidth, kMascotHeight);
        // Given the index and the full count, loopPose can spread one cycle over the sheet's
        // frames.
        Pose pose = loopPose(0, i, count);
        FigureLook look;
        look.outfit = hex(0xff5fa2);
        look.outfit2 = hex(0x7a2a8a);
        drawFigure(c->cr, kMascotWidth / 2.0, kMascotHeight - 14, kMascotHeight * 0.88, pose, look);
        frames.push_back({SpriteCatalogue::menuFrameName(i), std::move(c)});
    }
    return writeSheet(root, SpriteCatalogue::menuSheet(), frames, error);
}

// Draws one frame of either the cat or the other figure, each with its own loop, and saves it
// directly as a PNG without going through writeSheet. On failure the error names the full path.
bool bookPreview(const std::string& root, bool cat, int frame, std::string& error) {
    Canvas c(kPreviewWidth, kPreviewHeight);
    int count = SpriteCatalogue::bookFrameCount();
    Pose pose = loopPose(cat ? 1 : 5, frame, count);
    FigureLook look;
    if (cat) {
        look.species = Species::Cat;
        look.fur = hex(0xb8c0d8);
        look.outfit = hex(0xffd33d);
        look.outfit2 = hex(0x8a5a35);
    } else {
        look.outfit = hex(0x20c4c0);
    }
    drawFigure(c.cr, kPreviewWidth / 2.0, kPreviewHeight - 4, kPreviewHeight * 0.9, pose, look);
    std::string path = root + "/" + (cat ? SpriteCatalogue::bookCatFramePath(frame) : SpriteCatalogue::bookFramePath(frame));
    // The directory has to exist first, because savePng opens the file without creating folders.
    // If that step fails, the save is not tried.
    if (!ensureParentDirectory(path) || !c.savePng(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// ---- effect frames ----

void effectSize(int type, int& w, int& h) {
    static const int sizes[SpriteCatalogue::kEffectTypeCount][2] = {
        {500, 600}, {500, 500}, {500, 600}, {500, 600}, {640, 260}, {560, 220}, {560, 220}, {600, 700}, {600, 600},
    };
    w = sizes[type][0];
    h = sizes[type][1];
}

void popText(Canvas& c, const std::string& text, double t, const Rgba& top, const Rgba& bottom, const Rgba& outline) {
    // grows in, overshoots, settles, fades at the very end
    double scale = t < 0.35 ? 0.4 + 0.75 * (t / 0.35) : t < 0.55 ? 1.15 - 0.15 * ((t - 0.35) / 0.2) : 1.0;
    // Opaque until t = 0.85, then down to 0.4 at t = 1, so the last frame is still visible. Fill,
    // outline and shadow all use this value and fade together.
    double alpha = t > 0.85 ? 1.0 - (t - 0.85) / 0.15 * 0.6 : 1.0;
    cairo_save(c.cr);
    // Moving the origin to the middle before scaling makes the text grow about its centre, which
    // is why it is drawn at (0, 0) below.
    cairo_translate(c.cr, c.w / 2.0, c.h / 2.0);
    cairo_scale(c.cr, scale, scale);
    TextStyle st = captionStyle(c.h * 0.5, withAlpha(top, alpha));
    st.family = "Comfortaa";
    st.fillBottom = withAlpha(bottom, alpha);
    st.outline = withAlpha(outline, alpha);
    st.outlineWidth = c.h * 0.045;
    st.shadow = hex(0x000000, 0.35 * alpha);
    st.shadowDy = 6;
    // The limits are measured before the scale applies, so the fitted size is the same in each
    // frame and the transform alone does the animation.
    drawText(c.cr, text, 0, 0, st, c.w * 0.92, c.h * 0.9);
    cairo_restore(c.cr);
}

void cardFace(cairo_t* cr, double cx, double cy, double w, double h, double open) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The width follows the size of open, whatever its sign, so a card turned half round looks the
    // same as from the front. The lower bound keeps an edge-on card as a thin strip; a scale of 0
    // would put the cairo context in an error state.
    cairo_scale(cr, std::max(0.05, std::fabs(open)), 1.0);
    roundRect(cr, -w / 2, -h / 2, w, h, w * 0.1);
    verticalGradient(cr, -h / 2, h / 2, hex(0xfff6c0), hex(0xffb84a));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6);
    setColor(cr, hex(0x8a4a10));
    cairo_stroke(cr);
    starPath(cr, 0, 0, w * 0.3, w * 0.13, 5);
    setColor(cr, hex(0xff5fa2));
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawEffect(Canvas& c, int type, int frame, int count) {
    // Runs from 0 on the first frame to 1 on the last, both included: with 11 frames, frame 5
    // gives 0.5. A single-frame effect stays at 0 instead of dividing by zero.
    double t = count > 1 ? static_cast<double>(frame) / (count - 1) : 0;
    cairo_t* cr = c.cr;
    double cx = c.w / 2.0, cy = c.h / 2.0;
    switch (type) {
        case 0: {  // gacha card reveal: a card spins in, light bursts, it settles
            // One and a half turns, finished at t = 0.625. The cosine ends at -1, which cardFace
            // shows at full width, so the card rests facing the viewer.
            double spin = std::cos(std::min(1.0, t * 1.6) * M_PI * 3);
            // The radius swells from 0.2 to 0.55 of the width at about t = 0.38 and is back at 0.2
            // by t = 0.77.
            glow(cr, cx, cy, c.w * (0.2 + 0.35 * std::sin(std::min(1.0, t * 1.3) * M_PI)), hex(0xfff4a0, 0.8));
            // Twelve sparkles, 30 degrees apart, move outward while the ring turns. They are
            // painted before the card, so the card hides them until they pass its edge.
            for (int k = 0; k < 12; ++k) {
                double a = k * M_PI / 6 + t * 2;
                double r = c.w * 0.45 * t;
                drawSparkle(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, 14 * (1 - t) + 3, hue(k / 12.0, 0.4));
            }
            cardFace(cr, cx, cy, c.w * 0.42, c.h * 0.5, spin);
            break;
        }
        case 1: {  // gift: the box shakes, bursts open, ribbons fly
            // The swing widens with t until halfway. It uses the frame number rather than t, so
            // the speed of the shaking per frame does not depend on the length of the effect.
            double shake = t < 0.5 ? std::sin(frame * 2.2) * 14 * t : 0;
            if (t < 0.6) {
                roundRect(cr, cx - 90 + shake, cy - 40, 180, 140, 14);
                setColor(cr, hex(0xff5fa2));
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 5);
                setColor(cr, hex(0x3a2340));
                cairo_stroke(cr);
                // The lid lifts off from t = 0.45 at 500 pixels per unit of t, nearly 75 pixels by
                // the time the box disappears at 0.6.
                double lid = t > 0.45 ? (t - 0.45) * 500 : 0;
                roundRect(cr, cx - 100 + shake, cy - 80 - lid, 200, 44, 10);
                setColor(cr, hex(0xff8ac0));
                cairo_fill_preserve(cr);
                setColor(cr, hex(0x3a2340));
                cairo_stroke(cr);
                cairo_rectangle(cr, cx - 14 + shake, cy - 40, 28, 140);
                setColor(cr, hex(0xffe14d));
                cairo_fill(cr);
            }
            // The burst begins before the box is gone, so from 0.45 to 0.6 both are drawn, the
            // burst on top. k restarts the clock, going from 0 to 1 over the remaining time.
            if (t >= 0.45) {
                double k = (t - 0.45) / 0.55;
                glow(cr, cx, cy, c.w * 0.5 * (0.4 + k), hex(0xfff080, 0.9 * (1 - k * 0.6)));
                for (int s = 0; s < 16; ++s) {
                    double a = s * M_PI / 8;
                    drawSparkle(cr, cx + std::cos(a) * c.w * 0.42 * k, cy + std::sin(a) * c.w * 0.42 * k, 16 * (1 - k) + 4, hue(s / 16.0, 0.5));
                }
            }
            break;
        }
        case 2:
        case 3: {
            // Types 2 and 3 draw identical pictures up to frame 17, and the outcome shows from
            // frame 18. These steps count frames instead of using t, so changing the length of the
            // effect does not move the switch.
            if (frame < 18) {  // the common part: a magic circle gathers power around the card
                double k = frame / 17.0;
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                // Rings and stars share this rotation of up to 3 radians; the glow comes after the
                // restore and stays outside it.
                cairo_rotate(cr, k * 3);
                for (int s = 0; s < 3; ++s) {
                    // The rings open from 60% to full size. On the 500-wide canvas the outermost
                    // grows from a radius of 120 to 200.
                    cairo_arc(cr, 0, 0, c.w * (0.2 + 0.1 * s) * (0.6 + 0.4 * k), 0, 2 * M_PI);
                    cairo_set_line_width(cr, 6 - s);
                    setColor(cr, withAlpha(hue(0.55 + 0.1 * s), 0.5 + 0.4 * k));
                    cairo_stroke(cr);
                }
                for (int s = 0; s < 8; ++s) {
                    double a = s * M_PI / 4;
                    starPath(cr, std::cos(a) * c.w * 0.36, std::sin(a) * c.w * 0.36, 12, 5, 5);
                    setColor(cr, hex(0xffffff, 0.4 + 0.6 * k));
                    cairo_fill(cr);
                }
                cairo_restore(cr);
                // At frame 0 the radius is 0 and glow returns without painting.
                glow(cr, cx, cy, c.w * 0.3 * k, hex(0xa0e8ff, 0.6));
            } else if (type == 2) {  // success: a shower of stars and the word
                // Starts again at 0 on frame 18 and would reach 1 on frame 28; the failure branch
                // divides by 9 and gets there on frame 27.
                double k = (frame - 18) / 10.0;
                glow(cr, cx, cy, c.w * 0.5, hex(0xfff080, 0.8 * (1 - k * 0.5)));
                for (int s = 0; s < 14; ++s) {
                    double a = s * M_PI / 7 + k;
                    // The distance from the centre grows with k while the last argument spins each
                    // star; k = 1 is one whole turn.
                    starPath(cr, cx + std::cos(a) * c.w * 0.45 * (0.3 + k), cy + std::sin(a) * c.w * 0.45 * (0.3 + k), 18, 8, 5, k);
                    setColor(cr, hue(s / 14.0, 0.5));
                    cairo_fill(cr);
                }
                TextStyle st = captionStyle(76, hex(0xfff36a));
                st.family = "Comfortaa";
                st.fillBottom = hex(0xff8a2e);
                st.outline = hex(0x6a1a00);
                st.outlineWidth = 6;
                drawText(cr, "SUCCESS!", cx, c.h * 0.82, st, c.w - 20);
            } else {  // failure: a puff of smoke and a crack
                double k = (frame - 18) / 9.0;
                for (int s = 0; s < 7; ++s) {
                    double a = s * 0.9;
                    // Steps of 0.9 radians put the seven puffs unevenly round the middle, so they
                    // read as a cloud rather than a ring. They spread and grow while their opacity
                    // falls from 0.5 to 0.15.
                    cairo_arc(cr, cx + std::cos(a) * 70 * (0.5 + k), cy + std::sin(a) * 50 * (0.5 + k), 60 * (0.6 + 0.4 * k), 0, 2 * M_PI);
                    setColor(cr, hex(0x8a8aa0, 0.5 * (1 - k * 0.7)));
                    cairo_fill(cr);
                }
                TextStyle st = captionStyle(70, hex(0xc8d0e8));
                st.family = "Comfortaa";
                st.outline = hex(0x2a2a40);
                st.outlineWidth = 5;
                // The word sinks by up to 10 pixels as k goes to 1.
                drawText(cr, "FAIL...", cx, c.h * 0.82 + k * 10, st, c.w - 20);
            }
            break;
        }
        case 4:
            popText(c, "FEVER TIME!", t, hex(0xfff36a), hex(0xff3d8b), hex(0x5a0a3a));
            break;
        case 5:
            popText(c, "PERFECT!", t, hex(0xffffff), hex(0x7ae8ff), hex(0x1a3a8a));
            break;
        case 6:
            popText(c, "MISS...", t, hex(0xe0e4f0), hex(0x8a90b0), hex(0x2a2a40));
            break;
        case 7: {  // card show: a flash that opens into a glowing frame, then gentle sparkles
            // Frames 0 to 7 are the flash; after that six pictures repeat, so frames 8, 14 and 20
            // look the same.
            int unique = frame < 8 ? frame : 8 + (frame - 8) % 6;
            if (unique < 8) {
                double k = unique / 7.0;
                glow(cr, cx, cy, c.w * 0.55 * (0.3 + k), hex(0xffffff, 0.9 - 0.4 * k));
                for (int s = 0; s < 10; ++s) {
                    double a = s * M_PI / 5 + k;
                    // Each ray runs from 80k to 280k away from the centre. At k = 0 it has no
                    // length and its round ends leave a dot 12 wide; at k = 1 it is 200 long and 2
                    // wide.
                    capsule(cr, cx + std::cos(a) * 80 * k, cy + std::sin(a) * 80 * k, cx + std::cos(a) * 280 * k, cy + std::sin(a) * 280 * k, 10 * (1 - k) + 2, hex(0xfff4a0, 0.8));
                }
            } else {
                // Goes from 0 to 5/6 and not to 1: the sparkle size below runs through one full
                // period over k, and the value at 1 would repeat the one at 0.
                double k = (unique - 8) / 6.0;
                glow(cr, cx, cy, c.w * 0.45, hex(0xfff4c0, 0.45));
                for (int s = 0; s < 10; ++s) {
                    double a = s * 2.5 + k * 2 * M_PI / 10 * 3;
                    double r = c.w * (0.3 + 0.12 * std::sin(s + k * 6));
                    drawSparkle(cr, cx + std::cos(a) * r, cy + std::sin(a) * r * 1.1, 12 + 8 * std::sin(k * 2 * M_PI + s), hex(0xffffff));
                }
            }
            break;
        }
        case 8: {  // the overlay: a star burst over the card
            double k = t;
            for (int s = 0; s < 12; ++s) {
                double a = s * M_PI / 6 + k;
                // Starting at the centre makes cairo join it to the arc, so closing the path gives
                // a thin pie slice 0.12 radians wide.
                cairo_move_to(cr, cx, cy);
                cairo_arc(cr, cx, cy, c.w * 0.5 * (0.5 + 0.5 * k), a, a + 0.12);
                cairo_close_path(cr);
                setColor(cr, hex(0xffffff, 0.5 * (1 - k * 0.5)));
                cairo_fill(cr);
            }
            // The star doubles in size while turning by 0.2 of a turn. That is 72 degrees, the
            // angle between two of its points, so it ends in the same position as it began.
            starPath(cr, cx, cy, c.w * 0.18 * (1 + k), c.w * 0.08 * (1 + k), 5, k * 0.2);
            setColor(cr, hex(0xffe14d, 0.9));
            cairo_fill(cr);
            break;
        }
        // An unknown type leaves the canvas transparent.
        default:
            break;
    }
}

bool effectSheet(const std::string& root, const SpriteCatalogue::EffectSheet& sheet, std::string& error) {
    std::vector<SheetFrame> frames;
    std::vector<std::string> seen;
    for (const SpriteCatalogue::EffectSheetPart& part : sheet.parts) {
        // The length of the whole effect, even when this part holds just some of its frames, so a
        // frame looks the same whichever sheet it goes into.
        int count = SpriteCatalogue::effectFrameCount(part.type);
        for (int i = part.firstFrame; i <= part.lastFrame; ++i) {
            std::string name = SpriteCatalogue::effectFrameName(part.type, i);
            // A name is drawn once per sheet, the first time it turns up, even if parts overlap or
            // several frame numbers share a name. The check comes before the drawing, so repeats
            // cost no canvas.
            bool duplicate = false;
            for (const std::string& s : seen) duplicate = duplicate || s == name;
            if (duplicate) continue;
            seen.push_back(name);
            int w = 0, h = 0;
            effectSize(part.type, w, h);
            auto c = std::make_unique<Canvas>(w, h);
            drawEffect(*c, part.type, i, count);
            frames.push_back({name, std::move(c)});
        }
    }
    return writeSheet(root, sheet.path, frames, error);
}

}  // namespace

// Appends to the list and leaves entries already there alone.
void addCatalogueJobs(std::vector<Job>& jobs) {
    for (int id = SpriteCatalogue::kFirstMotionId; id <= SpriteCatalogue::kLastMotionId; ++id) {
        for (bool gold : {false, true}) {
            // The plain version is queued for each id in the range, the gold one just where the
            // catalogue has it.
            if (gold && !SpriteCatalogue::hasGoldVersion(id)) continue;
            jobs.push_back({SpriteCatalogue::motionSheet(id, gold),
                            [id, gold](const std::string& root, std::string& error) { return motionSheet(root, id, gold, error); }});
        }
    }
    // menuSheet already takes a root and an error string, so it needs no lambda to bind further
    // arguments.
    jobs.push_back({SpriteCatalogue::menuSheet(), menuSheet});
    for (int i = 0; i < SpriteCatalogue::bookFrameCount(); ++i) {
        for (bool cat : {false, true}) {
            // One job per picture, as each preview frame is a file of its own. The flag and index
            // are captured by value because the loop variables are gone when the job runs.
            jobs.push_back({cat ? SpriteCatalogue::bookCatFramePath(i) : SpriteCatalogue::bookFramePath(i),
                            [cat, i](const std::string& root, std::string& error) { return bookPreview(root, cat, i, error); }});
        }
    }
    for (const SpriteCatalogue::EffectSheet& sheet : SpriteCatalogue::effectSheets()) {
        // The sheet is captured by reference, unlike the ids above, so the list behind
        // effectSheets() has to outlive the jobs.
        jobs.push_back({sheet.path, [&sheet](const std::string& root, std::string& error) { return effectSheet(root, sheet, error); }});
    }
}

}  // namespace assetgen

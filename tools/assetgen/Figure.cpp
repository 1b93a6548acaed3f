/*
 * Draws a jointed cartoon figure with cairo and works out the poses it takes. dancePose and
 * loopPose turn a motion and a frame number into a Pose of joint angles; drawFigure walks that
 * pose from the hip outwards and paints back to front, so the order of its blocks decides what
 * covers what. drawCharacter picks a costume, has drawFigure paint the body, then repeats its head
 * arithmetic to put the hat on. Lengths are mostly fractions of the figure's height, angles are
 * radians, and y grows downwards.
 */
#include "tools/assetgen/Figure.h"

#include <cmath>

namespace assetgen {

namespace {

struct Point {
    double x, y;
};

// Angle 0 points straight down, M_PI / 2 to the right and M_PI straight up, which is why sine goes
// with x and cosine with y.
Point along(Point from, double angle, double length) { return {from.x + std::sin(angle) * length, from.y + std::cos(angle) * length}; }

const Rgba kGold = hex(0xffcf3a);
const Rgba kGoldDeep = hex(0xd08a12);

Rgba goldish(const Rgba& c, bool gold, double shade = 0) { return gold ? mix(kGold, kGoldDeep, shade) : c; }

// Expects a finished path and uses it up. The fill has to keep the path for the stroke, which is
// centred on the edge, so half of `width` falls outside the shape.
void outlineFill(cairo_t* cr, const Rgba& fill, double width) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, width);
    setColor(cr, kInk);
    cairo_stroke(cr);
}

// One bent line is stroked twice, wide in ink and then narrower in colour. With width 14 and ink 2
// the first stroke is 18 wide, which leaves a rim of 2 on each side.
void limb(cairo_t* cr, Point a, Point b, Point c, double width, const Rgba& colour, double ink) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    cairo_set_line_width(cr, width + ink * 2);
    setColor(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    setColor(cr, colour);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ears(cairo_t* cr, Species species, double cx, double cy, double r, const Rgba& fur, double ink) {
    for (int side : {-1, 1}) {
        cairo_save(cr);
        if (species == Species::Cat) {
            cairo_move_to(cr, cx + side * r * 0.95, cy - r * 0.15);
            cairo_line_to(cr, cx + side * r * 0.75, cy - r * 1.25);
            cairo_line_to(cr, cx + side * r * 0.2, cy - r * 0.85);
            cairo_close_path(cr);
            outlineFill(cr, fur, ink);
            cairo_move_to(cr, cx + side * r * 0.8, cy - r * 0.4);
            cairo_line_to(cr, cx + side * r * 0.72, cy - r * 1.0);
            cairo_line_to(cr, cx + side * r * 0.38, cy - r * 0.8);
            cairo_close_path(cr);
            setColor(cr, hex(0xffa0b8));
            cairo_fill(cr);
        } else if (species == Species::Yam) {
            // a leafy sprout instead of ears
            if (side > 0) {
                // Both leaves belong to this single pass; without the check on side the sprout
                // would be painted twice.
                cairo_move_to(cr, cx, cy - r * 0.95);
                cairo_curve_to(cr, cx + r * 0.1, cy - r * 1.4, cx + r * 0.6, cy - r * 1.5, cx + r * 0.7, cy - r * 1.3);
                cairo_curve_to(cr, cx + r * 0.4, cy - r * 1.1, cx + r * 0.2, cy - r * 1.05, cx, cy - r * 0.95);
                outlineFill(cr, hex(0x63c75a), ink);
                cairo_move_to(cr, cx, cy - r * 0.95);
                cairo_curve_to(cr, cx - r * 0.1, cy - r * 1.35, cx - r * 0.5, cy - r * 1.45, cx - r * 0.6, cy - r * 1.2);
                cairo_curve_to(cr, cx - r * 0.35, cy - r * 1.05, cx - r * 0.15, cy - r * 1.0, cx, cy - r * 0.95);
                outlineFill(cr, hex(0x4fb04a), ink);
            }
        } else {
            cairo_arc(cr, cx + side * r * 0.72, cy - r * 0.72, r * 0.34, 0, 2 * M_PI);
            outlineFill(cr, fur, ink);
            cairo_arc(cr, cx + side * r * 0.72, cy - r * 0.72, r * 0.18, 0, 2 * M_PI);
            setColor(cr, hex(0xffa0b8));
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
}

void face(cairo_t* cr, double cx, double cy, double r, const Pose& pose, bool gold) {
    double eyeY = cy - r * 0.02, eyeDx = r * 0.36;
    for (int side : {-1, 1}) {
        double ex = cx + side * eyeDx;
        if (pose.dizzy) {
            cairo_save(cr);
            cairo_set_line_width(cr, r * 0.07);
            setColor(cr, kInk);
            for (int k = 0; k < 2; ++k) {
                cairo_move_to(cr, ex - r * 0.12, eyeY - r * 0.12 + k * 0.24 * r);
                cairo_line_to(cr, ex + r * 0.12, eyeY + r * 0.12 - k * 0.24 * r);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
        } else if (pose.eyesClosed) {
            cairo_save(cr);
            cairo_set_line_width(cr, r * 0.07);
            setColor(cr, kInk);
            // Going backwards from -0.2, cairo lowers the end angle by a full turn to about -2.94,
            // so the line passes over the top and the closed eye is an upward arch.
            cairo_arc_negative(cr, ex, eyeY + r * 0.04, r * 0.12, -0.2, M_PI + 0.2);
            cairo_stroke(cr);
            cairo_restore(cr);
        } else {
            ellipse(cr, ex, eyeY, r * 0.12, r * 0.16);
            setColor(cr, kInk);
            cairo_fill(cr);
            ellipse(cr, ex + r * 0.04, eyeY - r * 0.06, r * 0.045, r * 0.055);
            setColor(cr, hex(0xffffff));
            cairo_fill(cr);
        }
        ellipse(cr, cx + side * r * 0.6, cy + r * 0.22, r * 0.15, r * 0.09);
        setColor(cr, withAlpha(gold ? hex(0xff8a3d) : hex(0xff6f91), 0.55));
        cairo_fill(cr);
    }
    cairo_save(cr);
    double my = cy + r * 0.3;
    setColor(cr, kInk);
    cairo_set_line_width(cr, r * 0.06);
    if (pose.mouth == 1) {
        cairo_move_to(cr, cx - r * 0.16, my - r * 0.03);
        cairo_curve_to(cr, cx - r * 0.12, my + r * 0.24, cx + r * 0.12, my + r * 0.24, cx + r * 0.16, my - r * 0.03);
        cairo_close_path(cr);
        setColor(cr, hex(0xd8405a));
        cairo_fill_preserve(cr);
        setColor(cr, kInk);
        cairo_stroke(cr);
    } else if (pose.mouth == 2) {
        cairo_move_to(cr, cx - r * 0.18, my + r * 0.04);
        for (int k = 1; k <= 4; ++k) cairo_line_to(cr, cx - r * 0.18 + k * r * 0.09, my + (k % 2 ? -r * 0.04 : r * 0.04));
        cairo_stroke(cr);
    } else if (pose.mouth == 3) {
        ellipse(cr, cx, my + r * 0.04, r * 0.07, r * 0.09);
        cairo_fill(cr);
    } else {
        cairo_arc(cr, cx - r * 0.08, my - r * 0.02, r * 0.08, 0.1, M_PI - 0.1);
        // Each half of the smile is stroked on its own, because cairo_arc would otherwise join the
        // second arc to the end of the first with a straight line.
        cairo_stroke(cr);
        cairo_arc(cr, cx + r * 0.08, my - r * 0.02, r * 0.08, 0.1, M_PI - 0.1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void tambourine(cairo_t* cr, Point at, double r, double ink) {
    cairo_save(cr);
    cairo_arc(cr, at.x, at.y, r, 0, 2 * M_PI);
    setColor(cr, hex(0xfff0c8));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, r * 0.28);
    setColor(cr, hex(0xe0523a));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, ink);
    setColor(cr, kInk);
    cairo_stroke(cr);
    for (int k = 0; k < 6; ++k) {
        double a = k * M_PI / 3;
        ellipse(cr, at.x + std::cos(a) * r, at.y + std::sin(a) * r, r * 0.2, r * 0.12);
        setColor(cr, kGold);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace

void drawFigure(cairo_t* cr, double cx, double groundY, double H, const Pose& pose, const FigureLook& look) {
    const bool gold = look.gold;
    // Keeps outlines visible on small pictures: the height only takes over above 125, and 300
    // gives 3.6.
    const double ink = std::max(1.5, H * 0.012);
    const Rgba fur = goldish(look.fur, gold);
    const Rgba outfit = gold ? hex(0xfff1a8) : look.outfit;
    const Rgba outfit2 = gold ? kGoldDeep : look.outfit2;
    // Thigh and shin add up to 0.26 H while the hip stands 0.27 H above the ground. At H = 100 a
    // straight leg ends 1 above groundY, and the shoe, centred 1 lower, lands on it. Change the
    // leg lengths and the hip height together.
    const double thigh = H * 0.13, shin = H * 0.13, upper = H * 0.12, fore = H * 0.11;

    // The other joints are all worked out from this point, so hipX and hipY move the whole body.
    // Nothing pins the feet to the floor.
    Point hip{cx + pose.hipX * H, groundY - H * 0.27 - pose.hipY * H};
    // M_PI is straight up, and the sine just past it is negative, so a positive lean tips the body
    // to the left.
    Point neck = along(hip, M_PI + pose.lean, H * 0.25);
    double headR = H * 0.2;
    // Half of the tilt shifts the head sideways, while the full tilt turns it when it is painted.
    // A distance below headR makes the head overlap the neck. drawCharacter repeats this sum.
    Point head = along(neck, M_PI + pose.lean + pose.headTilt * 0.5, headR * 0.92);

    // shadow on the floor
    ellipse(cr, cx, groundY - H * 0.01, H * 0.22, H * 0.035);
    setColor(cr, withAlpha(hex(0x000000), 0.22));
    cairo_fill(cr);

    if (gold) {
        // a flat two-step halo: gold reads at a glance and compresses well
        ellipse(cr, cx, (head.y + hip.y) / 2, H * 0.36, H * 0.46);
        setColor(cr, hex(0xffe27a, 0.28));
        cairo_fill(cr);
        ellipse(cr, cx, (head.y + hip.y) / 2, H * 0.3, H * 0.4);
        setColor(cr, hex(0xfff2b0, 0.3));
        cairo_fill(cr);
    }

    // legs
    for (int side : {-1, 1}) {
        double hipA = side < 0 ? pose.hipL : pose.hipR;
        double kneeA = side < 0 ? pose.kneeL : pose.kneeR;
        Point start{hip.x + side * H * 0.05, hip.y};
        Point knee = along(start, hipA, thigh);
        // The knee angle is added to the hip's, so 0 keeps the leg straight. A hip of -0.8 with a
        // knee of 0.9 leaves the shin at 0.1, almost straight down.
        Point foot = along(knee, hipA + kneeA, shin);
        limb(cr, start, knee, foot, H * 0.07, outfit2, ink);
        ellipse(cr, foot.x + side * H * 0.02, foot.y + H * 0.01, H * 0.05, H * 0.03);
        outlineFill(cr, gold ? kGoldDeep : hex(0xff4f6d), ink);
    }
    // body: a rounded hoodie
    cairo_save(cr);
    // Moving to the midpoint before turning makes the torso rotate about its own centre and line
    // up with hip and neck. The box is 0.28 H tall against a spine of 0.25 H, so it covers both
    // ends. The turn is negative because a positive lean goes left.
    cairo_translate(cr, (hip.x + neck.x) / 2, (hip.y + neck.y) / 2);
    cairo_rotate(cr, -pose.lean);
    roundRect(cr, -H * 0.11, -H * 0.14, H * 0.22, H * 0.28, H * 0.09);
    setColor(cr, outfit);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, ink);
    setColor(cr, kInk);
    cairo_stroke(cr);
    roundRect(cr, -H * 0.075, -H * 0.12, H * 0.07, H * 0.16, H * 0.035);
    setColor(cr, withAlpha(lighter(outfit, 0.5), 0.6));
    cairo_fill(cr);
    if (gold) {
        starPath(cr, 0, 0, H * 0.06, H * 0.025, 5);
        setColor(cr, hex(0xffffff, 0.9));
        cairo_fill(cr);
    } else {
        cairo_arc(cr, 0, H * 0.02, H * 0.04, 0, 2 * M_PI);
        setColor(cr, outfit2);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // arms
    for (int side : {-1, 1}) {
        double sA = side < 0 ? pose.shoulderL : pose.shoulderR;
        double eA = side < 0 ? pose.elbowL : pose.elbowR;
        // Shoulders sit square to the spine, so leaning left lowers the left one and raises the
        // right.
        Point shoulder = along(neck, pose.lean + (side < 0 ? -M_PI / 2 : M_PI / 2), H * 0.09);
        shoulder.y += H * 0.03;
        Point elbow = along(shoulder, sA, upper);
        Point hand = along(elbow, sA + eA, fore);
        limb(cr, shoulder, elbow, hand, H * 0.06, outfit, ink);
        cairo_arc(cr, hand.x, hand.y, H * 0.04, 0, 2 * M_PI);
        outlineFill(cr, fur, ink);
        if (pose.tambourine && side > 0) tambourine(cr, along(hand, sA + eA, H * 0.05), H * 0.07, ink);
    }
    // head
    ears(cr, look.species, head.x, head.y, headR, fur, ink);
    // The ears are already painted, so the head hides their lower ends. From here the origin is
    // the head's centre, which lets the face be drawn around 0, 0 and turn with the tilt.
    cairo_save(cr);
    cairo_translate(cr, head.x, head.y);
    cairo_rotate(cr, -pose.headTilt);
    ellipse(cr, 0, 0, headR * 1.08, headR);
    setColor(cr, fur);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, ink);
    setColor(cr, kInk);
    cairo_stroke(cr);
    ellipse(cr, -headR * 0.45, -headR * 0.5, headR * 0.28, headR * 0.16);
    setColor(cr, withAlpha(lighter(fur, 0.7), 0.7));
    cairo_fill(cr);
    ellipse(cr, 0, headR * 0.25, headR * 0.55, headR * 0.42);
    setColor(cr, withAlpha(lighter(fur, 0.6), 0.8));
    cairo_fill(cr);
    face(cr, 0, 0, headR, pose, gold);
    if (pose.dizzy) {
        for (int k = 0; k < 3; ++k) {
            // 2.1 is close to a third of a full turn, so the three stars spread evenly around a
            // flat ring; adding the lean moves them round as the figure wobbles.
            double a = k * 2.1 + pose.lean * 3;
            starPath(cr, std::cos(a) * headR * 1.1, -headR * 1.15 + std::sin(a) * headR * 0.25, headR * 0.16, headR * 0.07, 5);
            setColor(cr, hex(0xffe14d));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    if (gold) {
        for (int k = 0; k < 5; ++k) {
            // Places come from the pose and not from random numbers, so the same frame gives the
            // same picture and the sparkles drift as the left arm moves.
            double a = k * 1.3 + pose.shoulderL;
            starPath(cr, cx + std::cos(a) * H * 0.26, groundY - H * 0.55 + std::sin(a * 1.7) * H * 0.3, H * 0.035, H * 0.012, 4);
            setColor(cr, hex(0xffffff, 0.95));
            cairo_fill(cr);
        }
    }
}

namespace {

// Dance families: how big and how fast each joint swings. A pose is a sum of waves
// over the motion's beat, so successive frames move smoothly and loop at the end.
struct DanceStyle {
    double bounce, sway, lean;
    double armSwing, armLift, elbowBend;
    double legKick, kneeBend;
    double cyclesPer10;  // beats per ten frames
    // armsUp only picks the resting angle of the shoulders, while crossArms and squat overwrite
    // joints that the waves have already set.
    bool armsUp, crossArms, squat, tambourine;
};

// The first match wins, so each upper bound relies on the tests before it. From 0 up, the id
// changes only the tempo within a family: id 4 gives 2.0 + 0.6 = 2.6 beats per ten frames.
DanceStyle styleFor(int id) {
    if (id == -5) return {0, 0.4, 0.5, 1.2, 1.5, 0.8, 0.6, 0.6, 3, false, false, false, false};
    if (id < 0) return {0.04 + 0.01 * (id + 4), 0.03, 0.08, 0.5, 0.3, 0.6, 0.15, 0.3, 1.5 + 0.3 * (id + 4), false, false, false, false};
    if (id <= 7) return {0.05, 0.04, 0.12, 0.9, 0.2, 1.0, 0.7, 0.9, 2.0 + 0.15 * id, false, false, false, false};
    if (id <= 16) return {0.07, 0.06, 0.1, 0.6, 0.9, 1.2, 0.4, 0.7, 2.2 + 0.1 * (id - 8), false, true, false, false};
    if (id <= 19) return {0.03, 0.05, 0.15, 1.6, 2.1, 0.9, 0.2, 0.3, 1.8 + 0.2 * (id - 17), true, false, false, false};
    if (id == 20) return {0.02, 0.02, 0.05, 0.3, 1.3, 0.4, 1.2, 1.5, 2.0, false, false, true, false};
    if (id <= 22) return {0.06, 0.08, 0.2, 1.2, 1.0, 1.4, 0.5, 0.6, 2.4 + 0.3 * (id - 21), false, false, false, false};
    return {0.05, 0.05, 0.1, 0.8, 1.9, 0.5, 0.3, 0.4, 2.0, true, false, false, true};
}

// A dance repeats a short cycle of poses (8 to 12 frames), so long motions reuse the
// same pictures and their sheets stay small.
Pose poseFromStyle(const DanceStyle& s, int id, int frame, int count) {
    // The period is cut to count when the motion is shorter, and is at least 1 so that a count of
    // 0 can't cause a division by zero. Id 9 with 30 frames gives 8 + 4 = 12, and frame 12 repeats
    // frame 0.
    int period = std::max(1, std::min(count, 8 + std::abs(id) % 5));
    frame %= period;
    // A whole number of beats brings the waves back to their start, so the cycle closes without a
    // jump. For id 9, 12 * 2.3 / 10 = 2.76 becomes 3, a quarter of a beat per frame.
    double beats = std::max(1.0, std::round(period * s.cyclesPer10 / 10.0));
    double t = 2 * M_PI * beats * frame / period;
    double phase = id * 0.7;
    Pose p;
    p.hipY = s.bounce * (0.5 + 0.5 * std::cos(2 * t));
    p.hipX = s.sway * std::sin(t + phase * 0.3);
    p.lean = s.lean * std::sin(t + phase);
    p.headTilt = 0.25 * std::sin(t * 2 + phase);
    double armL = std::sin(t + phase), armR = std::sin(t + phase + M_PI * (0.6 + 0.1 * (id % 4)));
    // 2.3 radians is about 132 degrees from straight down, so raised arms rest above the shoulder;
    // 0.45 lets them hang slightly out from the body.
    double base = s.armsUp ? 2.3 : 0.45;
    p.shoulderL = -(base + s.armLift * (0.5 + 0.5 * armL)) + s.armSwing * 0.3 * armR;
    p.shoulderR = (base + s.armLift * (0.5 + 0.5 * armR)) - s.armSwing * 0.3 * armL;
    p.elbowL = -s.elbowBend * (0.5 + 0.5 * std::sin(2 * t + phase));
    p.elbowR = s.elbowBend * (0.5 + 0.5 * std::sin(2 * t + phase + 1));
    if (s.crossArms) {
        // Replaces the shoulder waves set above. When the sine is 1 the arms are at 1.0 and -1.0,
        // both across the body; when it is -1 they open to -1.8 and 1.8.
        p.shoulderL = -0.4 + 1.4 * std::sin(t + phase);
        p.shoulderR = 0.4 + 1.4 * std::sin(t + phase + M_PI);
        p.elbowL = -1.3;
        p.elbowR = 1.3;
    }
    double kick = std::sin(t + phase * 0.5);
    // One wave drives both legs: its positive half kicks the left, its negative half the right, so
    // they never kick together. The knee turns against the hip: for ids 0 to 7 a full kick has
    // -0.82 and 0.9, which leaves the shin at 0.08.
    p.hipL = -0.12 - s.legKick * std::max(0.0, kick);
    p.hipR = 0.12 + s.legKick * std::max(0.0, -kick);
    p.kneeL = s.kneeBend * std::max(0.0, kick);
    p.kneeR = -s.kneeBend * std::max(0.0, -kick);
    if (s.squat) {
        // Has to come after the arm and leg values it overwrites. Sway, lean and head tilt are
        // kept, and the hip stays 0.05 to 0.11 of the height below standing.
        p.hipY = -0.08 + 0.03 * std::cos(2 * t);
        p.hipL = -1.2 - 0.4 * std::max(0.0, kick);
        // The knee opens as the hip lifts. At rest -1.2 and 1.9 put the shin at 0.7, folded back
        // under the body; at full kick -1.6 and 0 throw a straight leg out almost level.
        p.kneeL = 1.9 * (1 - std::max(0.0, kick));
        p.hipR = 1.2 + 0.4 * std::max(0.0, -kick);
        p.kneeR = -1.9 * (1 - std::max(0.0, -kick));
        p.shoulderL = -1.6;
        p.shoulderR = 1.6;
        p.elbowL = -1.5;
        p.elbowR = 1.5;
    }
    p.tambourine = s.tambourine;
    // frame is already wrapped to the period, so the face loops with the dance. In a 12-frame
    // cycle the mouth opens on frames 1, 5 and 9 and the eyes close on 3 and 10.
    p.mouth = frame % 4 == 1 ? 1 : 0;
    p.eyesClosed = frame % 7 == 3;
    return p;
}

}  // namespace

Pose dancePose(int id, int frame, int count) {
    if (id == -5) {
        // a stumble: lurch, wobble, recover
        Pose p;
        // Runs from 0 on frame 0 to 1 on the last frame; a single frame stays at 0 instead of
        // dividing by zero. Unlike the dances, this motion is not wrapped.
        double k = count > 1 ? static_cast<double>(frame) / (count - 1) : 0;
        p.lean = -0.5 + 0.3 * k;
        p.hipX = -0.06;
        p.hipY = -0.04;
        p.shoulderL = -2.4 + k;
        p.elbowL = -0.8;
        // Uses the frame number and not k, so the arm turns 0.7 radians per frame however long the
        // motion is, a full circle in about nine frames.
        p.shoulderR = 1.2 + frame * 0.7;
        p.elbowR = 0.9;
        p.hipL = -0.6;
        p.kneeL = 0.9;
        p.hipR = 0.4;
        p.kneeR = -0.2;
        p.dizzy = true;
        p.mouth = 2;
        p.headTilt = 0.3 - 0.4 * k;
        return p;
    }
    return poseFromStyle(styleFor(id), id, frame, count);
}

Pose loopPose(int style, int frame, int count) {
    static const int kStyleMotion[] = {0, 9, 17, 21, -3, 20};
    // Brings any style into 0 to 5. For -1 the remainder is -1, plus 6 gives 5, which picks motion
    // 20; a plain % would read before the array.
    int id = kStyleMotion[((style % 6) + 6) % 6];
    // styleFor needs the plain id, as 100 and up would fall into its last family. For ids from 0
    // up the added 100 shifts only the phase, since it divides by both 5 and 4 and leaves period
    // and arm offset alone.
    return poseFromStyle(styleFor(id), id + 100, frame, count);
}

namespace {

// What each character wears, by character type.
enum Hat {
    Halo, Horns, Chef, Cap, Nurse, Helmet, HardHat, Straw, Gat, Crown, TopHat, BunnyEars, Tiara, Bow, Flowers, Hood,
    Witch, Mask, Beret, Phones, Laurel, Dragon, Unicorn, Knight, Turban, Wizard, Shades, Afro, Headband, Beanie, Earmuffs,
    Santa, Goggles, FoxEars, CatEars, Sombrero, Viking, Feathers
};

struct Costume {
    Hat hat;
    unsigned colour;
    unsigned fur;
};

// The character type is the index, so inserting or moving a row changes who wears what.
// drawCharacter writes the length 68 out again, and both have to change together.
const Costume kCostumes[68] = {
    {Halo, 0xfff4a0, 0xfff6f0},   {Horns, 0xe0303a, 0xff8a80},  {Halo, 0xffc0e0, 0xffd9e6},  {Horns, 0x7b3fd0, 0xb38cff},
    {Chef, 0xffffff, 0xffc48a},   {Cap, 0x2e4fb8, 0xd9b38c},    {Nurse, 0xffffff, 0xffd0d0}, {Helmet, 0xe53b2f, 0xffb36b},
    {Cap, 0x3aa0a0, 0xe6ccb3},    {HardHat, 0xffc21a, 0xc98e5a}, {Goggles, 0x6b4a2b, 0xa8d0ff}, {Straw, 0xe6c15a, 0xffcf9e},
    {Gat, 0x222222, 0xf2d2b0},    {Flowers, 0xff6fa0, 0xffe0ea}, {Cap, 0xd03030, 0xffd48a},  {Sombrero, 0xd8a040, 0xffb870},
    {Viking, 0xb0b8c8, 0xffc090}, {Crown, 0x3a6fd8, 0xe8c890},  {Feathers, 0xff7a2a, 0xc8905a}, {Beret, 0x2a2a6a, 0xffd8c0},
    {Crown, 0xffcf3a, 0xfff0b0},  {Cap, 0xffdc50, 0xffc860},    {Flowers, 0xe02040, 0xffe6e6}, {FoxEars, 0xff8a2a, 0xffa050},
    {TopHat, 0x6a3ab0, 0xe0c8ff}, {BunnyEars, 0xffffff, 0xfff8f8}, {Cap, 0xe02040, 0xf6e0c0}, {Crown, 0xe02040, 0xffb0b0},
    {Tiara, 0xbfe6ff, 0xffd6ef},  {Bow, 0xff5fa2, 0xffe0f0},    {Flowers, 0xffd33d, 0xfff0d8}, {Tiara, 0xff9ad5, 0xe8d8ff},
    {Hood, 0xd82a2a, 0xffd8b0},   {Witch, 0x5a2a8a, 0xc0f0c0},  {CatEars, 0x808898, 0xb8c0cc}, {Crown, 0xffcf3a, 0x80d070},
    {Mask, 0x222222, 0xc0a080},   {Cap, 0x1a3a8a, 0xffd0a0},    {Beret, 0x8a6a3a, 0xe8c8a0}, {Beanie, 0x303030, 0xd0d0d0},
    {Beret, 0xd02a2a, 0xffe0c8},  {Phones, 0x30c0ff, 0xffc8e0}, {Headband, 0xff8a2a, 0xf0d0a0}, {Cap, 0x40b040, 0xfff0c0},
    {Laurel, 0x60b040, 0xfff4e0}, {Dragon, 0x30a060, 0x90e0a0}, {Flowers, 0x40c0d0, 0xa0e8ff}, {Unicorn, 0xffd0f0, 0xffffff},
    {Knight, 0xb8c0d0, 0xffc8a0}, {Turban, 0x8a2ad0, 0x80b0ff}, {Wizard, 0x2a3a9a, 0xe8e0ff}, {CatEars, 0x90d060, 0xfff0d0},
    {Shades, 0xff40a0, 0xffd0e8}, {Afro, 0x4a2a1a, 0xffb890},   {Headband, 0x40e0ff, 0xffe080}, {Shades, 0xffcf3a, 0xe0c0ff},
    {Beanie, 0xe03040, 0xfff0f0}, {Earmuffs, 0x40a0ff, 0xffe6d0}, {Santa, 0xe02030, 0xffe0d0}, {Beanie, 0x40c0a0, 0xffffff},
    {Goggles, 0xff8a2a, 0xd0e8ff}, {Helmet, 0x2a60d0, 0xffd0a0}, {Beanie, 0xb040e0, 0xfff0e0}, {Goggles, 0x30d0a0, 0xffe0c0},
    {BunnyEars, 0xffd6e8, 0xfff4ea}, {BunnyEars, 0xd6f0ff, 0xf4fbff}, {BunnyEars, 0xfff2b8, 0xfffbe8}, {BunnyEars, 0xe0d6ff, 0xf6f2ff},
};

// Works around the head's centre: the caller has moved and turned the origin, so the top of the
// head is at -r and most hats sit near or above it. Each case uses up its path, or the next shape
// would include it.
void hatPath(cairo_t* cr, Hat hat, double r, const Rgba& c, double ink) {
    auto fill = [&](const Rgba& colour) { outlineFill(cr, colour, ink); };
    switch (hat) {
        case Halo:
            ellipse(cr, 0, -r * 1.35, r * 0.6, r * 0.16);
            cairo_set_line_width(cr, r * 0.12);
            setColor(cr, hex(0xffd84a));
            cairo_stroke(cr);
            break;
        case Horns:
        case Dragon:
            for (int s : {-1, 1}) {
                cairo_move_to(cr, s * r * 0.35, -r * 0.85);
                cairo_curve_to(cr, s * r * 0.5, -r * 1.3, s * r * 0.8, -r * 1.4, s * r * 0.95, -r * 1.5);
                cairo_curve_to(cr, s * r * 0.75, -r * 1.1, s * r * 0.7, -r * 0.9, s * r * 0.65, -r * 0.7);
                cairo_close_path(cr);
                fill(c);
            }
            break;
        case Unicorn:
            cairo_move_to(cr, -r * 0.15, -r * 0.9);
            cairo_line_to(cr, 0, -r * 1.65);
            cairo_line_to(cr, r * 0.15, -r * 0.9);
            cairo_close_path(cr);
            fill(hex(0xffd84a));
            break;
        case Chef:
            for (int k = -1; k <= 1; ++k) cairo_arc(cr, k * r * 0.38, -r * 1.25, r * 0.36, 0, 2 * M_PI);
            fill(c);
            roundRect(cr, -r * 0.6, -r * 1.1, r * 1.2, r * 0.35, r * 0.08);
            fill(c);
            break;
        case Cap:
            // From M_PI to 2 * M_PI is the upper half of the circle, as y grows downwards, and
            // closing the path adds the flat lower edge.
            cairo_arc(cr, 0, -r * 0.55, r * 0.78, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fill(c);
            ellipse(cr, r * 0.45, -r * 0.55, r * 0.55, r * 0.12);
            fill(darker(c, 0.2));
            break;
        case Nurse:
            roundRect(cr, -r * 0.55, -r * 1.25, r * 1.1, r * 0.45, r * 0.12);
            fill(c);
            cairo_rectangle(cr, -r * 0.05, -r * 1.18, r * 0.1, r * 0.3);
            cairo_rectangle(cr, -r * 0.15, -r * 1.08, r * 0.3, r * 0.1);
            setColor(cr, hex(0xe02030));
            cairo_fill(cr);
            break;
        case Helmet:
        case HardHat:
        case Knight:
            cairo_arc(cr, 0, -r * 0.45, r * 0.95, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fill(c);
            ellipse(cr, 0, -r * 0.45, r * 1.1, r * 0.14);
            fill(darker(c, 0.15));
            if (hat == Knight) {
                cairo_move_to(cr, 0, -r * 1.4);
                cairo_curve_to(cr, r * 0.4, -r * 1.9, r * 0.8, -r * 1.6, r * 0.9, -r * 1.3);
                cairo_set_line_width(cr, r * 0.16);
                setColor(cr, hex(0xe02040));
                cairo_stroke(cr);
            }
            break;
        case Straw:
        case Gat:
        case Sombrero:
            // The brim comes first so that the crown of the hat stands in front of it; the tall
            // hats further down paint theirs last to cover the bottom edge.
            ellipse(cr, 0, -r * 0.72, r * (hat == Sombrero ? 1.6 : 1.35), r * 0.22);
            fill(c);
            roundRect(cr, -r * 0.5, -r * 1.35, r * 1.0, r * 0.68, r * 0.3);
            fill(hat == Gat ? c : lighter(c, 0.1));
            break;
        case Crown:
        case Tiara:
            cairo_move_to(cr, -r * 0.6, -r * 0.82);
            cairo_line_to(cr, -r * 0.6, -r * 1.3);
            cairo_line_to(cr, -r * 0.3, -r * 1.05);
            cairo_line_to(cr, 0, -r * 1.42);
            cairo_line_to(cr, r * 0.3, -r * 1.05);
            cairo_line_to(cr, r * 0.6, -r * 1.3);
            cairo_line_to(cr, r * 0.6, -r * 0.82);
            cairo_close_path(cr);
            fill(hat == Tiara ? hex(0xdfe8f0) : hex(0xffcf3a));
            cairo_arc(cr, 0, -r * 1.0, r * 0.1, 0, 2 * M_PI);
            setColor(cr, c);
            cairo_fill(cr);
            break;
        case TopHat:
        case Witch:
        case Wizard:
            if (hat == TopHat) {
                roundRect(cr, -r * 0.45, -r * 1.75, r * 0.9, r * 0.95, r * 0.08);
                fill(c);
            } else {
                cairo_move_to(cr, -r * 0.6, -r * 0.85);
                cairo_line_to(cr, r * 0.25, -r * 2.0);
                cairo_line_to(cr, r * 0.6, -r * 0.85);
                cairo_close_path(cr);
                fill(c);
                if (hat == Wizard) {
                    starPath(cr, 0, -r * 1.2, r * 0.16, r * 0.07, 5);
                    setColor(cr, hex(0xffe14d));
                    cairo_fill(cr);
                }
            }
            ellipse(cr, 0, -r * 0.82, r * 0.95, r * 0.16);
            fill(darker(c, 0.15));
            break;
        case BunnyEars:
        case FoxEars:
        case CatEars:
            for (int s : {-1, 1}) {
                if (hat == BunnyEars) ellipse(cr, s * r * 0.38, -r * 1.35, r * 0.2, r * 0.62);
                else {
                    cairo_move_to(cr, s * r * 0.25, -r * 0.8);
                    cairo_line_to(cr, s * r * 0.7, -r * 1.45);
                    cairo_line_to(cr, s * r * 0.9, -r * 0.6);
                    cairo_close_path(cr);
                }
                fill(c);
            }
            break;
        case Bow:
            for (int s : {-1, 1}) {
                cairo_move_to(cr, r * 0.5, -r * 0.85);
                cairo_line_to(cr, r * 0.5 + s * r * 0.4, -r * 1.15);
                cairo_line_to(cr, r * 0.5 + s * r * 0.4, -r * 0.55);
                cairo_close_path(cr);
                fill(c);
            }
            break;
        case Flowers:
        case Laurel:
            for (int k = 0; k < 7; ++k) {
                // Seven pieces from 1.1 to 1.9 times M_PI arch over the head, with the fourth (k =
                // 3) at 1.5 times M_PI, straight up.
                double a = M_PI * (1.1 + k * 0.8 / 6);
                double x = std::cos(a) * r * 0.95, y = std::sin(a) * r * 0.95 - r * 0.05;
                if (hat == Laurel) ellipse(cr, x, y, r * 0.16, r * 0.09);
                else cairo_arc(cr, x, y, r * 0.15, 0, 2 * M_PI);
                fill(k % 2 && hat == Flowers ? lighter(c, 0.5) : c);
            }
            break;
        case Hood:
            cairo_arc(cr, 0, 0, r * 1.15, M_PI * 0.95, M_PI * 2.05);
            cairo_close_path(cr);
            fill(c);
            break;
        case Mask:
            roundRect(cr, -r * 0.85, -r * 0.2, r * 1.7, r * 0.32, r * 0.14);
            fill(c);
            break;
        case Beret:
            ellipse(cr, r * 0.1, -r * 0.85, r * 0.85, r * 0.32);
            fill(c);
            break;
        case Phones:
            cairo_arc(cr, 0, -r * 0.1, r * 1.0, M_PI * 1.1, M_PI * 1.9);
            cairo_set_line_width(cr, r * 0.14);
            setColor(cr, darker(c, 0.3));
            cairo_stroke(cr);
            for (int s : {-1, 1}) {
                roundRect(cr, s * r * 0.95 - r * 0.17, -r * 0.3, r * 0.34, r * 0.5, r * 0.14);
                fill(c);
            }
            break;
        case Turban:
            ellipse(cr, 0, -r * 0.85, r * 0.85, r * 0.45);
            fill(c);
            cairo_arc(cr, 0, -r * 0.95, r * 0.12, 0, 2 * M_PI);
            fill(hex(0xffcf3a));
            break;
        case Shades:
        case Goggles:
            for (int s : {-1, 1}) {
                // Goggles are pushed up to the forehead, while shades start at -0.18 r and cover
                // the eyes, which face draws at -0.02 r.
                roundRect(cr, s * r * 0.36 - r * 0.25, -r * (hat == Goggles ? 0.75 : 0.18), r * 0.5, r * 0.32, r * 0.12);
                fill(hat == Goggles ? lighter(c, 0.4) : c);
            }
            break;
        case Afro:
            for (int k = 0; k < 9; ++k) {
                double a = M_PI * (0.95 + k * 1.1 / 8);
                cairo_arc(cr, std::cos(a) * r * 0.95, std::sin(a) * r * 0.85 - r * 0.2, r * 0.42, 0, 2 * M_PI);
            }
            fill(c);
            break;
        case Headband:
            roundRect(cr, -r * 1.0, -r * 0.62, r * 2.0, r * 0.22, r * 0.1);
            fill(c);
            break;
        case Beanie:
        case Santa:
            cairo_arc(cr, 0, -r * 0.5, r * 0.92, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fill(c);
            roundRect(cr, -r * 0.98, -r * 0.62, r * 1.96, r * 0.25, r * 0.12);
            fill(hex(0xffffff));
            cairo_arc(cr, hat == Santa ? r * 0.8 : 0, hat == Santa ? -r * 1.1 : -r * 1.45, r * 0.18, 0, 2 * M_PI);
            fill(hex(0xffffff));
            break;
        case Earmuffs:
            cairo_arc(cr, 0, -r * 0.05, r * 1.0, M_PI * 1.05, M_PI * 1.95);
            cairo_set_line_width(cr, r * 0.1);
            setColor(cr, darker(c, 0.3));
            cairo_stroke(cr);
            for (int s : {-1, 1}) {
                cairo_arc(cr, s * r * 0.98, -r * 0.05, r * 0.26, 0, 2 * M_PI);
                fill(c);
            }
            break;
        case Viking:
            cairo_arc(cr, 0, -r * 0.5, r * 0.9, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fill(c);
            for (int s : {-1, 1}) {
                cairo_move_to(cr, s * r * 0.8, -r * 0.7);
                cairo_curve_to(cr, s * r * 1.2, -r * 0.9, s * r * 1.2, -r * 1.4, s * r * 1.0, -r * 1.6);
                cairo_curve_to(cr, s * r * 1.0, -r * 1.2, s * r * 0.9, -r * 1.0, s * r * 0.7, -r * 0.95);
                cairo_close_path(cr);
                fill(hex(0xfff4d8));
            }
            break;
        case Feathers:
            for (int k = -2; k <= 2; ++k) {
                // The middle feather stands highest and each step outwards drops by 0.12 r. -1 % 2
                // is -1, which still counts as true, so the colours alternate on both sides.
                ellipse(cr, k * r * 0.28, -r * 1.2 + std::abs(k) * r * 0.12, r * 0.12, r * 0.4);
                fill(k % 2 ? c : hex(0x40a0e0));
            }
            break;
    }
}

}  // namespace

void drawCharacter(cairo_t* cr, int type, double cx, double cy, double size, PortraitKind kind) {
    // Wraps any type into the table, so 68 is 0 again and -1 is 67. The pose below uses the
    // unwrapped type, so 0 and 68 share a costume but stand differently.
    const Costume& costume = kCostumes[((type % 68) + 68) % 68];
    FigureLook look;
    look.fur = hex(costume.fur);
    // A white costume gets a light blue outfit, while the hat still takes the white from the
    // table.
    look.outfit = hex(costume.colour == 0xffffff ? 0x8ab4ff : costume.colour);
    look.outfit2 = darker(look.outfit, 0.35);
    look.species = (costume.hat == CatEars || costume.hat == FoxEars) ? Species::Cat : Species::Tiko;

    // A shadow is first painted into a group. The save comes after this push and its restore
    // before the pop, because cairo needs saves balanced inside a group.
    if (kind == PortraitKind::Shadow) cairo_push_group(cr);
    cairo_save(cr);
    double H = size;
    Pose pose;
    pose.shoulderL = -0.5 - 0.3 * (type % 3);
    pose.shoulderR = 0.5 + 0.25 * (type % 4);
    pose.elbowL = -0.6;
    pose.elbowR = type % 2 ? 1.6 : 0.4;
    pose.headTilt = ((type % 5) - 2) * 0.06;
    pose.mouth = type % 3 == 0 ? 1 : 0;
    double groundY = cy + H * 0.48;
    if (kind == PortraitKind::Icon) {
        drawFigure(cr, cx, groundY, H * 0.9, pose, look);
    } else {
        // a bust: the figure drawn large and cut off below the shoulders by the frame
        drawFigure(cr, cx, cy + H * 0.95, H * 1.35, pose, look);
    }
    // the costume on top of the head: find where drawFigure put it
    double figH = kind == PortraitKind::Icon ? H * 0.9 : H * 1.35;
    double baseY = kind == PortraitKind::Icon ? groundY : cy + H * 0.95;
    // These factors mirror the hip, neck and head sums in drawFigure and must change with them.
    // Lean and hip offsets are left out, so the hat fits only while the pose keeps them at 0. A
    // bust of size 100 at cy 0 without tilt has its hip at 58.55, neck at 24.8 and head at -0.04,
    // almost exactly on cy.
    double hipY = baseY - figH * 0.27;
    double headR = figH * 0.2;
    double neckY = hipY - figH * 0.25;
    double headX = cx + std::sin(M_PI + pose.headTilt * 0.5) * headR * 0.92;
    double headY = neckY + std::cos(M_PI + pose.headTilt * 0.5) * headR * 0.92;
    cairo_translate(cr, headX, headY);
    cairo_rotate(cr, -pose.headTilt);
    hatPath(cr, costume.hat, headR, hex(costume.colour), std::max(1.5, figH * 0.012));
    cairo_restore(cr);
    if (kind == PortraitKind::Shadow) {
        // The popped pattern belongs to this function and has to be destroyed. As a mask only its
        // opacity counts, so costume and fur colours merge into one flat silhouette.
        cairo_pattern_t* shape = cairo_pop_group(cr);
        setColor(cr, hex(0x4a3a6a, 0.85));
        cairo_mask(cr, shape);
        cairo_pattern_destroy(shape);
    }
}

}  // namespace assetgen

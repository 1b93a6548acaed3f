#pragma once
// Tiko and friends as posable figures: a round head, a small body and four limbs whose
// angles make the pose. The dance motions turn (motion, frame) into a pose, so every
// frame of a motion shows the figure in a new position of the same dance.
#include <string>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

// Limb angles in radians: 0 points straight down, positive turns toward screen right.
struct Pose {
    double hipX = 0, hipY = 0;  // hip shift in figure heights (y up)
    double lean = 0;            // torso
    double headTilt = 0;
    double shoulderL = -0.35, elbowL = 0.2;
    double shoulderR = 0.35, elbowR = -0.2;
    double hipL = -0.12, kneeL = 0;
    double hipR = 0.12, kneeR = 0;
    int mouth = 0;  // 0 smile, 1 open, 2 wobbly (dizzy), 3 o
    bool eyesClosed = false;
    bool dizzy = false;
    bool tambourine = false;  // something to shake in the right hand
};

enum class Species { Tiko, Cat, Yam };

struct FigureLook {
    Species species = Species::Tiko;
    Rgba fur = hex(0xffb36b);
    Rgba outfit = hex(0x4a7dff);
    Rgba outfit2 = hex(0xffffff);
    bool gold = false;
};

// Draws the figure standing on (cx, groundY) and `height` tall.
void drawFigure(cairo_t* cr, double cx, double groundY, double height, const Pose& pose, const FigureLook& look);

// The pose of frame `frame` of `count` of a dance motion (ids -5 … 23 of the catalogue).
Pose dancePose(int motionId, int frame, int count);
// A pose for the book previews and the menu mascot: `style` picks the dance.
Pose loopPose(int style, int frame, int count);

// The 68 collection characters: Tiko in costumes of their theme.
enum class PortraitKind { Icon, Card, Shadow };
void drawCharacter(cairo_t* cr, int type, double cx, double cy, double size, PortraitKind kind);

}  // namespace assetgen

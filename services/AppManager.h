#pragma once

// Screen metrics shared by every screen: the 720 x 1280 design, the device frame,
// the canvas after fitting and the margins that centre the design on the canvas.
class AppManager {
public:
    static AppManager* getInstance();

    // Fills every field from a device frame: a device narrower than 9:16 keeps the
    // design width (fixed width), an equal or wider one keeps the design height.
    void fitToFrame(float frameWidth, float frameHeight);
    // True when the canvas grew in height (fixed-width policy).
    bool isFixedWidth() const { return designRatio > frameRatio; }

    float designWidth;
    float designHeight;
    float designRatio;
    float frameWidth;
    float frameHeight;
    float frameRatio;
    float canvasWidth;
    float canvasHeight;
    float canvasRatio;
    float marginLeft;
    float marginRight;
    float marginTop;
    float marginBottom;
};

/*
 * Fits the 720 x 1280 design to a device frame: one canvas side keeps its design length and the
 * other stretches to the frame's shape.
 */
#include "services/AppManager.h"

AppManager* AppManager::getInstance() {
    static AppManager* instance = new AppManager();
    return instance;
}

void AppManager::fitToFrame(float width, float height) {
    designWidth = 720.0f;
    designHeight = 1280.0f;
    designRatio = 0.5625f;
    frameWidth = width;
    frameHeight = height;
    frameRatio = frameWidth / frameHeight;
    canvasWidth = 720.0f;
    canvasHeight = 1280.0f;
    canvasRatio = 720.0f / 1280.0f;
    if (designRatio > frameRatio) {
        // A 1080 x 2400 frame has ratio 0.45, so the height becomes 1600 and the top and bottom
        // margins 160 each.
        canvasHeight = frameHeight * (720.0f / frameWidth);
    } else {
        canvasWidth = frameWidth * (1280.0f / frameHeight);
    }
    canvasRatio = canvasWidth / canvasHeight;
    marginLeft = marginRight = (canvasWidth - 720.0f) * 0.5f;
    marginTop = marginBottom = (canvasHeight - 1280.0f) * 0.5f;
}

#pragma once
#include <string>

// The demo's own pictures, sheet and bitmap font, drawn in code at start-up
// into a temp dir that becomes the asset root, so the demo runs whether or not
// the generated asset tree is there. fonts/ in that dir links to the generated
// tree's fonts, or to the system's when there are none.
class DemoAssets {
public:
    static constexpr const char* kBackdrop = "demo/backdrop.png";
    static constexpr const char* kTile = "demo/tile.png";
    static constexpr const char* kBall = "demo/ball.png";
    static constexpr const char* kSheet = "demo/tiko.plist";  // frames tiko_1.png .. tiko_4.png
    static constexpr int kSheetFrames = 4;
    static constexpr const char* kButton = "demo/button.png";
    static constexpr const char* kButtonPressed = "demo/button_on.png";
    static constexpr const char* kDigits = "demo/digits.fnt";  // 0-9 , : and S C O R E B T
    static constexpr const char* kFont = "fonts/NanumGothicExtraBold.ttf";

    ~DemoAssets();
    // False (logged) when the dir cannot be written; the demo then shows what it can.
    bool prepare();
    const std::string& root() const { return root_; }

private:
    bool writePictures();
    bool writeSheet();
    bool writeDigits();
    void placeFonts();

    std::string root_;
    std::string previousRoot_;
};

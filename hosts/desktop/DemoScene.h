#pragma once
#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class LabelBMFont;
class Scene;
class ScrollView;
}  // namespace engine

// The engine demo shown until the game's screens exist: sprites (file, sheet
// frame, tinted, rotated, scaled, faded, flipped), a sheet animation, TrueType
// labels in several scripts and a wrapped text box, a bitmap-font label, an image
// button, a scroll view and a fade to a second page and back. Positions are in
// the 720x1280 design, centred on the canvas.
class DemoScene : public engine::Layer {
public:
    enum Page { MAIN, SECOND };
    static engine::Scene* scene(Page page);
    static DemoScene* create(Page page);
    Page getPage() const { return page_; }

    void update(float dt) override;
    // The back key: the second page fades back to the main one.
    void callBackBackKey();

    // Where the autoplay touches, in canvas points.
    static engine::Vec2 buttonPoint();
    static engine::Vec2 scrollPoint(float along);  // along 0..1, bottom to top of the list

private:
    bool initWithPage(Page page);
    void buildBackdrop();
    void buildSprites();
    void buildDancer(const engine::Vec2& at, float scale);
    void buildLabels();
    void buildScrollList();
    void buildButton(const char* text, Page target);
    void buildClock();
    void callBackGoTo(Page target);

    Page page_ = MAIN;
    int shownSeconds_ = -1;
    bool leaving_ = false;
    engine::LabelBMFont* clock_ = nullptr;
};

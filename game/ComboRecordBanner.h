#pragma once

namespace engine {
class LabelTTF;
class Layer;
class Sprite;
}  // namespace engine

// The banner of a new combo record: a ribbon cut in three so its middle stretches
// to the text of the language, the record's title and its coins, built just above
// the top of the design area and slid down into view.
struct ComboRecordBanner {
    static constexpr const char* kPicture = "ScenePopupResult/score_gift_board.png";
    static constexpr int kZ = 200;
    static constexpr float kSlideSeconds = 0.4f;

    engine::Layer* layer = nullptr;
    engine::Sprite* pieces[3] = {};  // left, middle, right
    engine::LabelTTF* title = nullptr;
    engine::LabelTTF* caption = nullptr;
    engine::LabelTTF* bonus = nullptr;
    float boardHeight = 0;

    // Fills `layer` (made by the caller) for `record` in the current language.
    void build(engine::Layer* into, int record);
    // Slides the layer down so the ribbon hangs at the top of the screen.
    void slideIn();
};

// How far the ribbon's middle stretches for a record in a language.
float comboBannerStretch(int language, int record);

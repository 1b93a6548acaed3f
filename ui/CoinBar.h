#pragma once
#include "ui/Placement.h"

namespace engine {
class LabelBMFont;
class Node;
class Sprite;
}  // namespace engine

// How a screen's coin bar looks and where it stands. The defaults are the main
// menu's; the card book and the collection change the bar picture and its end.
struct CoinBarLook {
    // The bar's picture: its rounded end is the first endWidth columns (shown
    // mirrored), the one-pixel column right after them is stretched as the body.
    const char* barPicture = "SceneMenu/main_bar_coin.png";
    float endWidth = 38;
    const char* iconPicture = "SceneMenu/main_icon_coin.png";
    // The sparkle's pictures over the icon, numbered 1 to 6; null for a bar without one.
    const char* sparkleFormat = "SceneMenu/main_effect_coin%d.png";
    const char* font = "fonts/coin_num.fnt";
    // The icon's centre, in design coordinates.
    float x = 66;
    float y = 1116;
    int z = kHudZ;
    int sparkleZ = kHudZ + 2;
};

// The coin balance at the top of a screen: the icon, a bar that grows to the
// right with the number of digits, and the label on it. The nodes are the
// parent's children; the bar only keeps track of them.
class CoinBar {
public:
    // The label starts this far right of the icon's centre; the body reaches that far past the label.
    static constexpr float kLabelIndent = 54;

    // Adds the bar, the icon, the sparkle and an empty label to the parent.
    void build(engine::Node* parent, const CoinBarLook& look = CoinBarLook());
    // Shows the balance with thousands separators and grows the bar to fit it.
    void refresh(double coins);
    // Lays the bar out around the label as it reads now.
    void layout();
    // The sparkle: six pictures at once, then two seconds of rest, for ever.
    void startSparkle();

    engine::Sprite* icon() const { return icon_; }
    engine::Sprite* sparkle() const { return sparkle_; }
    engine::Sprite* middle() const { return middle_; }
    engine::Sprite* end() const { return end_; }
    engine::LabelBMFont* label() const { return label_; }

private:
    CoinBarLook look_;
    engine::Sprite* icon_ = nullptr;
    engine::Sprite* sparkle_ = nullptr;
    engine::Sprite* middle_ = nullptr;
    engine::Sprite* end_ = nullptr;
    engine::LabelBMFont* label_ = nullptr;
};

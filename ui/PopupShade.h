#pragma once

namespace engine {
class Sprite;
}

// The picture that dims a screen under its popups.
constexpr const char* kPopupShadePicture = "ScenePopupResult/pop_shade_bg720x1180.png";

// The shade: a small dark picture stretched by canvas / 70 over the whole canvas,
// centred on the design area (margins included). Its parent sits at the canvas
// origin; a popup node placed at the design corner sets the position itself.
engine::Sprite* createPopupShade(const char* picture = kPopupShadePicture);

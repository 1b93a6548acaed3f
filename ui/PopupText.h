#pragma once
#include <string>

#include "engine/Geometry.h"

namespace engine {
class LabelTTF;
}

// The popups' text: the game's bold face, brown, centred both ways in its box.
constexpr const char* kPopupFont = "fonts/NanumGothicExtraBold.ttf";
constexpr engine::Color3B kPopupTextColor{96, 62, 34};

engine::LabelTTF* createPopupLabel(const std::string& text, float fontSize, const engine::Size& box);

/*
 * Makes a label in the popups' shared font and colour; position and parent are left to the caller.
 */
#include "ui/PopupText.h"

#include "engine/LabelTTF.h"

using namespace engine;

LabelTTF* createPopupLabel(const std::string& text, float fontSize, const Size& box) {
    LabelTTF* label = LabelTTF::create(text, kPopupFont, fontSize, box, TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->setColor(kPopupTextColor);
    return label;
}

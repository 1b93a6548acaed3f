/*
 * Builds a coin bar from two cuts of one picture and refits it when the balance changes. build has
 * to come first: until then refresh and layout return early for want of a label, and startSparkle
 * for want of a sparkle. refresh sets the text and then calls layout, which works from the icon's
 * position and the label's measured width.
 */
#include "ui/CoinBar.h"

#include <string>
#include <vector>

#include "data/UserOptions.h"
#include "engine/LabelBMFont.h"
#include "engine/Sprite.h"
#include "engine/actions/Actions.h"
#include "ui/FrameLoop.h"
#include "ui/Numbered.h"

using namespace engine;

namespace {
Sprite* barPiece(const char* picture, float x, float width) {
    Sprite* piece = imageSprite(picture);
    const float height = piece->getContentSize().height;
    if (height > 0) piece->setTextureRect(Rect(x, 0, width, height));
    return piece;
}
}  // namespace

void CoinBar::build(Node* parent, const CoinBarLook& look) {
    look_ = look;
    // The bar goes in first so that the icon covers its left end.
    middle_ = barPiece(look.barPicture, look.endWidth, 1);
    parent->addChild(middle_, look.z);
    end_ = barPiece(look.barPicture, 0, look.endWidth);
    end_->setFlipX(true);
    parent->addChild(end_, look.z);
    icon_ = placeSprite(parent, imageSprite(look.iconPicture), look.x, look.y, look.z);
    sparkle_ = nullptr;
    if (look.sparkleFormat) {
        sparkle_ = imageSprite(numbered(look.sparkleFormat, 1).c_str());
        sparkle_->setPosition(icon_->getPosition());
        parent->addChild(sparkle_, look.sparkleZ);
    }
    label_ = LabelBMFont::create("", look.font, LabelBMFont::AUTOMATIC_WIDTH, TextHAlignment::LEFT);
    parent->addChild(label_, look.z);
}

void CoinBar::refresh(double coins) {
    if (!label_) return;
    char text[256];
    UserOptions::addComma(coins, text, 0);
    label_->setString(text);
    layout();
}

void CoinBar::layout() {
    if (!label_) return;
    const Vec2 at = icon_->getPosition();
    const float width = label_->getContentSize().width;
    const float body = width + kLabelIndent;
    // The piece is one unit wide, so its scale equals its width. A label 100 wide gives a body of
    // 154 centred 77 right of the icon, and an end 38 wide is centred at 173.
    middle_->setScaleX(body);
    middle_->setPosition(at.x + body / 2, at.y);
    end_->setPosition(at.x + body + look_.endWidth / 2, at.y);
    label_->setPosition(at.x + kLabelIndent + width / 2, at.y);
}

void CoinBar::startSparkle() {
    if (!sparkle_) return;
    const std::vector<std::string> pictures = numberedNames(look_.sparkleFormat, 1, 6);
    // The zero-length fades switch the sprite on and off at once; the six pictures take 0.51 s.
    sparkle_->runAction(RepeatForever::create(Sequence::create(FadeIn::create(0), imagesOnce(pictures, 0.085f),
                                                               FadeOut::create(0), DelayTime::create(2.0f))));
}

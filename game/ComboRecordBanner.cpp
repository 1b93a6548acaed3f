/*
 * Builds a ribbon and its three labels just above a 1280-high design area, as children of the
 * caller's layer. build asks comboBannerStretch how far the middle piece widens and places the end
 * pieces and labels from that one width. It also stores the layer and the board's height, which
 * slideIn reads, so build has to run first.
 */
#include "game/ComboRecordBanner.h"

#include <cstdio>
#include <string>

#include "data/ResourceMap.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/actions/Move.h"
#include "services/AppManager.h"
#include "ui/PopupText.h"
#include "ui/kEngineUtil.h"

using namespace engine;

namespace {
constexpr Color3B kTextColor{90, 40, 0};
constexpr float kEndWidth = 100;  // each end piece of the ribbon

// The localized text is itself the printf format, so it may hold at most one conversion, for an
// int. Output beyond 255 bytes is cut off.
std::string formatted(const char* key, int number) {
    char text[256];
    std::snprintf(text, sizeof text, ResourceMap::getInstance()->getStr(key), number);
    return text;
}

LabelTTF* bannerLabel(Layer* layer, const std::string& text, float size, float width, TextHAlignment align,
                      float x, float y) {
    LabelTTF* label = LabelTTF::create(text, kPopupFont, size, Size(width, 420), align, TextVAlignment::CENTER);
    label->setColor(kTextColor);
    label->setPosition(x, y);
    layer->addChild(label, ComboRecordBanner::kZ);
    return label;
}
}  // namespace

// Korean widens with the digit count: up to three digits give 1.0, four give 1.25, five give 1.5.
// Other languages use a fixed factor whatever the record.
float comboBannerStretch(int language, int record) {
    if (language == ResourceMap::kKorean) {
        const int digits = kEngineUtil::GetCiphers(record);
        return digits > 3 ? 1.0f + 0.25f * (digits - 3) : 1.0f;
    }
    if (language == ResourceMap::kVietnamese) return 2.8220859f;
    return 1.8220859f;
}

void ComboRecordBanner::build(Layer* into, int record) {
    layer = into;
    AppManager* m = AppManager::getInstance();
    const int language = ResourceMap::getInstance()->getNowLan();

    for (Sprite*& piece : pieces) piece = Sprite::create(kPicture);
    const Size board = pieces[0]->getContentSize();
    const float h = boardHeight = board.height;
    const float y = 1280 + h / 2 + m->marginBottom;
    const float middle = board.width - 2 * kEndWidth;
    pieces[0]->setTextureRect(Rect(0, 0, kEndWidth, h));
    pieces[1]->setTextureRect(Rect(kEndWidth, 0, middle, h));
    pieces[2]->setTextureRect(Rect(board.width - kEndWidth, 0, kEndWidth, h));

    const float stretch = comboBannerStretch(language, record);
    const float stretched = middle * stretch;
    const float extra = stretch != 1.0f ? stretched - middle : 0;
    pieces[1]->setScaleX(stretch);
    const float centre = m->canvasWidth / 2;
    // An end piece is centred half its own width beyond the middle's stretched edge, so the two
    // touch without overlapping.
    pieces[0]->setPosition(centre - stretched / 2 - kEndWidth / 2, y);
    pieces[1]->setPosition(360 + m->marginLeft, y);
    pieces[2]->setPosition(centre + stretched / 2 + kEndWidth / 2, y);
    for (Sprite* piece : pieces) layer->addChild(piece, kZ);

    const float total = stretched + kEndWidth;
    const bool japanese = language == ResourceMap::kJapanese;
    const float w1 = total * (japanese ? 0.35f : 0.4f);
    const float w2 = total * (japanese ? 0.65f : 0.6f);
    const bool small = language == ResourceMap::kEnglish || language == ResourceMap::kJapanese ||
                       language == ResourceMap::kSpanish || language == ResourceMap::kThai;
    const bool narrow = language == ResourceMap::kEnglish || language == ResourceMap::kSpanish;
    title = bannerLabel(layer, formatted("eLocalizeMsgComboTitle", record), small ? 24 : 30, narrow ? total : 720,
                        TextHAlignment::CENTER, centre, y + 26);
    // Adding w1 / 2 turns the text's left edge into the label's centre. A middle of 200 stretched
    // by 1.25 gives extra 50, which moves this edge 25 left and the bonus's right edge 25 right.
    caption = bannerLabel(layer, ResourceMap::getInstance()->getStr("eLocalizeMsgComboReward"), 16, w1,
                          TextHAlignment::LEFT, centre - 104 - extra / 2 + w1 / 2, y - 20);
    bonus = bannerLabel(layer, formatted("eLocalizeMsgComboBonus", record), 16, w2, TextHAlignment::RIGHT,
                        centre + 108 + extra / 2 - w2 / 2, y - 20);
}

void ComboRecordBanner::slideIn() {
    if (!layer) return;
    const Vec2 at = layer->getPosition();
    // The distance counts from where the layer stands now, so a second call after the slide lowers
    // it again.
    layer->runAction(MoveTo::create(kSlideSeconds, Vec2(at.x, at.y - boardHeight - 100 - 10)));
}

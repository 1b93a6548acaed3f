#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/ScreenLayout.h"
#include "data/ResourceMap.h"
#include "data/SpriteManager.h"
#include "data/UserOptions.h"
#include "engine/LabelBMFont.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/actions/Actions.h"
#include "game/GameLayer.h"
#include "services/BGMManager.h"

using namespace engine;

namespace {
// The five effect players: catalogue effect, position, z order.
struct EffectPlayerPlace {
    int effect;
    float x, y;
    int z;
};
enum EffectPlayer { CardShowBase, CardShowOverlay, FeverTitle, SuccessText, FailText };
const EffectPlayerPlace kEffectPlacement[GameLayer::kEffectPlayers] = {
    {7, 360, 590, 111},  // dance-card show, base layer
    {8, 360, 590, 114},  // dance-card show, overlay
    {4, 360, 640, 200},  // fever title
    {5, 360, 620, 200},  // mission success text
    {6, 360, 620, 200},  // mission failure text
};
constexpr int kCardShowFrame = 4;  // the card comes up on this frame of the show effect
constexpr int kFirstCard = -1, kLastCard = 23;

}  // namespace

void GameLayer::initEffectPlayers() {
    SpriteManager* catalogue = SpriteManager::getInstance();
    for (int p = 0; p < kEffectPlayers; ++p) {
        EffectAni& player = effects[p];
        const EffectPlayerPlace& place = kEffectPlacement[p];
        player.init();
        player.count = std::min(catalogue->getEffectCnt(place.effect), EffectAni::kMaxFrames);
        for (int i = 0; i < player.count; ++i) {
            player.frames[i] = catalogue->getSpEffect(place.effect, i, this, designPos(place.x, place.y), place.z);
            player.durations[i] = catalogue->getTimeEffect(place.effect, i);
        }
    }
}

void GameLayer::setStartDanceCardInput() {
    isDanceCardInput = true;
    danceCardShade->stopAllActions();
    danceCardShade->setOpacity(0);
    danceCardShade->setVisible(true);
    danceCardShade->runAction(FadeIn::create(0.3f));
    effects[CardShowBase].start();
    startMissionPreload();
}

void GameLayer::runcheckUpgradeEffect(float dt) {
    for (int p = 0; p < kEffectPlayers; ++p) {
        EffectAni& player = effects[p];
        if (!player.isRunning()) continue;
        player.update(dt);
        if (p == CardShowBase && player.current == kCardShowFrame && player.mark == 0) {
            player.mark = 1;
            effects[CardShowOverlay].start();
            setStartDanceCardInputNext();
        }
        if (!player.finished) continue;
        player.stop();
        switch (p) {
            case FeverTitle: isDanceCardInput = false; break;
            case SuccessText:
                setPopupDanceSkillSuccessEnd();
                effects[FeverTitle].start();
                break;
            case FailText: callBackDanceSkillEnd(nullptr); break;
            default: break;
        }
    }
}

// The shuffled list walked from its end to its start, over and over.
int GameLayer::getPopupDanceSkillType() {
    const int card = peekPopupDanceSkillType();
    if (cardCount <= 1) return card;
    cardCursor = cardCursor <= 1 || cardCursor > cardCount ? cardCount : cardCursor - 1;
    return card;
}

int GameLayer::peekPopupDanceSkillType() const {
    if (cardCount <= 1) return kFirstCard;
    int cursor = cardCursor;
    if (cursor < 1 || cursor > cardCount) {
        log("GameLayer: dance card cursor %d outside 1..%d, restarting the list", cursor, cardCount);
        cursor = cardCount;
    }
    const int card = cardList[cursor - 1];
    if (card < kFirstCard || card > kLastCard) {
        log("GameLayer: unknown dance card %d, the basic dance instead", card);
        return kFirstCard;
    }
    return card;
}


// What the card show and the popup will draw is decoded while the show effect
// runs up to the card.
void GameLayer::startMissionPreload() { danceSkill.startPreload(peekPopupDanceSkillType()); }

void GameLayer::setStartDanceCardInputNext() {
    BGMManager::getInstance()->playEffect("sound/dancecard_show.mp3");
    danceSkill.finishPreload();
    const int card = getPopupDanceSkillType();
    feverMotionId = card;
    danceSkill.showCard(card, [this] { callBackDanceSkillCardShowEnd(nullptr); });
}

void GameLayer::callBackDanceSkillCardShowEnd(Ref*) {
    // The show's sheets give their memory to the fever's, decoded now while the
    // directions are entered, so the fever does not wait for them.
    if (!effects[CardShowBase].isRunning() && !effects[CardShowOverlay].isRunning()) danceSkill.letGoOfCardShow();
    startFeverPreload();
    isDanceCardInput = false;
    showPopupDanceSkill(true);
    if (UserDefault::getInstance()->getIntegerForKey("tutorialDanceCardInput", 0) >= 0) showPopupTutorial(true, 2);
}

void GameLayer::setPopupDanceSkillSuccess() {
    effects[SuccessText].start();
    BGMManager::getInstance()->playEffect("sound/fever_start.mp3");
}

void GameLayer::setPopupDanceSkillFail() {
    effects[FailText].start();
    feverDancePreload.reset();
}

void GameLayer::setPopupDanceSkillSuccessEnd() {
    showPopupDanceSkill(false);
    setFireDanceSkill();
}

void GameLayer::callBackDanceSkillEnd(Ref*) { showPopupDanceSkill(false); }

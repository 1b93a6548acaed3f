// The gacha's result: the character drawn, with its name, on a board.
#include "collection/SceneUpgrade.h"
#include "collection/UpgradeParts.h"
#include "data/ResourceMap.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "ui/ImageButton.h"
#include "ui/Numbered.h"
#include "ui/Placement.h"
#include "ui/PopupShade.h"

using namespace engine;

namespace {
constexpr int kResultShadeZ = 200;
// All parts but the shade share this z, so the order in which buildResultPopup adds them is the
// order in which they cover one another.
constexpr int kResultZ = 210;
constexpr Color3B kResultNameColour{138, 0, 5};
constexpr Color3B kOutlineColour{255, 255, 196};

// The box is much taller than one line and centred both ways, so a name that wraps at 335 stays
// centred on the same point. The outline and the name must use the same box to line up.
LabelTTF* resultLabel(const std::string& text, const Color3B& colour) {
    LabelTTF* label = LabelTTF::create(text, kUpgradeFont, 40, Size(335, 500), TextHAlignment::CENTER,
                                       TextVAlignment::CENTER);
    label->setColor(colour);
    return label;
}
}  // namespace

// Opens or closes the result. Closing removes the nodes and clears the pointers into them before
// the popup entry is closed. Opening goes through the popup stack, which is given closeResult as
// the way to close and the address of isResultShowing; the flag is not set here.
void SceneUpgrade::showPopupResult(bool show) {
    if (!show) {
        for (Node* node : resultNodes) node->removeFromParentAndCleanup(true);
        resultNodes.clear();
        resultLight = nullptr;
        resultName = nullptr;
        resultGetMenu = nullptr;
        closePopup("gacha-result");
        return;
    }
    // A repeated call must not add a second set of nodes, play the sound or check the achievements
    // again.
    if (isResultShowing) return;
    PopupEntry entry{"gacha-result", [this] { closeResult(); }, &isResultShowing, this, kResultShadeZ};
    // If the stack refuses the entry, nothing has been built yet and nothing needs undoing.
    if (!popups.push(std::move(entry))) return;
    playUpgradeSound("sound/tikocard_getCard.mp3");
    buildResultPopup();
    setCheckGetTikocardAcheivement();
    setCheckTikocardCntAcheivement();
}

// Each node added here also goes through keep, because closing removes just what resultNodes
// lists; a part left out would stay on the screen. drawnType has to be set beforehand, as it
// chooses both picture and name.
void SceneUpgrade::buildResultPopup() {
    auto keep = [this](Node* node) { resultNodes.push_back(node); };
    Sprite* shade = createPopupShade();
    addChild(shade, kResultShadeZ);
    keep(shade);
    keep(placeSprite(this, imageSprite("SceneGetRandCard/Result/gacha_board_result.png"), 360, 235, kResultZ,
                     Vec2(0.5f, 0)));
    resultLight = placeSprite(this, imageSprite("SceneGetRandCard/Result/gacha_effect_character.png"), 360, 721, kResultZ);
    keep(resultLight);
    Sprite* character = placeSprite(this, imageSprite(numbered("SceneUpgrade/TikoIcon/%d.png", drawnType).c_str()), 360,
                                    682, kResultZ);
    character->setScale(1.2f);
    keep(character);
    resultGetMenu = addImageButton(this, "SceneGetRandCard/Result/gacha_btn_get.png",
                                     "SceneGetRandCard/Result/gacha_btn_get_on.png", designPos(360, 336), kResultZ,
                                     [this](Ref* sender) { callBackPopupResultGet(sender); });
    keep(resultGetMenu);
    const std::string name = ResourceMap::getInstance()->getStr(numbered("eLocalizeTikoname%d", drawnType).c_str());
    // The same name in a pale colour, 2 units lower at 447. It is added before the dark one so
    // that it shows only as an edge beneath the letters.
    LabelTTF* outline = resultLabel(name, kOutlineColour);
    outline->setPosition(designPos(360, 449 - 2));
    addChild(outline, kResultZ);
    keep(outline);
    resultName = resultLabel(name, kResultNameColour);
    resultName->setPosition(designPos(360, 449));
    addChild(resultName, kResultZ);
    keep(resultName);
}

// The back key's way out of the result: closed, without the themes' message.
void SceneUpgrade::closeResult() { showPopupResult(false); }

/*
 * Builds, refills and tears down the popup that shows one dance card large, with its name,
 * description and share, upgrade and close buttons. showCardDetail picks the card, showPopupDetail
 * registers the popup on the popup stack and builds its layer, and refreshPopupDetailCard fills in
 * the art and texts. Closing goes through closeDetailQuietly, from the button or from the stack,
 * and also redraws the book. buildCardArt is shared with the upgrade popup, so a change to it
 * shows in both.
 */
#include <string>

#include "services/AppManager.h"
#include "app/SharePicture.h"
#include "collection/DanceCardArt.h"
#include "collection/SceneDanceList.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "ui/ClickSound.h"
#include "ui/ImageButton.h"
#include "ui/Numbered.h"
#include "ui/PopupShade.h"

using namespace engine;
namespace art = dance_card_art;

namespace {
// The shade and the layer are children of the scene, while the box, front and art values order
// nodes inside the layer, so the two uses of 120 do not compete.
constexpr int kDetailShadeZ = 120;
constexpr int kDetailLayerZ = 125;
constexpr int kDetailBoxZ = 120;
constexpr int kDetailFrontZ = 125;
// Also used with the scene itself as parent for the upgrade card, where 230 lies above that
// popup's buttons at 210 and below the message shade at 300.
constexpr int kArtZ = 230;
constexpr const char* kDetailFont = "fonts/NanumGothicExtraBold.ttf";
constexpr Color3B kDetailTextColor{91, 53, 16};

Menu* addButton(Node* parent, const std::string& normal, const std::string& pressed, float x, float y, int z,
                const MenuItem::Callback& callback) {
    return addImageButton(parent, normal, pressed, designPos(x, y), z, callback);
}

// Korean names fit at 37; English and Spanish run long on every card, the others
// only on card 11's two-part name.
float nameFontSize(int language, int id) {
    // The id counts from 0, so card 11 is shown as No.12; in Thai, for example, its name gets 30
    // while card 10 gets 37.
    if (language == ResourceMap::kKorean) return 37;
    if (language == ResourceMap::kEnglish || language == ResourceMap::kSpanish) return 35;
    return id == 11 ? 30 : 37;
}
}  // namespace

void SceneDanceList::initPopupDetail() {
    isDetailShowing = false;
    detailShade = nullptr;
    detailLayer = nullptr;
    detailBox = detailCardFrame = detailTextBox = nullptr;
    detailShareMenu = detailUpgradeMenu = detailCloseMenu = nullptr;
    detailNameLabel = detailDescLabel = nullptr;
    detailLvBack = detailCardImage = detailLvMark = nullptr;
    detailTitle = nullptr;
}

void SceneDanceList::showCardDetail(int id) {
    if (isDetailShowing) return;
    selectedCard = id;
    showPopupDetail(true);
}

void SceneDanceList::showPopupDetail(bool show) {
    if (!show) {
        if (!isDetailShowing && !detailLayer) return;
        if (detailShade) detailShade->removeFromParentAndCleanup(true);
        if (detailLayer) detailLayer->removeFromParentAndCleanup(true);
        // Cleared before the stack is told, so a close that came back in here would stop at the
        // guard above.
        initPopupDetail();
        popups.pop("detail");
        if (bookView) bookView->setTouchEnabled(true);
        return;
    }
    if (isDetailShowing) return;
    if (selectedCard < 0 || selectedCard >= kDanceCardCount) {
        log("SceneDanceList: no dance card %d to show", selectedCard);
        selectedCard = 0;
        return;
    }
    // A refused push ends the opening before a node exists, so there is nothing to undo. The stack
    // also receives the address of isDetailShowing, which this function itself does not set.
    if (!popups.push({"detail", [this] { closeDetailQuietly(); }, &isDetailShowing, this, kDetailShadeZ})) return;
    // Restarts the wait that isPopupArmed tests; the fling is stopped as well so the book does not
    // glide on under the popup.
    popupAge = 0;
    flingSpeed = 0;

    detailLayer = Layer::create();
    detailShade = createPopupShade();
    addChild(detailShade, kDetailShadeZ);
    detailBox = placeSprite(detailLayer, imageSprite("SceneDanceCardDetail/cardpage_box.png"), 360, 280, kDetailBoxZ,
                            Vec2(0.5f, 0));
    detailCardFrame = placeSprite(detailLayer, imageSprite("SceneDanceCardDetail/cardpage_shadow_card.png"), 360, 716,
                                  kDetailBoxZ);
    detailTextBox = placeSprite(detailLayer, imageSprite("SceneDanceCardDetail/cardpage_textbox.png"), 360, 376,
                                kDetailFrontZ);

    ResourceMap* texts = ResourceMap::getInstance();
    detailShareMenu = addButton(detailLayer, "SceneDanceCardDetail/cardpage_btn_share.png",
                                "SceneDanceCardDetail/cardpage_btn_share_on.png", 144, 211, kDetailFrontZ,
                                [this](Ref* sender) { callBackPopupDetailShare(sender); });
    detailUpgradeMenu = addButton(detailLayer, texts->getLocalizedImg("cardpage_btn_strength"),
                                  texts->getLocalizedImg("cardpage_btn_strength_on"), 478, 211, kDetailFrontZ,
                                  [this](Ref* sender) { callBackPopupDetailUpgrade(sender); });
    detailCloseMenu = addButton(detailLayer, "SceneDanceCardDetail/cardpage_btn_cancel.png",
                                "SceneDanceCardDetail/cardpage_btn_cancel_on.png", 617, 1070, kDetailFrontZ,
                                [this](Ref* sender) { callBackPopupDetailClose(sender); });

    detailDescLabel = LabelTTF::create("", kDetailFont, 27, Size(335, 500), TextHAlignment::CENTER, TextVAlignment::CENTER);
    // The text box and the shade are created before the labels because the labels take their
    // positions from them.
    detailDescLabel->setPosition(detailTextBox->getPosition());
    detailDescLabel->setColor(kDetailTextColor);
    detailLayer->addChild(detailDescLabel, kDetailFrontZ);
    detailNameLabel = LabelTTF::create("", kDetailFont, nameFontSize(texts->getNowLan(), selectedCard), Size(720, 500),
                                       TextHAlignment::CENTER, TextVAlignment::CENTER);
    detailNameLabel->setPosition(AppManager::getInstance()->canvasWidth * 0.5f, detailShade->getPositionY() + 382);
    detailNameLabel->setColor(kDetailTextColor);
    detailLayer->addChild(detailNameLabel, kDetailFrontZ);

    refreshPopupDetailCard();
    // Undone in the closing branch; a way out that skipped it would leave the book unable to
    // scroll.
    bookView->setTouchEnabled(false);
    addChild(detailLayer, kDetailLayerZ);
    UserOptions::getInstance()->setActionPopup(detailShade, detailLayer);
}

void SceneDanceList::removeDetailCardArt() {
    for (Node* node : {static_cast<Node*>(detailLvBack), static_cast<Node*>(detailCardImage),
                       static_cast<Node*>(detailLvMark), static_cast<Node*>(detailTitle)})
        if (node) node->removeFromParentAndCleanup(true);
    // Other code reads these pointers, namedNode among them, so they must not outlive the nodes.
    detailLvBack = detailCardImage = detailLvMark = nullptr;
    detailTitle = nullptr;
}

void SceneDanceList::refreshPopupDetailCard() {
    // The upgrade effect calls this as well when it ends in success, so the popup may not be
    // assumed open.
    if (!detailLayer) return;
    removeDetailCardArt();
    buildCardArt(detailLayer, detailCardFrame->getPositionY(), detailLvBack, detailCardImage, detailLvMark,
                 detailTitle);
    ResourceMap* texts = ResourceMap::getInstance();
    const std::string name = numbered("eLocalizeDanceCardName%d", selectedCard);
    detailNameLabel->setString("No." + std::to_string(selectedCard + 1) + " " + texts->getStr(name.c_str()));
    detailDescLabel->setString(texts->getStr(numbered("eLocalizeDanceCardDesc%d", selectedCard).c_str()));
}

// The card as the detail and the upgrade popups show it, at a level of 1 to 12:
// the tier's background, the card's image (gold from level 10), the level mark and
// the English title in the tier's font.
void SceneDanceList::buildCardArt(Node* parent, float y, Sprite*& back, Sprite*& image, Sprite*& mark,
                                  LabelBMFont*& title) {
    // Overwrites the four pointers without removing what they held, so both callers clear the old
    // art first. With y at 500 the image lands at 497, the mark at 308 and the title at 700.
    const int level = art::shownLevel(selectedLevel());
    const float x = designPos(360, 0).x;
    back = imageSprite(art::levelBackPicture(selectedCard, level).c_str());
    back->setPosition(x, y);
    parent->addChild(back, kArtZ);
    image = imageSprite(art::cardImagePicture(selectedCard, level).c_str());
    image->setPosition(x, y - 3);
    parent->addChild(image, kArtZ);
    mark = imageSprite(art::levelMarkPicture(level).c_str());
    mark->setPosition(x, y - 192);
    parent->addChild(mark, kArtZ);
    title = LabelBMFont::create(ResourceMap::getDancecardNameEn(selectedCard), ResourceMap::getPathInfoDanceFont(level),
                                LabelBMFont::AUTOMATIC_WIDTH, TextHAlignment::CENTER);
    title->setPosition(x, y + 200);
    parent->addChild(title, kArtZ);
}

void SceneDanceList::callBackPopupDetailShare(Ref*) {
    if (isUpgradeShowing || !isDetailShowing || !isPopupArmed()) return;
    if (shareCooldown > 0) {
        log("SceneDanceList: share pressed again while the last one is on its way; ignored");
        return;
    }
    // Set before the share starts, so a second press finds it running; an ignored press makes no
    // click either.
    shareCooldown = kShareSeconds;
    playClickSound();
    shareRunningScene();
}

void SceneDanceList::callBackPopupDetailClose(Ref*) {
    if (isUpgradeShowing || !isDetailShowing) return;
    playClickSound();
    closeDetailQuietly();
}

void SceneDanceList::closeDetailQuietly() {
    // The book is redrawn after the popup is gone because an upgrade may have changed the card's
    // level and so its art.
    showPopupDetail(false);
    refreshDanceCard();
}

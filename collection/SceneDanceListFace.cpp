/*
 * Answers questions about the screen by name: which popups are open, which node stands for a name
 * and what a label says. It changes nothing and keeps no table of its own; lookups read the
 * scene's current fields, so names follow popups as they open and close. Names starting with
 * reward- are passed to the reward popup over this screen, numbered cards and page dots are
 * parsed, and the rest are compared one by one. An unknown name gives null or an empty string.
 */
#include <cstdlib>
#include <string>

#include "collection/SceneDanceList.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "ui/ImageButton.h"
#include "ui/RewardPopupMark.h"

using namespace engine;

namespace {
const Node* itemOf(const Menu* menu) { return imageButtonItem(menu); }

// "card-7" -> 7 for the prefix "card-"; -1 when the name is not one of them.
int numberAfter(const std::string& name, const char* prefix) {
    const std::string start(prefix);
    if (name.compare(0, start.size(), start) != 0 || name.size() == start.size()) return -1;
    const std::string digits = name.substr(start.size());
    for (char c : digits)
        if (c < '0' || c > '9') return -1;
    // At most three digits are taken, which keeps atoi well inside int: card-007 gives 7,
    // card-1234 gives -1.
    return digits.size() > 3 ? -1 : std::atoi(digits.c_str());
}

const Node* shownFrame(Sprite* const* frames, int count) {
    // Takes the first visible frame and skips empty slots; null means the animation is not on
    // show.
    for (int i = 0; i < count; ++i)
        if (frames[i] && frames[i]->isVisible()) return frames[i];
    return nullptr;
}

std::string textOf(const Node* node) {
    // dynamic_cast of a null pointer gives null, so the label of a closed popup falls through to
    // the empty string.
    if (const auto* ttf = dynamic_cast<const LabelTTF*>(node)) return ttf->getString();
    if (const auto* bm = dynamic_cast<const LabelBMFont*>(node)) return bm->getString();
    return std::string();
}
}  // namespace

std::vector<std::string> SceneDanceList::openPopups() const { return popups.openNames(); }

const Node* SceneDanceList::namedNode(const std::string& name) const {
    if (name.compare(0, 7, "reward-") == 0) {
        const ScreenFace* reward = rewardPopupFaceOver(this);
        return reward ? reward->namedNode(name) : nullptr;
    }
    // For card-shade-3 the rest after card- is shade-3, which is not a number, so the name falls
    // through to the next test. A number past the last card, such as card-24, ends here with null.
    const int card = numberAfter(name, "card-");
    if (card >= 0) return card < kDanceCardCount ? cardSprites[card] : nullptr;
    const int shade = numberAfter(name, "card-shade-");
    if (shade >= 0) return shade < kDanceCardCount ? cardShadows[shade] : nullptr;
    // pageIcons has two rows, so pageCount must not exceed 2.
    for (int page = 0; page < pageCount; ++page) {
        const std::string dot = "page-" + std::to_string(page);
        if (name == dot) return pageIcons[page][0]->isVisible() ? pageIcons[page][0] : nullptr;
        if (name == dot + "-on") return pageIcons[page][1]->isVisible() ? pageIcons[page][1] : nullptr;
    }
    if (name == "close") return itemOf(closeMenu);
    if (name == "book") return bookContent;
    if (name == "light") return bookLight;
    if (name == "title") return bookTitle;
    if (name == "light-bar") return bookLightBar;
    if (name == "preview-book") return shownFrame(previews[0].frames, previews[0].count);
    if (name == "preview-cat") return shownFrame(previews[1].frames, previews[1].count);
    if (name == "detail-share") return itemOf(detailShareMenu);
    if (name == "detail-upgrade") return itemOf(detailUpgradeMenu);
    if (name == "detail-close") return itemOf(detailCloseMenu);
    if (name == "detail-lv-back") return detailLvBack;
    if (name == "detail-card-image") return detailCardImage;
    if (name == "detail-lv-mark") return detailLvMark;
    if (name == "detail-name-label") return detailNameLabel;
    if (name == "detail-desc-label") return detailDescLabel;
    // A popup opened at the top level hides this button rather than removing it, so its visibility
    // is tested as well as its pointer.
    if (name == "upgrade-do") return upgradeButton && upgradeButton->isVisible() ? itemOf(upgradeButton) : nullptr;
    if (name == "upgrade-close") return itemOf(upgradeCloseButton);
    if (name == "upgrade-card-image") return upgradeCardImage;
    if (name == "upgrade-lv-mark") return upgradeLvMark;
    // Slot 0 is the success effect and slot 1 the failure, as setPopupDetailUpgradeResult starts
    // them.
    if (name == "success-frame") return shownFrame(upgradeEffects[0].player.frames, upgradeEffects[0].player.count);
    if (name == "fail-frame") return shownFrame(upgradeEffects[1].player.frames, upgradeEffects[1].player.count);
    if (name == "message-ok") return itemOf(popupMsg.getMenu());
    if (name == "tutorial-next") return itemOf(popupTutorial.getNextMenu());
    if (name == "tutorial-skip") return itemOf(popupTutorial.getSkipMenu());
    return nullptr;
}

std::string SceneDanceList::labelText(const std::string& name) const {
    if (name.compare(0, 7, "reward-") == 0) {
        const ScreenFace* reward = rewardPopupFaceOver(this);
        return reward ? reward->labelText(name) : std::string();
    }
    if (name == "coins") return textOf(coinBar.label());
    if (name == "have") return haveLabel && haveLabel->isVisible() ? textOf(haveLabel) : std::string();
    if (name == "have-count") return textOf(haveCountLabel);
    if (name == "have-total") return textOf(haveTotalLabel);
    if (name == "detail-title") return textOf(detailTitle);
    if (name == "detail-name") return textOf(detailNameLabel);
    if (name == "detail-desc") return textOf(detailDescLabel);
    if (name == "price") return textOf(priceLabel);
    // The text is filled in even when the label is hidden at the top level, so without this test a
    // rate nobody sees would be reported.
    if (name == "rate") return rateLabel && rateLabel->isVisible() ? textOf(rateLabel) : std::string();
    if (name == "upgrade-coins") return textOf(upgradeCoin.label());
    if (name == "upgrade-title") return textOf(upgradeTitle);
    if (name == "message") return textOf(popupMsg.getLabel());
    if (name == "tutorial") return textOf(popupTutorial.getLabel());
    return std::string();
}

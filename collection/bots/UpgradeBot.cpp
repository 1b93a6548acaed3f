/*
 * Plays the collection screen through its face, one tap per decision. decide tracks the visit and
 * takes an open reward first; pick then answers the topmost popup or, with none open, claims
 * cards, switches the view, opens the gacha and finally closes the screen. pickInGacha spends the
 * visit's spins. The order in pick matters, because each step is reached only when the earlier
 * ones have nothing left to do.
 */
#include "collection/bots/UpgradeBot.h"

#include <cstdlib>
#include <string>

#include "app/bots/BotPace.h"
#include "data/Collectables.h"
#include "engine/ShownScene.h"
#include "ui/ScreenFace.h"

using namespace engine;

namespace {
constexpr float kUpgradeReadingSeconds = 0.6f;
constexpr float kSpinSeconds = 3.0f;  // the machine and the effect run out
constexpr float kUpgradeFadeSeconds = 2.0f;
constexpr double kCheapSpin = 1000;
constexpr double kDearSpin = 10000;

// The collection is the screen whose face shows the list-type switch.
ScreenFace* collectionIn(Scene* scene) {
    ScreenFace* face = shownLayer<ScreenFace>(scene);
    return face && face->namedNode("list-type") ? face : nullptr;
}

// "12,345" -> 12345.
double coinsOf(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    // A label without digits counts as no coins, so it never leads to a spin.
    return digits.empty() ? 0 : std::strtod(digits.c_str(), nullptr);
}

bool onShow(const ScreenFace* face, const std::string& name) {
    // The point itself is dropped; only whether the face offers one for the name counts here.
    Vec2 at;
    return face->tapPoint(name, at);
}
}  // namespace

bool UpgradeBot::decide(Scene* scene, BotPace& pace, Vec2& tap) {
    ScreenFace* face = collectionIn(scene);
    if (!face) {
        // Forgetting the face here makes the next collection a new visit even if its layer lands
        // at the same address.
        visit_ = nullptr;
        return false;
    }
    if (face != visit_) {
        visit_ = face;
        viewSwitches_ = 0;
        visitSpins_ = 0;
        leaving_ = false;
    }
    // After close is pressed the old screen may still be up for some frames; nothing more is
    // pressed on it, so the visit is counted once.
    if (leaving_) return false;
    if (face->isOpen("reward")) {
        if (!face->tapPoint("reward-get", tap)) return false;
        pace.holdFor(kUpgradeReadingSeconds);
        return true;
    }
    const char* name = nullptr;
    float hold = kUpgradeReadingSeconds;
    if (!pick(face, name, hold) || !face->tapPoint(name, tap)) return false;
    pace.holdFor(hold);
    return true;
}

bool UpgradeBot::pick(ScreenFace* face, const char*& name, float& hold) {
    const std::string top = face->topPopup();
    if (top == "tutorial") {
        name = "tutorial-next";
        return true;
    }
    if (top == "message") {
        name = "message-ok";
        return true;
    }
    if (top == "gacha-result") {
        name = "result-get";
        return true;
    }
    if (top == "gacha") return pickInGacha(face, name, hold);
    if (!top.empty()) return false;

    // One name per theme: the array is sized by kThemeCount, so a larger count without more names
    // would leave null entries for the loop below.
    static const char* const kClaims[kThemeCount] = {
        "claim-0",  "claim-1",  "claim-2",  "claim-3",  "claim-4",  "claim-5",  "claim-6",
        "claim-7",  "claim-8",  "claim-9",  "claim-10", "claim-11", "claim-12", "claim-13",
        "claim-14", "claim-15", "claim-16", "claim-17", "claim-18"};
    for (const char* claim : kClaims) {
        if (!onShow(face, claim)) continue;
        name = claim;
        ++claims_;
        hold = 2.5f;  // the card's reveal
        return true;
    }
    // The list type is switched twice per visit, after the claims and before any spin.
    if (viewSwitches_ < 2) {
        ++viewSwitches_;
        name = "list-type";
        return true;
    }
    if (visitSpins_ < kSpinsPerVisit && coinsOf(face->labelText("coins")) >= kCheapSpin) {
        name = "gacha";
        return true;
    }
    name = "close";
    leaving_ = true;
    ++visits_;
    hold = kUpgradeFadeSeconds;
    return true;
}

bool UpgradeBot::pickInGacha(ScreenFace* face, const char*& name, float& hold) {
    // A gift is taken before any spin is bought and does not use up one of the visit's spins.
    if (onShow(face, "gacha-gift")) {
        name = "gacha-gift";
        ++gifts_;
        hold = kSpinSeconds;
        return true;
    }
    const double coins = coinsOf(face->labelText("gacha-coins"));
    if (visitSpins_ < kSpinsPerVisit && coins >= kCheapSpin) {
        // Odd-numbered counts take the dear spin if the coins allow: with 25,000 shown,
        // visitSpins_ 0 gives gacha-1000, and 1 gives gacha-10000 while the label still reads at
        // least 10,000.
        name = coins >= kDearSpin && visitSpins_ % 2 == 1 ? "gacha-10000" : "gacha-1000";
        ++visitSpins_;
        ++spins_;
        hold = kSpinSeconds;
        return true;
    }
    name = "gacha-close";
    // Marks the spins as used up even if coins ran out first; otherwise pick could open the gacha
    // again on this visit instead of leaving.
    visitSpins_ = kSpinsPerVisit;
    return true;
}

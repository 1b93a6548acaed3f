/*
 * Plays the card book by looking at what its face shows and returning one tap per decision. decide
 * finds the book, starts a new visit if the last one was left, takes an open reward first and
 * otherwise asks nextPress, which chooses by the topmost popup. The per-visit flags keep the bot
 * from opening the same card or upgrade popup again, so each visit works its way to the close
 * button.
 */
#include "collection/bots/DanceListBot.h"

#include <cstdlib>
#include <string>

#include "app/bots/BotPace.h"
#include "engine/Scene.h"
#include "ui/ScreenFace.h"

using namespace engine;

namespace {
constexpr float kReadingSeconds = 0.6f;
constexpr float kFadeSeconds = 2.0f;
constexpr float kEffectSeconds = 0.3f;  // looks again while an upgrade plays

// The book when it is the screen shown; a screen's face is its layer.
ScreenFace* bookIn(Scene* scene) {
    // During a transition no book is reported, so nothing is pressed and no visit begins while
    // scenes change.
    if (!scene || scene->isTransition()) return nullptr;
    for (Node* child : scene->getChildren())
        if (auto* face = dynamic_cast<ScreenFace*>(child))
            if (face->namedNode("book")) return face;
    return nullptr;
}

// "1,234" -> 1234; -1 for a label that is no number ("MAX", "").
double numberIn(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits += c;
        else if (c != ',') return -1;
    }
    return digits.empty() ? -1 : std::atof(digits.c_str());
}
}  // namespace

bool DanceListBot::decide(Scene* scene, BotPace& pace, Vec2& tap) {
    ScreenFace* book = bookIn(scene);
    if (!book) return false;
    // left_ starts out true, so the first book met is also counted as a visit and begins with
    // cleared flags.
    if (left_) {
        left_ = false;
        cardOpened_ = upgradeOpened_ = false;
        upgradesThisVisit_ = 0;
        ++visits_;
    }
    if (book->isOpen("reward")) {
        if (!book->tapPoint("reward-get", tap)) return false;
        pace.holdFor(kReadingSeconds);
        return true;
    }
    const char* press = nextPress(*book);
    if (!press) {
        pace.holdFor(kEffectSeconds);
        return false;
    }
    if (!book->tapPoint(press, tap)) return false;
    const std::string name = press;
    if (name == "upgrade-do") {
        ++upgradesThisVisit_;
        ++upgrades_;
    }
    // Both leave the book: close for the menu, the theme message's OK for the collection.
    left_ = name == "close" || name == "message-ok";
    pace.holdFor(name == "close" ? kFadeSeconds : kReadingSeconds);
    return true;
}

const char* DanceListBot::nextPress(const ScreenFace& book) {
    const std::string top = book.topPopup();
    if (top == "tutorial") return "tutorial-next";
    if (top == "message") return "message-ok";
    if (top == "upgrade") {
        // While a success or fail frame is up the bot waits, and decide looks again after
        // kEffectSeconds.
        if (book.namedNode("success-frame") || book.namedNode("fail-frame")) return nullptr;
        const double price = numberIn(book.labelText("price"));
        const double coins = numberIn(book.labelText("upgrade-coins"));
        // A price label that is no number reads as -1 and fails the price > 0 test, so the popup
        // is closed. With price "1,200" and coins "5,000" the bot upgrades, until the visit's
        // third upgrade.
        const bool affordable = price > 0 && coins >= price && book.namedNode("upgrade-do");
        return affordable && upgradesThisVisit_ < kUpgradesPerVisit ? "upgrade-do" : "upgrade-close";
    }
    if (top == "detail") {
        // The detail popup is met twice: first on the way to the upgrade, then again once the
        // upgrade popup has closed, when it is closed too.
        if (upgradeOpened_) return "detail-close";
        upgradeOpened_ = true;
        return "detail-upgrade";
    }
    if (!top.empty()) return nullptr;
    if (!cardOpened_) {
        // Set before the search, so a page with no owned card is searched once and the bot then
        // closes the book.
        cardOpened_ = true;
        if (const char* card = nextCard(book)) return card;
    }
    return "close";
}

// The first owned card of the page on show.
const char* DanceListBot::nextCard(const ScreenFace& book) {
    // Static because nextCard returns a pointer into these strings, which must outlive the call.
    static const std::string kNames[16] = {"card-0", "card-1", "card-2",  "card-3",  "card-4",  "card-5",
                                           "card-6", "card-7", "card-8",  "card-9",  "card-10", "card-11",
                                           "card-12", "card-13", "card-14", "card-15"};
    // A card counts as owned when its node exists without a matching shade node, such as card-3
    // with no card-shade-3.
    for (int id = 0; id < 16; ++id)
        if (book.namedNode(kNames[id]) && !book.namedNode("card-shade-" + std::to_string(id))) return kNames[id].c_str();
    return nullptr;
}

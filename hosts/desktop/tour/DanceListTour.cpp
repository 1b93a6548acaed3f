// The dance card book and its popups, reached through the book's automation face.
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/Screens.h"
#include "data/UserOptions.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "hosts/desktop/tour/MenuTour.h"
#include "ui/Placement.h"
#include "hosts/desktop/tour/Tour.h"
#include "ui/ScreenFace.h"

namespace {

constexpr int kShowFrames = 20;  // the detail's show animation is over by then

// The face of the book when it is the screen on show.
ScreenFace* bookOf(TourRun& run) {
    engine::Scene* scene = run.driver.contentScene();
    // Null during a fade makes the waits below go on until the book has fully arrived.
    if (!scene || run.driver.isInTransition()) return nullptr;
    // Other screens may have a face too; the node named "book" tells this one apart.
    for (engine::Node* child : scene->getChildren())
        if (ScreenFace* face = dynamic_cast<ScreenFace*>(child))
            if (face->namedNode("book")) return face;
    return nullptr;
}

// Menu and book tutorials done.
void pastTutorials() {
    setKey("tutorialMenu", -1);
    setKey("tutorialDanceList", -1);
}
// Leaves the book's own tutorial pending, which the tutorial states need.
void pastMenuTutorial() { setKey("tutorialMenu", -1); }

// A player's collection: (card, level) pairs and a balance.
struct Holdings {
    // An initializer_list only refers to its array, which lives as long as the Holdings first made
    // from the braces. Pass a Holdings by reference within a call; a copy kept longer would point
    // at pairs that are gone.
    std::initializer_list<std::pair<int, int>> cards;
    double coins;
};
// The detail and upgrade states rely on these levels: card 0 at 1, card 13 at 11, card 8 at 12.
// Changing a pair changes what those states show or check.
const Holdings kCollector{{{0, 1}, {1, 2}, {2, 3}, {4, 5}, {5, 8}, {6, 10}, {8, 12}, {9, 4}, {12, 7}, {13, 11},
                           {15, 1}, {17, 6}, {20, 9}, {21, 2}, {23, 10}},
                          123456};

// From the menu into the book, the player holding what `holdings` says.
ScreenFace* openBook(TourRun& run, const Holdings& holdings) {
    if (!reachMenu(run)) return nullptr;
    UserOptions* options = UserOptions::getInstance();
    // Cards and coins are set before the book is shown, so it opens on them. Cards not listed keep
    // the level they had.
    for (auto [card, level] : holdings.cards) options->setDanceCard(card, level);
    options->setCoin(holdings.coins);
    showScreen(ScreenId::DanceList, 0.6f);
    if (!run.until([&] { return bookOf(run) != nullptr; }, 200, "the dance card book")) return nullptr;
    run.driver.step(30);
    // Looked up again after the steps, so the caller gets the face on show now, or null if the
    // book has gone.
    return bookOf(run);
}

// A card's detail: the card is on page 1, or the book is flicked to page 2 first.
ScreenFace* openDetail(TourRun& run, int card, const Holdings& holdings) {
    ScreenFace* book = openBook(run, holdings);
    if (!book) return nullptr;
    // Cards from 16 up are on page 2: 23 needs the drag, 13 does not. The steps after it let the
    // page come to rest before the tap.
    if (card >= 16) {
        run.driver.drag(designPos(600, 729), designPos(100, 729), 6);
        run.driver.step(90);
    }
    if (!run.tapNamed(*book, ("card-" + std::to_string(card)).c_str())) return nullptr;
    // A tap that lands does not prove that the popup opened, so this is checked apart.
    if (!book->isOpen("detail")) {
        run.fail("card " + std::to_string(card) + " opened no detail");
        return nullptr;
    }
    run.driver.step(kShowFrames);
    return book;
}

// Goes through openDetail, so cards on page 2 work here too. Null means a step failed and the
// state should return false.
ScreenFace* openUpgrade(TourRun& run, int card, const Holdings& holdings) {
    ScreenFace* book = openDetail(run, card, holdings);
    if (!book || !run.tapNamed(*book, "detail-upgrade")) return nullptr;
    if (!book->isOpen("upgrade")) {
        run.fail("the upgrade popup did not open");
        return nullptr;
    }
    run.driver.step(kShowFrames);
    return book;
}

// The first second from now whose draw fails against `rate`: the upgrade seeds
// with the clock's whole seconds.
void pinClockToFailingDraw(double rate) {
    // Tries one second after another, seeding and drawing as the upgrade will, so seed, modulus
    // and comparison must match the upgrade's own. A draw is 0 to 100; at a rate of 10, the values
    // 11 to 100 fail, 90 of 101, so the search is short. The rate must stay below 100, as no draw
    // exceeds 100 and the loop would not end.
    std::time_t t = engine::Clock::now();
    for (;; ++t) {
        srand48(static_cast<long>(t));
        if (lrand48() % 101 > rate) break;
    }
    engine::Clock::pin(t);
}

// Opens the book without openBook, so no cards or coins are set for this player.
bool firstVisit(TourRun& run) {
    if (!reachMenu(run)) return false;
    showScreen(ScreenId::DanceList, 0.6f);
    if (!run.until([&] { return bookOf(run) != nullptr; }, 200, "the dance card book")) return false;
    run.driver.step(10);
    if (!bookOf(run)->isOpen("tutorial")) return run.fail("no book tutorial on a first visit");
    return true;
}

// Each tutorial state replays the one before it and then takes one more step, so a failure here
// also fails the reward states.
bool tutorialSecondPage(TourRun& run) {
    if (!firstVisit(run)) return false;
    if (!run.tapNamed(*bookOf(run), "tutorial-next")) return false;
    run.driver.step(5);
    return true;
}

// Next on the last page grants the tutorial's character over the book.
bool tutorialReward(TourRun& run) {
    if (!tutorialSecondPage(run)) return false;
    if (!run.tapNamed(*bookOf(run), "tutorial-next")) return false;
    run.driver.step(20);
    return true;
}

// All four tutorial characters: closing the reward says the theme is complete.
bool themeCollected(TourRun& run) {
    if (!tutorialSecondPage(run)) return false;
    // Three of the four characters are marked as owned before the last tap, so the one it grants
    // completes the theme.
    for (const char* key : {"tutorialReward0", "tutorialReward1", "tutorialReward2"}) setKey(key, 1);
    if (!run.tapNamed(*bookOf(run), "tutorial-next")) return false;
    run.driver.step(20);
    // The back key closes the reward; the theme message is expected only after that.
    run.driver.backKey();
    run.driver.step(3);
    if (!bookOf(run)->isOpen("message")) return run.fail("no theme message after the reward");
    return true;
}

// No cards are given and the balance is set to 0.
bool emptyBook(TourRun& run) { return openBook(run, {{}, 0}) != nullptr; }
bool collectorBook(TourRun& run) { return openBook(run, kCollector) != nullptr; }

bool secondPage(TourRun& run) {
    ScreenFace* book = openBook(run, kCollector);
    if (!book) return false;
    // Between two rows of cards, in design coordinates: a tall device puts the
    // design area higher on its canvas.
    const engine::Vec2 from = designPos(420, 729), to = designPos(380, 729);
    run.driver.touchDown(from);
    run.driver.step(3);
    run.driver.touchUp(to);
    run.driver.step(60);
    // Page names count from 0, so "page-1-on" belongs to the second page.
    if (!book->namedNode("page-1-on")) return run.fail("the flick did not reach page 2");
    return true;
}

// The four detail states differ only in the card: 1 is at level 2, 4 at level 5, and 6 and 23 at
// level 10, with 23 on page 2.
bool detailFirstTier(TourRun& run) { return openDetail(run, 1, kCollector) != nullptr; }
bool detailSecondTier(TourRun& run) { return openDetail(run, 4, kCollector) != nullptr; }
bool detailGold(TourRun& run) { return openDetail(run, 6, kCollector) != nullptr; }
bool detailSecondPage(TourRun& run) { return openDetail(run, 23, kCollector) != nullptr; }

bool upgradeBefore(TourRun& run) { return openUpgrade(run, 9, kCollector) != nullptr; }

bool upgradeSuccess(TourRun& run) {
    // Success is certain at this level, so the clock needs no pinning here.
    ScreenFace* book = openUpgrade(run, 0, kCollector);  // level 1 always succeeds
    if (!book || !run.tapNamed(*book, "upgrade-do")) return false;
    run.driver.step(100);  // past the common opening, into the success's own frames
    if (!book->namedNode("success-frame")) return run.fail("no success effect playing");
    return true;
}

bool upgradeFailure(TourRun& run) {
    ScreenFace* book = openUpgrade(run, 13, kCollector);  // level 11: 10 %
    if (!book) return false;
    // Pinned only once the popup is open, just before the tap that makes the draw. The argument
    // must be the success rate of the card's level, or the second found might not fail.
    pinClockToFailingDraw(10);
    if (!run.tapNamed(*book, "upgrade-do")) return false;
    run.driver.step(105);
    if (!book->namedNode("fail-frame")) return run.fail("no failure effect playing");
    return true;
}

bool upgradeMax(TourRun& run) {
    // The collector holds card 8 at level 12, where the price label reads MAX instead of a number.
    ScreenFace* book = openUpgrade(run, 8, kCollector);
    if (!book) return false;
    if (book->labelText("price") != "MAX") return run.fail("a level-12 card shows no MAX");
    return true;
}

bool upgradeNeedCoin(TourRun& run) {
    // The same card and level as in the failure state, but with 120 coins instead of 123456, so
    // the balance is what stops the upgrade.
    ScreenFace* book = openUpgrade(run, 13, {{{13, 11}}, 120});
    if (!book || !run.tapNamed(*book, "upgrade-do")) return false;
    run.driver.step(3);
    if (!book->isOpen("message")) return run.fail("no message about too few coins");
    return true;
}

// Takes the same path as collectorBook; the difference lies in the "mode" key set where the state
// is added.
bool reducedEffects(TourRun& run) { return openBook(run, kCollector) != nullptr; }

}  // namespace

// The third entry of a state sets its saved keys. The first four leave the book's tutorial open to
// appear, the others mark it as done so that it does not cover the book.
void addDanceListStates(std::vector<TourState>& states) {
    states.push_back({"dance-list-tutorial", firstVisit, pastMenuTutorial});
    states.push_back({"dance-list-tutorial-2", tutorialSecondPage, pastMenuTutorial});
    states.push_back({"dance-list-tutorial-reward", tutorialReward, pastMenuTutorial});
    states.push_back({"dance-list-theme-collected", themeCollected, pastMenuTutorial});
    states.push_back({"dance-list-empty", emptyBook, pastTutorials});
    states.push_back({"dance-list", collectorBook, pastTutorials});
    states.push_back({"dance-list-page-2", secondPage, pastTutorials});
    states.push_back({"dance-list-detail", detailFirstTier, pastTutorials});
    states.push_back({"dance-list-detail-tier-2", detailSecondTier, pastTutorials});
    states.push_back({"dance-list-detail-gold", detailGold, pastTutorials});
    states.push_back({"dance-list-detail-page-2", detailSecondPage, pastTutorials});
    states.push_back({"dance-list-upgrade", upgradeBefore, pastTutorials});
    states.push_back({"dance-list-upgrade-success", upgradeSuccess, pastTutorials});
    states.push_back({"dance-list-upgrade-failure", upgradeFailure, pastTutorials});
    states.push_back({"dance-list-upgrade-max", upgradeMax, pastTutorials});
    states.push_back({"dance-list-need-coin", upgradeNeedCoin, pastTutorials});
    // This state needs one more key than the shared setup, so it wraps pastTutorials and sets
    // "mode" after it.
    states.push_back({"dance-list-reduced-effects", reducedEffects, [] {
                          pastTutorials();
                          setKey("mode", 1);
                      }});
}

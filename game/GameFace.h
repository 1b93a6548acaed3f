#pragma once
#include <vector>

#include "engine/Geometry.h"
#include "ui/ScreenFace.h"

class DanceSkillPopup;
class GameOverPopup;
class GameTutorial;
class GameRules;
class ItemSelectPopup;
class ResultPopup;

// The game screen as bots, the screen tour and tests see it: the common face
// (open popups, named buttons, labels), the rules' state and its popups, read
// only, and a few ways to stage a state between frames.
//
// Popups: "item-select", "item-guide", "tutorial", "dance-skill", "pause",
// "game-over", "result", "message", and "reward" (and "reward-2", ... over it)
// for a received character. Named nodes and labels are listed by each
// popup object (GameOverPopup::namedNode, ...). The screen's own:
// - labels "score" and "combo" (also nodes of those names), and for each chosen
//   item of the display at the right edge "display-<kind>-0" (the light count)
//   and "display-<kind>-1" (the white one over it), kind one of "hat",
//   "sunglasses", "stick", "shoes";
// - nodes "row-<0..4>-left" / "row-<0..4>-right" (the icons of the visible rows,
//   0 the row the next tap takes), "display-<kind>" and "display-<kind>-icon"
//   (an item display's frame and icon), "normal-<part>" / "fever-<part>" (the
//   two backdrop sets, part one of "background", "stage", "upper-band",
//   "top-effect", "floor-glow", "spotlight"), "fever-dance" (the glow behind the
//   dancer in a fever), "card-shade" (the shade of the card show),
//   "fever-glow-stick" (the glow stick's sparkle in a fever) and "combo-record"
//   (the record banner's layer);
// - the reward popup's on top, "reward-get", ... (its nodes and labels).
class GameFace : public ScreenFace {
public:
    // What the dancer shows now.
    struct DancerView {
        enum Motion { None, Stumble, Waiting, Basic, Card };
        // The motion of the frame on show (the first found when several show).
        Motion shown = None;
        int shownFrame = -1;
        // Frames on show over every motion: one while the dancer is whole.
        int framesShown = 0;
        // The miss motion plays, once.
        bool stumbling = false;
        // Which of the three basic dances plays outside a fever.
        int basicSlot = 0;
        // The dance card of the mission under way or of the fever (-1 the basic card).
        int cardDance = -1;
        // Frames built of that card's dance.
        int cardFrames = 0;
    };
    // Where a visible row's icon comes to rest: the lane's point and the row's scale.
    struct RowPlace {
        engine::Vec2 point;
        float scale = 0;
    };


    virtual const GameRules& rules() const = 0;
    virtual const GameOverPopup& gameOverPopup() const = 0;
    virtual const ResultPopup& resultPopup() const = 0;
    virtual const ItemSelectPopup& itemSelectPopup() const = 0;
    virtual const DanceSkillPopup& danceSkillPopup() const = 0;
    virtual const GameTutorial& gameTutorialPopup() const = 0;
    // One of the five effect players runs: 0 and 1 the card show, 2 the fever
    // title, 3 the mission's success text, 4 its failure text.
    virtual bool isEffectRunning(int player) const = 0;

    // Where a finger taps to take that lane.
    virtual engine::Vec2 laneTapPoint(int lane) const = 0;
    virtual RowPlace rowPlace(int row, int lane) const = 0;
    virtual DancerView dancer() const = 0;
    // The shuffled dance cards the missions walk, and the one the next mission shows.
    virtual std::vector<int> danceCards() const = 0;
    virtual int nextMissionCard() const = 0;
    // The fevers booked per card tier for the result, and their bonus percents.
    virtual int bookedFevers(int tier) const = 0;
    virtual int bookedBonusRate(int tier) const = 0;
    // True once the screen has asked for the next one (a fade may still run).
    virtual bool isLeavingScreen() const = 0;
    // True while an advert is awaited: nothing of the game runs then.
    virtual bool isAwaitingVideo() const = 0;
    // True while the result's menu button would give a milestone character first.
    virtual bool isMilestoneWaiting() const = 0;

    // Staging, between frames: the rules as they stand, to be changed, then the
    // rows drawn again as the queue now reads.
    virtual GameRules& stageRules() = 0;
    virtual void stageRowsShown() = 0;
    // Row 0 gets a dance card in the lane beside its step, as the rows' counters
    // place one, and the rows are drawn again; returns the card's lane.
    virtual int stageDanceCard() = 0;
    // Every card of the shuffled list becomes `card`.
    virtual void stageCards(int card) = 0;
    // The fevers booked per card tier and their bonus percents, as missions would.
    virtual void stageFevers(const int counts[4], const int rates[4]) = 0;
    // An advert asked for, as a popup's advert button does: nothing of the game
    // runs and touches go nowhere until the host answers.
    virtual void stageAwaitingVideo() = 0;
    // The fever's look with `seconds` of fever left: the backdrop set and, above
    // 0, every queued row a fever row (the dancer and the fever's count stay).
    virtual void stageFever(float seconds) = 0;
    // The fever's dance set to `card`; with `decodeAhead` its pictures start
    // decoding as the card show starts them. loadFeverDance then runs the fever
    // start's load of that dance alone (cache purge, sheet, frames, bonus booked).
    virtual void stageFeverDance(int card, bool decodeAhead) = 0;
    virtual void loadFeverDance() = 0;
};

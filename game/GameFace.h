#pragma once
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
// "game-over", "result", "message". Named nodes and labels are listed by each
// popup object (GameOverPopup::namedNode, ...); the screen's own are the labels
// "score" and "combo", the nodes "fever-glow-stick" (the glow stick's sparkle in
// a fever) and "combo-record" (the record banner's layer).
class GameFace : public ScreenFace {
public:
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
    // Every card of the shuffled list becomes `card`.
    virtual void stageCards(int card) = 0;
    // The fevers booked per card tier and their bonus percents, as missions would.
    virtual void stageFevers(const int counts[4], const int rates[4]) = 0;
};

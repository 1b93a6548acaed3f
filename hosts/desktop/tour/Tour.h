#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/HeadlessDriver.h"

class ScreenFace;
class TourRun;

// One state of the screen tour: from a fresh app (new writable directory, pinned
// clock), `reach` drives it until the state shows and returns false with a reason
// when it cannot. The picture is taken right after.
struct TourState {
    TourState(std::string name, std::function<bool(TourRun&)> reach, std::function<void()> setup = {})
        : name(std::move(name)), reach(std::move(reach)), setup(std::move(setup)) {}

    std::string name;  // the picture's file name without ".png"
    std::function<bool(TourRun&)> reach;
    // Runs in the fresh writable directory before the app starts: user-defaults
    // keys a state needs (tutorials done, ...). May be empty.
    std::function<void()> setup;
};

// The running app of one state, with the steps most states share.
class TourRun {
public:
    explicit TourRun(engine::HeadlessDriver& driver) : driver(driver) {}

    // Steps until the predicate holds; on failure records why and returns false.
    bool until(const std::function<bool()>& done, int maxFrames, const char* what);
    // Steps until the shown layer is a T and no transition runs.
    template <class T>
    bool reach(const char* what, int maxFrames = 600) {
        return until([this] { return driver.runningLayer<T>() != nullptr && !driver.isInTransition(); }, maxFrames,
                     what);
    }
    // Taps a node at its centre, then steps one frame.
    void tapNode(const engine::Node* node);
    // Taps a named node of a screen's face, then steps one frame; false (recorded)
    // when it is not on show.
    bool tapNamed(const ScreenFace& face, const std::string& name);
    bool fail(const std::string& why);

    engine::HeadlessDriver& driver;
    std::string failure;
};

// Stores a user-defaults key at once, as a state's setup does before the app starts.
void setKey(const char* key, int value);

// Every state of every screen, in the order of the screen records
// (app/ScreenRecords.h). Each screen adds its own in a file of its own
// (LoadingTour.cpp, MenuTour.cpp, ...), through the function its record names.
std::vector<TourState> tourStates();

// A screen whose record names no tour states of its own (its states are reached
// from the screens around it).
inline void NoTourStates(std::vector<TourState>&) {}
// The game screen's: the booster popup, play, the mission, the result, the pause.
void addGameScreenStates(std::vector<TourState>& states);

// The states of one screen; tourStates() lists them all.
void addLoadingStates(std::vector<TourState>& states);
void addMenuStates(std::vector<TourState>& states);
void addGameStates(std::vector<TourState>& states);
void addMissionStates(std::vector<TourState>& states);
void addBoosterStates(std::vector<TourState>& states);
void addResultStates(std::vector<TourState>& states);
void addPauseStates(std::vector<TourState>& states);
void addRewardPopupStates(std::vector<TourState>& states);
void addUpgradeStates(std::vector<TourState>& states);
void addDanceListStates(std::vector<TourState>& states);

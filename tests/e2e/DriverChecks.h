#pragma once
// What the end-to-end tests read off a driven game besides its screens: frames as
// time, its log, the sounds it played and where its buttons sit.
#include <string>

#include "engine/AudioEngine.h"
#include "engine/Node.h"
#include "engine/testing/HeadlessDriver.h"

constexpr int kSecond = 60;  // frames of the driver's clock

// How many log lines hold `text`.
inline int linesContaining(const engine::HeadlessDriver& driver, const std::string& text) {
    int n = 0;
    for (const std::string& line : driver.logLines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

inline bool playedEffect(const engine::HeadlessDriver& driver, const std::string& path) {
    for (const engine::AudioEvent& e : driver.audioEvents())
        if (e.kind == engine::AudioEvent::PlayEffect && e.path == path) return true;
    return false;
}

// Where a finger presses a one-button menu: the button sits centred on the menu's origin.
inline engine::Vec2 buttonPoint(const engine::Node* menu) { return menu->convertToWorldSpace(engine::Vec2()); }

// The menu's stage animations, which stop under a popup and with reduced effects.
const char* const kAnimatedStage[] = {"stage-back",    "stage-lights",  "coin-sparkle", "back-effect-1",
                                      "back-effect-2", "back-effect-3", "side-lights"};

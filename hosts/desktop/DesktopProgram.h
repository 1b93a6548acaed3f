#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "hosts/desktop/Autoplay.h"

class SimulatedHost;

// What the desktop program runs: an app delegate, the player that plays it with
// --autoplay (null when the app has none), and whatever must live as long as
// the app (the simulated host).
struct DesktopProgram {
    std::string name;
    std::shared_ptr<void> keepAlive;  // released last
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<Autoplay> autoplay;
    // Run once before a run without a window, whose seconds go by far faster than
    // the clock's: the game's simulated advert then ends at once instead of after
    // seconds of real time. May be empty.
    std::function<void()> beforeHeadless;
    // Whether it keeps the player's progress in the writable directory (the game
    // does, the demo does not): a run in a window then holds that directory's lock.
    bool savesProgress = false;
    // The game's stand-in host (kept alive by keepAlive); null for the demo. The
    // monkey, recordings and replays answer its adverts frame by frame.
    SimulatedHost* simulatedHost = nullptr;
};

// The game: AppDelegate over the simulated host, the session bot as the autoplay.
DesktopProgram makeGameProgram();
// The engine demo (DemoApp.cpp).
DesktopProgram makeDemoProgram();

#pragma once
#include "engine/Application.h"

// What the engine calls at launch and when the app goes to the background or
// comes back.
class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void loadSound();
};

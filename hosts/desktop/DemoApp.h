#pragma once
#include "engine/Application.h"
#include "engine/HostEventHandler.h"
#include "hosts/desktop/DemoAssets.h"

// The demo's delegate: fits the 720x1280 design like the game does, makes the
// demo's pictures, opens the demo scene; the back key leaves the second page.
class DemoApp : public engine::Application, public engine::HostEventHandler {
public:
    ~DemoApp() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    void backKey() override;
    void videoResult(int result) override;

private:
    DemoAssets assets_;
};

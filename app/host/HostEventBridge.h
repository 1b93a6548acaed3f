#pragma once
#include "engine/HostEventHandler.h"

// Hands the platform's host events (desktop window, headless driver) to the
// game's HostEvents, as the JNI entry points do on Android.
class HostEventBridge : public engine::HostEventHandler {
public:
    static HostEventBridge* getInstance();
    // Installs the bridge as the engine's host event handler.
    static void install();

    void backKey() override;
    void videoResult(int result) override;
};

#pragma once

namespace engine {

// The game's delegate: the host creates one and the engine calls it at launch and
// when the app goes to the background or comes back.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine

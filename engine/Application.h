#pragma once

namespace engine {

// The game's delegate: the host creates one and the engine calls it at launch and
// when the app goes to the background or comes back. The host (or the headless
// driver) does not call the three callbacks itself but launch(), enterBackground()
// and enterForeground(), which keep the order sound.
class Application {
public:
    Application();
    virtual ~Application();
    // The delegate most recently created and still alive.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The host's start entry: the first call sizes the director's view to the
    // device surface (pixels) and calls applicationDidFinishLaunching; its result
    // is returned. A later call (the surface was made again) only resizes the view
    // and posts the notification "event_come_to_foreground".
    bool launch(float frameWidth, float frameHeight);
    bool hasLaunched() const { return launched_; }

    // Host pause and resume. Only a change of state reaches the callbacks, so a
    // window that is minimised and loses focus pauses once; nothing happens
    // before launch.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return inBackground_; }

private:
    bool launched_ = false;
    bool inBackground_ = false;
};

}  // namespace engine

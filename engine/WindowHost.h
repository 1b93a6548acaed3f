#pragma once
#include <functional>
#include <string>

namespace engine {

class Application;

struct WindowHostOptions {
    std::string title = "Zibbo";
    int frameWidth = 1080;   // the device surface the app believes it has (pixels)
    int frameHeight = 1920;
    float seconds = 0;       // game time to run; 0: until the window closes or the director ends
    // Before each frame (autoplay) and after it is drawn (screenshots); the
    // arguments are the frame's index and the game time before it.
    std::function<void(int frame, float time)> beforeFrame;
    std::function<void(int frame, float time)> afterFrame;
    // After the last frame, while the last screen still runs (a recording's digest).
    std::function<void()> atEnd;
};

// Runs an app in a desktop window: the device frame shown scaled to fit the
// screen (the canvas letterboxed when the window is resized), the left mouse
// button as one finger (held while dragged outside the window), Esc or the back
// key as the device's back key, minimising or losing focus as the background and
// coming back as the foreground, frames paced at the director's interval.
// Returns 0 after a normal end, 1 when no window could be opened (logged).
int runInWindow(Application& app, const WindowHostOptions& options);

// Input as the window system would post it to the running window, handled
// before the next frame (tests of the host drive it with these). Points are
// fractions of the window, from its top left corner; they may lie outside 0..1.
namespace windowinput {
void press(float x, float y);
void drag(float x, float y);
void release(float x, float y);
void backKey();
void focus(bool gained);
void minimise(bool minimised);
void close();
}  // namespace windowinput

}  // namespace engine

#include "engine/Application.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/InputObserver.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"

namespace engine {
namespace {
Application* current = nullptr;

void mapBigBlocksOfTheirOwn() {
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
    // Pictures are big, come and go with the screens and are decoded on helper
    // threads. By default glibc keeps freed picture memory in those threads'
    // pools, where the next screen's pictures and the renderer's copies of them
    // mostly cannot reuse it, so the process kept a screen's worth of pictures
    // more after each change. A fixed threshold gives every block of 256 KB or
    // more a mapping of its own, handed back to the system as soon as it is freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}
}  // namespace

Application::Application() {
    current = this;
    mapBigBlocksOfTheirOwn();
}
Application::~Application() {
    if (current == this) current = nullptr;
}
Application* Application::getInstance() { return current; }

bool Application::launch(float frameWidth, float frameHeight) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (launched_) {
        // The screens and the app's metrics were laid out for the first canvas:
        // keep it and letterbox it into the new surface.
        view->setFrameSizeKeepingCanvas(frameWidth, frameHeight);
        log("Application: surface made again at %gx%g; the %gx%g canvas is letterboxed into it",
            static_cast<double>(frameWidth), static_cast<double>(frameHeight),
            static_cast<double>(view->getCanvasSize().width), static_cast<double>(view->getCanvasSize().height));
        // Pictures live in memory and backends remake their device textures, so
        // only the listeners need telling.
        NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
        return true;
    }
    view->setFrameSize(frameWidth, frameHeight);
    launched_ = true;
    bool ok = applicationDidFinishLaunching();
    if (!ok) log("Application: applicationDidFinishLaunching reported failure");
    return ok;
}

void Application::enterBackground() {
    if (InputObserver* observer = InputObserver::installed()) observer->background();
    if (!launched_ || inBackground_) return;
    inBackground_ = true;
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (InputObserver* observer = InputObserver::installed()) observer->foreground();
    if (!launched_ || !inBackground_) return;
    inBackground_ = false;
    applicationWillEnterForeground();
}

}  // namespace engine

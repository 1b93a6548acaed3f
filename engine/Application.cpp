#include "engine/Application.h"

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"

namespace engine {
namespace {
Application* current = nullptr;
}

Application::Application() { current = this; }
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
    if (!launched_ || inBackground_) return;
    inBackground_ = true;
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!launched_ || !inBackground_) return;
    inBackground_ = false;
    applicationWillEnterForeground();
}

}  // namespace engine

/*
 * Starts the game and carries it through background and foreground. Launch makes sure the director
 * has a view, fits the 720x1280 design to its frame, loads the sounds, and only then runs the
 * loading scene. Going to the background finishes pending writes before it stops animation and
 * music; coming back restarts those two and leaves the pause option as it was set.
 */
#include "app/AppDelegate.h"

#include "app/Screens.h"
#include "app/host/HostEventBridge.h"
#include "app/sound/SoundPreload.h"
#include "data/UserOptions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/StorageWriter.h"
#include "services/AppManager.h"
#include "services/BGMManager.h"

using namespace engine;

AppDelegate::AppDelegate() { HostEventBridge::install(); }

AppDelegate::~AppDelegate() {
    // Another handler installed since the constructor ran stays in place; only the bridge is taken
    // out.
    if (HostEventHandler::installed() == HostEventBridge::getInstance()) HostEventHandler::install(nullptr);
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        log("AppDelegate: no view attached; using a 720x1280 frame");
        // Static, because the director goes on using the view after this method has returned.
        static GLView fallbackView;
        view = &fallbackView;
        director->setOpenGLView(view);
    }
    const Size frame = view->getFrameSize();

    AppManager* metrics = AppManager::getInstance();
    metrics->fitToFrame(frame.width, frame.height);
    // isFixedWidth() is read after fitToFrame(), so the policy follows the frame just measured.
    view->setDesignResolutionSize(720, 1280,
                                  metrics->isFixedWidth() ? ResolutionPolicy::FixedWidth : ResolutionPolicy::FixedHeight);

    loadSound();
    // A slow disk would hold the frame of every save: saves and settings go to the writer's thread.
    StorageWriter::getInstance()->setBackground(true);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(sceneOf(ScreenId::Loading));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // A phone may end an app in the background without a word: the last save lands first.
    StorageWriter::getInstance()->finish();
    UserOptions::getInstance()->setPause(true);
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine* audio = AudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    if (audio->getBackgroundMusicVolume() <= 0) audio->setBackgroundMusicVolume(1.0f);
    // The volume is read again, so restoreBGM() runs only when the 1.0 set above did not take.
    if (audio->getBackgroundMusicVolume() <= 0) BGMManager::getInstance()->restoreBGM();
}

// The leading :: reaches the free function; without it this method would call itself without end.
void AppDelegate::loadSound() { ::loadSound(); }

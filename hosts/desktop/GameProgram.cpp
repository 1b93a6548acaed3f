/*
 * Assembles the game as a DesktopProgram: a simulated host registered with NativeUtils, the app
 * delegate, and a bot that plays through the ordinary touch input.
 */
#include <memory>

#include "app/AppDelegate.h"
#include "app/bots/SessionBot.h"
#include "app/host/NativeUtils.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ShownScene.h"
#include "engine/TouchInput.h"
#include "hosts/desktop/DesktopProgram.h"
#include "hosts/desktop/SimulatedHost.h"

namespace {

constexpr int kBotFinger = 2;

// The session bot's taps as a finger coming down and lifting between two frames.
class GameAutoplay : public Autoplay {
public:
    // The bot is given the time since the last call, 0 on frame 0. Both touch events are sent
    // before the frame runs, so no finger stays down between calls.
    void beforeFrame(int frame, float time) override {
        float dt = frame == 0 ? 0 : time - lastTime_;
        lastTime_ = time;
        engine::Vec2 tap;
        if (!bot_.decide(engine::shownScene(), dt, tap)) return;
        engine::TouchInput* touches = engine::Director::getInstance()->getTouchInput();
        touches->began(kBotFinger, tap);
        touches->ended(kBotFinger, tap);
    }

private:
    SessionBot bot_{1, 6.0f, SessionBot::kAutoplayMissChance};
    float lastTime_ = 0;
};

}  // namespace

DesktopProgram makeGameProgram() {
    DesktopProgram program;
    program.name = "Zibbo";
    program.savesProgress = true;
    // The deleter clears the registration only if it is still this host's, so a host set later is
    // left in place.
    auto host = std::shared_ptr<SimulatedHost>(new SimulatedHost(), [](SimulatedHost* h) {
        if (NativeUtils::getHost() == h) NativeUtils::setHost(nullptr);
        delete h;
    });
    NativeUtils::setHost(host.get());
    program.keepAlive = host;
    program.simulatedHost = host.get();
    // A plain pointer is enough, since keepAlive holds the host.
    program.beforeHeadless = [advertHost = host.get()] { advertHost->setVideoSeconds(0); };
    program.app = std::make_unique<AppDelegate>();
    program.autoplay = std::make_unique<GameAutoplay>();
    return program;
}

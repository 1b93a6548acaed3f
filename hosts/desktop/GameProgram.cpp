#include <memory>

#include "app/AppDelegate.h"
#include "app/host/NativeUtils.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TouchInput.h"
#include "engine/TransitionFade.h"
#include "game/GameBot.h"
#include "hosts/desktop/DesktopProgram.h"
#include "hosts/desktop/SimulatedHost.h"

namespace {

constexpr int kBotFinger = 2;

// GameBot's taps as a finger coming down and lifting between two frames.
class GameAutoplay : public Autoplay {
public:
    void beforeFrame(int frame, float time) override {
        float dt = frame == 0 ? 0 : time - lastTime_;
        lastTime_ = time;
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        while (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) scene = fade->getInScene();
        engine::Vec2 tap;
        if (!bot_.decide(scene, dt, tap)) return;
        engine::TouchInput* touches = engine::Director::getInstance()->getTouchInput();
        touches->began(kBotFinger, tap);
        touches->ended(kBotFinger, tap);
    }

private:
    GameBot bot_;
    float lastTime_ = 0;
};

}  // namespace

DesktopProgram makeGameProgram() {
    DesktopProgram program;
    program.name = "Zibbo";
    auto host = std::shared_ptr<SimulatedHost>(new SimulatedHost(), [](SimulatedHost* h) {
        if (NativeUtils::getHost() == h) NativeUtils::setHost(nullptr);
        delete h;
    });
    NativeUtils::setHost(host.get());
    program.keepAlive = host;
    program.app = std::make_unique<AppDelegate>();
    program.autoplay = std::make_unique<GameAutoplay>();
    return program;
}

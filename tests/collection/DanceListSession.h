#pragma once
// The dance card book under the headless driver, reached from the menu, and the
// presses a player makes there, all through the book's automation face.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "app/AppDelegate.h"
#include "app/Screens.h"
#include "app/host/NativeUtils.h"
#include "app/host/RecordingHost.h"
#include "data/UserOptions.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "engine/testing/HeadlessDriver.h"
#include "menu/SceneMenu.h"
#include "services/AppManager.h"
#include "tests/support/TestSandbox.h"
#include "ui/ScreenFace.h"

// (card, level) pairs a player holds.
using Holdings = std::initializer_list<std::pair<int, int>>;

// How the app is launched for a test.
struct BookLaunch {
    std::string language = "en";
    float width = 1080, height = 1920;
    bool bookTutorialDone = true;
    std::function<void()> before;  // user-defaults keys, in the writable directory
    engine::DriverRenderer renderer = engine::DriverRenderer::Null;
};

class DanceListTest : public ::testing::Test {
public:
    void SetUp() override { NativeUtils::setHost(&host); }
    void TearDown() override {
        if (driver_) {
            EXPECT_EQ(driver_->missingAssetCount(), 0) << driver_->missingAssetNames();
        }
        driver_.reset();
        app_.reset();
        NativeUtils::setHost(nullptr);
    }


    // A launch over the test's writable directory (kept across launches), up to the menu.
    void launch(const BookLaunch& how = BookLaunch()) {
        driver_.reset();
        app_.reset();
        app_ = std::make_unique<AppDelegate>();
        engine::DriverOptions options;
        options.writableDir = sandbox.dir();
        options.language = how.language;
        options.renderer = how.renderer;
        driver_ = std::make_unique<engine::HeadlessDriver>(options);
        setKey("tutorialMenu", -1);
        if (how.bookTutorialDone) setKey("tutorialDanceList", -1);
        if (how.before) how.before();
        ASSERT_TRUE(driver_->start(*app_, how.width, how.height));
        ASSERT_TRUE(driver_->stepUntil([&] { return layer<SceneMenu>() && !driver_->isInTransition(); }, 300));
    }

    // A launch, the player's cards and coins, then the book from the menu.
    ScreenFace* openBook(Holdings cards, double coins = 0, const BookLaunch& how = BookLaunch()) {
        launch(how);
        if (::testing::Test::HasFatalFailure()) return nullptr;
        UserOptions* options = UserOptions::getInstance();
        for (auto [card, level] : cards) options->setDanceCard(card, level);
        options->setCoin(coins);
        showScreen(ScreenId::DanceList, 0.6f);
        EXPECT_TRUE(driver_->stepUntil([&] { return book() != nullptr; }, 200));
        driver_->step(1);
        return book();
    }

    // The face of the screen on show, outside fades.
    ScreenFace* face() const {
        engine::Scene* scene = driver_->contentScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* f = dynamic_cast<ScreenFace*>(child)) return f;
        return nullptr;
    }
    // The book when it is the screen on show and no fade runs.
    ScreenFace* book() const {
        ScreenFace* f = face();
        return f && f->namedNode("book") && !driver_->isInTransition() ? f : nullptr;
    }
    // The book's layer, for the few operations a test asks for by name.
    template <class T>
    T* layer() const {
        return driver_->runningLayer<T>();
    }

    engine::HeadlessDriver& driver() { return *driver_; }

    // A finger on the named node, then one frame; false when it is not on show.
    bool tap(const std::string& name) {
        engine::Vec2 at;
        if (!book() || !book()->tapPoint(name, at)) return false;
        driver_->tap(at);
        driver_->step(1);
        return true;
    }
    void backKey() {
        driver_->backKey();
        driver_->step(1);
    }
    // Past a popup's show animation and the time its buttons wait before answering.
    void settle() { driver_->step(20); }

    ScreenFace* openDetail(int card, Holdings cards, double coins = 0, const BookLaunch& how = BookLaunch()) {
        if (!openBook(cards, coins, how)) return nullptr;
        if (card >= 16) toSecondPage();
        EXPECT_TRUE(tap("card-" + std::to_string(card)));
        EXPECT_TRUE(book()->isOpen("detail")) << card;
        settle();
        return book();
    }
    ScreenFace* openUpgrade(int card, Holdings cards, double coins = 0, const BookLaunch& how = BookLaunch()) {
        if (!openDetail(card, cards, coins, how)) return nullptr;
        EXPECT_TRUE(tap("detail-upgrade"));
        EXPECT_TRUE(book()->isOpen("upgrade"));
        settle();
        return book();
    }
    // A flick between two rows of cards, so that it opens none.
    void toSecondPage() {
        const float y = 729 + AppManager::getInstance()->marginBottom;
        driver_->touchDown(engine::Vec2(600, y));
        driver_->step(2);
        driver_->touchUp(engine::Vec2(300, y));
        driver_->step(120);
    }
    float bookOffset() const { return book()->namedNode("book")->getPositionX(); }

    // The upgrade's draw in a given second of the clock.
    static int drawAt(std::time_t seconds) {
        srand48(static_cast<long>(seconds));
        return static_cast<int>(lrand48() % 101);
    }
    // The first second from `from` whose draw satisfies `wanted`.
    static std::time_t secondWhere(std::time_t from, const std::function<bool(int)>& wanted) {
        for (std::time_t t = from;; ++t)
            if (wanted(drawAt(t))) return t;
    }

    int played(const std::string& sound) const {
        int n = 0;
        for (const engine::AudioEvent& e : driver_->audioEvents())
            if (e.kind == engine::AudioEvent::PlayEffect && e.path == sound) ++n;
        return n;
    }
    static std::string pictureOf(const engine::Node* node) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : std::string();
    }
    static int key(const char* name, int fallback = 0) {
        return engine::UserDefault::getInstance()->getIntegerForKey(name, fallback);
    }
    static void setKey(const char* name, int value) {
        engine::UserDefault::getInstance()->setIntegerForKey(name, value);
        engine::UserDefault::getInstance()->flush();
    }
    static UserOptions* player() { return UserOptions::getInstance(); }

    testing_support::TestSandbox sandbox{"book"};
    RecordingHost host;

private:
    std::unique_ptr<AppDelegate> app_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
};

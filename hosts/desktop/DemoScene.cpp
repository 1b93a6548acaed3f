/*
 * Builds both demo pages from one layer class. The sheet is loaded first, because sprites on
 * either page are made from its frames; then come the backdrop, the clock and the nodes of the
 * chosen page. The button and the back key both go through callBackGoTo, which fades to a newly
 * built scene, so a page's state does not survive leaving it. After that the per-frame update only
 * keeps the clock, while actions drive the motion.
 */
#include "hosts/desktop/DemoScene.h"

#include <cstdio>
#include <string>

#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TransitionFade.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "hosts/desktop/DemoAssets.h"

using namespace engine;

namespace {

constexpr float kDesignW = 720, kDesignH = 1280;
constexpr float kFade = 0.6f;
// Covers x 40 to 680 and y 250 to 500. buildScrollList and scrollPoint both use it, so the
// autoplay's drag stays on the list if it moves.
const Rect kScrollRect(40, 250, 640, 250);  // design points
constexpr int kScrollRows = 10;
constexpr float kRowHeight = 80;

// Design point -> canvas point: the design area is centred on the canvas.
Vec2 place(float x, float y) {
    Size canvas = Director::getInstance()->getWinSize();
    return Vec2(x + (canvas.width - kDesignW) * 0.5f, y + (canvas.height - kDesignH) * 0.5f);
}

struct ScriptLine {
    const char* text;
    Color3B color;
};
const ScriptLine kScripts[] = {
    {"한국어: 안녕하세요, 티코!", Color3B(255, 255, 255)},
    {"日本語: こんにちは、ティコ！", Color3B(255, 236, 160)},
    {"简体中文: 你好，一起跳舞吧！", Color3B(190, 240, 255)},
    {"繁體中文: 你好，一起跳舞吧！", Color3B(200, 255, 200)},
    {"ภาษาไทย: สวัสดี ติโก้!", Color3B(255, 210, 230)},
    {"Tiếng Việt: Xin chào, Tiko!", Color3B(255, 255, 255)},
};

struct TileLook {
    float x;
    Color3B tint;
};
// Order matters: buildSprites picks the tiles to animate by their place here, and the scroll rows
// reuse the five tints through row % 5.
const TileLook kTiles[] = {{90, Color3B(255, 120, 120)}, {225, Color3B(120, 200, 255)}, {360, Color3B(255, 220, 90)},
                           {495, Color3B(150, 240, 150)}, {630, Color3B(230, 150, 255)}};

}  // namespace

Scene* DemoScene::scene(Page page) {
    Scene* scene = Scene::create();
    // If the layer cannot be made, the scene is still returned, only empty.
    if (DemoScene* layer = create(page)) scene->addChild(layer);
    return scene;
}

DemoScene* DemoScene::create(Page page) {
    auto* layer = new DemoScene();
    if (!layer->initWithPage(page)) {
        delete layer;
        return nullptr;
    }
    // From here the autorelease pool holds the first reference, so the layer lives on only if it
    // is added to a parent. The failure path above deletes it directly, as it is not in the pool
    // yet.
    layer->autorelease();
    return layer;
}

bool DemoScene::initWithPage(Page page) {
    if (!Layer::init()) return false;
    page_ = page;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(DemoAssets::kSheet);
    buildBackdrop();
    buildClock();
    if (page_ == MAIN) {
        buildSprites();
        buildDancer(place(610, 735), 1.0f);
        buildLabels();
        buildScrollList();
        buildButton("PLAY ▶", SECOND);
    } else {
        auto* title = LabelTTF::create("Second page · 두 번째 장면 · 第二页", DemoAssets::kFont, 38);
        title->setPosition(place(360, 1080));
        addChild(title, 2);
        buildDancer(place(360, 700), 2.2f);
        auto* note = LabelTTF::create("Esc or BACK fades back.\nEsc 키나 BACK 버튼으로 돌아갑니다.", DemoAssets::kFont, 28,
                                      Size(620, 0), TextHAlignment::CENTER);
        note->setPosition(place(360, 380));
        addChild(note, 2);
        buildButton("◀ BACK", MAIN);
    }
    scheduleUpdate();
    return true;
}

void DemoScene::buildBackdrop() {
    Size canvas = Director::getInstance()->getWinSize();
    auto* back = Sprite::create(DemoAssets::kBackdrop);
    Size picture = back->getContentSize();
    back->setAnchorPoint(Vec2(0, 0));
    // The 8x256 picture on a 720x1600 canvas is scaled by 90 and 6.25. The test avoids dividing by
    // zero when the picture has no size.
    if (picture.width > 0 && picture.height > 0) back->setScale(canvas.width / picture.width, canvas.height / picture.height);
    if (page_ == SECOND) back->setColor(Color3B(140, 200, 255));
    addChild(back, -10);
}

void DemoScene::buildClock() {
    clock_ = LabelBMFont::create("0:00", DemoAssets::kDigits);
    // Anchored at its top left, so the clock grows to the right when 9:59 turns into 10:00.
    clock_->setAnchorPoint(Vec2(0, 1));
    clock_->setPosition(place(24, 1264));
    addChild(clock_, 5);
    auto* score = LabelBMFont::create("SCORE 12,345", DemoAssets::kDigits, LabelBMFont::AUTOMATIC_WIDTH,
                                      TextHAlignment::RIGHT);
    score->setAnchorPoint(Vec2(1, 1));
    score->setPosition(place(696, 1264));
    score->setColor(Color3B(255, 230, 120));
    addChild(score, 5);
}

void DemoScene::buildSprites() {
    auto* title = LabelTTF::create("Zibbo engine demo", DemoAssets::kFont, 46);
    title->setPosition(place(360, 1170));
    addChild(title, 2);
    for (const TileLook& look : kTiles) {
        auto* tile = Sprite::create(DemoAssets::kTile);
        tile->setPosition(place(look.x, 1040));
        tile->setColor(look.tint);
        addChild(tile, 1);
        // Comparing addresses tells which table entry this is: the second tile spins, the third
        // squashes and the fourth fades.
        if (&look == &kTiles[1]) tile->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
        if (&look == &kTiles[2])
            tile->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.5f, 1.3f, 0.8f), ScaleTo::create(0.5f, 1.0f))));
        if (&look == &kTiles[3])
            tile->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.7f, 60), FadeTo::create(0.7f, 255))));
    }
    // A sheet frame flipped, and a ball going to and fro over the row.
    auto* flipped = Sprite::createWithSpriteFrameName("tiko_2.png");
    flipped->setScale(0.55f);
    flipped->setFlipX(true);
    flipped->setPosition(place(630, 1040));
    addChild(flipped, 2);
    auto* ball = Sprite::create(DemoAssets::kBall);
    ball->setPosition(place(90, 960));
    addChild(ball, 2);
    // The two moves cancel out, so the ball does not drift however long it repeats; 540 is the
    // distance from the first tile to the last.
    ball->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1.5f, Vec2(540, 0)), MoveBy::create(1.5f, Vec2(-540, 0)))));
}

void DemoScene::buildDancer(const Vec2& at, float scale) {
    // Four frames of 0.15 seconds make a dance loop of 0.6 seconds.
    Animation* dance = Animation::create(0.15f);
    for (int i = 1; i <= DemoAssets::kSheetFrames; ++i) dance->addSpriteFrameWithName("tiko_" + std::to_string(i) + ".png");
    auto* dancer = Sprite::createWithSpriteFrameName("tiko_1.png");
    dancer->setPosition(at);
    dancer->setScale(scale);
    addChild(dancer, 3);
    dancer->runAction(RepeatForever::create(Animate::create(dance)));
}

void DemoScene::buildLabels() {
    // Six lines, 50 apart, run from 910 down to 660, which leaves room for the text box whose top
    // is at 618.
    float y = 910;
    for (const ScriptLine& line : kScripts) {
        auto* label = LabelTTF::create(line.text, DemoAssets::kFont, 30);
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(place(40, y));
        label->setColor(line.color);
        addChild(label, 2);
        y -= 50;
    }
    auto* box = LabelTTF::create(
        "A text box wraps its lines: this sentence is long enough to need a second line. "
        "줄바꿈은 한국어에서도 단어 단위로 됩니다.",
        DemoAssets::kFont, 24, Size(640, 90), TextHAlignment::LEFT, TextVAlignment::TOP);
    box->setAnchorPoint(Vec2(0, 1));
    box->setPosition(place(40, 618));
    addChild(box, 2);
}

void DemoScene::buildScrollList() {
    Size view(kScrollRect.size.width, kScrollRect.size.height);
    Node* list = Node::create();
    // Ten rows of 80 make 800 points of content in a view 250 high, so 550 are out of sight at a
    // time.
    list->setContentSize(Size(view.width, kScrollRows * kRowHeight));
    for (int row = 0; row < kScrollRows; ++row) {
        // y grows upwards, so the first row gets the highest centre, 9.5 * 80 = 760, and the last
        // one 40.
        float y = (kScrollRows - row - 0.5f) * kRowHeight;  // row 1 at the top
        auto* tile = Sprite::create(DemoAssets::kTile);
        tile->setScale(0.7f);
        tile->setPosition(Vec2(50, y));
        tile->setColor(kTiles[row % 5].tint);
        list->addChild(tile);
        char text[64];
        std::snprintf(text, sizeof text, "Row %d · 줄 %d · 行 %d", row + 1, row + 1, row + 1);
        auto* label = LabelTTF::create(text, DemoAssets::kFont, 28);
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(Vec2(110, y));
        list->addChild(label);
    }
    ScrollView* scroll = ScrollView::create(view, list);
    scroll->setDirection(ScrollViewDirection::VERTICAL);
    scroll->setBounceable(false);
    scroll->setPosition(place(kScrollRect.origin.x, kScrollRect.origin.y));
    // The lowest offset is 250 - 800 = -550, which brings the top of the list level with the top
    // of the view. At offset 0 the view would open on the last rows.
    scroll->setContentOffset(scroll->minContainerOffset());  // row 1 at the top of the view
    addChild(scroll, 2);
    // Reaches 6 points past the list on each side, hence 12 more in size and 6 less in position;
    // its lower z order keeps it behind the rows.
    auto* frame = LayerColor::create(Color4B(0, 0, 0, 70), view.width + 12, view.height + 12);
    frame->setPosition(place(kScrollRect.origin.x - 6, kScrollRect.origin.y - 6));
    addChild(frame, 1);
}

void DemoScene::buildButton(const char* text, Page target) {
    // The callback keeps a bare this. The menu is a child of this layer, so the item normally goes
    // away along with it.
    auto* item = MenuItemImage::create(DemoAssets::kButton, DemoAssets::kButtonPressed,
                                       [this, target](Ref*) { callBackGoTo(target); });
    auto* caption = LabelTTF::create(text, DemoAssets::kFont, 36);
    Size size = item->getContentSize();
    // In the item's own coordinates. The 4 points up bring the text near the middle of the
    // button's face, which is drawn from 6 to 84 of the picture's 96 rows.
    caption->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f + 4));
    item->addChild(caption, 1);
    // Must stay equal to buttonPoint(), where the autoplay presses.
    item->setPosition(place(360, 140));
    addChild(Menu::create(item), 4);
}

void DemoScene::callBackGoTo(Page target) {
    // The page can still get presses while the fade runs, and a second one would start another
    // transition. The flag is not reset, because the target page is a new layer.
    if (leaving_) return;
    leaving_ = true;
    Director::getInstance()->replaceScene(TransitionFade::create(kFade, scene(target)));
}

void DemoScene::callBackBackKey() {
    // On the main page the back key does nothing.
    if (page_ == SECOND) callBackGoTo(MAIN);
}

void DemoScene::update(float) {
    // The run's time, not the page's: frames drawn at the director's interval.
    Director* director = Director::getInstance();
    int seconds = static_cast<int>(director->getTotalFrames() * director->getAnimationInterval());
    // The label is set only when the second changes. shownSeconds_ starts at -1, so the first
    // update writes the time even at 0, and a page opened later shows the running time at once.
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    char text[16];
    // 125 seconds is shown as 2:05; minutes are not wrapped into hours.
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    clock_->setString(text);
}

Vec2 DemoScene::buttonPoint() { return place(360, 140); }

Vec2 DemoScene::scrollPoint(float along) {
    // Keeps 20 points clear of either end of the list: along 0 is y 270, 0.1 is 291 and 1 is 480,
    // before the shift to the canvas.
    return place(kScrollRect.getMidX(), kScrollRect.getMinY() + 20 + along * (kScrollRect.size.height - 40));
}

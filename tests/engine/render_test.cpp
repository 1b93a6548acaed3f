#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/render/CanvasPlacement.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SdlOffscreenRenderer.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/testing/SdlRawQuads.h"
#include "tests/engine/PictureFixture.h"

using namespace engine;
using namespace testpics;

namespace {

// Renders on a small canvas and reads pixels with y up, as the scene sees them.
class RenderTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        writePicture("red.png", solid(8, 8, RED));
        // Left half red, right half blue, with a transparent pixel so it blends.
        Image halves(8, 8);
        halves.fillRect(0, 0, 4, 8, RED);
        halves.fillRect(4, 0, 4, 8, BLUE);
        writePicture("halves.png", halves);
        // Top half green, bottom half white.
        Image rows(8, 8);
        rows.fillRect(0, 0, 8, 4, GREEN);
        rows.fillRect(0, 4, 8, 4, WHITE);
        writePicture("rows.png", rows);
    }

    void render(Node* node, Size canvas = Size(64, 48)) {
        renderNode(renderer_, node, canvas);
        ASSERT_TRUE(renderer_.readFrame(frame_));
    }
    // Canvas point (x, y up) -> pixel of the last frame.
    uint32_t at(int x, int y) const { return frame_.pixel(x, frame_.height() - 1 - y); }
    std::string hexAt(int x, int y) const { return hex(at(x, y)); }
    // The canvas box a colour covers.
    Rect boxOf(uint32_t rgba) const {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        for (int y = 0; y < frame_.height(); ++y)
            for (int x = 0; x < frame_.width(); ++x)
                if (at(x, y) == rgba) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
        return x1 < 0 ? Rect() : Rect(float(x0), float(y0), float(x1 - x0), float(y1 - y0));
    }

    SdlOffscreenRenderer renderer_;
    Image frame_;
};

Sprite* placed(const char* picture, float x, float y) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(x, y);
    return sprite;
}

}  // namespace

TEST_F(RenderTest, FrameIsTheCanvasClearedToBlack) {
    render(Node::create());
    EXPECT_EQ(frame_.width(), 64);
    EXPECT_EQ(frame_.height(), 48);
    EXPECT_EQ(hexAt(0, 0), hex(BLACK));
    EXPECT_EQ(hexAt(63, 47), hex(BLACK));
}

TEST_F(RenderTest, PositionAnchorAndYUp) {
    struct Case {
        Vec2 position, anchor;
        Rect expected;
    } cases[] = {
        {{10, 20}, {0.5f, 0.5f}, Rect(6, 16, 8, 8)},
        {{10, 20}, {0, 0}, Rect(10, 20, 8, 8)},
        {{10, 20}, {1, 1}, Rect(2, 12, 8, 8)},
        {{0, 0}, {0, 0}, Rect(0, 0, 8, 8)},  // bottom left corner of the canvas is y = 0
    };
    for (const auto& c : cases) {
        Sprite* sprite = placed("red.png", c.position.x, c.position.y);
        sprite->setAnchorPoint(c.anchor);
        render(sprite);
        EXPECT_EQ(boxOf(RED), c.expected) << c.position.x << "," << c.position.y << " anchor " << c.anchor.x;
    }
    // Rows of the saved picture run top down: the canvas bottom is the image's last row.
    Sprite* corner = placed("red.png", 0, 0);
    corner->setAnchorPoint(Vec2(0, 0));
    render(corner);
    EXPECT_EQ(hex(frame_.pixel(0, 47)), hex(RED));
    EXPECT_EQ(hex(frame_.pixel(0, 0)), hex(BLACK));
}

TEST_F(RenderTest, ScaleGrowsAroundTheAnchor) {
    Sprite* sprite = placed("red.png", 32, 24);
    sprite->setScale(2, 0.5f);
    render(sprite);
    EXPECT_EQ(boxOf(RED), Rect(24, 22, 16, 4));
    // A scaled parent scales the child's place too.
    Node* parent = Node::create();
    parent->setScale(2);
    Sprite* child = placed("red.png", 10, 10);
    child->setAnchorPoint(Vec2(0, 0));
    parent->addChild(child);
    render(parent);
    EXPECT_EQ(boxOf(RED), Rect(20, 20, 16, 16));
}

TEST_F(RenderTest, RotationTurnsClockwise) {
    Sprite* sprite = placed("halves.png", 32, 24);
    sprite->setScale(2);
    render(sprite);
    EXPECT_EQ(boxOf(RED), Rect(24, 16, 8, 16));
    EXPECT_EQ(boxOf(BLUE), Rect(32, 16, 8, 16));
    sprite->setRotation(90);
    render(sprite);
    // The left (red) half is now on top.
    EXPECT_EQ(hexAt(32, 28), hex(RED));
    EXPECT_EQ(hexAt(32, 19), hex(BLUE));
    EXPECT_EQ(hexAt(20, 24), hex(BLACK));
    sprite->setRotation(45);
    render(sprite);
    EXPECT_EQ(hexAt(32 - 4, 24 + 4), hex(RED));   // upper left of the centre
    EXPECT_EQ(hexAt(32 + 4, 24 - 4), hex(BLUE));  // lower right
    EXPECT_EQ(hexAt(32 - 7, 24 - 7), hex(BLACK)); // the corner of the unturned box is uncovered
}

TEST_F(RenderTest, FlipXAndFlipYMirrorThePicture) {
    Sprite* sprite = placed("halves.png", 32, 24);
    sprite->setFlipX(true);
    render(sprite);
    EXPECT_EQ(hexAt(29, 24), hex(BLUE));
    EXPECT_EQ(hexAt(34, 24), hex(RED));
    Sprite* rows = placed("rows.png", 32, 24);
    render(rows);
    EXPECT_EQ(hexAt(32, 26), hex(GREEN));
    EXPECT_EQ(hexAt(32, 21), hex(WHITE));
    rows->setFlipY(true);
    render(rows);
    EXPECT_EQ(hexAt(32, 26), hex(WHITE));
    EXPECT_EQ(hexAt(32, 21), hex(GREEN));
}

TEST_F(RenderTest, OpacityAndColourBlendOverWhatIsBelow) {
    Node* parent = Node::create();
    Sprite* below = placed("rows.png", 32, 24);
    below->setScale(4);
    Sprite* over = placed("red.png", 32, 24);
    over->setOpacity(128);
    parent->addChild(below);
    parent->addChild(over);
    render(parent);
    // Half red over white (below the middle) and over green (above it).
    uint32_t overWhite = at(32, 21), overGreen = at(32, 26);
    EXPECT_NEAR(int(overWhite >> 24), 255, 1);
    EXPECT_NEAR(int(overWhite >> 16 & 255), 127, 2);
    EXPECT_NEAR(int(overGreen >> 24), 128, 2);
    EXPECT_NEAR(int(overGreen >> 16 & 255), 127, 2);
    // A tint multiplies the picture.
    Sprite* tinted = placed("rows.png", 32, 24);
    tinted->setColor(Color3B(255, 0, 255));
    render(tinted);
    EXPECT_EQ(hexAt(32, 21), "FF00FFFF");
    EXPECT_EQ(hexAt(32, 26), hex(BLACK));
}

TEST_F(RenderTest, AOneColourPictureStretchedOverTheCanvasBlendsAsItsPixelsWould) {
    // A popup's shade: a small see-through picture of one colour stretched over everything.
    writePicture("shade.png", solid(4, 4, 0x102030B0));
    Image almost = solid(4, 4, 0x102030B0);
    almost.setPixel(0, 0, WHITE);  // one pixel off: drawn from its picture as any other
    writePicture("almost.png", almost);
    Node* parent = Node::create();
    Sprite* below = placed("rows.png", 32, 24);
    below->setScale(8);
    Sprite* shade = placed("shade.png", 32, 24);
    shade->setScale(16, 12);
    shade->setColor(Color3B(255, 128, 255));
    parent->addChild(below);
    parent->addChild(shade);
    render(parent);
    // Source 0x10 0x20*128/255 (= 0x10) 0x30 at alpha 0xB0 over white (below the middle) and green (above).
    auto blend = [](int src, int dst) { return (src * 0xB0 + dst * (255 - 0xB0)) / 255; };
    const struct {
        int x, y;
        int r, g, b;
    } cases[] = {{32, 10, blend(0x10, 255), blend(0x10, 255), blend(0x30, 255)},
                 {32, 40, blend(0x10, 0), blend(0x10, 255), blend(0x30, 0)},
                 {1, 1, blend(0x10, 255), blend(0x10, 255), blend(0x30, 255)}};
    for (const auto& c : cases) {
        uint32_t p = at(c.x, c.y);
        EXPECT_NEAR(int(p >> 24), c.r, 2) << c.x << "," << c.y << " " << hex(p);
        EXPECT_NEAR(int(p >> 16 & 255), c.g, 2) << c.x << "," << c.y << " " << hex(p);
        EXPECT_NEAR(int(p >> 8 & 255), c.b, 2) << c.x << "," << c.y << " " << hex(p);
    }
    Sprite* odd = placed("almost.png", 32, 24);
    odd->setScale(8);
    render(odd);
    EXPECT_EQ(hexAt(17, 39), hex(WHITE)) << "the one white pixel, top left, still shows";
}

TEST_F(RenderTest, TextureRectShowsOnlyItsPart) {
    Sprite* sprite = placed("halves.png", 10, 10);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setTextureRect(Rect(4, 0, 4, 8));
    render(sprite);
    EXPECT_EQ(boxOf(BLUE), Rect(10, 10, 4, 8));
    EXPECT_EQ(boxOf(RED), Rect());
    // Wider than the picture: the last column stretches.
    sprite->setTextureRect(Rect(0, 0, 12, 8));
    render(sprite);
    EXPECT_EQ(boxOf(RED), Rect(10, 10, 4, 8));
    EXPECT_EQ(boxOf(BLUE), Rect(14, 10, 8, 8));
}

TEST_F(RenderTest, RotatedSheetFrameDrawsUpright) {
    // An 8x4 picture (left red, right blue) stored turned clockwise: 4 wide and 8 tall,
    // its left edge along the top of the region.
    Image sheet(4, 8);
    sheet.fillRect(0, 0, 4, 4, RED);
    sheet.fillRect(0, 4, 4, 4, BLUE);
    Texture2D* texture = Texture2D::createWithImage(sheet, "sheet");
    Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 8, 4), true));
    sprite->setPosition(20, 20);
    sprite->setAnchorPoint(Vec2(0, 0));
    render(sprite);
    EXPECT_EQ(hexAt(21, 22), hex(RED));
    EXPECT_EQ(hexAt(26, 22), hex(BLUE));
    EXPECT_EQ(hexAt(22, 24), hex(BLACK));
    EXPECT_EQ(hexAt(28, 22), hex(BLACK));
    EXPECT_EQ(hexAt(19, 22), hex(BLACK));
}

TEST_F(RenderTest, ClipKeepsDrawingInsideItsRectangle) {
    Sprite* sprite = placed("red.png", 32, 24);
    sprite->setScale(4);
    DrawQueue queue(&renderer_);
    renderer_.beginFrame(Size(64, 48));
    queue.pushClip(Rect(20, 10, 10, 30));
    queue.pushClip(Rect(25, 0, 100, 100));  // nested: intersects with the outer clip
    sprite->visit(queue, AffineTransform::identity(), 255, Color3B::WHITE);
    queue.popClip();
    queue.pushClip(Rect(0, 0, 0, 0));  // an empty clip draws nothing at all
    placed("red.png", 4, 4)->visit(queue, AffineTransform::identity(), 255, Color3B::WHITE);
    queue.popClip();
    queue.popClip();
    queue.flush();
    renderer_.endFrame();
    ASSERT_TRUE(renderer_.readFrame(frame_));
    EXPECT_EQ(boxOf(RED), Rect(25, 10, 5, 30));
}

TEST_F(RenderTest, ColourLayerFillsItsBox) {
    LayerColor* layer = LayerColor::create(Color4B(0, 255, 0, 255), 10, 5);
    layer->setPosition(3, 4);
    render(layer);
    EXPECT_EQ(boxOf(GREEN), Rect(3, 4, 10, 5));
}

TEST_F(RenderTest, PicturesChangedOrGoneAreMadeAgain) {
    Texture2D* texture = Texture2D::createWithImage(solid(4, 4, RED), "changing");
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(10, 10);
    render(sprite);
    EXPECT_EQ(hexAt(10, 10), hex(RED));
    EXPECT_EQ(renderer_.deviceTextureCount(), 1);
    texture->setImage(solid(4, 4, GREEN));
    EXPECT_EQ(renderer_.deviceTextureCount(), 0);
    render(sprite);
    EXPECT_EQ(hexAt(10, 10), hex(GREEN));
    sprite->retain();
    AutoreleasePool::getInstance()->clear();
    sprite->release();  // the sprite held the last reference to the texture
    EXPECT_EQ(renderer_.deviceTextureCount(), 0);
}

// Once the device holds its copy, a picture read from a file lets go of its own
// pixels: it draws the same, answers opacity the same (the sprite's blending
// follows it) and gives the same pixels when asked for them again.
TEST_F(RenderTest, FilePicturesLetGoOfTheirPixelsOnceDrawnAndDrawTheSame) {
    Image sheet(70, 6);  // wider than one mask word, with an opaque and a see-through part
    sheet.fillRect(0, 0, 66, 3, RED);
    sheet.fillRect(0, 3, 70, 3, 0x0000FF80);
    sheet.setPixel(65, 0, 0xFF0000FE);
    writePicture("sheet.png", sheet);
    Texture2D* texture = TextureCache::getInstance()->addImage("sheet.png");
    ASSERT_NE(texture, nullptr);
    const Rect regions[] = {Rect(0, 0, 65, 3), Rect(0, 0, 66, 3), Rect(64, 1, 2, 2), Rect(0, 2, 10, 2),
                            Rect(3, 0, 60, 1), Rect(0, 0, 70, 6), Rect(69, 5, 1, 1)};
    std::vector<bool> before;
    for (const Rect& r : regions) before.push_back(texture->isRegionOpaque(r));
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(40, 20);
    sprite->retain();
    render(sprite);
    Image drawnBefore = frame_;
    EXPECT_EQ(texture->getPixelState(), PixelState::Released);

    EXPECT_FALSE(texture->isOpaque());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(texture->isRegionOpaque(regions[i]), before[i]) << i;
    EXPECT_EQ(texture->getPixelState(), PixelState::Released) << "opacity is answered without reading the file";
    render(sprite);
    EXPECT_EQ(frame_.pixel(40, 27), drawnBefore.pixel(40, 27));
    for (int y = 0; y < frame_.height(); ++y)
        for (int x = 0; x < frame_.width(); ++x) ASSERT_EQ(frame_.pixel(x, y), drawnBefore.pixel(x, y)) << x << "," << y;

    const Image& again = texture->getImage();
    EXPECT_EQ(texture->getPixelState(), PixelState::Resident);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) ASSERT_EQ(hex(again.pixel(x, y)), hex(sheet.pixel(x, y))) << x << "," << y;
    sprite->release();
}

TEST_F(RenderTest, PicturesMadeInMemoryKeepTheirPixels) {
    Texture2D* texture = Texture2D::createWithImage(solid(4, 4, RED), "label");
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(10, 10);
    render(sprite);
    EXPECT_EQ(texture->getPixelState(), PixelState::Resident);
    EXPECT_EQ(hex(texture->getImage().pixel(0, 0)), hex(RED));
    // A cached picture given new pixels in memory has no file to read them from any more.
    writePicture("drawn.png", solid(4, 4, GREEN));
    Texture2D* cached = TextureCache::getInstance()->addImage("drawn.png");
    ASSERT_NE(cached, nullptr);
    cached->setImage(solid(4, 4, BLUE));
    Sprite* redrawn = Sprite::createWithTexture(cached);
    redrawn->setPosition(10, 10);
    render(redrawn);
    EXPECT_EQ(hexAt(10, 10), hex(BLUE));
    EXPECT_EQ(cached->getPixelState(), PixelState::Resident);
    EXPECT_EQ(cached->getFile(), "");
    EXPECT_EQ(hex(cached->getImage().pixel(0, 0)), hex(BLUE));
}

// The raw-quads yardstick finds its device copies by texture: a texture made where
// a freed one lay draws its own pixels, not the freed one's.
TEST_F(RenderTest, TheRawQuadsYardstickNeverTakesANewTextureForAFreedOne) {
    SdlRawQuads raw(16, 16);
    RecordingRenderer recorder;
    auto drawn = [&](Texture2D* texture) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(8, 8);
        renderNode(recorder, sprite, Size(16, 16));
        raw.prepare(recorder.draws(), 16);
        raw.drawFrame();
        Image frame;
        EXPECT_TRUE(raw.readFrame(frame));
        return hex(frame.pixel(8, 8));
    };
    Texture2D* red = Texture2D::createWithImage(solid(4, 4, RED), "red");
    EXPECT_EQ(drawn(red), hex(RED));
    const void* freedAt = red;
    AutoreleasePool::getInstance()->clear();
    // The allocator most often gives the next texture the address just freed; keep
    // making them until one has it, so the case is really there.
    std::vector<RefPtr<Texture2D>> made;
    Texture2D* blue = nullptr;
    while (made.size() < 64 && static_cast<const void*>(blue) != freedAt) {
        blue = Texture2D::createWithImage(solid(4, 4, BLUE), "blue");
        made.emplace_back(blue);
    }
    EXPECT_EQ(drawn(blue), hex(BLUE)) << (static_cast<const void*>(blue) == freedAt ? "at the freed address" : "");
}

TEST_F(RenderTest, CanvasSizeFollowsEachFrame) {
    render(placed("red.png", 4, 4), Size(20, 10));
    EXPECT_EQ(frame_.width(), 20);
    EXPECT_EQ(hexAt(4, 4), hex(RED));
    render(placed("red.png", 4, 4), Size(30.5f, 12));
    EXPECT_EQ(frame_.width(), 31);
    EXPECT_EQ(frame_.height(), 12);
}

TEST_F(RenderTest, OversizedCanvasIsRefusedNotAllocated) {
    DrawQueue queue(&renderer_);
    renderer_.beginFrame(Size(100000, 100000));
    placed("red.png", 4, 4)->visit(queue, AffineTransform::identity(), 255, Color3B::WHITE);
    queue.flush();
    renderer_.endFrame();
    EXPECT_FALSE(renderer_.readFrame(frame_));
    EXPECT_EQ(logged("too large"), 1);
    render(placed("red.png", 4, 4), Size(16, 16));  // and it recovers
    EXPECT_EQ(hexAt(4, 4), hex(RED));
}

TEST_F(RenderTest, HugeFlippedSpriteIsCutToTheCanvasWithItsPicture) {
    Sprite* sprite = placed("halves.png", 32, 24);
    sprite->setFlipX(true);
    sprite->setScale(100);  // 800 points wide, most of it off the canvas
    render(sprite);
    EXPECT_EQ(hexAt(29, 24), hex(BLUE));
    EXPECT_EQ(hexAt(35, 24), hex(RED));
    EXPECT_EQ(hexAt(0, 0), hex(BLUE));
    EXPECT_EQ(hexAt(63, 47), hex(RED));
}

TEST_F(RenderTest, AbsurdGeometryDrawsWithoutCrashing) {
    Node* parent = Node::create();
    float values[] = {1e30f, -1e30f, std::nanf(""), 1e-30f, 0};
    for (float v : values) {
        Sprite* sprite = placed("red.png", 10, 10);
        sprite->setScale(v);
        Sprite* moved = placed("red.png", v, v);
        sprite->setRotation(v);
        parent->addChild(sprite);
        parent->addChild(moved);
    }
    render(parent);
    SUCCEED();
}

TEST(CanvasPlacementTest, LetterboxesTheCanvasIntoTheOutput) {
    struct Case {
        Size canvas;
        int width, height;
        float scale, offsetX, offsetY;
    } cases[] = {
        {{720, 1280}, 720, 1280, 1, 0, 0},
        {{720, 1280}, 1000, 1280, 1, 140, 0},   // wide window: bars left and right
        {{720, 1280}, 360, 1000, 0.5f, 0, 180},  // tall window: bars top and bottom
        {{720, 1280}, 1440, 2560, 2, 0, 0},
    };
    for (const auto& c : cases) {
        CanvasPlacement p = CanvasPlacement::fit(c.canvas, c.width, c.height);
        EXPECT_FLOAT_EQ(p.scale, c.scale);
        EXPECT_FLOAT_EQ(p.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(p.offsetY, c.offsetY);
        // y up on the canvas, y down in the output.
        EXPECT_FLOAT_EQ(p.toOutputY(0), c.offsetY + 1280 * c.scale);
        EXPECT_FLOAT_EQ(p.toOutputY(1280), c.offsetY);
        Vec2 back = p.toCanvas(Vec2(p.toOutputX(100), p.toOutputY(200)));
        EXPECT_NEAR(back.x, 100, 1e-3);
        EXPECT_NEAR(back.y, 200, 1e-3);
    }
    CanvasPlacement none = CanvasPlacement::fit(Size(720, 1280), 0, 0);
    EXPECT_EQ(none.toCanvas(Vec2(5, 5)), Vec2());
}

TEST(RendererTest, NullAndRecordingRenderersTakeAFrame) {
    NullRenderer null;
    RecordingRenderer recorder(false);
    for (Renderer* renderer : {static_cast<Renderer*>(&null), static_cast<Renderer*>(&recorder)}) {
        DrawQueue queue(renderer);
        renderer->beginFrame(Size(10, 10));
        LayerColor::create(Color4B(255, 0, 0, 255), 4, 4)->visit(queue, AffineTransform::identity(), 255, Color3B::WHITE);
        queue.pushClip(Rect(0, 0, 5, 5));
        queue.popClip();
        queue.flush();
        renderer->endFrame();
        Image frame;
        EXPECT_FALSE(renderer->readFrame(frame)) << renderer->name();
    }
    EXPECT_EQ(recorder.framesBegun(), 1);
    EXPECT_EQ(recorder.framesEnded(), 1);
    EXPECT_EQ(recorder.drawCalls(), 1);
    EXPECT_EQ(recorder.triangles(), 2);
    EXPECT_EQ(recorder.draws()[0].texture, nullptr);
    EXPECT_TRUE(recorder.draws()[0].vertices.empty());
    EXPECT_EQ(recorder.clipChanges(), 2);
    AutoreleasePool::getInstance()->clear();
}

TEST_F(RenderTest, WindowShowsTheCanvasLetterboxedAndMapsPointsBack) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // no display needed; SDL draws such a window in software
    auto window = SdlWindowRenderer::openWindow("render test", 100, 50, false);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->composes());
    window->setKeepFrames(true);
    Node* root = Node::create();
    root->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 40, 40));
    Sprite* corner = placed("red.png", 0, 0);  // 8x8 at the canvas's bottom left
    corner->setAnchorPoint(Vec2(0, 0));
    root->addChild(corner);
    renderNode(*window, root, Size(40, 40));
    // 40x40 canvas in a 100x50 window: scaled by 1.25 and centred, bars left and right.
    EXPECT_FLOAT_EQ(window->shownPlacement().scale, 1.25f);
    EXPECT_FLOAT_EQ(window->shownPlacement().offsetX, 25);
    // The frame kept is the canvas as drawn, at its own size.
    Image kept;
    ASSERT_TRUE(window->readFrame(kept));
    ASSERT_EQ(kept.width(), 40);
    ASSERT_EQ(kept.height(), 40);
    EXPECT_EQ(hex(kept.pixel(2, 37)), hex(RED));
    EXPECT_EQ(hex(kept.pixel(20, 20)), hex(BLUE));
    // What the window shows: the canvas stretched between black bars.
    Image shown;
    ASSERT_TRUE(window->readShown(shown));
    ASSERT_EQ(shown.width(), 100);
    ASSERT_EQ(shown.height(), 50);
    auto opaque = [](uint32_t rgba) { return hex(rgba | 0xFF); };  // the window has no alpha
    EXPECT_EQ(opaque(shown.pixel(28, 47)), hex(RED));
    EXPECT_EQ(opaque(shown.pixel(50, 25)), hex(BLUE));
    EXPECT_EQ(opaque(shown.pixel(10, 25)), hex(BLACK));
    EXPECT_EQ(opaque(shown.pixel(90, 25)), hex(BLACK));
    Vec2 point = window->windowToCanvas(Vec2(25, 50));  // the window's bottom edge, at the canvas's left
    EXPECT_NEAR(point.x, 0, 1e-3);
    EXPECT_NEAR(point.y, 0, 1e-3);
    point = window->windowToCanvas(Vec2(75, 0));
    EXPECT_NEAR(point.x, 40, 1e-3);
    EXPECT_NEAR(point.y, 40, 1e-3);
}

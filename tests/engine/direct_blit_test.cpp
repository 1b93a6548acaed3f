// The off-screen renderer's own blits must give the pixels SDL's blitters give:
// the same scene drawn with them and without, pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/render/SdlOffscreenRenderer.h"
#include "tests/engine/PictureFixture.h"

using namespace engine;
using namespace testpics;

namespace {

struct Random {
    uint32_t state = 7;
    uint32_t next() { return state = state * 1664525u + 1013904223u; }
    float uniform(float lo, float hi) { return lo + (hi - lo) * float(next() >> 8) / float(1 << 24); }
    int below(int n) { return int(next() >> 8) % n; }
};

class DirectBlitTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        // Soft edges: every alpha from 0 to 255 somewhere, odd sizes so rows end
        // part-way through a group of four pixels.
        Image soft(37, 29);
        for (int y = 0; y < soft.height(); ++y)
            for (int x = 0; x < soft.width(); ++x) {
                float dx = x - 18.0f, dy = y - 14.0f;
                uint32_t alpha = uint32_t(std::fmax(0.0f, std::fmin(255.0f, 255.0f * (15 - std::sqrt(dx * dx + dy * dy)) / 6)));
                soft.setPixel(x, y, uint32_t(x * 7 & 255) << 24 | uint32_t(y * 9 & 255) << 16 | uint32_t((x + y) * 5 & 255) << 8 | alpha);
            }
        writePicture("soft.png", soft);
        Image opaque(23, 17);
        for (int y = 0; y < opaque.height(); ++y)
            for (int x = 0; x < opaque.width(); ++x)
                opaque.setPixel(x, y, uint32_t(x * 11 & 255) << 24 | uint32_t(y * 13 & 255) << 16 | 0x8000u | 255u);
        writePicture("opaque.png", opaque);
        writePicture("shade.png", solid(4, 4, 0x20104080));
        // Clear rows, opaque rows, then half-clear ones: drawn large, what lies
        // under its opaque rows need not be drawn.
        Image bands(40, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                bands.setPixel(x, y, uint32_t(x * 6) << 24 | uint32_t(y * 6) << 16 | 0x4000u |
                                         (y < 9 ? 0u : y < 29 ? 255u : 128u));
        writePicture("bands.png", bands);
        // Long clear and opaque runs along each row, short ones between and
        // soft edges: a blend the width of its source steps through them.
        Image runs(203, 151);
        for (int y = 0; y < runs.height(); ++y)
            for (int x = 0; x < runs.width(); ++x) {
                const int band = (x + y / 3) % 60;
                const uint32_t alpha = band < 22 ? 0u : band < 45 ? 255u : band < 48 ? 0u : band < 51 ? 255u : uint32_t(band * 23 % 256);
                runs.setPixel(x, y, uint32_t(x * 5 & 255) << 24 | uint32_t(y * 3 & 255) << 16 | (uint32_t(x ^ y) << 8 & 0xFF00u) | alpha);
            }
        writePicture("runs.png", runs);
        // Opaque at the top, clear below: drawn across the canvas's top, the
        // clear under it goes, and the rest of the clear must still be done.
        Image top(60, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x) top.setPixel(x, y, 0x40A02000u | uint32_t(x * 4) << 24 | (y < 12 ? 255u : 0u));
        writePicture("top.png", top);
    }

    // Large pictures of long clear and opaque runs, at their own width or
    // stretched, some tinted, faded or stretched in height, some across the
    // clip's edges.
    Node* runScene() {
        Random random;
        Node* root = Node::create();
        for (int i = 0; i < 12; ++i) {
            Sprite* sprite = Sprite::create(i % 4 == 3 ? "soft.png" : "runs.png");
            sprite->setPosition(random.uniform(-60, 300), random.uniform(-60, 240));
            if (i % 3 == 1) sprite->setScaleY(random.uniform(0.6f, 2.5f));
            // Stretched across: a texel more or fewer than pixels (as a sheet's
            // frames at a fractional place come out), shrunk, widened.
            const float across[] = {1.0f, 1.0f, 1.004f, 0.996f, 0.7f, 2.3f};
            sprite->setScaleX(across[i % 6]);
            if (i % 5 == 2) sprite->setOpacity(uint8_t(random.below(256)));
            if (i % 4 == 1) sprite->setColor(Color3B(200, 255, uint8_t(random.below(256))));
            root->addChild(sprite);
        }
        return root;
    }

    // A scene of sprites at odd scales, places, opacities and tints, some
    // flipped, turned or hanging off the canvas, with colour layers between.
    Node* scene() {
        Random random;
        Node* root = Node::create();
        const char* pictures[] = {"soft.png", "opaque.png", "shade.png"};
        for (int i = 0; i < 160; ++i) {
            if (i == 0 || i == 159) {
                // An opaque picture under everything, and one over a part of
                // the canvas last: what lies wholly under either is never seen.
                Sprite* cover = Sprite::create("opaque.png");
                cover->setAnchorPoint(Vec2(0, 0));
                cover->setPosition(i == 0 ? -3 : 50, i == 0 ? -10 : 40);
                cover->setScale(i == 0 ? 12.0f : 4.0f);
                root->addChild(cover);
                continue;
            }
            if (i == 158) {
                // One column of it stays out from under the next cover.
                Sprite* edge = Sprite::create("opaque.png");
                edge->setAnchorPoint(Vec2(0, 0));
                edge->setPosition(49, 50);
                root->addChild(edge);
                continue;
            }
            if (i % 40 == 39) {
                LayerColor* layer = LayerColor::create(Color4B(uint8_t(random.below(256)), 90, 200, uint8_t(random.below(256))),
                                                       random.uniform(10, 300), random.uniform(10, 200));
                layer->setPosition(random.uniform(-40, 200), random.uniform(-40, 160));
                root->addChild(layer);
                continue;
            }
            Sprite* sprite = Sprite::create(pictures[random.below(3)]);
            sprite->setPosition(random.uniform(-20, 260), random.uniform(-20, 200));
            if (random.below(3)) {
                sprite->setScaleX(random.below(4) ? random.uniform(0.3f, 4.5f) : 1.0f);
                sprite->setScaleY(random.below(4) ? random.uniform(0.3f, 4.5f) : 1.0f);
            }
            if (random.below(4) == 0) sprite->setOpacity(uint8_t(random.below(256)));
            if (random.below(4) == 0) sprite->setColor(Color3B(uint8_t(random.below(256)), 255, uint8_t(random.below(256))));
            if (random.below(8) == 0) sprite->setFlipX(true);
            if (random.below(8) == 0) sprite->setFlipY(true);
            if (random.below(8) == 0) sprite->setRotation(random.uniform(5, 355));
            root->addChild(sprite);
        }
        return root;
    }

    // Plain sprites in rows around the edges of a large picture's opaque rows,
    // the picture over them, and one more strip of them above it all.
    Node* bandScene() {
        Node* root = Node::create();
        Sprite* backdrop = Sprite::create("opaque.png");
        backdrop->setAnchorPoint(Vec2(0, 0));
        backdrop->setPosition(-3, -10);
        backdrop->setScale(12.0f);
        root->addChild(backdrop);
        for (int row = 0; row < 24; ++row) {
            Sprite* sprite = Sprite::create(row % 3 ? "soft.png" : "opaque.png");
            sprite->setAnchorPoint(Vec2(0, 0));
            sprite->setPosition(float(row * 9 % 200), float(row * 7 + 10));
            if (row % 4 == 1) sprite->setScale(1.7f);
            root->addChild(sprite);
        }
        Sprite* wide = Sprite::create("bands.png");
        wide->setPosition(120, 90);
        wide->setScaleX(6.3f);
        wide->setScaleY(5.7f);
        root->addChild(wide);
        return root;
    }

    // Turned sprites of every kind, batched together and with upright ones:
    // angles near and at the right ones, stretched, mirrored, tinted, faded,
    // opaque pictures, parts of pictures, one flat, ones far past the canvas,
    // one so large that 32-bit texel sums would overflow.
    Node* turnedScene() {
        Node* root = Node::create();
        struct Turn {
            const char* picture;
            float x, y, angle, scaleX, scaleY;
            uint8_t opacity;
            Color3B colour;
            Rect part;  // of the picture, when not all of it: texels inside it at every corner, as a sheet's frames
        };
        const Color3B white = Color3B::WHITE, tint(220, 140, 255);
        const Turn turns[] = {
            {"opaque.png", -3, -10, 0, 12, 12, 255, white, {}},  // backdrop, upright
            {"soft.png", 40, 40, 30, 1, 1, 255, white, {}},
            {"soft.png", 60, 45, 0.4f, 1, 1, 255, white, {}},
            {"soft.png", 80, 50, 90, 1, 1, 255, white, {}},  // SDL copies this one as a rectangle
            {"soft.png", 100, 60, 179.5f, 2.3f, 0.7f, 255, white, {}},
            {"soft.png", 130, 90, -45, 3.1f, 3.1f, 160, white, {}},
            {"soft.png", 160, 120, 211, -1.5f, 2, 255, tint, {}},
            {"opaque.png", 60, 130, 17, 2.2f, 1.4f, 255, white, {}},
            {"opaque.png", 200, 30, 300, 1, -3, 200, tint, {}},
            {"runs.png", 120, 100, 12, 1.3f, 1.3f, 255, white, {}},
            {"runs.png", 120, 100, 77, 0, 2, 255, white, {}},  // flat
            {"bands.png", 10, 170, 63, 9, 0.5f, 255, white, {}},  // off the top edge
            {"soft.png", 120, 90, 33, 40, 40, 255, white, {}},    // far past every edge
            {"runs.png", 120, 90, 5, 30, 30, 90, white, {}},       // past 32-bit texel sums
            {"shade.png", 150, 80, 20, 6, 6, 255, white, {}},      // one colour: drawn untextured
            {"runs.png", 70, 60, 41, 1.7f, 2.1f, 255, white, Rect(13, 17, 61, 43)},
            {"runs.png", 180, 150, 200, 2.5f, 1.2f, 180, tint, Rect(120, 60, 77, 88)},
        };
        for (const Turn& t : turns) {
            Sprite* sprite = Sprite::create(t.picture);
            if (t.part.size.width > 0) sprite->setTextureRect(t.part);
            sprite->setPosition(t.x, t.y);
            sprite->setRotation(t.angle);
            sprite->setScaleX(t.scaleX);
            sprite->setScaleY(t.scaleY);
            sprite->setOpacity(t.opacity);
            sprite->setColor(t.colour);
            root->addChild(sprite);
        }
        return root;
    }

    // The scene drawn whole, then again through nested clips that cut its sprites.
    Image draw(SdlOffscreenRenderer& renderer, Node* node) {
        const Size canvas(241, 187);
        DrawQueue queue(&renderer);
        renderer.beginFrame(canvas);
        node->visit(queue, AffineTransform::identity(), 255, Color3B::WHITE);
        queue.pushClip(Rect(13.5f, 21.25f, 150, 97));
        queue.pushClip(Rect(40, 0, 171, 120));
        node->visit(queue, AffineTransform::identity(), 200, Color3B(255, 180, 255));
        queue.popClip();
        queue.popClip();
        queue.flush();
        renderer.endFrame();
        Image frame;
        EXPECT_TRUE(renderer.readFrame(frame));
        return frame;
    }
};

// Whether two pixels are the same, within the few steps a channel may differ by
// where SDL's blitters round otherwise than ours (kBlitsMatchSdl false).
bool samePixel(uint32_t a, uint32_t b) {
    const int tolerance = kBlitsMatchSdl ? 0 : 4;
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 255u) - int((b >> shift) & 255u)) > tolerance) return false;
    return true;
}

}  // namespace

TEST_F(DirectBlitTest, DrawsWhatSdlsBlittersDraw) {
    Node* node = scene();
    node->retain();
    SdlOffscreenRenderer direct, viaSdl;
    EXPECT_EQ(direct.directBlits(), kBlitsMatchSdl);  // on by default where they give SDL's pixels
    direct.setDirectBlits(true);
    viaSdl.setDirectBlits(false);
    // Twice each: the second frame draws with the device textures the first made.
    for (int frame = 0; frame < 2; ++frame) {
        Image ours = draw(direct, node), theirs = draw(viaSdl, node);
        ASSERT_EQ(ours.width(), theirs.width());
        ASSERT_EQ(ours.height(), theirs.height());
        long differing = 0, nonBlack = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                differing += !samePixel(ours.pixel(x, y), theirs.pixel(x, y));
                nonBlack += theirs.pixel(x, y) != BLACK;
            }
        EXPECT_EQ(differing, 0) << "frame " << frame;
        EXPECT_GT(nonBlack, ours.width() * ours.height() / 2) << "the scene should cover most of the canvas";
    }
    node->release();
}

TEST_F(DirectBlitTest, WhatAnOpaquePartHidesIsSkippedAndNothingElse) {
    Node* node = bandScene();
    node->retain();
    SdlOffscreenRenderer direct, viaSdl;
    direct.setDirectBlits(true);
    viaSdl.setDirectBlits(false);
    Image ours = draw(direct, node), theirs = draw(viaSdl, node);
    long differing = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) differing += !samePixel(ours.pixel(x, y), theirs.pixel(x, y));
    EXPECT_EQ(differing, 0);
    node->release();
}

TEST_F(DirectBlitTest, RunsOfClearAndOpaquePixelsBlendAsSdlDoes) {
    Node* runs = runScene();
    runs->retain();
    // A frame of everything first, so a clear left undone would show it.
    Node* busy = scene();
    busy->retain();
    Node* over = Node::create();
    over->retain();
    Sprite* top = Sprite::create("top.png");
    top->setAnchorPoint(Vec2(0, 1));
    top->setPosition(-5, 190);
    top->setScale(5.0f);
    over->addChild(top);
    SdlOffscreenRenderer direct, viaSdl;
    direct.setDirectBlits(true);
    viaSdl.setDirectBlits(false);
    for (Node* node : {busy, runs, runs, busy, over}) {
        Image ours = draw(direct, node), theirs = draw(viaSdl, node);
        long differing = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) differing += !samePixel(ours.pixel(x, y), theirs.pixel(x, y));
        EXPECT_EQ(differing, 0) << (node == busy ? "busy" : node == runs ? "runs" : "top band");
    }
    over->release();
    busy->release();
    runs->release();
}

TEST_F(DirectBlitTest, TurnedSpritesAreRasterisedAsSdlDoes) {
    Node* node = turnedScene();
    node->retain();
    SdlOffscreenRenderer direct, viaSdl;
    direct.setDirectBlits(true);
    viaSdl.setDirectBlits(false);
    for (int frame = 0; frame < 2; ++frame) {
        Image ours = draw(direct, node), theirs = draw(viaSdl, node);
        long differing = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) differing += !samePixel(ours.pixel(x, y), theirs.pixel(x, y));
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
    node->release();
}

TEST_F(DirectBlitTest, SwitchingThePathOffAndOnRedrawsTheSame) {
    Node* node = scene();
    node->retain();
    SdlOffscreenRenderer renderer;
    renderer.setDirectBlits(true);
    Image first = draw(renderer, node);
    renderer.setDirectBlits(false);
    Image plain = draw(renderer, node);
    renderer.setDirectBlits(true);
    Image again = draw(renderer, node);
    long differing = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            differing += !samePixel(first.pixel(x, y), plain.pixel(x, y)) + (first.pixel(x, y) != again.pixel(x, y));
    EXPECT_EQ(differing, 0);
    node->release();
}

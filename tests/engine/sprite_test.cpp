/*
 * Renders sprites into a recording renderer and checks the corners, texture coordinates, colours,
 * blend modes and draw calls it captured. The fixture first writes two small pictures, a 40x20 one
 * with one clear pixel and a 10x10 opaque one, and each test builds sprites or frames from them. A
 * shared helper draws a node and regroups the recorded vertices into quads, while the recorder
 * stays readable for blend and index checks until the next render. Positions grow upwards and
 * texture v grows downwards, so a picture's bottom edge has v = 1.
 */
#include <gtest/gtest.h>

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/render/RecordingRenderer.h"
#include "tests/engine/PictureFixture.h"

using namespace engine;
using namespace testpics;

namespace {

class SpriteTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        Image picture = solid(40, 20, RED);
        picture.setPixel(0, 0, CLEAR);  // has alpha: drawn blended
        writePicture("pic.png", picture);
        writePicture("opaque.png", solid(10, 10, BLUE));
    }

    // The quads of one frame as corners (bottom left, bottom right, top left, top right).
    struct Quad {
        Vertex v[4];
    };
    // Renders node into a 200x100 view and returns its quads in draw order, whichever draw call
    // each one ended up in. Each call replaces what recorder_ held, so look at recorder_.draws()
    // before rendering again.
    std::vector<Quad> quads(Node* node) {
        renderNode(recorder_, node, Size(200, 100));
        std::vector<Quad> out;
        for (const auto& draw : recorder_.draws())
            for (size_t i = 0; i + 3 < draw.vertices.size(); i += 4)
                out.push_back({{draw.vertices[i], draw.vertices[i + 1], draw.vertices[i + 2], draw.vertices[i + 3]}});
        return out;
    }

    RecordingRenderer recorder_;
};

// Here w is the expected texture v, since v already names the vertex. The tolerance absorbs float
// rounding in fractions such as 39/40.
void expectCorner(const Vertex& v, float x, float y, float u, float w, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-4) << what;
    EXPECT_NEAR(v.y, y, 1e-4) << what;
    EXPECT_NEAR(v.u, u, 1e-4) << what;
    EXPECT_NEAR(v.v, w, 1e-4) << what;
}

}  // namespace

TEST_F(SpriteTest, PictureSpriteIsItsPictureAroundTheAnchor) {
    Sprite* sprite = Sprite::create("pic.png");
    sprite->setPosition(100, 50);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    auto q = quads(sprite);
    ASSERT_EQ(q.size(), 1u);
    // The default anchor is the centre, so a 40x20 picture at (100, 50) starts at 100 - 20 = 80
    // and 50 - 10 = 40.
    expectCorner(q[0].v[0], 80, 40, 0, 1, "bottom left");
    expectCorner(q[0].v[1], 120, 40, 1, 1, "bottom right");
    expectCorner(q[0].v[2], 80, 60, 0, 0, "top left");
    expectCorner(q[0].v[3], 120, 60, 1, 0, "top right");
    EXPECT_EQ(recorder_.draws()[0].blend, BlendMode::Alpha);
}

TEST_F(SpriteTest, MissingPictureOrFrameKeepsItsPlaceAndDrawsNothing) {
    Node* parent = Node::create();
    // The four ways to end up without a picture: two names that can't be found and two null
    // pointers. Each must still give a usable node.
    Sprite* lost[] = {Sprite::create("nowhere.png"), Sprite::createWithSpriteFrameName("nowhere_frame.png"),
                      Sprite::createWithSpriteFrame(nullptr), Sprite::createWithTexture(nullptr)};
    for (Sprite* sprite : lost) {
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(10, 10);
        sprite->setScale(2);
        parent->addChild(sprite);
        EXPECT_EQ(sprite->getContentSize(), Size());
        EXPECT_EQ(sprite->getTexture(), nullptr);
    }
    EXPECT_EQ(parent->getChildrenCount(), 4);
    EXPECT_TRUE(quads(parent).empty());
    // Only the two names count as missing assets. A null frame or texture names nothing that could
    // be reported.
    EXPECT_EQ(missingAssetCount(), 2) << missingAssetNames();
}

TEST_F(SpriteTest, TextureRectCutsFromTheTopLeftOfThePicture) {
    Sprite* gauge = Sprite::create("pic.png");
    gauge->setAnchorPoint(Vec2(0, 0));
    gauge->setTextureRect(Rect(0, 0, 10, 20));
    EXPECT_EQ(gauge->getContentSize(), Size(10, 20));
    auto q = quads(gauge);
    ASSERT_EQ(q.size(), 1u);
    expectCorner(q[0].v[0], 0, 0, 0, 1, "bottom left");
    // The cut ends at texel 10 of 40, so u = 0.25.
    expectCorner(q[0].v[3], 10, 20, 0.25f, 0, "top right");

    gauge->setTextureRect(Rect(20, 5, 10, 10));
    q = quads(gauge);
    // The rectangle covers x 20 to 30 of 40 and y 5 to 15 of 20, so u runs from 0.5 to 0.75. Its y
    // counts down from the top, which makes the bottom edge 15/20 = 0.75 and the top edge 5/20 =
    // 0.25.
    expectCorner(q[0].v[0], 0, 0, 0.5f, 0.75f, "bottom left");
    expectCorner(q[0].v[3], 10, 10, 0.75f, 0.25f, "top right");

    // An empty rectangle draws nothing.
    gauge->setTextureRect(Rect(0, 0, 0, 20));
    EXPECT_TRUE(quads(gauge).empty());
}

TEST_F(SpriteTest, RectWiderThanThePictureStretchesItsLastColumn) {
    Sprite* gauge = Sprite::create("pic.png");
    gauge->setAnchorPoint(Vec2(0, 0));
    gauge->setTextureRect(Rect(0, 0, 60, 20));
    EXPECT_EQ(gauge->getContentSize(), Size(60, 20));
    auto q = quads(gauge);
    // The 60 wide rectangle is split at the picture's edge: 40 units show the picture and the
    // other 20 repeat its last texel column, u from 39/40 to 1.
    ASSERT_EQ(q.size(), 2u);
    expectCorner(q[0].v[0], 0, 0, 0, 1, "picture, bottom left");
    expectCorner(q[0].v[3], 40, 20, 1, 0, "picture, top right");
    expectCorner(q[1].v[0], 40, 0, 39 / 40.f, 1, "stretched edge, bottom left");
    expectCorner(q[1].v[3], 60, 20, 1, 0, "stretched edge, top right");
}

TEST_F(SpriteTest, FlipsMirrorTheTextureNotThePlace) {
    Sprite* sprite = Sprite::create("pic.png");
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setFlipX(true);
    auto q = quads(sprite);
    // The corners stay where they were and only u is swapped between left and right.
    expectCorner(q[0].v[0], 0, 0, 1, 1, "flip x, bottom left");
    expectCorner(q[0].v[3], 40, 20, 0, 0, "flip x, top right");
    sprite->setFlipX(false);
    sprite->setFlipY(true);
    q = quads(sprite);
    expectCorner(q[0].v[0], 0, 0, 0, 0, "flip y, bottom left");
    expectCorner(q[0].v[3], 40, 20, 1, 1, "flip y, top right");
}

TEST_F(SpriteTest, TrimmedFrameKeepsTheOriginalBoxAndSitsAtItsOffset) {
    Texture2D* sheet = TextureCache::getInstance()->addImage("pic.png");
    // A 10x6 picture cut from a 20x12 original, its centre 3 right and 2 up of the original's.
    SpriteFrame* frame = SpriteFrame::create(sheet, Rect(4, 2, 10, 6), false, Vec2(3, 2), Size(20, 12));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setAnchorPoint(Vec2(0, 0));
    EXPECT_EQ(sprite->getContentSize(), Size(20, 12));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    auto q = quads(sprite);
    ASSERT_EQ(q.size(), 1u);
    // The original's centre is (10, 6) and the offset moves it to (13, 8). Taking off half of 10x6
    // gives the corner (8, 5). In the sheet the cut spans x 4 to 14 of 40 and y 2 to 8 of 20.
    expectCorner(q[0].v[0], 8, 5, 0.1f, 0.4f, "bottom left");
    expectCorner(q[0].v[3], 18, 11, 0.35f, 0.1f, "top right");
    // Flipped, the offset mirrors too.
    sprite->setFlipX(true);
    q = quads(sprite);
    // The centre is now 10 - 3 = 7, so the left edge is at 7 - 5 = 2.
    EXPECT_NEAR(q[0].v[0].x, 2, 1e-4);
}

TEST_F(SpriteTest, RotatedFrameReadsItsTurnedRegion) {
    Texture2D* sheet = TextureCache::getInstance()->addImage("pic.png");
    // An 8x4 picture stored turned clockwise: it occupies 4x8 texels at (10, 2).
    SpriteFrame* frame = SpriteFrame::create(sheet, Rect(10, 2, 8, 4), true);
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setAnchorPoint(Vec2(0, 0));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    renderNode(recorder_, sprite, Size(200, 100));
    ASSERT_EQ(recorder_.drawCalls(), 1);
    // Drawn as two triangles of their own: bottom left, bottom right, top left; top left, bottom right, top right.
    const std::vector<Vertex>& v = recorder_.draws()[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    float left = 10 / 40.f, right = 14 / 40.f, top = 2 / 20.f, bottom = 10 / 20.f;
    // Because the picture lies turned clockwise, its bottom left corner is the region's top left.
    // Moving right along the picture moves down the region, and moving up moves right.
    expectCorner(v[0], 0, 0, left, top, "bottom left");
    expectCorner(v[1], 8, 0, left, bottom, "bottom right");
    expectCorner(v[2], 0, 4, right, top, "top left");
    expectCorner(v[5], 8, 4, right, bottom, "top right");
}

TEST_F(SpriteTest, DisplayFrameSwitchesPictureAndSize) {
    Texture2D* sheet = TextureCache::getInstance()->addImage("pic.png");
    SpriteFrame* small = SpriteFrame::create(sheet, Rect(0, 0, 4, 4));
    SpriteFrame* wide = SpriteFrame::create(sheet, Rect(0, 4, 30, 8));
    Sprite* sprite = Sprite::createWithSpriteFrame(small);
    sprite->setDisplayFrame(wide);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 8));
    EXPECT_TRUE(sprite->isFrameDisplayed(wide));
    EXPECT_FALSE(sprite->isFrameDisplayed(small));
    EXPECT_EQ(sprite->getSpriteFrame(), wide);
}

TEST_F(SpriteTest, OpaquePictureAtFullOpacityDrawsWithoutBlending) {
    struct Case {
        const char* picture;
        uint8_t opacity;
        BlendMode expected;
    } cases[] = {
        {"opaque.png", 255, BlendMode::Opaque},
        {"opaque.png", 254, BlendMode::Alpha},
        {"pic.png", 255, BlendMode::Alpha},
    };
    // Blending is skipped only when the picture has no alpha and the opacity is exactly 255. One
    // step less, 254, already needs it.
    for (const auto& c : cases) {
        Sprite* sprite = Sprite::create(c.picture);
        sprite->setOpacity(c.opacity);
        quads(sprite);
        ASSERT_EQ(recorder_.drawCalls(), 1) << c.picture;
        EXPECT_EQ(recorder_.draws()[0].blend, c.expected) << c.picture << " " << int(c.opacity);
    }
    // A parent's fade reaches the child, and so does the blend it needs.
    Node* parent = Node::create();
    Sprite* child = Sprite::create("opaque.png");
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 0));
    child->setColor(Color3B(255, 128, 255));
    auto q = quads(parent);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(recorder_.draws()[0].blend, BlendMode::Alpha);
    // Opacity and colour multiply down the tree, channel by channel over 255: alpha 128 * 255 /
    // 255 = 128, green 0 * 128 / 255 = 0.
    EXPECT_EQ(q[0].v[0].color.a, 128);
    EXPECT_EQ(q[0].v[0].color.r, 255);
    EXPECT_EQ(q[0].v[0].color.g, 0);
    EXPECT_EQ(q[0].v[0].color.b, 0);
}

TEST_F(SpriteTest, InvisibleOrTransparentSpriteDrawsNothing) {
    Sprite* hidden = Sprite::create("pic.png");
    hidden->setVisible(false);
    EXPECT_TRUE(quads(hidden).empty());
    Sprite* clear = Sprite::create("pic.png");
    clear->setOpacity(0);
    EXPECT_TRUE(quads(clear).empty());
}

TEST_F(SpriteTest, RunsOfOneTextureBatchIntoOneCall) {
    Node* parent = Node::create();
    const char* order[] = {"pic.png", "pic.png", "pic.png", "opaque.png", "pic.png"};
    for (const char* picture : order) parent->addChild(Sprite::create(picture));
    quads(parent);
    // Only neighbours in draw order can share a call. The last pic.png comes after opaque.png, and
    // joining it to the first run would change what is drawn on top.
    ASSERT_EQ(recorder_.drawCalls(), 3);
    // Three quads of two triangles each: 3 * 6 = 18 indices.
    EXPECT_EQ(recorder_.draws()[0].indexCount, 18);
    EXPECT_EQ(recorder_.draws()[1].indexCount, 6);
    EXPECT_EQ(recorder_.draws()[2].indexCount, 6);
}

TEST_F(SpriteTest, SetTextureKeepsTheRectAndFillsAnEmptySprite) {
    Texture2D* other = TextureCache::getInstance()->addImage("opaque.png");
    Sprite* sprite = Sprite::create("pic.png");
    sprite->setTextureRect(Rect(0, 0, 5, 5));
    sprite->setTexture(other);
    // The rectangle set before the swap survives, while a sprite that had no picture takes the
    // full size of its first texture.
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 5, 5));
    Sprite* empty = Sprite::create();
    empty->setTexture(other);
    EXPECT_EQ(empty->getContentSize(), Size(10, 10));
}

TEST_F(SpriteTest, TransformReachesEveryCorner) {
    Node* parent = Node::create();
    parent->setPosition(50, 50);
    parent->setScale(2);
    Sprite* sprite = Sprite::create("opaque.png");
    sprite->setRotation(90);  // clockwise
    parent->addChild(sprite);
    auto q = quads(parent);
    ASSERT_EQ(q.size(), 1u);
    // Turned a quarter clockwise and doubled, the bottom left corner ends up top left.
    expectCorner(q[0].v[0], 40, 60, 0, 1, "bottom left");
    expectCorner(q[0].v[1], 40, 40, 1, 1, "bottom right");
    expectCorner(q[0].v[3], 60, 40, 1, 0, "top right");
}

// Frame cost of a 300-sprite scene (mixed scales, rotations, opacities, two
// sheets): (a) traversal, transforms and batching measured through the recording
// renderer; (b) the same scene rasterised by the off-screen renderer against the
// same quads drawn by raw SDL_RenderGeometry calls, one per quad.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SdlOffscreenRenderer.h"
#include "engine/testing/SdlRawQuads.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Writes two sprite sheets with their plists into a temporary directory, builds a scene from them
// with a fixed seed and times how long it takes to render. The sheets must be on disk and loaded
// into the frame cache before the scene is built, because its sprites are looked up by frame name.
// One recorded frame then supplies the quads for the raw SDL drawing, so both sides of the second
// comparison work from the same scene. The timings are reduced to medians and printed, and the
// directory is removed at the end.
constexpr int kSprites = 300;
// Keep kSprites a multiple of this: 300 / 20 gives 15 layers, while a remainder would be lost in
// buildScene()'s integer division.
constexpr int kGroup = 20;  // sprites of one sheet drawn together, as a screen's layers are
constexpr float kCanvasW = 720, kCanvasH = 1280;

// Deterministic draws for the scene's layout.
struct Random {
    uint32_t state = 12345;
    // The unsigned product wraps at 32 bits, and that wrap is the generator's modulus.
    uint32_t next() { return state = state * 1664525u + 1013904223u; }
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the fraction runs from 0
    // to just under 1.
    float uniform(float lo, float hi) { return lo + (hi - lo) * float(next() >> 8) / float(1 << 24); }
    // The shifted value fits a non-negative int, so the result lies in 0 to n - 1; n must be above
    // zero.
    int below(int n) { return int(next() >> 8) % n; }
};

// A 512x512 sheet of 64 frames on an 8x8 grid: with soft edges (alpha) or opaque tiles.
void writeSheet(const std::string& dir, const std::string& name, bool withAlpha) {
    Image image(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            // Cells count along rows: x = 130, y = 70 gives 1 * 8 + 2 = 10, the same index the
            // plist loop below calls i.
            int cell = (y / 64) * 8 + x / 64;
            float dx = float(x % 64) - 31.5f, dy = float(y % 64) - 31.5f;
            // Opaque up to 28 pixels from the cell's centre, then fading to nothing at 32; a
            // distance of 30 gives 127. The clamp comes before the cast because converting a
            // negative float to unsigned is undefined.
            uint32_t alpha = withAlpha ? uint32_t(std::clamp(255.0f * (32 - std::sqrt(dx * dx + dy * dy)) / 4, 0.0f, 255.0f)) : 255;
            // The last cell gives 40 + 63 * 3 = 229, so the top byte never overflows.
            image.setPixel(x, y, uint32_t(40 + cell * 3) << 24 | uint32_t((x * 7) & 255) << 16 | uint32_t((y * 5) & 255) << 8 | alpha);
        }
    image.savePNG(dir + name + ".png");
    std::string frames;
    for (int i = 0; i < 64; ++i) {
        int x = (i % 8) * 64, y = (i / 8) * 64;
        // Frames are square, so a rotated one still fills its 64x64 cell. Frame 9 of the alpha
        // sheet is both rotated and trimmed.
        bool rotated = withAlpha && i % 4 == 1;
        bool trimmed = i % 3 == 0;
        char entry[512];
        std::snprintf(entry, sizeof entry,
                      "<key>%s_%02d.png</key><dict><key>frame</key><string>{{%d,%d},{64,64}}</string>"
                      "<key>offset</key><string>{%d,%d}</string><key>rotated</key><%s/>"
                      "<key>sourceSize</key><string>{%d,%d}</string></dict>",
                      name.c_str(), i, x, y, trimmed ? 2 : 0, trimmed ? -3 : 0, rotated ? "true" : "false",
                      trimmed ? 72 : 64, trimmed ? 76 : 64);
        frames += entry;
    }
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
                        frames + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                        "<key>textureFileName</key><string>" + name + ".png</string></dict></dict></plist>";
    FileUtils::writeAtomically(dir + name + ".plist", plist);
}

Scene* buildScene() {
    Random random;
    const float scales[] = {0.5f, 0.75f, 1.0f, 1.25f, 1.5f};
    Scene* scene = Scene::create();
    for (int g = 0; g < kSprites / kGroup; ++g) {
        Node* layer = Node::create();
        scene->addChild(layer);
        const char* sheet = g % 2 ? "tiles" : "cells";
        for (int i = 0; i < kGroup; ++i) {
            char name[32];
            // Must spell the names as writeSheet() writes its keys, two digits included.
            std::snprintf(name, sizeof name, "%s_%02d.png", sheet, random.below(64));
            Sprite* sprite = Sprite::createWithSpriteFrameName(name);
            sprite->setPosition(random.uniform(80, kCanvasW - 80), random.uniform(80, kCanvasH - 80));
            sprite->setScale(scales[random.below(5)]);
            // A rotated sprite uses one more draw than an unrotated one, so adding or removing a
            // draw here changes the rest of the layout.
            if (random.below(3) == 0) sprite->setRotation(random.uniform(10, 350));
            if (random.below(5) == 0) sprite->setOpacity(128);
            if (random.below(7) == 0) sprite->setFlipX(true);
            layer->addChild(sprite);
        }
    }
    return scene;
}

// Takes a copy, so the caller's samples keep their order. An even count yields the upper middle
// value, index 150 of 300; the list must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename F>
double millis(F&& f) {
    auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
    // An array rather than a pointer to a literal, since mkdtemp writes the final name into it.
    char pattern[] = "/tmp/zibbo_bench_render_XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    std::string dir = std::string(pattern) + "/";
    writeSheet(dir, "cells", true);
    writeSheet(dir, "tiles", false);
    FileUtils::getInstance()->setAssetRoot(dir);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("cells.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tiles.plist");

    Director* director = Director::getInstance();
    director->runWithScene(buildScene());
    AutoreleasePool::getInstance()->clear();

    // (a) The scene graph's own cost.
    RecordingRenderer counting(false);
    std::vector<double> graph;
    // These frames are left untimed so that first-use costs stay out of the median.
    for (int i = 0; i < 200; ++i) director->renderScene(&counting);
    for (int i = 0; i < 5000; ++i) graph.push_back(millis([&] { director->renderScene(&counting); }));
    int triangles = counting.triangles();
    std::printf("render_scene (a) traversal+batching, %d sprites: median %.4f ms/frame (target < 0.15), "
                "%d draw calls, %d triangles per frame\n",
                kSprites, median(graph), counting.drawCalls(), triangles);

    // (b) Rasterised: our off-screen renderer against raw SDL calls of the same quads.
    RecordingRenderer recorder(true);
    director->renderScene(&recorder);
    SdlRawQuads raw{int(kCanvasW), int(kCanvasH)};
    raw.prepare(recorder.draws(), kCanvasH);
    SdlOffscreenRenderer offscreen;
    for (int i = 0; i < 20; ++i) {
        director->renderScene(&offscreen);
        raw.drawFrame();
    }
    std::vector<double> ours, theirs;
    // Alternating the two within one loop spreads any drift in the machine's speed over both
    // medians.
    for (int i = 0; i < 300; ++i) {
        ours.push_back(millis([&] { director->renderScene(&offscreen); }));
        theirs.push_back(millis([&] { raw.drawFrame(); }));
    }
    Image a, b;
    offscreen.readFrame(a);
    raw.readFrame(b);
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    double oursMedian = median(ours), theirsMedian = median(theirs);
    std::printf("render_scene (b) rasterised 720x1280: off-screen renderer median %.3f ms (%d calls), "
                "raw SDL_RenderGeometry median %.3f ms (%d calls), ratio %.3f (target <= 1.1), "
                "%ld pixels differ\n",
                oursMedian, recorder.drawCalls(), theirsMedian, raw.callsPerFrame(), oursMedian / theirsMedian,
                differing);

    director->reset();
    std::string command = "rm -rf '" + dir + "'";
    // Only a failed removal makes this non-zero; a missed target or differing pixels show up in
    // the printed lines alone.
    return std::system(command.c_str()) == 0 ? 0 : 1;
}

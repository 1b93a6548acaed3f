// Cost of building a motion's frame sprites and of the dancer's per-update frame switch.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/SpriteCatalogue.h"
#include "data/SpriteManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

constexpr int kLongestMotion = 19;  // 63 frames
constexpr int kUpdatesPerMinute = 60 * 60;

// Uses the generated sheets when the asset tree has them, else writes stand-ins of the
// same frame names (one 128 x 160 cell each) into a temp asset root.
class SheetRoot {
public:
    SheetRoot() {
        for (int id = SpriteCatalogue::kFirstMotionId; id <= SpriteCatalogue::kLastMotionId; ++id)
            if (!engine::FileUtils::getInstance()->isFileExist(SpriteCatalogue::motionSheet(id, false))) {
                makeStandIns();
                return;
            }
    }
    ~SheetRoot() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

private:
    void makeStandIns() {
        char pattern[] = "/tmp/zibbo_bench_sprites_XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        dir_ = pattern;
        engine::FileUtils::getInstance()->setAssetRoot(dir_);
        for (int id = SpriteCatalogue::kFirstMotionId; id <= SpriteCatalogue::kLastMotionId; ++id) writeSheet(id);
    }

    void writeSheet(int id) {
        const int cellW = 128, cellH = 160, columns = 8;
        std::string sheet = SpriteCatalogue::motionSheet(id, false);
        std::string folder = dir_ + "/" + engine::FileUtils::directoryOf(sheet);
        std::filesystem::create_directories(folder);
        int count = SpriteCatalogue::motionSheetFrameCount(id, false);
        int rows = (count + columns - 1) / columns;
        engine::Image picture(cellW * columns, cellH * rows);
        picture.fill(0x336699ff);
        picture.savePNG(folder + "sheet.png");
        std::ofstream out(dir_ + "/" + sheet);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
        for (int i = 0; i < count; ++i)
            out << "<key>" << SpriteCatalogue::motionFrameName(id, false, i) << "</key><dict><key>frame</key><string>{{"
                << (i % columns) * cellW << "," << (i / columns) * cellH << "},{" << cellW << "," << cellH
                << "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                << "<key>sourceSize</key><string>{" << cellW << "," << cellH << "}</string></dict>\n";
        out << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
            << "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>\n";
    }

    std::string dir_;
};

SheetRoot& sheets() {
    static SheetRoot root;
    return root;
}

struct BuiltMotion {
    engine::Sprite* frames[SpriteCatalogue::kMaxFrames] = {};
    float durations[SpriteCatalogue::kMaxFrames] = {};
    int count = 0;
};

// What the game screen does when a motion comes up, once its sheet is in the cache.
void buildMotion(int id, engine::Node* layer, BuiltMotion& motion) {
    SpriteManager* catalogue = SpriteManager::getInstance();
    catalogue->loadSprite(id);
    motion.count = catalogue->getMotionCnt(id);
    for (int i = 0; i < motion.count; ++i) {
        motion.frames[i] = catalogue->getSpMotion(id, i, layer, engine::Vec2(360, 500));
        motion.durations[i] = catalogue->getTimeMotion(id, i);
    }
}

void purgeCaches() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
}

// Frames built from a sheet already in the cache.
void BM_BuildMotion(benchmark::State& state) {
    sheets();
    int id = static_cast<int>(state.range(0));
    engine::RefPtr<engine::Node> layer(engine::Node::create());
    BuiltMotion motion;
    buildMotion(id, layer.get(), motion);
    for (auto _ : state) {
        buildMotion(id, layer.get(), motion);
        benchmark::DoNotOptimize(motion.frames[motion.count - 1]);
        state.PauseTiming();
        layer->removeAllChildren();
        engine::AutoreleasePool::getInstance()->clear();
        state.ResumeTiming();
    }
    state.counters["frames"] = motion.count;
}
BENCHMARK(BM_BuildMotion)->DenseRange(SpriteCatalogue::kFirstMotionId, SpriteCatalogue::kLastMotionId)
    ->Unit(benchmark::kMicrosecond);

// The game screen's whole step: empty the caches, read the sheet and its picture, build the frames.
void BM_LoadAndBuildLongestMotion(benchmark::State& state) {
    sheets();
    engine::RefPtr<engine::Node> layer(engine::Node::create());
    BuiltMotion motion;
    for (auto _ : state) {
        purgeCaches();
        buildMotion(kLongestMotion, layer.get(), motion);
        benchmark::DoNotOptimize(motion.frames[motion.count - 1]);
        state.PauseTiming();
        layer->removeAllChildren();
        engine::AutoreleasePool::getInstance()->clear();
        state.ResumeTiming();
    }
    state.counters["frames"] = motion.count;
}
BENCHMARK(BM_LoadAndBuildLongestMotion)->Unit(benchmark::kMillisecond);

// The part of the step above that is reading the sheet and decoding its picture.
void BM_LoadLongestMotionSheet(benchmark::State& state) {
    sheets();
    for (auto _ : state) {
        purgeCaches();
        SpriteManager::getInstance()->loadSprite(kLongestMotion);
    }
}
BENCHMARK(BM_LoadLongestMotionSheet)->Unit(benchmark::kMillisecond);

// A minute of play at 60 updates a second, the dancer switching frame on every update:
// hide the frame on show, step, show the next.
void BM_FrameSwitchForAMinute(benchmark::State& state) {
    sheets();
    engine::RefPtr<engine::Node> layer(engine::Node::create());
    BuiltMotion motion;
    buildMotion(kLongestMotion, layer.get(), motion);
    int current = 0;
    for (auto _ : state) {
        for (int update = 0; update < kUpdatesPerMinute; ++update) {
            motion.frames[current]->setVisible(false);
            current = current + 1 < motion.count ? current + 1 : 0;
            motion.frames[current]->setVisible(true);
        }
        benchmark::DoNotOptimize(current);
    }
    state.SetItemsProcessed(state.iterations() * kUpdatesPerMinute);
    state.counters["per_update"] = benchmark::Counter(
        double(state.iterations()) * kUpdatesPerMinute, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameSwitchForAMinute)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

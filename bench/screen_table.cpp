// Every state of the screen tour, one row each, at the 720 x 1280 canvas:
//  - the screen's cold init (median of a few, caches emptied first), once per screen;
//  - update + submission p99 over frames stepped on from the state (recording renderer);
//  - the software frame of the state as it stands, drawn over and over, p99 of:
//      "sdl"  the off-screen renderer on SDL's own blitters (direct blits off),
//      "ours" the off-screen renderer as it runs (direct blits on),
//      "raw"  the raw-SDL yardstick drawing the same quads one SDL call each,
//    the three in turn, each frame starting with the next one, with the ratios to
//    the yardstick and the pixels where ours differs from SDL's own path (count,
//    largest channel step).
// First comes a bot game in play, every frame a new one, timed the same three ways.
// Exits non-zero when a state is not reached or nothing could be measured.
//   bench_screen_table [--frames N] [--only TEXT] [--game-frames N] [--path sdl|ours|raw] [--draws]
// (--draws lists each still state's draw calls before its row.)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Screens.h"
#include "app/host/NativeUtils.h"
#include "app/bots/SessionBot.h"
#include "bench/DriverStart.h"
#include "bench/FrameFigures.h"
#include "bench/SceneInits.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Texture2D.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SdlOffscreenRenderer.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/testing/SdlRawQuads.h"
#include "game/GameLayer.h"
#include "hosts/desktop/SimulatedHost.h"
#include "hosts/desktop/tour/Tour.h"

using namespace engine;

namespace {

constexpr int kWidth = 720, kHeight = 1280;

struct Options {
    int frames = 120;      // software frames of each state, per path (p99 = the second worst)
    int stepFrames = 60;   // update + submission frames stepped on
    int gameFrames = 600;  // frames of the bot game
    int initSamples = 5;
    std::string only;
    std::string path;  // one path alone ("sdl", "ours", "raw"), for a profiler to look at
    bool listDraws = false;
};

// What a state's frame asks for, one line per draw call: the picture, its
// blend, its quads by kind and the output pixels their bounds cover.
void listDraws(const RecordingRenderer& recorder) {
    for (const RecordingRenderer::Draw& draw : recorder.draws()) {
        int upright = 0, flipped = 0, turned = 0, other = 0, scaled = 0;
        double area = 0;
        for (size_t i = 0; i + 6 <= draw.indices.size(); i += 6) {
            const int base = draw.indices[i];
            if (base < 0 || size_t(base) + 3 >= draw.vertices.size()) {
                ++other;
                continue;
            }
            const Vertex* q = &draw.vertices[size_t(base)];
            const bool straight = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[2].x && q[1].x == q[3].x;
            const bool mirrored = (q[1].x - q[0].x) * (q[1].u - q[0].u) < 0 || (q[2].y - q[0].y) * (q[2].v - q[0].v) > 0;
            if (!straight) ++turned;
            else if (mirrored) ++flipped;
            else ++upright;
            float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
            for (int k = 1; k < 4; ++k)
                x0 = std::min(x0, q[k].x), x1 = std::max(x1, q[k].x), y0 = std::min(y0, q[k].y), y1 = std::max(y1, q[k].y);
            area += double(x1 - x0) * double(y1 - y0);
            if (draw.texture && straight) {
                const float texelsWide = std::fabs(q[1].u - q[0].u) * float(draw.texture->getPixelsWide());
                const float texelsHigh = std::fabs(q[2].v - q[0].v) * float(draw.texture->getPixelsHigh());
                scaled += std::fabs(texelsWide - (x1 - x0)) > 0.5f || std::fabs(texelsHigh - (y1 - y0)) > 0.5f;
            }
        }
        std::printf("    %-44s %4dx%-4d %-6s %3d quads: %3d upright (%3d scaled) %3d flipped %3d turned %3d other, %8.0f px%s\n",
                    draw.texture ? draw.texture->getKey().c_str() : "(colour)",
                    draw.texture ? draw.texture->getPixelsWide() : 0, draw.texture ? draw.texture->getPixelsHigh() : 0,
                    draw.blend == BlendMode::Opaque ? "opaque" : "alpha", int(draw.indices.size() / 6), upright, scaled, flipped,
                    turned, other, area, draw.clipped ? " clipped" : "");
    }
}

// Where ours and SDL's own path part.
struct PixelDiff {
    long pixels = 0;
    int largest = 0;
    void add(const Image& a, const Image& b) {
        if (a.width() != b.width() || a.height() != b.height()) {
            pixels += long(std::max(a.width() * a.height(), b.width() * b.height()));
            largest = 255;
            return;
        }
        const uint8_t* p = a.data();
        const uint8_t* q = b.data();
        const size_t count = size_t(a.width()) * size_t(a.height());
        for (size_t i = 0; i < count; ++i, p += 4, q += 4) {
            int step = 0;
            for (int c = 0; c < 4; ++c) step = std::max(step, std::abs(int(p[c]) - int(q[c])));
            if (step) ++pixels, largest = std::max(largest, step);
        }
    }
};

struct Row {
    std::string name, screen;
    double init = NAN, update = NAN, sdl = NAN, ours = NAN, raw = NAN;
    PixelDiff diff;
};

// The three software paths over the scene as it stands. SDL's path and ours
// each have a renderer of their own, so each keeps its own device textures.
struct SoftwarePaths {
    SdlOffscreenRenderer ours, sdl;
    RecordingRenderer recorder{true};
    SdlRawQuads raw{kWidth, kHeight};
    SoftwarePaths() { sdl.setDirectBlits(false); }

    void frame(std::vector<double>& sdlMs, std::vector<double>& oursMs, std::vector<double>& rawMs, PixelDiff* diff) {
        Director* director = Director::getInstance();
        director->renderScene(&recorder);
        raw.prepare(recorder.draws(), float(kHeight));
        drawInTurn(int(oursMs.size()), {}, sdlMs, oursMs, rawMs);
        if (diff) compare(*diff);
    }
    // The three paths one after another, the first of them moving on each
    // frame, so that none always draws right after the same other one (whose
    // pictures and frame it finds in the caches instead of its own).
    void drawInTurn(int frame, const std::string& only, std::vector<double>& sdlMs, std::vector<double>& oursMs,
                    std::vector<double>& rawMs) {
        Director* director = Director::getInstance();
        for (int k = 0; k < 3; ++k) {
            const int path = (frame + k) % 3;
            const bool timed = only.empty() || only == (path == 0 ? "sdl" : path == 1 ? "ours" : "raw");
            auto start = BenchClock::now();
            if (timed && path == 0) director->renderScene(&sdl);
            if (timed && path == 1) director->renderScene(&ours);
            if (timed && path == 2) raw.drawFrame();
            (path == 0 ? sdlMs : path == 1 ? oursMs : rawMs).push_back(msSince(start));
        }
    }
    void compare(PixelDiff& diff) {
        Image a, b;
        if (ours.readFrame(a) && sdl.readFrame(b)) diff.add(a, b);
    }
};

// A frozen state: the same scene drawn `frames` times by each path in turn.
void measureStill(Row& row, const Options& options) {
    SoftwarePaths paths;
    std::vector<double> sdl, ours, raw;
    for (int i = 0; i < 3; ++i) paths.frame(sdl, ours, raw, nullptr);
    sdl.clear(), ours.clear(), raw.clear();
    // The yardstick's quads are prepared once: only the drawing is timed.
    Director* director = Director::getInstance();
    director->renderScene(&paths.recorder);
    SdlRawQuads& yardstick = paths.raw;
    yardstick.prepare(paths.recorder.draws(), float(kHeight));
    if (options.listDraws) listDraws(paths.recorder);
    for (int i = 0; i < options.frames; ++i) paths.drawInTurn(i, options.path, sdl, ours, raw);
    paths.compare(row.diff);
    row.sdl = summarise(sdl).p99, row.ours = summarise(ours).p99, row.raw = summarise(raw).p99;
}

void measureUpdate(Row& row, HeadlessDriver& driver, const Options& options) {
    std::vector<double> ms;
    for (int i = 0; i < options.stepFrames; ++i) {
        auto start = BenchClock::now();
        driver.step(1);
        ms.push_back(msSince(start));
    }
    row.update = summarise(ms).p99;
}

// The session bot plays a game; each frame is stepped (timed as update +
// submission), then drawn by the three paths.
bool measureGame(Row& row, const Options& options) {
    DriverOptions driverOptions;
    driverOptions.renderer = DriverRenderer::Recording;
    driverOptions.language = "en";
    HeadlessDriver driver(driverOptions);
    AppDelegate app;
    if (!startBenchDriver(driver, app)) return false;
    SessionBot bot(11);
    Vec2 tap;
    driver.stepUntil(
        [&] {
            if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
            return driver.runningLayer<GameLayer>() != nullptr && !driver.isInTransition();
        },
        1200);
    GameLayer* game = driver.runningLayer<GameLayer>();
    if (!game) {
        std::fprintf(stderr, "  no game was reached in %d frames\n", driver.framesStepped());
        return false;
    }
    SoftwarePaths paths;
    std::vector<double> update, sdl, ours, raw;
    for (int i = 0; i < options.gameFrames && driver.runningLayer<GameLayer>() == game; ++i) {
        if (game->time < 2.0f) game->time = game->maxTime;
        if (bot.decide(driver.contentScene(), driver.dt(), tap)) driver.tap(tap);
        auto start = BenchClock::now();
        driver.step(1);
        update.push_back(msSince(start));
        paths.frame(sdl, ours, raw, i % 10 == 0 ? &row.diff : nullptr);
    }
    row.update = summarise(update).p99;
    row.sdl = summarise(sdl).p99, row.ours = summarise(ours).p99, row.raw = summarise(raw).p99;
    return !ours.empty();
}

bool visit(const TourState& state, Row& row, std::map<ScreenId, double>& inits, const Options& options) {
    DriverOptions driverOptions;
    driverOptions.renderer = DriverRenderer::Recording;
    driverOptions.language = "en";
    HeadlessDriver driver(driverOptions);
    if (!driver.writableProblem().empty()) {
        std::fprintf(stderr, "  %s: no writable directory: %s\n", state.name.c_str(), driver.writableProblem().c_str());
        return false;
    }
    AppDelegate app;
    if (state.setup) state.setup();
    // The tour's own device frame: some states are reached by taps at its pixels.
    if (!driver.start(app, 1080, 1920)) {
        std::fprintf(stderr, "  %s: the headless driver refused to start\n", state.name.c_str());
        return false;
    }
    if (driver.canvasSize().width != kWidth || driver.canvasSize().height != kHeight) {
        std::fprintf(stderr, "  %s: the canvas is %.0fx%.0f, not %dx%d\n", state.name.c_str(), driver.canvasSize().width,
                     driver.canvasSize().height, kWidth, kHeight);
        return false;
    }
    TourRun run(driver);
    if (!state.reach(run)) {
        std::fprintf(stderr, "  %s was not reached: %s\n", state.name.c_str(),
                     run.failure.empty() ? "no reason given" : run.failure.c_str());
        return false;
    }
    ScreenId id{};
    const bool known = screenIdOf(driver.contentScene(), id);
    row.screen = known ? screenName(id) : "?";
    measureStill(row, options);
    measureUpdate(row, driver, options);
    if (known) {
        auto found = inits.find(id);
        if (found == inits.end()) {
            std::vector<double> ms = sceneInits(driver, options.initSamples, [id] { return sceneOf(id); });
            found = inits.emplace(id, summarise(ms).median).first;
        }
        row.init = found->second;
    }
    return true;
}

void printRow(const Row& row) {
    std::printf("%-34s %-10s %8.2f %8.3f %8.2f %8.2f %8.2f %6.3f %6.3f %9ld %4d\n", row.name.c_str(), row.screen.c_str(),
                row.init, row.update, row.sdl, row.ours, row.raw, row.sdl / row.raw, row.ours / row.raw,
                row.diff.pixels, row.diff.largest);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--frames") && more) options.frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--game-frames") && more) options.gameFrames = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--only") && more) options.only = argv[++i];
        else if (!std::strcmp(argv[i], "--path") && more) options.path = argv[++i];
        else if (!std::strcmp(argv[i], "--draws")) options.listDraws = true;
        else {
            std::fprintf(stderr, "usage: %s [--frames N] [--game-frames N] [--only TEXT] [--path sdl|ours|raw] [--draws]\n", argv[0]);
            return 2;
        }
    }
    std::printf("screen table at %dx%d: software frame p99 of %d frames per path and state; milliseconds\n", kWidth,
                kHeight, options.frames);
    std::printf("  sdl = off-screen renderer on SDL's blitters, ours = with its direct blits, raw = raw-SDL yardstick\n");
    std::printf("  ratio = p99 / raw p99; differing = pixels where ours and sdl part, step = largest channel difference\n");
    std::printf("  init = a new scene of the state's screen made while the state shows, caches emptied, median of %d;\n"
                "  upd+sub = update + submission p99 over %d frames stepped on from the state\n",
                options.initSamples, options.stepFrames);
    std::printf("%-34s %-10s %8s %8s %8s %8s %8s %6s %6s %9s %4s\n", "state", "screen", "init", "upd+sub", "sdl",
                "ours", "raw", "sdl/r", "ours/r", "differing", "step");
    int failures = 0, rows = 0;
    std::vector<double> sdlRatios, oursRatios;
    auto keep = [&](const Row& row) {
        printRow(row);
        ++rows;
        sdlRatios.push_back(row.sdl / row.raw);
        oursRatios.push_back(row.ours / row.raw);
    };
    if (options.gameFrames > 0 && (options.only.empty() || std::string("game (bot play)").find(options.only) != std::string::npos)) {
        Row row;
        row.name = "game (bot play)";
        row.screen = "game";
        if (measureGame(row, options)) keep(row);
        else ++failures, std::fprintf(stderr, "screen table: the bot game was not measured\n");
    }
    // The tour's states expect the desktop's stand-in host, its adverts over at once.
    SimulatedHost host;
    host.setVideoSeconds(0);
    NativeUtils::setHost(&host);
    std::map<ScreenId, double> inits;
    for (const TourState& state : tourStates()) {
        if (!options.only.empty() && state.name.find(options.only) == std::string::npos) continue;
        Row row;
        row.name = state.name;
        if (visit(state, row, inits, options)) keep(row);
        else ++failures;
    }
    NativeUtils::setHost(nullptr);
    if (rows > 0) {
        std::sort(sdlRatios.begin(), sdlRatios.end());
        std::sort(oursRatios.begin(), oursRatios.end());
        std::printf("%d rows; ratio to the yardstick: sdl median %.3f (worst %.3f), ours median %.3f (worst %.3f)\n",
                    rows, sdlRatios[sdlRatios.size() / 2], sdlRatios.back(), oursRatios[oursRatios.size() / 2],
                    oursRatios.back());
    }
    if (failures > 0 || rows == 0) {
        std::fprintf(stderr, "screen table: %d state(s) not reached or not measured; failing\n", failures);
        return 1;
    }
    return 0;
}

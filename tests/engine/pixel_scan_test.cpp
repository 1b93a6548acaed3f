// The word-at-a-time pixel scans answer as a scan of one pixel at a time would,
// whatever the length and wherever the one odd pixel is.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/Image.h"
#include "engine/PixelScan.h"
#include "engine/Texture2D.h"
#include "engine/render/PixelBlit.h"
#include "tests/support/TestSandbox.h"

using engine::AlphaRuns;

namespace {

// The runs of a rectangle found one pixel at a time.
AlphaRuns scanRunsOneByOne(const engine::PixelPlane& source, const engine::PixelRect& rect) {
    // Each run is stored as the column where it ends, shifted left by two, with its kind in the
    // low two bits. It begins where the previous run of the row ended, so a run ending at column
    // 12 is 48 plus its kind.
    AlphaRuns out;
    out.width = rect.w;
    for (int y = 0; y < rect.h; ++y) {
        out.rowStart.push_back(uint32_t(out.runs.size()));
        const size_t first = out.runs.size();
        // The pitch is in bytes, so dividing by four gives the row length in whole pixels.
        const uint32_t* p = source.pixels + size_t(rect.y + y) * size_t(source.pitch / 4) + rect.x;
        auto kindOf = [](uint32_t pixel) {
            const uint32_t a = pixel >> 24;
            return a == 0 ? AlphaRuns::Clear : a == 255 ? AlphaRuns::Opaque : AlphaRuns::Mixed;
        };
        for (int x = 0; x < rect.w;) {
            const uint32_t kind = kindOf(p[x]);
            int stop = x + 1;
            while (stop < rect.w && kindOf(p[stop]) == kind) ++stop;
            // A clear or opaque run shorter than kShortestRun is recorded as mixed, unless it
            // fills the whole row.
            const bool shortRun = kind != AlphaRuns::Mixed && stop - x < AlphaRuns::kShortestRun && !(x == 0 && stop == rect.w);
            const uint32_t kept = shortRun ? uint32_t(AlphaRuns::Mixed) : kind;
            // Neighbours of the same recorded kind are joined by moving the end of the last run.
            // The comparison with first keeps a run from being joined to one in the row above.
            if (out.runs.size() > first && (out.runs.back() & 3u) == kept)
                out.runs.back() = uint32_t(stop) << 2 | kept;
            else
                out.runs.push_back(uint32_t(stop) << 2 | kept);
            x = stop;
        }
    }
    // One entry past the last row, so that the runs of row y lie between rowStart[y] and
    // rowStart[y + 1], the last row included.
    out.rowStart.push_back(uint32_t(out.runs.size()));
    return out;
}

}  // namespace

TEST(PixelScanTest, EveryLengthAndEveryPlaceOfOneTranslucentPixel) {
    for (int count = 0; count <= 41; ++count) {
        // One pixel more than is counted, used at the end of the round to catch a scan that reads
        // too far.
        std::vector<uint8_t> pixels(size_t(count) * 4 + 4, 255);
        EXPECT_TRUE(engine::rgbaAllOpaque(pixels.data(), size_t(count))) << count;
        for (int at = 0; at < count; ++at) {
            // 254 is the tightest case, one bit away from opaque.
            for (uint8_t alpha : {uint8_t(0), uint8_t(254), uint8_t(127)}) {
                pixels[size_t(at) * 4 + 3] = alpha;
                EXPECT_FALSE(engine::rgbaAllOpaque(pixels.data(), size_t(count))) << count << " " << at;
                // Put back, so that each pass has exactly one odd pixel.
                pixels[size_t(at) * 4 + 3] = 255;
            }
            // Colour bytes of any value leave an opaque pixel opaque.
            pixels[size_t(at) * 4] = 0;
            pixels[size_t(at) * 4 + 2] = 7;
            EXPECT_TRUE(engine::rgbaAllOpaque(pixels.data(), size_t(count))) << count << " " << at;
        }
        // The pixel past the end is not looked at.
        pixels[size_t(count) * 4 + 3] = 0;
        EXPECT_TRUE(engine::rgbaAllOpaque(pixels.data(), size_t(count))) << count;
    }
}

// A picture's opacity, its regions' and the mask it keeps once released agree with
// the pixels, for widths around the scans' rounds and translucent pixels anywhere.
TEST(PixelScanTest, PictureAndRegionOpacityFollowTheirPixels) {
    testing_support::TestSandbox sandbox("pixel_scan");
    // A fixed seed gives the same places on every run, so a failure can be repeated.
    std::mt19937 dice(7);
    for (int width : {1, 7, 8, 9, 31, 33, 64, 65, 130}) {
        SCOPED_TRACE(width);
        const int height = 5;
        engine::Image image(width, height);
        image.fill(0x102030ffu);
        EXPECT_FALSE(image.hasTransparency());
        const int x = int(dice() % unsigned(width)), y = int(dice() % unsigned(height));
        // Alpha is the low byte of this colour: 0x80 makes this the picture's one translucent
        // pixel.
        image.setPixel(x, y, 0x10203080u);
        EXPECT_TRUE(image.hasTransparency());

        const std::string path = sandbox.file("scan" + std::to_string(width) + ".png");
        ASSERT_TRUE(image.savePNG(path));
        engine::Texture2D* texture = engine::Texture2D::createFromFile(image, path, path);
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->isOpaque());
        std::vector<std::pair<engine::Rect, bool>> regions = {
            {engine::Rect(0, 0, float(width), float(height)), false},
            {engine::Rect(float(x), float(y), 1, 1), false},
            {engine::Rect(0, float(y), float(width), 1), false},
            {engine::Rect(float(x), 0, 1, float(height)), false},
        };
        // The rows above the odd pixel are fully opaque, but exist only when y is not 0. The
        // columns to its right are guarded in the same way, so no empty region is asked about.
        if (y > 0) regions.push_back({engine::Rect(0, 0, float(width), float(y)), true});
        if (x + 1 < width) regions.push_back({engine::Rect(float(x + 1), 0, float(width - x - 1), float(height)), true});
        for (const auto& region : regions) EXPECT_EQ(texture->isRegionOpaque(region.first), region.second);
        // Released to a device, the answers come from the mask it keeps.
        ASSERT_TRUE(texture->uploadTo([](const engine::Image&) { return true; }));
        ASSERT_EQ(texture->getPixelState(), engine::PixelState::Released);
        // A second texture, uploaded before it is asked anything, so its answers cannot be left
        // over from the questions put to the first one.
        engine::Texture2D* released = engine::Texture2D::createFromFile(image, path, path + "#2");
        ASSERT_TRUE(released->uploadTo([](const engine::Image&) { return true; }));
        for (const auto& region : regions) EXPECT_EQ(released->isRegionOpaque(region.first), region.second);
    }
}

TEST(PixelScanTest, AlphaRunsAreThoseOfAScanOnePixelAtATime) {
    std::mt19937 dice(20261225);
    for (int round = 0; round < 200; ++round) {
        const int width = 1 + int(dice() % 90), height = 1 + int(dice() % 6);
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        // Long runs of each kind with a few odd pixels among them.
        uint32_t kind = dice() % 3;
        for (uint32_t& pixel : pixels) {
            // The kind is drawn again about once in 12 pixels, which gives stretches both long and
            // short.
            if (dice() % 12 == 0) kind = dice() % 3;
            // Mixed alphas run from 1 to 254, so they never fall on the clear or opaque values.
            const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : 1 + dice() % 254;
            pixel = alpha << 24 | (dice() & 0xffffffu);
            if (dice() % 40 == 0) pixel = uint32_t(dice() % 256) << 24 | (dice() & 0xffffffu);
        }
        const engine::PixelPlane plane{pixels.data(), width * 4};
        const int x = int(dice() % unsigned(width)), y = int(dice() % unsigned(height));
        // Starts at a random pixel and reaches the far corner, so rows begin at any column and the
        // rectangle is often narrower than the plane's pitch.
        const engine::PixelRect rect{x, y, width - x, height - y};
        const AlphaRuns expected = scanRunsOneByOne(plane, rect);
        const AlphaRuns runs = AlphaRuns::of(plane, rect);
        // Width, row starts and runs are compared apart, so a failure names the part that differs
        // along with its round.
        ASSERT_EQ(runs.width, expected.width) << round;
        ASSERT_EQ(runs.rowStart, expected.rowStart) << round;
        ASSERT_EQ(runs.runs, expected.runs) << round;
    }
}

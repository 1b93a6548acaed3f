/*
 * Gives each test its own asset folder inside a sandbox, with helpers that write pictures and text
 * into it, search the log and draw a single node without a running scene. SetUp creates the
 * sandbox first, because root_ comes from it and the file helpers build their paths on root_.
 */
#pragma once
// A temporary asset root for tests that need pictures and sheets: written here
// with Image::savePNG, so the tests do not wait for the generated art.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestSandbox.h"

namespace engine {
// GoogleTest finds PrintTo through the argument's namespace, so it has to stay in engine for
// failure messages to show a Rect's numbers.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
}  // namespace engine

namespace testpics {

// Packed with red in the top byte and alpha in the lowest, so 0x00FF00FF is opaque green.
constexpr uint32_t RED = 0xFF0000FF, GREEN = 0x00FF00FF, BLUE = 0x0000FFFF, WHITE = 0xFFFFFFFF,
                   BLACK = 0x000000FF, CLEAR = 0x00000000;

class PictureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox_ = std::make_unique<testing_support::TestSandbox>("pictures");
        root_ = sandbox_->useOwnAssetRoot();
        engine::resetMissingAssets();
    }

    void TearDown() override {
        // Runs while the sandbox still exists, so whatever the director lets go of is gone before
        // the asset root is.
        engine::Director::getInstance()->reset();
        sandbox_.reset();
        engine::resetMissingAssets();
    }

    // The parts are joined as they stand, with no slash added between them.
    std::string path(const std::string& relative) const { return root_ + relative; }

    void makeDirs(const std::string& relative) {
        engine::FileUtils::createDirectories(root_ + engine::FileUtils::directoryOf(relative));
    }

    // A picture of one colour.
    engine::Image solid(int w, int h, uint32_t rgba) {
        engine::Image image(w, h);
        image.fill(rgba);
        return image;
    }

    void writePicture(const std::string& relative, const engine::Image& image) {
        makeDirs(relative);
        // A failed ASSERT returns from this helper only, so the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(image.savePNG(root_ + relative)) << relative;
    }

    void writeText(const std::string& relative, const std::string& text) {
        makeDirs(relative);
        std::ofstream out(root_ + relative, std::ios::binary);
        out << text;
    }

    int logged(const std::string& part) const {
        int n = 0;
        // Counts matching lines, not matches: a line holding the text twice adds one.
        for (const auto& line : logLines()) n += line.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> logLines() const { return sandbox_->logLines(); }
    void clearLog() { sandbox_->clearLog(); }

    std::unique_ptr<testing_support::TestSandbox> sandbox_;
    std::string root_;
};

// Draws a node (and its children) on a canvas as the director does.
inline void renderNode(engine::Renderer& renderer, engine::Node* node, const engine::Size& canvas) {
    // Draws can still be waiting in the queue after the visit, so the flush has to come before
    // endFrame.
    engine::DrawQueue queue(&renderer);
    renderer.beginFrame(canvas);
    node->visit(queue, engine::AffineTransform::identity(), 255, engine::Color3B::WHITE);
    queue.flush();
    renderer.endFrame();
}

// Pads to eight digits, so GREEN reads "00FF00FF" and keeps its leading zeros.
inline std::string hex(uint32_t rgba) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", rgba);
    return buffer;
}

}  // namespace testpics

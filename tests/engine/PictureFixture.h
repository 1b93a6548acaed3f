#pragma once
// A temporary asset root for tests that need pictures and sheets: written here
// with Image::savePNG, so the tests do not wait for the generated art.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Renderer.h"

namespace engine {
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
}  // namespace engine

namespace testpics {

constexpr uint32_t RED = 0xFF0000FF, GREEN = 0x00FF00FF, BLUE = 0x0000FFFF, WHITE = 0xFFFFFFFF,
                   BLACK = 0x000000FF, CLEAR = 0x00000000;

class PictureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zibbo_pictures_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = std::string(pattern) + "/";
        savedRoot_ = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(root_);
        engine::Director::getInstance()->purgeCachedData();
        engine::resetMissingAssets();
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance()->clear();
        engine::Director::getInstance()->purgeCachedData();
        engine::setLogSink(nullptr);
        engine::resetMissingAssets();
        engine::FileUtils::getInstance()->setAssetRoot(savedRoot_);
        std::string command = "rm -rf '" + root_ + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", root_.c_str());
    }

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
        ASSERT_TRUE(image.savePNG(root_ + relative)) << relative;
    }

    void writeText(const std::string& relative, const std::string& text) {
        makeDirs(relative);
        std::ofstream out(root_ + relative, std::ios::binary);
        out << text;
    }

    int logged(const std::string& part) const {
        int n = 0;
        for (const auto& line : logLines_) n += line.find(part) != std::string::npos;
        return n;
    }

    std::string root_;
    std::string savedRoot_;
    std::vector<std::string> logLines_;
};

// Draws a node (and its children) on a canvas as the director does.
inline void renderNode(engine::Renderer& renderer, engine::Node* node, const engine::Size& canvas) {
    engine::DrawQueue queue(&renderer);
    renderer.beginFrame(canvas);
    node->visit(queue, engine::AffineTransform::identity(), 255, engine::Color3B::WHITE);
    queue.flush();
    renderer.endFrame();
}

inline std::string hex(uint32_t rgba) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", rgba);
    return buffer;
}

}  // namespace testpics

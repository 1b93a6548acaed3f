#include "engine/SheetPreload.h"

#include <utility>

#include "engine/DecodeThreads.h"
#include "engine/WorkerPriority.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

SheetPreload::SheetPreload(std::vector<std::string> plistPaths, std::vector<std::string> pictures)
    : plistPaths_(std::move(plistPaths)), pictures_(plistPaths_.size()) {
    for (std::string& path : pictures) pictures_.push_back({std::move(path), Image()});
    worker_ = std::thread([this] {
        leaveRealTimePriority();
        decodeAll();
    });
}

SheetPreload::~SheetPreload() {
    if (worker_.joinable()) worker_.join();
}

// Worker thread, with helpers of its own: reads files only; the caches stay on the
// main thread. Several at once, so that the screen waits as little as it can when
// the pictures are due before they are all decoded.
void SheetPreload::decodeAll() {
    decodeOnSeveralThreads(pictures_.size(), [this](size_t i) {
        Picture& picture = pictures_[i];
        if (i < plistPaths_.size()) picture.path = SpriteFrameCache::sheetPicturePath(plistPaths_[i]);
        if (!picture.path.empty() && !TextureCache::decodeImage(picture.path, picture.image)) picture.image = Image();
    }, true);
    decoded_.store(true, std::memory_order_release);
}

std::vector<Texture2D*> SheetPreload::addToCaches() {
    if (worker_.joinable()) worker_.join();
    TextureCache* textures = TextureCache::getInstance();
    std::vector<Texture2D*> filled;
    for (Picture& picture : pictures_)
        if (!picture.path.empty() && !picture.image.empty())
            if (Texture2D* texture = textures->addDecodedImage(picture.path, std::move(picture.image)))
                if (texture->getPixelState() == PixelState::Resident) filled.push_back(texture);
    pictures_.clear();
    for (const std::string& plist : plistPaths_) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    return filled;
}

}  // namespace engine

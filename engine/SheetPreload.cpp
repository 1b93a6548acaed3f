#include "engine/SheetPreload.h"

#include <utility>

#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

SheetPreload::SheetPreload(std::vector<std::string> plistPaths)
    : plistPaths_(std::move(plistPaths)), pictures_(plistPaths_.size()) {
    worker_ = std::thread([this] { decodeAll(); });
}

SheetPreload::~SheetPreload() {
    if (worker_.joinable()) worker_.join();
}

// Worker thread: reads files only; the caches stay on the main thread.
void SheetPreload::decodeAll() {
    for (size_t i = 0; i < plistPaths_.size(); ++i) {
        Picture& picture = pictures_[i];
        picture.path = SpriteFrameCache::sheetPicturePath(plistPaths_[i]);
        if (!picture.path.empty() && !TextureCache::decodeImage(picture.path, picture.image)) picture.image = Image();
    }
}

void SheetPreload::addToCaches() {
    if (worker_.joinable()) worker_.join();
    TextureCache* textures = TextureCache::getInstance();
    for (Picture& picture : pictures_)
        if (!picture.path.empty() && !picture.image.empty())
            textures->addDecodedImage(picture.path, std::move(picture.image));
    pictures_.clear();
    for (const std::string& plist : plistPaths_) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
}

}  // namespace engine

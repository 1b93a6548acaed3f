#include "engine/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = [] {
        TextureCache* cache = new TextureCache();
        Director::getInstance()->addCachePurger([cache] { cache->removeAllTextures(); });
        return cache;
    }();
    return instance;
}

bool TextureCache::decodeImage(const std::string& relativePath, Image& image) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(relativePath);
    return !fullPath.empty() && image.loadFromFile(fullPath);
}

Texture2D* TextureCache::addImage(const std::string& relativePath) {
    auto found = textures_.find(relativePath);
    if (found != textures_.end()) return found->second;
    Image image;
    bool decoded = decodeImage(relativePath, image);
    return insert(relativePath, std::move(image), decoded);
}

void TextureCache::preloadImages(const std::vector<std::string>& relativePaths) {
    std::vector<std::string> wanted;
    std::unordered_set<std::string> seen;
    for (const std::string& path : relativePaths)
        if (!textures_.count(path) && seen.insert(path).second) wanted.push_back(path);
    if (wanted.empty()) return;

    std::vector<Image> images(wanted.size());
    std::vector<char> decoded(wanted.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < wanted.size(); i = next++) decoded[i] = decodeImage(wanted[i], images[i]);
    };
    const size_t threads = std::min<size_t>(wanted.size(), std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();

    for (size_t i = 0; i < wanted.size(); ++i) insert(wanted[i], std::move(images[i]), decoded[i] != 0);
}

Texture2D* TextureCache::addDecodedImage(const std::string& relativePath, Image image) {
    auto found = textures_.find(relativePath);
    if (found != textures_.end()) return found->second;
    const bool decoded = !image.empty();
    return insert(relativePath, std::move(image), decoded);
}

Texture2D* TextureCache::insert(const std::string& relativePath, Image image, bool decoded) {
    if (!decoded) {
        reportMissingAsset("image", relativePath);
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(std::move(image), relativePath);
    if (!texture) {
        reportMissingAsset("image", relativePath);
        return nullptr;
    }
    texture->retain();
    textures_.emplace(relativePath, texture);
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& relativePath) const {
    auto found = textures_.find(relativePath);
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeTextureForKey(const std::string& relativePath) {
    auto found = textures_.find(relativePath);
    if (found == textures_.end()) return;
    Texture2D* texture = found->second;
    textures_.erase(found);
    texture->release();
}

void TextureCache::removeAllTextures() {
    auto textures = std::move(textures_);
    textures_.clear();
    for (auto& entry : textures) entry.second->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

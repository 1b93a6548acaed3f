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

namespace {
// Runs decodeOne(i) for every i below count on a few threads at once.
template <class DecodeOne>
void onSeveralThreads(size_t count, DecodeOne decodeOne) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) decodeOne(i);
    };
    const size_t threads = std::min<size_t>(count, std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
}
}  // namespace

Texture2D* TextureCache::addImage(const std::string& relativePath) {
    auto found = textures_.find(relativePath);
    if (found != textures_.end()) return found->second;
    if (Texture2D* alive = takeBack(relativePath)) return alive;
    if (deferring_) return insertDeferred(relativePath);
    Image image;
    bool decoded = decodeImage(relativePath, image);
    return insert(relativePath, std::move(image), decoded);
}

void TextureCache::preloadImages(const std::vector<std::string>& relativePaths) {
    std::vector<std::string> wanted;
    std::unordered_set<std::string> seen;
    for (const std::string& path : relativePaths)
        if (!textures_.count(path) && !takeBack(path) && seen.insert(path).second) wanted.push_back(path);
    if (wanted.empty()) return;
    if (deferring_) {
        for (const std::string& path : wanted) insertDeferred(path);
        return;
    }

    std::vector<Image> images(wanted.size());
    std::vector<char> decoded(wanted.size(), 0);
    onSeveralThreads(wanted.size(), [&](size_t i) { decoded[i] = decodeImage(wanted[i], images[i]); });
    for (size_t i = 0; i < wanted.size(); ++i) insert(wanted[i], std::move(images[i]), decoded[i] != 0);
}

Texture2D* TextureCache::addDecodedImage(const std::string& relativePath, Image image) {
    auto found = textures_.find(relativePath);
    if (found != textures_.end()) return found->second;
    if (Texture2D* alive = takeBack(relativePath)) return alive;
    const bool decoded = !image.empty();
    return insert(relativePath, std::move(image), decoded);
}

void TextureCache::deferDecoding() { deferring_ = true; }

void TextureCache::decodeDeferred() {
    deferring_ = false;
    std::vector<Texture2D*> held = std::move(deferred_);
    deferred_.clear();
    std::vector<Texture2D*> wanted;
    for (Texture2D* texture : held)
        if (texture->getReferenceCount() > 1 && !texture->isDecoded()) wanted.push_back(texture);

    std::vector<Image> images(wanted.size());
    std::vector<char> decoded(wanted.size(), 0);
    onSeveralThreads(wanted.size(),
                     [&](size_t i) { decoded[i] = images[i].loadFromFile(wanted[i]->getDeferredPath()); });
    for (size_t i = 0; i < wanted.size(); ++i) wanted[i]->setDecoded(std::move(images[i]), decoded[i] != 0);
    for (Texture2D* texture : held) texture->release();
}

Texture2D* TextureCache::insertDeferred(const std::string& relativePath) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(relativePath);
    int width = 0, height = 0;
    Texture2D* texture = nullptr;
    if (!fullPath.empty() && Image::readSize(fullPath, width, height))
        texture = Texture2D::createDeferred(fullPath, width, height, relativePath);
    if (!texture) {
        reportMissingAsset("image", relativePath);
        return nullptr;
    }
    texture->setSourcePath(fullPath);
    texture->retain();
    textures_.emplace(relativePath, texture);
    texture->retain();
    deferred_.push_back(texture);
    return texture;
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
    // Every picture the cache holds came from its file, so its pixels can be read again.
    texture->setSourcePath(FileUtils::getInstance()->fullPathForFilename(relativePath));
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
    letGo(relativePath, texture);
}

void TextureCache::removeAllTextures() {
    auto textures = std::move(textures_);
    textures_.clear();
    for (auto& entry : textures) letGo(entry.first, entry.second);
}

// Drops the cache's reference; a texture something else still holds is remembered.
void TextureCache::letGo(const std::string& relativePath, Texture2D* texture) {
    const std::string& root = FileUtils::getInstance()->getAssetRoot();
    if (root != letGoRoot_) {
        for (auto& entry : letGo_) entry.second->rememberedByCache_ = false;
        letGo_.clear();
        letGoRoot_ = root;
    }
    if (texture->getReferenceCount() > 1) {
        auto remembered = letGo_.find(relativePath);
        if (remembered != letGo_.end() && remembered->second != texture) remembered->second->rememberedByCache_ = false;
        letGo_[relativePath] = texture;
        texture->rememberedByCache_ = true;
    }
    texture->release();
}

Texture2D* TextureCache::takeBack(const std::string& relativePath) {
    if (letGo_.empty() || FileUtils::getInstance()->getAssetRoot() != letGoRoot_) return nullptr;
    auto remembered = letGo_.find(relativePath);
    if (remembered == letGo_.end()) return nullptr;
    Texture2D* texture = remembered->second;
    letGo_.erase(remembered);
    texture->rememberedByCache_ = false;
    texture->retain();
    textures_.emplace(relativePath, texture);
    return texture;
}

void TextureCache::forget(Texture2D* texture) {
    auto remembered = letGo_.find(texture->getKey());
    if (remembered != letGo_.end() && remembered->second == texture) {
        letGo_.erase(remembered);
        return;
    }
    for (auto it = letGo_.begin(); it != letGo_.end(); ++it)
        if (it->second == texture) {
            letGo_.erase(it);
            return;
        }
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

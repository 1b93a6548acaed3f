#include "engine/TextureCache.h"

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

Texture2D* TextureCache::addImage(const std::string& relativePath) {
    auto found = textures_.find(relativePath);
    if (found != textures_.end()) return found->second;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(relativePath);
    Image image;
    if (fullPath.empty() || !image.loadFromFile(fullPath)) {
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

#pragma once
#include <string>
#include <unordered_map>

namespace engine {

class Texture2D;

// Pictures by asset path. A missing or unreadable file is logged once and gives
// null. The director's purge empties the cache (sprites keep their own textures).
class TextureCache {
public:
    static TextureCache* getInstance();
    Texture2D* addImage(const std::string& relativePath);
    Texture2D* textureForKey(const std::string& relativePath) const;
    void removeTextureForKey(const std::string& relativePath);
    void removeAllTextures();
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    size_t count() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::unordered_map<std::string, Texture2D*> textures_;
};

}  // namespace engine

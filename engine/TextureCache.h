#pragma once
#include <string>
#include <unordered_map>

namespace engine {

class Texture2D;

// Pictures by asset path. A missing or unreadable file is logged once and gives null.
class TextureCache {
public:
    static TextureCache* getInstance();
    Texture2D* addImage(const std::string& relativePath);
    Texture2D* textureForKey(const std::string& relativePath) const;
    void removeAllTextures();
    void removeUnusedTextures();
    size_t count() const { return textures_.size(); }

private:
    std::unordered_map<std::string, Texture2D*> textures_;
};

}  // namespace engine

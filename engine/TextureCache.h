#pragma once
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Image;
class Texture2D;

// Pictures by asset path. A missing or unreadable file is logged once and gives
// null. The director's purge empties the cache (sprites keep their own textures).
// A texture let go while a sprite still holds it is remembered without being
// held: asked for again, it is taken back instead of decoded a second time, so
// one picture never sits in memory twice. It is forgotten when it goes away.
class TextureCache {
public:
    static TextureCache* getInstance();
    Texture2D* addImage(const std::string& relativePath);
    // Decodes the pictures not cached yet on several threads at once, then caches
    // them here; a screen calls it with everything its set-up is about to load.
    void preloadImages(const std::vector<std::string>& relativePaths);
    // A picture decoded elsewhere (a worker thread, ahead of time) joins the cache;
    // an empty image is reported missing like a failed load.
    Texture2D* addDecodedImage(const std::string& relativePath, Image image);
    // Reads and decodes an asset picture; safe on any thread, touches no cache.
    static bool decodeImage(const std::string& relativePath, Image& image);
    // Until decodeDeferred, pictures asked for are read only as far as their size
    // (a missing or broken header is still reported at once): a screen built while
    // another one still holds its pictures need not decode its own beside them.
    void deferDecoding();
    // Decodes, several at once, the deferred pictures something still uses, and
    // ends the deferral. Pictures nothing took are dropped undecoded.
    void decodeDeferred();
    bool isDeferringDecoding() const { return deferring_; }
    Texture2D* textureForKey(const std::string& relativePath) const;
    void removeTextureForKey(const std::string& relativePath);
    void removeAllTextures();
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    size_t count() const { return textures_.size(); }

private:
    friend class Texture2D;  // tells the cache when a remembered texture goes away
    void letGo(const std::string& relativePath, Texture2D* texture);
    // The texture let go under this path that is still alive, held again; null if none.
    Texture2D* takeBack(const std::string& relativePath);
    void forget(Texture2D* texture);
    TextureCache() = default;
    Texture2D* insert(const std::string& relativePath, Image image, bool decoded);
    Texture2D* insertDeferred(const std::string& relativePath);
    std::unordered_map<std::string, Texture2D*> textures_;
    bool deferring_ = false;
    // Held here too, so a purge in between does not lose them before they are decoded.
    std::vector<Texture2D*> deferred_;
    // Let go but still alive, not held; for the asset root they were loaded from.
    std::unordered_map<std::string, Texture2D*> letGo_;
    std::string letGoRoot_;
};

}  // namespace engine

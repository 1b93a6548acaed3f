#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Image;
class Texture2D;
class TextureDeferral;

// Pictures by asset path: one entry per path, naming the one live texture read
// from it. An entry holds its texture until the next purge (the director's purge
// empties the cache); after that it still names the texture while something else
// (a sprite) keeps it alive, so asking for the path again takes that texture back
// instead of decoding a second copy. An entry goes when its texture goes; all go
// when the asset root changes (the same names are other files there).
//
// A missing or unreadable file is logged once and gives null. Decoding ahead of
// time goes through holders that keep what they made through purges:
// SheetPreload (decoded on a worker) and TextureDeferral (measured now, decoded
// later).
//
// Picture memory is kept within a budget: once a frame's worth of checks finds
// the pictures held (decoded, or copied to a device) above it, those not drawn
// for a while let go of their pixels, least recently drawn first, and are
// decoded from their files again when next drawn. Pictures drawn every frame
// are never let go, so the budget is a ceiling on what idles, not on what shows.
class TextureCache {
public:
    static TextureCache* getInstance();
    Texture2D* addImage(const std::string& relativePath);
    // Decodes the pictures not cached yet on several threads at once, then caches
    // them here; a screen calls it with everything its set-up is about to load.
    void preloadImages(const std::vector<std::string>& relativePaths);
    // Only measured (its header read): decoded when first drawn, or when a
    // preload hands its pixels over. For pictures a screen holds for later.
    Texture2D* addImageMeasured(const std::string& relativePath);
    // A picture decoded elsewhere (a worker thread, ahead of time) joins the cache,
    // or fills the cached texture of that path that waits for its pixels; an
    // empty image is reported missing like a failed load.
    Texture2D* addDecodedImage(const std::string& relativePath, Image image);
    // Reads and decodes an asset picture; safe on any thread, touches no cache.
    static bool decodeImage(const std::string& relativePath, Image& image);

    // The texture the cache holds for the path; null when none, or after a purge.
    Texture2D* textureForKey(const std::string& relativePath) const;
    void removeTextureForKey(const std::string& relativePath);
    void removeAllTextures();
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    // How many textures the cache holds.
    size_t count() const;

    // Bytes of the pictures that hold pixels or device copies, whether the cache
    // still holds them or only a sprite does.
    size_t heldPictureBytes() const;
    void setPictureBudget(size_t bytes) { budget_ = bytes; }
    size_t pictureBudget() const { return budget_; }
    // Once a frame: advances the picture clock and, every few frames, lets the
    // idle pictures go while the budget is exceeded.
    void endFrame();
    // Lets idle pictures go, least recently drawn first, until the budget holds or
    // none is left idle. Returns how many went.
    int trimIdlePictures();
    static constexpr size_t kDefaultPictureBudget = size_t(48) << 20;
    // The picture of the path, if one lives, lets go of its pixels and device
    // copies now (a screen done with an effect); false when none could.
    bool letGoOfPicture(const std::string& relativePath);
    // A picture neither drawn nor decoded for this many frames (10 s at 60 per
    // second) is idle: longer than a fever or a mission hides the game's stage.
    static constexpr uint64_t kIdleFrames = 600;
    static constexpr uint64_t kTrimEvery = 15;

private:
    friend class Texture2D;        // a texture going away leaves its entry (textureGone)
    friend class TextureDeferral;  // opens and closes the deferral, decodes what it held
    struct Entry {
        Texture2D* texture;
        bool held;  // the cache holds a reference; false after a purge
    };
    TextureCache() = default;
    // The live texture named for the path, held again; null when none.
    Texture2D* find(const std::string& relativePath);
    Texture2D* insertDecoded(const std::string& relativePath, Image image, bool decoded);
    Texture2D* insertDeferred(const std::string& relativePath, TextureDeferral* holder);
    void hold(const std::string& relativePath, Texture2D* texture);
    void letGo(Entry& entry);
    void forgetAnotherRoot();
    static void textureGone(Texture2D* texture);
    // Decodes the Deferred ones among these textures, several at once.
    static void decodeTogether(const std::vector<Texture2D*>& textures);

    std::unordered_map<std::string, Entry> entries_;
    std::string root_;  // the asset root the entries were read from
    // While set, pictures asked for are only measured, and this holder keeps them.
    TextureDeferral* deferral_ = nullptr;
    size_t budget_ = kDefaultPictureBudget;
};

}  // namespace engine

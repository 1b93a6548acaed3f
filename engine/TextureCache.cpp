/*
 * Keeps a map from asset path to texture and decides when pictures are decoded, shared and freed.
 * The adding methods look the path up first; a miss is either measured or decoded, then entered
 * with one reference owned by the cache. A purge gives that reference back but leaves the entry,
 * which textureGone erases when the texture goes. Releasing can thus change the map. Separately,
 * endFrame drops the pixels of idle pictures while their textures and entries stay.
 */
#include "engine/TextureCache.h"

#include <algorithm>
#include <unordered_set>

#include "engine/DecodeThreads.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/TextureDeferral.h"

namespace engine {
namespace {
// textureGone tests this pointer instead of calling getInstance, so a texture going away before
// the cache exists doesn't create one.
TextureCache* theCache = nullptr;
}  // namespace

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = [] {
        theCache = new TextureCache();
        Director::getInstance()->addCachePurger([] { theCache->removeAllTextures(); });
        return theCache;
    }();
    return instance;
}

bool TextureCache::decodeImage(const std::string& relativePath, Image& image) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(relativePath);
    return !fullPath.empty() && image.loadFromFile(fullPath);
}

void TextureCache::decodeTogether(const std::vector<Texture2D*>& textures) {
    std::vector<Texture2D*> deferred;
    for (Texture2D* texture : textures)
        if (texture->getPixelState() == PixelState::Deferred) deferred.push_back(texture);
    std::vector<Image> images(deferred.size());
    // Chars, not vector<bool>, whose packed bits would make threads writing neighbouring slots
    // race. Both vectors are sized beforehand, so each index writes only its own slots.
    std::vector<char> decoded(deferred.size(), 0);
    decodeOnSeveralThreads(deferred.size(), [&](size_t i) { decoded[i] = images[i].loadFromFile(deferred[i]->getFile()); });
    for (size_t i = 0; i < deferred.size(); ++i) deferred[i]->setDecoded(std::move(images[i]), decoded[i] != 0);
}

Texture2D* TextureCache::addImage(const std::string& relativePath) {
    if (Texture2D* texture = find(relativePath)) return texture;
    if (deferral_) return insertDeferred(relativePath, deferral_);
    Image image;
    const bool decoded = decodeImage(relativePath, image);
    return insertDecoded(relativePath, std::move(image), decoded);
}

void TextureCache::preloadImages(const std::vector<std::string>& relativePaths) {
    std::vector<std::string> wanted;
    std::unordered_set<std::string> seen;
    // With b cached, {a, b, a} leaves one a to decode: find drops b, taking it back if it was
    // purged, and seen drops the repeat.
    for (const std::string& path : relativePaths)
        if (!find(path) && seen.insert(path).second) wanted.push_back(path);
    if (wanted.empty()) return;
    if (deferral_) {
        for (const std::string& path : wanted) insertDeferred(path, deferral_);
        return;
    }
    std::vector<Image> images(wanted.size());
    std::vector<char> decoded(wanted.size(), 0);
    decodeOnSeveralThreads(wanted.size(), [&](size_t i) { decoded[i] = decodeImage(wanted[i], images[i]); });
    for (size_t i = 0; i < wanted.size(); ++i) insertDecoded(wanted[i], std::move(images[i]), decoded[i] != 0);
}

Texture2D* TextureCache::addImageMeasured(const std::string& relativePath) {
    if (Texture2D* texture = find(relativePath)) return texture;
    return insertDeferred(relativePath, nullptr);
}

Texture2D* TextureCache::addDecodedImage(const std::string& relativePath, Image image) {
    if (Texture2D* texture = find(relativePath)) {
        // Only a texture still waiting takes the pixels; otherwise, or when the image is empty,
        // the cached texture is returned unchanged.
        if (texture->getPixelState() == PixelState::Deferred && !image.empty()) texture->setDecoded(std::move(image), true);
        return texture;
    }
    // Read before the call, because argument order is unspecified and the move could empty the
    // image first.
    const bool decoded = !image.empty();
    return insertDecoded(relativePath, std::move(image), decoded);
}

Texture2D* TextureCache::find(const std::string& relativePath) {
    forgetAnotherRoot();
    auto found = entries_.find(relativePath);
    if (found == entries_.end()) return nullptr;
    Entry& entry = found->second;
    // After a purge the entry names the texture without owning it, so a new reference is taken,
    // one per held entry.
    if (!entry.held) {
        entry.texture->retain();
        entry.held = true;
    }
    return entry.texture;
}

Texture2D* TextureCache::insertDeferred(const std::string& relativePath, TextureDeferral* holder) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(relativePath);
    int width = 0, height = 0;
    Texture2D* texture = nullptr;
    if (!fullPath.empty() && Image::readSize(fullPath, width, height))
        texture = Texture2D::createDeferred(fullPath, width, height, relativePath);
    if (!texture) {
        reportMissingAsset("image", relativePath);
        return nullptr;
    }
    hold(relativePath, texture);
    if (holder) holder->hold(texture);
    return texture;
}

Texture2D* TextureCache::insertDecoded(const std::string& relativePath, Image image, bool decoded) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(relativePath);
    Texture2D* texture = decoded ? Texture2D::createFromFile(std::move(image), fullPath, relativePath) : nullptr;
    if (!texture) {
        reportMissingAsset("image", relativePath);
        return nullptr;
    }
    hold(relativePath, texture);
    return texture;
}

void TextureCache::hold(const std::string& relativePath, Texture2D* texture) {
    texture->retain();
    // Overwrites the path's entry without releasing what it held, so callers must first have had
    // null from find.
    entries_[relativePath] = Entry{texture, true};
}

// Drops the cache's reference; the entry stays while the texture lives.
void TextureCache::letGo(Entry& entry) {
    if (!entry.held) return;
    entry.held = false;
    entry.texture->release();  // may go now, taking the entry with it
}

void TextureCache::forgetAnotherRoot() {
    const std::string& root = FileUtils::getInstance()->getAssetRoot();
    if (root == root_) return;
    root_ = root;
    // The map is emptied before releasing, since a texture that goes now reaches textureGone,
    // which would otherwise erase from the map being looped over.
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& entry : entries)
        if (entry.second.held) entry.second.texture->release();
}

Texture2D* TextureCache::textureForKey(const std::string& relativePath) const {
    auto found = entries_.find(relativePath);
    return found != entries_.end() && found->second.held ? found->second.texture : nullptr;
}

size_t TextureCache::count() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return entry.second.held; }));
}

size_t TextureCache::heldPictureBytes() const {
    size_t bytes = 0;
    for (const auto& entry : entries_) bytes += entry.second.texture->heldBytes();
    return bytes;
}

void TextureCache::endFrame() {
    Texture2D::advanceDrawClock();
    if (Texture2D::drawClock() % kTrimEvery == 0) trimIdlePictures();
}

int TextureCache::trimIdlePictures() {
    size_t held = heldPictureBytes();
    if (held <= budget_) return 0;
    const uint64_t now = Texture2D::drawClock();
    std::vector<Texture2D*> idle;
    for (const auto& entry : entries_) {
        Texture2D* texture = entry.second.texture;
        // A picture last used at clock 1000 becomes idle at 1600. One without a file is left out,
        // as it could not be decoded again.
        if (texture->heldBytes() > 0 && !texture->getFile().empty() && texture->lastUsed() + kIdleFrames <= now)
            idle.push_back(texture);
    }
    std::sort(idle.begin(), idle.end(), [](Texture2D* a, Texture2D* b) { return a->lastUsed() < b->lastUsed(); });
    int gone = 0;
    for (Texture2D* texture : idle) {
        if (held <= budget_) break;
        // Measured before letGo changes it. With a budget of 48 MB and 60 held, idle pictures of
        // 8, 6 and 10 MB bring the total to 52, then 46, so the third stays and 2 is returned.
        const size_t bytes = texture->heldBytes();
        if (texture->letGo()) {
            held -= bytes;
            ++gone;
        }
    }
    return gone;
}

bool TextureCache::letGoOfPicture(const std::string& relativePath) {
    auto found = entries_.find(relativePath);
    return found != entries_.end() && found->second.texture->letGo();
}

void TextureCache::removeTextureForKey(const std::string& relativePath) {
    auto found = entries_.find(relativePath);
    if (found != entries_.end()) letGo(found->second);
}

void TextureCache::removeAllTextures() {
    std::vector<Texture2D*> held;
    for (auto& entry : entries_)
        if (entry.second.held) {
            // Marked now and released in a second pass, because a release may erase the entry and
            // break this loop. The listed pointers stay valid, each covered by the cache's
            // reference until its turn.
            entry.second.held = false;
            held.push_back(entry.second.texture);
        }
    for (Texture2D* texture : held) texture->release();
}

// A count of 1 means the cache is the sole owner only if the entry is held; on a purged entry that
// reference belongs to something else.
void TextureCache::removeUnusedTextures() {
    std::vector<Texture2D*> unused;
    for (auto& entry : entries_)
        if (entry.second.held && entry.second.texture->getReferenceCount() == 1) {
            entry.second.held = false;
            unused.push_back(entry.second.texture);
        }
    for (Texture2D* texture : unused) texture->release();
}

void TextureCache::textureGone(Texture2D* texture) {
    if (!theCache) return;
    auto found = theCache->entries_.find(texture->getKey());
    // The pointer is compared because after a change of root the same key may name a newer
    // texture, whose entry must outlive the old one.
    if (found != theCache->entries_.end() && found->second.texture == texture) theCache->entries_.erase(found);
}

}  // namespace engine

#include "engine/TextureDeferral.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "engine/Image.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/WorkerPriority.h"

namespace engine {

// The workers' share of the decoding: files and pixels only, no texture and no
// cache, so the main thread goes on with the scene graph meanwhile. Whoever takes
// the next index decodes that file; the main thread joins in when it needs them.
// Two workers: a phone whose cores are busy still has the pictures by the middle
// of the fade, and the main thread keeps a core for the fade's own frames.
struct TextureDeferral::Ahead {
    std::vector<std::string> files;  // empty where the texture needs no decoding
    std::vector<Image> images;
    std::vector<char> decoded;
    // Set by the worker once images[i] and decoded[i] are written; handed[i] by the main thread.
    std::unique_ptr<std::atomic<bool>[]> done;
    std::vector<char> handed;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;

    void work() {
        for (size_t i = next++; i < files.size(); i = next++)
            if (!files[i].empty()) {
                decoded[i] = images[i].loadFromFile(files[i]);
                done[i].store(true, std::memory_order_release);
            }
    }
    void finish() {
        work();
        for (std::thread& worker : workers) worker.join();
    }
};

TextureDeferral::Collecting::Collecting(TextureDeferral* into)
    : previous_(TextureCache::getInstance()->deferral_) {
    TextureCache::getInstance()->deferral_ = into;
}

TextureDeferral::Collecting::~Collecting() { TextureCache::getInstance()->deferral_ = previous_; }

TextureDeferral::TextureDeferral() = default;
TextureDeferral::~TextureDeferral() { decode(); }

void TextureDeferral::hold(Texture2D* texture) {
    texture->retain();
    held_.push_back(texture);
}

void TextureDeferral::decodeAhead() {
    if (ahead_ || held_.empty()) return;
    ahead_ = std::make_unique<Ahead>();
    aheadCount_ = held_.size();
    ahead_->files.resize(aheadCount_);
    ahead_->images.resize(aheadCount_);
    ahead_->decoded.assign(aheadCount_, 0);
    ahead_->done = std::make_unique<std::atomic<bool>[]>(aheadCount_);
    for (size_t i = 0; i < aheadCount_; ++i) ahead_->done[i].store(false, std::memory_order_relaxed);
    ahead_->handed.assign(aheadCount_, 0);
    for (size_t i = 0; i < aheadCount_; ++i)
        if (held_[i]->getPixelState() == PixelState::Deferred) ahead_->files[i] = held_[i]->getFile();
    Ahead* ahead = ahead_.get();
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers = std::min<size_t>({2, cores > 2 ? cores - 1 : 1, aheadCount_});
    for (size_t w = 0; w < workers; ++w)
        ahead_->workers.emplace_back([ahead] {
            leaveRealTimePriority();
            ahead->work();
        });
}

std::vector<Texture2D*> TextureDeferral::handOverDecoded() {
    std::vector<Texture2D*> handed;
    if (!ahead_) return handed;
    for (size_t i = 0; i < aheadCount_; ++i) {
        if (ahead_->handed[i] || !ahead_->done[i].load(std::memory_order_acquire)) continue;
        Texture2D* texture = held_[i];
        if (texture->getReferenceCount() <= 1 || texture->getPixelState() != PixelState::Deferred) continue;
        ahead_->handed[i] = 1;
        texture->setDecoded(std::move(ahead_->images[i]), ahead_->decoded[i] != 0);
        if (texture->getPixelState() == PixelState::Resident) handed.push_back(texture);
    }
    return handed;
}

void TextureDeferral::decode() {
    std::unique_ptr<Ahead> ahead = std::move(ahead_);
    const size_t aheadCount = ahead ? aheadCount_ : 0;
    aheadCount_ = 0;
    if (ahead) ahead->finish();
    std::vector<Texture2D*> held = std::move(held_);
    held_.clear();
    // Pixels of a picture nothing uses any more, or one decoded on the spot meanwhile, are dropped.
    std::vector<Texture2D*> used;
    for (size_t i = 0; i < held.size(); ++i) {
        Texture2D* texture = held[i];
        if (texture->getReferenceCount() <= 1) continue;
        if (i < aheadCount && ahead->handed[i]) continue;
        if (i < aheadCount)
            texture->setDecoded(std::move(ahead->images[i]), ahead->decoded[i] != 0);
        else
            used.push_back(texture);
    }
    TextureCache::decodeTogether(used);
    for (Texture2D* texture : held) texture->release();
}

}  // namespace engine

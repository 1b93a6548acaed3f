#include "engine/TextureDeferral.h"

#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

TextureDeferral::Collecting::Collecting(TextureDeferral* into)
    : previous_(TextureCache::getInstance()->deferral_) {
    TextureCache::getInstance()->deferral_ = into;
}

TextureDeferral::Collecting::~Collecting() { TextureCache::getInstance()->deferral_ = previous_; }

TextureDeferral::~TextureDeferral() { decode(); }

void TextureDeferral::hold(Texture2D* texture) {
    texture->retain();
    held_.push_back(texture);
}

void TextureDeferral::decode() {
    std::vector<Texture2D*> held = std::move(held_);
    held_.clear();
    std::vector<Texture2D*> used;
    for (Texture2D* texture : held)
        if (texture->getReferenceCount() > 1) used.push_back(texture);
    TextureCache::decodeTogether(used);
    for (Texture2D* texture : held) texture->release();
}

}  // namespace engine

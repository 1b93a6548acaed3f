#include "engine/Texture2D.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
std::vector<Renderer*>& backends() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

Texture2D* Texture2D::createWithImage(Image image, const std::string& key) {
    if (image.empty()) {
        log("Texture2D: empty picture %s", key.c_str());
        return nullptr;
    }
    Texture2D* texture = new Texture2D();
    texture->key_ = key;
    texture->image_ = std::move(image);
    texture->opaque_ = !texture->image_.hasTransparency();
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() { forgetInBackends(); }

void Texture2D::setImage(Image image) {
    if (image.empty()) {
        log("Texture2D: empty picture for %s ignored", key_.c_str());
        return;
    }
    forgetInBackends();
    image_ = std::move(image);
    opaque_ = !image_.hasTransparency();
}

void Texture2D::forgetInBackends() {
    for (Renderer* renderer : backends()) renderer->forgetTexture(this);
}

void Texture2D::addBackend(Renderer* renderer) {
    if (std::find(backends().begin(), backends().end(), renderer) == backends().end()) backends().push_back(renderer);
}

void Texture2D::removeBackend(Renderer* renderer) {
    backends().erase(std::remove(backends().begin(), backends().end(), renderer), backends().end());
}

}  // namespace engine

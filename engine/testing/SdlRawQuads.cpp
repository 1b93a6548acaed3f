/*
 * Replays a recorded frame through SDL with one geometry call per quad. prepare() turns the
 * recorded draws into calls with their own vertices and finds or makes the device textures;
 * drawFrame() can then replay them repeatedly, and readFrame() copies out the surface they were
 * drawn on. Without a software renderer, prepare() and drawFrame() do nothing.
 */
#include "engine/testing/SdlRawQuads.h"

#include <SDL.h>

#include <unordered_map>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/TextureListener.h"
#include "engine/render/SdlPixels.h"

namespace engine {

// Device copies are found by texture, so the state hears when one changes or goes:
// a texture made later at the same address must not find the old copy. A copy
// the prepared calls still draw is kept until they are replaced.
struct SdlRawQuads::State : TextureListener {
    // Owns its vertices and indices but borrows the texture, which belongs to `textures` or
    // `retired`.
    struct Call {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // A null copy also stays as an entry, so makeDeviceTexture() is not tried again at the next
    // prepare().
    std::unordered_map<Texture2D*, SDL_Texture*> textures;
    std::vector<SDL_Texture*> retired;
    std::vector<Call> calls;

    // Dropping the entry makes the next prepare() build a new copy from the texture's current
    // image. A texture with no copy here is ignored.
    void forgetTexture(Texture2D* texture) override {
        auto found = textures.find(texture);
        if (found == textures.end()) return;
        if (found->second) retired.push_back(found->second);
        textures.erase(found);
    }
    void destroyRetired() {
        for (SDL_Texture* texture : retired) SDL_DestroyTexture(texture);
        retired.clear();
    }
};

SdlRawQuads::SdlRawQuads(int width, int height) : state_(new State()) {
    state_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kDevicePixelFormat);
    // The renderer draws into the surface's memory, so the surface comes first, and one message
    // covers the failure of either.
    state_->renderer = state_->surface ? SDL_CreateSoftwareRenderer(state_->surface) : nullptr;
    if (!state_->renderer) log("SdlRawQuads: no software renderer: %s", SDL_GetError());
    Texture2D::addListener(state_.get());
}

// The listener is removed first so that no call reaches a dying state. Textures must go before the
// renderer that made them, and the renderer before the surface it draws on.
SdlRawQuads::~SdlRawQuads() {
    Texture2D::removeListener(state_.get());
    state_->destroyRetired();
    for (auto& entry : state_->textures)
        if (entry.second) SDL_DestroyTexture(entry.second);
    if (state_->renderer) SDL_DestroyRenderer(state_->renderer);
    if (state_->surface) SDL_FreeSurface(state_->surface);
}

void SdlRawQuads::prepare(const std::vector<RecordingRenderer::Draw>& draws, float canvasHeight) {
    if (!state_->renderer) return;
    // The old calls may still point at retired textures, so they are cleared before those are
    // destroyed.
    state_->calls.clear();
    state_->destroyRetired();
    for (const auto& draw : draws) {
        SDL_Texture* texture = nullptr;
        if (draw.texture) {
            auto found = state_->textures.find(draw.texture);
            if (found == state_->textures.end()) {
                SDL_Texture* made = makeDeviceTexture(state_->renderer, draw.texture->getImage());
                found = state_->textures.emplace(draw.texture, made).first;
            }
            texture = found->second;
        }
        SDL_BlendMode blend = draw.blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        // One call per quad (six indices), with only the vertices it uses.
        for (size_t first = 0; first + 6 <= draw.indices.size(); first += 6) {
            State::Call call{texture, blend, {}, {}};
            // Maps the draw's vertex numbers to this call's own. Indices 4 5 6 6 5 7 become 0 1 2
            // 2 1 3 with four vertices copied, so a shared corner is stored once.
            std::unordered_map<int, int> local;
            for (size_t k = first; k < first + 6; ++k) {
                int source = draw.indices[k];
                auto found = local.find(source);
                if (found == local.end()) {
                    const Vertex& v = draw.vertices[size_t(source)];
                    found = local.emplace(source, int(call.vertices.size())).first;
                    // Canvas y runs up and SDL's runs down: at height 1920, y 200 becomes 1720.
                    // Texture coordinates are passed on unflipped.
                    call.vertices.push_back({{v.x, canvasHeight - v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
                }
                call.indices.push_back(found->second);
            }
            state_->calls.push_back(std::move(call));
        }
    }
}

void SdlRawQuads::drawFrame() {
    SDL_Renderer* renderer = state_->renderer;
    if (!renderer) return;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const auto& call : state_->calls) {
        // SDL takes the blend mode from the texture, or from the renderer when there is none. It
        // is set for each call because calls with different modes can share a texture.
        if (call.texture) SDL_SetTextureBlendMode(call.texture, call.blend);
        else SDL_SetRenderDrawBlendMode(renderer, call.blend);
        SDL_RenderGeometry(renderer, call.texture, call.vertices.data(), int(call.vertices.size()), call.indices.data(),
                           int(call.indices.size()));
    }
    // SDL may queue draw commands; the flush carries them out, so the surface holds the whole
    // frame before it is read.
    SDL_RenderFlush(renderer);
}

bool SdlRawQuads::readFrame(Image& out) const {
    return readSurface(state_->surface, out);
}

int SdlRawQuads::callsPerFrame() const { return int(state_->calls.size()); }

}  // namespace engine

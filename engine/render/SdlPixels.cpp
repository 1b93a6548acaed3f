/*
 * Moves pixels between RGBA images and SDL's textures and surfaces, converting the channel order
 * on the way. Uploads pass through a scratch buffer in the device format, a band of rows at a
 * time, while reading back converts straight into a new image. A failure in SDL comes back as null
 * or false, with no log entry made here.
 */
#include "engine/render/SdlPixels.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Image.h"

namespace engine {

// Converted a band of rows at a time: a whole-picture scratch copy would, for a
// moment, hold a big sheet's pixels a third time.
constexpr int kRowsPerBand = 64;

SDL_Texture* makeDeviceTexture(SDL_Renderer* renderer, const Image& image, SDL_TextureAccess access) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, kDevicePixelFormat, access, image.width(), image.height());
    if (!texture) return nullptr;
    const int pitch = image.width() * 4;
    // Sized for the tallest band and reused: 150 rows go as 64, 64 and 22.
    std::vector<uint8_t> native(size_t(pitch) * size_t(std::min(kRowsPerBand, image.height())));
    for (int top = 0; top < image.height(); top += kRowsPerBand) {
        const int rows = std::min(kRowsPerBand, image.height() - top);
        const SDL_Rect band{0, top, image.width(), rows};
        if (SDL_ConvertPixels(image.width(), rows, SDL_PIXELFORMAT_RGBA32, image.data() + size_t(top) * size_t(pitch),
                              pitch, kDevicePixelFormat, native.data(), pitch) != 0 ||
            SDL_UpdateTexture(texture, &band, native.data(), pitch) != 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
    }
    return texture;
}

// The caller keeps top + rows within the image's height, as the source pointer is worked out from
// them as given.
bool copyBandToDevice(SDL_Texture* texture, const Image& image, int top, int rows) {
    const int pitch = image.width() * 4;
    std::vector<uint8_t> native(size_t(pitch) * size_t(rows));
    const SDL_Rect band{0, top, image.width(), rows};
    return SDL_ConvertPixels(image.width(), rows, SDL_PIXELFORMAT_RGBA32, image.data() + size_t(top) * size_t(pitch),
                             pitch, kDevicePixelFormat, native.data(), pitch) == 0 &&
           SDL_UpdateTexture(texture, &band, native.data(), pitch) == 0;
}

bool readSurface(SDL_Surface* surface, Image& out) {
    if (!surface) return false;
    // Filled apart from out, which so keeps its old picture if the conversion fails. Source rows
    // step by the surface's own pitch, which may include padding.
    Image frame(surface->w, surface->h);
    if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, frame.data(), surface->w * 4) != 0)
        return false;
    out = std::move(frame);
    return true;
}

}  // namespace engine

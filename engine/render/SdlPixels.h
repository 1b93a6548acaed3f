#pragma once
#include <SDL.h>

namespace engine {

class Image;

// The pixel format of every SDL surface and device texture we make: SDL's software
// blitters have fast paths for it, where straight RGBA falls to slower generic ones.
constexpr Uint32 kDevicePixelFormat = SDL_PIXELFORMAT_ARGB8888;

// A device texture holding the picture's pixels (static unless asked otherwise);
// null when SDL refuses.
SDL_Texture* makeDeviceTexture(SDL_Renderer* renderer, const Image& image,
                               SDL_TextureAccess access = SDL_TEXTUREACCESS_STATIC);

// Rows [top, top + rows) of the picture into the device texture of its size; a
// band at a time keeps the converted scratch small. False when SDL refuses.
constexpr int kDeviceCopyBand = 64;
bool copyBandToDevice(SDL_Texture* texture, const Image& image, int top, int rows);

// The surface's pixels as an RGBA image; false when the surface is missing.
bool readSurface(SDL_Surface* surface, Image& out);

}  // namespace engine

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

// The surface's pixels as an RGBA image; false when the surface is missing.
bool readSurface(SDL_Surface* surface, Image& out);

}  // namespace engine

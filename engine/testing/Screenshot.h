#pragma once
#include <string>

namespace engine {

class Image;
class Renderer;

// The running scene as it stands (nothing is stepped), drawn off-screen at the
// canvas size. `offscreen` is an off-screen renderer to reuse; null makes one for
// the call. False (logged) when nothing could be drawn or written.
bool drawScreen(Image& out, Renderer* offscreen = nullptr);
bool saveScreenshot(const std::string& pngPath, Renderer* offscreen = nullptr);

}  // namespace engine

#pragma once
#include <memory>
#include <vector>

#include "engine/render/RecordingRenderer.h"

namespace engine {

class Image;

// The yardstick the off-screen renderer is measured against: the quads of a
// recorded frame drawn the way a program using SDL directly would, with one
// SDL_RenderGeometry call per quad (output coordinates worked out beforehand) on a
// software renderer over an RGBA surface, clearing and flushing each frame.
class SdlRawQuads {
public:
    SdlRawQuads(int width, int height);
    ~SdlRawQuads();
    // Takes the quads of a frame recorded with geometry (canvas of the given height).
    void prepare(const std::vector<RecordingRenderer::Draw>& draws, float canvasHeight);
    void drawFrame();
    bool readFrame(Image& out) const;
    int callsPerFrame() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine

#pragma once

namespace engine {

class Texture2D;

// Whatever keeps something of its own per texture (a device copy, an answer about
// its pixels) registers with Texture2D::addListener and drops it when told: the
// texture's pixels changed, or it is going away and its address may be reused by
// the next texture made.
class TextureListener {
public:
    virtual ~TextureListener() = default;
    virtual void forgetTexture(Texture2D* texture) = 0;
};

}  // namespace engine

#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Texture2D;

// Holds back the decoding of the pictures some code asks for: while collect runs
// it, the texture cache only measures new pictures (their headers; a missing or
// broken one is still reported at once) and this holder keeps them, through
// purges, until decode(). Then those something still uses are decoded, several
// at once, and the rest are dropped undecoded; one asked for its pixels before
// that is decoded on the spot. A fade collects the next screen's pictures while
// it builds that screen and decodes them in its middle, once the old screen has
// gone. It can also start decoding right after collecting, on worker threads,
// while the old screen fades out: the pixels wait here, bounded to the one next
// screen, and decode() then only hands them over (helping the workers first if they
// have not finished), so the middle of the fade costs no decode.
class TextureDeferral {
public:
    TextureDeferral();
    ~TextureDeferral();  // decodes what it still holds
    TextureDeferral(const TextureDeferral&) = delete;
    TextureDeferral& operator=(const TextureDeferral&) = delete;

    // Runs build with new pictures deferred into this holder; a collect inside
    // build (a screen building another) defers into its own holder.
    template <class Build>
    auto collect(Build&& build) -> decltype(build()) {
        Collecting scope(this);
        return std::forward<Build>(build)();
    }
    // Decodes what it holds now on worker threads; decode() hands the pixels over.
    void decodeAhead();
    // Before decode(): hands the pictures the workers have finished to their
    // textures now, where something besides this holder still uses them, and
    // returns those, so their device copies can be made ahead. decode() hands over
    // the rest.
    std::vector<Texture2D*> handOverDecoded();
    void decode();
    size_t heldCount() const { return held_.size(); }

private:
    friend class TextureCache;  // hands over what it made while collecting
    class Collecting {
    public:
        explicit Collecting(TextureDeferral* into);
        ~Collecting();

    private:
        TextureDeferral* previous_;
    };
    struct Ahead;
    void hold(Texture2D* texture);
    std::vector<Texture2D*> held_;
    std::unique_ptr<Ahead> ahead_;  // the workers' decoding, for the first aheadCount_ held
    size_t aheadCount_ = 0;
};

}  // namespace engine

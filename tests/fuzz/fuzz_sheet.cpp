// The sprite sheet loader on any bytes as its property list: it reads the list,
// refuses what is malformed, and what it accepts gives frames that lie inside their
// picture, draw inside it, and come back by name after a purge.
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/PropertyList.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "tests/fuzz/CheckingRenderer.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace engine;

namespace {

// The kept inputs name this picture (and the list's own name gives it too); it is
// large enough for every sheet the game ships.
const char* const kListName = "sheet.plist";
const char* const kPictureName = "sheet.png";
const int kPictureSide = 2048;
// Names looked up per input, enough for every kept sheet.
const size_t kMaxNames = 256;

struct Roots {
    // Two roots in turn: the cache forgets the names of sheets of another root, so
    // the names inputs taught it never pile up. Not at every input: a new root also
    // empties the texture cache, and the picture would be decoded again each time.
    std::string root[2];
};
const unsigned kInputsPerRoot = 4096;

const Roots& roots() {
    static const Roots made = [] {
        fuzz::quietLog();
        Roots r;
        Image picture(kPictureSide, kPictureSide);
        picture.fill(0x80a0c0ff);
        for (int i = 0; i < 2; ++i) {
            r.root[i] = fuzz::makeDirectory("root" + std::to_string(i));
            if (!picture.savePNG(r.root[i] + "/" + kPictureName)) fuzz::fail("cannot write the sheet picture");
        }
        return r;
    }();
    return made;
}

// The names the list gives its frames, as far as it reads as a property list at all.
std::vector<std::string> namesIn(const std::string& text) {
    std::vector<std::string> names;
    PlistValue root;
    std::string error;
    if (!parsePropertyList(text, root, error)) return names;
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) return names;
    for (const auto& entry : frames->entries) {
        if (names.size() >= kMaxNames) break;
        names.push_back(entry.first);
        if (const PlistValue* aliases = entry.second.find("aliases"))
            for (const auto& alias : aliases->items)
                if (alias.type == PlistValue::Type::String && names.size() < kMaxNames) names.push_back(alias.text);
    }
    return names;
}

void checkFrame(SpriteFrame* frame, const std::string& name) {
    FUZZ_CHECK(frame->getTexture(), "frame " + name + " has no texture");
    const Rect& r = frame->getRect();
    const float w = frame->isRotated() ? r.size.height : r.size.width;
    const float h = frame->isRotated() ? r.size.width : r.size.height;
    FUZZ_CHECK(r.size.width >= 0 && r.size.height >= 0, "frame " + name + " has a negative size");
    FUZZ_CHECK(r.origin.x >= 0 && r.origin.y >= 0 && r.origin.x + w <= frame->getTexture()->getPixelsWide() &&
                   r.origin.y + h <= frame->getTexture()->getPixelsHigh(),
               "frame " + name + " lies outside its picture");
    const Size& original = frame->getOriginalSize();
    FUZZ_CHECK(original.width >= 0 && original.height >= 0, "frame " + name + " has a negative original size");
}

void draw(SpriteFrame* frame) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (!sprite) return;
    sprite->setPosition(Vec2(100, 100));
    sprite->setFlipX(true);
    fuzz::CheckingRenderer renderer;
    DrawQueue queue(&renderer);
    sprite->visit(queue, AffineTransform::identity(), 255, Color3B(255, 255, 255));
    queue.flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static unsigned turn = 0;
    const std::string& root = roots().root[turn++ / kInputsPerRoot % 2];
    FileUtils::getInstance()->setAssetRoot(root);
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::writeFile(root + "/" + kListName, text);

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    SpriteFrameCache::sheetPicturePath(kListName);
    // Both ways a screen loads its sheets; the last byte picks one.
    if (size > 0 && (data[size - 1] & 1)) cache->addSpriteFramesWithFiles({kListName});
    // True at once when the batch above loaded it.
    const bool loaded = cache->addSpriteFramesWithFile(kListName);

    const std::vector<std::string> names = namesIn(text);
    std::vector<std::string> found;
    for (const std::string& name : names) {
        if (!cache->hasSpriteFrame(name)) continue;
        SpriteFrame* frame = cache->spriteFrameByName(name);
        FUZZ_CHECK(frame, "frame " + name + " is there and not there");
        checkFrame(frame, name);
        draw(frame);
        found.push_back(name);
    }
    FUZZ_CHECK(loaded || cache->count() == 0, "a refused sheet left frames behind");
    if (loaded && !found.empty()) {
        // After a purge, a frame asked for by name is read again from its sheet.
        cache->removeSpriteFrames();
        SpriteFrame* again = cache->spriteFrameByName(found.front());
        FUZZ_CHECK(again, "frame " + found.front() + " not read again after a purge");
        checkFrame(again, found.front());
    }
    cache->removeSpriteFrames();
    AutoreleasePool::getInstance()->clear();
    resetMissingAssets();
    return 0;
}

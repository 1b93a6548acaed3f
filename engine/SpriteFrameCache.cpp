/*
 * Turns sheet lists into named frames and hands them out by name. A list passes through
 * readFormat(), the reader for its format and texturePathOf(); once its picture is there, the
 * rectangles are checked against it, and only then are frames registered. Frames, loaded list
 * paths and the owner sheet of each name sit in separate containers, because a purge empties the
 * first two and leaves the third, from which spriteFrameByName() can restore a name. Two flags set
 * around addSpriteFramesWithFile() change how it gets the picture and which names it registers, so
 * they have to be reset afterwards.
 */
#include "engine/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

// One frame as the list describes it, before its texture is known.
struct FrameEntry {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    // Stays zero when the list gives none, which SpriteFrame::create() takes as untrimmed.
    Size sourceSize;
    // Further names for the same frame; only format 3 lists fill it.
    std::vector<std::string> aliases;
};

// Sheet numbers are pixels: beyond this a float no longer holds every whole
// pixel, and no sheet comes near it. Checked before any number becomes a float.
constexpr double kMaxSheetNumber = 16777216.0;

bool inSheetRange(double number) { return std::fabs(number) <= kMaxSheetNumber; }  // false for NaN

std::string numberText(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", number);
    return text;
}

// "{1,2}" or "{{1,2},{3,4}}": the numbers in order, exactly `count` of them.
bool readNumbers(const PlistValue* value, int count, float* out) {
    // A null value counts as unreadable, so callers can pass the result of find() for a required
    // key unchecked.
    if (!value || value->type != PlistValue::Type::String) return false;
    const char* p = value->text.c_str();
    int found = 0;
    while (*p) {
        // Braces, commas and blanks are skipped wherever they stand, without matching them:
        // "{{1,2},{3,4}}" and "1 2 3 4" both give 1, 2, 3, 4.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        double number = std::strtod(p, &end);
        // The count is tested before the store, so a surplus number fails instead of being written
        // past the end of out. strtod leaves end at p when there is no number to read.
        if (end == p || !inSheetRange(number) || found == count) return false;
        out[found++] = float(number);
        p = end;
    }
    return found == count;
}

bool readRect(const PlistValue* value, Rect& out) {
    float n[4];
    if (!readNumbers(value, 4, n)) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool readPoint(const PlistValue* value, Vec2& out) {
    float n[2];
    if (!readNumbers(value, 2, n)) return false;
    out = Vec2(n[0], n[1]);
    return true;
}

bool readSize(const PlistValue* value, Size& out) {
    Vec2 p;
    if (!readPoint(value, p)) return false;
    out = Size(p.x, p.y);
    return true;
}

// Optional entries keep their default when absent but make the list malformed when unreadable.
template <typename T, typename Reader>
bool readOptional(const PlistValue& dict, const char* key, Reader reader, T& out) {
    const PlistValue* value = dict.find(key);
    // The reader runs only on a value that exists, which is why readBool() and readFloat() use the
    // pointer without a null test.
    return !value || reader(value, out);
}

bool readBool(const PlistValue* value, bool& out) {
    if (value->type != PlistValue::Type::Bool) return false;
    out = value->number != 0;
    return true;
}

bool readFloat(const PlistValue* value, float& out) {
    if (!value->isNumber() || !inSheetRange(value->number)) return false;
    out = float(value->number);
    return true;
}

bool readFormat0(const PlistValue& d, FrameEntry& f, std::string& error) {
    float x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0, sw = 0, sh = 0;
    // These four have no default, and readFloat() needs a value that exists, so their presence is
    // settled before anything is read. The comma expression stores the message and then returns
    // false.
    for (auto* key : {"x", "y", "width", "height"})
        if (!d.find(key)) return error = std::string("no \"") + key + "\"", false;
    if (!readFloat(d.find("x"), x) || !readFloat(d.find("y"), y) || !readFloat(d.find("width"), w) ||
        !readFloat(d.find("height"), h) || !readOptional(d, "offsetX", readFloat, ox) ||
        !readOptional(d, "offsetY", readFloat, oy) || !readOptional(d, "originalWidth", readFloat, sw) ||
        !readOptional(d, "originalHeight", readFloat, sh))
        return error = "a number unreadable or out of range", false;
    f.rect = Rect(x, y, w, h);
    f.offset = Vec2(ox, oy);
    // The sign of the original size is dropped: -64 by 32 becomes 64 by 32. The offsets keep
    // theirs.
    f.sourceSize = Size(std::fabs(sw), std::fabs(sh));
    return true;
}

bool readFormat2(const PlistValue& d, FrameEntry& f, std::string& error) {
    if (!readRect(d.find("frame"), f.rect)) return error = "\"frame\" missing, unreadable or out of range", false;
    if (!readOptional(d, "rotated", readBool, f.rotated) || !readOptional(d, "offset", readPoint, f.offset) ||
        !readOptional(d, "sourceSize", readSize, f.sourceSize))
        return error = "rotated/offset/sourceSize unreadable or out of range", false;
    return true;
}

bool readFormat3(const PlistValue& d, FrameEntry& f, std::string& error) {
    if (!readRect(d.find("textureRect"), f.rect)) return error = "\"textureRect\" missing, unreadable or out of range", false;
    if (!readOptional(d, "textureRotated", readBool, f.rotated) ||
        !readOptional(d, "spriteOffset", readPoint, f.offset) ||
        !readOptional(d, "spriteSourceSize", readSize, f.sourceSize))
        return error = "textureRotated/spriteOffset/spriteSourceSize unreadable or out of range", false;
    if (const PlistValue* aliases = d.find("aliases")) {
        // The key may be absent, but once present it must be an array of strings, or the whole
        // sheet is refused.
        if (aliases->type != PlistValue::Type::Array) return error = "\"aliases\" is not an array", false;
        for (const auto& alias : aliases->items) {
            if (alias.type != PlistValue::Type::String) return error = "an alias is not a string", false;
            f.aliases.push_back(alias.text);
        }
    }
    return true;
}

using FrameReader = bool (*)(const PlistValue&, FrameEntry&, std::string&);
// Indexed by the format number, so it needs an entry for each value readFormat() lets through, 0
// to 3. Formats 1 and 2 share a reader.
const FrameReader kReaders[] = {readFormat0, readFormat2, readFormat2, readFormat3};

bool readFrames(const PlistValue& root, int format, std::vector<FrameEntry>& frames, std::string& error) {
    const PlistValue* dict = root.find("frames");
    if (!dict || !dict->isDict()) return error = "no \"frames\" dictionary", false;
    for (const auto& entry : dict->entries) {
        if (!entry.second.isDict()) return error = "frame \"" + entry.first + "\" is not a dictionary", false;
        FrameEntry frame;
        frame.name = entry.first;
        // The reader's message is wrapped with the frame's name, so the log tells which entry was
        // at fault.
        if (!kReaders[format](entry.second, frame, error)) return error = "frame \"" + entry.first + "\": " + error, false;
        // insideTexture() tests only the origin and the far edge, so it relies on sizes not being
        // negative. Zero is accepted.
        if (frame.rect.size.width < 0 || frame.rect.size.height < 0)
            return error = "frame \"" + entry.first + "\" has a negative size", false;
        frames.push_back(std::move(frame));
    }
    return true;
}

// The picture beside the list: metadata names it, else the list's own name with ".png".
std::string texturePathOf(const std::string& plistPath, const PlistValue& root) {
    const PlistValue* metadata = root.find("metadata");
    // The keys are tried in this order, and one that is absent, empty or not a string falls
    // through to the next.
    for (const char* key : {"textureFileName", "realTextureFileName"}) {
        const PlistValue* name = metadata ? metadata->find(key) : nullptr;
        if (name && name->type == PlistValue::Type::String && !name->text.empty())
            return FileUtils::directoryOf(plistPath) + name->text;
    }
    size_t dot = plistPath.find_last_of('.');
    size_t slash = plistPath.find_last_of('/');
    // A dot counts as an extension only after the last slash: "sheets/ui.plist" gives
    // "sheets/ui.png", while "v1.2/ui" keeps its folder and gives "v1.2/ui.png".
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? plistPath.substr(0, dot) : plistPath) + ".png";
}

// The texture-packer format number, 0 when absent; anything but a whole number
// 0..3 is refused before it is converted.
bool readFormat(const PlistValue& root, int& format, std::string& error) {
    const PlistValue* metadata = root.find("metadata");
    const PlistValue* value = metadata ? metadata->find("format") : nullptr;
    format = 0;
    if (!value) return true;
    if (!value->isNumber()) return error = "format is not a number", false;
    const double number = value->number;
    // The range test is written as a negation so that NaN, for which both comparisons are false,
    // is refused as well. 2.5 lies in range but differs from its floor, 2.
    if (!(number >= 0 && number <= 3) || number != std::floor(number))
        return error = "unsupported format " + numberText(number), false;
    format = int(number);
    return true;
}

bool insideTexture(const FrameEntry& f, const Texture2D* texture) {
    // The rectangle holds the size as drawn, so a rotated frame covers the swapped size in the
    // texture. A rotated 30x10 frame at x 50 ends at 60 and fits a 64 pixel wide texture;
    // unrotated it would end at 80 and be refused. Touching the edge is allowed.
    float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    return f.rect.origin.x >= 0 && f.rect.origin.y >= 0 && f.rect.origin.x + w <= float(texture->getPixelsWide()) &&
           f.rect.origin.y + h <= float(texture->getPixelsHigh());
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // The initialiser runs once, so the purger is registered once; the cache is never deleted,
    // which keeps the captured pointer valid.
    static SpriteFrameCache* instance = [] {
        SpriteFrameCache* cache = new SpriteFrameCache();
        Director::getInstance()->addCachePurger([cache] { cache->removeSpriteFrames(); });
        return cache;
    }();
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    // A sheet already loaded is not read again until a purge clears loadedFiles_.
    if (loadedFiles_.count(plistPath)) return true;
    std::vector<char> bytes;
    if (!FileUtils::getInstance()->getContents(plistPath, bytes)) {
        reportMissingAsset("plist", plistPath);
        return false;
    }
    auto reject = [&](const std::string& why) {
        log("SpriteFrameCache: malformed sheet %s: %s", plistPath.c_str(), why.c_str());
        reportMissingAsset("plist", plistPath);
        return false;
    };
    PlistValue root;
    std::string error;
    if (!parsePropertyList(std::string(bytes.begin(), bytes.end()), root, error)) return reject(error);
    int format = 0;
    if (!readFormat(root, format, error)) return reject(error);
    std::vector<FrameEntry> entries;
    if (!readFrames(root, format, entries, error)) return reject(error);

    std::string texturePath = texturePathOf(plistPath, root);
    TextureCache* textures = TextureCache::getInstance();
    // The measured variant is enough here, since the bounds check below needs only the picture's
    // pixel size.
    Texture2D* texture = measureOnly_ ? textures->addImageMeasured(texturePath) : textures->addImage(texturePath);
    if (!texture) {
        log("SpriteFrameCache: sheet %s names a missing picture %s", plistPath.c_str(), texturePath.c_str());
        return false;
    }
    // All entries are checked before the first is registered, so one bad rectangle leaves the
    // cache without any frame of the sheet.
    for (const auto& entry : entries)
        if (!insideTexture(entry, texture)) return reject("frame \"" + entry.name + "\" lies outside " + texturePath);

    for (const auto& entry : entries) {
        SpriteFrame* frame = SpriteFrame::create(texture, entry.rect, entry.rotated, entry.offset, entry.sourceSize);
        addSheetFrame(frame, entry.name, plistPath);
        // Aliases point to the same frame object, and each name in the cache holds its own
        // reference to it.
        for (const auto& alias : entry.aliases) addSheetFrame(frame, alias, plistPath);
    }
    // Recorded only on success, so a sheet that failed is tried again at the next call.
    loadedFiles_.insert(plistPath);
    return true;
}

void SpriteFrameCache::addSpriteFramesWithFiles(const std::vector<std::string>& plistPaths,
                                                 const std::vector<std::string>& heldForLater) {
    auto isHeldForLater = [&](const std::string& plistPath) {
        return std::find(heldForLater.begin(), heldForLater.end(), plistPath) != heldForLater.end();
    };
    std::vector<std::string> pictures;
    for (const std::string& plistPath : plistPaths) {
        // Sheets already loaded need no picture now, and held ones must not be decoded here.
        if (loadedFiles_.count(plistPath) || isHeldForLater(plistPath)) continue;
        // A sheet that cannot be read is reported by the one-by-one load below.
        std::string picture = sheetPicturePath(plistPath);
        if (!picture.empty()) pictures.push_back(picture);
    }
    TextureCache::getInstance()->preloadImages(pictures);
    for (const std::string& plistPath : plistPaths) {
        // Set anew for each sheet, so the given order is kept even when held and ordinary sheets
        // alternate.
        measureOnly_ = isHeldForLater(plistPath);
        addSpriteFramesWithFile(plistPath);
    }
    // Without this reset, a later single load or a reread would only measure its picture.
    measureOnly_ = false;
}

std::string SpriteFrameCache::sheetPicturePath(const std::string& plistPath) {
    std::vector<char> bytes;
    PlistValue root;
    std::string error;
    // Format and frames are not checked, so a path can come back for a sheet that the real load
    // then refuses.
    if (!FileUtils::getInstance()->getContents(plistPath, bytes) ||
        !parsePropertyList(std::string(bytes.begin(), bytes.end()), root, error))
        return "";
    return texturePathOf(plistPath, root);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old entry is released, so adding the same frame again under its name
    // cannot destroy it in between.
    frame->retain();
    // A frame keeps the first name it was given; aliases added later do not rename it.
    if (frame->getName().empty()) frame->setName(name);
    auto found = frames_.find(name);
    if (found != frames_.end()) {
        found->second->release();
        found->second = frame;
    } else {
        frames_.emplace(name, frame);
    }
    sheetOfFrame_.erase(name);  // a frame added by hand is gone for good after a purge
}

// A sheet read again for one of its names gives back only the names it still
// owns: one that a later sheet or a frame added by hand took over is not its own.
void SpriteFrameCache::addSheetFrame(SpriteFrame* frame, const std::string& name, const std::string& sheet) {
    forgetSheetsOfAnotherRoot();
    auto owner = sheetOfFrame_.find(name);
    if (rereading_ && (owner == sheetOfFrame_.end() || owner->second != sheet)) return;
    addSpriteFrame(frame, name);
    // Has to follow addSpriteFrame(), which erases the owner of the name.
    sheetOfFrame_[name] = sheet;
}

void SpriteFrameCache::forgetSheetsOfAnotherRoot() {
    const std::string& root = FileUtils::getInstance()->getAssetRoot();
    // Owner paths were recorded under the earlier root, where the same path may mean another file,
    // so they are dropped before one is used.
    if (root == sheetsRoot_) return;
    sheetOfFrame_.clear();
    sheetsRoot_ = root;
}

// After a purge a screen still asks for frames of sheets it loaded before: the
// sheet that held the name is read again, once; one that can no longer be read
// is forgotten, so its names are reported missing instead of read again.
bool SpriteFrameCache::rereadSheetOf(const std::string& name) {
    forgetSheetsOfAnotherRoot();
    auto owner = sheetOfFrame_.find(name);
    // If the owner sheet is loaded and the name is still absent, reading would return at once and
    // change nothing.
    if (owner == sheetOfFrame_.end() || loadedFiles_.count(owner->second)) return false;
    // A copy, not a reference: the reread erases and rewrites entries of sheetOfFrame_, this one
    // included.
    const std::string sheet = owner->second;
    log("SpriteFrameCache: frame %s asked for after a purge; reading %s again", name.c_str(), sheet.c_str());
    rereading_ = true;
    const bool read = addSpriteFramesWithFile(sheet);
    rereading_ = false;
    if (!read) {
        for (auto it = sheetOfFrame_.begin(); it != sheetOfFrame_.end();)
            it = it->second == sheet ? sheetOfFrame_.erase(it) : std::next(it);
    }
    // The file may have changed and no longer contain the name, so success is judged by the name
    // itself. The caller's at() relies on that.
    return frames_.count(name) != 0;
}

// The pointer is borrowed from the cache: a caller that keeps it past a purge or a replacement has
// to retain it.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) {
    auto found = frames_.find(name);
    if (found != frames_.end()) return found->second;
    if (rereadSheetOf(name)) return frames_.at(name);
    reportMissingAsset("frame", name);
    return nullptr;
}

// Looks only at what is loaded now: after a purge it is false even for names that
// spriteFrameByName() would bring back.
bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

void SpriteFrameCache::removeSpriteFrames() {
    // The map is emptied before the releases, so anything run by a frame's destruction meets an
    // empty cache rather than entries already released.
    auto frames = std::move(frames_);
    frames_.clear();
    for (auto& entry : frames) entry.second->release();
    // Lets rereadSheetOf() and later loads read the sheets again; sheetOfFrame_ stays for that
    // purpose.
    loadedFiles_.clear();
}

}  // namespace engine

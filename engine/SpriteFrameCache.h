#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class SpriteFrame;

// Sheet frames by name, loaded from property lists in the texture-packer format
// (a "frames" dictionary: format 0 with x/y/width/height, 1 and 2 with
// frame/offset/rotated/sourceSize, 3 with textureRect/spriteOffset/textureRotated/
// spriteSourceSize and aliases); "metadata.textureFileName" names the picture,
// relative to the list's folder. A malformed list or one whose picture is missing
// is logged and adds nothing; a missing frame is logged once by name.
//
// A purge (removeSpriteFrames) drops only the cache's own references: sprites
// and animations keep the frames they hold. The cache remembers which sheet each
// name came from, so a frame asked for by name after a purge is found by reading
// its sheet again; a frame added by hand is missing after a purge.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    bool addSpriteFramesWithFile(const std::string& plistPath);
    // Several sheets at once, in order: their pictures are decoded in parallel
    // first, but for those of the sheets named in heldForLater, which are only
    // measured and decoded when first drawn or when a preload hands their pixels over.
    void addSpriteFramesWithFiles(const std::vector<std::string>& plistPaths,
                                  const std::vector<std::string>& heldForLater = {});
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The picture a sheet's list names; empty when the list cannot be read.
    // Safe on any thread: it reads the file and touches no cache.
    static std::string sheetPicturePath(const std::string& plistPath);
    SpriteFrame* spriteFrameByName(const std::string& name);  // null and a log line when absent
    bool hasSpriteFrame(const std::string& name) const;
    void removeSpriteFrames();
    size_t count() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    void addSheetFrame(SpriteFrame* frame, const std::string& name, const std::string& sheet);
    bool rereadSheetOf(const std::string& name);
    void forgetSheetsOfAnotherRoot();
    std::unordered_map<std::string, SpriteFrame*> frames_;
    std::unordered_set<std::string> loadedFiles_;
    // The sheet each name was last read from, kept through purges, for the asset
    // root they lie in (another root forgets them).
    std::unordered_map<std::string, std::string> sheetOfFrame_;
    std::string sheetsRoot_;
    bool rereading_ = false;
    bool measureOnly_ = false;
};

}  // namespace engine

#pragma once
// Packs drawn frames into one picture and writes the property list beside it, in the
// texture-packer format (format 2): a "frames" dictionary with frame, offset, rotated,
// sourceColorRect and sourceSize, and "metadata" naming the picture.
#include <memory>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

struct SheetFrame {
    std::string name;
    std::unique_ptr<Canvas> picture;
};

// Frames are trimmed of transparent borders symmetrically about their centre, so every
// offset is {0,0} and sourceSize keeps the size the screens place them by.
bool writeSheet(const std::string& root, const std::string& plistPath, std::vector<SheetFrame>& frames,
                std::string& error);

bool ensureParentDirectory(const std::string& filePath);

}  // namespace assetgen

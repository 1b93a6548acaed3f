#pragma once
#include <string>

namespace assetgen {

// Writes fntPath (text format) and its glyph page (same name, .png) in a named style.
bool writeBitmapFont(const std::string& root, const std::string& fntPath, const std::string& styleName, std::string& error);

}  // namespace assetgen

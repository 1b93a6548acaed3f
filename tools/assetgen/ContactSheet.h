#pragma once
#include <string>

namespace assetgen {

// A picture of a sample of the tree (pictures and sheet pages) with their names, for a
// person to look over.
bool writeContactSheet(const std::string& root, const std::string& path, std::string& error);

}  // namespace assetgen

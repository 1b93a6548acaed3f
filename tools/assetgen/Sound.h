#pragma once
#include <string>

namespace assetgen {

// Synthesizes the named effect or music track and writes it as MP3 under root.
bool writeSound(const std::string& root, const std::string& path, const std::string& recipe, bool isMusic, std::string& error);

}  // namespace assetgen

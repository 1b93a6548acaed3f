#pragma once
#include <string>
#include <vector>

// Names with a number in them, as pictures, frames and text keys are numbered:
// numbered("SceneUpgrade/TikoIcon/%d.png", 52), numberedNames("%02deffect_120.png", 1, 4).
std::string numbered(const char* format, int n);
std::vector<std::string> numberedNames(const char* format, int first, int last);

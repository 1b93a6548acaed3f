#pragma once
// The assets the animation catalogue names: every dance motion sheet (normal and gold),
// the menu mascot sheet, the book preview images and the effect sheets.
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Job {
    std::string name;  // what it makes, for messages
    std::function<bool(const std::string& root, std::string& error)> run;
};

// Frame sizes the screens place these frames by.
constexpr int kDancerWidth = 270, kDancerHeight = 380;
constexpr int kMascotWidth = 360, kMascotHeight = 440;
// The book's two dancers stand on its light bar, under the coin bar.
constexpr int kPreviewWidth = 130, kPreviewHeight = 120;

void addCatalogueJobs(std::vector<Job>& jobs);

}  // namespace assetgen

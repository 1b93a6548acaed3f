#pragma once
// The drawings the manifest names: each makes one picture from its arguments.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Manifest.h"

namespace assetgen {

using Drawer = std::function<void(Canvas&, const ManifestEntry&)>;

// Every drawer by name; UI pieces and scenery register themselves in their files.
std::map<std::string, Drawer>& drawers();
void registerUiDrawers();
void registerSceneDrawers();

// Helpers shared by the drawing files.
std::string arg(const ManifestEntry& e, size_t i, const std::string& fallback = "");
double argNumber(const ManifestEntry& e, size_t i, double fallback = 0);
// Progress of an animation frame "n of count" (n from 1) as 0 … (count-1)/count.
double frameTime(const ManifestEntry& e, size_t nIndex, size_t countIndex);

// Pieces several drawings use.
void drawPanel(cairo_t* cr, double x, double y, double w, double h, const Rgba& colour, double radius);
void drawButton(Canvas& c, const Rgba& colour, const std::string& caption, bool pressed);
void drawCoin(cairo_t* cr, double cx, double cy, double r);
void drawGameIcon(cairo_t* cr, const std::string& kind, double cx, double cy, double size, bool pressed);
// `letter`: the level's letter in the lower right corner.
void drawItem(cairo_t* cr, const std::string& kind, int level, double cx, double cy, double size, bool letter = true);
void drawSparkle(cairo_t* cr, double cx, double cy, double r, const Rgba& c);
TextStyle captionStyle(double size, const Rgba& fill);

// Language of a localised folder ("localizedImg/JP/x.png" -> "JP"; Korean has none).
std::string languageFolder(const std::string& path);
std::string pangoLanguage(const std::string& folder);

}  // namespace assetgen

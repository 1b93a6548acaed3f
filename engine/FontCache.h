#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

struct _TTF_Font;

namespace engine {

// TrueType faces by file and pixel size, opened once through SDL_ttf, and the
// list of fallback fonts that supply glyphs a label's own font lacks.
// A font path is asset-relative ("fonts/NanumGothicExtraBold.ttf"); an absolute
// path, as code may set for system fonts, is used as it stands.
class FontCache {
public:
    static FontCache* getInstance();

    // Null when the file is missing or not a font; logged once by name.
    _TTF_Font* font(const std::string& path, int pixelSize);
    bool hasGlyph(_TTF_Font* font, char32_t cp) const;

    // An empty list (the default) means every .ttf/.ttc/.otf under "fonts/fallback/"
    // of the asset root, in name order.
    void setFallbackFonts(const std::vector<std::string>& paths);
    std::vector<std::string> getFallbackFonts();

    // Closes every face; the next use opens them again.
    void purge();

private:
    FontCache();
    std::string resolve(const std::string& path) const;

    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    std::vector<std::string> fallbackByCode_;
    std::vector<std::string> fallbackFromAssets_;
    std::string fallbackScannedRoot_;
    bool scanned_ = false;
};

}  // namespace engine

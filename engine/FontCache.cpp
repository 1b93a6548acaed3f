/*
 * Opens SDL_ttf faces on demand and keeps them by path and pixel size until a purge. A path is
 * first turned into a file, through FileUtils for asset names or a plain stat for absolute ones,
 * and then opened. Fallback fonts come from the list set in code or, when that is empty, from a
 * directory scan that is reused until the asset root changes or a purge happens.
 */
#include "engine/FontCache.h"

#include <SDL_ttf.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

const char* const kFallbackDir = "fonts/fallback/";

// Case is matched only as all lower or all upper, so "a.Ttf" is passed over. The strict size test
// also rejects a name that is nothing but an extension.
bool hasFontExtension(const std::string& name) {
    static const char* const extensions[] = {".ttf", ".ttc", ".otf", ".TTF", ".TTC", ".OTF"};
    return std::any_of(std::begin(extensions), std::end(extensions), [&](const char* ext) {
        size_t n = std::char_traits<char>::length(ext);
        return name.size() > n && name.compare(name.size() - n, n, ext) == 0;
    });
}

bool isRegularFontFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> listFonts(const std::string& absoluteDir) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(absoluteDir.c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name[0] != '.' && hasFontExtension(name)) names.push_back(name);
    }
    ::closedir(dir);
    // readdir gives no fixed order; sorting keeps the fallback order the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

FontCache* FontCache::getInstance() {
    static FontCache* instance = new FontCache();
    return instance;
}

FontCache::FontCache() {
    if (!TTF_WasInit() && TTF_Init() != 0) log("FontCache: TTF_Init failed: %s", TTF_GetError());
    // The instance is never deleted, so the captured pointer stays good for as long as the purger
    // may be called.
    Director::getInstance()->addCachePurger([this] { purge(); });
}

std::string FontCache::resolve(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return isRegularFontFile(path) ? path : "";
    return FileUtils::getInstance()->fullPathForFilename(path);
}

// The cache owns the returned face. purge() closes it, so a pointer kept across a purge dangles
// and must be asked for again.
_TTF_Font* FontCache::font(const std::string& path, int pixelSize) {
    auto key = std::make_pair(path, pixelSize);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;

    TTF_Font* opened = nullptr;
    std::string full = resolve(path);
    if (full.empty()) {
        reportMissingAsset("font", path);
    } else if (!(opened = TTF_OpenFont(full.c_str(), pixelSize))) {
        // Every size of a bad file fails alike: say so once for the file.
        static std::set<std::string> reported;
        if (reported.insert(full).second) log("FontCache: cannot read font %s: %s", path.c_str(), TTF_GetError());
        reportMissingAsset("font", path);
    } else {
        TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    }
    // Null is stored too: a font that failed is not looked up or reported again at this size until
    // a purge.
    fonts_[key] = opened;
    return opened;
}

bool FontCache::hasGlyph(_TTF_Font* font, char32_t cp) const {
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)) != 0;
}

void FontCache::setFallbackFonts(const std::vector<std::string>& paths) { fallbackByCode_ = paths; }

std::vector<std::string> FontCache::getFallbackFonts() {
    if (!fallbackByCode_.empty()) return fallbackByCode_;
    const std::string& root = FileUtils::getInstance()->getAssetRoot();
    if (!scanned_ || fallbackScannedRoot_ != root) {
        fallbackFromAssets_.clear();
        // Names are stored relative to the asset root, so font() can resolve them as it does other
        // asset paths.
        for (const std::string& name : listFonts(root + kFallbackDir)) fallbackFromAssets_.push_back(kFallbackDir + name);
        if (fallbackFromAssets_.empty()) log("FontCache: no fallback fonts under %s%s", root.c_str(), kFallbackDir);
        fallbackScannedRoot_ = root;
        scanned_ = true;
    }
    return fallbackFromAssets_;
}

void FontCache::purge() {
    for (auto& entry : fonts_)
        if (entry.second) TTF_CloseFont(entry.second);
    fonts_.clear();
    // Forces a new directory scan even when the root is unchanged.
    scanned_ = false;
}

}  // namespace engine

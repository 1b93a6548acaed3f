/*
 * Packs drawn frames into one PNG and writes the property list that locates them in it. Each frame
 * is trimmed, hashed and compared with the earlier ones, so a repeated picture is stored once and
 * its entry points at the first copy. The distinct frames are then laid out on shelves, copied to
 * a canvas and saved before the list is written. One Placed record per input frame carries the
 * crop and position through these steps.
 */
#include "tools/assetgen/Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

#include "tools/assetgen/Manifest.h"

namespace assetgen {

namespace {

// The frame pointer refers into the caller's vector, which must not change while sheets are
// packed. sameAs is an index because the vector of records may reallocate while it grows.
struct Placed {
    const SheetFrame* frame;
    int cropX, cropY, w, h;  // the kept part of the frame
    int x = 0, y = 0;        // where it sits in the sheet
    int sameAs = -1;         // index of an identical frame whose pixels it shares
};

// Mixes the size and every pixel byte into a 64-bit key. Different pictures may still share a key,
// so a match only nominates candidates for samePixels.
uint64_t pictureHash(const Canvas& c) {
    cairo_surface_flush(c.surface());
    const unsigned char* data = cairo_image_surface_get_data(c.surface());
    size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(c.surface())) * c.h;
    uint64_t h = 1469598103934665603ull ^ (static_cast<uint64_t>(c.w) << 32 | static_cast<uint64_t>(c.h));
    for (size_t i = 0; i < bytes; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// Reads the pixel memory without flushing, which works because writeSheet hashes both pictures
// first and pictureHash flushes them.
bool samePixels(const Canvas& a, const Canvas& b) {
    if (a.w != b.w || a.h != b.h) return false;
    size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(a.surface())) * a.h;
    return std::memcmp(cairo_image_surface_get_data(a.surface()), cairo_image_surface_get_data(b.surface()), bytes) == 0;
}

// Largest symmetric margins that hold only transparent pixels.
void symmetricTrim(const Canvas& c, int& marginX, int& marginY) {
    cairo_surface_flush(c.surface());
    const unsigned char* data = cairo_image_surface_get_data(c.surface());
    int stride = cairo_image_surface_get_stride(c.surface());
    int left = c.w, right = -1, top = c.h, bottom = -1;
    for (int y = 0; y < c.h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < c.w; ++x) {
            // Cairo's ARGB32 keeps alpha in the top eight bits of each word. An alpha of 1 still
            // counts as empty, so barely visible specks don't widen the crop.
            if ((row[x] >> 24) > 1) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // A width of 64 gives a margin of 31 and keeps 2 pixels, so an empty frame still has a valid
    // rectangle.
    if (right < 0) {  // nothing drawn: keep a small transparent centre
        marginX = std::max(0, c.w / 2 - 1);
        marginY = std::max(0, c.h / 2 - 1);
        return;
    }
    // The smaller side decides, less one pixel kept as a border. With width 100 and drawn columns
    // 10 to 79, the free sides are 10 and 20, so the margin is 9 and columns 9 to 90 remain, still
    // centred.
    marginX = std::max(0, std::min(left, c.w - 1 - right) - 1);
    marginY = std::max(0, std::min(top, c.h - 1 - bottom) - 1);
}

std::string sizeText(int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; }
std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) + "}}";
}

std::string fileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Creates each missing folder from the outside in: "out/a/b.png" makes "out", then "out/a". The
// last part is taken as the file name. EEXIST is accepted because something else may create the
// folder between the two calls.
bool ensureParentDirectory(const std::string& filePath) {
    for (size_t i = 1; i < filePath.size(); ++i) {
        if (filePath[i] != '/') continue;
        std::string dir = filePath.substr(0, i);
        struct stat st;
        if (stat(dir.c_str(), &st) != 0 && mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool writeSheet(const std::string& root, const std::string& plistPath, std::vector<SheetFrame>& frames,
                std::string& error) {
    std::vector<Placed> placed;
    std::multimap<uint64_t, int> byHash;
    long area = 0;
    int widest = 0;
    for (const SheetFrame& f : frames) {
        int mx = 0, my = 0;
        symmetricTrim(*f.picture, mx, my);
        Placed p{&f, mx, my, f.picture->w - 2 * mx, f.picture->h - 2 * my};
        uint64_t hash = pictureHash(*f.picture);
        auto range = byHash.equal_range(hash);
        // Only first copies enter byHash, so sameAs always leads straight to a frame with its own
        // place, never to another duplicate.
        for (auto it = range.first; it != range.second && p.sameAs < 0; ++it)
            if (samePixels(*placed[it->second].frame->picture, *f.picture)) p.sameAs = it->second;
        if (p.sameAs < 0) {
            byHash.emplace(hash, static_cast<int>(placed.size()));
            area += static_cast<long>(p.w + 2) * (p.h + 2);
            widest = std::max(widest, p.w + 2);
        }
        placed.push_back(p);
    }
    // Shelves of frames sorted by height, in a roughly square sheet.
    int sheetW = std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area) * 1.1))));
    sheetW = std::min(std::max(sheetW, widest), 8192);
    std::vector<Placed*> order;
    for (Placed& p : placed)
        if (p.sameAs < 0) order.push_back(&p);
    // With the tallest first, the first frame of a shelf sets its height. The stable sort keeps
    // equal heights in input order, so the same input gives the same layout. From here on placed
    // must not grow, since order points into it.
    std::stable_sort(order.begin(), order.end(), [](const Placed* a, const Placed* b) { return a->h > b->h; });
    int x = 0, y = 0, shelf = 0, usedW = 0;
    for (Placed* p : order) {
        if (x + p->w + 2 > sheetW) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        p->x = x + 1;
        p->y = y + 1;
        x += p->w + 2;
        usedW = std::max(usedW, x);
        shelf = std::max(shelf, p->h + 2);
    }
    int sheetH = std::max(1, y + shelf);
    for (Placed& p : placed)
        if (p.sameAs >= 0) {
            p.x = placed[p.sameAs].x;
            p.y = placed[p.sameAs].y;
        }
    Canvas sheet(std::max(1, usedW), sheetH);
    for (const Placed& p : placed) {
        if (p.sameAs >= 0) continue;
        cairo_save(sheet.cr);
        cairo_rectangle(sheet.cr, p.x, p.y, p.w, p.h);
        cairo_clip(sheet.cr);
        // Shifting the source by the crop puts the first kept pixel at (p.x, p.y), and the clip
        // keeps the trimmed rest off the neighbours. The SOURCE operator copies alpha as it is
        // instead of blending.
        cairo_set_source_surface(sheet.cr, p.frame->picture->surface(), p.x - p.cropX, p.y - p.cropY);
        cairo_set_operator(sheet.cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(sheet.cr);
        cairo_restore(sheet.cr);
    }
    std::string texturePath = sheetTexturePath(plistPath);
    std::string fullTexture = root + "/" + texturePath;
    if (!ensureParentDirectory(fullTexture) || !sheet.savePng(fullTexture)) {
        error = "cannot write " + fullTexture;
        return false;
    }

    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    // Duplicates get their own entry under their own name, with the rectangle of the first copy.
    for (const Placed& p : placed) {
        out << "\t\t<key>" << p.frame->name << "</key>\n\t\t<dict>\n"
            << "\t\t\t<key>frame</key>\n\t\t\t<string>" << rectText(p.x, p.y, p.w, p.h) << "</string>\n"
            << "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
            << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
            << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>" << rectText(p.cropX, p.cropY, p.w, p.h) << "</string>\n"
            << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>" << sizeText(p.frame->picture->w, p.frame->picture->h)
            << "</string>\n\t\t</dict>\n";
    }
    std::string textureName = fileName(texturePath);
    out << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
        << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
        << "\t\t<key>realTextureFileName</key>\n\t\t<string>" << textureName << "</string>\n"
        << "\t\t<key>size</key>\n\t\t<string>" << sizeText(sheet.w, sheet.h) << "</string>\n"
        << "\t\t<key>textureFileName</key>\n\t\t<string>" << textureName << "</string>\n"
        << "\t</dict>\n</dict>\n</plist>\n";
    std::string fullPlist = root + "/" + plistPath;
    std::ofstream file(fullPlist, std::ios::binary);
    file << out.str();
    if (!file) {
        error = "cannot write " + fullPlist;
        return false;
    }
    return true;
}

}  // namespace assetgen

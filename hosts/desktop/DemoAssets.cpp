/*
 * Draws the demo's pictures, sprite sheet and bitmap font in memory, writes them to a new temp dir
 * and makes that dir the asset root. Order matters in prepare(): the old root is read first,
 * because the fonts are taken from it, and the switch comes last. The destructor puts the old root
 * back and removes the dir. Failures are logged, and the caller may carry on with whatever was
 * made.
 */
#include "hosts/desktop/DemoAssets.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "hosts/desktop/Painter.h"

namespace fs = std::filesystem;
using engine::Image;
using engine::log;

namespace {

// The bitmap font's glyphs, 5x7 cells drawn 4 pixels to a cell.
struct Glyph {
    char ch;
    const char* rows[7];
};
// Each glyph needs seven strings of five characters, top row first, as writeDigits indexes them
// without checks; '#' is a filled cell. A character missing here is missing from the font, apart
// from the space that writeDigits adds.
const Glyph kGlyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {',', {".....", ".....", ".....", ".....", "..##.", "..#..", ".#..."}},
    {':', {".....", "..##.", "..##.", ".....", "..##.", "..##.", "....."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
};
constexpr int kCell = 4;
constexpr int kGlyphW = 5 * kCell, kGlyphH = 7 * kCell;

bool save(const Image& image, const std::string& path) {
    if (image.savePNG(path)) return true;
    log("demo: cannot write %s", path.c_str());
    return false;
}

bool writeText(const std::string& path, const std::string& text) {
    if (engine::FileUtils::writeAtomically(path, text)) return true;
    log("demo: cannot write %s", path.c_str());
    return false;
}

// The mascot in one of four dance poses: arms and feet move, the body bobs.
void drawTiko(Painter& p, float ox, float oy, int pose) {
    // Left and right arm of each pose, in degrees from straight up, positive leaning right. With y
    // growing downwards, -40 puts the hand about 22 pixels left of the shoulder and 26 above it;
    // -140 puts it as far below.
    static const float armAngles[4][2] = {{-40, 40}, {-100, 20}, {-140, 140}, {-20, 100}};
    // Odd poses sit 6 pixels lower. The feet stay at oy + 146, so the legs shorten and the mascot
    // seems to dip rather than slide.
    float bob = (pose % 2) * 6.0f;
    float cx = ox + 60, cy = oy + 70 + bob;
    // Legs and arms are drawn before the body so that it covers their inner ends. Pose 1 steps out
    // with the left foot, pose 3 with the right.
    p.line(cx - 18, cy + 40, cx - 28 - (pose == 1 ? 10 : 0), oy + 146, 12, 0x7A3E12FF);
    p.line(cx + 18, cy + 40, cx + 28 + (pose == 3 ? 10 : 0), oy + 146, 12, 0x7A3E12FF);
    for (int side = 0; side < 2; ++side) {
        float a = armAngles[pose][side] * 3.14159265f / 180;
        float sx = cx + (side ? 34 : -34), sy = cy + 6;
        p.line(sx, sy, sx + std::sin(a) * 34 * (side ? 1 : 1), sy - std::cos(a) * 34, 10, 0xE0762BFF);
    }
    p.ellipse(cx, cy + 12, 40, 44, 0xF39A3CFF);
    p.ellipse(cx, cy + 22, 24, 24, 0xFFE2B8FF);
    p.disc(cx, cy - 30, 30, 0xF39A3CFF);
    p.disc(cx - 11, cy - 34, 7, 0xFFFFFFFF);
    p.disc(cx + 11, cy - 34, 7, 0xFFFFFFFF);
    p.disc(cx - 10 + (pose % 2) * 2, cy - 33, 3.5f, 0x222222FF);
    p.disc(cx + 12 + (pose % 2) * 2, cy - 33, 3.5f, 0x222222FF);
    p.line(cx - 8, cy - 18, cx + 8, cy - 18, 4, 0x7A3E12FF);
    p.disc(cx - 24, cy - 54, 9, 0xF39A3CFF);
    p.disc(cx + 24, cy - 54, 9, 0xF39A3CFF);
}

// Earlier candidates win; an empty result means none exists, which placeFonts tests for.
std::string firstExisting(const std::vector<std::string>& candidates) {
    for (const std::string& path : candidates)
        if (fs::exists(path)) return path;
    return "";
}

}  // namespace

DemoAssets::~DemoAssets() {
    // root_ is set only once the temp dir exists, so after a failed prepare() the asset root was
    // not changed and there is nothing to undo.
    if (root_.empty()) return;
    // The root is put back before the dir goes, so that FileUtils is not left pointing at a
    // deleted one.
    engine::FileUtils::getInstance()->setAssetRoot(previousRoot_);
    // The error_code overload reports failure instead of throwing, which a destructor must not do.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

bool DemoAssets::prepare() {
    std::error_code noTemp;
    fs::path temp = fs::temp_directory_path(noTemp);
    std::string pattern = (temp / "zibbo-demo-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer;
    // afterwards pattern holds the real name of the new dir.
    if (noTemp || !mkdtemp(pattern.data())) {
        log("demo: cannot make a temp dir for the demo pictures");
        return false;
    }
    // The slash is needed because paths are made by plain joining, as in root_ + kTile.
    root_ = pattern + "/";
    std::error_code error;
    fs::create_directories(root_ + "demo", error);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Read before the switch below: placeFonts looks for the generated fonts under it and the
    // destructor restores it.
    previousRoot_ = files->getAssetRoot();
    placeFonts();
    // The chain stops at the first failure, so later files are then not written. The root is
    // switched all the same, to let the demo use those that were.
    bool ok = writePictures() && writeSheet() && writeDigits();
    files->setAssetRoot(root_);
    return ok;
}

bool DemoAssets::writePictures() {
    // Only 8 pixels wide, since the colour changes just from top to bottom; DemoScene stretches it
    // over the canvas.
    Image backdrop(8, 256);
    Painter(backdrop).verticalGradient(0x3B1E6BFF, 0xE8628CFF);
    // White and light grey, so that the tint a sprite sets decides the colour.
    Image tile(96, 96);
    Painter t(tile);
    t.roundRect(2, 2, 92, 92, 20, 0xFFFFFFFF);
    t.roundRect(12, 12, 72, 72, 14, 0xDDDDDDFF);
    t.disc(48, 48, 18, 0xFFFFFFFF);
    Image ball(64, 64);
    Painter b(ball);
    b.disc(32, 32, 30, 0xFFC83DFF);
    b.disc(24, 22, 9, 0xFFF3C4FF);
    Image button(260, 96), pressed(260, 96);
    Painter(button).roundRect(0, 0, 260, 96, 40, 0x1F8A4CFF);
    Painter(button).roundRect(6, 6, 248, 78, 34, 0x39C16EFF);
    Painter(pressed).roundRect(0, 0, 260, 96, 40, 0x166A39FF);
    // The pressed face is darker and starts at 12 instead of 6, so the rim below it shrinks from
    // 12 pixels to 6 and the button looks pushed in. Both pictures share one size, so nothing
    // jumps when they swap.
    Painter(pressed).roundRect(6, 12, 248, 78, 34, 0x2A9A56FF);
    return save(backdrop, root_ + kBackdrop) && save(tile, root_ + kTile) && save(ball, root_ + kBall) &&
           save(button, root_ + kButton) && save(pressed, root_ + kButtonPressed);
}

// A texture-packer sheet (format 2) of four 120x150 poses; the third is stored
// rotated, as packers do to save room.
bool DemoAssets::writeSheet() {
    const int w = 120, h = 150;
    // Three upright frames and one lying on its side: 3 * 120 + 150 = 510 wide, and 150 high for
    // the taller kind.
    Image sheet(3 * w + h, w > h ? w : h);
    for (int pose = 0; pose < kSheetFrames; ++pose) {
        Image frame(w, h);
        Painter p(frame);
        drawTiko(p, 0, 0, pose);
        // The frame's top left pixel (0, 0) lands at (509, 0) and its bottom left (0, 149) at
        // (360, 0), so it fills a block 150 wide and 120 high.
        if (pose == 2) {
            // 90° clockwise: the frame's left column becomes the stored top row.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) sheet.setPixel(3 * w + (h - 1 - y), x, frame.pixel(x, y));
        } else {
            // The rotated pose is at the far end, so the last pose moves up into the third slot,
            // at x 240.
            int slot = pose == 3 ? 2 : pose;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) sheet.setPixel(slot * w + x, y, frame.pixel(x, y));
        }
    }
    std::string frames;
    // Left edge of each pose in the sheet, 0, 120, 360 and 240; it must match where the loop above
    // put the pixels.
    const int xs[kSheetFrames] = {0, w, 3 * w, 2 * w};
    for (int pose = 0; pose < kSheetFrames; ++pose) {
        char entry[512];
        // The size is given as 120x150 even for the rotated pose; the rotated flag tells the
        // reader that the stored block has its sides swapped. Names count from 1, as DemoScene
        // asks for them.
        std::snprintf(entry, sizeof entry,
                      "<key>tiko_%d.png</key><dict><key>frame</key><string>{{%d,0},{%d,%d}}</string>"
                      "<key>offset</key><string>{0,0}</string><key>rotated</key><%s/>"
                      "<key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>"
                      "<key>sourceSize</key><string>{%d,%d}</string></dict>\n",
                      pose + 1, xs[pose], w, h, pose == 2 ? "true" : "false", w, h, w, h);
        frames += entry;
    }
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict><key>frames</key><dict>\n" +
        frames +
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>tiko.png</string></dict></dict></plist>\n";
    // The plist names its texture without a folder, so the picture is written beside it.
    return save(sheet, root_ + "demo/tiko.png") && writeText(root_ + kSheet, plist);
}

bool DemoAssets::writeDigits() {
    const int count = int(sizeof kGlyphs / sizeof kGlyphs[0]);
    const int pad = 2;
    // The 19 glyphs take 22 pixels each, 20 of picture and 2 of gap, which makes a page 418 wide
    // and 32 high. The gap keeps a neighbour's edge from showing when the texture is smoothed.
    Image page(count * (kGlyphW + pad), kGlyphH + 2 * pad);
    std::string chars;
    for (int i = 0; i < count; ++i) {
        int gx = i * (kGlyphW + pad);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (kGlyphs[i].rows[row][col] == '#')
                    page.fillRect(gx + col * kCell, pad + row * kCell, kCell, kCell, 0xFFFFFFFF);
        char line[160];
        // The id is the character code, so '0' is written as 48. The advance of 24 leaves one
        // cell, 4 pixels, between characters.
        std::snprintf(line, sizeof line,
                      "char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=2 xadvance=%d page=0 chnl=15\n",
                      int(kGlyphs[i].ch), gx, pad, kGlyphW, kGlyphH, kGlyphW + 4);
        chars += line;
    }
    char head[400];
    // The count is one more than the table's, for the space appended below, which has no picture
    // and only moves the pen 16 pixels.
    std::snprintf(head, sizeof head,
                  "info face=\"DemoDigits\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 "
                  "aa=1 padding=0,0,0,0 spacing=1,1\n"
                  "common lineHeight=34 base=30 scaleW=%d scaleH=%d pages=1 packed=0\n"
                  "page id=0 file=\"digits.png\"\nchars count=%d\n",
                  page.width(), page.height(), count + 1);
    std::string fnt = std::string(head) + chars +
                      "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=16 page=0 chnl=15\n";
    return save(page, root_ + "demo/digits.png") && writeText(root_ + kDigits, fnt);
}

namespace {

// The asset root refuses links that lead out of it, so the fonts are placed in
// it: a hard link where the file system allows one, else a copy.
void placeFile(const std::string& source, const std::string& target) {
    std::error_code error;
    fs::create_directories(fs::path(target).parent_path(), error);
    // Success clears error, so a complaint from create_directories does not linger; if the folder
    // really is missing, the link fails too.
    fs::create_hard_link(source, target, error);
    if (!error) return;
    // Hard links cannot cross file systems, as when the temp dir is on a mount of its own, so the
    // copy covers that case.
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    if (error) log("demo: cannot place %s: %s", source.c_str(), error.message().c_str());
}

}  // namespace

void DemoAssets::placeFonts() {
    std::error_code error;
    std::string generated = previousRoot_ + "fonts";
    // This one font stands for the whole generated tree: if it is there, everything under fonts/
    // is placed and the system is not searched.
    if (fs::exists(generated + "/NanumGothicExtraBold.ttf")) {
        // The path relative to the tree is kept, so fallback/x.ttf ends up as fonts/fallback/x.ttf
        // under the new root.
        for (const auto& entry : fs::recursive_directory_iterator(generated, error))
            if (entry.is_regular_file())
                placeFile(entry.path().string(), root_ + "fonts/" + fs::relative(entry.path(), generated).string());
        return;
    }
    // No generated tree yet: the same families from the system.
    fs::create_directories(root_ + "fonts/fallback", error);
    struct Source {
        const char* name;
        std::vector<std::string> candidates;
    };
    // Target name, then candidates in order of preference. The file found is placed under the
    // target name even if it is another family, because the labels ask for that name.
    const Source sources[] = {
        {kFont,
         {"/usr/share/fonts/truetype/nanum/NanumGothicExtraBold.ttf", "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
        {"fonts/fallback/NotoSansCJK-Bold.ttc", {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"}},
        {"fonts/fallback/Loma-Bold.ttf", {"/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf"}},
        {"fonts/fallback/DejaVuSans-Bold.ttf", {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
    };
    for (const Source& link : sources) {
        std::string source = firstExisting(link.candidates);
        if (source.empty()) {
            // A missing font is skipped and the remaining ones are still placed.
            log("demo: no system font for %s", link.name);
            continue;
        }
        placeFile(source, root_ + link.name);
    }
}

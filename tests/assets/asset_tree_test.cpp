// The generated asset tree holds every name the code can ask for: the animation
// catalogue's frames and the manifest's pictures, sheets, fonts and sounds, at the sizes
// the layouts rely on.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "data/SpriteCatalogue.h"
#include "tools/assetgen/Manifest.h"

namespace {

// Manifest and catalogue paths are relative to this folder, so the helpers below join them on with
// a slash.
const std::string kRoot = ZIBBO_DEFAULT_ASSET_DIR;

// The mode is read only after stat succeeds, so an absent path is false without touching an
// unfilled struct. A directory of that name is false too.
bool fileExists(const std::string& relative) {
    struct stat st;
    return stat((kRoot + "/" + relative).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Width and height from a PNG's header; false when the file is no PNG.
bool pngSize(const std::string& relative, int& w, int& h) {
    std::ifstream in(kRoot + "/" + relative, std::ios::binary);
    // Twenty-four bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then 4 each for width and height. A shorter file fails the read and leaves w and h as
    // the caller set them.
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    for (int i = 0; i < 8; ++i)
        if (head[i] != kSignature[i]) return false;
    // PNG stores numbers with the high byte first: bytes 0, 0, 2, 208 give 2 * 256 + 208 = 720.
    w = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
    h = head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
    return true;
}

// The rectangle is where the frame lies in the texture. The source size is kept apart from it, and
// that is what the size checks compare.
struct SheetFrameInfo {
    int x, y, w, h;
    int sourceW, sourceH;
};

struct Sheet {
    // Turns true only once the whole plist has been read, so callers check it before they use the
    // texture or the frames.
    bool loaded = false;
    std::string texture;
    std::map<std::string, SheetFrameInfo> frames;
};

// The result counts converted numbers: "{506,285}" gives 2. Empty text converts nothing, so a
// missing plist value fails here.
bool parsePair(const std::string& text, int& a, int& b) {
    return std::sscanf(text.c_str(), "{%d,%d}", &a, &b) == 2;
}

bool parseRect(const std::string& text, SheetFrameInfo& f) {
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h) == 4;
}

// A plist dictionary is a flat run of siblings, a key and then its value, so the value is the node
// after the matching key. A missing key gives an empty node. pugixml lets that be searched and
// read as empty text, so lookups can be chained without a check between them.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling())
        if (std::string(n.name()) == "key" && std::string(n.text().get()) == key) return n.next_sibling();
    return {};
}

Sheet loadSheet(const std::string& plist) {
    Sheet sheet;
    pugi::xml_document doc;
    if (!doc.load_file((kRoot + "/" + plist).c_str())) return sheet;
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = valueOf(root, "frames");
    pugi::xml_node meta = valueOf(root, "metadata");
    std::string textureName = valueOf(meta, "textureFileName").text().get();
    // The sheet is returned here with loaded still false, as it is for a file that won't parse.
    if (!frames || textureName.empty()) return sheet;
    // The texture is named relative to its plist, so the plist's folder goes in front: "a/b.plist"
    // naming "b.png" gives "a/b.png". With no slash, npos + 1 wraps to 0 and the prefix is empty.
    sheet.texture = plist.substr(0, plist.rfind('/') + 1) + textureName;
    for (pugi::xml_node n = frames.first_child(); n; n = n.next_sibling()) {
        // Values are siblings of the keys, so they are stepped over here and reached from their
        // key.
        if (std::string(n.name()) != "key") continue;
        pugi::xml_node dict = n.next_sibling();
        SheetFrameInfo f{};
        // One malformed frame gives up the whole sheet: loaded stays false although earlier frames
        // are already in the map.
        if (!parseRect(valueOf(dict, "frame").text().get(), f) ||
            !parsePair(valueOf(dict, "sourceSize").text().get(), f.sourceW, f.sourceH))
            return sheet;
        sheet.frames[n.text().get()] = f;
    }
    sheet.loaded = true;
    return sheet;
}

// Fails on a missing sheet, a frame outside its texture or a missing frame name.
void expectSheetHolds(const std::string& plist, const std::vector<std::string>& names, int width = 0, int height = 0) {
    SCOPED_TRACE(plist);
    Sheet sheet = loadSheet(plist);
    // A fatal check in a helper returns from the helper alone, so the calling test goes on to its
    // next sheet.
    ASSERT_TRUE(sheet.loaded) << "missing or unreadable sheet";
    int tw = 0, th = 0;
    ASSERT_TRUE(pngSize(sheet.texture, tw, th)) << "missing texture " << sheet.texture;
    for (const auto& entry : sheet.frames) {
        const SheetFrameInfo& f = entry.second;
        // Touching the far edge is allowed: x 100 with w 28 fits a texture 128 wide.
        EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.w <= tw && f.y + f.h <= th) << entry.first << " lies outside the texture";
    }
    for (const std::string& name : names) {
        auto found = sheet.frames.find(name);
        if (found == sheet.frames.end()) {
            ADD_FAILURE() << "missing frame " << name;
            // The failure above doesn't stop the loop, so this keeps the end iterator from being
            // read below.
            continue;
        }
        // The default width of 0 checks names alone.
        if (width > 0) {
            EXPECT_EQ(found->second.sourceW, width) << name;
            EXPECT_EQ(found->second.sourceH, height) << name;
        }
    }
}

// The static is filled on the first call and shared by the tests after it, so the manifest is
// parsed once per run. It comes from the source tree, while the files it lists are looked up under
// kRoot.
const assetgen::Manifest& manifest() {
    static const assetgen::Manifest m = assetgen::loadManifest(std::string(ZIBBO_TEST_SOURCE_DIR) + "/tools/assetgen/manifest.txt");
    return m;
}

TEST(AssetTree, ManifestReadsCleanly) {
    // The message is built only when the check fails, which means there is an error, so front()
    // never meets an empty list.
    EXPECT_TRUE(manifest().errors.empty()) << manifest().errors.front();
    // The tests below loop over these lists and would pass on empty ones; the minimum counts rule
    // that out.
    EXPECT_GT(manifest().files.size(), 900u);
    EXPECT_GE(manifest().sheets.size(), 9u);
}

TEST(AssetTree, EveryManifestFileExistsAtItsSize) {
    std::set<std::string> seen;
    for (const assetgen::ManifestEntry& e : manifest().files) {
        EXPECT_TRUE(seen.insert(e.path).second) << e.path << " is listed twice";
        // A width of 0 marks an entry with no picture size to compare, so being there is enough.
        if (e.width == 0) {
            EXPECT_TRUE(fileExists(e.path)) << "missing " << e.path;
            continue;
        }
        int w = 0, h = 0;
        if (!pngSize(e.path, w, h)) {
            ADD_FAILURE() << "missing picture " << e.path;
            continue;
        }
        EXPECT_EQ(w, e.width) << e.path;
        EXPECT_EQ(h, e.height) << e.path;
    }
}

TEST(AssetTree, EveryManifestSheetHoldsItsFrames) {
    for (const assetgen::ManifestSheet& s : manifest().sheets) {
        Sheet sheet = loadSheet(s.path);
        // Fatal in the test body itself: an unreadable sheet ends this test and later sheets go
        // unchecked.
        ASSERT_TRUE(sheet.loaded) << s.path;
        for (const assetgen::ManifestEntry& f : s.frames) {
            auto found = sheet.frames.find(f.path);
            if (found == sheet.frames.end()) {
                ADD_FAILURE() << s.path << " lacks " << f.path;
                continue;
            }
            // The manifest size is held against the source size, not the rectangle in the texture.
            EXPECT_EQ(found->second.sourceW, f.width) << s.path << " " << f.path;
            EXPECT_EQ(found->second.sourceH, f.height) << s.path << " " << f.path;
        }
    }
}

TEST(AssetTree, EveryMotionSheetHoldsItsFrames) {
    for (int id = SpriteCatalogue::kFirstMotionId; id <= SpriteCatalogue::kLastMotionId; ++id)
        for (bool gold : {false, true}) {
            std::vector<std::string> names;
            // Count and names both come from the catalogue, so the sheet must hold at least these
            // frames; extra ones do no harm.
            for (int i = 0; i < SpriteCatalogue::motionSheetFrameCount(id, gold); ++i)
                names.push_back(SpriteCatalogue::motionFrameName(id, gold, i));
            expectSheetHolds(SpriteCatalogue::motionSheet(id, gold), names);
        }
}

TEST(AssetTree, MenuMascotBookPreviewsAndEffects) {
    std::vector<std::string> menu;
    for (int i = 0; i < SpriteCatalogue::menuFrameCount(); ++i) menu.push_back(SpriteCatalogue::menuFrameName(i));
    expectSheetHolds(SpriteCatalogue::menuSheet(), menu);
    for (int i = 0; i < SpriteCatalogue::bookFrameCount(); ++i) {
        // The book's frames are separate files rather than frames of a sheet, so a file check
        // replaces the sheet check.
        EXPECT_TRUE(fileExists(SpriteCatalogue::bookFramePath(i))) << SpriteCatalogue::bookFramePath(i);
        EXPECT_TRUE(fileExists(SpriteCatalogue::bookCatFramePath(i))) << SpriteCatalogue::bookCatFramePath(i);
    }
    for (const SpriteCatalogue::EffectSheet& sheet : SpriteCatalogue::effectSheets())
        expectSheetHolds(sheet.path, SpriteCatalogue::effectSheetFrameNames(sheet));
}

struct FixedSize {
    const char* path;
    int width, height;
};

// Sizes the screens compute with.
const FixedSize kFixedSizes[] = {
    {"ScenePopup/popup_box_m_506x285.png", 506, 285},
    {"SceneGame/game_bar_bg259x26.png", 259, 26},
    {"SceneLoading/1mloading_bg_120.png", 720, 1280},
    {"SceneLoading/2mloading_bg_120.png", 720, 1280},
    {"ScenePoupDanceSkill/game_time_white.png", 640, 79},
    {"ScenePoupDanceSkill/game_time_red.png", 640, 79},
    {"SceneGame/game_btn_1.png", 270, 270},
    {"SceneGame/game_btn_2.png", 270, 270},
    {"SceneGame/game_btn_3.png", 270, 270},
    {"SceneGame/game_btn_4.png", 270, 270},
    {"SceneGame/game_btn_5.png", 270, 270},
};

TEST(AssetTree, PicturesWhoseSizeTheLayoutsUse) {
    for (const FixedSize& f : kFixedSizes) {
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(f.path, w, h)) << f.path;
        EXPECT_EQ(w, f.width) << f.path;
        EXPECT_EQ(h, f.height) << f.path;
    }
    // the clock strips: ten 54-wide digits, then the separators at 554 and 605, 32 wide
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize("ScenePoupDanceSkill/game_time_white.png", w, h));
    // The last separator ends at 605 + 32 = 637, inside the 640 that the table above asks for.
    EXPECT_GE(w, 605 + 32);
    EXPECT_GE(h, 79);
}

TEST(AssetTree, ShadesCoverTheCanvasAtTheirScales) {
    // scaled by canvas / 70: at least 70 points covers any canvas
    for (const char* folder : {"ScenePopupResult", "ScenePopupGameOver", "ScenePopupItemSelect", "ScenePopupResume"}) {
        int w = 0, h = 0;
        std::string path = std::string(folder) + "/pop_shade_bg720x1180.png";
        ASSERT_TRUE(pngSize(path, w, h)) << path;
        // A side of 70 times canvas / 70 is exactly the canvas, whatever its size.
        EXPECT_GE(w, 70) << path;
        EXPECT_GE(h, 70) << path;
    }
    // scaled 18 x 32 about the design centre: covers canvases up to 1080 x 1920
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize("ScenePoupDanceSkill/pop_shade_bg720x1180.png", w, h));
    // 1080 / 18 and 1920 / 32 are both 60, so the picture needs at least 60 points each way.
    EXPECT_GE(w * 18, 1080);
    EXPECT_GE(h * 32, 1920);
}

TEST(AssetTree, ComboBannerFitsTheScreenWhenStretched) {
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize("ScenePopupResult/score_gift_board.png", w, h));
    // 200 points of the width keep their size and the rest is stretched, so there must be
    // something beyond them.
    ASSERT_GT(w, 200);
    // The larger factor sets the limit: a 384-wide board reaches 184 * 2.8220859 + 200, about
    // 719.3, while 385 would pass 722.
    for (double stretch : {1.8220859, 2.8220859}) EXPECT_LE((w - 200) * stretch + 200, 720.0) << stretch;
}

TEST(AssetTree, BitmapFontsHaveTheirPagesAndDigits) {
    for (const assetgen::ManifestEntry& e : manifest().files) {
        if (e.drawer != "bmfont") continue;
        SCOPED_TRACE(e.path);
        std::ifstream in(kRoot + "/" + e.path);
        ASSERT_TRUE(in) << "missing font";
        std::string line, page;
        std::set<int> chars;
        while (std::getline(in, line)) {
            if (line.rfind("page ", 0) == 0) {
                size_t q = line.find("file=\"");
                // From file="digits.png" this takes what lies between the quotes: 6 skips file="
                // and the last quote on the line ends the name.
                page = line.substr(q + 6, line.rfind('"') - q - 6);
            }
            int id = 0;
            // The "chars count=" line doesn't match, since an s stands where the format wants the
            // id.
            if (std::sscanf(line.c_str(), "char id=%d", &id) == 1) chars.insert(id);
        }
        // If no page line was found the path is just the folder, which fileExists rejects.
        EXPECT_TRUE(fileExists(e.path.substr(0, e.path.rfind('/') + 1) + page)) << page;
        // Characters are looked up by their code, '0' as 48. The space at the end of the list is
        // required as well.
        for (char c : std::string("0123456789,%+x ")) EXPECT_TRUE(chars.count(c)) << "lacks '" << c << "'";
    }
}

TEST(AssetTree, SoundsAreMp3) {
    for (const assetgen::ManifestEntry& e : manifest().files) {
        if (e.drawer != "sound" && e.drawer != "music") continue;
        std::ifstream in(kRoot + "/" + e.path, std::ios::binary);
        unsigned char head[3] = {};
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(head), 3)) << e.path;
        bool id3 = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
        // An MP3 without an ID3 tag starts with a frame header, whose first 11 bits are set: all
        // of the first byte and the top three bits of the second. 0xff 0xfb passes.
        bool frameSync = head[0] == 0xff && (head[1] & 0xe0) == 0xe0;
        EXPECT_TRUE(id3 || frameSync) << e.path;
    }
}

long treeBytes(const std::string& dir) {
    long total = 0;
    DIR* d = opendir(dir.c_str());
    if (!d) return 0;
    while (dirent* entry = readdir(d)) {
        std::string name = entry->d_name;
        // Following these two entries would make the recursion endless.
        if (name == "." || name == "..") continue;
        std::string path = dir + "/" + name;
        struct stat st;
        // lstat doesn't follow links, so a link counts by its own size and a linked folder is not
        // entered, which also rules out loops.
        if (lstat(path.c_str(), &st) != 0) continue;
        total += S_ISDIR(st.st_mode) ? treeBytes(path) : st.st_size;
    }
    closedir(d);
    return total;
}

// Decimal megabytes: the file lengths must add up to less than 80,000,000 bytes.
TEST(AssetTree, StaysWithinItsSizeBudget) { EXPECT_LT(treeBytes(kRoot), 80L * 1000 * 1000); }

}  // namespace

/*
 * Answers which sheet, frame name and duration belong to each step of the dance motions, the card
 * book's dance, the menu character and the screen effects. The tables hold durations as short
 * strings; expandDurations turns them into lists that are built on first use and then kept. Frame
 * names carry a number and usually the duration, so one table entry drives both timing and file
 * name, and exceptions are listed apart. Callers count frames from 0 while the numbers in names
 * generally start at 1. Name lookups give an empty string and duration lookups give 0 for a frame
 * that does not exist.
 */
#include "data/SpriteCatalogue.h"

#include <cstdlib>
#include <map>
#include <set>
#include <utility>

namespace {

using Form = SpriteCatalogue::NumberForm;
using Motion = SpriteCatalogue::Motion;

// clang-format off
const Motion kMotions[] = {
    {-5, "SceneGame/danceError.plist", nullptr, nullptr, nullptr, "error", Form::TwoDigits, Form::TwoDigits,
     "40x2 150", nullptr},
    {-4, "SceneDance/basic_rhythm/1/basicRhythm1.plist", nullptr, nullptr, nullptr, "B1", Form::TwoDigits, Form::TwoDigits,
     "80 100 80 100x2 50 80x2 100 80 100x2 80", nullptr},
    {-3, "SceneDance/basic_rhythm/2/basicRhythm2.plist", nullptr, nullptr, nullptr, "B2", Form::TwoDigits, Form::TwoDigits,
     "80 120 80x2 120 80x3 120 80x2 120 80x2", nullptr},
    {-2, "SceneDance/basic_rhythm/3/basicRhythm3.plist", nullptr, nullptr, nullptr, "B3", Form::TwoDigits, Form::TwoDigits,
     "120 70x3 120 70x3 120 70x3 120 70x2", nullptr},
    {-1, "SceneDance/basic_rhythm/4/basicRhythm4.plist", nullptr, nullptr, nullptr, "B4", Form::TwoDigits, Form::TwoDigits,
     "100 70 100 30 100 70 100 30", nullptr},
    {0, nullptr, "Shuffle", "1RR", "RR", "RR", Form::TwoDigits, Form::TwoDigits,
     "50 70 90 50 70 90 50 70 50 90 50x2 90 50x2 90 50x2 90 50 90 50 70 90 50 70 50 90 50x2 90 50x2 90 50x2 90 50 90 50 70 90 50 70 90", nullptr},
    {1, nullptr, "Shuffle", "2TStep", "TStep", "TB", Form::TwoDigits, Form::TwoDigits,
     "50 70 90 50 70 90 50x2 70 50 70 50 70 50 70 50 70x3 50 70 50 70 50 70 50 70 50 70 50 70x3 50 70 50 70 50 70 50 70 50x2 90 50 70 90", nullptr},
    {2, nullptr, "Shuffle", "3Kick", "Kick", "KI", Form::TwoDigits, Form::TwoDigits,
     "50 90x2 50 90x2 50 90x2 50 90x2 50 90 50x2 90 120 50x3 90x2 50 90 50x2 90 120 50x2", nullptr},
    {3, nullptr, "Shuffle", "4Crab", "Crab", "CR", Form::Plain, Form::TwoDigits,
     "50 70x2 50 70x2 50x3 70 50x5 70 50x14 70x2 50x9 70 50x13", nullptr},
    {4, nullptr, "Shuffle", "5Slide", "Slide", "SL", Form::TwoDigits, Form::TwoDigits,
     "100 80 120 50 100 80 120 50 100 80 120 50 100 120 100x2 50x2 100 80 400", nullptr},
    {5, nullptr, "Shuffle", "6Spin", "Spin", "SP", Form::TwoDigits, Form::TwoDigits,
     "50 70 90 50 70 90 50 70 90 50 70 90x2 50 70 50 90 50 70 50 90 50 70 50 90 50 70 50 90x2 50 70 90", nullptr},
    {6, nullptr, "Shuffle", "7Turn", "Turn", "TU", Form::TwoDigits, Form::TwoDigits,
     "50 70 90 50 70 90 50 70 90 50 70 90 120 50 70 50x4 70 90 50 70 90 50 70 90 120 50 70 50x4 70 90", nullptr},
    {7, nullptr, "Shuffle", "8TstepJump", "TStepJump", "TJ", Form::TwoDigits, Form::TwoDigits,
     "80 60x2 100x2 60 80 60x2 80 100 80 60x2 100x2 60 80 60x2 100x2", nullptr},
    {8, nullptr, "Krocha", "9GStep", "GStep", "GS", Form::Plain, Form::Plain,
     "130 40x3 130 40x3 60 130 40x3", nullptr},
    {9, nullptr, "Krocha", "10Bump", "Bump", "BU", Form::Plain, Form::Plain,
     "120 50x14 120 50x2 120 50 120 50x2 120 50x2", nullptr},
    {10, nullptr, "Krocha", "11Twist", "Twist", "TW", Form::Plain, Form::Plain,
     "50x10 70 50x4 70x2 50x4 70x2 50x4 70x2 50x11 70 50x4 70x2 50x4 70x2 50x4 70x2 50", nullptr},
    {11, nullptr, "Krocha", "12Circle", "Circle", "CS", Form::Plain, Form::Plain,
     "100x2 40x2 130 40 100 40 130 100 40x2 130 40x3 130 40x4 130 40x4", nullptr},
    {12, nullptr, "Krocha", "13XStep", "XStep", "XS", Form::Plain, Form::Plain,
     "120 50x2 100 50 100 50x2 100 50 120 50x2 100 50 100 50 100 50 100 50 100 50 100 50 120 50", nullptr},
    {13, nullptr, "Krocha", "14JumpingHill", "JumpingHill", "JU", Form::Plain, Form::Plain,
     "70x2 100 70 100 70x2 100 70 100", nullptr},
    {14, nullptr, "Krocha", "15Scissors", "Scissors", "SS", Form::Plain, Form::Plain,
     "120 40x2 120 40 120 40x2 120 40 120 40x2 120 40 120 40x2 120 40 120 40 120 40x2 120 40 120 40x2 120 40 120 40x2 120 40 120 40x2 120 40 120 40", nullptr},
    {15, nullptr, "Krocha", "16RubStep", "RubStep", "RU", Form::Plain, Form::Plain,
     "130 30 100 30 130 30 100 30 130 30 100 30 130 30 100 30 130 30 100 30 130 30 100 30x2", nullptr},
    {16, nullptr, "Krocha", "17RS", "RS", "RS", Form::Plain, Form::Plain,
     "100 50x2 100 50x2 100 50x2 100 50x2 100 50x2 100 50x5 100 50x2 100 50x2 100 50x2 100 50x2 100 50x2 100 50x6", nullptr},
    {17, nullptr, "Waacking", "18Extension", "Extension", "ET", Form::TwoDigits, Form::TwoDigits,
     "30x4 150 30x5 150 30x5 150 30x5 150", nullptr},
    {18, nullptr, "Waacking", "19Twirl", "Twirl", "TW", Form::TwoDigits, Form::TwoDigits,
     "40x8 200 40x11 200 40x11 200 40x29", nullptr},
    {19, nullptr, "Waacking", "20Pose", "Pose", "PS", Form::TwoDigits, Form::TwoDigits,
     "40x5 300 40x2 300 40x3 300 40x2 300 40x47", nullptr},
    {20, nullptr, "etc", "21Cossack", "CO", "CO", Form::TwoDigits, Form::TwoDigits,
     "80 100 70 80 100 70 80 100 70 80 100 70", nullptr},
    {21, nullptr, "etc", "22Funky1", "FD1", "FD1", Form::TwoDigits, Form::TwoDigits,
     "100x16", nullptr},
    {22, nullptr, "etc", "23Funky2", "FD2", "FD2", Form::TwoDigits, Form::TwoDigits,
     "100x2 70x4 100x2 70x4", nullptr},
    {23, nullptr, "mellowbun", "24Tambourine", "Tambourine", "TD", Form::TwoDigits, Form::TwoDigits,
     "70x13", "50 70x16 50x8"},
};
// clang-format on

enum class Version { Normal, Gold, Both };

// Frames whose name is not the plain "{n}dance_{code}[_G]_{ms}.png" of their duration.
struct NameException {
    int id;
    Version version;
    int frame;           // 0-based
    const char* number;  // null: the motion's number form
    int nameMs;          // 0: the frame's duration
    const char* suffix;  // before ".png"
};
// The frame column counts from 0, so the first row turns Slide's last frame into
// "21dance_SL_200.png" although it is shown for 400 ms. The others give "03dance_CO_G_40.png",
// "5dance_JU_100_.png" and "09dance_GS_60.png", the last two also with "_G" in gold.
const NameException kNameExceptions[] = {
    {4, Version::Both, 20, nullptr, 200, ""},  // stays 400 ms
    {20, Version::Gold, 2, nullptr, 40, ""},   // stays 70 ms
    {13, Version::Both, 4, nullptr, 0, "_"},
    {8, Version::Both, 8, "09", 0, ""},
};

// Frames a sheet holds after the played ones; never shown.
struct SheetOnlyFrames {
    int id;
    const char* durations;
};
// Motion -2 plays 15 frames, so its sheet holds 16, the extra one being "16dance_B3_70.png".
const SheetOnlyFrames kSheetOnlyFrames[] = {
    {-2, "70"},
};

// These 22 entries serve both book dances, which differ only in their folder.
const char* const kBookDurations = "80 60 60 100 120 50 80 60 60 100 120 80 60 60 100 120 50 80 60 60 100 120";
const char* const kMenuSheet = "SceneMenu/mainChar/mainChar.plist";
const char* const kMenuDurations = "80 120 90 100 120 50 90 80 120 90 100 120 80";

// An effect is one or two runs of frames; a run is named "{n}{stem}_{ms}.png" with n
// counting from 1 within the run, unless it lists its names.
struct EffectRun {
    const char* stem;
    const char* durations;
    // When names are given, there must be at least as many as the durations expand to, since they
    // are read by the same index without a check.
    const char* const* names;
};
struct Effect {
    EffectRun runs[2];
    int runCount;
    // The rate changes only the time in seconds; the file name keeps the tabled number.
    double playRate;  // played duration = tabled duration x this
};

// The numbers in these names skip 3, so they cannot be generated by counting.
const char* const kFeverTitleNames[] = {
    "fever_text_1_60.png",  "fever_text_2_100.png", "fever_text_4_60.png",
    "fever_text_5_100.png", "fever_text_6_100.png", "fever_text_7_60.png",
};
// The last six names repeat the six before them, so frames 14 to 19 show the pictures of frames 8
// to 13 a second time.
const char* const kCardShowBaseNames[] = {
    "1card_effect_40.png",   "2card_effect_50.png",   "3card_effect_50.png",   "4card_effect_60.png",
    "5-1card_effect_60.png", "6-1card_effect_30.png", "7-1card_effect_60.png", "8-1card_effect_60.png",
    "9card_effect_60.png",   "10card_effect_60.png",  "11card_effect_60.png",  "12card_effect_60.png",
    "13card_effect_60.png",  "14card_effect_60.png",  "9card_effect_60.png",   "10card_effect_60.png",
    "11card_effect_60.png",  "12card_effect_60.png",  "13card_effect_60.png",  "14card_effect_60.png",
};
// The "-0" pictures carry the same numbers and durations as the "-1" pictures at frames 4 to 7 of
// the base list.
const char* const kCardShowOverlayNames[] = {
    "5-0card_effect_60.png", "6-0card_effect_30.png", "7-0card_effect_60.png", "8-0card_effect_60.png",
};

// These 18 frames open both upgrade effects, so the success or failure run starts at frame 18. The
// ranges in effectSheets depend on that count.
const char* const kUpgradeCommonDurations = "80 80 80 80 70 70 80 70 70 80 70 70 70 70 70 80 70 80";

// The position in this array is the effect type, the same number used in effectSheets, so the
// order has to stay as it is.
const Effect kEffects[SpriteCatalogue::kEffectTypeCount] = {
    {{{"gacha_card_efffect", "50 50 60 60 100 80 100 100 100 60 60 100 60 60 120 100 70 60 50 50 50 30", nullptr}}, 1, 0.7},
    {{{"gift_effect", "60 60 60 60 80 60 80 80 80 60 60 50 60 60 130 100 80 70 60 50 50 30", nullptr}}, 1, 1.0},
    {{{"upgrade_common", kUpgradeCommonDurations, nullptr},
      {"upgrade_success", "80 80 50 60 80 80 80 80 80 80 80", nullptr}}, 2, 1.0},
    {{{"upgrade_common", kUpgradeCommonDurations, nullptr},
      {"upgrade_fail", "90 100 80 120 100 100 80 60 50 20", nullptr}}, 2, 1.0},
    {{{nullptr, "60 100 60 100 100 60", kFeverTitleNames}}, 1, 1.0},
    {{{"successtext", "50 50 60 70 70 50 40", nullptr}}, 1, 1.0},
    {{{"failtext", "50 50 60 70 50 100", nullptr}}, 1, 1.0},
    {{{nullptr, "40 50 50 60 60 30 60 60 60x12", kCardShowBaseNames}}, 1, 1.0},
    {{{nullptr, "60 30 60 60", kCardShowOverlayNames}}, 1, 1.0},
};

struct EffectFrame {
    std::string name;
    int ms;
};

// In the two-digit form 7 becomes "07" and 12 stays "12"; the plain form writes 7 as "7".
std::string numberText(Form form, int n) {
    if (form == Form::TwoDigits && n < 10) return "0" + std::to_string(n);
    return std::to_string(n);
}

const NameException* findNameException(int id, bool gold, int frame) {
    for (const NameException& e : kNameExceptions) {
        // A gold-only row matches only when gold is asked for, and a normal-only row only when it
        // is not.
        bool versionMatches = e.version == Version::Both || (e.version == Version::Gold) == gold;
        if (e.id == id && e.frame == frame && versionMatches) return &e;
    }
    return nullptr;
}

const char* sheetOnlyDurations(int id) {
    for (const SheetOnlyFrames& s : kSheetOnlyFrames)
        if (s.id == id) return s.durations;
    return nullptr;
}

// Expanded tables, built once: (id, gold) -> played durations, then sheet-only ones.
struct MotionFrames {
    // Only these are timed and counted as animation; motionFrameMs gives 0 for an index beyond
    // them.
    std::vector<int> played;
    // Their indices continue after the played frames, so the first one has index played.size().
    std::vector<int> sheetOnly;
};

// The table is filled on the first call and never changed, so the returned pointer stays valid.
// Null means the motion id is unknown.
const MotionFrames* motionFrames(int id, bool gold) {
    static const std::map<std::pair<int, bool>, MotionFrames> table = [] {
        std::map<std::pair<int, bool>, MotionFrames> built;
        for (const Motion& m : kMotions) {
            for (bool g : {false, true}) {
                // Motions without a category have one version, so no gold entry is made for them.
                if (g && m.category == nullptr) continue;
                MotionFrames frames;
                // Gold shares the normal timing unless it has its own. Motion 23 does: 13 normal
                // frames of 70 ms against 25 gold ones, 50 ms, then sixteen of 70 ms, then eight
                // of 50 ms.
                frames.played = SpriteCatalogue::expandDurations(g && m.goldDurations ? m.goldDurations : m.normalDurations);
                if (const char* extra = sheetOnlyDurations(m.id)) frames.sheetOnly = SpriteCatalogue::expandDurations(extra);
                built[{m.id, g}] = frames;
            }
        }
        return built;
    }();
    // Asking for gold where none exists is answered with the normal entry instead of failing.
    auto found = table.find({id, gold && SpriteCatalogue::hasGoldVersion(id)});
    return found == table.end() ? nullptr : &found->second;
}

// Runs are joined into one list per effect, so callers see continuous frame numbers. Both the list
// and the empty fallback are static, which keeps the returned reference valid.
const std::vector<EffectFrame>& effectFrames(int type) {
    static const std::vector<std::vector<EffectFrame>> table = [] {
        std::vector<std::vector<EffectFrame>> built;
        for (const Effect& effect : kEffects) {
            std::vector<EffectFrame> frames;
            for (int r = 0; r < effect.runCount; ++r) {
                const EffectRun& run = effect.runs[r];
                std::vector<int> durations = SpriteCatalogue::expandDurations(run.durations);
                for (size_t i = 0; i < durations.size(); ++i) {
                    // The number restarts with each run: in effect 2, frame 17 is
                    // "18upgrade_common_80.png" and frame 18 is "1upgrade_success_80.png".
                    std::string name = run.names ? std::string(run.names[i])
                                                 : std::to_string(i + 1) + run.stem + "_" + std::to_string(durations[i]) + ".png";
                    frames.push_back({name, durations[i]});
                }
            }
            built.push_back(frames);
        }
        return built;
    }();
    static const std::vector<EffectFrame> none;
    return type >= 0 && type < SpriteCatalogue::kEffectTypeCount ? table[type] : none;
}

const std::vector<int>& bookDurations() {
    static const std::vector<int> table = SpriteCatalogue::expandDurations(kBookDurations);
    return table;
}

const std::vector<int>& menuDurations() {
    static const std::vector<int> table = SpriteCatalogue::expandDurations(kMenuDurations);
    return table;
}

// expandDurations accepts no duration below 1, so 0 can only mean that the index is outside the
// table. The path and name builders rely on that.
int at(const std::vector<int>& table, int index) {
    return index >= 0 && index < static_cast<int>(table.size()) ? table[index] : 0;
}

float seconds(int ms) { return static_cast<float>(ms / 1000.0); }

// Frame 3 lasts 100 ms and gives the folder followed by "4book_dance_100.png".
std::string bookPath(const char* folder, int frame) {
    int ms = at(bookDurations(), frame);
    if (ms == 0) return "";
    return std::string(folder) + std::to_string(frame + 1) + "book_dance_" + std::to_string(ms) + ".png";
}

}  // namespace

// Reads entries separated by spaces, each a duration with an optional repeat: "40x2 150" gives 40,
// 40, 150. One bad entry makes the whole result empty, so a typing error shows as a missing
// animation and not as one with shifted frames. Null also gives an empty list.
std::vector<int> SpriteCatalogue::expandDurations(const char* table) {
    std::vector<int> out;
    if (table == nullptr) return out;
    const char* p = table;
    while (*p != '\0') {
        if (*p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        long ms = std::strtol(p, &end, 10);
        // strtol leaves end at p when it finds no digits, so this catches stray letters as well as
        // zero and negative durations.
        if (end == p || ms <= 0) return {};
        long repeat = 1;
        p = end;
        if (*p == 'x') {
            ++p;
            repeat = std::strtol(p, &end, 10);
            // A repeat of 0 is refused too, since it would silently drop the entry.
            if (end == p || repeat <= 0) return {};
            p = end;
        }
        // An entry has to end at a space or at the end of the text, so "40x2x3" or "40ms" is
        // rejected.
        if (*p != ' ' && *p != '\0') return {};
        out.insert(out.end(), static_cast<size_t>(repeat), static_cast<int>(ms));
    }
    return out;
}

// The result points into the static table, so the caller must not free it and may keep it.
const SpriteCatalogue::Motion* SpriteCatalogue::findMotion(int id) {
    for (const Motion& m : kMotions)
        if (m.id == id) return &m;
    return nullptr;
}

bool SpriteCatalogue::hasGoldVersion(int id) {
    const Motion* m = findMotion(id);
    // A category marks the motions stored as separate normal and gold sheets; the others name
    // their single sheet directly.
    return m != nullptr && m->category != nullptr;
}

// Level 9 is still normal and level 10 is the first gold one.
bool SpriteCatalogue::isGoldLevel(int cardLevel) { return cardLevel > 9; }

std::string SpriteCatalogue::motionSheet(int id, bool gold) {
    const Motion* m = findMotion(id);
    if (m == nullptr) return "";
    // With a single sheet the gold flag has no effect.
    if (m->category == nullptr) return m->sheet;
    const char* version = gold ? "Gold" : "Nor";
    // The version appears twice, as a folder and at the end of the file name. Motion 8 in gold
    // gives "SceneDance/Krocha/9GStep/Gold/GStepGold.plist".
    return std::string("SceneDance/") + m->category + "/" + m->folder + "/" + version + "/" + m->base + version + ".plist";
}

int SpriteCatalogue::motionFrameCount(int id, bool gold) {
    const MotionFrames* frames = motionFrames(id, gold);
    return frames ? static_cast<int>(frames->played.size()) : 0;
}

// Includes the frames that are never shown, so use motionFrameCount to play a motion and this one
// to go through its sheet.
int SpriteCatalogue::motionSheetFrameCount(int id, bool gold) {
    const MotionFrames* frames = motionFrames(id, gold);
    return frames ? static_cast<int>(frames->played.size() + frames->sheetOnly.size()) : 0;
}

int SpriteCatalogue::motionFrameMs(int id, bool gold, int frame) {
    const MotionFrames* frames = motionFrames(id, gold);
    return frames ? at(frames->played, frame) : 0;
}

float SpriteCatalogue::motionFrameSeconds(int id, bool gold, int frame) { return seconds(motionFrameMs(id, gold, frame)); }

// Covers the frames of the whole sheet, not just the played ones. Motion 0 in normal form starts
// with "01dance_RR_50.png".
std::string SpriteCatalogue::motionFrameName(int id, bool gold, int frame) {
    const Motion* m = findMotion(id);
    const MotionFrames* frames = motionFrames(id, gold);
    if (m == nullptr || frames == nullptr || frame < 0 || frame >= motionSheetFrameCount(id, gold)) return "";
    // The flag is cleared for motions with one version; otherwise their names would gain a "_G"
    // that their entries do not have.
    gold = gold && hasGoldVersion(id);
    int played = static_cast<int>(frames->played.size());
    // Past the played frames, the index is shifted to start at 0 in the sheet-only list.
    int ms = frame < played ? frames->played[frame] : frames->sheetOnly[frame - played];
    std::string number = numberText(gold ? m->goldForm : m->normalForm, frame + 1);
    std::string suffix;
    // An exception is applied after the usual parts are ready and replaces only what it sets. It
    // alters the name alone, so motionFrameMs still reports the real duration.
    if (const NameException* e = findNameException(id, gold, frame)) {
        if (e->number) number = e->number;
        if (e->nameMs) ms = e->nameMs;
        suffix = e->suffix;
    }
    return number + "dance_" + m->code + (gold ? "_G" : "") + "_" + std::to_string(ms) + suffix + ".png";
}

int SpriteCatalogue::bookFrameCount() { return static_cast<int>(bookDurations().size()); }
std::string SpriteCatalogue::bookFramePath(int frame) { return bookPath("SceneDanceList/", frame); }
std::string SpriteCatalogue::bookCatFramePath(int frame) { return bookPath("SceneDanceList/catDance/", frame); }
int SpriteCatalogue::bookFrameMs(int frame) { return at(bookDurations(), frame); }
float SpriteCatalogue::bookFrameSeconds(int frame) { return seconds(bookFrameMs(frame)); }

std::string SpriteCatalogue::menuSheet() { return kMenuSheet; }
int SpriteCatalogue::menuFrameCount() { return static_cast<int>(menuDurations().size()); }
int SpriteCatalogue::menuFrameMs(int frame) { return at(menuDurations(), frame); }
float SpriteCatalogue::menuFrameSeconds(int frame) { return seconds(menuFrameMs(frame)); }

// The first frame gives "1main_dance_80.png"; an index outside the 13 frames gives an empty
// string.
std::string SpriteCatalogue::menuFrameName(int frame) {
    int ms = menuFrameMs(frame);
    if (ms == 0) return "";
    return std::to_string(frame + 1) + "main_dance_" + std::to_string(ms) + ".png";
}

int SpriteCatalogue::effectFrameCount(int type) { return static_cast<int>(effectFrames(type).size()); }

std::string SpriteCatalogue::effectFrameName(int type, int frame) {
    const std::vector<EffectFrame>& frames = effectFrames(type);
    return frame >= 0 && frame < static_cast<int>(frames.size()) ? frames[frame].name : "";
}

// This is the tabled duration, before the play rate is applied.
int SpriteCatalogue::effectFrameMs(int type, int frame) {
    const std::vector<EffectFrame>& frames = effectFrames(type);
    return frame >= 0 && frame < static_cast<int>(frames.size()) ? frames[frame].ms : 0;
}

float SpriteCatalogue::effectFrameSeconds(int type, int frame) {
    int ms = effectFrameMs(type, frame);
    // The test for 0 also protects the array access, because an unknown type has no frames and so
    // never reaches kEffects[type]. For effect 0, frame 4 is tabled at 100 ms and plays for 100 *
    // 0.7 / 1000 = 0.07 seconds.
    return ms == 0 ? 0.0f : static_cast<float>(ms * kEffects[type].playRate / 1000.0);
}

// Each part names an effect type and its first and last frame, both inclusive. Frames 0 to 17 of
// effect 3 are not listed because they have the same names as those of effect 2, and frames 14 to
// 19 of effect 7 repeat earlier ones. A sheet may serve several effects, as showCard2 does for 7
// and 8. Changing the length of a duration table means adjusting these ranges.
const std::vector<SpriteCatalogue::EffectSheet>& SpriteCatalogue::effectSheets() {
    // The gacha and the card book load these lists; the game screen loads the card-show
    // lists and the dance-input list among its own.
    static const std::vector<EffectSheet> sheets = {
        {"SceneGetRandCard/gacha_card_effect_ani/gachaGetCard1.plist", {{0, 0, 10}}},
        {"SceneGetRandCard/gacha_card_effect_ani/gachaGetCard2.plist", {{0, 11, 21}}},
        {"SceneGetRandCard/gacha_gift_effect/giftGet1.plist", {{1, 0, 7}}},
        {"SceneGetRandCard/gacha_gift_effect/giftGet2.plist", {{1, 8, 14}}},
        {"SceneGetRandCard/gacha_gift_effect/giftGet3.plist", {{1, 15, 21}}},
        {"SceneDanceCardDetail/Upgrade/upraged_common_effcet/cardUpgradeCommon.plist", {{2, 0, 8}}},
        {"SceneDanceCardDetail/Upgrade/upraged_common_effcet/cardUpgradeCommon2.plist", {{2, 9, 17}}},
        {"SceneDanceCardDetail/Upgrade/upgrade_success_effect/cardUpgradeSuccess.plist", {{2, 18, 23}}},
        {"SceneDanceCardDetail/Upgrade/upgrade_success_effect/cardUpgardeSuccess2.plist", {{2, 24, 28}}},
        {"SceneDanceCardDetail/Upgrade/upgrade_fail_effect/cardUpgradeFail.plist", {{3, 18, 27}}},
        {"ScenePoupDanceSkill/effectCardShow/showCard1.plist", {{7, 0, 4}}},
        {"ScenePoupDanceSkill/effectCardShow/showCard2.plist", {{7, 5, 7}, {8, 0, 3}}},
        {"ScenePoupDanceSkill/effectCardShow/showCard3.plist", {{7, 8, 10}}},
        {"ScenePoupDanceSkill/effectCardShow/showCard4.plist", {{7, 11, 13}}},
        {"ScenePoupDanceSkill/danceInputEffect.plist", {{4, 0, 5}, {5, 0, 6}, {6, 0, 5}}},
    };
    return sheets;
}

// Gives the sheet's frame names in the order of its parts, each name once.
std::vector<std::string> SpriteCatalogue::effectSheetFrameNames(const EffectSheet& sheet) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const EffectSheetPart& part : sheet.parts)
        for (int i = part.firstFrame; i <= part.lastFrame; ++i) {
            std::string name = effectFrameName(part.type, i);
            // The set only detects repeats while the vector keeps the order. Empty names, which
            // come from a range reaching past an effect's last frame, are left out.
            if (!name.empty() && seen.insert(name).second) names.push_back(name);
        }
    return names;
}

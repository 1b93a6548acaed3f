#pragma once
#include <string>
#include <vector>

// Every frame-by-frame animation of the game, as data: the dancer's motions (stumble,
// four basic rhythms, one motion per dance card in a normal and a gold version), the two
// dance card book previews, the main menu mascot and the nine one-shot effects. It says
// which sheet or image holds each frame, what the frame is called and how long it stays.
//
// The artists name every frame after its duration in milliseconds ("01dance_RR_50.png");
// the duration tables below are the one source, and the names are derived from them
// except for the few frames the artists named differently (see kNameExceptions in the
// source). Pure data: no engine, no player state. The caller decides normal or gold
// from the card's level with isGoldLevel().
class SpriteCatalogue {
public:
    static constexpr int kFirstMotionId = -5;  // the stumble
    static constexpr int kLastMotionId = 23;   // the last dance card
    static constexpr int kEffectTypeCount = 9;
    static constexpr int kMaxFrames = 70;      // room every caller reserves per motion

    // How a motion writes its frame number n (1-based) in frame names.
    enum class NumberForm {
        TwoDigits,  // "01" … "09", then "10" …
        Plain,      // "1" … "9", then "10" …
    };

    struct Motion {
        int id;
        const char* sheet;     // the one sheet of a motion without a gold version
        const char* category;  // sheet folders of a dance card; null for the others
        const char* folder;
        const char* base;
        const char* code;           // frame code in the names ("RR", "B1", "error")
        NumberForm normalForm;
        NumberForm goldForm;
        const char* normalDurations;  // ms in frame order; "50x3" is three frames of 50 ms
        const char* goldDurations;    // null: same as normal; the basic motions have no gold
    };

    // Motions (ids -5 … 23).
    static const Motion* findMotion(int id);  // null outside the catalogue
    static bool hasGoldVersion(int id);       // the dance cards 0 … 23
    static bool isGoldLevel(int cardLevel);   // the gold look is for levels above 9
    static std::string motionSheet(int id, bool gold);
    static int motionFrameCount(int id, bool gold);       // frames played
    static int motionSheetFrameCount(int id, bool gold);  // frames the sheet holds (>= played)
    static std::string motionFrameName(int id, bool gold, int frame);  // frame < sheet count
    static int motionFrameMs(int id, bool gold, int frame);            // 0 outside
    static float motionFrameSeconds(int id, bool gold, int frame);

    // Book previews: stand-alone image files, 22 frames, one duration table for both.
    static int bookFrameCount();
    static std::string bookFramePath(int frame);     // "SceneDanceList/1book_dance_80.png" …
    static std::string bookCatFramePath(int frame);  // "SceneDanceList/catDance/…"
    static int bookFrameMs(int frame);
    static float bookFrameSeconds(int frame);

    // Main menu mascot: 13 frames of one sheet.
    static std::string menuSheet();
    static int menuFrameCount();
    static std::string menuFrameName(int frame);  // "1main_dance_80.png" …
    static int menuFrameMs(int frame);
    static float menuFrameSeconds(int frame);

    // Effects (types 0 … 8; other types have no frames).
    static int effectFrameCount(int type);
    static std::string effectFrameName(int type, int frame);
    static int effectFrameMs(int type, int frame);        // the tabled number
    static float effectFrameSeconds(int type, int frame);  // played time: type 0 runs at 0.7

    // The sheets the screens load for the effects, and which frames each holds.
    struct EffectSheetPart {
        int type;
        int firstFrame;  // frame indexes of that effect, inclusive
        int lastFrame;
    };
    struct EffectSheet {
        const char* path;
        std::vector<EffectSheetPart> parts;
    };
    static const std::vector<EffectSheet>& effectSheets();
    // Distinct frame names a sheet holds, in first-use order (repeated frames appear once).
    static std::vector<std::string> effectSheetFrameNames(const EffectSheet& sheet);

    // Expands a duration table ("40x2 150" -> 40, 40, 150); empty for a malformed one.
    static std::vector<int> expandDurations(const char* table);
};

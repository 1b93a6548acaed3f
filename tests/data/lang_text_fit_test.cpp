// Every text fits the label that shows it, in every language, and every character
// has a glyph in the label font or in one of the engine's fallback fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/TextLayout.h"
#include "lang_test_support.h"

namespace {

using engine::Size;
using engine::TextLayout;
using langtest::Language;
using Texts = std::map<std::string, std::string>;

// This path is relative to the asset tree and resolves through FileUtils. It also serves as the
// probe for the tree itself, in assetTreeHasFonts.
const char* const kLabelFont = "fonts/NanumGothicExtraBold.ttf";
// Stand-ins while the generated asset tree is absent: the same label font from the
// system, and system fonts covering what the tree's fallbacks cover.
const char* const kSystemLabelFont = "/usr/share/fonts/truetype/nanum/NanumGothicExtraBold.ttf";
const std::vector<std::string> kSystemFallbacks = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf",
};

// The lookup of this one font decides for the whole suite: an empty path counts as no asset tree,
// and SetUp then takes the system fonts.
bool assetTreeHasFonts() {
    return !engine::FileUtils::getInstance()->fullPathForFilename(kLabelFont).empty();
}

// One text as one label shows it.
struct Shown {
    // Names the text in failure messages. The prefix "theme name" is more than a label:
    // ThemeNamesFitTheThemeBox picks its entries by it.
    std::string where;
    std::string text;
    float size;
    // Given to TextLayout::compute as the layout area and then used again as the limit the result
    // is measured against.
    Size box;
    // A value of exactly 1 also changes the height rule, see heightFits.
    int maxLines = 0;         // 0: as many as the box holds
    bool ownBreaks = false;   // shown with exactly the text's own lines, nothing wrapped
    float maxWidth = 0;       // 0: the box width; less where a neighbour sits closer
};

// The pattern comes from the language table and is used as a printf format, so it may hold at most
// one conversion and that one must take an int. Text beyond 511 bytes is cut.
std::string format(const std::string& pattern, int value) {
    char out[512];
    std::snprintf(out, sizeof out, pattern.c_str(), value);
    return out;
}

// The same for a pattern with one string conversion. The value is passed as an argument, so a
// percent sign inside it is printed as it stands.
std::string formatText(const std::string& pattern, const std::string& value) {
    char out[512];
    std::snprintf(out, sizeof out, pattern.c_str(), value.c_str());
    return out;
}

bool is(const Language& lang, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), lang.code) != codes.end();
}

std::string themeMessage(const Language& lang, Texts& t, int theme) {
    // This reference stays valid although the lookup below may insert into the map, because
    // std::map never moves its elements. Lookups use operator[], which is why the texts are passed
    // around by non-const reference.
    const std::string& pattern = t["eLocalizeMsgCollectAll"];
    if (lang.code == ResourceMap::kVietnamese) return pattern;  // names no theme
    return formatText(pattern, t[langtest::key("eLocalizeTikoTheme", theme)]);
}

// The one-button message popup and the menu's yes/no popup: 400 x 260.
void popups(const Language& lang, Texts& t, std::vector<Shown>& out) {
    const Size box(400, 260);
    // Each theme is filled in separately, since a longer theme name can push the same message onto
    // another line.
    for (int theme = 0; theme < 19; ++theme)
        out.push_back({"theme message " + std::to_string(theme), themeMessage(lang, t, theme), 30, box});
    out.push_back({"not enough coins", t["eLocalizeMsgNeedCoin"], 30, box});
    out.push_back({"exit", t["eLocalizeMsgExitMsg"], 30, box});
    // The branches are tried in order and end in 30, so a language without its own branch is
    // checked at 30.
    float reviewSize = lang.code == ResourceMap::kFrench                         ? 28
                       : is(lang, {ResourceMap::kEnglish, ResourceMap::kSpanish}) ? 27
                       : lang.code == ResourceMap::kVietnamese                    ? 25
                                                                                  : 30;
    out.push_back({"review", t["eLocalizeMsgReview"], reviewSize, box});
}

// Tutorial texts: 402 x 500 at 30 on a box picture of two, three or four lines.
void tutorials(const Language& lang, Texts& t, std::vector<Shown>& out) {
    const Size box(402, 500);
    // The key is both the name in the trace and the lookup. The last argument sets ownBreaks, so
    // the breaks written in the text must survive unchanged, while the line count caps them at
    // what the picture holds.
    auto step = [&](const std::string& key, int lines, float size = 30) {
        out.push_back({key, t[key], size, box, lines, true});
    };
    bool vietnamese = lang.code == ResourceMap::kVietnamese;
    // Maps a step number to the lines its box picture holds. Vietnamese has its own pictures'
    // counts: step 6 may take four lines there and two in the other languages, while step 4 may
    // take three instead of four.
    const std::map<int, int> menuLines = vietnamese ? std::map<int, int>{{0, 3}, {1, 4}, {2, 3}, {3, 4}, {4, 3}, {6, 4}}
                                                    : std::map<int, int>{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 4}, {6, 2}};
    for (auto [s, lines] : menuLines) step(langtest::key("eLocalizeTutorialMenu", s), lines);
    step("eLocalizeTutorialItemSelect0", 2);
    step("eLocalizeTutorialItemSelect1", 3);
    step("eLocalizeTutorialIDanceCard0", 4);
    step("eLocalizeTutorialIUpgrade0", 4);
    step("eLocalizeTutorialIUpgrade1", 2);
    step("eLocalizeTutorialIGetTikoCard0", 2);
    step("eLocalizeTutorialIGetTikoCard1", 2);
    step("eLocalizeTutorialIGetTikoCard2", 3);
    step("eLocalizeTutorialIGetDanceCard0", 2);
    // Thai passes its own size here; the other steps rely on the default of 30.
    step("eLocalizeTutorialIGetDanceCard1", 4, lang.code == ResourceMap::kThai ? 28 : 30);
    // How to play: the title on its plate, then one text beside each of the four icons.
    out.push_back({"how to play title", t["eLocalizeTutorialIPlay0"], 37, box, 1});
    // Counting starts at 1 because text 0 is the title pushed above.
    for (int i = 1; i <= 4; ++i) {
        std::string key = langtest::key("eLocalizeTutorialIPlay", i);
        out.push_back({key, t[key], 30, Size(382, 500), 2, true});
    }
}

void gameScreen(const Language& lang, Texts& t, std::vector<Shown>& out) {
    // No line cap is given, so the height of 100 alone limits how often this text may wrap.
    out.push_back({"continue offer", t["eLocalizeMsgPlayWithAd"], 30, Size(720, 100)});
    // The booster popup and guide leave their text areas to the artwork; these are
    // the areas the texts are written for.
    bool longBoard = is(lang, {ResourceMap::kJapanese, ResourceMap::kSpanish, ResourceMap::kFrench,
                               ResourceMap::kItalian, ResourceMap::kVietnamese});
    out.push_back({"booster title", t["eLocalizeMsgItemTitle"], 30, Size(longBoard ? 420 : 300, 100), 1});
    out.push_back({"booster hint select", t["eLocalizeMsgItemSelect"], 21, Size(560, 100), 1});
    out.push_back({"booster hint deselect", t["eLocalizeMsgItemUnSelect"], 21, Size(560, 100), 1});
    // Rows are item kinds and columns are levels. These are the sixteen values that
    // ItemStrengthByKindAndLevel expects from getItemEffectTime, so a change there has to be
    // repeated here for the guide to be measured with the right numbers.
    const int strength[4][4] = {{2, 4, 6, 8}, {3, 6, 9, 12}, {1, 2, 3, 4}, {1, 2, 4, 6}};
    for (int kind = 0; kind < 4; ++kind) {
        out.push_back({"guide name", t[langtest::key("eLocalizeItemName", kind)], 24, Size(430, 40), 1});
        const std::string pattern = t[langtest::key("eLocalizeItemDesc", kind)];
        char text[512];
        const int* v = strength[kind];
        // The English text of kind 3 takes two numbers, not four, and they are the last two of its
        // row, 4 and 6. Passing the full row would fill its two places with 1 and 2, because
        // printf consumes arguments from the left.
        if (kind == 3 && lang.code == ResourceMap::kEnglish) {
            std::snprintf(text, sizeof text, pattern.c_str(), v[2], v[3]);
        } else {
            std::snprintf(text, sizeof text, pattern.c_str(), v[0], v[1], v[2], v[3]);
        }
        // The description is measured after its numbers are filled in, since they add to the
        // width.
        out.push_back({"guide description " + std::to_string(kind), text, 20, Size(430, 80), 2});
    }
}

// The character reward popup (720 x 500 labels) with every caption it is given.
void rewardPopup(const Language& lang, Texts& t, std::vector<Shown>& out) {
    const Size box(720, 500);
    char caption[512];
    for (int n = 1; n <= 4; ++n) {
        // The counter is glued to the text without a space. The text is an argument here, not the
        // format.
        std::snprintf(caption, sizeof caption, "%s(%d/4)", t["eLocalizeMsgTutorial"].c_str(), n);
        out.push_back({"reward caption tutorial", caption, 28, box, 1});
    }
    // Each caption is a pattern with one int, paired with the number it is measured with.
    for (auto [key, number] : std::vector<std::pair<const char*, int>>{
             {"eLocalizeMsgComboTitle", 350}, {"eLocalizeMsgNewScore", 1000}, {"eLocalizeMsgPlayGame", 10},
             {"eLocalizeMsgPlayFever", 10}})
        out.push_back({std::string("reward caption ") + key, format(t[key], number), 28, box, 1});
    (void)lang;
}

// Turns a collection slot into the character type it shows. Slots 0 to 47 show the type of the
// same number, slots 48 to 59 go through the table, and later slots lie 8 above their type: slot
// 60 shows type 52 and slot 75 shows type 67. So 76 slots cover 68 types.
int typeOfSlot(int slot) {
    // Types 48 to 51 have their first slots here, and the other entries repeat characters from
    // slots below 48. Types 48 and 49 each stand here twice.
    static const int reused[12] = {48, 9, 10, 38, 2, 49, 46, 35, 50, 48, 51, 49};
    if (slot < 48) return slot;
    if (slot < 60) return reused[slot - 48];
    return slot - 8;
}

// Watch which number a list holds: English, Spanish and Vietnamese list slots, French and Italian
// list types. From slot 48 on the two differ, so 65 in the Spanish list is the character of type
// 57, and the French type 56 is the one in slot 64.
float gridNameSize(const Language& lang, int slot) {
    int type = typeOfSlot(slot);
    auto in = [](int n, std::initializer_list<int> list) {
        return std::find(list.begin(), list.end(), n) != list.end();
    };
    switch (lang.code) {
        case ResourceMap::kEnglish: return in(slot, {8, 18, 32}) ? 19 : 21;
        case ResourceMap::kSpanish: return in(slot, {3, 20, 21, 27, 64, 65, 67}) ? 18 : 21;
        case ResourceMap::kFrench: return type == 56 ? 15 : in(type, {21, 27, 36}) ? 18 : 21;
        case ResourceMap::kItalian: return in(type, {20, 21, 27, 60}) ? 18 : 21;
        case ResourceMap::kVietnamese: return in(slot, {65, 67}) ? 18 : 21;
        default: return 21;
    }
}

// Character names and theme names on the collection screen, the gacha and the reward.
void collection(const Language& lang, Texts& t, std::vector<Shown>& out) {
    const Size nameBox(370, 40);
    // Sizes on these three screens do not depend on the slot, so each of the 68 types is measured
    // once.
    for (int type = 0; type < 68; ++type) {
        const std::string& name = t[langtest::key("eLocalizeTikoname", type)];
        out.push_back({"hero name", name, 32, nameBox, 1});
        // The gacha result is the narrowest of the three for its size, and the only one that may
        // wrap onto a second line.
        out.push_back({"gacha result name", name, 40, Size(335, 500), 2});
        out.push_back({"reward name", name, 40, Size(720, 500), 1});
    }
    // The grid and the list are walked by slot, not by type, because the size or the free width
    // can change with the position. A character shown in two slots is measured in both.
    for (int slot = 0; slot < 76; ++slot) {
        const std::string& name = t[langtest::key("eLocalizeTikoname", typeOfSlot(slot))];
        // Grid cells are 176 apart; list cells 139, the last one with room up to the reward card.
        out.push_back({"grid name slot " + std::to_string(slot), name, gridNameSize(lang, slot), nameBox, 1, false, 168});
        bool french56 = lang.code == ResourceMap::kFrench && typeOfSlot(slot) == 56;
        // The list has four cells to a row, so slot % 4 == 3 is the last one: slot 7 may be 160
        // wide, slot 6 only 133. Both are far below the box width of 370, so maxWidth is the limit
        // that counts.
        out.push_back({"list name slot " + std::to_string(slot), name, french56 ? 13.0f : 15.0f, nameBox, 1, false,
                       slot % 4 == 3 ? 160.0f : 133.0f});
    }
    for (int theme = 0; theme < 19; ++theme) {
        // Only the generous name box is applied to theme names here. ThemeNamesFitTheThemeBox runs
        // this function again and compares them with the real picture.
        bool small = (lang.code == ResourceMap::kSpanish && (theme == 6 || theme == 9 || theme == 14)) ||
                     (lang.code == ResourceMap::kKorean && theme == 14);
        out.push_back({"theme name " + std::to_string(theme), t[langtest::key("eLocalizeTikoTheme", theme)],
                       small ? 11.0f : 13.0f, nameBox, 1});
    }
}

void cardBook(const Language& lang, Texts& t, std::vector<Shown>& out) {
    // Shown left of the owned count, whose centre is 61 to the right.
    if (!is(lang, {ResourceMap::kEnglish, ResourceMap::kSpanish, ResourceMap::kVietnamese, ResourceMap::kItalian}))
        out.push_back({"cards in hand", t["eLocalizeMsgHaveCard"], 22, Size(370, 40), 1, false, 92});
    for (int card = 0; card < 24; ++card) {
        // The order of the branches matters for card 11: Korean keeps 37 and English and Spanish
        // keep 35 before the smaller size for that one card is considered.
        float size = lang.code == ResourceMap::kKorean                                 ? 37
                     : is(lang, {ResourceMap::kEnglish, ResourceMap::kSpanish}) ? 35
                     : card == 11                                                 ? 30
                                                                                  : 37;
        // Cards are numbered from 1 on screen, so card 11 is measured as "No.12 " and its name.
        std::string name = "No." + std::to_string(card + 1) + " " + t[langtest::key("eLocalizeDanceCardName", card)];
        out.push_back({"card name " + std::to_string(card), name, size, Size(720, 500), 1});
        std::string desc = langtest::key("eLocalizeDanceCardDesc", card);
        out.push_back({desc, t[desc], 27, Size(335, 500), 2, true});
    }
    char rate[128];
    // The argument is a double, so the pattern needs a floating-point conversion. 100 is the
    // highest rate in the upgrade table and gives the most digits before the point.
    std::snprintf(rate, sizeof rate, t["eLocalizeMsgSuccessRate"].c_str(), 100.0);
    out.push_back({"upgrade chance", rate, 26, Size(335, 500), 1});
}

// Builds the full list for one language. The helpers share one local copy of the texts, and their
// order affects only the order in which failures are listed.
std::vector<Shown> shownTexts(const Language& lang) {
    Texts t = langtest::textsOf(*lang.table);
    std::vector<Shown> out;
    popups(lang, t, out);
    tutorials(lang, t, out);
    gameScreen(lang, t, out);
    rewardPopup(lang, t, out);
    collection(lang, t, out);
    cardBook(lang, t, out);
    return out;
}

// Counts lines as the text writes them: an empty text is one line, "a\nb" is two, and a trailing
// newline adds one more.
int lineCount(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Runs each test once per language. SetUp picks the font and the fallbacks that go with it, and
// they have to be chosen together: the system label font depends on the system fallbacks for the
// scripts it does not cover.
class LangTextFit : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        if (assetTreeHasFonts()) {
            font_ = kLabelFont;
            TextLayout::setFallbackFonts({});
        } else {
            font_ = kSystemLabelFont;
            TextLayout::setFallbackFonts(kSystemFallbacks);
        }
    }
    // The fallback list is static state of TextLayout and would otherwise carry over into later
    // tests in the same process.
    void TearDown() override { TextLayout::setFallbackFonts({}); }
    std::string font_;
};

// A one-line label may be lower than a fallback font's line spacing (CJK and Thai
// fonts keep much room above and below their glyphs): its line is centred, so the
// label font's own line has to fit, the taller spacing spills evenly and holds no ink.
bool heightFits(const TextLayout& layout, const Shown& s, const std::string& font) {
    // A cap of 2 or more, or none at all, compares the full laid-out height. Only a cap of exactly
    // 1 uses the label font's own line.
    if (s.maxLines != 1) return layout.height <= s.box.height;
    // "Ag" is plain Latin, so no fallback font takes part and the line height is that of the label
    // font.
    return TextLayout::compute("Ag", font, s.size).lineHeight <= s.box.height;
}

TEST_P(LangTextFit, EveryShownTextFitsItsLabel) {
    for (const Shown& s : shownTexts(GetParam())) {
        TextLayout layout = TextLayout::compute(s.text, font_, s.size, s.box);
        // Without a font the measurements mean nothing, so this ends the test for the language.
        // The checks below use EXPECT, so one run lists every text that does not fit.
        ASSERT_TRUE(layout.fontLoaded) << font_;
        // The casts drop fractions, so a text 370.6 wide is reported as 370 even when it fails
        // against a box of 370.
        std::string trace = s.where + " at " + std::to_string(static_cast<int>(s.size)) + ": \"" + s.text + "\" is " +
                            std::to_string(static_cast<int>(layout.width)) + " x " +
                            std::to_string(static_cast<int>(layout.height)) + " in " +
                            std::to_string(layout.lines.size()) + " lines";
        EXPECT_LE(layout.width, s.box.width) << trace;
        EXPECT_TRUE(heightFits(layout, s, font_)) << trace;
        if (s.maxLines > 0) {
            EXPECT_LE(static_cast<int>(layout.lines.size()), s.maxLines) << trace;
        }
        // More lines than the text has of its own means that a line was too wide and got wrapped,
        // even if the total is still within maxLines.
        if (s.ownBreaks) {
            EXPECT_EQ(static_cast<int>(layout.lines.size()), lineCount(s.text)) << trace;
        }
        if (s.maxWidth > 0) {
            EXPECT_LE(layout.width, s.maxWidth) << trace;
        }
    }
}

// Goes through the raw table, not through shownTexts, so texts that no label above uses are
// covered too. No box is passed, because only glyph coverage matters here.
TEST_P(LangTextFit, EveryTextHasItsGlyphs) {
    const LangTable& table = *GetParam().table;
    for (size_t i = 0; i < table.count; ++i) {
        TextLayout layout = TextLayout::compute(table.entries[i].text, font_, 30);
        std::string missing;
        for (char32_t cp : layout.missingCharacters) {
            char code[16];
            // At least four hex digits are printed. The longest code point, " U+10FFFF", needs ten
            // bytes with its terminator.
            std::snprintf(code, sizeof code, " U+%04X", static_cast<unsigned>(cp));
            missing += code;
        }
        EXPECT_EQ(layout.missingGlyphs, 0) << table.entries[i].key << ":" << missing;
    }
}

// Width of a picture of the asset tree, 0 when it is not there.
int pictureWidth(const std::string& path) {
    std::vector<char> png;
    // 24 bytes reach to the end of the width and height fields in a PNG header; a shorter file is
    // treated like an absent one.
    if (!engine::FileUtils::getInstance()->getContents(path, png) || png.size() < 24) return 0;
    // The step through unsigned char matters where char is signed: a byte of 0x80 or more would
    // become negative and its sign bits would overwrite the higher bytes.
    auto byte = [&png](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(png[i])); };
    // PNG stores the width in bytes 16 to 19, highest byte first: 00 00 01 2C gives 300.
    return static_cast<int>(byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19));
}

// The combo record banner: its middle piece is stretched per language and the texts
// take their widths from it, so they are checked against the banner picture.
TEST_P(LangTextFit, ComboBannerTextsFitTheBanner) {
    const int boardWidth = pictureWidth("ScenePopupResult/score_gift_board.png");
    if (boardWidth == 0) GTEST_SKIP() << "no generated asset tree";
    const Language& lang = GetParam();
    Texts t = langtest::textsOf(*lang.table);
    // Takes off the two end pieces, 100 each, which are not stretched. A picture 300 wide would
    // leave a middle of 100, and with a stretch of 1.8220859 a text width of about 282.
    const float middle = static_cast<float>(boardWidth - 200);
    // The values cover three, four and five digits, because the Korean banner grows with the
    // number of digits.
    for (int rounded : {100, 900, 1000, 5000, 10000}) {
        int digits = static_cast<int>(std::to_string(rounded).size());
        // Korean adds a quarter of the middle for each digit past the third: 900 gives 1, 1000
        // gives 1.25 and 10000 gives 1.5. The other languages use one fixed stretch.
        float stretch = lang.code == ResourceMap::kKorean       ? (digits > 3 ? 1 + 0.25f * (digits - 3) : 1.0f)
                        : lang.code == ResourceMap::kVietnamese ? 2.8220859f
                                                                : 1.8220859f;
        float textWidth = middle * stretch + 100;  // the stretched middle and half of each end piece
        bool japanese = lang.code == ResourceMap::kJapanese;
        // Caption and bonus share the text width, and their two fractions add up to 1 in both
        // cases. Changing one needs the other changed with it.
        float captionWidth = textWidth * (japanese ? 0.35f : 0.4f);
        float bonusWidth = textWidth * (japanese ? 0.65f : 0.6f);
        bool smallTitle = is(lang, {ResourceMap::kEnglish, ResourceMap::kJapanese, ResourceMap::kSpanish,
                                    ResourceMap::kThai});
        bool narrowTitle = is(lang, {ResourceMap::kEnglish, ResourceMap::kSpanish});
        // In English and Spanish the title's label is as wide as the text area, so a long title
        // would wrap and fail the line count. Elsewhere the label is 720 wide and only maxWidth
        // holds the title to the banner.
        const std::vector<Shown> shown = {
            {"combo title", format(t["eLocalizeMsgComboTitle"], rounded), smallTitle ? 24.0f : 30.0f,
             Size(narrowTitle ? textWidth : 720, 420), 1, false, textWidth},
            {"combo reward caption", t["eLocalizeMsgComboReward"], 16, Size(captionWidth, 420), 1},
            {"combo bonus", format(t["eLocalizeMsgComboBonus"], rounded), 16, Size(bonusWidth, 420), 1},
        };
        for (const Shown& s : shown) {
            TextLayout layout = TextLayout::compute(s.text, font_, s.size, s.box);
            std::string trace = s.where + " \"" + s.text + "\" is " + std::to_string(layout.width) + " wide, banner text " +
                                std::to_string(textWidth);
            EXPECT_LE(layout.width, s.box.width) << trace;
            EXPECT_TRUE(heightFits(layout, s, font_)) << trace;
            EXPECT_EQ(layout.lines.size(), 1u) << trace;
            if (s.maxWidth > 0) {
                EXPECT_LE(layout.width, s.maxWidth) << trace;
            }
        }
    }
}

TEST_P(LangTextFit, ThemeNamesFitTheThemeBox) {
    const int boxWidth = pictureWidth("SceneUpgrade/List/chpage_bot_themebox.png");
    if (boxWidth == 0) GTEST_SKIP() << "no generated asset tree";
    const Language& lang = GetParam();
    std::vector<Shown> shown;
    Texts t = langtest::textsOf(*lang.table);
    collection(lang, t, shown);
    for (const Shown& s : shown) {
        // rfind with position 0 can match only at the start, so this is a prefix test that keeps
        // the theme names and drops the character names.
        if (s.where.rfind("theme name", 0) != 0) continue;
        TextLayout layout = TextLayout::compute(s.text, font_, s.size, s.box);
        // The name has to stay 10 short of the picture's width, so that it does not run to the
        // edges.
        EXPECT_LE(layout.width, boxWidth - 10) << s.where << " \"" << s.text << "\" on a box " << boxWidth << " wide";
    }
}

// The name becomes part of the test's name, so it has to be unique and made of characters
// googletest accepts there, which excludes spaces and hyphens.
std::string languageName(const ::testing::TestParamInfo<Language>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(AllLanguages, LangTextFit, ::testing::ValuesIn(langtest::languages()), languageName);

}  // namespace

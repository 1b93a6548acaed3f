// The ten text tables: same keys everywhere, the English wording the screens quote,
// and format texts whose placeholders match what their callers pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lang_test_support.h"

namespace {

using langtest::Language;
using langtest::languages;
using langtest::textsOf;

// Compares position by position, so a key that is present but out of place fails as well.
TEST(LangTables, EveryTableHoldsTheSameKeysInTheSameOrder) {
    const std::vector<std::string> expected = langtest::expectedKeys();
    // Pins the expected list itself: 164 numbered keys plus 17 messages make 181. A key added to
    // the game's tables has to be added to expectedKeys() and to this number.
    ASSERT_EQ(expected.size(), 181u);
    for (const Language& lang : languages()) {
        SCOPED_TRACE(lang.name);
        // An ASSERT, because the loop below indexes the table by the expected size and would read
        // past the end of a shorter one.
        ASSERT_EQ(lang.table->count, expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lang.table->entries[i].key, expected[i]) << "entry " << i;
    }
}

// Walks the string one sequence at a time: the lead byte tells the length, and each byte after it
// must have the form 10xxxxxx. An empty string passes.
bool isValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The leading bits give the length: 0xC3 >> 5 is 0x6, so 2 bytes; 0xEA >> 4 is 0xE, so 3;
        // 0xF0 >> 3 is 0x1E, so 4. A continuation byte such as 0x80 in lead position matches none
        // of them and gives 0.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Catches a sequence cut off by the end of the text, before the loop below reads its
        // remaining bytes.
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += n;
    }
    return true;
}

TEST(LangTables, TextsAreCleanUtf8WithNoStrayBlanks) {
    for (const Language& lang : languages()) {
        for (size_t i = 0; i < lang.table->count; ++i) {
            const std::string key = lang.table->entries[i].key;
            const std::string text = lang.table->entries[i].text;
            SCOPED_TRACE(std::string(lang.name) + " " + key);
            EXPECT_FALSE(text.empty());
            EXPECT_TRUE(isValidUtf8(text));
            // No blank at either end of the text or of any of its lines, no empty line.
            EXPECT_EQ(text.find(" \n"), std::string::npos);
            EXPECT_EQ(text.find("\n "), std::string::npos);
            EXPECT_EQ(text.find("\n\n"), std::string::npos);
            // Two blanks in a row are refused anywhere in a text, not just at its edges.
            EXPECT_EQ(text.find("  "), std::string::npos);
            EXPECT_NE(text.front(), ' ');
            EXPECT_NE(text.back(), ' ');
            EXPECT_NE(text.back(), '\n');
        }
    }
}

// One line break means two lines. A third line, or a description run together into one, fails in
// whichever language has it.
TEST(LangTables, DanceCardDescriptionsAreTwoLines) {
    for (const Language& lang : languages()) {
        auto texts = textsOf(*lang.table);
        for (int card = 0; card < 24; ++card) {
            // The subscript adds an empty text for a key the table lacks; that has no line break,
            // so a missing description fails too.
            const std::string& text = texts[langtest::key("eLocalizeDanceCardDesc", card)];
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << lang.name << " card " << card << ": " << text;
        }
    }
}

// The wording is compared exactly, line breaks and percent signs included, so rewording an English
// text means changing it here as well.
TEST(LangTables, EnglishTextsAreTheOnesTheScreensQuote) {
    const std::map<std::string, std::string> quoted = {
        {"eLocalizeMsgItemTitle", "Apply the item"},
        {"eLocalizeMsgItemSelect", "Click the item to select"},
        {"eLocalizeMsgItemUnSelect", "Click twice to deselect"},
        {"eLocalizeMsgComboTitle", "%d combo for the first time"},
        {"eLocalizeMsgComboBonus", "%d coins"},
        {"eLocalizeMsgComboReward", "Reward"},
        {"eLocalizeMsgExitMsg", "End game?"},
        {"eLocalizeMsgCollectAll", "%s theme collected."},
        {"eLocalizeMsgHaveCard", "Cards in hand"},
        {"eLocalizeMsgNeedCoin", "Not enough coin"},
        {"eLocalizeMsgSuccessRate", "Chance of winning:%0.0lf%%"},
        {"eLocalizeMsgPlayWithAd", "You may continue after the ad.\nContinue?"},
        {"eLocalizeMsgReview",
         "Are you enjoying the game?\nReviews and ratings are a great\nhelp for us.\nWould you like to write us a "
         "review?"},
        {"eLocalizeMsgTutorial", "Tutorial completed"},
        {"eLocalizeMsgNewScore", "%d score achieved"},
        {"eLocalizeMsgPlayGame", "Play game %d times"},
        {"eLocalizeMsgPlayFever", "Play fever time %d"},
        {"eLocalizeItemDesc0", "Increase maximum time\nEffects by level +%ds/%ds/%ds/%ds"},
        {"eLocalizeItemDesc1", "More dance cards\nEffects by level +%d%%/%d%%/%d%%/%d%%"},
        {"eLocalizeItemDesc2", "Longer fever time\nEffects by level +%ds/%ds/%ds/%ds"},
        {"eLocalizeItemDesc3", "Ignore bananas\nEffects by level +Once/Twice/%dtimes/%dtimes"},
        {"eLocalizeItemName0", "Hat"},
        {"eLocalizeItemName1", "Sunglasses"},
        {"eLocalizeItemName2", "Glow-in-the-dark stick"},
        {"eLocalizeItemName3", "Dancing shoes"},
        {"eLocalizeTutorialIPlay0", "How to play"},
    };
    // The position in the list is the number in the key: entry 5, "The Little Prince", is checked
    // against eLocalizeTikoTheme5. The card names below work the same way, so inserting a name in
    // the middle shifts the ones after it.
    const std::vector<std::string> themes = {
        "Angel and Demon", "Various jobs 1", "Various jobs 2", "Traditional1",      "Traditional2",
        "The Little Prince", "Wonderland",   "Princess Tiko",  "Fairytales",        "Thief and Police",
        "Artist",          "Myths",          "I will protect!", "Tell me your wish", "Fantasy world",
        "Dancing Queen",   "Winter",         "Winter sports",  "Mellowbun"};
    const std::vector<std::string> cards = {
        "Reverse Running Man", "T Step",       "Kick",          "Crab",     "Slide",
        "Spin",                "Turn",         "T Step Hopping", "G step",   "Bump",
        "Twist",               "Circle Step & Circle Turn",      "X step",   "Jumping Heel",
        "Scissors Step",       "Rub Step",     "Reverse Step",  "Extension", "Twirl",
        "Pose",                "Cossack",      "Funky1",        "Funky2",   "Tambourine dance"};
    // Not const, because the map's subscript may insert: a key missing from the table then reads
    // as an empty text and fails the comparison.
    auto english = textsOf(kLangUS);
    for (const auto& [key, text] : quoted) EXPECT_EQ(english[key], text) << key;
    for (size_t t = 0; t < themes.size(); ++t) EXPECT_EQ(english[langtest::key("eLocalizeTikoTheme", t)], themes[t]);
    for (size_t c = 0; c < cards.size(); ++c) EXPECT_EQ(english[langtest::key("eLocalizeDanceCardName", c)], cards[c]);
}

TEST(LangTables, TextsNameTheGameAndMascotAsZibboAndTiko) {
    // The menu's welcome step introduces both names in every language.
    const std::map<std::string, std::string> mascot = {
        {"Korean", "티코"}, {"Japanese", "ティコ"}, {"TraditionalChinese", "蒂可"}, {"SimplifiedChinese", "蒂可"},
        {"Thai", "ติโก้"}};
    for (const Language& lang : languages()) {
        // A copy, not a reference: the map returned by textsOf() is gone at the end of this
        // statement.
        const std::string welcome = textsOf(*lang.table)["eLocalizeTutorialMenu0"];
        auto local = mascot.find(lang.name);
        // A language without an entry above is expected to write the mascot's name in Latin
        // letters. The entries are found by the language's table name, so their spelling has to
        // match it.
        const std::string tiko = local == mascot.end() ? "Tiko" : local->second;
        EXPECT_NE(welcome.find("Zibbo"), std::string::npos) << lang.name << ": " << welcome;
        EXPECT_NE(welcome.find(tiko), std::string::npos) << lang.name << ": " << welcome;
    }
}

// The conversions of a printf format, as written ("%d", "%0.0lf", ...);
// "%%" is a literal and not listed.
std::vector<std::string> placeholders(const std::string& format) {
    // Follows the order printf uses after the percent sign: flags, width and precision, length
    // modifier, conversion letter. "%0.0lf" is taken as the flag 0, then ".0", then "l", then "f".
    std::vector<std::string> found;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            // Stops on the second percent sign; the loop's own step then moves past it, so it
            // cannot be taken for the start of a conversion.
            i = j;
            continue;
        }
        while (j < format.size() && std::strchr("-+ #0", format[j])) ++j;
        while (j < format.size() && (std::isdigit(static_cast<unsigned char>(format[j])) || format[j] == '.')) ++j;
        while (j < format.size() && std::strchr("hlLqjzt", format[j])) ++j;
        // The bound matters for a text ending in a lone percent sign: nothing is left to take, and
        // "%" itself is listed.
        if (j < format.size()) ++j;  // the conversion letter (or whatever stands there)
        found.push_back(format.substr(i, j - i));
        // One back, because the loop steps forward again; the scan resumes right behind the
        // conversion, and neighbours such as "%d%d" are both found.
        i = j - 1;
    }
    return found;
}

TEST(LangTables, PlaceholderParserReadsWhatPrintfReads) {
    EXPECT_EQ(placeholders("Chance of winning:%0.0lf%%"), std::vector<std::string>{"%0.0lf"});
    EXPECT_EQ(placeholders("+%ds/%ds"), (std::vector<std::string>{"%d", "%d"}));
    EXPECT_EQ(placeholders("100%% %s"), std::vector<std::string>{"%s"});
    EXPECT_EQ(placeholders("no format"), std::vector<std::string>{});
    // The blank after the percent sign is a valid printf flag and "o" the octal conversion, so
    // this reads as a placeholder, just as printf would take it.
    EXPECT_EQ(placeholders("50% off"), std::vector<std::string>{"% o"});  // a stray percent shows up
}

TEST(LangTables, FormatTextsTakeExactlyWhatTheirCallersPass) {
    using Conversions = std::vector<std::string>;
    // One number for each of the four levels an item description lists.
    const Conversions four = {"%d", "%d", "%d", "%d"};
    // A key not listed here is expected to take no arguments, so a new format text needs an entry.
    const std::map<std::string, Conversions> formats = {
        {"eLocalizeItemDesc0", four},
        {"eLocalizeItemDesc1", four},
        {"eLocalizeItemDesc2", four},
        {"eLocalizeItemDesc3", four},
        {"eLocalizeMsgComboTitle", {"%d"}},
        {"eLocalizeMsgComboBonus", {"%d"}},
        {"eLocalizeMsgCollectAll", {"%s"}},
        {"eLocalizeMsgSuccessRate", {"%0.0lf"}},
        {"eLocalizeMsgNewScore", {"%d"}},
        {"eLocalizeMsgPlayGame", {"%d"}},
        {"eLocalizeMsgPlayFever", {"%d"}},
    };
    // English writes the dancing shoes' first two levels as words, so only levels B and A
    // are passed; the Vietnamese theme message names no theme.
    const std::map<std::pair<std::string, std::string>, Conversions> exceptions = {
        {{"English", "eLocalizeItemDesc3"}, {"%d", "%d"}},
        {{"Vietnamese", "eLocalizeMsgCollectAll"}, {}},
    };
    for (const Language& lang : languages()) {
        for (size_t i = 0; i < lang.table->count; ++i) {
            const std::string key = lang.table->entries[i].key;
            const std::string text = lang.table->entries[i].text;
            Conversions expected;
            if (auto f = formats.find(key); f != formats.end()) expected = f->second;
            // Looked up after the general rule so that it wins: the English eLocalizeItemDesc3
            // first gets four conversions, then is cut to two. An exception may also be an empty
            // list, which is why it replaces the value instead of adding to it.
            if (auto e = exceptions.find({lang.name, key}); e != exceptions.end()) expected = e->second;
            // Number, order and spelling all count: "%.0lf" in place of "%0.0lf" would fail
            // although both print the same digits.
            EXPECT_EQ(placeholders(text), expected) << lang.name << " " << key << ": " << text;
            // A text shown as it stands must not carry a "%%" that would print doubled.
            if (formats.count(key) == 0) {
                // Goes by the key alone, so the Vietnamese theme message, which takes no argument
                // but is listed as a format, is left out of this check.
                EXPECT_EQ(text.find('%'), std::string::npos) << lang.name << " " << key;
            }
        }
    }
}

TEST(LangTables, FormattedTextsLeaveNoPercentSignBehind) {
    for (const Language& lang : languages()) {
        auto texts = textsOf(*lang.table);
        char out[512];
        // The argument is a double because the conversion is a floating-point one; an int would
        // not match what printf reads.
        std::snprintf(out, sizeof out, texts["eLocalizeMsgSuccessRate"].c_str(), 90.0);
        EXPECT_NE(std::string(out).find("90"), std::string::npos) << lang.name << ": " << out;
        // The count ends at the terminator, so whatever lies in the buffer behind the text does
        // not matter. The one sign left is the one written as "%%".
        EXPECT_EQ(std::count(out, out + std::strlen(out), '%'), 1) << lang.name << ": " << out;
        // Each level prints as a number with its own percent sign, so 3, 6, 9 and 12 must leave
        // four signs. Finding "12" shows that the last argument was used too.
        std::snprintf(out, sizeof out, texts["eLocalizeItemDesc1"].c_str(), 3, 6, 9, 12);
        EXPECT_EQ(std::count(out, out + std::strlen(out), '%'), 4) << lang.name << ": " << out;
        EXPECT_NE(std::string(out).find("12"), std::string::npos) << lang.name << ": " << out;
    }
}

TEST(LangTables, NamesAreDistinctWithinEachFamily) {
    for (const Language& lang : languages()) {
        auto texts = textsOf(*lang.table);
        // The first pair is spelled out because it fixes the element type for the braces after it.
        // The counts are those of the same families in expectedKeys() and have to grow with them.
        for (auto [family, count] : {std::pair<const char*, int>{"eLocalizeTikoname", 68}, {"eLocalizeTikoTheme", 19},
                                     {"eLocalizeDanceCardName", 24}, {"eLocalizeItemName", 4}}) {
            // Fresh for each family and language, so the same word may serve in two families; only
            // repeats inside one are refused.
            std::set<std::string> seen;
            for (int n = 0; n < count; ++n) {
                const std::string& text = texts[langtest::key(family, n)];
                // insert() reports false when the text is already in the set, so the message names
                // the later of two equal entries.
                EXPECT_TRUE(seen.insert(text).second) << lang.name << " " << family << n << " repeats " << text;
            }
        }
    }
}

}  // namespace

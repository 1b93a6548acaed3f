// What the desktop program shows of the game's log, and what --lang tells.
#include "hosts/desktop/DesktopLog.h"
#include "hosts/desktop/LanguageFlag.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "data/ResourceMap.h"
#include "engine/Log.h"

// Checks the filter from both sides. A line counts as routine only if its whole text fits a known
// form, numbers included, so whatever is new or unexpected, even an empty line, reaches the
// player.
TEST(DesktopLogTest, RoutineStepsAreQuietAndFaultsAreShown) {
    const char* routine[] = {
        "==== LOAD DATA",      "=== LOAD SUCCESS 3",  "=== LOAD FAIL DATA NOT FOUND 0", "Create success",
        "INSERT SUCCESS",      "==== SAVE DATA",      "==== UPDATE DATA",               "--- UPDATE SUCCESS",
        "==== nativeExitGame", "==== vedioView : 1",  "==== CARD TYPE : 7",             "=====~GameLayer",
        "simulated adverts: interstitial advert shown and closed",
        "simulated game service: score 120 posted to board (best 120)",
    };
    for (const char* line : routine) EXPECT_TRUE(isRoutineLogLine(line)) << line;
    // Several of these open just like a routine line, for example "==== SAVE DATA refused", so
    // matching on the beginning alone would hide a fault.
    const char* shown[] = {
        "update err 11 database disk image is malformed",
        "INSERT ERR 1 no such table",
        "Create Error 1 x",
        "==== SAVE DATA refused: the stored progress could not be read at launch",
        "==== LOAD DATA: the save could not be read; playing on, and no save will write over it",
        "missing asset: frame x.png",
        "AudioEngine: no audio device (ALSA: no card); sounds are not played",
        "GameLayer: the result's 42 coins are not saved yet",
        "UserDefault: settings not saved to /x/UserDefault.xml",
        // A routine line's text followed by more is another line.
        "==== UPDATE DATA: something new",
        "",
    };
    for (const char* line : shown) EXPECT_FALSE(isRoutineLogLine(line)) << line;
}

TEST(DesktopLogTest, ChatterOnStderrIsCaughtWhileTheLogStillComesThrough) {
    // stderr into a file of the test's own, to see what would reach the player.
    std::fflush(stderr);
    // Has no name to clean up and vanishes when closed.
    FILE* seen = std::tmpfile();
    ASSERT_NE(seen, nullptr);
    // Keeps the real stderr so that it can be put back at the end.
    int saved = dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_GE(dup2(fileno(seen), STDERR_FILENO), 0);
    installDesktopLog(false);
    // One line goes through stdio and one straight to the descriptor; both must be caught, so
    // replacing the stdio stream alone would not do. Log lines written meanwhile must bypass the
    // catch, and the routine one must turn up in neither text.
    std::string caught = quietStderr([] {
        std::fprintf(stderr, "ALSA lib conf.c:5180: cannot find card '0'\n");
        ssize_t written = ::write(STDERR_FILENO, "raw chatter\n", 12);
        EXPECT_EQ(written, 12);
        engine::log("AudioEngine: no audio device (x); sounds are not played");
        engine::log("==== UPDATE DATA");
    });
    // Shows that stderr works again once the quiet part is over.
    engine::log("after the quiet part");
    // The sink is global, so it is removed before other tests log.
    engine::setLogSink(nullptr);
    // Text still buffered has to go to the file before the descriptor is pointed back.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string reached;
    // The file shares its position with the redirected stderr, so it stands at the end of what was
    // written.
    std::rewind(seen);
    char buffer[1024];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, seen)) > 0;) reached.append(buffer, n);
    std::fclose(seen);

    EXPECT_EQ(caught, "ALSA lib conf.c:5180: cannot find card '0'\nraw chatter\n");
    EXPECT_EQ(reached, "AudioEngine: no audio device (x); sounds are not played\nafter the quiet part\n");
}

TEST(LanguageFlagTest, SaysWhenTheFlagDoesNotGiveItsLanguage) {
    struct Case {
        const char* flag;
        // A savedCode of -1 means that no language has been saved yet; savedSub tells the two
        // Chinese scripts apart.
        int savedCode, savedSub;
        const char* said;  // a part of the note, or "" for none
    };
    const Case cases[] = {
        {"", -1, 0, ""},
        {"ko", -1, 0, ""},
        {"zh-TW", -1, 0, ""},
        {"en", -1, 0, ""},
        {"FR", -1, 0, ""},
        // A first start in a language the game has no texts for.
        {"xx", -1, 0, "no texts in that language; it plays in English"},
        {"de-DE", -1, 0, "no texts in that language"},
        // Tables the game has, but only the settings choose.
        {"th", -1, 0, "a device in Thai starts the game in English"},
        {"vi", -1, 0, "Vietnamese is chosen in the game's settings"},
        {"zh-CN", -1, 0, "traditional characters"},
        {"zh_Hans", -1, 0, "traditional characters"},
        {"zh-CN", -1, ResourceMap::kSimplified, ""},
        // A language saved in the settings stays.
        {"ko", ResourceMap::kEnglish, 0, "the language chosen in the game's settings (English) stays"},
        {"en", ResourceMap::kChinese, ResourceMap::kSimplified, "(Simplified Chinese) stays"},
        {"ko", ResourceMap::kKorean, 0, ""},
        {"xx", ResourceMap::kEnglish, 0, ""},
        {"zh", ResourceMap::kChinese, ResourceMap::kTraditional, ""},
    };
    // Silence is checked exactly, a note only by a telling part of it, so its wording can change
    // around that part.
    for (const Case& c : cases) {
        const std::string note = languageFlagNote(c.flag, c.savedCode, c.savedSub);
        if (*c.said == '\0') {
            EXPECT_EQ(note, "") << c.flag << " saved " << c.savedCode;
        } else {
            EXPECT_NE(note.find(c.said), std::string::npos) << c.flag << " saved " << c.savedCode << ": " << note;
            // The note must stay on one line.
            EXPECT_EQ(note.find('\n'), std::string::npos) << note;
        }
    }
}

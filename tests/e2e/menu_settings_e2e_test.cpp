// The settings and language popups of the main menu: switches with immediate
// effect, the ten languages, and what the next popup shows after a switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Languages.h"
#include "data/ResourceMap.h"
#include "data/lang/LangTable.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/TextLayout.h"
#include "services/BGMManager.h"
#include "tests/e2e/DriverChecks.h"
#include "tests/e2e/MenuSession.h"

using namespace engine;

namespace {

// The grid in button order 1 to 10, as the player reads it.
struct GridButton {
    // The picture file the button's normal look must match; the grid test hands it to buttonShows
    // unchanged.
    const char* picture;
    float x, y;
    // Value expected under "lan" after a press. 3 appears twice in the grid, so lan alone does not
    // identify a button and lanSub has to tell the two apart.
    int lan;
    int lanSub;  // -1: the button leaves "lanSub" alone
};
// Sizes the array and bounds the loops over buttons and marks. Raising it without adding a row
// would leave a zeroed entry with a null picture.
constexpr int kLanguageButtons = 10;
// The index is the button's identity: entry i belongs to "language-(i + 1)" and its check mark.
// Tests press literal indices (0 Korean, 2 traditional and 7 simplified Chinese) and expect 1,
// English, to be marked at the start, so reordering rows breaks them. Positions are design
// coordinates and go through designPos before they are compared.
const GridButton kGrid[kLanguageButtons] = {
    {"SceneLan/setting_btn_ko.png", 480, 761, 0, -1},   {"SceneLan/setting_btn_En.png", 240, 761, 1, -1},
    {"SceneLan/setting_btn_ch.png", 480, 663, 3, 0},    {"SceneLan/setting_btn_Jp.png", 240, 565, 2, -1},
    {"SceneLan/setting_btn_Thai.png", 240, 467, 17, -1}, {"SceneLan/setting_btn_Sp.png", 480, 565, 5, -1},
    {"SceneLan/setting_btn_vi.png", 480, 467, 16, -1},  {"SceneLan/setting_btn_ch2.png", 240, 663, 3, 1},
    {"SceneLan/setting_btn_it.png", 240, 369, 7, -1},   {"SceneLan/setting_btn_fr.png", 480, 369, 6, -1},
};

// Looks the key up in the language's own table, so expected texts follow the data instead of being
// copied into the tests. The search is linear and the first match wins; an unknown key gives an
// empty string.
std::string tableText(const GameLanguage& language, const char* key) {
    const LangTable& table = ResourceMap::textTable(language);
    for (size_t i = 0; i < table.count; ++i)
        if (std::string(table.entries[i].key) == key) return table.entries[i].text;
    return "";
}

// Builds the path of a language's picture. With folder "US" and name "setting_title" it gives
// "localizedImg/US/setting_title.png"; an empty folder adds no extra slash. The first character of
// folder is read, so the pointer must not be null.
std::string localised(const GameLanguage& language, const char* name) {
    return std::string("localizedImg/") + (*language.folder ? std::string(language.folder) + "/" : "") + name + ".png";
}

// "language-3", "language-check-3": the grid's third button and its mark.
std::string languageButton(int i) { return "language-" + std::to_string(i + 1); }
std::string languageMark(int i) { return "language-check-" + std::to_string(i + 1); }

// Counts the visible check marks. Each mark node is dereferenced without a check, so the language
// popup has to be open when this is called.
int marksShown(const ScreenFace* m) {
    int n = 0;
    for (int i = 0; i < kLanguageButtons; ++i) n += m->namedNode(languageMark(i))->isVisible() ? 1 : 0;
    return n;
}

// The stage's seven looping nodes.
// The live label, laid out as it draws: within its text area, and within the box
// picture's lines where a tutorial page says how many it has.
void expectFits(const LabelTTF* label, int maxLines, const std::string& where) {
    // Lays the text out again from the label's own string, font, size and text area, so the check
    // follows whatever the popup really set.
    TextLayout layout = TextLayout::compute(label->getString(), label->getFontName(), label->getFontSize(),
                                            label->getDimensions());
    // Without the font the measured sizes mean nothing, so the helper stops here instead of adding
    // misleading failures.
    ASSERT_TRUE(layout.fontLoaded) << where;
    const std::string trace = where + ": \"" + label->getString() + "\" " + std::to_string(int(layout.width)) + " x " +
                              std::to_string(int(layout.height)) + " in " + std::to_string(layout.lines.size()) + " lines";
    EXPECT_LE(layout.width, label->getDimensions().width) << trace;
    EXPECT_LE(layout.height, label->getDimensions().height) << trace;
    // A switch of language can bring characters the label's font does not hold; a text may fit and
    // still have gaps.
    EXPECT_EQ(layout.missingGlyphs, 0) << trace;
    // Zero means no line limit. The exit and review texts pass 0, and so does a tutorial box whose
    // picture names no line count.
    if (maxLines > 0) {
        EXPECT_LE(static_cast<int>(layout.lines.size()), maxLines) << trace;
    }
}

// Reads the line limit from the box picture's file name: "SceneTutorial/tutorial_box_3line.png"
// gives 3. Another picture, or a sprite without a texture, gives 0, which expectFits takes as no
// limit.
int boxLines(const Sprite* box) {
    const std::string key = box->getTexture() ? box->getTexture()->getKey() : "";
    for (int lines = 2; lines <= 4; ++lines)
        if (key == "SceneTutorial/tutorial_box_" + std::to_string(lines) + "line.png") return lines;
    return 0;
}

}  // namespace

class MenuSettingsTest : public MenuTest {
protected:
    // Returns null when the launch failed, so callers assert on the result before going on. The
    // popup check is an EXPECT because gtest's fatal assertions cannot be used in a function that
    // returns a value.
    ScreenFace* openSettings() {
        ScreenFace* m = launchPastTutorial();
        if (!m) return nullptr;
        press("settings");
        // Gives the popup 15 frames to open before a test looks at it; the layout test then
        // expects its layer at scale 1.
        driver().step(15);
        EXPECT_TRUE(isOpen("settings"));
        return m;
    }
    // Buttons on the settings popup whose normal look is one of the pictures.
    int menusShowing(const std::vector<std::string>& pictures) {
        // Counts matches per picture. A button has one normal picture, so with distinct pictures
        // the result is the number of buttons. A switch that left its old button behind would give
        // 2.
        int n = 0;
        for (Node* child : node("settings-layer")->getChildren()) {
            const Menu* button = dynamic_cast<const Menu*>(child);
            // The picture belongs to the menu's first child, not to the menu. Children that are no
            // menu, and empty menus, leave item null and count for nothing.
            const MenuItemImage* item =
                button && !button->getChildren().empty() ? dynamic_cast<const MenuItemImage*>(button->getChildren().front()) : nullptr;
            for (const std::string& picture : pictures) n += item && shows(item->getNormalImage(), picture) ? 1 : 0;
        }
        return n;
    }
};

// Checks the popup of a fresh English game against fixed positions and pictures, then closes it
// and looks for leftovers.
TEST_F(MenuSettingsTest, TheSettingsPopupShowsItsSixButtonsAndTheModeMark) {
    ScreenFace* m = openSettings();
    ASSERT_NE(m, nullptr);
    struct At {
        const char* button;
        float x, y;
        const char* picture;
    };
    const GameLanguage& english = gameLanguage(ResourceMap::kEnglish, 0);
    // A null picture marks the three buttons whose look depends on the language; they are compared
    // with localised paths after the loop.
    const std::vector<At> buttons = {
        {"settings-bgm", 313, 715, "SceneSetup/setting_btn_bgm_on.png"},
        {"settings-sound", 414, 715, "SceneSetup/setting_btn_sound-effect_on.png"},
        {"settings-mode", 360, 603, nullptr},
        {"settings-language", 360, 497, nullptr},
        {"settings-game-info", 360, 391, nullptr},
        {"settings-close", 603, 822, "SceneSetup/setting_btn_cancle.png"},
    };
    for (const At& b : buttons) {
        ASSERT_NE(button(b.button), nullptr) << b.button;
        EXPECT_EQ(button(b.button)->getPosition(), designPos(b.x, b.y)) << b.button;
        EXPECT_EQ(button(b.button)->getLocalZOrder(), 126);
        EXPECT_EQ(button(b.button)->getParent(), node("settings-layer"));
        if (b.picture) {
            EXPECT_TRUE(buttonShows(b.button, b.picture)) << b.picture;
        }
    }
    EXPECT_TRUE(buttonShows("settings-mode", localised(english, "setting_btn_mode")));
    EXPECT_TRUE(buttonShows("settings-language", localised(english, "setting_btn_languege")));
    EXPECT_TRUE(buttonShows("settings-game-info", localised(english, "setting_btn_rule")));
    EXPECT_EQ(node("settings-box")->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(node("settings-box")->getPosition(), designPos(360, 290));
    EXPECT_EQ(node("settings-shade")->getLocalZOrder(), 125);
    EXPECT_EQ(node("settings-layer")->getLocalZOrder(), 125);
    EXPECT_FLOAT_EQ(node("settings-layer")->getScale(), 1.0f);
    // The mark is placed from the canvas centre and from the mode button's actual height, so it
    // has to move along when that button moves.
    EXPECT_EQ(node("settings-mode-check")->getPosition(),
              Vec2(AppManager::getInstance()->canvasWidth * 0.5f + 97, button("settings-mode")->getPositionY() + 4));
    EXPECT_FALSE(node("settings-mode-check")->isVisible());

    // Counted while the popup is open. Closing must take away exactly two children, the shade and
    // the layer; the buttons are children of the layer and go with it.
    const int children = childCount();
    press("settings-close");
    EXPECT_FALSE(isOpen("settings"));
    EXPECT_EQ(node("settings-layer"), nullptr);
    EXPECT_EQ(childCount(), children - 2);
}

TEST_F(MenuSettingsTest, MusicOffStopsTheTrackAtOnceAndOnRestartsTheLastRequestedTrack) {
    ScreenFace* m = openSettings();
    ASSERT_NE(m, nullptr);
    AudioEngine* audio = AudioEngine::getInstance();
    // Music has to be playing first, otherwise the silence after the press would prove nothing.
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    ASSERT_EQ(audio->currentMusic(), "sound/bgmMain.mp3");

    press("settings-bgm");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(key("bgm", 1), 0);
    EXPECT_TRUE(buttonShows("settings-bgm", "SceneSetup/setting_btn_bgm_off.png"));

    // While music is off a screen still names its track; switching on plays that one, from its start.
    BGMManager::getInstance()->playBackgroundMusic("sound/bgmGame.mp3", true);
    // The request made with music off must stay silent; only its path is remembered for the next
    // switch-on.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Drops the earlier events, so what is found below was caused by the second press.
    driver().clearAudioEvents();
    press("settings-bgm");
    EXPECT_EQ(key("bgm", 0), 1);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "sound/bgmGame.mp3");
    EXPECT_TRUE(buttonShows("settings-bgm", "SceneSetup/setting_btn_bgm_on.png"));
    const std::vector<AudioEvent>& events = driver().audioEvents();
    ASSERT_FALSE(events.empty());
    // Checks the event as well as the playing state: the last thing the engine was told must be to
    // start this track.
    EXPECT_EQ(events.back().kind, AudioEvent::PlayMusic);
    EXPECT_EQ(events.back().path, "sound/bgmGame.mp3");
    // The on and off looks together must be found once, so two presses left a single music button.
    EXPECT_EQ(menusShowing({"SceneSetup/setting_btn_bgm_on.png", "SceneSetup/setting_btn_bgm_off.png"}), 1);
}

// Presses the sound switch an odd number of times, checking value, look, position and button count
// each time, then uses the mode button to hear whether clicks follow the switch.
TEST_F(MenuSettingsTest, ManySoundPressesLeaveOneSoundButtonAndOnlyOtherButtonsClickWhileSoundIsOn) {
    ScreenFace* m = openSettings();
    ASSERT_NE(m, nullptr);
    // Index 0 is the on look and 1 the off look, so press_ % 2 picks the expected one. Sound
    // starts on: press 1 stores 0 and shows looks[1], press 2 stores 1 and shows looks[0].
    const std::vector<std::string> looks = {"SceneSetup/setting_btn_sound-effect_on.png",
                                            "SceneSetup/setting_btn_sound-effect_of.png"};
    const int before = clicks();
    // Seven is odd, so the loop ends with sound off, which the silent mode press below relies on.
    // The underscore keeps the counter from hiding the press() method called in the loop.
    for (int press_ = 1; press_ <= 7; ++press_) {
        press("settings-sound");
        EXPECT_EQ(key("sound", 1), press_ % 2 == 1 ? 0 : 1);
        EXPECT_EQ(menusShowing(looks), 1) << "after press " << press_;
        EXPECT_TRUE(buttonShows("settings-sound", looks[press_ % 2]));
        EXPECT_EQ(button("settings-sound")->getPosition(), designPos(414, 715));
    }
    EXPECT_EQ(clicks(), before);  // the switch never clicks
    press("settings-mode");       // sound is off now
    EXPECT_EQ(clicks(), before);
    press("settings-sound");
    press("settings-mode");
    // One click for two presses: turning sound on is silent, the mode press after it is not.
    EXPECT_EQ(clicks(), before + 1);
}

TEST_F(MenuSettingsTest, TheModeSwitchStopsAndRestartsTheStageAtOnce) {
    ScreenFace* m = openSettings();
    ASSERT_NE(m, nullptr);
    press("settings-mode");
    EXPECT_EQ(key("mode"), 1);
    EXPECT_TRUE(node("settings-mode-check")->isVisible());
    // Reduced effects must leave no action running on the stage nodes, without waiting for the
    // popup to close or the menu to be rebuilt.
    for (const char* name : kAnimatedStage) EXPECT_EQ(node(name)->getNumberOfRunningActions(), 0) << name;

    press("settings-mode");
    EXPECT_EQ(key("mode"), 0);
    EXPECT_FALSE(node("settings-mode-check")->isVisible());
    // Exactly one action per node: a restart that stacked a second loop on the first would give 2.
    for (const char* name : kAnimatedStage) EXPECT_EQ(node(name)->getNumberOfRunningActions(), 1) << name;
    driver().stepSeconds(1.0f);  // the loops run on frames of the reloaded sheet
    EXPECT_EQ(driver().missingAssetCount(), 0) << driver().missingAssetNames();
}

// An edited or old file may hold any number under a switch. Each reads as the
// state the game gives it (music is on above 0, effects and reduced effects on
// when not 0), the popup shows that state, and a press stores 0 or 1 from then on.
TEST_F(MenuSettingsTest, ASwitchStoredAsAnotherNumberReadsAsItsNearestStateAndSwitches) {
    // 2 and 7 read as on for all three switches. -1 separates the rules: music is off because it
    // is not above 0, while effects and reduced effects are on because it is not 0.
    for (int stored : {2, 7, -1}) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        const bool music = stored > 0;
        const bool sound = stored != 0;
        const bool reduced = stored != 0;
        // Each value gets its own launch, with the three keys set by the callback, so the checks
        // before the popup opens already see the menu's reading of them.
        ScreenFace* m = launchPastTutorial([stored] {
            setKey("sound", stored);
            setKey("bgm", stored);
            setKey("mode", stored);
        });
        ASSERT_NE(m, nullptr);
        AudioEngine* audio = AudioEngine::getInstance();
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), music);
        EXPECT_EQ(node("back-effect-1")->getNumberOfRunningActions() > 0, !reduced);
        press("settings");
        driver().step(15);
        ASSERT_TRUE(isOpen("settings"));
        auto musicLook = [](bool on) { return on ? "SceneSetup/setting_btn_bgm_on.png" : "SceneSetup/setting_btn_bgm_off.png"; };
        auto soundLook = [](bool on) {
            return on ? "SceneSetup/setting_btn_sound-effect_on.png" : "SceneSetup/setting_btn_sound-effect_of.png";
        };
        EXPECT_TRUE(buttonShows("settings-bgm", musicLook(music)));
        EXPECT_TRUE(buttonShows("settings-sound", soundLook(sound)));
        EXPECT_EQ(node("settings-mode-check")->isVisible(), reduced);

        // The first round turns each switch over and the second turns it back. The second round
        // therefore ends in the starting state, but stored as 0 or 1 instead of the odd number.
        for (bool flipped : {true, false}) {
            press("settings-sound");
            press("settings-bgm");
            press("settings-mode");
            // Comparing with != works as exclusive or. For a stored -1, music goes false, true,
            // false, while sound and reduced effects go true, false, true.
            const bool musicNow = music != flipped, soundNow = sound != flipped, reducedNow = reduced != flipped;
            // 99 is neither of the expected values, so it could not pass for a stored 0 or 1.
            EXPECT_EQ(key("bgm", 99), musicNow ? 1 : 0);
            EXPECT_EQ(key("sound", 99), soundNow ? 1 : 0);
            EXPECT_EQ(key("mode", 99), reducedNow ? 1 : 0);
            EXPECT_TRUE(buttonShows("settings-bgm", musicLook(musicNow)));
            EXPECT_TRUE(buttonShows("settings-sound", soundLook(soundNow)));
            EXPECT_EQ(audio->isBackgroundMusicPlaying(), musicNow);
            EXPECT_EQ(node("settings-mode-check")->isVisible(), reducedNow);
            EXPECT_EQ(node("back-effect-1")->getNumberOfRunningActions() > 0, !reducedNow);
            // Counted after the three switches, because the presses above may click as well,
            // depending on the sound state at that moment.
            const int before = clicks();
            press("settings-mode");  // twice: mode stays as it is
            press("settings-mode");
            EXPECT_EQ(clicks() - before, soundNow ? 2 : 0) << "effects follow the sound switch";
        }
    }
}

TEST_F(MenuSettingsTest, TheLanguageGridMarksTheChosenLanguageAndChineseKeepsItsScript) {
    ScreenFace* m = openSettings();
    ASSERT_NE(m, nullptr);
    // Baseline for the end of the test: the child count without either popup, taken here because
    // the settings popup is already open.
    const int childrenWithoutPopups = childCount() - 2;  // the settings' shade and layer
    press("settings-language");
    // The language popup replaces the settings popup; the two are not stacked.
    EXPECT_FALSE(isOpen("settings"));
    ASSERT_TRUE(isOpen("languages"));
    for (int i = 0; i < kLanguageButtons; ++i) {
        const GridButton& b = kGrid[i];
        ASSERT_NE(button(languageButton(i)), nullptr) << i;
        EXPECT_EQ(button(languageButton(i))->getPosition(), designPos(b.x, b.y)) << i;
        EXPECT_TRUE(buttonShows(languageButton(i), b.picture)) << b.picture;
        EXPECT_EQ(button(languageButton(i))->getLocalZOrder(), 126);
        // Every mark sits at the same offset from its button, 75 right and 4 up in design
        // coordinates.
        EXPECT_EQ(node(languageMark(i))->getPosition(), designPos(b.x + 75, b.y + 4));
        EXPECT_EQ(node(languageMark(i))->getLocalZOrder(), 126);
    }
    EXPECT_EQ(button("languages-close")->getPosition(), designPos(601, 908));
    // The box is checked by its top edge, at design height 1280 - 358 = 922. The title hangs 39
    // below that edge, a distance that is not passed through designPos.
    EXPECT_FLOAT_EQ(node("languages-box")->getBoundingBox().getMaxY(), designPos(0, 1280 - 358).y);
    EXPECT_FLOAT_EQ(node("languages-title")->getPositionY(), node("languages-box")->getBoundingBox().getMaxY() - 39);
    EXPECT_TRUE(shows(node("languages-title"), "localizedImg/US/setting_title.png"));
    // Index 1 is English, the language of a fresh game.
    EXPECT_TRUE(node(languageMark(1))->isVisible());
    EXPECT_EQ(marksShown(m), 1);

    press(languageButton(7));  // simplified Chinese
    EXPECT_EQ(key("lanSub"), 1);
    EXPECT_EQ(key("lan"), 3);
    EXPECT_TRUE(node(languageMark(7))->isVisible());
    EXPECT_EQ(marksShown(m), 1);
    // The text table has to change with the press itself; no popup is reopened before the string
    // is read.
    EXPECT_EQ(std::string(ResourceMap::getInstance()->getStr("eLocalizeMsgExitMsg")),
              tableText(gameLanguage(3, 1), "eLocalizeMsgExitMsg"));
    // "lan" stays 3 and only "lanSub" changes, so a mark chosen by lan alone would show on both
    // Chinese buttons or on the wrong one.
    press(languageButton(2));  // traditional Chinese
    EXPECT_EQ(key("lanSub", 1), 0);
    EXPECT_TRUE(node(languageMark(2))->isVisible());
    EXPECT_EQ(marksShown(m), 1);
    EXPECT_EQ(std::string(ResourceMap::getInstance()->getStr("eLocalizeMsgExitMsg")),
              tableText(gameLanguage(3, 0), "eLocalizeMsgExitMsg"));
    press(languageButton(0));  // Korean leaves the script as it was
    EXPECT_EQ(key("lan"), 0);
    EXPECT_EQ(key("lanSub", 1), 0);
    EXPECT_TRUE(node(languageMark(0))->isVisible());

    // The popup stays for the player to see the mark move; closing it leaves no settings behind.
    EXPECT_TRUE(isOpen("languages"));
    press("languages-close");
    EXPECT_FALSE(isOpen("languages"));
    EXPECT_FALSE(isOpen("settings"));
    // Back at the baseline: neither popup's shade or layer is left, and closing did not reopen the
    // settings.
    EXPECT_EQ(childCount(), childrenWithoutPopups);
}

// Stored pairs no button offers: English texts and pictures, and no mark.
TEST_F(MenuSettingsTest, AStoredLanguageOutsideTheTableShowsEnglishAndNoMark) {
    struct Stored {
        int lan, lanSub;
    };
    // 4 is a number no grid button stores, 99 and 0x7fffffff (the largest 32-bit int) lie far
    // beyond them, and 3 comes with scripts other than 0 and 1. Each pair has to end in the
    // English fallback instead of an index outside the table.
    for (Stored s : {Stored{4, 0}, Stored{99, 0}, Stored{3, 7}, Stored{3, -2}, Stored{0x7fffffff, 0}}) {
        SCOPED_TRACE(std::to_string(s.lan) + "/" + std::to_string(s.lanSub));
        ScreenFace* m = launchPastTutorial([s] {
            setKey("lan", s.lan);
            setKey("lanSub", s.lanSub);
        });
        ASSERT_NE(m, nullptr);
        backKey();
        ASSERT_TRUE(isOpen("exit"));
        EXPECT_EQ(label("yes-no-text"), tableText(gameLanguage(ResourceMap::kEnglish, 0), "eLocalizeMsgExitMsg"));
        // The second back press dismisses the exit popup, so the settings button can be reached.
        backKey();
        press("settings");
        EXPECT_TRUE(buttonShows("settings-mode", "localizedImg/US/setting_btn_mode.png"));
        press("settings-language");
        EXPECT_EQ(marksShown(m), 0);
        EXPECT_EQ(key("lan"), s.lan);  // kept as stored until the player picks one
    }
}

// After each switch, the popups built next are in the new language and every text fits.
TEST_F(MenuSettingsTest, AfterASwitchTheNextPopupsSpeakTheNewLanguageAndEveryTextFits) {
    // One launch serves all ten languages, so each round starts from the language the round before
    // it left behind.
    ScreenFace* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < kLanguageButtons; ++i) {
        const GridButton& b = kGrid[i];
        // Eight of the ten rows carry lanSub -1, which goes into the lookup as it stands; the test
        // relies on gameLanguage finding those languages with it.
        const GameLanguage& language = gameLanguage(b.lan, b.lanSub);
        SCOPED_TRACE(language.name);
        press("settings");
        press("settings-language");
        press(languageButton(i));
        press("languages-close");
        // A popup still open here would take the presses meant for the menu, so the round stops at
        // once.
        ASSERT_FALSE(anyPopupOpen());

        press("settings");
        EXPECT_TRUE(buttonShows("settings-mode", localised(language, "setting_btn_mode")));
        EXPECT_TRUE(buttonShows("settings-language", localised(language, "setting_btn_languege")));
        EXPECT_TRUE(buttonShows("settings-game-info", localised(language, "setting_btn_rule")));
        press("settings-language");
        EXPECT_TRUE(shows(node("languages-title"), localised(language, "setting_title")));
        EXPECT_TRUE(node(languageMark(i))->isVisible());
        press("languages-close");

        backKey();
        ASSERT_TRUE(isOpen("exit"));
        EXPECT_EQ(label("yes-no-text"), tableText(language, "eLocalizeMsgExitMsg"));
        expectFits(nodeAs<LabelTTF>("yes-no-text"), 0, "exit");
        backKey();
        // No press opens the review prompt on this menu: the menu's own call stages it.
        menuLayer()->showPopupReviewYn(true);
        ASSERT_TRUE(isOpen("review"));
        EXPECT_EQ(label("yes-no-text"), tableText(language, "eLocalizeMsgReview"));
        expectFits(nodeAs<LabelTTF>("yes-no-text"), 0, "review");
        press("no");

        press("ranking");
        // The ranking captions come in two versions only: Korean has its own, the other nine
        // languages use the "_en" pictures.
        const bool korean = b.lan == ResourceMap::kKorean;
        EXPECT_TRUE(shows(node("ranking-caption-left"), korean ? "SceneMenu/Rank/ranking_text_ranking_ko.png"
                                                               : "SceneMenu/Rank/ranking_text_ranking_en.png"));
        EXPECT_TRUE(shows(node("ranking-caption-right"), korean ? "SceneMenu/Rank/ranking_text_achievement_ko.png"
                                                                : "SceneMenu/Rank/ranking_text_achievement_en.png"));
        press("ranking-close");

        // The tutorial pages, replayed through the game-information button.
        press("settings");
        press("settings-game-info");
        // Walks the pages until the tutorial closes. The limit of six ends the loop if it does not
        // close, and the assertion after it then fails.
        for (int page = 0; page < 6 && isOpen("tutorial"); ++page) {
            // The stored page number is read anew in each round and names the expected text: a
            // stored 3 means "eLocalizeTutorialMenu3".
            EXPECT_EQ(label("tutorial-text"),
                      tableText(language, ("eLocalizeTutorialMenu" + std::to_string(key("tutorialMenu"))).c_str()));
            // The line limit follows the box picture of this page, so a text that fits the label's
            // area can still fail by having one line too many.
            expectFits(nodeAs<LabelTTF>("tutorial-text"), boxLines(nodeAs<Sprite>("tutorial-box")),
                       "tutorial page " + std::to_string(key("tutorialMenu")));
            press("tutorial-next");
        }
        ASSERT_FALSE(isOpen("tutorial"));
        // A reward popup may follow the last page. It is closed so the next round's first press
        // reaches the menu.
        if (isOpen("reward")) backKey();
        ASSERT_FALSE(isOpen("reward"));
    }
}

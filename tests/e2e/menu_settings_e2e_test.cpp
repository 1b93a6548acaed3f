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
#include "tests/e2e/MenuSession.h"
#include "tests/support/RewardPopupOpen.h"

using namespace engine;

namespace {

// The grid in button order 1 to 10, as the player reads it.
struct GridButton {
    const char* picture;
    float x, y;
    int lan;
    int lanSub;  // -1: the button leaves "lanSub" alone
};
const GridButton kGrid[SceneMenu::kLanguageButtons] = {
    {"SceneLan/setting_btn_ko.png", 480, 761, 0, -1},   {"SceneLan/setting_btn_En.png", 240, 761, 1, -1},
    {"SceneLan/setting_btn_ch.png", 480, 663, 3, 0},    {"SceneLan/setting_btn_Jp.png", 240, 565, 2, -1},
    {"SceneLan/setting_btn_Thai.png", 240, 467, 17, -1}, {"SceneLan/setting_btn_Sp.png", 480, 565, 5, -1},
    {"SceneLan/setting_btn_vi.png", 480, 467, 16, -1},  {"SceneLan/setting_btn_ch2.png", 240, 663, 3, 1},
    {"SceneLan/setting_btn_it.png", 240, 369, 7, -1},   {"SceneLan/setting_btn_fr.png", 480, 369, 6, -1},
};

std::string tableText(const GameLanguage& language, const char* key) {
    const LangTable& table = ResourceMap::textTable(language);
    for (size_t i = 0; i < table.count; ++i)
        if (std::string(table.entries[i].key) == key) return table.entries[i].text;
    return "";
}

std::string localised(const GameLanguage& language, const char* name) {
    return std::string("localizedImg/") + (*language.folder ? std::string(language.folder) + "/" : "") + name + ".png";
}

int marksShown(const SceneMenu* m) {
    int n = 0;
    for (Sprite* mark : m->lanChecks) n += mark->isVisible() ? 1 : 0;
    return n;
}

// The live label, laid out as it draws: within its text area, and within the box
// picture's lines where a tutorial page says how many it has.
void expectFits(const LabelTTF* label, int maxLines, const std::string& where) {
    TextLayout layout = TextLayout::compute(label->getString(), label->getFontName(), label->getFontSize(),
                                            label->getDimensions());
    ASSERT_TRUE(layout.fontLoaded) << where;
    const std::string trace = where + ": \"" + label->getString() + "\" " + std::to_string(int(layout.width)) + " x " +
                              std::to_string(int(layout.height)) + " in " + std::to_string(layout.lines.size()) + " lines";
    EXPECT_LE(layout.width, label->getDimensions().width) << trace;
    EXPECT_LE(layout.height, label->getDimensions().height) << trace;
    EXPECT_EQ(layout.missingGlyphs, 0) << trace;
    if (maxLines > 0) {
        EXPECT_LE(static_cast<int>(layout.lines.size()), maxLines) << trace;
    }
}

int boxLines(const Sprite* box) {
    const std::string key = box->getTexture() ? box->getTexture()->getKey() : "";
    for (int lines = 2; lines <= 4; ++lines)
        if (key == "SceneTutorial/tutorial_box_" + std::to_string(lines) + "line.png") return lines;
    return 0;
}

}  // namespace

class MenuSettingsTest : public MenuTest {
protected:
    SceneMenu* openSettings() {
        SceneMenu* m = launchPastTutorial();
        if (!m) return nullptr;
        press(SceneMenu::kSetting);
        driver().step(15);
        EXPECT_TRUE(m->isSetupShowing);
        return m;
    }
    int menusShowing(const SceneMenu* m, const std::vector<std::string>& pictures) {
        int n = 0;
        for (Node* child : m->setupLayer->getChildren()) {
            const Menu* button = dynamic_cast<const Menu*>(child);
            for (const std::string& picture : pictures) n += button && buttonShows(button, picture) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(MenuSettingsTest, TheSettingsPopupShowsItsSixButtonsAndTheModeMark) {
    SceneMenu* m = openSettings();
    ASSERT_NE(m, nullptr);
    struct At {
        Menu* button;
        float x, y;
        const char* picture;
    };
    const GameLanguage& english = gameLanguage(ResourceMap::kEnglish, 0);
    const std::vector<At> buttons = {
        {m->bgmButton, 313, 715, "SceneSetup/setting_btn_bgm_on.png"},
        {m->soundButton, 414, 715, "SceneSetup/setting_btn_sound-effect_on.png"},
        {m->modeButton, 360, 603, nullptr},
        {m->languageButton, 360, 497, nullptr},
        {m->gameInfoButton, 360, 391, nullptr},
        {m->setupCloseButton, 603, 822, "SceneSetup/setting_btn_cancle.png"},
    };
    for (const At& b : buttons) {
        EXPECT_EQ(b.button->getPosition(), designPos(b.x, b.y));
        EXPECT_EQ(b.button->getLocalZOrder(), 126);
        EXPECT_EQ(b.button->getParent(), m->setupLayer);
        if (b.picture) {
            EXPECT_TRUE(buttonShows(b.button, b.picture)) << b.picture;
        }
    }
    EXPECT_TRUE(buttonShows(m->modeButton, localised(english, "setting_btn_mode")));
    EXPECT_TRUE(buttonShows(m->languageButton, localised(english, "setting_btn_languege")));
    EXPECT_TRUE(buttonShows(m->gameInfoButton, localised(english, "setting_btn_rule")));
    EXPECT_EQ(m->setupBox->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(m->setupBox->getPosition(), designPos(360, 290));
    EXPECT_EQ(m->setupShade->getLocalZOrder(), 125);
    EXPECT_EQ(m->setupLayer->getLocalZOrder(), 125);
    EXPECT_FLOAT_EQ(m->setupLayer->getScale(), 1.0f);
    EXPECT_EQ(m->modeCheck->getPosition(), Vec2(AppManager::getInstance()->canvasWidth * 0.5f + 97, m->modeButton->getPositionY() + 4));
    EXPECT_FALSE(m->modeCheck->isVisible());

    const int children = m->getChildrenCount();
    press(m->setupCloseButton);
    EXPECT_FALSE(m->isSetupShowing);
    EXPECT_EQ(m->setupLayer, nullptr);
    EXPECT_EQ(m->getChildrenCount(), children - 2);
}

TEST_F(MenuSettingsTest, MusicOffStopsTheTrackAtOnceAndOnRestartsTheLastRequestedTrack) {
    SceneMenu* m = openSettings();
    ASSERT_NE(m, nullptr);
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    ASSERT_EQ(audio->currentMusic(), "sound/bgmMain.mp3");

    press(m->bgmButton);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(key("bgm", 1), 0);
    EXPECT_TRUE(buttonShows(m->bgmButton, "SceneSetup/setting_btn_bgm_off.png"));

    // While music is off a screen still names its track; switching on plays that one, from its start.
    BGMManager::getInstance()->playBackgroundMusic("sound/bgmGame.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    driver().clearAudioEvents();
    press(m->bgmButton);
    EXPECT_EQ(key("bgm", 0), 1);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "sound/bgmGame.mp3");
    EXPECT_TRUE(buttonShows(m->bgmButton, "SceneSetup/setting_btn_bgm_on.png"));
    const std::vector<AudioEvent>& events = driver().audioEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, AudioEvent::PlayMusic);
    EXPECT_EQ(events.back().path, "sound/bgmGame.mp3");
    EXPECT_EQ(menusShowing(m, {"SceneSetup/setting_btn_bgm_on.png", "SceneSetup/setting_btn_bgm_off.png"}), 1);
}

TEST_F(MenuSettingsTest, ManySoundPressesLeaveOneSoundButtonAndOnlyOtherButtonsClickWhileSoundIsOn) {
    SceneMenu* m = openSettings();
    ASSERT_NE(m, nullptr);
    const std::vector<std::string> looks = {"SceneSetup/setting_btn_sound-effect_on.png",
                                            "SceneSetup/setting_btn_sound-effect_of.png"};
    const int before = clicks();
    for (int press_ = 1; press_ <= 7; ++press_) {
        press(m->soundButton);
        EXPECT_EQ(key("sound", 1), press_ % 2 == 1 ? 0 : 1);
        EXPECT_EQ(menusShowing(m, looks), 1) << "after press " << press_;
        EXPECT_TRUE(buttonShows(m->soundButton, looks[press_ % 2]));
        EXPECT_EQ(m->soundButton->getPosition(), designPos(414, 715));
    }
    EXPECT_EQ(clicks(), before);  // the switch never clicks
    press(m->modeButton);         // sound is off now
    EXPECT_EQ(clicks(), before);
    press(m->soundButton);
    press(m->modeButton);
    EXPECT_EQ(clicks(), before + 1);
}

TEST_F(MenuSettingsTest, TheModeSwitchStopsAndRestartsTheStageAtOnce) {
    SceneMenu* m = openSettings();
    ASSERT_NE(m, nullptr);
    const std::vector<Sprite*> stage = {m->menuBack,    m->stageLights, m->coinEffect, m->backEffect1,
                                        m->backEffect2, m->backEffect3, m->sideLights};
    press(m->modeButton);
    EXPECT_EQ(key("mode"), 1);
    EXPECT_TRUE(m->modeCheck->isVisible());
    for (Sprite* node : stage) EXPECT_EQ(node->getNumberOfRunningActions(), 0);

    press(m->modeButton);
    EXPECT_EQ(key("mode"), 0);
    EXPECT_FALSE(m->modeCheck->isVisible());
    for (Sprite* node : stage) EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    driver().stepSeconds(1.0f);  // the loops run on frames of the reloaded sheet
    EXPECT_EQ(driver().missingAssetCount(), 0) << driver().missingAssetNames();
}

// An edited or old file may hold any number under a switch. Each reads as the
// state the game gives it (music is on above 0, effects and reduced effects on
// when not 0), the popup shows that state, and a press stores 0 or 1 from then on.
TEST_F(MenuSettingsTest, ASwitchStoredAsAnotherNumberReadsAsItsNearestStateAndSwitches) {
    for (int stored : {2, 7, -1}) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        const bool music = stored > 0;
        const bool sound = stored != 0;
        const bool reduced = stored != 0;
        SceneMenu* m = launchPastTutorial([stored] {
            setKey("sound", stored);
            setKey("bgm", stored);
            setKey("mode", stored);
        });
        ASSERT_NE(m, nullptr);
        AudioEngine* audio = AudioEngine::getInstance();
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), music);
        EXPECT_EQ(m->backEffect1->getNumberOfRunningActions() > 0, !reduced);
        press(SceneMenu::kSetting);
        driver().step(15);
        ASSERT_TRUE(m->isSetupShowing);
        auto musicLook = [](bool on) { return on ? "SceneSetup/setting_btn_bgm_on.png" : "SceneSetup/setting_btn_bgm_off.png"; };
        auto soundLook = [](bool on) {
            return on ? "SceneSetup/setting_btn_sound-effect_on.png" : "SceneSetup/setting_btn_sound-effect_of.png";
        };
        EXPECT_TRUE(buttonShows(m->bgmButton, musicLook(music)));
        EXPECT_TRUE(buttonShows(m->soundButton, soundLook(sound)));
        EXPECT_EQ(m->modeCheck->isVisible(), reduced);

        for (bool flipped : {true, false}) {
            press(m->soundButton);
            press(m->bgmButton);
            press(m->modeButton);
            const bool musicNow = music != flipped, soundNow = sound != flipped, reducedNow = reduced != flipped;
            EXPECT_EQ(key("bgm", 99), musicNow ? 1 : 0);
            EXPECT_EQ(key("sound", 99), soundNow ? 1 : 0);
            EXPECT_EQ(key("mode", 99), reducedNow ? 1 : 0);
            EXPECT_TRUE(buttonShows(m->bgmButton, musicLook(musicNow)));
            EXPECT_TRUE(buttonShows(m->soundButton, soundLook(soundNow)));
            EXPECT_EQ(audio->isBackgroundMusicPlaying(), musicNow);
            EXPECT_EQ(m->modeCheck->isVisible(), reducedNow);
            EXPECT_EQ(m->backEffect1->getNumberOfRunningActions() > 0, !reducedNow);
            const int before = clicks();
            press(m->modeButton);  // twice: mode stays as it is
            press(m->modeButton);
            EXPECT_EQ(clicks() - before, soundNow ? 2 : 0) << "effects follow the sound switch";
        }
    }
}

TEST_F(MenuSettingsTest, TheLanguageGridMarksTheChosenLanguageAndChineseKeepsItsScript) {
    SceneMenu* m = openSettings();
    ASSERT_NE(m, nullptr);
    const int childrenWithoutPopups = m->getChildrenCount() - 2;  // the settings' shade and layer
    press(m->languageButton);
    EXPECT_FALSE(m->isSetupShowing);
    ASSERT_TRUE(m->isLanShowing);
    for (int i = 0; i < SceneMenu::kLanguageButtons; ++i) {
        const GridButton& b = kGrid[i];
        EXPECT_EQ(m->lanButtons[i]->getPosition(), designPos(b.x, b.y)) << i;
        EXPECT_TRUE(buttonShows(m->lanButtons[i], b.picture)) << b.picture;
        EXPECT_EQ(m->lanButtons[i]->getLocalZOrder(), 126);
        EXPECT_EQ(m->lanChecks[i]->getPosition(), designPos(b.x + 75, b.y + 4));
        EXPECT_EQ(m->lanChecks[i]->getLocalZOrder(), 126);
    }
    EXPECT_EQ(m->lanCloseButton->getPosition(), designPos(601, 908));
    EXPECT_FLOAT_EQ(m->lanBox->getBoundingBox().getMaxY(), designPos(0, 1280 - 358).y);
    EXPECT_FLOAT_EQ(m->lanTitle->getPositionY(), m->lanBox->getBoundingBox().getMaxY() - 39);
    EXPECT_TRUE(shows(m->lanTitle, "localizedImg/US/setting_title.png"));
    EXPECT_TRUE(m->lanChecks[1]->isVisible());
    EXPECT_EQ(marksShown(m), 1);

    press(m->lanButtons[7]);  // simplified Chinese
    EXPECT_EQ(key("lanSub"), 1);
    EXPECT_EQ(key("lan"), 3);
    EXPECT_TRUE(m->lanChecks[7]->isVisible());
    EXPECT_EQ(marksShown(m), 1);
    EXPECT_EQ(std::string(ResourceMap::getInstance()->getStr("eLocalizeMsgExitMsg")),
              tableText(gameLanguage(3, 1), "eLocalizeMsgExitMsg"));
    press(m->lanButtons[2]);  // traditional Chinese
    EXPECT_EQ(key("lanSub", 1), 0);
    EXPECT_TRUE(m->lanChecks[2]->isVisible());
    EXPECT_EQ(marksShown(m), 1);
    EXPECT_EQ(std::string(ResourceMap::getInstance()->getStr("eLocalizeMsgExitMsg")),
              tableText(gameLanguage(3, 0), "eLocalizeMsgExitMsg"));
    press(m->lanButtons[0]);  // Korean leaves the script as it was
    EXPECT_EQ(key("lan"), 0);
    EXPECT_EQ(key("lanSub", 1), 0);
    EXPECT_TRUE(m->lanChecks[0]->isVisible());

    // The popup stays for the player to see the mark move; closing it leaves no settings behind.
    EXPECT_TRUE(m->isLanShowing);
    press(m->lanCloseButton);
    EXPECT_FALSE(m->isLanShowing);
    EXPECT_FALSE(m->isSetupShowing);
    EXPECT_EQ(m->getChildrenCount(), childrenWithoutPopups);
}

// Stored pairs no button offers: English texts and pictures, and no mark.
TEST_F(MenuSettingsTest, AStoredLanguageOutsideTheTableShowsEnglishAndNoMark) {
    struct Stored {
        int lan, lanSub;
    };
    for (Stored s : {Stored{4, 0}, Stored{99, 0}, Stored{3, 7}, Stored{3, -2}, Stored{0x7fffffff, 0}}) {
        SCOPED_TRACE(std::to_string(s.lan) + "/" + std::to_string(s.lanSub));
        SceneMenu* m = launchPastTutorial([s] {
            setKey("lan", s.lan);
            setKey("lanSub", s.lanSub);
        });
        ASSERT_NE(m, nullptr);
        backKey();
        ASSERT_TRUE(m->isYesNoShowing);
        EXPECT_EQ(m->yesNoLabel->getString(), tableText(gameLanguage(ResourceMap::kEnglish, 0), "eLocalizeMsgExitMsg"));
        backKey();
        press(SceneMenu::kSetting);
        EXPECT_TRUE(buttonShows(m->modeButton, "localizedImg/US/setting_btn_mode.png"));
        press(m->languageButton);
        EXPECT_EQ(marksShown(m), 0);
        EXPECT_EQ(key("lan"), s.lan);  // kept as stored until the player picks one
    }
}

// After each switch, the popups built next are in the new language and every text fits.
TEST_F(MenuSettingsTest, AfterASwitchTheNextPopupsSpeakTheNewLanguageAndEveryTextFits) {
    SceneMenu* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < SceneMenu::kLanguageButtons; ++i) {
        const GridButton& b = kGrid[i];
        const GameLanguage& language = gameLanguage(b.lan, b.lanSub);
        SCOPED_TRACE(language.name);
        press(SceneMenu::kSetting);
        press(m->languageButton);
        press(m->lanButtons[i]);
        press(m->lanCloseButton);
        ASSERT_FALSE(m->getIsPopupShowing());

        press(SceneMenu::kSetting);
        EXPECT_TRUE(buttonShows(m->modeButton, localised(language, "setting_btn_mode")));
        EXPECT_TRUE(buttonShows(m->languageButton, localised(language, "setting_btn_languege")));
        EXPECT_TRUE(buttonShows(m->gameInfoButton, localised(language, "setting_btn_rule")));
        press(m->languageButton);
        EXPECT_TRUE(shows(m->lanTitle, localised(language, "setting_title")));
        EXPECT_TRUE(m->lanChecks[i]->isVisible());
        press(m->lanCloseButton);

        backKey();
        ASSERT_TRUE(m->isYesNoShowing);
        EXPECT_EQ(m->yesNoLabel->getString(), tableText(language, "eLocalizeMsgExitMsg"));
        expectFits(m->yesNoLabel, 0, "exit");
        backKey();
        m->showPopupReviewYn(true);
        EXPECT_EQ(m->yesNoLabel->getString(), tableText(language, "eLocalizeMsgReview"));
        expectFits(m->yesNoLabel, 0, "review");
        press(m->noButton);

        press(SceneMenu::kRanking);
        const bool korean = b.lan == ResourceMap::kKorean;
        EXPECT_TRUE(shows(m->rankCaptionLeft, korean ? "SceneMenu/Rank/ranking_text_ranking_ko.png"
                                                     : "SceneMenu/Rank/ranking_text_ranking_en.png"));
        EXPECT_TRUE(shows(m->rankCaptionRight, korean ? "SceneMenu/Rank/ranking_text_achievement_ko.png"
                                                      : "SceneMenu/Rank/ranking_text_achievement_en.png"));
        press(m->rankCloseButton);

        // The tutorial pages, replayed through the game-information button.
        press(SceneMenu::kSetting);
        press(m->gameInfoButton);
        for (int page = 0; page < 6 && m->popupTutorial.isShowing(); ++page) {
            EXPECT_EQ(m->popupTutorial.getLabel()->getString(),
                      tableText(language, ("eLocalizeTutorialMenu" + std::to_string(key("tutorialMenu"))).c_str()));
            expectFits(m->popupTutorial.getLabel(), boxLines(m->popupTutorial.getBox()),
                       "tutorial page " + std::to_string(key("tutorialMenu")));
            press(m->popupTutorial.getNextMenu());
        }
        ASSERT_FALSE(m->popupTutorial.isShowing());
        if (rewardPopupOpenOver(m)) backKey();
        ASSERT_FALSE(rewardPopupOpenOver(m));
    }
}

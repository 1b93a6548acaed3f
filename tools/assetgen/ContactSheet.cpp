/*
 * Builds one PNG that shows 75 pictures from an asset tree side by side, each on a checkerboard
 * with its name below. The listed paths are joined to the root folder, loaded through cairo,
 * shrunk to fit a cell where needed and pasted into a grid filled row by row. A picture that fails
 * to load leaves its cell's checkerboard bare above its name, and the run goes on. A false result
 * and an error text come from the final save alone.
 */
#include "tools/assetgen/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

namespace {

// Paths are relative to the root given to writeContactSheet, and their order here is their order
// on the sheet, left to right and then down.
const char* const kSample[] = {
    "SceneLoading/1mloading_bg_120.png", "SceneLoading/mloading_logo.png", "SceneLoading/loading.png",
    "SceneGame/gameEffect1.png", "SceneGame/game_bg_stage.png", "SceneGame/game_btn_2.png", "SceneGame/game_btn_1.png",
    "SceneGame/game_btn_4.png", "SceneGame/game_btn_5.png", "SceneGame/game_btn_3.png", "SceneGame/game_btn_on_2.png",
    "SceneDance/basic_rhythm/1/basicRhythm1.png", "SceneDance/Shuffle/1RR/Nor/RRNor.png", "SceneDance/Shuffle/1RR/Gold/RRGold.png",
    "SceneDance/Waacking/20Pose/Nor/PoseNor.png", "SceneDance/mellowbun/24Tambourine/Gold/TambourineGold.png",
    "SceneGame/danceError.png", "SceneMenu/mainChar/mainChar.png", "SceneMenu/main_bg1.png", "SceneMenu/main_btn_start.png",
    "SceneMenu/main_btn_start_on.png", "ScenePopupResume/game_btn_play.png", "ScenePopupResume/game_btn_play_on.png",
    "ScenePopup/popup_box_m_506x285.png", "ScenePoupDanceSkill/game_time_white.png", "ScenePoupDanceSkill/game_pop_btn_left.png",
    "ScenePoupDanceSkill/game_pop_up.png", "ScenePoupDanceSkill/danceInputEffect.png", "ScenePoupDanceSkill/effectCardShow/showCard1.png",
    "SceneDanceCard/SHUFFLE/L1/1_L1_1.png", "SceneDanceCard/KROCA/L2/9_L2_2.png", "SceneDanceCard/WAACKING/L3/18_L3_3.png",
    "SceneDanceCard/MELLOWBUN/L4/24_L4_3.png", "SceneDanceCard/SECRET_CARD/4_SC.png", "SceneDanceCardDetail/LVBack/KROCA_L4.png",
    "SceneDanceCardDetail/CardImg/SHUFFLE/1.png", "SceneDanceCardDetail/CardImg/SHUFFLE/Gold/1.png", "SceneDanceCardDetail/LVMark/10.png",
    "SceneUpgrade/TikoIcon/0.png", "SceneUpgrade/TikoIcon/5.png", "SceneUpgrade/TikoIcon/24.png", "SceneUpgrade/TikoIcon/33.png",
    "SceneUpgrade/TikoIcon/52.png", "SceneUpgrade/TikoIcon/66.png", "SceneUpgrade/Tikocard/7.png", "SceneUpgrade/TikocardShadow/7.png",
    "SceneItem/item_hat_4.png", "SceneItem/item_glasses_2.png", "SceneItem/item_stick_3.png", "SceneItem/item_shoes_1.png",
    "SceneGetRandCard/gacha_machine.png", "SceneGetRandCard/3gacha_ball_60.png", "SceneGetRandCard/gacha_bot_btn_2.png",
    "SceneGetRandCard/gacha_card_effect_ani/gachaGetCard1.png", "SceneDanceCardDetail/Upgrade/upgrade_success_effect/cardUpgradeSuccess.png",
    "ScenePopupResult/score_box.png", "ScenePopupResult/score_normal/1score_character_normal_110.png",
    "ScenePopupResult/score_sad/4score_character_sad_150.png", "localizedImg/setting_title.png", "localizedImg/JP/setting_btn_mode.png",
    "localizedImg/TI/cardpage_btn_strength.png", "localizedImg/CH2/game_icon_banana.png", "localizedImg/VT/book_title_1.png",
    "SceneLan/setting_btn_Thai.png", "SceneMenu/Rank/ranking_btn_1.png", "SceneSetup/setting_btn_sound-effect_of.png",
    "fonts/gamescore.png", "fonts/game_CBnum.png", "fonts/card_Lv4.png", "fonts/coin_num.png",
    "SceneDanceList/1book_dance_80.png", "SceneDanceList/catDance/5book_dance_120.png", "SceneTutorial/tutorial_tiko01.png",
    "SceneTutorial/rewardPopup/rewardBack2.png", "SceneGame/Fever/gameFever2.png",
};

}  // namespace

bool writeContactSheet(const std::string& root, const std::string& path, std::string& error) {
    const int cell = 200, label = 26, columns = 8;
    std::vector<std::string> names(std::begin(kSample), std::end(kSample));
    // Rounds up, so a part-filled last row still gets its height: 75 names give (75 + 7) / 8 = 10
    // rows, a sheet of 1600 by 2260.
    int rows = static_cast<int>((names.size() + columns - 1) / columns);
    Canvas sheet(columns * cell, rows * (cell + label));
    cairo_set_source_rgb(sheet.cr, 0.16, 0.15, 0.2);
    cairo_paint(sheet.cr);
    for (size_t i = 0; i < names.size(); ++i) {
        int cx = static_cast<int>(i % columns) * cell, cy = static_cast<int>(i / columns) * (cell + label);
        // a checkerboard behind shows transparency
        for (int y = 0; y < cell; y += 20)
            for (int x = 0; x < cell; x += 20) {
                cairo_rectangle(sheet.cr, cx + x, cy + y, 20, 20);
                // Just the red part alternates between the squares, which keeps the pattern faint
                // behind the picture.
                cairo_set_source_rgb(sheet.cr, ((x + y) / 20) % 2 ? 0.3 : 0.36, 0.3, 0.36);
                cairo_fill(sheet.cr);
            }
        // On failure cairo returns an error surface and not null, so the status test below is
        // valid for a missing file and the destroy at the end of the loop is right in both cases.
        cairo_surface_t* picture = cairo_image_surface_create_from_png((root + "/" + names[i]).c_str());
        if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
            int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
            // Leaves 4 pixels free on each side and keeps the proportions. A 270 by 380 frame gets
            // min(192/270, 192/380) = 0.505, while a 50 by 50 icon stays at 1.0 and is not
            // enlarged.
            double scale = std::min(1.0, std::min((cell - 8.0) / w, (cell - 8.0) / h));
            cairo_save(sheet.cr);
            // The move comes before the scaling so that the centring offset counts in sheet
            // pixels; the shrunk size w * scale is already in it.
            cairo_translate(sheet.cr, cx + (cell - w * scale) / 2, cy + (cell - h * scale) / 2);
            cairo_scale(sheet.cr, scale, scale);
            cairo_set_source_surface(sheet.cr, picture, 0, 0);
            cairo_paint(sheet.cr);
            cairo_restore(sheet.cr);
        }
        cairo_surface_destroy(picture);
        std::string shown = names[i];
        size_t slash = shown.rfind('/');
        // Names over 30 characters lose their folders: the 33 characters of
        // SceneLoading/1mloading_bg_120.png become 1mloading_bg_120.png, while
        // SceneGame/gameEffect1.png stays whole.
        if (shown.size() > 30 && slash != std::string::npos) shown = shown.substr(slash + 1);
        TextStyle st;
        st.family = "DejaVu Sans";
        st.size = 11;
        st.bold = false;
        st.fill = hex(0xffffff);
        drawText(sheet.cr, shown, cx + cell / 2.0, cy + cell + label / 2.0, st, cell - 4);
    }
    if (!sheet.savePng(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace assetgen

/*
 * Holds the lists of sound paths and walks them at launch, handing each to the audio engine. The
 * lists and their counts are also visible to other code through the header.
 */
#include "app/sound/SoundPreload.h"

#include "engine/AudioEngine.h"

const char* const kPreloadedMusic[] = {
    "sound/bgmGame.mp3",
    "sound/bgmGame2.mp3",
    "sound/bgmFever.mp3",
    "sound/bgmMain.mp3",
};
// Worked out here, where the array's size is known; the header declares it without one. The
// header's extern also gives this const external linkage. Four paths give 4.
const int kPreloadedMusicCount = sizeof(kPreloadedMusic) / sizeof(kPreloadedMusic[0]);

// "sound/danceInput_sAll.mp3" and "sound/danceInput_fAll.mp3" are left to load on first use.
const char* const kPreloadedEffects[] = {
    "sound/click.mp3",
    "sound/danceInput_fail.mp3",
    "sound/danceInput_success.mp3",
    "sound/dancecard_show.mp3",
    "sound/dancecard_upgrade.mp3",
    "sound/dancecard_upgrade_fail.mp3",
    "sound/dancecard_upgrade_success.mp3",
    "sound/fever_end.mp3",
    "sound/fever_start.mp3",
    "sound/itemUnUse.mp3",
    "sound/itemUse.mp3",
    "sound/tikocard_getCard.mp3",
    "sound/tikocard_reward.mp3",
    "sound/tikocard_spin.mp3",
    "sound/result_coin_effect.mp3",
    "sound/result_show.mp3",
    "sound/touch_fail.mp3",
    "sound/touch_success.mp3",
    "sound/Result_Card.mp3",
    "sound/getDanceCard.mp3",
};
const int kPreloadedEffectCount = sizeof(kPreloadedEffects) / sizeof(kPreloadedEffects[0]);

// Puts the effects volume at full on the way, so a different volume has to be set after this call.
void loadSound() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (int i = 0; i < kPreloadedMusicCount; ++i) audio->preloadBackgroundMusic(kPreloadedMusic[i]);
    audio->setEffectsVolume(1.0f);
    for (int i = 0; i < kPreloadedEffectCount; ++i) audio->preloadEffect(kPreloadedEffects[i]);
}

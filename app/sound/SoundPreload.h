#pragma once

// Every music track and most effects, loaded once at launch so the first play does not stall.
// The delegate's loadSound runs this.
void loadSound();

extern const char* const kPreloadedMusic[];
extern const int kPreloadedMusicCount;
extern const char* const kPreloadedEffects[];
extern const int kPreloadedEffectCount;

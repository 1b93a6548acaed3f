#pragma once

// The player's "reduced effects" switch of the settings: while on, the screens'
// endless backdrop animations do not run.
constexpr const char* kReducedEffectsKey = "mode";
bool isReducedEffects();

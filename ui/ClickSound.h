#pragma once

// The click every button plays when pressed (when "sound" is on).
constexpr const char* kClickSound = "sound/click.mp3";
void playClickSound();

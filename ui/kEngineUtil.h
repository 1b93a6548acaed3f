#pragma once
#include "engine/Geometry.h"

// Small stateless helpers the screens share: digit counts for number layouts and
// the distance that tells a tap from a drag.
class kEngineUtil {
public:
    static kEngineUtil* getInstance();

    // Decimal digits of n; every negative number counts as one digit.
    static int GetCiphers(int n);
    static float GetLength(const engine::Vec2& a, const engine::Vec2& b);

    // A touch that ends less than this far from where it began is a tap.
    static constexpr float kTapDistance = 50.0f;
    static bool isTap(const engine::Vec2& began, const engine::Vec2& ended);

private:
    kEngineUtil() = default;
};

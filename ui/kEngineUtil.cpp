/*
 * Plain arithmetic on integers and points; isTap rests on GetLength.
 */
#include "ui/kEngineUtil.h"

#include <cmath>

kEngineUtil* kEngineUtil::getInstance() {
    static kEngineUtil* instance = new kEngineUtil();
    return instance;
}

// Each division drops a digit: 100 raises the count to 2, 10 raises it to 3, and 1 ends the loop.
// Zero gives 1.
int kEngineUtil::GetCiphers(int n) {
    int ciphers = 1;
    do {
        if (n > 9) ++ciphers;
        n /= 10;
    } while (n > 9);
    return ciphers;
}

float kEngineUtil::GetLength(const engine::Vec2& a, const engine::Vec2& b) {
    double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
    double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// The limit itself is excluded: a move by (30, 40) is exactly 50 long and counts as a drag.
bool kEngineUtil::isTap(const engine::Vec2& began, const engine::Vec2& ended) {
    return GetLength(began, ended) < kTapDistance;
}

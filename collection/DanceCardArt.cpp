/*
 * Works out picture paths, card positions and scroll figures from plain numbers, and keeps no
 * state. Ids count from 0 while the pictures count from 1, hence the id + 1 in the paths. The
 * detail pictures pass their level through shownLevel first; cardPicture takes it raw, because it
 * must still tell an unowned card apart.
 */
#include "collection/DanceCardArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/Collectables.h"
#include "data/ResourceMap.h"

namespace dance_card_art {
namespace {
constexpr float kFlickSeconds = 0.2f;
constexpr float kFlickTopSpeed = 4000.0f;
constexpr float kFlickBaseSpeed = 300.0f;
constexpr int kFlickMinDistance = 10;
constexpr float kGlideSlowing = 500.0f;

std::string formatted(const char* format, const char* a, const char* b, int n, const char* c, int m) {
    char path[160];
    std::snprintf(path, sizeof path, format, a, b, n, c, m);
    return path;
}
}  // namespace

bool isSecret(int id) { return id == 3 || id == 7 || id == 11 || id == 15 || id == 19; }

bool isOwned(int level) { return level > 0; }

int stepInTier(int level) {
    if (level == 0 || level == 1) return 0;
    if (level == 2) return 1;
    if (level == 3) return 2;
    if (level >= 4 && level <= 6) return level - 4;
    if (level >= 7 && level <= 9) return level - 7;
    if (level >= 10 && level <= 12) return level - 10;
    return 2;
}

std::string cardPicture(int id, int level) {
    if (isSecret(id) && !isOwned(level)) {
        char path[64];
        std::snprintf(path, sizeof path, "SceneDanceCard/SECRET_CARD/%d_SC.png", id + 1);
        return path;
    }
    const char* tier = ResourceMap::getPathInfoDanceLv(level);
    // The tier is both the folder and part of the name. Level 8 is step 1 of its tier, so its name
    // ends in _2.
    return formatted("SceneDanceCard/%s/%s/%d_%s_%d.png", ResourceMap::getPathInfoDanceType(id), tier, id + 1, tier,
                     stepInTier(level) + 1);
}

engine::Vec2 cardCentre(int id) {
    const int page = id / kCardsPerPage;
    // Id 21 is on page 1, column 1, row 1, which puts it at x = 166 + 113 + 720 = 999 and y = 840
    // - 222 = 618.
    const int column = id % 4;
    const int row = (id % kCardsPerPage) / 4;
    return engine::Vec2(float(column * 166 + 113 + page * kPageWidth), float(840 - row * 222));
}

int shownLevel(int level) { return std::max(1, std::min(kMaxCardLevel, level)); }

std::string levelBackPicture(int id, int level) {
    char path[96];
    std::snprintf(path, sizeof path, "SceneDanceCardDetail/LVBack/%s_%s.png", ResourceMap::getPathInfoDanceType(id),
                  ResourceMap::getPathInfoDanceLv(shownLevel(level)));
    return path;
}

std::string cardImagePicture(int id, int level) {
    char path[96];
    const char* format = shownLevel(level) >= 10 ? "SceneDanceCardDetail/CardImg/%s/Gold/%d.png"
                                                 : "SceneDanceCardDetail/CardImg/%s/%d.png";
    std::snprintf(path, sizeof path, format, ResourceMap::getPathInfoDanceType(id), id + 1);
    return path;
}

std::string levelMarkPicture(int level) {
    char path[64];
    std::snprintf(path, sizeof path, "SceneDanceCardDetail/LVMark/%d.png", shownLevel(level));
    return path;
}

bool isCurrentPage(int page, float offsetX) {
    const float d = std::fabs(offsetX);
    // Page 0 covers distances from 0 up to 360 and page 1 from 360 up to 1080. The upper end is
    // excluded, so 360 itself belongs to page 1 alone.
    const float from = std::max(0.0f, float(page * kPageWidth - kPageWidth / 2));
    return from <= d && d < float(page * kPageWidth + kPageWidth / 2);
}

float flickSpeed(float touchSeconds, float dx) {
    // The tests are negated so that a NaN also returns 0, and the 1e9 bound keeps the cast to int
    // below in range.
    if (!(touchSeconds < kFlickSeconds) || !(std::fabs(dx) < 1e9f)) return 0;
    if (static_cast<int>(std::fabs(dx)) <= kFlickMinDistance) return 0;
    // A shorter touch glides faster: 0.1 s with dx = 100 gives 0.5 * 4000 + 300 = 2300, returned
    // as -2300.
    const float speed = (kFlickSeconds - touchSeconds) / kFlickSeconds * kFlickTopSpeed + kFlickBaseSpeed;
    return dx > 0 ? -speed : speed;
}

float slowedGlide(float speed, float dt) {
    const float slowing = kGlideSlowing * dt;
    if (speed > 0) return std::max(0.0f, speed - slowing);
    if (speed < 0) return std::min(0.0f, speed + slowing);
    return 0;
}

}  // namespace dance_card_art

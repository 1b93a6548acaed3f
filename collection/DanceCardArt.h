#pragma once
#include <string>

#include "engine/Geometry.h"

// What the dance card book draws for a card, as plain answers from its id and
// level: which picture, where it sits on its page, which page is on show, and how
// a flick turns into a glide. No nodes, no player state.
namespace dance_card_art {

constexpr int kCardsPerPage = 16;
constexpr int kPageWidth = 720;
constexpr int kPageCount = 2;

// The five cards whose art stays secret until they are owned.
bool isSecret(int id);
// Owned means a level of 1 or more.
bool isOwned(int level);
// 0, 1 or 2: the picture within the level's tier.
int stepInTier(int level);
// The book's picture of card `id` at `level`, the secret picture while a secret
// card is not owned.
std::string cardPicture(int id, int level);
// Centre of the card in the book's content layer (design units, pages side by side).
engine::Vec2 cardCentre(int id);

// The detail and upgrade popups show a card at a level of 1 to 12.
int shownLevel(int level);
std::string levelBackPicture(int id, int level);
std::string cardImagePicture(int id, int level);  // the gold image from level 10
std::string levelMarkPicture(int level);

// The page on show for a content offset of `offsetX` (0 or below).
bool isCurrentPage(int page, float offsetX);

// The glide a flick starts: points per second, negative to the left; 0 when the
// touch was too slow or too short to be a flick.
float flickSpeed(float touchSeconds, float dx);
// The glide after `dt` more seconds of slowing, never crossing 0.
float slowedGlide(float speed, float dt);

}  // namespace dance_card_art

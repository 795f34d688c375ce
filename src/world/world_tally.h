// What the player made of the world being played: coins taken of the map's
// coins, secret areas entered of those the world hides, and play time. Kept
// beside the rules, never read by them, so counting changes no play.
#pragma once
#include <cstdint>

constexpr int kMaxSecretAreas = 16;

// A secret area in cells, as the compiled secrets file (.mws) gives it.
struct SecretArea {
  int32_t col = 0, row = 0, width = 0, height = 0;
};

struct WorldTally {
  int32_t world = -1;  // -1: nothing tallied
  int32_t coinsTaken = 0, coinsTotal = 0;
  int32_t secretsFound = 0, secretsTotal = 0;
  int32_t playPasses = 0;  // unpaused passes of play
};

// Whether the body (level pixels, width x height) overlaps the area's cells.
bool bodyInArea(const SecretArea& area, int32_t x, int32_t y, int32_t width, int32_t height);

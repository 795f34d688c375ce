// One-pixel moves. Inside the central band the player moves on screen; at
// its edge the view scrolls instead and every entity shifts the other way,
// unless the view is already at the level's edge.
#include "player/play_state.h"
#include "world/level.h"

namespace {
constexpr int kBandLeft = 240;
constexpr int kBandRight = 368;
constexpr int kBandTop = 144;
constexpr int kBandBottom = 272;
}  // namespace

void PlayState::stepUp() {
  if (y > kBandTop) {
    y -= 1;
  } else if (level->scrollLevel(0, -1) < 0) {
    level->scrollLevel(0, 1);
    y -= 1;
  } else {
    shiftEntities(0, 1);
  }
}

void PlayState::stepDown() {
  if (y < kBandBottom) {
    y += 1;
  } else if (level->scrollLevel(0, 1) > level->maxScrollY) {
    level->scrollLevel(0, -1);
    y += 1;
  } else {
    shiftEntities(0, -1);
  }
}

void PlayState::stepRight() {
  if (x < kBandRight) {
    x += 1;
  } else if (level->scrollLevel(1, 0) > level->maxScrollX) {
    level->scrollLevel(-1, 0);
    x += 1;
  } else {
    shiftEntities(-1, 0);
  }
}

void PlayState::stepLeft() {
  if (x > kBandLeft) {
    x -= 1;
  } else if (level->scrollLevel(-1, 0) < 0) {
    level->scrollLevel(1, 0);
    x -= 1;
  } else {
    shiftEntities(1, 0);
  }
}

void PlayState::shiftEntities(int dx, int dy) {
  for (int k = 0; k < entityCount && k < kEntityRows; ++k) {
    entities[k].x += dx;
    entities[k].y += dy;
  }
}

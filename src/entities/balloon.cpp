// The balloon: tied beside a kicker cell until the player kicks it loose,
// then it hangs for a moment and drifts after the player.
#include "entities/entity.h"
#include "world/level.h"

namespace {
constexpr int kHangFrames = 50;
}

void Entity::balloonStep(int32_t playerX, int32_t playerY) {
  if (!active) return;  // still tied; the kicker tile releases it
  if (counter < kHangFrames) {
    counter += 1;
    return;
  }
  int frame = level->frameCount;
  if (x < playerX && frame % 3 == 0) {
    x += 1;
    if (frame % 12 == 0) state = state == 0 ? 1 : 0;
  } else if (playerX < x && frame % 3 == 0) {
    x -= 1;
    if (frame % 12 == 0) state = state == 8 ? 9 : 8;
  }
  if (y < playerY && frame % 6 == 0)
    y += 1;
  else if (playerY < y && frame % 2 == 0)
    y -= 1;
}

// The running animation of an open transformation booth: the doors close
// over the player and open again.
#include "world/level_marker.h"

namespace {
// Frame by timer, in steps of four frames; frames 2 and 3 stand at the
// booth's left half.
int boothFrame(int timer) {
  if (timer <= 3 || (timer >= 36 && timer <= 39)) return 2;
  if (timer <= 7 || (timer >= 32 && timer <= 35)) return 3;
  if (timer <= 11 || (timer >= 28 && timer <= 31)) return 4;
  if (timer <= 15 || (timer >= 24 && timer <= 27)) return 5;
  return 6;
}
}  // namespace

void LevelMarker::drawBoothOverlay(int viewX, int viewY) {
  if (open != 1 || timer < 0 || timer > 39) return;
  const int f = boothFrame(timer);
  const int left = f <= 3 ? x - 32 : x;
  renderHost->drawSprite(f, 7, left - viewX, y - viewY, picture, 32, 64, 0xFFFFFFFF);
}

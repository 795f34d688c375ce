// Form 8: a flat ball 64 wide and 32 high. vx is the stretch speed whichever
// way it faces; against a wall it climbs, or wall-jumps with Space.
#include "platform/sound_bank.h"
#include "player/form_parts.h"
#include "player/play_state.h"

namespace {
constexpr double kStretchAcceleration = kSixth;
constexpr double kStretchDeceleration = kSixth;
constexpr float kWallJumpSpeed = 16.0f;
}  // namespace

void PlayState::moveStretched() {
  if (subState == InBooth) return;
  // 1. Down: stand up.
  if (keyDown(DIK_DOWN)) {
    unstretch(true);
    return;
  }
  // 2. Speed.
  const bool up = keyDown(DIK_UP);
  const bool driven = (subState == GroundRight && (keyDown(DIK_RIGHT) || up)) ||
                      (subState == GroundLeft && (keyDown(DIK_LEFT) || up));
  if (driven) {
    vx = addTo(vx, kStretchAcceleration);
    if (vx < 0) vx = addTo(vx, kStretchAcceleration);
    if (subState == GroundRight) {
      frame = stepCount < 3 ? 2 : 1;
    } else {
      frame = stepCount < 3 ? 6 : 5;
    }
    stepCount = (stepCount + 1) % 6;
  } else if (vx > 0) {
    vx = addTo(vx, -kStretchDeceleration);
    if (stepCount == 0) frame += 1;
    if (stepCount == 3) frame -= 1;
    stepCount = (stepCount + 1) % 6;
  }
  // 3. Out of speed.
  if (vx <= 0) {
    unstretch(true);
    return;
  }
  // 4. Front test.
  int h = 0;
  if (subState == GroundRight || subState == GroundLeft) {
    const int col = subState == GroundRight ? 64 : -1;
    h = probeAt(col, 0, 5);
    if (straddling()) h &= probeAt(col, 32, 5);
  }
  // 5. Nothing in front: stand up.
  if (h == 1) {
    unstretch(true);
    return;
  }
  // 6. Wall jump, away from the wall.
  if (keyDown(DIK_SPACE)) {
    sounds->playSound(3);
    vy = -vx;
    if (subState == GroundRight) {
      vx = -kWallJumpSpeed;
      x += 32;
      frame = 0;
    } else {
      vx = kWallJumpSpeed;
      frame = 8;
    }
    y -= 32;
    setForm(FormBallNarrow);
    return;
  }
  // 7. Climb while the top row stays free.
  for (int i = 0; static_cast<float>(i) < vx; ++i) {
    bool free = probeAt(0, 0, 5) != 0;
    free = (probeAt(32, 0, 5) != 0) && free;
    int third = probeAt(64, 0, 5);
    if (straddling()) free = free && third != 0;
    if (!free) {
      unstretch(false);
      return;
    }
    stepUp();
  }
}

// The stretch speed becomes upward speed; with standUp the 32-high body
// rises into a 64-high one.
void PlayState::unstretch(bool standUp) {
  vy = -vx;
  vx = 0;
  if (subState == GroundRight) {
    x += 32;
    frame = 0;
  } else if (subState == GroundLeft) {
    frame = 8;
  }
  if (standUp) y -= 32;
  setForm(FormBallNarrow);
}

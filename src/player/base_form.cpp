// The base form (also the glowing and invincible forms): walk, run, jump,
// crouch, squeeze, crash against walls and the Z action. One frame per call,
// in the documented step order.
#include "platform/sound_bank.h"
#include "player/form_parts.h"
#include "player/play_state.h"

namespace {
// Top speed 5.6666665 (kTopSpeed) caps the run and is the crash speed; jump
// -16, gravity 2 / 1 with Space / 3 with Down, dive steering 0.5, squeeze 1.5
// and crouch deceleration 1/3 are shared with the other forms (form_parts.h).
constexpr float kBaseTopSpeed = kTopSpeed;
constexpr double kJumpThreshold = 2.0;  // falling / top-of-jump frames
constexpr StepRules kBaseSteps = {kBaseTopSpeed, true, false, true, true, false};
}  // namespace

void PlayState::moveBaseForm() {
  // 1. Standing in a booth.
  if (subState == InBooth) return;
  // 2. Action.
  if (actionStep()) return;
  // 3. Crash: no keys, gravity, landing or steering.
  bool crashed = subState == CrashRight || subState == CrashLeft;
  bool airborne = false;
  if (crashed) {
    crashStep();
  } else {
    const bool right = keyDown(DIK_RIGHT), left = keyDown(DIK_LEFT), down = keyDown(DIK_DOWN);
    // 4. Down: crouch, stand up, squeeze.
    crouchFamily(down);
    // 5. Right.
    runRight(kBaseTopSpeed, right, left, down);
    // 6. Left.
    runLeft(kBaseTopSpeed, right, left, down);
    // 7. Standing still shows the standing frame.
    if (vx == 0 && subState < CrashRight) frame = standingFrame(frame);
    // 8. Gravity and landing.
    airborne = feetFree();
    if (airborne) {
      vy = addTo(vy, walkingGravity(*this));
      airborneFrame(kJumpThreshold);
    } else if (vy != 0 && lift == 0) {
      landOnFeet();
    }
    // 9. Jump.
    jumpStep(0, airborne);
    // 10. Dive steering.
    if (down && airborne) diveSteer(kBaseTopSpeed);
  }
  // 11, 12. Rising, then falling.
  rise();
  fall();
  // 13. Horizontal movement.
  moveHorizontally(kBaseSteps);
  // 14. Action start.
  actionStart(false);
}

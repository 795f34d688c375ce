// The base form as it moves in the water and space worlds: slower on its
// feet, with a weak pull downwards and long, high jumps.
#include "player/form_parts.h"
#include "player/play_state.h"

namespace {
constexpr float kLowTopSpeed = 2.5f;  // caps, crash test and dive steering
constexpr double kLowGravity = 0.6;
constexpr double kDiveGravity = 0.85;  // Down held without Space
constexpr double kJumpThreshold = 2.0;
constexpr StepRules kLowSteps = {kLowTopSpeed, true, false, true, false, false};
}  // namespace

void PlayState::moveLowGravityForm() {
  // 1. Standing in a booth.
  if (subState == InBooth) return;
  // 2. Action.
  if (actionStep()) return;
  // 3. Crash, then straight to the vertical motion.
  if (subState == CrashRight || subState == CrashLeft) {
    crashStep();
  } else {
    const bool right = keyDown(DIK_RIGHT), left = keyDown(DIK_LEFT), down = keyDown(DIK_DOWN);
    const bool space = keyDown(DIK_SPACE);
    // 4. Down and the crouch family; any of these skips step 5.
    // 5. Right.
    if (!crouchFamily(down)) runRight(kLowTopSpeed, right, left, down);
    // 6. Left.
    runLeft(kLowTopSpeed, right, left, down);
    // 7. Standing still shows the standing frame.
    if (vx == 0 && subState < CrashRight) frame = standingFrame(frame);
    // 8. Gravity and landing.
    const bool airborne = feetFree();
    if (airborne) {
      bool dive = down && !space && inLift == 0;
      vy = addTo(vy, dive ? kDiveGravity : kLowGravity);
      airborneFrame(kJumpThreshold);
    } else if (vy != 0 && lift == 0) {
      landOnFeet();
    }
    // 9. Jump (crouch head probes use kind 2), then dive steering.
    jumpStep(2, airborne);
    if (down && airborne) diveSteer(kLowTopSpeed);
  }
  // 10. Vertical motion.
  if (vy > 0) {
    fall();
  } else {
    rise();
  }
  // 11. Horizontal movement.
  moveHorizontally(kLowSteps);
  // 12. Action start, whatever the form.
  actionStart(true);
}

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
    bool crouchFamily = true;
    if (down) {
      crouchHeld();
    } else if (subState == CrouchRight || subState == CrouchLeft) {
      standUp();
    } else if (subState == SqueezeRight) {
      squeezeTest(0, 1);
    } else if (subState == SqueezeLeft) {
      squeezeTest(8, 9);
    } else {
      crouchFamily = false;
    }
    // 5. Right.
    if (!crouchFamily) {
      if (right && !left && !down && subState != 3 && subState != 5) {
        if (vx < kLowTopSpeed) vx = addTo(vx, kSixth);
        if (vx < 0) vx = addTo(vx, kSixth);
        walkCycle(0, 1);
        subState = GroundRight;
      } else if (vx > 0 && subState != 5) {
        vx = addTo(vx, -kThird);
        if (vx < 0) vx = 0;
        if (!left && !down && subState != 3) walkCycle(0, 1);
      }
    }
    // 6. Left.
    if (left && !right && !down && subState != 4 && subState != 6 && subState != 7 &&
        subState != 8) {
      if (vx > -kLowTopSpeed) vx = addTo(vx, -kSixth);
      if (vx > 0) vx = addTo(vx, -kSixth);
      walkCycle(8, 9);
      subState = GroundLeft;
    } else if (vx < 0 && subState != 6 && subState != 7 && subState != 8) {
      vx = addTo(vx, kThird);
      if (vx > 0) vx = 0;
      if (!right && !down && subState != 4) walkCycle(8, 9);
    }
    // 7. Standing still shows the standing frame.
    if (vx == 0 && subState < 3) frame = frame < 8 ? 0 : 8;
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

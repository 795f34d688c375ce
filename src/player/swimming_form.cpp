// The swimming form: slow on its feet, sinks gently and swims upwards with
// repeated strokes of Space, in the air as well as on the ground.
#include "platform/sound_bank.h"
#include "player/form_parts.h"
#include "player/play_state.h"

namespace {
constexpr float kSwimTopSpeed = 2.5f;  // caps, crash test and dive steering
constexpr double kSinkGravity = 0.2;
constexpr double kDiveGravity = 0.85;  // Down held without Space
constexpr double kStroke = -4.0;
constexpr double kStrokeAllowed = -0.1;  // a stroke needs vy above this
constexpr double kJumpThreshold = 2.0;
constexpr StepRules kSwimSteps = {kSwimTopSpeed, true, false, true, false, false};
}  // namespace

void PlayState::moveSwimmingForm() {
  // 1. Standing in a booth.
  if (subState == InBooth) return;
  // 2. Crash, then straight to the vertical motion.
  if (subState == CrashRight || subState == CrashLeft) {
    crashStep();
  } else {
    const bool right = keyDown(DIK_RIGHT), left = keyDown(DIK_LEFT), down = keyDown(DIK_DOWN);
    const bool space = keyDown(DIK_SPACE);
    // 3. Down and the crouch family; any of these skips step 4.
    // 4. Right.
    if (!crouchFamily(down)) runRight(kSwimTopSpeed, right, left, down);
    // 5. Left.
    runLeft(kSwimTopSpeed, right, left, down);
    // 6. Standing still shows the standing frame.
    if (vx == 0 && subState < CrashRight) frame = standingFrame(frame);
    // 7. Gravity and landing.
    const bool airborne = feetFree();
    if (airborne) {
      bool dive = down && !space && inLift == 0;
      vy = addTo(vy, dive ? kDiveGravity : kSinkGravity);
      airborneFrame(kJumpThreshold);
    } else if (vy != 0 && lift == 0) {
      landOnFeet();
    }
    // 8. Stroke: no support needed; the sound restarts every frame Space is held.
    if (space && inLift == 0 && !blocksJump(subState)) {
      sounds->playSound(3);
      if (subState == CrouchRight || subState == CrouchLeft) {
        probeAt(0, 0, 2);
        if (straddling()) probeAt(32, 0, 2);
      }
      if (vy > kStrokeAllowed) {
        sounds->playSound(3);
        vy = addTo(vy, kStroke);
        subState = Airborne;
        frame = facesLeft(frame) ? 11 : 3;
      }
    }
    // 9. Dive steering.
    if (down && airborne) diveSteer(kSwimTopSpeed);
  }
  // 10. Vertical motion.
  if (vy > 0) {
    fall();
  } else {
    rise();
  }
  // 11. Horizontal movement. No action start.
  moveHorizontally(kSwimSteps);
}

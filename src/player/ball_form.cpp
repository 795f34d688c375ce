// The ball form: rolls with no speed cap, rolls out slowly, falls at half
// gravity at top speed or faster, and stretches into form 8 with Z in the air.
#include "player/form_parts.h"
#include "player/play_state.h"

namespace {
constexpr double kRollAcceleration = kSixth;  // doubled while turning, no cap
constexpr double kRollDeceleration = kSixth;
constexpr double kJumpThreshold = 2.0;
// kTopSpeed 5.6666665 halves gravity and is the crash speed.
constexpr StepRules kBallSteps = {kTopSpeed, false, false, true, false, true};

// Half gravity at top speed or more, either way.
double ballGravity(const PlayState& p) {
  const bool fast = p.vx >= kTopSpeed || p.vx <= -kTopSpeed;
  return fast ? walkingGravity(p) / 2.0 : walkingGravity(p);
}
}  // namespace

void PlayState::moveBallForm() {
  // 1. Standing in a booth.
  if (subState == InBooth) return;
  // 2. Crash, then straight to the stretch.
  if (subState == CrashRight || subState == CrashLeft) {
    crashStep();
  } else {
    const bool right = keyDown(DIK_RIGHT), left = keyDown(DIK_LEFT), down = keyDown(DIK_DOWN);
    // 3. Down and the crouch family; any of these skips step 4.
    bool crouchFamily = true;
    if (down && subState < ActionRight) {
      crouchHeld();
    } else if (subState == CrouchRight || subState == CrouchLeft) {
      standUp();
    } else if (subState == SqueezeRight) {
      squeezeTest(4, 1);
    } else if (subState == SqueezeLeft) {
      squeezeTest(12, 9);
    } else {
      crouchFamily = false;
    }
    // 4. Right.
    if (!crouchFamily) {
      if (right && !left && !down && subState != CrashRight && subState != CrouchRight &&
          subState < ActionRight) {
        vx = addTo(vx, kRollAcceleration);
        if (vx < 0) vx = addTo(vx, kRollAcceleration);
        walkCycle(4, 1);
        subState = GroundRight;
      } else if (vx > 0 && subState != CrouchRight) {
        vx = addTo(vx, -kRollDeceleration);
        if (vx < 0) vx = 0;
        if (!left && !down && subState != CrashRight) walkCycle(4, 1);
      }
    }
    // 5. Left.
    if (left && !right && !down && subState != CrashLeft && subState != CrouchLeft &&
        subState != SqueezeRight && subState != SqueezeLeft && subState < ActionRight) {
      vx = addTo(vx, -kRollAcceleration);
      if (vx > 0) vx = addTo(vx, -kRollAcceleration);
      walkCycle(12, 9);
      subState = GroundLeft;
    } else if (vx < 0 && subState != CrouchLeft && subState != SqueezeRight &&
               subState != SqueezeLeft) {
      vx = addTo(vx, kRollDeceleration);
      if (vx > 0) vx = 0;
      if (!right && !down && subState != CrashLeft) walkCycle(12, 9);
    }
    // 6. Standing still shows the standing frame.
    if (vx == 0 && subState < CrashRight) frame = standingFrame(frame);
    // 7. Gravity and landing.
    const bool airborne = feetFree();
    if (airborne) {
      vy = addTo(vy, ballGravity(*this));
      if (subState < ActionRight) airborneFrame(kJumpThreshold);
    } else if (vy != 0 && lift == 0) {
      landOnFeet();
    }
    // 8. Jump; the crouch head probes use kind 2.
    if (subState < ActionRight) jumpStep(2, airborne);
    // 9. Dive steering.
    if (down && airborne) diveSteer(kTopSpeed);
  }
  // 10. Stretch.
  if (stretchStep()) return;
  // 11. Vertical motion.
  if (vy > 0) {
    fall();
  } else {
    rise();
  }
  // 12. Horizontal movement. No action start.
  moveHorizontally(kBallSteps);
}

// Z in the air: wait for room in front, then hand over to the 64x32 form 8
// keeping the front edge where the ball's was.
bool PlayState::stretchStep() {
  if (subState < ActionRight) return false;
  if (subState == ActionRight) frame = 18;
  if (subState == ActionLeft) frame = 19;
  if (!feetFree()) {
    subState -= kActionOffset;
    frame = frame == 18 ? 0 : 8;
    return false;
  }
  if (subState != ActionRight && subState != ActionLeft) return false;
  const bool right = subState == ActionRight;
  const int col = right ? 32 : -1;
  bool room = true;
  for (int dy : {32, 44, 52, 63}) room = (probeAt(col, dy, 3) != 0) && room;
  if (!room) return false;
  if (right) x -= 32;
  y += 32;
  vy = 0;
  subState = right ? GroundRight : GroundLeft;
  frame = right ? 0 : 4;
  setForm(FormStretched);
  return true;
}

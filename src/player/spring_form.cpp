// The spring form: walks by hopping, bounces on hard landings, jumps higher
// from a crouch or a hop, kills what it lands on and kicks gates in the air.
#include "entities/entity.h"
#include "platform/sound_bank.h"
#include "player/form_parts.h"
#include "player/play_state.h"
#include "world/level.h"

namespace {
// Top speed, gravity and dive steering as the base form (form_parts.h).
constexpr double kHopImpulse = -4.0;
constexpr double kJumpImpulse = kJumpSpeed;
constexpr double kCrouchCharge = 15.0;
constexpr double kLandingJumpFactor = -0.25;  // vy = -0.25 vy - 16
constexpr double kBounceFactor = -0.75;
constexpr float kBounceStop = -6.0f;  // a softer bounce stops dead
constexpr int32_t kKickRecoil = 10;
constexpr double kJumpThreshold = 5.0;
constexpr StepRules kSpringSteps = {kTopSpeed, false, true, false, false, false};

// Solid ground under both edges of the body makes the spring hop.
bool hopTest(PlayState& p) {
  bool anyFree = p.probeAt(0, 64, 2) != 0;
  if (p.straddling()) anyFree = (p.probeAt(32, 64, 2) != 0) || anyFree;
  if (anyFree) return false;
  p.vy = addTo(p.vy, kHopImpulse);
  return true;
}

// The five points of the wide feet; true when any is blocked.
bool wideFeetBlocked(PlayState& p) {
  bool blocked = false;
  for (int dx : {3, 10, 17, 24, 31}) blocked = (p.probeAt(dx, 64, 2) == 0) || blocked;
  return blocked;
}

void facingJumpFrame(PlayState& p) { p.frame = facesLeft(p.frame) ? 11 : 3; }
}  // namespace

void PlayState::moveSpringForm() {
  // 1. Standing in a booth.
  if (subState == InBooth) return;
  bool hop = false;
  // 2. Crash, then straight to the kick.
  if (subState == CrashRight || subState == CrashLeft) {
    crashStep();
  } else {
    const bool right = keyDown(DIK_RIGHT), left = keyDown(DIK_LEFT), down = keyDown(DIK_DOWN);
    const bool space = keyDown(DIK_SPACE);
    // 3. Down held, stand-up and squeeze; unlike the walking forms, the
    // spring goes on to step 4 whichever branch ran.
    crouchFamily(down);
    // 4. Right: every walking frame at counts 0..2 may hop.
    if (right && !left && !down && subState != CrashRight && subState != CrouchRight &&
        subState < ActionRight) {
      if (vx < kTopSpeed) vx = addTo(vx, kSixth);
      if (vx < 0) vx = addTo(vx, kSixth);
      if (stepCount < 3) {
        frame = 0;
        hop = hopTest(*this) || hop;
      } else {
        frame = 1;
      }
      stepCount = (stepCount + 1) % 6;
      subState = GroundRight;
    } else if (vx > 0 && subState != CrouchRight) {
      vx = addTo(vx, -kThird);
      if (vx < 0) vx = 0;
      if (!left && !down && subState != CrashRight) {
        if (stepCount < 3) {
          if (subState < ActionRight) frame = 0;
          hop = hopTest(*this) || hop;
        } else if (subState < ActionRight) {
          frame = 1;
        }
        stepCount = (stepCount + 1) % 6;
      }
    }
    // 5. Left, the mirror.
    if (left && !right && !down && subState != CrashLeft && subState != CrouchLeft &&
        subState != SqueezeRight && subState != SqueezeLeft && subState < ActionRight) {
      if (vx > -kTopSpeed) vx = addTo(vx, -kSixth);
      if (vx > 0) vx = addTo(vx, -kSixth);
      if (stepCount < 3) {
        frame = 8;
        hop = hopTest(*this) || hop;
      } else {
        frame = 9;
      }
      stepCount = (stepCount + 1) % 6;
      subState = GroundLeft;
    } else if (vx < 0 && subState != CrouchLeft && subState != SqueezeRight &&
               subState != SqueezeLeft) {
      vx = addTo(vx, kThird);
      if (vx > 0) vx = 0;
      if (!right && !down && subState != CrashLeft) {
        if (stepCount < 3) {
          if (subState < ActionRight) frame = 8;
          hop = hopTest(*this) || hop;
        } else if (subState < ActionRight) {
          frame = 9;
        }
        stepCount = (stepCount + 1) % 6;
      }
    }
    // 6. Standing still shows the standing frame.
    if (vx == 0 && subState < CrashRight) frame = standingFrame(frame);
    // 7. Gravity; no landing here.
    const bool airborne = feetFree();
    const bool supported = !airborne;
    if (airborne && !hop) {
      vy = addTo(vy, walkingGravity(*this));
      if (subState < ActionRight) airborneFrame(kJumpThreshold);
    }
    // 8. Jump and bounce.
    if (space && inLift == 0 && !blocksJump(subState) && subState < ActionRight) {
      if (subState == CrouchRight || subState == CrouchLeft) {
        probeAt(0, 0, 2);
        if (straddling()) probeAt(32, 0, 2);
        vy = addTo(vy, kCrouchCharge);
      }
      if ((vy == 0 && supported) || hop) {
        sounds->playSound(3);
        vy = addTo(vy, kJumpImpulse);
        subState = Airborne;
        facingJumpFrame(*this);
      } else if (supported) {
        sounds->playSound(3);
        vy = static_cast<float>(kLandingJumpFactor * vy + kJumpImpulse);
        subState = Airborne;
        facingJumpFrame(*this);
      }
    } else if (!space && inLift == 0 && !blocksJump(subState) && vy != 0) {
      if (!hop && supported) {
        vy = static_cast<float>(kBounceFactor * vy);
        if (vy > kBounceStop) {
          vy = 0;
        } else {
          sounds->playSound(3);
          subState = Airborne;
          facingJumpFrame(*this);
        }
      }
    }
    // 9. Landing on the wide feet.
    const bool wideBlocked = wideFeetBlocked(*this);
    if (wideBlocked && vy > 0 && lift == 0) landOnFeet();
    // 10. Dive steering.
    if (down && !wideBlocked && subState < ActionRight) diveSteer(kTopSpeed);
  }
  // 11. Kick.
  kickStep();
  // 12. Vertical motion with the landing kill.
  if (vy > 0) {
    for (int i = 0; static_cast<float>(i) < vy; ++i) {
      if (feetFree()) stepDown();
      if (subState < ActionRight) landingKill();
    }
  } else {
    rise();
  }
  // 13. Horizontal movement. 14. No action start.
  moveHorizontally(kSpringSteps);
}

void PlayState::kickStep() {
  if (subState < ActionRight) return;
  if (subState == ActionRight) frame = 18;
  if (subState == ActionLeft) frame = 19;
  if (!feetFree()) {
    subState -= kActionOffset;
    frame = frame == 18 ? 0 : 8;
    return;
  }
  if (subState != ActionRight && subState != ActionLeft) return;
  const bool right = subState == ActionRight;
  const int col = right ? 37 : -5;
  const int kind = right ? 10 : 11;
  int hits = 0;
  if (probeAt(col, 33, kind) == 12) hits += 1;
  if ((level->scrollY + y) % 32 > 2 && probeAt(col, 64, kind) == 12) hits += 1;
  if (hits != 0) vx = static_cast<float>((right ? -kKickRecoil : kKickRecoil) * hits);
}

// Entities whose top is 51 to 64 pixels below the body's top die under the
// spring; each one bounces the player again.
void PlayState::landingKill() {
  for (int k = 0; k < entityCount && k < kEntityRows; ++k) {
    Entity& e = entities[k];
    if (e.x + 32 >= x && x + 32 >= e.x && e.y + 32 >= y && y + 64 >= e.y && e.y > y + 50) {
      e.killEntity();
      vy = static_cast<float>(kBounceFactor * vy);
      if (keyDown(DIK_SPACE)) vy = static_cast<float>(vy / 3.0 + kJumpImpulse);
    }
  }
}

// Tuning shared by the form routines and the float arithmetic they use:
// every change is computed in double from the stored float and stored back.
#pragma once
#include <initializer_list>

#include "platform/keys.h"
#include "player/play_state.h"

constexpr float kTopSpeed = 5.6666665f;  // the float nearest to 17/3
constexpr double kSixth = 1.0 / 6.0;
constexpr double kThird = 1.0 / 3.0;

// The base form's tuning, shared by the forms that vary it.
constexpr double kJumpSpeed = -16.0;
constexpr double kDiveStep = 0.5;               // steering per frame with Down in the air
constexpr float kSqueezeSpeed = 1.5f;           // set on entering a squeeze
constexpr double kCrouchDeceleration = kThird;  // towards 0
constexpr double kGravity = 2.0;                // also with Space and Down, and in a lift
constexpr double kGravitySpace = 1.0;
constexpr double kGravityDown = 3.0;

inline float addTo(float v, double d) { return static_cast<float>(static_cast<double>(v) + d); }

// Gravity of the walking forms by the keys; a lift cancels Space and Down.
inline double walkingGravity(const PlayState& p) {
  const bool space = p.keyDown(DIK_SPACE) && p.inLift == 0;
  const bool down = p.keyDown(DIK_DOWN) && p.inLift == 0;
  if (space && down) return kGravity;
  if (space) return kGravitySpace;
  if (down) return kGravityDown;
  return kGravity;
}

// What differs between the forms in one horizontal pixel step.
struct StepRules {
  float crashSpeed;          // a shut step at this speed or more crashes
  bool groupsAlways;         // false: groups probed only in sub-states 0..6 and 10+
  bool dropProbe;            // the spring's extra probe below the slope group
  bool slopeDownNeedsStill;  // slope down needs vy == 0
  bool stepUpNeedsStill;     // step up needs vy == 0
  bool crashKeepsAction;     // a crash leaves sub-states 10+ in place
};

// Tuning shared by the form routines and the float arithmetic they use:
// every change is computed in double from the stored float and stored back.
#pragma once
#include <initializer_list>

#include "platform/keys.h"

constexpr float kTopSpeed = 5.6666665f;  // the float nearest to 17/3
constexpr double kSixth = 1.0 / 6.0;
constexpr double kThird = 1.0 / 3.0;

inline float addTo(float v, double d) { return static_cast<float>(static_cast<double>(v) + d); }

// What differs between the forms in one horizontal pixel step.
struct StepRules {
  float crashSpeed;          // a shut step at this speed or more crashes
  bool groupsAlways;         // false: groups probed only in sub-states 0..6 and 10+
  bool dropProbe;            // the spring's extra probe below the slope group
  bool slopeDownNeedsStill;  // slope down needs vy == 0
  bool stepUpNeedsStill;     // step up needs vy == 0
  bool crashKeepsAction;     // a crash leaves sub-states 10+ in place
};

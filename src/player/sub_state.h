// The player's movement sub-state, shared by every form and read by the
// creatures (a player in a booth is left alone). Traces write it as its
// number, so the numbers never change.
#pragma once
#include <cstdint>

enum SubState : int32_t {
  GroundRight = 0,
  GroundLeft = 1,
  Airborne = 2,
  CrashRight = 3,
  CrashLeft = 4,
  CrouchRight = 5,
  CrouchLeft = 6,
  SqueezeRight = 7,
  SqueezeLeft = 8,
  InBooth = 9,
  ActionRight = 10,
  ActionLeft = 11,
};

// A crouch and an action keep the facing: they are the ground state plus these.
constexpr int32_t kCrouchOffset = CrouchRight - GroundRight;
constexpr int32_t kActionOffset = ActionRight - GroundRight;

// Crashing into a wall or squeezing out of a crouch: no jump starts.
inline bool blocksJump(int32_t s) {
  return s == CrashRight || s == CrashLeft || s == SqueezeRight || s == SqueezeLeft;
}

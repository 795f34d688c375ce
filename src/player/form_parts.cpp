// Pieces every form routine is built from: body probes, the walking cycle,
// action and crash frames, crouch and squeeze, gravity frames, jump, dive
// steering and the one-pixel movement loops. Probes fire tile triggers, so
// each helper makes exactly its documented probes, in order, without
// short-circuiting.
#include "player/form_parts.h"

#include "platform/sound_bank.h"
#include "player/play_state.h"
#include "world/level.h"

int PlayState::levelX() const { return x + level->scrollX; }
int PlayState::levelY() const { return y + level->scrollY; }
bool PlayState::straddling() const { return levelX() % 32 != 0; }

int PlayState::probeAt(int dx, int dy, int kind) {
  return probeTile(levelX() + dx, levelY() + dy, kind);
}

// The head points of the stand-up and squeeze tests, downward probes that see
// whole cells: a rounded corner is no room to stand, and standing there would
// leave the body inside a thick ceiling for good.
int PlayState::probeRoom(int dx, int dy) {
  return probeTile(levelX() + dx, levelY() + dy, 2, true);
}

// True when all four foot points are free (airborne).
bool PlayState::feetFree() {
  int a = probeAt(0, 64, 2);
  int b = probeAt(12, 64, 2);
  int c = probeAt(20, 64, 2);
  int d = probeAt(31, 64, 2);
  return a != 0 && b != 0 && c != 0 && d != 0;
}

void PlayState::walkCycle(int lowFrame, int highFrame) {
  frame = stepCount >= 3 ? highFrame : lowFrame;
  stepCount = (stepCount + 1) % 6;
}

// The Z action of the walking forms; true when the frame was an action frame.
bool PlayState::actionStep() {
  if (subState < ActionRight) return false;
  if (frame < 8) {
    stepCount = 0;
    frame = 18;
  } else if (frame < 18) {
    stepCount = 0;
    frame = 19;
  } else if (stepCount >= 7) {
    subState -= kActionOffset;
    frame = frame == 18 ? 0 : 8;
  } else {
    stepCount += 1;
    if (subState == ActionRight) {
      probeAt(37, 33, 10);
      probeAt(37, 63, 10);
    } else if (subState == ActionLeft) {
      probeAt(-5, 33, 11);
      probeAt(-5, 63, 11);
    }
  }
  return true;
}

void PlayState::crashStep() {
  static const int kPattern[11] = {0, 0, 1, 1, 2, 2, 2, 1, 1, 0, 0};
  if (stepCount > 10) {
    if (subState == CrashRight) {
      frame = 0;
      subState = GroundRight;
    } else {
      frame = 8;
      subState = GroundLeft;
    }
  } else {
    frame = (subState == CrashRight ? 4 : 12) + kPattern[stepCount];
    if (stepCount >= 4 && stepCount <= 6) sounds->playSound(2);
  }
  stepCount += 1;
}

void PlayState::crouchHeld() {
  if (subState < CrouchRight) {
    subState = frame < 7 || frame == 18 ? CrouchRight : CrouchLeft;
    stepCount = 0;
  }
  if (subState == CrouchRight) {
    if (stepCount < 2) {
      frame = 3;
      stepCount += 1;
    } else {
      frame = 7;
    }
    if (vx < 0) {
      vx = 0;
    } else if (vx > 0) {
      vx = addTo(vx, -kCrouchDeceleration);
    }
  } else if (subState == CrouchLeft) {
    if (stepCount < 2) {
      frame = 11;
      stepCount += 1;
    } else {
      frame = 15;
    }
    if (vx > 0) {
      vx = 0;
    } else if (vx < 0) {
      vx = addTo(vx, kCrouchDeceleration);
    }
  }
}

// Down released in a crouch: stand if both head columns are free, else
// squeeze out sideways towards the free one.
void PlayState::standUp() {
  int a = probeRoom(0, 0);
  int b = straddling() ? probeRoom(32, 0) : a;
  if (a != 0 && b != 0) {
    // The standing frame of the facing, however long the crouch lasted.
    frame = subState == CrouchRight ? 0 : 8;
    subState -= kCrouchOffset;
  } else if (a != 0) {
    vx = -kSqueezeSpeed;
    subState = SqueezeLeft;
  } else if (b != 0) {
    vx = kSqueezeSpeed;
    subState = SqueezeRight;
  } else if (subState == CrouchRight) {
    vx = -kSqueezeSpeed;
    subState = SqueezeLeft;
  } else {
    vx = kSqueezeSpeed;
    subState = SqueezeRight;
  }
}

void PlayState::squeezeTest(int lowFrame, int highFrame) {
  bool room = probeRoom(0, 0) != 0;
  if (straddling()) room = (probeRoom(32, 0) != 0) && room;
  if (room) subState = subState == SqueezeRight ? GroundRight : GroundLeft;
  walkCycle(lowFrame, highFrame);
}

void PlayState::airborneFrame(double threshold) {
  frame = facesLeft(frame) ? 11 : 3;
  if (vy > threshold) {
    frame -= 1;
  } else if (vy > -threshold) {
    frame -= 2;
  }
  subState = Airborne;
}

void PlayState::landOnFeet() {
  vy = 0;
  if (facesLeft(frame)) {
    frame = 8;
    subState = GroundLeft;
  } else {
    frame = 0;
    subState = GroundRight;
  }
}

void PlayState::jumpStep(int headKind, bool airborne) {
  if (!keyDown(DIK_SPACE) || inLift != 0) return;
  if (blocksJump(subState)) return;
  if (subState == CrouchRight || subState == CrouchLeft) {
    probeAt(0, 0, headKind);
    if (straddling()) probeAt(32, 0, headKind);
  }
  if (vy == 0 && !airborne) {
    sounds->playSound(3);
    vy = static_cast<float>(kJumpSpeed);
    subState = Airborne;
    frame = facesLeft(frame) ? 11 : 3;
  }
}

// Down with a direction in the air; the caller checks Down and airborne.
void PlayState::diveSteer(float cap) {
  if (keyDown(DIK_RIGHT)) {
    vx = addTo(vx, kDiveStep);
    if (vx > cap) vx = cap;
    if (vx < 0) vx = 0;
  } else if (keyDown(DIK_LEFT)) {
    vx = addTo(vx, -kDiveStep);
    if (vx < -cap) vx = -cap;
    if (vx > 0) vx = 0;
  }
}

void PlayState::rise() {
  for (int j = 0; static_cast<float>(j) > vy; --j) {
    bool head = probeAt(0, 0, 0) != 0;
    int second = probeAt(32, 0, 0);
    if (straddling()) head = head && second != 0;
    if (head) {
      stepUp();
    } else {
      vy = 0;
    }
  }
}

// Updraft probes may change vy inside the loop; the bound is re-read each pixel.
void PlayState::fall() {
  for (int i = 0; static_cast<float>(i) < vy; ++i) {
    if (feetFree()) stepDown();
  }
}

void PlayState::moveHorizontally(const StepRules& rules) {
  if (subState == SqueezeRight) {
    squeezePixel(1);
  } else if (vx > 0) {
    for (int i = 0; static_cast<float>(i) < vx; ++i) sideStep(1, rules);
  } else if (subState == SqueezeLeft) {
    squeezePixel(-1);
  } else if (vx < 0) {
    for (int j = 0; static_cast<float>(j) > vx; --j) sideStep(-1, rules);
  }
}

namespace {
struct Point {
  int dx, dy;
};
}  // namespace

// One pixel to the right (dir 1) or left (dir -1) with its probe groups.
void PlayState::sideStep(int dir, const StepRules& rules) {
  static const Point kRaisedRight[4] = {{32, 62}, {32, 52}, {32, 30}, {32, 0}};
  static const Point kRaisedLeft[5] = {{-1, 62}, {-1, 52}, {-1, 30}, {-1, 20}, {-1, 0}};
  static const Point kSlopeRight[5] = {{1, 64}, {11, 64}, {22, 64}, {33, 64}, {33, 54}};
  static const Point kSlopeLeft[5] = {{30, 64}, {20, 64}, {9, 64}, {-2, 64}, {-2, 54}};
  const bool right = dir > 0;
  const int col = right ? 32 : -1;
  const int kind = right ? 3 : 1;

  // Unprobed groups count as blocked.
  bool middle = false, foot = false, raised = false, slope = false, drop = true;
  if (rules.groupsAlways || subState <= CrouchLeft || subState >= ActionRight) {
    middle = true;
    for (int dy : {32, 43, 53}) middle = (probeAt(col, dy, kind) != 0) && middle;
    foot = probeAt(col, 63, kind) != 0;
    raised = true;
    const Point* r = right ? kRaisedRight : kRaisedLeft;
    for (int k = 0, n = right ? 4 : 5; k < n; ++k)
      raised = (probeAt(r[k].dx, r[k].dy, kind) != 0) && raised;
    slope = true;
    const Point* s = right ? kSlopeRight : kSlopeLeft;
    for (int k = 0; k < 5; ++k)
      slope = (probeAt(s[k].dx, s[k].dy, right ? -33 : -11) != 0) && slope;
    if (rules.dropProbe) drop = probeAt(right ? 33 : -2, 65, right ? -33 : -11) != 0;
    if (subState >= GroundRight && subState <= CrashLeft) {
      for (int dy : {1, 11, 21, 31}) middle = (probeAt(col, dy, kind) != 0) && middle;
    }
  }

  bool slopeDown = slope && middle && foot && subState != Airborne;
  if (rules.dropProbe) slopeDown = slopeDown && !drop;
  if (rules.slopeDownNeedsStill) slopeDown = slopeDown && vy == 0;
  if (slopeDown) stepDown();

  bool verdict;
  if (!foot && raised && middle && (!rules.stepUpNeedsStill || vy == 0)) {
    stepUp();
    verdict = raised;
  } else {
    verdict = middle && foot;
  }

  if (verdict) {
    if (right) {
      stepRight();
    } else {
      stepLeft();
    }
  } else if (!raised) {
    if (right ? vx >= rules.crashSpeed : vx <= -rules.crashSpeed) {
      vy = 0;
      frame = right ? 3 : 12;
      stepCount = 0;
      if (!rules.crashKeepsAction || subState < ActionRight)
        subState = right ? CrashRight : CrashLeft;
    }
    vx = 0;
  }
}

// A squeeze moves exactly one pixel a frame, without probes.
void PlayState::squeezePixel(int dir) {
  if (dir > 0 ? x < 368 : x > 240) {
    x += dir;
    return;
  }
  int moved = level->scrollLevel(dir, 0);
  bool outside = dir > 0 ? moved > level->maxScrollX : moved < 0;
  if (!outside) {
    shiftEntities(-dir, 0);
    return;
  }
  level->scrollLevel(-dir, 0);
  if (dir > 0 ? x + 32 < 640 : x > 0) {
    x += dir;
  } else {
    vx = 0;
    if (vy == 0 && !keyDown(DIK_DOWN)) frame = dir > 0 ? 0 : 8;
  }
}

void PlayState::actionStart(bool anyForm) {
  bool airborne = feetFree();
  if (vx == 0 && vy == 0 && !airborne && keyDown(DIK_Z) && (anyForm || form != FormGlowing)) {
    zLatch = 1;
    subState += kActionOffset;
  }
}

// Down held, or a crouch or squeeze still running: the one branch that applies.
// Returns false when none did (the walking forms then run their Right step).
bool PlayState::crouchFamily(bool down) {
  if (down) {
    crouchHeld();
  } else if (subState == CrouchRight || subState == CrouchLeft) {
    standUp();
  } else if (subState == SqueezeRight) {
    squeezeTest(0, 1);
  } else if (subState == SqueezeLeft) {
    squeezeTest(8, 9);
  } else {
    return false;
  }
  return true;
}

// Right held: accelerate up to topSpeed (twice as fast while turning);
// otherwise a rightward speed decays by a third a frame.
void PlayState::runRight(float topSpeed, bool right, bool left, bool down) {
  if (right && !left && !down && subState != CrashRight && subState != CrouchRight &&
      subState != SqueezeRight && subState != SqueezeLeft) {
    if (vx < topSpeed) vx = addTo(vx, kSixth);
    if (vx < 0) vx = addTo(vx, kSixth);
    walkCycle(0, 1);
    subState = GroundRight;
  } else if (vx > 0 && subState != CrouchRight) {
    vx = addTo(vx, -kThird);
    if (vx < 0) vx = 0;
    if (!left && !down && subState != CrashRight) walkCycle(0, 1);
  }
}

// The mirror of runRight; a leftward speed does not decay in a left crouch
// or either squeeze.
void PlayState::runLeft(float topSpeed, bool right, bool left, bool down) {
  if (left && !right && !down && subState != CrashLeft && subState != CrouchLeft &&
      subState != SqueezeRight && subState != SqueezeLeft) {
    if (vx > -topSpeed) vx = addTo(vx, -kSixth);
    if (vx > 0) vx = addTo(vx, -kSixth);
    walkCycle(8, 9);
    subState = GroundLeft;
  } else if (vx < 0 && subState != CrouchLeft && subState != SqueezeRight &&
             subState != SqueezeLeft) {
    vx = addTo(vx, kThird);
    if (vx > 0) vx = 0;
    if (!right && !down && subState != CrashLeft) walkCycle(8, 9);
  }
}

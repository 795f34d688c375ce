// The rival: the player's red twin, fought in the room world through the
// player's own forms (base, spring, ball), then dying. It moves in screen
// pixels with no tile tests: the floor is y 384, the walls x 0 and x 606.
#include "entities/entity.h"
#include "platform/renderer.h"
#include "platform/sound_bank.h"
#include "platform/system.h"
#include "world/level.h"

namespace {

// Plays the fight as a chain of phase routines, each moving the rival by one frame and returning
// an answer for the caller. A routine ends its phase by writing a new kind; base, run and chase
// hand over to one another, while spring, ball and dying follow in one direction. The phases share
// state, which holds pose and facing together, and also moveState, counter, shield and hitPoints.
// In the walking and spring phases speeds and poses are settled before the pixel moves, so a jump
// or bounce already lifts the rival in the frame that sets it.
constexpr int kFloor = 384;
constexpr int kRightWall = 606;
constexpr float kMaxRun = 17.0f / 3.0f;
constexpr double kSixth = 1.0 / 6.0;
constexpr double kThird = 1.0 / 3.0;
constexpr int kShieldFrames = 50;

// Speeds change in double precision and are stored back as floats.
void add(float& v, double d) { v = static_cast<float>(static_cast<double>(v) + d); }

void sound(Entity& e, int n) {
  if (e.sounds) e.sounds->playSound(n);
}

// The sheet of the phase the fight turns the rival into.
TextureSlot loadPhaseSheet(Entity& e, EntityKind phase) {
  // The table entry is used unchecked, so a phase passed here needs a row in it. Without a host
  // the slot is 0 and the fight still runs.
  const CreaturePicture sheet = findCreatureKind(phase)->phaseSheet;
  return e.renderHost ? e.renderHost->renderer.loadTexture(sheet.id, sheet.width, sheet.height) : 0;
}

// Walking, air and crouch poses use 0 to 7 facing right and 8 to 15 facing left, so writing a pose
// also sets the facing.
bool facingRight(const Entity& e) { return e.state < 8; }

// A kill while the shield blinks does not count.
void countHit(Entity& e) {
  // Must run before the caller puts active back to 1, because a kill shows only as active 0. After
  // a counted hit the next 50 calls run the shield down, so another can count on the 51st.
  if (e.active == 0 && e.shield == 0) {
    e.hitPoints -= 1;
    e.shield = kShieldFrames;
  } else if (e.shield != 0) {
    e.shield -= 1;
  }
}

void walkAnimRight(Entity& e) {
  // Each pose lasts three frames: counter 0 to 2 gives the first, 3 to 5 the second.
  e.state = e.counter < 3 ? 0 : 1;
  e.counter = (e.counter + 1) % 6;
}

void walkAnimLeft(Entity& e) {
  e.state = e.counter < 3 ? 8 : 9;
  e.counter = (e.counter + 1) % 6;
}

void runRight(Entity& e) {
  // The cap is tested before the add, so full speed takes about 34 frames from rest and may
  // overshoot by up to a sixth.
  if (e.vx < kMaxRun) add(e.vx, kSixth);
  if (e.vx < 0) add(e.vx, kSixth);  // turning round brakes twice as hard
  walkAnimRight(e);
  e.moveState = 0;
}

void runLeft(Entity& e) {
  if (e.vx > -kMaxRun) add(e.vx, -kSixth);
  if (e.vx > 0) add(e.vx, -kSixth);
  walkAnimLeft(e);
  e.moveState = 1;
}

void brakeRight(Entity& e) {
  add(e.vx, -kThird);
  // Stops at exactly 0, which the equality test in stand relies on; 0.2 would otherwise become
  // about -0.13 and start a move to the left.
  if (e.vx < 0) e.vx = 0;
}

void brakeLeft(Entity& e) {
  add(e.vx, kThird);
  if (e.vx > 0) e.vx = 0;
}

void stand(Entity& e) {
  // The moveState limit keeps crouch poses 5 and 6 from being overwritten. In the air this pose is
  // replaced by airFrames later in the frame.
  if (e.vx == 0 && e.moveState < 3) e.state = e.state < 8 ? 0 : 8;
}

void airFrames(Entity& e, float limit) {
  // Starts at the fast-rise pose and steps back from it. Facing right with limit 2, vy -10 keeps
  // 3, vy 0 gives 1 and vy 4 gives 2.
  e.state = e.state < 8 ? 3 : 11;
  if (e.vy > limit)
    e.state -= 1;
  else if (e.vy > -limit)
    e.state -= 2;
  e.moveState = 2;
}

void land(Entity& e) {
  // moveDown stops at the floor but leaves vy alone, so a nonzero vy here marks a landing not yet
  // handled.
  if (e.y >= kFloor && e.vy != 0) {
    e.vy = 0;
    if (e.state < 8) {
      e.state = 0;
      e.moveState = 0;
    } else {
      e.state = 8;
      e.moveState = 1;
    }
  }
}

void jump(Entity& e) {
  sound(e, 3);
  add(e.vy, -16.0);
  e.moveState = 2;
  e.state = facingRight(e) ? 3 : 11;
}

// The morph pose of the new form, facing the way the rival faced.
int morphPose(int state) {
  // State 5 gives 16 and 12 gives 17; 16 and 17 themselves pass through unchanged.
  if (state < 8 || state == 18) return 16;
  if (state < 16) return 17;
  return state;
}

int32_t switchToSpring(Entity& e) {
  // The spring phase ends below 2, so starting at 3 makes it last two counted hits.
  e.hitPoints = 3;
  e.kind = RivalSpring;
  e.picture = loadPhaseSheet(e, RivalSpring);
  e.state = morphPose(e.state);
  e.shield = kShieldFrames;
  return 2;
}

// One-pixel moves; a speed s takes as many steps as whole numbers below |s|.
struct Walls {
  bool stopAtTop;    // the spring form stops at y 0
  bool zeroAtRight;  // kinds 2 and 14 lose their speed at the right wall
  bool zeroAtLeft;   // kind 2 at the left wall
};

void moveUp(Entity& e, const Walls& w) {
  // A fraction costs a whole step: vy -2.5 runs i through 0, 1 and 2 and rises 3 pixels.
  for (int i = 0; i < -e.vy; ++i) {
    if (w.stopAtTop && e.y <= 0) {
      e.vy = 0;
      break;
    }
    e.y -= 1;
  }
}

void moveDown(Entity& e) {
  for (int i = 0; i < e.vy; ++i)
    if (e.y < kFloor) e.y += 1;
}

void moveRight(Entity& e, const Walls& w) {
  for (int i = 0; i < e.vx; ++i) {
    if (e.x >= kRightWall) {
      if (w.zeroAtRight) e.vx = 0;
      break;
    }
    e.x += 1;
  }
}

void moveLeft(Entity& e, const Walls& w) {
  for (int i = 0; i < -e.vx; ++i) {
    if (e.x <= 0) {
      if (w.zeroAtLeft) e.vx = 0;
      break;
    }
    e.x -= 1;
  }
}

bool between(int low, int v, int high) { return low < v && v < high; }

// Crouching under a player above it, while well inside the room.
void crouch(Entity& e, int playerX, int playerY) {
  // Runs before the run tests, and a run overwrites moveState, so the crouch holds only while the
  // rival has no reason to run.
  bool above = between(-64, playerX - e.x, 64) && playerY < e.y - 32 && between(64, e.x, 542);
  if (above) {
    if (e.moveState < 5) {
      e.moveState = e.state < 7 ? 5 : 6;
      e.counter = 0;
    }
    if (e.moveState == 5) {
      if (e.counter < 2) {
        e.state = 3;
        e.counter += 1;
      } else {
        e.state = 7;
      }
      if (e.vx < 0)
        e.vx = 0;
      else if (e.vx > 0)
        add(e.vx, -kThird);
    } else if (e.moveState == 6) {
      if (e.counter < 2) {
        e.state = 11;
        e.counter += 1;
      } else {
        e.state = 15;
      }
      if (e.vx > 0)
        e.vx = 0;
      else if (e.vx < 0)
        add(e.vx, kThird);
    }
  } else if (e.moveState == 5 || e.moveState == 6) {
    e.state -= e.counter < 2 ? 3 : 7;
    e.moveState -= 5;
  }
}

bool wantsRight(const Entity& e, int px, int py) {
  // Near the right wall it stops fleeing right. With x 580 and the player at 550 this is true, and
  // wantsLeft then sends it back past the player.
  bool rightEnd = e.x >= 605 || (e.x >= 574 && px >= 510);
  if (rightEnd) return false;
  return (px < e.x && py == e.y) || px + 64 < e.x || (e.vx > 0 && e.moveState == 2) ||
         (e.x < 32 && px < 96) || (px < e.x && py < e.y - 32);
}

bool wantsLeft(const Entity& e, int px, int py) {
  bool leftEnd = e.x < 2 || (e.x <= 32 && px <= 96);
  if (leftEnd) return false;
  return (e.x < px && py == e.y) || e.x < px - 64 || (e.vx < 0 && e.moveState == 2) ||
         (e.x > 128 && px > 512) || (e.x < px && py > e.y + 32);
}

bool notCrouchingLeft(const Entity& e) {
  return e.moveState != 6 && e.moveState != 7 && e.moveState != 8;
}

}  // namespace

int32_t Entity::rivalStep(int32_t playerX, int32_t playerY, int32_t playerForm) {
  // Tested before countHit, so a hit that lowers hitPoints to 2 causes the morph one frame later.
  if (hitPoints < 3) return switchToSpring(*this);
  countHit(*this);
  active = 1;
  if (playerForm == 0) {
    kind = RivalRun;
    return 0;
  }
  crouch(*this, playerX, playerY);

  if (wantsRight(*this, playerX, playerY)) {
    runRight(*this);
  } else if (vx > 0 && moveState != 5) {
    brakeRight(*this);
    walkAnimRight(*this);
  } else if (wantsLeft(*this, playerX, playerY)) {
    runLeft(*this);
  } else if (vx < 0 && notCrouchingLeft(*this)) {
    brakeLeft(*this);
    walkAnimLeft(*this);
  } else {
    stand(*this);
  }

  if (y < kFloor) {
    add(vy, 1.0);
    airFrames(*this, 2);
  } else {
    land(*this);
  }
  bool corner = (x > 128 && playerX > 512) || (x < 32 && playerX < 96);
  // Needs vy 0, which land has just restored on a touchdown frame. Together with the run tests
  // this carries a cornered rival over the player.
  if (corner && vy == 0 && y == kFloor) jump(*this);

  Walls walls{false, true, true};
  moveUp(*this, walls);
  moveDown(*this);
  moveRight(*this, walls);
  moveLeft(*this, walls);
  return 0;
}

int32_t Entity::rivalRunStep(int32_t playerX, int32_t playerY, int32_t playerForm) {
  (void)playerX;
  (void)playerY;
  active = 1;  // kills do not count while it runs
  if (shield != 0) shield -= 1;
  if (hitPoints < 3) return switchToSpring(*this);
  if (x > 599 && y > 320) {
    kind = RivalChase;
    timer = 0;
  }
  // Comes after the chase test so that a changed player form wins when both apply; this frame
  // still finishes as a run.
  if (playerForm != 0) kind = Rival;

  if (x < 600) {
    runRight(*this);
  } else if (vx > 0) {
    brakeRight(*this);
    walkAnimRight(*this);
  }
  if (y < kFloor) {
    add(vy, 2.0);
    airFrames(*this, 2);
  } else {
    land(*this);
  }
  Walls walls{false, true, false};
  moveUp(*this, walls);
  moveDown(*this);
  // There is no moveLeft here: leftover leftward speed is worn off by runRight without moving the
  // rival.
  moveRight(*this, walls);
  return 0;
}

int32_t Entity::rivalChaseStep(int32_t playerX, int32_t playerY, int32_t playerForm) {
  active = 1;
  if (hitPoints < 3) return switchToSpring(*this);
  if (shield != 0) shield -= 1;
  timer += 1;
  // The chase lasts 450 frames unless the player's form or a morph ends it sooner.
  if (timer > 449) kind = RivalRun;
  if (playerForm != 0) kind = Rival;
  if (moveState == 5 || moveState == 6) {
    state -= counter < 2 ? 3 : 7;
    moveState -= 5;
  }

  if (x < playerX) {
    runRight(*this);
  } else if (vx > 0 && moveState != 5) {
    brakeRight(*this);
    if (moveState != 3) walkAnimRight(*this);
  }
  // Not an else: with the player to the left and vx 1, the brake gives 0.67 and runLeft takes off
  // two sixths more, leaving about 0.33.
  if (playerX < x) {
    runLeft(*this);
  } else if (vx < 0 && notCrouchingLeft(*this)) {
    brakeLeft(*this);
    if (moveState != 4) walkAnimLeft(*this);
  }
  stand(*this);

  if (y < kFloor) {
    // The pull sets the jump height: from -16 it rises 136 pixels under a steady 1, but 72 under
    // 2.
    if (playerY + 32 < y)
      add(vy, 1.0);  // the player well above: float up to it
    else if (y < playerY - 32)
      add(vy, 3.0);
    else
      add(vy, 2.0);
    airFrames(*this, 2);
  } else {
    land(*this);
  }
  if (y == kFloor && playerY < y && between(-64, playerX - x, 64) && vy == 0) jump(*this);

  Walls walls{false, false, false};
  moveUp(*this, walls);
  moveDown(*this);
  moveRight(*this, walls);
  moveLeft(*this, walls);
  return 0;
}

namespace {

// The spring rival always heads for the player's far side when the player
// is higher, and straight at it when lower.
bool springWantsRight(int dx, int py, int y) {
  // Exactly one of the two spring tests holds for a given position. At dx 50 it goes right if the
  // player is level or lower, and left if higher; from 128 away it closes in regardless.
  int adx = dx < 0 ? -dx : dx;
  return dx >= 128 || (adx < 128 && ((py >= y && dx >= 0) || (py < y && dx < 0)));
}

bool springWantsLeft(int dx, int py, int y) {
  int adx = dx < 0 ? -dx : dx;
  return dx <= -128 || (adx < 128 && ((py >= y && dx < 0) || (py < y && dx >= 0)));
}

void springGravity(Entity& e, int dx, int py) {
  if (e.y >= kFloor) return;
  int adx = dx < 0 ? -dx : dx;
  // Straight above the player it drops hard; 32 to 127 pixels to the side it falls slowly, which
  // leaves time to drift over.
  if ((adx < 32 && e.y < py) || (adx < 128 && py < e.y))
    add(e.vy, 3.0);
  else if (adx < 128 && e.y <= py)
    add(e.vy, 1.0);
  else
    add(e.vy, 2.0);
  if (e.moveState < 10) airFrames(e, 5);
}

// Falls pixel by pixel; landing on the player's head hurts it and bounces.
int32_t springFall(Entity& e, int px, int py) {
  int32_t answer = 0;
  for (int i = 0; i < e.vy; ++i) {
    if (e.y < kFloor) e.y += 1;
    // The height tests leave a band where the player is 51 to 64 pixels lower: for a player at
    // 384, rival y 320 to 333.
    if (e.x <= px + 32 && px <= e.x + 32 && e.y <= py + 32 && py <= e.y + 64 && e.y + 50 < py) {
      answer = 1;
      // The new speed is negative, which also ends the loop. A fall at 8 becomes -2 - 16 = -18.
      e.vy = static_cast<float>((static_cast<double>(e.vy) * -0.75) / 3.0 - 16.0);
    }
  }
  return answer;
}

}  // namespace

int32_t Entity::rivalSpringStep(int32_t playerX, int32_t playerY) {
  int dx = playerX - x;
  countHit(*this);
  active = 1;
  // countHit has already run, so the deciding hit morphs in this same frame.
  if (hitPoints < 2) {
    hitPoints = 2;
    kind = RivalBall;
    picture = loadPhaseSheet(*this, RivalBall);
    state = morphPose(state);
    shield = kShieldFrames;
    level->system->random.seed(level->system->timeOfDay());
    vx = 0;
    return 2;
  }

  if (springWantsRight(dx, playerY, y)) {
    runRight(*this);
  } else if (vx > 0 && moveState != 5) {
    brakeRight(*this);
    counter = (counter + 1) % 6;
  }
  if (springWantsLeft(dx, playerY, y)) {
    runLeft(*this);
  } else if (vx < 0 && notCrouchingLeft(*this)) {
    brakeLeft(*this);
    counter = (counter + 1) % 6;
  }
  stand(*this);
  springGravity(*this, dx, playerY);

  // It never rests: every touch of the floor is a bounce.
  if (y > 383) {
    sound(*this, 3);
    // A fall at 20 bounces to -21. The negative vy makes springFall do nothing, and moveUp lifts
    // it off the floor at once.
    vy = static_cast<float>(static_cast<double>(vy) * -0.25 - 16.0);
    moveState = 2;
    state = facingRight(*this) ? 3 : 11;
  }
  // Takes the place of moveDown and must precede moveUp, which carries out a bounce off the player
  // in the same frame.
  int32_t answer = springFall(*this, playerX, playerY);

  Walls walls{true, false, false};
  moveUp(*this, walls);
  moveRight(*this, walls);
  moveLeft(*this, walls);
  return answer;
}

namespace {

// The ball rolls faster the nearer the player is behind it.
float ballSpeedCap(Entity& e, int playerX) {
  int d = e.x - playerX;
  if (d > 1280) {
    e.x = playerX + 1280;
    return 102;
  }
  // Thresholds run from far to near, so the first match decides: 900 ahead gives 51, 700 gives 68.
  if (d > 1152) return 17;
  if (d > 1024) return 34;
  if (d > 800) return 51;
  if (d > 640) return 68;
  if (d > 200) return 85;
  if (e.x < 32) e.x = 32;
  return 102;
}

}  // namespace

int32_t Entity::rivalBallStep(int32_t playerX, int32_t playerY) {
  (void)playerY;
  if (active == 0 && shield == 0) {
    hitPoints -= 1;
    shield = kShieldFrames;
    active = 1;
    if (hitPoints > 0) return 3;  // the first hit only shakes a drifter loose
    kind = RivalDying;
    counter = 0;
    vx = 0;
    vy = 0;
    picture = loadPhaseSheet(*this, RivalDying);
    state = 0;
    sound(*this, 7);
    return 2;
  }
  if (shield != 0) shield -= 1;
  float cap = ballSpeedCap(*this, playerX);
  add(vx, 0.25);
  if (vx > cap) vx = cap;
  // The fraction is dropped, so from rest the ball first moves on the fourth frame, when vx
  // reaches 1.
  x = x + static_cast<int32_t>(vx);

  if (counter == 6) {
    counter = 0;
    // One draw per six frames, so a drifter falls about every 216 frames on average. This return
    // skips the frame's pose and fall.
    if (level->system->random.next() % 36 == 0) return 3;
  }
  state = counter < 3 ? 1 : 4;
  counter += 1;
  if (y < kFloor) {
    y += 1;
    state = 2;
  }
  return 0;
}

void Entity::rivalDyingStep() {
  shield = 0;
  counter += 1;
  // Counting from 0, the pose advances to 1, 2 and 3, each held for five frames, before the kind
  // changes at 21.
  if (counter == 6 || counter == 11 || counter == 16) state += 1;
  if (counter == 21) kind = RivalGone;
}

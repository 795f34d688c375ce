// The spring, ball, swimming and low-gravity forms, and the minor forms
// (spin, stretched, dying), against the figures their rules give.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "player/form_parts.h"
#include "player/player_rig.h"

namespace {

constexpr int kFloorTop = 448;
constexpr int kStandY = kFloorTop - 64;

// Holding Right from a standstill: a 6-pixel hop every 6 frames.
TEST(SpringForm, HopsEverySixFramesWhileWalking) {
  PlayerRig rig(groundMap(15, 20, 14));
  rig.put(32 * 5 + 16, kStandY);  // both foot edges well inside solid cells
  rig.ps->setForm(FormSpring);
  rig.hold({DIK_RIGHT});
  const int heights[] = {4, 6, 6, 4, 0, 0, 4, 6};
  const float speeds[] = {-4, -2, 0, 2, 4, 0, -4, -2};
  for (int i = 0; i < 8; ++i) {
    rig.frame();
    EXPECT_EQ(kStandY - rig.levelY(), heights[i]) << "frame " << i + 1;
    EXPECT_EQ(rig.ps->vy, speeds[i]) << "frame " << i + 1;
  }
  EXPECT_GT(rig.ps->vx, 1.0f) << "the run keeps accelerating through the hops";
}

TEST(SpringForm, JumpSpeedsAndBounceThreshold) {
  struct Case {
    const char* name;
    std::initializer_list<int> keys;
    int32_t subState;
    int32_t stepCount;
    float vy;
    float expectVy;
    bool sound;
  };
  const Case cases[] = {
      {"standing", {DIK_SPACE}, GroundRight, 3, 0.0f, -16.0f, true},
      {"hop frame", {DIK_RIGHT, DIK_SPACE}, GroundRight, 0, 0.0f, -20.0f, true},
      {"crouch", {DIK_DOWN, DIK_SPACE}, CrouchRight, 2, 0.0f, -19.75f, true},
      {"landing with Space", {DIK_SPACE}, GroundRight, 3, 8.0f, -18.0f, true},
      {"landing bounce", {}, Airborne, 3, 8.0f, -6.0f, true},
      {"soft landing", {}, Airborne, 3, 7.9f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerRig rig(groundMap(15, 20, 14));
    rig.put(32 * 5 + 16, kStandY);
    rig.ps->setForm(FormSpring);
    rig.ps->subState = c.subState;
    rig.ps->stepCount = c.stepCount;
    rig.ps->vy = c.vy;
    rig.holdNow(c.keys);
    rig.ps->moveSpringForm();
    EXPECT_EQ(rig.ps->vy, c.expectVy);
    EXPECT_EQ(rig.played(3), c.sound);
  }
}

// Falling onto an entity whose top is 51..64 pixels below the body's top.
TEST(SpringForm, LandingKillBouncesOffTheEntity) {
  struct Case {
    bool space;
    float vyBeforeGravity;  // gravity brings both to 12
    float expectVy;
  };
  for (Case c : {Case{true, 11.0f, -19.0f}, Case{false, 10.0f, -9.0f}}) {
    SCOPED_TRACE(c.space);
    PlayerRig rig(groundMap(15, 20, 14));
    rig.put(160, 100);
    rig.ps->setForm(FormSpring);
    rig.ps->subState = Airborne;
    rig.ps->vy = c.vyBeforeGravity;
    Entity& e = rig.ps->entities[0];
    e.bind(&rig.host, rig.level.get(), &rig.sounds);
    e.initEntity(Walker, rig.ps->x + 4, rig.ps->y + 60);
    rig.ps->entityCount = 1;
    if (c.space) {
      rig.holdNow({DIK_SPACE});
    } else {
      rig.holdNow({});
    }
    rig.ps->moveSpringForm();
    EXPECT_EQ(rig.ps->vy, c.expectVy);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(rig.levelY(), 101) << "the kill ends the fall after its first pixel";
  }
}

// Two closed gates stacked in column 6 (rows 4-5 and 6-7, dirt values 28 and
// 36); the kick probes x + 37 at y + 33 and, off a cell boundary, y + 64.
TEST(SpringForm, KickRecoilPerGateHit) {
  struct Case {
    int levelY;
    int32_t subState;
    float vx;
    int32_t frame;
  };
  const Case cases[] = {
      {140, ActionRight, -20.0f, 18},   // upper gate and lower gate
      {160, ActionRight, -10.0f, 18},   // on a cell boundary: the upper probe only
      {kStandY, GroundRight, 0.0f, 0},  // supported: the kick ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelY);
    MapBuilder map = groundMap(15, 20, 14);
    map.set(4, 6, 28);
    map.set(5, 6, 36);
    map.set(6, 6, 28);
    map.set(7, 6, 36);
    PlayerRig rig(map);
    rig.put(160, c.levelY);
    rig.ps->setForm(FormSpring);
    rig.ps->subState = ActionRight;
    rig.ps->frame = 18;
    rig.holdNow({});
    rig.ps->moveSpringForm();
    EXPECT_EQ(rig.ps->subState, c.subState);
    EXPECT_EQ(rig.ps->vx, c.vx);
    EXPECT_EQ(rig.ps->frame, c.frame);
  }
}

TEST(BallForm, HoldingRightHasNoSpeedCap) {
  PlayerRig rig(groundMap(15, 60, 14));
  rig.put(32, kStandY);
  rig.ps->setForm(FormBall);
  rig.hold({DIK_RIGHT});
  for (int i = 1; i <= 120; ++i) {
    rig.frame();
    if (i == 35) {
      EXPECT_FLOAT_EQ(rig.ps->vx, 5.833332f);
    } else if (i == 37) {
      EXPECT_FLOAT_EQ(rig.ps->vx, 6.166665f);
    }
  }
  EXPECT_NEAR(rig.ps->vx, 20.0f, 0.01f);
  EXPECT_GT(rig.level->scrollX, 0) << "the view followed the ball";
  EXPECT_EQ(rig.levelY(), kStandY);
}

TEST(BallForm, RollsOutFromTenInSixtyFrames) {
  PlayerRig rig(groundMap(15, 60, 14));
  rig.put(32, kStandY);
  rig.ps->setForm(FormBall);
  rig.ps->vx = 10.0f;
  rig.hold({});
  int frames = 0;
  while (rig.ps->vx > 0 && frames < 100) {
    rig.frame();
    ++frames;
  }
  EXPECT_EQ(frames, 60);
}

// Gravity is halved at top speed or more (after this frame's roll-out).
TEST(BallForm, GravityHalvedAtTopSpeed) {
  struct Case {
    float vx;
    std::initializer_list<int> keys;
    float vy;
  };
  const Case cases[] = {
      {7.0f, {}, 1.0f},          {5.7f, {}, 2.0f},         {-7.0f, {}, 1.0f},
      {7.0f, {DIK_SPACE}, 0.5f}, {7.0f, {DIK_DOWN}, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vx << " keys " << c.keys.size());
    PlayerRig rig(groundMap(15, 40, 14));
    rig.put(320, 100);
    rig.ps->setForm(FormBall);
    rig.ps->subState = Airborne;
    rig.ps->vx = c.vx;
    rig.holdNow(c.keys);
    rig.ps->moveBallForm();
    EXPECT_EQ(rig.ps->vy, c.vy);
  }
}

// A stretch in the air hands over to form 8 when the four front probes are
// free, keeping the front edge where the ball's was.
TEST(BallForm, StretchIntoFormEight) {
  struct Case {
    int32_t subState;
    bool wall;
    int32_t form;
    int dx, dy;
    int32_t frame;
    int32_t endSubState;
  };
  const Case cases[] = {
      {ActionRight, false, FormStretched, -32, 32, 0, GroundRight},
      {ActionLeft, false, FormStretched, 0, 32, 4, GroundLeft},
      {ActionRight, true, FormBall, 0, 2, 18, ActionRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.subState << (c.wall ? " wall" : ""));
    MapBuilder map = groundMap(15, 20, 14);
    if (c.wall) {
      for (int r = 0; r < 14; ++r) map.set(r, 6, kDirtSolid);
    }
    PlayerRig rig(map);
    rig.put(160, 100);
    rig.ps->setForm(FormBall);
    rig.ps->subState = c.subState;
    rig.ps->frame = c.subState == ActionRight ? 18 : 19;
    rig.holdNow({});
    rig.ps->moveBallForm();
    EXPECT_EQ(rig.ps->form, c.form);
    EXPECT_EQ(rig.levelX() - 160, c.dx);
    EXPECT_EQ(rig.levelY() - 100, c.dy);
    EXPECT_EQ(rig.ps->frame, c.frame);
    EXPECT_EQ(rig.ps->subState, c.endSubState);
  }
}

// Space held from a standstill: a stroke at once, then every 20 frames.
TEST(SwimmingForm, StrokesEveryTwentyFrames) {
  PlayerRig rig(groundMap(15, 20, 14));
  rig.put(160, kStandY);
  rig.ps->setForm(FormSwimming);
  rig.hold({DIK_SPACE});
  std::vector<int> strokes;
  for (int i = 1; i <= 60; ++i) {
    rig.frame();
    EXPECT_GE(rig.timesPlayed(3), 1) << "effect 3 restarts every frame Space is held";
    if (rig.timesPlayed(3) == 2) strokes.push_back(i);
  }
  EXPECT_EQ(strokes, (std::vector<int>{1, 21, 41}));
  // Each 20-frame cycle rises 4 x 5 + 3 x 5 + 2 x 5 + 1 x 5 = 50 pixels (the
  // speeds stay just above -3, -2 and -1 as floats).
  EXPECT_EQ(kStandY - rig.levelY(), 150);
}

// The swimming and low-gravity forms top out at 2.5 after 15 frames and
// crash into a wall at that speed.
TEST(SlowForms, CrashIntoAWallAtTwoAndAHalf) {
  for (int32_t form : {FormSwimming, FormLowGravity}) {
    SCOPED_TRACE(form);
    MapBuilder map = groundMap(15, 20, 14);
    for (int r = 0; r < 14; ++r) map.set(r, 8, kDirtSolid);
    PlayerRig rig(map);
    rig.put(96, kStandY);
    rig.ps->setForm(form);
    rig.holdNow({DIK_RIGHT});
    for (int i = 0; i < 14; ++i) rig.ps->moveByForm();
    EXPECT_LT(rig.ps->vx, 2.5f);
    rig.ps->moveByForm();
    EXPECT_EQ(rig.ps->vx, 2.5f);
    for (int i = 0; i < 60 && rig.ps->subState != CrashRight; ++i) rig.ps->moveByForm();
    EXPECT_EQ(rig.ps->subState, CrashRight);
    EXPECT_EQ(rig.ps->frame, 3);
    EXPECT_EQ(rig.levelX(), 8 * 32 - 32) << "against the wall";
  }
}

// The water world turns the base form into form 6; its jump rises for 27
// frames and 232 pixels, with or without Space held.
TEST(LowGravityForm, JumpRisesHigherAndLonger) {
  for (bool keepSpace : {true, false}) {
    SCOPED_TRACE(keepSpace);
    PlayerRig rig(groundMap(15, 20, 14), WorldWater);
    rig.put(160, kStandY);
    rig.hold({DIK_SPACE});
    rig.frame();
    EXPECT_EQ(rig.ps->form, FormLowGravity);
    if (!keepSpace) rig.hold({});
    int rising = 1;
    int last = rig.levelY();
    for (int i = 0; i < 40; ++i) {
      rig.frame();
      if (rig.levelY() >= last) break;
      last = rig.levelY();
      ++rising;
    }
    EXPECT_EQ(rising, 27);
    EXPECT_EQ(kStandY - last, 232);
  }
}

TEST(SpinForm, SpeedAfterTwelveFrames) {
  struct Case {
    int32_t startFrame;
    float vx;
  };
  for (Case c : {Case{0, 3.9999995f}, Case{4, -2.0f}}) {
    SCOPED_TRACE(c.startFrame);
    PlayerRig rig(groundMap(15, 20, 14));
    rig.put(160, kStandY);
    rig.ps->setForm(FormSpin);
    rig.ps->frame = c.startFrame;
    rig.holdNow({});
    for (int i = 0; i < 12; ++i) rig.ps->moveSpin();
    EXPECT_NEAR(rig.ps->vx, c.vx, 1e-6f);
    EXPECT_EQ(rig.levelX(), 160) << "the spin does not move the creature";
  }
  PlayerRig rig(groundMap(15, 20, 14));
  rig.ps->setForm(FormSpin);
  for (int i = 0; i < 12; ++i) rig.ps->moveSpin();
  EXPECT_EQ(rig.ps->vx, 3.9999995f) << "each sum stored as a float";
}

// Stretched to the right at levelX 160 (front column 7), driven with Right.
TEST(StretchedForm, WallJumpClimbAndUnstretch) {
  struct Case {
    const char* name;
    bool wall, ceiling;
    std::initializer_list<int> keys;
    int32_t form;
    int dx, dy;
    float vx, vy;
  };
  const float stretch = addTo(3.0f, kSixth);
  const Case cases[] = {
      {"open air", false, false, {DIK_RIGHT}, FormBall, 32, -32, 0.0f, -stretch},
      {"wall jump", true, false, {DIK_RIGHT, DIK_SPACE}, FormBall, 32, -32, -16.0f, -stretch},
      {"climb", true, false, {DIK_RIGHT}, FormStretched, 0, -4, stretch, 0.0f},
      {"climb into ceiling", true, true, {DIK_RIGHT}, FormBall, 32, -1, 0.0f, -stretch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapBuilder map = groundMap(15, 20, 14);
    if (c.wall) {
      for (int r = 0; r < 14; ++r) map.set(r, 7, kDirtSolid);
    }
    if (c.ceiling) {
      map.set(7, 5, kDirtSolid);
      map.set(7, 6, kDirtSolid);
    }
    PlayerRig rig(map);
    rig.put(160, 256);
    rig.ps->setForm(FormStretched);
    rig.ps->subState = 0;
    rig.ps->vx = 3.0f;
    rig.holdNow(c.keys);
    rig.ps->moveStretched();
    EXPECT_EQ(rig.ps->form, c.form);
    EXPECT_EQ(rig.levelX() - 160, c.dx);
    EXPECT_EQ(rig.levelY() - 256, c.dy);
    EXPECT_EQ(rig.ps->vx, c.vx);
    EXPECT_EQ(rig.ps->vy, c.vy);
    EXPECT_EQ(rig.played(3), std::string(c.name) == "wall jump");
  }
}

// Dying facing left shows 8..11; the 21st frame takes a life or ends the game.
TEST(DyingForm, FramesAndTheLifeTakenAtStep21) {
  struct Case {
    int32_t lives;
    int32_t livesAfter;
    int32_t mode;
    WorldId world;
    int32_t form;
  };
  for (Case c : {Case{3, 2, 0, WorldDirt, FormBase}, Case{0, 0, 2, WorldRoom, FormDying}}) {
    SCOPED_TRACE(c.lives);
    PlayerRig rig(groundMap(15, 20, 14));
    rig.put(160, kStandY);
    rig.ps->lives = c.lives;
    rig.ps->coins = 12;
    rig.ps->health = 1;
    rig.ps->frame = 9;
    rig.ps->hurtPlayer(1);
    ASSERT_EQ(rig.ps->form, FormDying);
    std::vector<int32_t> frames;
    for (int step = 1; step <= 20; ++step) {
      rig.ps->moveDying();
      if (step == 1) {
        EXPECT_TRUE(rig.played(7));
      }
      if (step == 1 || step == 6 || step == 11 || step == 16) frames.push_back(rig.ps->frame);
      EXPECT_EQ(rig.ps->hurtTimer, 0);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{8, 9, 10, 11}));
    EXPECT_EQ(rig.ps->lives, c.lives);
    rig.ps->moveDying();
    EXPECT_EQ(rig.ps->lives, c.livesAfter);
    EXPECT_EQ(rig.mode, c.mode);
    EXPECT_EQ(rig.level->world, c.world);
    EXPECT_EQ(rig.ps->form, c.form);
    if (c.lives > 0) {
      EXPECT_EQ(rig.ps->coins, 0);
      EXPECT_EQ(rig.ps->health, 4);
    }
  }
}

// Down held for exactly two frames, then let go with room to stand: every
// walking form shows the standing frame of its facing at once, whether it
// stood still or was still sliding.
TEST(Crouch, StandingUpAfterTwoFramesShowsTheStandingFrame) {
  struct Case {
    int32_t form;
    bool left;
    float vx;
  };
  const Case cases[] = {
      {FormBase, true, 0.0f},     {FormSpring, true, 0.0f},     {FormBall, true, 0.0f},
      {FormSwimming, true, 0.0f}, {FormLowGravity, true, 0.0f}, {FormBase, false, 0.0f},
      {FormBall, false, 2.0f},    {FormSwimming, false, 2.0f},  {FormLowGravity, false, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "form " << c.form << (c.left ? " left" : " right") << " vx " << c.vx);
    PlayerRig rig(groundMap(15, 20, 14));
    rig.put(160, kStandY);
    rig.ps->setForm(c.form);
    rig.ps->subState = c.left ? GroundLeft : GroundRight;
    rig.ps->frame = c.left ? 8 : 0;
    rig.ps->vx = c.left ? -c.vx : c.vx;
    rig.hold({DIK_DOWN});
    rig.frame();
    rig.frame();
    ASSERT_EQ(rig.ps->subState, c.left ? CrouchLeft : CrouchRight);
    rig.hold({});
    rig.frame();
    EXPECT_EQ(rig.ps->subState, c.left ? GroundLeft : GroundRight);
    EXPECT_EQ(rig.ps->frame, c.left ? 8 : 0);
  }
}

// The action poses face by parity: a right kick of the spring (frame 18) or
// a right stretch of the ball held up by a wall lands, or bounces, facing
// right, and their left mirrors (19) facing left. The creature falls from
// 100 pixels above the floor until the pose ends.
TEST(ActionPoses, LandingEndsThePoseFacingItsWay) {
  struct Case {
    const char* name;
    int32_t form;
    bool left;
    bool space;
    int32_t subState;  // when the pose ends
    int32_t frame;
  };
  const Case cases[] = {
      {"spring kick, Space held", FormSpring, false, true, GroundRight, 0},
      {"spring kick, Space held", FormSpring, true, true, GroundLeft, 8},
      {"spring kick, hard bounce", FormSpring, false, false, Airborne, 3},
      {"spring kick, hard bounce", FormSpring, true, false, Airborne, 11},
      {"ball stretch at a wall", FormBall, false, false, GroundRight, 0},
      {"ball stretch at a wall", FormBall, true, false, GroundLeft, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.left ? " left" : " right"));
    MapBuilder map = groundMap(15, 20, 14);
    for (int r = 0; r < 14; ++r) map.set(r, c.left ? 4 : 6, kDirtSolid);  // beside the body
    PlayerRig rig(map);
    rig.put(160, kStandY - 100);
    rig.ps->setForm(c.form);
    rig.ps->subState = c.left ? ActionLeft : ActionRight;
    rig.ps->frame = c.left ? 19 : 18;
    rig.ps->vy = 10.0f;
    if (c.space) {
      rig.hold({DIK_SPACE});
    } else {
      rig.hold({});
    }
    for (int i = 0; i < 30 && rig.ps->subState >= 10; ++i) rig.frame();
    EXPECT_EQ(rig.ps->form, c.form) << "the stretch never took place";
    EXPECT_EQ(rig.ps->subState, c.subState);
    EXPECT_EQ(rig.ps->frame, c.frame);
  }
}

// Dying in an action pose starts from the standing frame of its facing.
TEST(DyingForm, StartsFacingTheWayOfTheActionPose) {
  for (int32_t pose : {18, 19}) {
    SCOPED_TRACE(pose);
    PlayerRig rig(groundMap(15, 20, 14));
    rig.put(160, kStandY);
    rig.ps->frame = pose;
    rig.ps->health = 1;
    rig.ps->hurtPlayer(1);
    ASSERT_EQ(rig.ps->form, FormDying);
    rig.ps->moveDying();
    EXPECT_EQ(rig.ps->frame, pose == 18 ? 0 : 8);
  }
}

}  // namespace

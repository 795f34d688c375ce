// The base form on tiny maps: run and release, jump heights, the mid-air
// crash, slopes on foot and in the air, and the squeeze out of a crouch.
#include <gtest/gtest.h>

#include <algorithm>

#include "player/form_parts.h"
#include "player/player_rig.h"

namespace {

constexpr int kFloorTop = 448;           // floor in row 14
constexpr int kStandY = kFloorTop - 64;  // body top of a player on that floor

TEST(BaseForm, RunFromRestReachesDocumentedSpeedAndReleaseStopsIn18Frames) {
  PlayerRig rig(groundMap(15, 40, 14));
  rig.put(32, kStandY);
  rig.hold({DIK_RIGHT});
  for (int i = 0; i < 34; ++i) rig.frame();
  EXPECT_LT(rig.ps->vx, kTopSpeed) << "the 34th value stays just under the cap";
  rig.frame();
  EXPECT_FLOAT_EQ(rig.ps->vx, 5.833332f);

  rig.hold({});
  int frames = 0;
  while (rig.ps->vx != 0 && frames < 100) {
    rig.frame();
    ++frames;
  }
  EXPECT_EQ(frames, 18);
  EXPECT_EQ(rig.ps->frame, 0) << "standing frame facing right";
  EXPECT_EQ(rig.levelY(), kStandY);
}

TEST(BaseForm, JumpHeightsWithAndWithoutSpaceHeld) {
  struct Case {
    bool keepSpace;
    int height;
  };
  for (Case c : {Case{true, 136}, Case{false, 72}}) {
    SCOPED_TRACE(c.keepSpace ? "Space held" : "Space released");
    PlayerRig rig(groundMap(15, 20, 14));
    rig.put(64, kStandY);
    rig.hold({DIK_SPACE});
    rig.frame();
    EXPECT_EQ(rig.ps->vy, -16.0f);
    EXPECT_TRUE(rig.played(3));
    if (!c.keepSpace) rig.hold({});
    int top = rig.levelY();
    for (int i = 0; i < 40; ++i) {
      rig.frame();
      top = std::min(top, rig.levelY());
    }
    EXPECT_EQ(kStandY - top, c.height);
  }
}

// A wall from top to bottom in column 10 (x 320..351); the player hits it in
// mid-air. At top speed the crash holds it in the air for 12 frames.
TEST(BaseForm, WallMetInMidAirCrashesOnlyAtTopSpeed) {
  struct Case {
    float vx;
    int key;
    int startX;
    bool crashes;
    int32_t crashState;
    int crashFrame;
  };
  const Case cases[] = {
      {kTopSpeed, DIK_RIGHT, 288, true, CrashRight, 3},
      {-kTopSpeed, DIK_LEFT, 352, true, CrashLeft, 12},
      {5.0f, DIK_RIGHT, 288, false, Airborne, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vx);
    MapBuilder map = groundMap(15, 20, 14);
    for (int r = 0; r < 14; ++r) map.set(r, 10, kDirtSolid);
    PlayerRig rig(map);
    rig.put(c.startX, 128);
    rig.ps->vx = c.vx;
    rig.ps->subState = Airborne;
    rig.hold({c.key});
    rig.frame();
    EXPECT_EQ(rig.ps->vx, 0.0f);
    EXPECT_EQ(rig.ps->subState, c.crashState);
    const int impactY = rig.levelY();
    if (!c.crashes) {
      rig.frame();
      EXPECT_GT(rig.levelY(), impactY) << "below top speed the player just keeps falling";
      continue;
    }
    EXPECT_EQ(rig.ps->frame, c.crashFrame);
    EXPECT_EQ(rig.ps->vy, 0.0f);
    for (int i = 1; i <= 12; ++i) {
      rig.frame();
      ASSERT_EQ(rig.levelY(), impactY) << "crash frame " << i;
    }
    EXPECT_EQ(rig.ps->subState, c.crashState == CrashRight ? GroundRight : GroundLeft);
    rig.frame();
    EXPECT_GT(rig.levelY(), impactY) << "the fall resumes after 12 frames";
  }
}

// A slope cell (45 degrees) sits on the floor right of the player, its
// surface meeting the foot probe. Walking climbs it one pixel per pixel;
// arriving from the air (vy not 0) only stops the step and keeps vx.
TEST(BaseForm, OnePixelRiseClimbedOnFootButNotInTheAir) {
  struct Case {
    int startY;
    int dx;
    int endY;
  };
  for (Case c : {Case{kStandY, 1, kStandY - 1}, Case{kStandY - 2, 0, kStandY}}) {
    SCOPED_TRACE(c.startY);
    MapBuilder map = groundMap(15, 20, 14);
    map.set(13, 10, kDirtSlopeUpRight);
    PlayerRig rig(map);
    rig.put(32 * 10 + 9 - 32, c.startY);
    rig.ps->vx = 1.0f;
    rig.holdNow({});
    rig.ps->moveBaseForm();
    EXPECT_EQ(rig.levelX(), 32 * 10 + 9 - 32 + c.dx);
    EXPECT_EQ(rig.levelY(), c.endY);
    EXPECT_EQ(rig.ps->vx, addTo(1.0f, -kThird)) << "only the release decay changes vx";
  }
}

// Down released under a ceiling cell (row 12) over one or both columns the
// straddling body covers.
TEST(BaseForm, SqueezeDirectionsOutOfACrouch) {
  struct Case {
    bool ceilingLeft, ceilingRight;
    int32_t from;
    int32_t to;
    float vx;
    int dx;
  };
  const float decayedRight = addTo(1.5f, -kThird);  // rightward speed decays in a squeeze
  const Case cases[] = {
      {true, true, CrouchRight, SqueezeLeft, -1.5f, -1},
      {true, true, CrouchLeft, SqueezeRight, decayedRight, 1},
      {false, true, CrouchRight, SqueezeLeft, -1.5f, -1},
      {true, false, CrouchLeft, SqueezeRight, decayedRight, 1},
      {false, false, CrouchRight, GroundRight, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ceilingLeft << c.ceilingRight << " from " << c.from);
    MapBuilder map = groundMap(15, 20, 14);
    if (c.ceilingLeft) map.set(12, 5, kDirtSolid);
    if (c.ceilingRight) map.set(12, 6, kDirtSolid);
    PlayerRig rig(map);
    rig.put(32 * 5 + 10, 32 * 12);
    rig.ps->subState = c.from;
    rig.ps->frame = c.from == CrouchRight ? 7 : 15;
    rig.ps->stepCount = 2;
    rig.holdNow({});
    rig.ps->moveBaseForm();
    EXPECT_EQ(rig.ps->subState, c.to);
    EXPECT_EQ(rig.ps->vx, c.vx);
    EXPECT_EQ(rig.levelX(), 32 * 5 + 10 + c.dx);
  }
}

// Squeezing right ends with vx decayed to 0 after five frames; squeezing left
// keeps -1.5 for as long as it lasts.
TEST(BaseForm, SqueezeSpeedsAtTheEnd) {
  MapBuilder map = groundMap(15, 20, 14);
  for (int col = 3; col <= 6; ++col) map.set(12, col, kDirtSolid);
  PlayerRig rig(map);
  rig.put(32 * 5 + 10, 32 * 12);
  rig.ps->subState = CrouchLeft;
  rig.ps->frame = 15;
  rig.ps->stepCount = 2;
  rig.holdNow({});
  for (int i = 0; i < 5; ++i) rig.ps->moveBaseForm();
  EXPECT_EQ(rig.ps->subState, SqueezeRight);
  EXPECT_EQ(rig.ps->vx, 0.0f);

  PlayerRig left(map);
  left.put(32 * 5 + 10, 32 * 12);
  left.ps->subState = CrouchRight;
  left.ps->frame = 7;
  left.ps->stepCount = 2;
  left.holdNow({});
  while (left.ps->subState == SqueezeLeft || left.ps->subState == CrouchRight) {
    EXPECT_TRUE(left.ps->subState == CrouchRight || left.ps->vx == -1.5f);
    left.ps->moveBaseForm();
    ASSERT_LT(32 * 5 + 10 - left.levelX(), 200) << "the squeeze never ended";
  }
  // Room is found only at x 64, the body clear of the ceiling (columns 3..6);
  // the squeeze's leftward speed carries it two pixels on in the same frame.
  EXPECT_EQ(left.ps->subState, GroundLeft);
  EXPECT_EQ(left.levelX(), 32 * 2 - 2);
}

// A one-row tunnel (row 13) under a ceiling two cells thick (rows 11 and 12)
// over columns 10..lastCol; the floor is row 14. The player runs at it at top
// speed and slides in crouched, Down held until it stops (51 pixels on); then
// Down is let go. It squeezes out to the side its head finds free, or back
// where it came from, and stands up only once the whole body is clear of the
// ceiling: the corners of the ceiling cells are no room to stand.
TEST(BaseForm, CrouchSlideThroughATunnelUnderAThickCeiling) {
  struct Case {
    const char* name;
    int lastCol;
    int startX;
    int dir;
    int32_t squeeze;
    bool outRight;  // leaves the tunnel on its right-hand side
  };
  const Case cases[] = {
      {"right, out the far side", 10, 280, 1, SqueezeRight, true},
      {"left, out the far side", 10, 360, -1, SqueezeLeft, false},
      {"right, deep in, back out", 12, 288, 1, SqueezeLeft, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapBuilder map = groundMap(15, 40, 14);
    for (int col = 10; col <= c.lastCol; ++col) {
      map.set(11, col, kDirtSolid);
      map.set(12, col, kDirtSolid);
    }
    PlayerRig rig(map);
    rig.put(c.startX, kStandY);
    rig.ps->vx = c.dir * kTopSpeed;
    rig.ps->subState = c.dir > 0 ? GroundRight : GroundLeft;
    rig.ps->frame = c.dir > 0 ? 0 : 8;
    rig.hold({DIK_DOWN});
    for (int i = 0; i < 30; ++i) rig.frame();
    ASSERT_EQ(rig.ps->vx, 0.0f);
    ASSERT_EQ(rig.levelX(), c.startX + 51 * c.dir) << "the slide ends under the ceiling";

    rig.hold({});
    rig.frame();
    EXPECT_EQ(rig.ps->subState, c.squeeze);
    for (int i = 0; i < 100 && rig.ps->subState == c.squeeze; ++i) rig.frame();
    EXPECT_EQ(rig.ps->subState, c.squeeze == SqueezeRight ? GroundRight : GroundLeft);
    if (c.outRight) {
      EXPECT_GE(rig.levelX(), 32 * (c.lastCol + 1)) << "standing inside the ceiling";
    } else {
      EXPECT_LT(rig.levelX() + 31, 320) << "standing inside the ceiling";
    }

    // Free to go: a jump rises well clear of the floor.
    rig.hold({DIK_SPACE});
    int top = rig.levelY();
    for (int i = 0; i < 10; ++i) {
      rig.frame();
      top = std::min(top, rig.levelY());
    }
    EXPECT_LT(top, kStandY - 64);
  }
}

}  // namespace

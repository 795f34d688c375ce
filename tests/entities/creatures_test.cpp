// Creature steps on tiny maps of world 10, whose rule makes cell 28 solid
// and everything else free.
#include <gtest/gtest.h>

#include <vector>

#include "entity_fixture.h"

namespace {

TEST(Walker, TurnsOnePixelIntoAWall) {
  EntityWorld w;
  w.level->scrollX = 64;  // screen and level differ, so a mix-up shows
  w.level->scrollY = 32;
  w.solidRow(5, 0, 19);
  w.solidColumn(1, 0, 4);
  Entity e = w.make(Walker, 96 - 64, 128 - 32);  // level (96, 128), standing on row 5
  int minLevelX = 1000;
  for (int i = 0; i < 40; ++i) {
    w.frame(e);
    minLevelX = std::min(minLevelX, e.x + 64);
    EXPECT_EQ(e.y, 96);
  }
  EXPECT_EQ(minLevelX, 63);  // one pixel into the wall's column
  EXPECT_EQ(e.vx, 1.0f);
  EXPECT_EQ(e.x + 64, 63 + (40 - 34));  // 33 steps left, the turn, then right
}

TEST(Walker, FallsWithGrowingSpeedAndStopsOnTheFloor) {
  EntityWorld w;
  w.solidRow(10, 0, 30);
  Entity e = w.make(Walker, 320, 64);
  std::vector<int> drops;
  int lastY = e.y;
  for (int i = 0; i < 22; ++i) {
    w.frame(e);
    drops.push_back(e.y - lastY);
    lastY = e.y;
  }
  for (int i = 0; i < 20; ++i) EXPECT_EQ(drops[i], i + 1) << "frame " << i;
  EXPECT_EQ(drops[20], 14);  // blocked part-way through the 21-pixel frame
  EXPECT_EQ(e.y, 320 - 32);
  EXPECT_EQ(e.vy, 0.0f);
  EXPECT_EQ(drops[21], 0);
}

TEST(Walker, StraddlingNeedsBothTilesFreeToFall) {
  EntityWorld w;
  w.solidRow(10, 0, 30);
  w.solid(3, 11);  // under the right half only
  Entity e = w.make(Walker, 330, 64);
  e.vx = 1;
  w.frame(e);
  EXPECT_EQ(e.y, 64);
  EXPECT_EQ(e.vy, 0.0f);
}

TEST(Walker, DyingSequence) {
  EntityWorld w;
  w.level->scrollX = 500;
  Entity e = w.make(Walker, 100, 100);
  e.killEntity();
  std::vector<int> states;
  for (int i = 0; i < 14; ++i) {
    w.frame(e);
    states.push_back(e.state);
  }
  EXPECT_EQ(states, (std::vector<int>{16, 16, 16, 16, 16, 16, 17, 17, 17, 17, 17, 17, 18, 18}));
  EXPECT_EQ(e.x, 500 - 33);
  EXPECT_EQ(w.soundCount(7), 1);
}

TEST(Crawler, KeepsCrawlingWhenKilledWithOneCycle) {
  EntityWorld w;
  w.solidRow(5, 0, 19);
  Entity e = w.make(Crawler, 200, 128);
  e.killEntity();
  w.level->frameCount = 1;
  for (int i = 0; i < 4; ++i) {
    w.level->frameCount = 2 * i + 1;
    e.updateEntity(0, 0, 0, 0);
  }
  EXPECT_EQ(e.x, 196);
  EXPECT_EQ(e.state, 4);  // going left, yet the 0..7 cycle
}

// The chaser at level (320, 320) in open space; the player elsewhere.
struct RatioCase {
  int dx, dy;   // player offset from the chaser
  bool moves;   // false: it hovers where it is
  bool random;  // true: a random free neighbour is picked
};

TEST(Chaser, RatioBands) {
  const RatioCase cases[] = {
      {0, -150, true, false}, {1, -150, false, false}, {-1, 150, false, false},
      {2, 199, true, false},  {1, 100, true, true},    {1, 999, false, false},
      {1, 1000, true, true},  {-1, -5000, true, true}, {-50, 30, true, false},
  };
  for (const RatioCase& c : cases) {
    EntityWorld w;
    w.level->frameCount = 2;
    Entity e = w.make(Chaser, 320, 320);
    Random expect = w.system.random;
    w.frame(e, 320 + c.dx, 320 + c.dy);
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    if (!c.moves) {
      EXPECT_EQ(e.x, 320);
      EXPECT_EQ(e.y, 320);
      EXPECT_EQ(e.vx, 0.0f);
      EXPECT_EQ(e.vy, 0.0f);
      continue;
    }
    if (c.random) {
      // All eight neighbours are free: the pick is the generator's next value mod 8.
      static const int stepX[8] = {0, -1, 1, -1, 1, 0, -1, 1};
      static const int stepY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
      int pick = expect.next() % 8;
      EXPECT_EQ(e.x, 320 + stepX[pick]);
      EXPECT_EQ(e.y, 320 + stepY[pick]);
      EXPECT_EQ(w.system.random.state, expect.state);  // exactly one number drawn
    } else {
      // Steering takes the diagonal toward the player when it is free.
      EXPECT_EQ(e.x, 320 + (c.dx < 0 ? -1 : 1));
      EXPECT_EQ(e.y, 320 + (c.dy < 0 ? -1 : 1));
    }
  }
}

TEST(Chaser, SteersAroundBlockedCells) {
  struct Case {
    int blockRow, blockCol;  // a solid cell next to the chaser's tile (10, 10)
    int dx, dy;
    int vx, vy;
  };
  const Case cases[] = {
      {9, 9, -50, -40, 0, -1},  // NW blocked: the first free of N, W, E, S is N
      {10, 9, -50, 40, 0, 1},   // W blocked: S before N and E
      {9, 10, 50, -40, 1, 0},   // N blocked: E next
      {10, 11, 50, 40, 0, 1},   // E blocked (straddling right): S next
  };
  for (const Case& c : cases) {
    EntityWorld w;
    w.solid(c.blockRow, c.blockCol);
    Entity e = w.make(Chaser, 320, 320);
    if (c.blockCol == 11) e.x = 351;  // so the east neighbour is the next tile
    w.frame(e, e.x + c.dx, 320 + c.dy);
    SCOPED_TRACE(testing::Message() << c.blockRow << "," << c.blockCol);
    EXPECT_EQ(e.vx, static_cast<float>(c.vx));
    EXPECT_EQ(e.vy, static_cast<float>(c.vy));
  }
}

TEST(Chaser, BoxedInStaysWhereItIs) {
  EntityWorld w;
  for (int r = 9; r <= 11; ++r)
    for (int c = 9; c <= 11; ++c) w.solid(r, c);
  Entity e = w.make(Chaser, 320, 320);
  e.vx = 1;
  Random before = w.system.random;
  for (int i = 0; i < 5; ++i) w.frame(e, 321, 320 + 2000);  // ratio 2000: a random pick
  EXPECT_EQ(e.x, 320);
  EXPECT_EQ(e.y, 320);
  EXPECT_EQ(e.vx, 1.0f);
  EXPECT_EQ(w.system.random.state, before.state);  // no pick was drawn
}

TEST(Chaser, DyingSequenceKeepsItsLastFrame) {
  EntityWorld w;
  w.level->scrollX = 64;
  Entity e = w.make(Chaser, 100, 100);
  e.killEntity();
  std::vector<int> states;
  for (int i = 0; i < 14; ++i) {
    w.frame(e);
    states.push_back(e.state);
  }
  EXPECT_EQ(states, (std::vector<int>{8, 8, 8, 8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 9}));
  EXPECT_EQ(e.x, 64 - 33);
  EXPECT_EQ(w.soundCount(7), 1);
}

// A shaft of cells 32/33 in rows 5..8: the bobber turns up when its top tile
// reaches row 8 and down when its top tile is row 3.
TEST(Bobber, TurnsAtTheEndsOfItsShaft) {
  EntityWorld w;
  w.level->cellRef(3, 5) = 32;
  w.level->cellRef(3, 6) = 33;
  w.level->cellRef(3, 7) = 32;
  w.level->cellRef(3, 8) = 33;
  w.level->scrollY = 16;
  Entity e = w.make(Bobber, 96, 128 - 16);
  std::vector<int> turnRows;
  float lastVy = e.vy;
  int minY = 10000, maxY = -10000;
  for (int i = 0; i < 400; ++i) {
    w.level->frameCount = 1;  // keep the animation flip out of the way
    int topRow = (e.y + 16) / 32;
    e.updateEntity(0, 0, 0, 0);
    if (e.vy != lastVy) turnRows.push_back(topRow);
    lastVy = e.vy;
    minY = std::min(minY, e.y + 16);
    maxY = std::max(maxY, e.y + 16);
  }
  ASSERT_GE(turnRows.size(), 4u);
  for (size_t i = 0; i < turnRows.size(); ++i) EXPECT_EQ(turnRows[i], i % 2 == 0 ? 8 : 3);
  EXPECT_EQ(maxY, 256);
  EXPECT_EQ(minY, 126);
}

TEST(Bobber, TurningFlipsTheFrameAndStopsWhenKilled) {
  EntityWorld w;
  w.level->frameCount = 1;
  Entity e = w.make(Bobber, 96, 96);  // no shaft below: turns at once
  e.state = 1;
  e.updateEntity(0, 0, 0, 0);
  EXPECT_EQ(e.vy, -1.0f);
  EXPECT_EQ(e.state, 3);
  EXPECT_EQ(e.y, 94);
  e.killEntity();
  e.updateEntity(0, 0, 0, 0);
  EXPECT_EQ(e.y, 94);
}

TEST(WaveFlyer, SpeedCycleEveryEighthFrame) {
  EntityWorld w;
  w.level->maxScrollX = 5000;
  Entity e = w.make(WaveFlyer, 600, 200);
  std::vector<float> seen;
  for (int i = 0; i < 8 * 14; ++i) {
    w.frame(e);
    if (i % 8 == 0) seen.push_back(e.vy);
  }
  EXPECT_EQ(seen, (std::vector<float>{-1, -2, -4, -8, -5, -3, 1, 2, 4, 8, 5, 3, 0, -1}));
  EXPECT_EQ(e.x, 600 - 2 * 8 * 14);
}

TEST(WaveFlyer, HalfSpeedTruncatesTheNewHeight) {
  struct Case {
    float vy;
    int y;
  };
  const Case cases[] = {{-1, 99}, {1, 100}, {-3, 98}, {3, 101}, {8, 104}};
  for (const Case& c : cases) {
    EntityWorld w;
    w.level->frameCount = 3;
    Entity e = w.make(WaveFlyer, 300, 100);
    e.vy = c.vy;
    e.updateEntity(0, 0, 0, 0);
    EXPECT_EQ(e.y, c.y) << c.vy;
  }
}

TEST(LeftFlyers, WrapToTheFarRight) {
  for (int32_t kind : {WaveFlyer, Glider}) {
    EntityWorld w;
    w.level->maxScrollX = 3000;
    w.level->scrollX = 100;
    w.level->frameCount = 3;
    Entity e = w.make(kind, -128, 50);  // level x -28
    e.updateEntity(0, 0, 0, 0);
    EXPECT_EQ(e.x, -130) << kind;  // level -30: not yet
    e.updateEntity(0, 0, 0, 0);
    EXPECT_EQ(e.x, 3000 - 640) << kind;
    EXPECT_EQ(e.y, 50) << kind;
  }
}

TEST(Glider, KeepsGlidingWhenKilled) {
  EntityWorld w;
  w.level->frameCount = 8;
  Entity e = w.make(Glider, 300, 100);
  e.killEntity();
  e.updateEntity(0, 0, 0, 0);
  EXPECT_EQ(e.x, 298);
  EXPECT_EQ(e.state, 1);
}

struct ClimbCase {
  int32_t kind;   // 5 goes right, 6 left
  int stepCol;    // the one-tile step on row 5
  int climbX;     // level x where the climb starts
  int endX;       // level x after the last hop
  int states[4];  // the frame after each hop
  float endVx;
};

TEST(WallClimber, ClimbsAOneTileStepIn4Hops) {
  const ClimbCase cases[] = {
      {5, 8, 224, 225, {4, 5, 6, 0}, 1.0f},
      {6, 2, 96, 95, {8, 9, 10, 2}, -1.0f},
  };
  for (const ClimbCase& c : cases) {
    EntityWorld w;
    w.solidRow(6, 0, 19);
    w.solid(5, c.stepCol);
    Entity e = w.make(c.kind, 160, 160);
    int frames = 0;
    while (e.x != c.climbX && frames < 200) {
      w.frame(e);
      ++frames;
    }
    ASSERT_EQ(e.x, c.climbX) << c.kind;
    w.frame(e);  // sees the wall and starts climbing
    ASSERT_EQ(e.y, 160);
    std::vector<int> ys, states;
    while (ys.size() < 4 && frames < 400) {
      int before = e.y;
      w.frame(e);
      ++frames;
      if (e.y != before) {
        ys.push_back(e.y);
        states.push_back(e.state);
      }
    }
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(ys, (std::vector<int>{152, 144, 136, 128}));
    EXPECT_EQ(states, (std::vector<int>(c.states, c.states + 4)));
    EXPECT_EQ(e.x, c.endX);
    EXPECT_EQ(e.vx, c.endVx);
    for (int i = 0; i < 10; ++i) w.frame(e);
    EXPECT_EQ(e.y, 128);  // walks on along the top
  }
}

TEST(WallClimber, TurnsAtTallWallsAndCliffs) {
  struct Case {
    const char* name;
    int wallTop;      // rows wallTop..5 of column 8 are solid (0: none)
    int floorEnd;     // floor row 6 runs over columns 0..floorEnd
    bool lowerFloor;  // a floor on row 7 under the rest
    bool turns;
  };
  const Case cases[] = {
      {"two-tile wall", 4, 19, false, true},
      {"cliff", 0, 7, false, true},
      {"one-tile drop", 0, 7, true, false},
  };
  for (const Case& c : cases) {
    EntityWorld w;
    w.solidRow(6, 0, c.floorEnd);
    if (c.lowerFloor) w.solidRow(7, 0, 19);
    if (c.wallTop) w.solidColumn(8, c.wallTop, 5);
    Entity e = w.make(5, 200, 160);
    for (int i = 0; i < 30; ++i) w.frame(e);
    SCOPED_TRACE(c.name);
    if (c.turns) {
      EXPECT_LT(e.vx, 0.0f);
      EXPECT_EQ(e.x, 224 - (30 - 25));  // reached 224 after 24 frames, turned, walked back
      EXPECT_EQ(e.y, 160);
    } else {
      EXPECT_GT(e.x, 224);
    }
  }
}

TEST(Balloon, HangsFiftyUpdatesThenFollowsOnEveryThirdFrame) {
  EntityWorld w;
  Entity e = w.make(Balloon, 100, 100);
  for (int i = 0; i < 20; ++i) w.frame(e, 400, 300);
  EXPECT_EQ(e.x, 100);  // tied: nothing happens
  e.active = 1;         // the kicker lets it go
  w.level->frameCount = 0;
  for (int i = 0; i < 50; ++i) w.frame(e, 400, 300);
  EXPECT_EQ(e.x, 100);
  EXPECT_EQ(e.y, 100);
  EXPECT_EQ(e.counter, 50);
  for (int f = 50; f < 86; ++f) {
    int x = e.x, y = e.y;
    w.frame(e, 400, 300);
    EXPECT_EQ(e.x - x, f % 3 == 0 ? 1 : 0) << f;
    EXPECT_EQ(e.y - y, f % 6 == 0 ? 1 : 0) << f;
  }
  EXPECT_EQ(e.state, 1);  // flipped at frames 60, 72 and 84
}

TEST(Balloon, DriftsLeftAndUpTowardThePlayer) {
  EntityWorld w;
  Entity e = w.make(Balloon, 100, 100);
  e.active = 1;
  e.counter = 50;
  w.level->frameCount = 12;
  w.frame(e, 50, 50);
  EXPECT_EQ(e.x, 99);
  EXPECT_EQ(e.y, 99);
  EXPECT_EQ(e.state, 8);
  w.frame(e, 50, 50);  // frame 13: odd, neither axis moves
  EXPECT_EQ(e.x, 99);
  EXPECT_EQ(e.y, 99);
}

TEST(Drifter, DriftsRightAndCannotStayDead) {
  for (int32_t kind : {Drifter, HurtDrifter}) {
    EntityWorld w;
    w.level->frameCount = 1;
    Entity e = w.make(kind, 10, 416);
    e.killEntity();
    std::vector<int> states;
    for (int i = 0; i < 8; ++i) {
      w.frame(e);
      states.push_back(e.state);
    }
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.x, 18);
    EXPECT_EQ(e.y, 416);
    EXPECT_EQ(states, (std::vector<int>{1, 1, 2, 2, 3, 3, 0, 0}));
  }
}

}  // namespace

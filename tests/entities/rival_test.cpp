// The rival's phases driven by direct calls: hit counts, shields, the forced
// morph answers, the ball's drops and the end.
#include <gtest/gtest.h>

#include "entity_fixture.h"

namespace {

struct Fight {
  EntityWorld w{WorldRoom};
  Entity rival;
  int32_t playerX = 100, playerY = 384, playerForm = 10;

  Fight() { rival = w.make(Rival, 300, 384); }

  int32_t answer() { return w.frame(rival, playerX, playerY, 0, playerForm) / 2; }

  // Waits out the shield, then kills it; returns the answer of the next frame.
  int32_t killWhenOpen() {
    for (int i = 0; i < 200 && rival.shield != 0; ++i) answer();
    rival.killEntity();
    return answer();
  }
};

TEST(Rival, WholeFightFromKind2To21) {
  Fight f;
  EXPECT_EQ(f.answer(), 0);
  EXPECT_EQ(f.rival.kind, Rival);

  // Base form: the first counted hit, then a kill inside the shield that does not count.
  EXPECT_EQ(f.killWhenOpen(), 0);
  EXPECT_EQ(f.rival.hitPoints, 3);
  EXPECT_EQ(f.rival.shield, 50);
  f.rival.killEntity();
  EXPECT_EQ(f.answer(), 0);
  EXPECT_EQ(f.rival.hitPoints, 3);
  EXPECT_EQ(f.rival.active, 1);

  // The second counted hit; the spring form comes one frame later, forcing a morph.
  EXPECT_EQ(f.killWhenOpen(), 0);
  EXPECT_EQ(f.rival.hitPoints, 2);
  EXPECT_EQ(f.rival.kind, Rival);
  EXPECT_EQ(f.answer(), 2);
  EXPECT_EQ(f.rival.kind, RivalSpring);
  EXPECT_EQ(f.rival.hitPoints, 3);
  EXPECT_EQ(f.rival.shield, 50);
  EXPECT_EQ(f.w.pictureOf(f.rival.picture), 241);
  EXPECT_TRUE(f.rival.state == 16 || f.rival.state == 17);

  // Spring form: two counted hits, the second switches at once to the ball.
  f.playerForm = 2;
  f.playerY = 0;  // high above: it never lands on the player
  EXPECT_EQ(f.killWhenOpen(), 0);
  EXPECT_EQ(f.rival.hitPoints, 2);
  EXPECT_EQ(f.killWhenOpen(), 2);
  EXPECT_EQ(f.rival.kind, RivalBall);
  EXPECT_EQ(f.rival.hitPoints, 2);
  EXPECT_EQ(f.rival.shield, 50);
  EXPECT_EQ(f.rival.vx, 0.0f);
  EXPECT_EQ(f.w.pictureOf(f.rival.picture), 242);
  EXPECT_EQ(f.w.system.random.state, f.w.system.secondsOfDay);  // reseeded from the clock

  // Ball form: the first counted hit drops a drifter, the second ends it.
  f.playerForm = 3;
  EXPECT_EQ(f.killWhenOpen(), 3);
  EXPECT_EQ(f.rival.hitPoints, 1);
  EXPECT_EQ(f.rival.active, 1);
  EXPECT_EQ(f.rival.shield, 50);
  f.w.sounds.clearStarted();
  for (int i = 0; i < 200 && f.rival.shield != 0; ++i) f.answer();
  f.rival.killEntity();
  EXPECT_EQ(f.answer(), 2);
  EXPECT_EQ(f.rival.kind, RivalDying);
  EXPECT_EQ(f.rival.state, 0);
  EXPECT_EQ(f.w.soundCount(7), 1);
  EXPECT_EQ(f.w.pictureOf(f.rival.picture), 246);

  // Dying: three more frames of the sheet, then the marker of the end.
  int states[21];
  for (int i = 0; i < 21; ++i) {
    EXPECT_EQ(f.answer(), 0);
    states[i] = f.rival.state;
  }
  EXPECT_EQ(states[4], 0);
  EXPECT_EQ(states[5], 1);
  EXPECT_EQ(states[10], 2);
  EXPECT_EQ(states[15], 3);
  EXPECT_EQ(f.rival.kind, RivalGone);
  EXPECT_EQ(f.rival.shield, 0);
}

TEST(Rival, BaseFormFollowsThePlayersForm) {
  Fight f;
  f.playerForm = 0;
  f.answer();
  EXPECT_EQ(f.rival.kind, RivalRun);
  f.playerForm = 2;
  f.answer();
  EXPECT_EQ(f.rival.kind, Rival);
}

TEST(Rival, KillsOfTheRunnerDoNotCount) {
  Fight f;
  f.playerForm = 0;
  f.answer();
  ASSERT_EQ(f.rival.kind, RivalRun);
  f.rival.killEntity();
  f.answer();
  EXPECT_EQ(f.rival.active, 1);
  EXPECT_EQ(f.rival.hitPoints, 4);
  EXPECT_EQ(f.rival.shield, 0);
}

TEST(Rival, RunnerReachesTheRightEndThenChasesFor450Frames) {
  Fight f;
  f.playerForm = 0;
  f.playerX = 0;
  int frames = 0;
  while (f.rival.kind != RivalChase && frames < 500) {
    f.answer();
    ++frames;
  }
  ASSERT_EQ(f.rival.kind, RivalChase);
  EXPECT_GT(f.rival.x, 599);
  EXPECT_EQ(f.rival.timer, 0);
  int chase = 0;
  while (f.rival.kind == RivalChase && chase < 1000) {
    f.answer();
    ++chase;
  }
  EXPECT_EQ(chase, 450);
  EXPECT_EQ(f.rival.kind, RivalRun);
}

TEST(Rival, ChaserTurnsBackWhenThePlayerChangesForm) {
  Fight f;
  f.rival.kind = RivalChase;
  f.rival.x = 600;
  f.playerForm = 2;
  f.answer();
  EXPECT_EQ(f.rival.kind, Rival);
}

TEST(Rival, BaseFormStaysInsideTheRoom) {
  Fight f;
  f.playerX = 0;  // player on its left: it keeps away to the right
  for (int i = 0; i < 300; ++i) {
    f.answer();
    ASSERT_GE(f.rival.x, 0);
    ASSERT_LE(f.rival.x, 606);
    ASSERT_LE(f.rival.y, 384);
  }
  EXPECT_GE(f.rival.x, 574);
}

TEST(Rival, SpringLandingOnThePlayersHeadHurtsAndBounces) {
  struct Case {
    int below;  // player's top below the rival's top before the fall
    bool hurts;
  };
  // The rival falls 3 pixels (vy 0 + 3): it hurts when the player's top is
  // 51 to 64 pixels below its own at one of those pixels.
  const Case cases[] = {{51, false}, {52, true}, {60, true}, {67, true}, {68, false}};
  for (const Case& c : cases) {
    Fight f;
    f.rival.kind = RivalSpring;
    f.rival.hitPoints = 3;
    f.rival.shield = 40;
    f.rival.y = 100;
    f.playerX = 300;
    f.playerY = 100 + c.below;
    SCOPED_TRACE(c.below);
    EXPECT_EQ(f.answer(), c.hurts ? 1 : 0);
    if (c.hurts) {
      EXPECT_LT(f.rival.vy, -16.0f);
      EXPECT_EQ(f.answer(), 0);  // once
    }
  }
}

TEST(Rival, SpringBounceFigures) {
  Fight f;
  f.rival.kind = RivalSpring;
  f.rival.hitPoints = 3;
  f.rival.shield = 40;
  f.rival.y = 100;
  f.rival.vy = 10;
  f.playerX = 300;
  f.playerY = 160;
  EXPECT_EQ(f.answer(), 1);
  EXPECT_EQ(f.rival.vy, -19.25f);  // vy 13 after gravity, hit at the first pixel
  EXPECT_EQ(f.rival.y, 101 - 20);
}

TEST(Rival, BallSpeedCapsByDistance) {
  struct Case {
    int ahead;  // rival x - player x
    float cap;
  };
  const Case cases[] = {{1281, 102}, {1200, 17}, {1100, 34}, {900, 51},
                        {700, 68},   {300, 85},  {100, 102}};
  for (const Case& c : cases) {
    Fight f;
    f.rival.kind = RivalBall;
    f.rival.shield = 10;
    f.rival.vx = 500;
    f.playerX = 40;
    f.rival.x = 40 + c.ahead;
    f.answer();
    SCOPED_TRACE(c.ahead);
    EXPECT_EQ(f.rival.vx, c.cap);
    int start = c.ahead > 1280 ? 40 + 1280 : 40 + c.ahead;
    EXPECT_EQ(f.rival.x, start + static_cast<int>(c.cap));
  }
}

TEST(Rival, BallIsPulledBackTo1280AheadAndKeptOffTheLeftWall) {
  Fight f;
  f.rival.kind = RivalBall;
  f.rival.shield = 10;
  f.playerX = 20;
  f.rival.x = 1320;
  f.answer();
  EXPECT_EQ(f.rival.x, 1300);  // 0.25 truncates to no move
  f.rival.x = 5;
  f.playerX = 0;
  f.answer();
  EXPECT_EQ(f.rival.x, 32);
}

TEST(Rival, BallDropsOnARandomMultipleOf36EverySixthFrame) {
  // Find generator states whose next number is, and is not, a multiple of 36.
  uint32_t drop = 0, keep = 0;
  for (uint32_t s = 1; drop == 0 || keep == 0; ++s) {
    Random r;
    r.seed(s);
    (r.next() % 36 == 0 ? drop : keep) = s;
  }
  for (bool drops : {true, false}) {
    Fight f;
    f.rival.kind = RivalBall;
    f.rival.shield = 10;
    f.rival.counter = 6;
    f.rival.y = 384;
    f.w.system.random.seed(drops ? drop : keep);
    f.rival.state = 9;
    EXPECT_EQ(f.answer(), drops ? 3 : 0);
    if (drops) {
      EXPECT_EQ(f.rival.counter, 0);
      EXPECT_EQ(f.rival.state, 9);  // nothing else this frame
    } else {
      EXPECT_EQ(f.rival.counter, 1);
      EXPECT_EQ(f.rival.state, 1);
    }
  }
}

TEST(Rival, BallFallsToTheFloor) {
  Fight f;
  f.rival.kind = RivalBall;
  f.rival.shield = 10;
  f.rival.y = 380;
  f.rival.counter = 0;
  for (int i = 0; i < 6; ++i) f.answer();
  EXPECT_EQ(f.rival.y, 384);
  EXPECT_EQ(f.rival.state, 4);
}

}  // namespace

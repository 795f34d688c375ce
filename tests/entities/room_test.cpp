// The rival's room through the real frame update: the spawn ring of the
// ball's drops, the corridor and dying in it, and the whole fight played
// with keys to the ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "room_game.h"

namespace {

TEST(RoomFrames, SpawnRingFillsRows1To64AndCapsTheCountAt65) {
  RoomGame g;
  PlayState& p = *g.play;
  Entity& ball = g.rival();
  ball.kind = RivalBall;
  ball.x = 500;
  ball.hitPoints = 1000;
  for (int k = 1; k <= 70; ++k) {
    // A counted hit every frame: each one drops a falling object.
    ball.active = 0;
    ball.shield = 0;
    ball.x = 500;
    g.frame();
    ASSERT_EQ(p.entityCount, 1 + std::min(k, 64)) << k;
    int row = (k - 1) % 64 + 1;
    const Entity& dropped = p.entities[row];
    EXPECT_TRUE(dropped.kind == Drifter || dropped.kind == HurtDrifter) << k;
    EXPECT_EQ(dropped.y, 416);
    EXPECT_EQ(dropped.x, 501) << k;  // updated in the pass that made it
    EXPECT_EQ(p.spawnIndex, k % 64);
    if (k == 64) {
      EXPECT_EQ(p.entities[1].x, 500 + 64);
    }
  }
  EXPECT_EQ(p.entities[65].kind, KindEmpty);
  EXPECT_EQ(p.entities[7].x, 500 + 64);  // rows 7..64 were last made 64 frames ago
}

TEST(RoomFrames, DyingInTheCorridorRebuildsTheRoom) {
  RoomGame g;
  PlayState& p = *g.play;
  p.setForm(FormSpring);
  Entity& rival = g.rival();
  rival.kind = RivalSpring;
  rival.hitPoints = 1;  // the next spring step turns it into the ball
  rival.shield = 10;
  g.frame();
  EXPECT_EQ(rival.kind, RivalBall);
  EXPECT_EQ(p.morphPending, 1);
  g.frame();
  EXPECT_EQ(g.level->world, WorldCorridor);
  EXPECT_EQ(p.form, FormBall);
  EXPECT_EQ(g.level->maxScrollX, 15360);

  // A hurting drifter under the player takes its last health point.
  p.health = 1;
  p.hurtTimer = 0;
  Entity& drop = p.entities[1];
  drop.bind(&g.host, g.level.get(), &g.sounds);
  drop.initEntity(HurtDrifter, p.x, 416);
  p.entityCount = 2;
  g.frame();
  EXPECT_EQ(p.form, FormDying);
  EXPECT_EQ(g.level->world, WorldRoom);

  int lives = p.lives;
  for (int i = 0; i < 30 && p.form == FormDying; ++i) g.frame();
  EXPECT_EQ(p.form, FormBase);
  EXPECT_EQ(p.lives, lives - 1);
  EXPECT_EQ(g.level->world, WorldRoom);
  EXPECT_EQ(g.level->maxScrollX, 0);
  EXPECT_EQ(p.entityCount, 1);
  EXPECT_EQ(rival.kind, Rival);
  EXPECT_EQ(rival.hitPoints, 4);
  EXPECT_EQ(rival.x, 606);
}

TEST(RoomFrames, GoneRivalStartsTheEnding) {
  RoomGame g;
  g.rival().kind = RivalDying;
  g.rival().counter = 19;
  g.frame();
  g.frame();
  EXPECT_EQ(g.rival().kind, RivalGone);
  EXPECT_EQ(g.mode, 0);
  g.frame();
  EXPECT_EQ(g.mode, 10);
  EXPECT_EQ(g.level->world, WorldStoreAgain);
}

// The whole fight played with keys chosen each frame: base form to the
// right end (invincible), two kills; the forced morph to the spring and two
// landings on its head; the forced morph to the ball in the corridor and two
// fast hits; then the dying rival and the ending.
TEST(RoomFrames, FightsTheRivalToTheEnding) {
  RoomGame g;
  PlayState& p = *g.play;
  std::string log;  // phase changes, shown if the fight goes wrong
  int32_t seenKinds[32] = {};
  int firstFrame[32];
  for (int& f : firstFrame) f = -1;
  int lastKind = -2, lastForm = -1, maxCount = 0, springFormAt = -1, ballFormAt = -1;
  int frames = 0;
  for (; frames < 6000 && g.mode == 0; ++frames) {
    chooseKeys(g);
    g.frame();
    const Entity& r = g.rival();
    maxCount = std::max(maxCount, p.entityCount);
    if (r.kind >= 0 && r.kind < 32 && firstFrame[r.kind] < 0) firstFrame[r.kind] = frames;
    if (r.kind >= 0 && r.kind < 32) seenKinds[r.kind] = 1;
    if (p.form == FormSpring && springFormAt < 0) springFormAt = frames;
    if (p.form == FormBall && ballFormAt < 0) {
      ballFormAt = frames;
      EXPECT_EQ(g.level->world, WorldCorridor);
    }
    if (r.kind != lastKind || p.form != lastForm) {
      log += "frame " + std::to_string(frames) + ": rival " + std::to_string(r.kind) + " hp " +
             std::to_string(r.hitPoints) + ", form " + std::to_string(p.form) + ", health " +
             std::to_string(p.health) + "\n";
      lastKind = r.kind;
      lastForm = p.form;
    }
  }
  SCOPED_TRACE(log);
  ASSERT_EQ(g.mode, 10);
  EXPECT_EQ(g.level->world, WorldStoreAgain);
  EXPECT_EQ(p.lives, 3);  // won without losing a life
  for (int32_t kind : {RivalRun, RivalChase, Rival, RivalSpring, RivalBall, RivalDying})
    EXPECT_TRUE(seenKinds[kind]) << kind;
  // Each phase follows the one before, and the player's forced morphs follow the rival's.
  EXPECT_LT(firstFrame[RivalSpring], springFormAt);
  EXPECT_LT(springFormAt, firstFrame[RivalBall]);
  EXPECT_LT(firstFrame[RivalBall], ballFormAt);
  EXPECT_LT(ballFormAt, firstFrame[RivalDying]);
  EXPECT_EQ(firstFrame[RivalGone], frames - 2);  // the frame after it the ending starts
  EXPECT_GT(maxCount, 1);                        // the ball dropped at least one object
}

}  // namespace

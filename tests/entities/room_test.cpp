// The rival's room through the real frame update: the spawn ring of the
// ball's drops, the corridor and dying in it, and the whole fight played
// with keys to the ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/input_state.h"
#include "platform/keys.h"
#include "platform/renderer.h"
#include "platform/sound_bank.h"
#include "player/play_state.h"
#include "support/fakes.h"
#include "support/level_files.h"
#include "world/level.h"

namespace {

struct RoomGame {
  TempDir dir;
  FakeSystem system{dir.path};
  FakeInput keys;
  InputState input;
  RenderHost host;
  SoundBank sounds;
  int32_t mode = 0, paused = 0;
  std::unique_ptr<Level> level;
  std::unique_ptr<PlayState> play;

  RoomGame() {
    system.tickStep = 5;
    writeBytes(dir.file("store.mwp"), markerBytes({}));
    input.openInput(&keys);
    input.openKeyboard();
    sounds.system = &system;
    level = std::make_unique<Level>(WorldRoom, &host, nullptr, &input, &system);
    play = std::make_unique<PlayState>(0, &host, &sounds, level.get(), &mode, &input, -1, &paused,
                                       &system);
  }
  Entity& rival() { return play->entities[0]; }
  // A frame of play as the main loop runs it: the drawing pass ticks the
  // level and the HUD counts the hurt timer down.
  void frame() {
    play->updatePlayer();
    host.beginFrame();
    level->drawLevel();
    play->drawPlayOverlay();
    host.endFrame();
  }
};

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

// A falling object lies in the creature's path within a few frames.
bool dropAhead(const PlayState& p) {
  int reach = 48 + 4 * static_cast<int>(p.vx);
  for (int i = 1; i < p.entityCount; ++i) {
    const Entity& e = p.entities[i];
    if (e.kind >= Drifter && e.x + 40 > p.x && e.x < p.x + reach) return true;
  }
  return false;
}

// Keys for one frame, chosen from what the player sees: the positions of the
// rival and the drops, as someone at the keyboard would.
void chooseKeys(RoomGame& g) {
  PlayState& p = *g.play;
  const Entity& r = g.rival();
  g.keys.releaseAll();
  switch (p.form) {
    case FormBase:
      g.keys.press(DIK_RIGHT);  // to the right end, where the creature turns invincible
      break;
    case FormInvincible: {
      // Chase the rival; jump to meet it when it leaps over.
      int dx = r.x - p.x;
      if (dx > 8) g.keys.press(DIK_RIGHT);
      if (dx < -8) g.keys.press(DIK_LEFT);
      if (r.y < 384 && dx > -120 && dx < 120) g.keys.press(DIK_SPACE);
      break;
    }
    case FormSpring: {
      // Bounce high; close in from above, keep away from under it.
      g.keys.press(DIK_SPACE);
      int dx = r.x - p.x;
      bool above = p.y + 40 < r.y;
      bool toward = above ? dx > 0 : dx < 0;
      if (above && dx > -4 && dx < 4) break;
      if (!above && (p.x < 40 || p.x > 560)) toward = p.x < 40;
      g.keys.press(toward ? DIK_RIGHT : DIK_LEFT);
      break;
    }
    case FormBall:
      // Once past the ball, brake and let it roll into the creature from behind.
      if (r.x + 32 < p.x) {
        g.keys.press(DIK_LEFT);
        break;
      }
      // Otherwise roll on to build up speed, hopping over the drops that would
      // slow it down, but never over the ball.
      g.keys.press(DIK_RIGHT);
      if (dropAhead(p) && r.x > p.x + 600) g.keys.press(DIK_SPACE);
      break;
    default:
      break;
  }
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

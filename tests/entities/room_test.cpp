// The rival's room through the real frame update: the spawn ring of the
// ball's drops, the corridor and dying in it, and the whole fight played
// with keys to the ending.
#include <gtest/gtest.h>

#include <memory>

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
  void frame() {
    play->updatePlayer();
    level->frameCount += 1;  // the level tick of the drawing pass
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

}  // namespace

// One row of the entity table: enemies, falling objects and the rival's
// phases all share this record; `kind` selects the behaviour.
#pragma once
#include <cstdint>

#include "entities/creature_kinds.h"
#include "platform/renderer.h"

class Level;
class SoundBank;

struct Entity {
  RenderHost* renderHost = nullptr;
  SoundBank* sounds = nullptr;
  Level* level = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t state = 0;
  int32_t active = 0;
  int32_t kind = KindEmpty;
  int32_t counter = 0;
  int32_t moveState = 0;
  int32_t hitPoints = 0;
  TextureSlot gaugePicture = 0;
  TextureSlot labelPicture = 0;
  int32_t timer = 0;
  int32_t shield = 0;
  TextureSlot glowPicture = 0;
  float vx = 0;
  float vy = 0;
  TextureSlot picture = 0;
  uint32_t tint = 0xFFFFFFFF;

  void bind(RenderHost* renderHost, Level* level, SoundBank* sounds);
  void initEntity(int32_t kind, int32_t x, int32_t y);
  // Answer x 2 + on-screen bit; answers: 0 none, 1 hurt, 2 forced morph, 3 spawn.
  int32_t updateEntity(int32_t playerX, int32_t playerY, int32_t playerSubState,
                       int32_t playerForm);
  void killEntity();
  // The kind's routine for one frame (entities/creature_steps.cpp); returns
  // the answer before encoding.
  int32_t dispatch(int32_t playerX, int32_t playerY, int32_t playerForm);

  // Creature steps (entities/walkers.cpp, flyers.cpp, wall_climber.cpp, balloon.cpp,
  // drifters.cpp)
  int pass(int col, int row, int kind) const;
  void walkerStep();
  void walkerDyingStep();
  void chaserStep(int32_t playerX, int32_t playerY);
  void chaserDyingStep();
  void bobberStep();
  void waveFlyerStep();
  void gliderStep();
  void wallClimberStep();
  void balloonStep(int32_t playerX, int32_t playerY);
  void crawlerStep();
  void drifterStep();

  // The rival's phases (entities/rival.cpp); each returns its answer.
  int32_t rivalStep(int32_t playerX, int32_t playerY, int32_t playerForm);
  int32_t rivalRunStep(int32_t playerX, int32_t playerY, int32_t playerForm);
  int32_t rivalChaseStep(int32_t playerX, int32_t playerY, int32_t playerForm);
  int32_t rivalSpringStep(int32_t playerX, int32_t playerY);
  int32_t rivalBallStep(int32_t playerX, int32_t playerY);
  void rivalDyingStep();
};

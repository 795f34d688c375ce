// A tiny world for entity tests: a heap Level with an empty map, services
// that record what they were asked, and helpers to place single entities.
#pragma once
#include <cstring>
#include <memory>

#include "entities/entity.h"
#include "platform/renderer.h"
#include "platform/sound_bank.h"
#include "support/fakes.h"
#include "world/level.h"

struct EntityWorld {
  FakeSystem system;
  RenderHost host;
  SoundBank sounds;
  std::unique_ptr<Level> level;

  // World 10's rule is stateless: 28 and 32 are solid, everything else free.
  explicit EntityWorld(WorldId world = WorldStore) : level(std::make_unique<Level>()) {
    std::memset(level->tiles, 0, sizeof level->tiles);
    level->world = world;
    level->system = &system;
    level->renderHost = &host;
    level->scrollX = 0;
    level->scrollY = 0;
    level->frameCount = 0;
    level->maxScrollX = 0;
    level->maxScrollY = 0;
    sounds.system = &system;
    sounds.loaded = 8;  // every effect counts as loaded; silent, so only recorded
    sounds.silent = 1;
  }

  void solid(int row, int col) { level->cellRef(col, row) = 28; }
  void solidRow(int row, int fromCol, int toCol) {
    for (int c = fromCol; c <= toCol; ++c) solid(row, c);
  }
  void solidColumn(int col, int fromRow, int toRow) {
    for (int r = fromRow; r <= toRow; ++r) solid(r, col);
  }

  Entity make(int32_t kind, int32_t x, int32_t y) {
    Entity e;
    e.bind(&host, level.get(), &sounds);
    e.initEntity(kind, x, y);
    return e;
  }

  // One frame for one entity, as the player update would run it.
  int32_t frame(Entity& e, int32_t playerX = 9000, int32_t playerY = 9000, int32_t subState = 0,
                int32_t form = 0) {
    int32_t r = e.updateEntity(playerX, playerY, subState, form);
    level->frameCount += 1;
    return r;
  }

  int32_t pictureOf(TextureSlot slot) const { return host.renderer.textureIds[slot]; }
  int soundCount(int effect) const {
    int n = 0;
    for (int i = 0; i < sounds.startedCount; ++i) n += sounds.started[i] == effect ? 1 : 0;
    return n;
  }
};

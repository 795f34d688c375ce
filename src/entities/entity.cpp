// The entity row itself: binding to the services, the per-frame update with
// its answer encoding, and killing. What each kind is and does comes from the
// creature table (entities/creature_kinds.h, creature_steps.cpp).
#include "entities/entity.h"

#include "platform/renderer.h"
#include "player/sub_state.h"
#include "world/level.h"

namespace {

bool onScreen(int32_t x, int32_t y) {
  return x >= -32 && x <= kScreenWidth && y >= -32 && y <= kScreenHeight;
}

}  // namespace

void Entity::bind(RenderHost* host, Level* lvl, SoundBank* bank) {
  renderHost = host;
  level = lvl;
  sounds = bank;
}

int Entity::pass(int col, int row, int probeKind) const {
  return entityPassable(*this, col, row, probeKind);
}

int32_t Entity::updateEntity(int32_t playerX, int32_t playerY, int32_t playerSubState,
                             int32_t playerForm) {
  int32_t answer = 0;
  // A player standing in a booth freezes the whole table.
  if (playerSubState != InBooth) answer = dispatch(playerX, playerY, playerForm);
  return answer * 2 + (onScreen(x, y) ? 1 : 0);
}

void Entity::killEntity() {
  if (!active || kind == Balloon) return;
  active = 0;
  vy = 0;  // from now on the dying clock
}

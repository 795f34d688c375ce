// Drifters: the objects the rival's ball drops on the floor. They roll right
// one pixel a frame and cannot be killed for good.
#include "entities/entity.h"
#include "world/level.h"

void Entity::drifterStep() {
  x += 1;
  active = 1;
  if (level->frameCount % 2 != 0) state = (state >= 0 && state < 3) ? state + 1 : 0;
}

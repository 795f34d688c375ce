// Walkers and crawlers: fall under gravity, walk until a wall, turn. The
// walker's dying step also lives here; the chaser's reuses its timing.
#include "entities/entity.h"
#include "platform/sound_bank.h"
#include "world/level.h"

namespace {

struct Cell {
  int levelX, levelY, col, row;
  bool straddleX, straddleY;
};

Cell cellOf(const Entity& e) {
  Cell c;
  c.levelX = e.x + e.level->scrollX;
  c.levelY = e.y + e.level->scrollY;
  c.col = c.levelX / 32;
  c.row = c.levelY / 32;
  c.straddleX = c.levelX % 32 != 0;
  c.straddleY = c.levelY % 32 != 0;
  return c;
}

// Room under the feet: the tile below, and the next one when straddling.
bool groundFree(const Entity& e) {
  Cell c = cellOf(e);
  if (!e.pass(c.col, c.row + 1, 6)) return false;
  return !c.straddleX || e.pass(c.col + 1, c.row + 1, 6);
}

int nextInCycle(int state, int first, int last) {
  if (state < first || state >= last) return first;
  return state + 1;
}

// Gravity and one pixel of walking; the crawlers animate both ways with the
// right-hand cycle.
void walkOnce(Entity& e, bool sameCycleBothWays) {
  if (groundFree(e))
    e.vy = static_cast<float>(static_cast<double>(e.vy) + 1.0);
  else
    e.vy = 0;
  for (int i = 0; i < e.vy; ++i)
    if (groundFree(e)) e.y += 1;

  bool odd = e.level->frameCount % 2 != 0;
  Cell c = cellOf(e);
  if (e.vx > 0) {
    bool p = e.pass(c.col + 1, c.row, 7) && (!c.straddleY || e.pass(c.col + 1, c.row + 1, 7));
    if (p)
      e.x += 1;
    else
      e.vx = -1;
    if (odd) e.state = nextInCycle(e.state, 0, 7);
  } else {
    // The left test looks at the tile the left edge is in, so a walker turns
    // one pixel into a wall.
    bool p = e.pass(c.col, c.row, 5) && (!c.straddleY || e.pass(c.col, c.row + 1, 5));
    if (p)
      e.x -= 1;
    else
      e.vx = 1;
    if (odd) e.state = sameCycleBothWays ? nextInCycle(e.state, 0, 7) : nextInCycle(e.state, 8, 15);
  }
}

}  // namespace

void Entity::walkerStep() { walkOnce(*this, false); }

// A killed crawler keeps crawling; only the contact pass stops caring.
void Entity::crawlerStep() { walkOnce(*this, true); }

void Entity::walkerDyingStep() {
  int t = static_cast<int>(vy);
  if (t == 0 && sounds) sounds->playSound(7);
  if (t >= 0 && t <= 5) {
    state = 16;
  } else if (t >= 6 && t <= 11) {
    state = 17;
  } else if (t == 12) {
    state = 18;
    x = level->scrollX - 33;  // parked off the left edge of the view
  }
  vy = static_cast<float>(static_cast<double>(vy) + 1.0);
}

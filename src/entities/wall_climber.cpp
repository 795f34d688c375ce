// The wall climber: walks along the ground, climbs one-tile steps in four
// hops of 8 pixels, turns at cliffs and taller walls.
#include "entities/entity.h"
#include "world/level.h"

namespace {

struct Place {
  int levelX, levelY, col, row;
};

Place placeOf(const Entity& e) {
  Place p;
  p.levelX = e.x + e.level->scrollX;
  p.levelY = e.y + e.level->scrollY;
  p.col = p.levelX / 32;
  p.row = p.levelY / 32;
  return p;
}

// Both the tile under the left edge and the one under the right edge are free.
bool canFall(const Entity& e) {
  Place p = placeOf(e);
  return e.pass(p.col, p.row + 1, 6) && e.pass(((p.levelX - 1) / 32) + 1, p.row + 1, 6);
}

int flipPair(int state, int a, int b) {
  if (state == a) return b;
  if (state == b) return a;
  return state;
}

void fall(Entity& e) {
  if (!(e.vx > -2 && e.vx < 2)) {
    e.vy = 0;
    return;
  }
  if (canFall(e))
    e.vy = static_cast<float>(static_cast<double>(e.vy) + 1.0);
  else
    e.vy = 0;
  for (int i = 0; i < e.vy; ++i)
    if (canFall(e)) e.y += 1;
  if (e.vy > 0 && e.level->frameCount % 8 == 0) {
    if (e.vx <= 0)
      e.state = e.state == 14 ? 15 : 14;
    else
      e.state = e.state == 12 ? 13 : 12;
  }
}

void walkRight(Entity& e) {
  Place p = placeOf(e);
  bool wall = !(e.pass(p.col + 1, p.row, 7) && e.pass(p.col + 1, ((p.levelY - 1) / 32) + 1, 7));
  bool ground = !e.pass(p.col + 1, p.row + 1, 6) || !e.pass(p.col + 1, p.row + 2, 6);
  if (!wall && ground) {
    e.x += 1;
    if (e.level->frameCount % 8 == 0) e.state = flipPair(e.state, 0, 1);
  } else if (wall) {
    // A one-tile step with room above is climbed; anything taller turns it.
    if (e.pass(p.col + 1, p.row - 1, 7) && e.pass(p.col, p.row - 1, 7)) {
      e.vx = 2;
      e.state = 4;
    } else {
      e.vx = -1;
      e.state = 2;
    }
  } else {
    e.vx = -1;
    e.state = 2;
  }
}

void walkLeft(Entity& e) {
  Place p = placeOf(e);
  int cl = (p.levelX - 1) / 32;
  bool wall = !(e.pass(cl, p.row, 5) && e.pass(cl, ((p.levelY - 1) / 32) + 1, 5));
  bool ground = !e.pass(cl, p.row + 1, 6) || !e.pass(cl, p.row + 2, 6);
  if (!wall && ground) {
    e.x -= 1;
    if (e.level->frameCount % 8 == 0) e.state = flipPair(e.state, 2, 3);
  } else if (wall) {
    if (e.pass(cl, p.row - 1, 5) && e.pass(p.col, p.row - 1, 5)) {
      e.vx = -2;
      e.state = 8;
    } else {
      e.vx = 1;
      e.state = 0;
    }
  } else {
    e.vx = 1;
    e.state = 0;
  }
}

// The climb counts in vx: 2, 3, 4, 5 are the four hops, then it walks on.
void climbRight(Entity& e) {
  if (e.level->frameCount % 2 == 0) return;
  int k = static_cast<int>(e.vx);
  e.state = k + 2;
  if (k == 5) {
    e.state = 0;
    e.vx = 0;
    e.x += 1;
  }
  if (k >= 2 && k <= 5) {
    e.vx = static_cast<float>(static_cast<double>(e.vx) + 1.0);
    e.y -= 8;
  }
}

void climbLeft(Entity& e) {
  if (e.level->frameCount % 2 == 0) return;
  int k = static_cast<int>(e.vx);
  e.state = 6 - k;
  if (k == -5) {
    e.state = 2;
    e.vx = 0;
    e.x -= 1;
  }
  if (k >= -5 && k <= -2) {
    e.vx = static_cast<float>(static_cast<double>(e.vx) - 1.0);
    e.y -= 8;
  }
}

}  // namespace

void Entity::wallClimberStep() {
  fall(*this);
  if (vy != 0) return;
  if (vx > 1)
    climbRight(*this);
  else if (vx > 0)
    walkRight(*this);
  else if (vx >= -1)
    walkLeft(*this);
  else
    climbLeft(*this);
}

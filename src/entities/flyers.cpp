// Flying creatures: the chaser that steers toward the player through free
// tiles, the bobber in its shaft, and the two kinds that cross the level
// leftwards and wrap.
#include <cmath>

#include "entities/entity.h"
#include "platform/sound_bank.h"
#include "platform/system.h"
#include "world/level.h"

namespace {

// Neighbour order of the random pick; the steering tests name them directly.
enum Neighbour { N, NW, NE, W, E, S, SW, SE, kNeighbours };
constexpr int kStepX[kNeighbours] = {0, -1, 1, -1, 1, 0, -1, 1};
constexpr int kStepY[kNeighbours] = {-1, -1, -1, 0, 0, 1, 1, 1};

int levelX(const Entity& e) { return e.x + e.level->scrollX; }
int levelY(const Entity& e) { return e.y + e.level->scrollY; }
bool oddFrame(const Entity& e) { return e.level->frameCount % 2 != 0; }
bool eighthFrame(const Entity& e) { return e.level->frameCount % 8 == 0; }

// Each neighbour is the tile holding the point one pixel away.
void testNeighbours(const Entity& e, bool freeCell[kNeighbours]) {
  int lx = levelX(e), ly = levelY(e);
  for (int n = 0; n < kNeighbours; ++n)
    freeCell[n] = e.pass((lx + kStepX[n]) / 32, (ly + kStepY[n]) / 32, 5) != 0;
}

// Sets the speed along the axes the direction names; the other axis keeps its value.
void head(Entity& e, int n) {
  if (kStepX[n] != 0) e.vx = static_cast<float>(kStepX[n]);
  if (kStepY[n] != 0) e.vy = static_cast<float>(kStepY[n]);
}

// Returns false when no neighbour is free: the chaser is boxed in and stays put.
bool pickRandomDirection(Entity& e, const bool freeCell[kNeighbours]) {
  int count = 0;
  for (int n = 0; n < kNeighbours; ++n) count += freeCell[n] ? 1 : 0;
  if (count == 0) return false;
  int pick = e.level->system->random.next() % count;
  for (int n = 0; n < kNeighbours; ++n) {
    if (!freeCell[n]) continue;
    if (pick-- == 0) {
      head(e, n);
      break;
    }
  }
  return true;
}

// The diagonal when its three cells are free, else the first free of four.
void steer(Entity& e, const bool freeCell[kNeighbours], int diagonal, int a, int b,
           const int fallback[4]) {
  if (freeCell[diagonal] && freeCell[a] && freeCell[b]) {
    head(e, diagonal);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    if (freeCell[fallback[i]]) {
      head(e, fallback[i]);
      return;
    }
  }
}

void steerTowardPlayer(Entity& e, const bool freeCell[kNeighbours], int playerX, int playerY) {
  bool left = playerX < e.x;
  bool above = playerY < e.y;
  if (left && above) {
    static constexpr int order[4] = {N, W, E, S};
    steer(e, freeCell, NW, W, N, order);
  } else if (left) {
    static constexpr int order[4] = {W, S, N, E};
    steer(e, freeCell, SW, S, W, order);
  } else if (above) {
    static constexpr int order[4] = {N, E, W, S};
    steer(e, freeCell, NE, E, N, order);
  } else {
    static constexpr int order[4] = {E, S, N, W};
    steer(e, freeCell, SE, S, E, order);
  }
}

int flip(int state, int a, int b, int c, int d) {
  if (state == a) return b;
  if (state == b) return a;
  if (state == c) return d;
  if (state == d) return c;
  return state;
}

int cycle4(int state, int first) {
  return (state >= first && state < first + 3) ? state + 1 : first;
}

void chaserMoveX(Entity& e) {
  int lx = levelX(e), ly = levelY(e);
  int col = lx / 32, row = ly / 32;
  bool straddleY = ly % 32 != 0;
  if (e.vx > 0) {
    bool p = e.pass(col + 1, row, 7) && (!straddleY || e.pass(col + 1, row + 1, 7));
    if (p)
      e.x += 1;
    else
      e.vx = -1;
    if (oddFrame(e)) e.state = cycle4(e.state, 0);
  } else if (e.vx < 0) {
    bool p = e.pass(col, row, 5) && (!straddleY || e.pass(col, row + 1, 5));
    if (p)
      e.x -= 1;
    else
      e.vx = 1;
    if (oddFrame(e)) e.state = cycle4(e.state, 4);
  }
}

void chaserMoveY(Entity& e) {
  int lx = levelX(e), ly = levelY(e);
  int col = lx / 32, row = ly / 32;
  bool straddleX = lx % 32 != 0;
  if (e.vy > 0) {
    bool p = e.pass(col, row + 1, 7) && (!straddleX || e.pass(col + 1, row + 1, 7));
    if (p)
      e.y += 1;
    else
      e.vy = -1;
  } else if (e.vy < 0) {
    bool p = e.pass(col, row, 5) && (!straddleX || e.pass(col + 1, row, 5));
    if (p)
      e.y -= 1;
    else
      e.vy = 1;
  } else {
    return;
  }
  if (oddFrame(e) && e.vx == 0) e.state = cycle4(e.state, 0);
}

// The wave flyer's vertical speed walks this loop every eighth frame.
constexpr int kWave[] = {1, 2, 4, 8, 5, 3, 0, -1, -2, -4, -8, -5, -3};
constexpr int kWaveLength = sizeof kWave / sizeof kWave[0];

float nextWave(float vy) {
  for (int i = 0; i < kWaveLength; ++i)
    if (vy == static_cast<float>(kWave[i])) return static_cast<float>(kWave[(i + 1) % kWaveLength]);
  return vy;
}

void wrapLeft(Entity& e) {
  if (levelX(e) < -31) e.x = e.level->maxScrollX - 640;
}

}  // namespace

void Entity::chaserStep(int32_t playerX, int32_t playerY) {
  bool freeCell[kNeighbours];
  testNeighbours(*this, freeCell);

  float dx = std::fabs(static_cast<float>(x - playerX));
  float dy = std::fabs(static_cast<float>(y - playerY));
  float ratio = dx == 0 ? 0.0f : dy / dx;

  // Steeply above or below, but not straight: it hovers.
  if (ratio > 100 && ratio < 1000) return;
  if (ratio >= 1000 || ratio == 100) {
    if (!pickRandomDirection(*this, freeCell)) return;
  } else {
    steerTowardPlayer(*this, freeCell, playerX, playerY);
  }
  chaserMoveX(*this);
  chaserMoveY(*this);
}

void Entity::chaserDyingStep() {
  int t = static_cast<int>(vy);
  if (t == 0 && sounds) sounds->playSound(7);
  if (t >= 0 && t <= 5)
    state = 8;
  else if (t >= 6 && t <= 11)
    state = 9;
  else if (t == 12)
    x = level->scrollX - 33;
  vy = static_cast<float>(static_cast<double>(vy) + 1.0);
}

void Entity::bobberStep() {
  int col = levelX(*this) / 32;
  int row = levelY(*this) / 32;
  // Outside the map there is no shaft: turn.
  int below = -1;
  if (col >= 0 && col < kMapSize && row + 1 >= 0 && row + 1 < kMapSize)
    below = level->cell(col, row + 1);
  if (below != 32 && below != 33) {
    vy = -vy;
    state = flip(state, 2, 0, 1, 3);
  }
  y = static_cast<int32_t>(static_cast<double>(y) + 2.0 * static_cast<double>(vy));
  if (eighthFrame(*this)) state = flip(state, 2, 3, 0, 1);
}

void Entity::waveFlyerStep() {
  x -= 2;
  if (eighthFrame(*this)) vy = nextWave(vy);
  y = static_cast<int32_t>(static_cast<double>(y) + static_cast<double>(vy) / 2.0);
  if (eighthFrame(*this)) state = flip(state, 2, 3, 0, 1);
  wrapLeft(*this);
}

// Killed or not, a glider keeps gliding.
void Entity::gliderStep() {
  x -= 2;
  if (eighthFrame(*this)) state = flip(state, 2, 3, 0, 1);
  wrapLeft(*this);
}

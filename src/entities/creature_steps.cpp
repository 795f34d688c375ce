// The code behind each routine code of the creature table: what a kind does
// each frame, and what it sets up when placed beyond the table's plain facts
// (the rival's gauge pictures, the balloon's ties).
#include <cstddef>
#include <iterator>

#include "entities/creature_kinds.h"
#include "entities/entity.h"
#include "world/level.h"

namespace {

// What a creature sees of the player this frame.
struct PlayerSeen {
  int32_t x, y, form;
};

struct CreatureRoutine {
  int32_t (*update)(Entity& e, const PlayerSeen& player);
  void (*placed)(Entity& e);  // null: nothing beyond the table's facts
};

int32_t walks(Entity& e, const PlayerSeen&) {
  if (e.active)
    e.walkerStep();
  else
    e.walkerDyingStep();
  return 0;
}

int32_t chases(Entity& e, const PlayerSeen& p) {
  if (e.active)
    e.chaserStep(p.x, p.y);
  else
    e.chaserDyingStep();
  return 0;
}

int32_t bobs(Entity& e, const PlayerSeen&) {
  if (e.active) e.bobberStep();
  return 0;
}

int32_t waveFlies(Entity& e, const PlayerSeen&) {
  // A killed wave flyer comes straight back from the far right.
  if (!e.active) {
    e.active = 1;
    e.x = e.level->maxScrollX - 640;
  }
  e.waveFlyerStep();
  return 0;
}

int32_t climbs(Entity& e, const PlayerSeen&) {
  if (e.active)
    e.wallClimberStep();
  else
    e.active = 1;
  return 0;
}

int32_t floats(Entity& e, const PlayerSeen& p) {
  e.balloonStep(p.x, p.y);
  return 0;
}

int32_t crawls(Entity& e, const PlayerSeen&) {
  e.crawlerStep();
  return 0;
}

int32_t glides(Entity& e, const PlayerSeen&) {
  e.gliderStep();
  return 0;
}

int32_t drifts(Entity& e, const PlayerSeen&) {
  e.drifterStep();
  return 0;
}

int32_t rivalFights(Entity& e, const PlayerSeen& p) { return e.rivalStep(p.x, p.y, p.form); }
int32_t rivalRuns(Entity& e, const PlayerSeen& p) { return e.rivalRunStep(p.x, p.y, p.form); }
int32_t rivalChases(Entity& e, const PlayerSeen& p) { return e.rivalChaseStep(p.x, p.y, p.form); }
int32_t rivalSprings(Entity& e, const PlayerSeen& p) { return e.rivalSpringStep(p.x, p.y); }
int32_t rivalBalls(Entity& e, const PlayerSeen& p) { return e.rivalBallStep(p.x, p.y); }

int32_t rivalDies(Entity& e, const PlayerSeen&) {
  e.rivalDyingStep();
  return 0;
}

TextureSlot loadPicture(Entity& e, int32_t picture, int32_t width, int32_t height) {
  return e.renderHost ? e.renderHost->renderer.loadTexture(picture, width, height) : 0;
}

void rivalPlaced(Entity& e) {
  e.glowPicture = loadPicture(e, 202, 256, 256);
  // Its own label, so the gauge reads as the rival's beside the player's HEALTH.
  e.labelPicture = loadPicture(e, 247, 64, 64);
  e.gaugePicture = loadPicture(e, 240, 32, 32);
  e.hitPoints = 4;
}

// The kicker answer of entityPassable for the balloon's tie test.
constexpr int kKickerTest = 42;
constexpr int kKicker = 2;

// Which of the kicker cells beside it the balloon is tied to; the HUD draws
// the ties from this state until it is released.
int32_t balloonTies(const Entity& e) {
  int col = (e.x + e.level->scrollX) / 32;
  int row = (e.y + e.level->scrollY) / 32;
  bool right = e.pass(col + 1, row, kKickerTest) == kKicker;
  bool left = e.pass(col - 1, row, kKickerTest) == kKicker;
  if (right && left) return 7;
  if (right) return 2;
  if (left) return 11;
  return 0;
}

void balloonPlaced(Entity& e) {
  e.active = 0;  // tied until the kicker releases it
  e.counter = 0;
  e.state = balloonTies(e);
}

// By routine code, in CreatureStep's order.
constexpr CreatureRoutine kRoutines[] = {
    {walks, nullptr},           {chases, nullptr},     {bobs, nullptr},
    {waveFlies, nullptr},       {climbs, nullptr},     {floats, balloonPlaced},
    {crawls, nullptr},          {glides, nullptr},     {drifts, nullptr},
    {rivalFights, rivalPlaced}, {rivalRuns, nullptr},  {rivalChases, nullptr},
    {rivalSprings, nullptr},    {rivalBalls, nullptr}, {rivalDies, nullptr},
};
static_assert(std::size(kRoutines) == static_cast<size_t>(CreatureStep::kCount),
              "one routine a routine code");

const CreatureRoutine& routineOf(const CreatureKind* row) {
  return kRoutines[static_cast<int>(row ? row->step : CreatureStep::Walks)];
}

}  // namespace

void Entity::initEntity(int32_t newKind, int32_t newX, int32_t newY) {
  const CreatureKind* row = findCreatureKind(newKind);
  x = newX;
  y = newY;
  vx = 0;
  vy = row ? row->startVy : 0.0f;
  shield = 0;
  kind = newKind;
  state = 0;
  active = 1;
  // Kinds without a picture of their own (8, 9, the rival's later phases,
  // unknown kinds) keep the row's picture and tint.
  if (row == nullptr || row->picture.id == 0) return;
  if (row->runsAs != KindEmpty) kind = row->runsAs;
  vx = row->startVx;
  shield = row->shield;
  picture = loadPicture(*this, row->picture.id, row->picture.width, row->picture.height);
  if (const auto placed = routineOf(row).placed) placed(*this);
  tint = creatureTint(*row, newKind);
}

int32_t Entity::dispatch(int32_t playerX, int32_t playerY, int32_t playerForm) {
  return routineOf(findCreatureKind(kind)).update(*this, {playerX, playerY, playerForm});
}

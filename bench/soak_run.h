// The random-input soak: every world in turn, then the front end, in one
// process, with the resident memory taken after each stage. Shared by the
// long soak (bench/soak.cpp) and the short one in the test suite.
#pragma once
#include <cstdint>
#include <cstdio>

#include "bench/headless_game.h"

struct SoakStage {
  int world = -1;       // -1: the front end
  int64_t passes = 0;   // main-loop passes run
  int64_t playing = 0;  // passes spent in play
  int restarts = 0;     // games started again after play had ended
  int worldsSeen = 0;   // distinct worlds the level was in (bit count)
  long residentKb = 0;  // after the stage
  const char* problem = nullptr;  // first broken invariant, if any
};

// What must hold after any pass, whatever the keys did.
inline const char* brokenInvariant(const HeadlessGame& g) {
  const PlayState& p = g.playState;
  const Level& l = g.level;
  if (g.shell->frontEndMode == 0) {
    if (p.entityCount < 0 || p.entityCount > kEntityRows) return "entity count out of range";
    if (l.world < 0 || l.world > WorldCorridor) return "world out of range";
    if (p.form < 0 || p.form > FormInvincible) return "form out of range";
    if (l.markerCount < 0 || l.markerCount > kMaxMarkers) return "booth count out of range";
  }
  // The cursor is a menu item on the title and the slot screen, and the
  // frame counter of the picture screens.
  const int32_t cursor = g.frontEnd.cursor;
  switch (g.shell->frontEndMode) {
    case 1:
      if (cursor < 0 || cursor > 3) return "title cursor out of range";
      break;
    case 3:
      if (cursor < 0 || cursor >= kSlotItems) return "slot cursor out of range";
      break;
    default:
      if (cursor < 0) return "negative cursor";
      break;
  }
  return nullptr;
}

// Runs `passes` passes in `world` (or the front end when world is -1).
// Play that ends (Escape, game over, the ending) is left to the front end
// for a while, then the world is started again as --world would.
inline SoakStage soakStage(HeadlessGame& g, int world, int64_t passes, int awayPasses = 300) {
  SoakStage stage;
  stage.world = world;
  if (world >= 0 && !g.playing()) g.frontEnd.startGame(world, -1, 3, 0);
  if (world < 0) g.shell->frontEndMode = 2;  // back to the title, as Escape does
  uint32_t seen = 0;
  int away = 0;
  for (int64_t i = 0; i < passes; ++i) {
    g.pass();
    ++stage.passes;
    if (g.playing()) {
      ++stage.playing;
      seen |= 1u << (g.level.world & 31);
      away = 0;
    } else if (world >= 0 && ++away > awayPasses) {
      g.frontEnd.startGame(world, -1, 3, 0);
      ++stage.restarts;
      away = 0;
    }
    if (stage.problem == nullptr) stage.problem = brokenInvariant(g);
  }
  stage.worldsSeen = __builtin_popcount(seen);
  stage.residentKb = residentKb();
  return stage;
}

inline void printStageHeader(FILE* out) {
  std::fprintf(out, "| stage | passes | in play | restarts | worlds seen | RSS after (KB) |\n");
  std::fprintf(out, "|---|---:|---:|---:|---:|---:|\n");
}

inline void printStage(FILE* out, const SoakStage& s) {
  char name[24];
  if (s.world < 0)
    std::snprintf(name, sizeof name, "front end");
  else
    std::snprintf(name, sizeof name, "world %d", s.world);
  std::fprintf(out, "| %s | %lld | %lld | %d | %d | %ld |%s%s\n", name,
               static_cast<long long>(s.passes), static_cast<long long>(s.playing), s.restarts,
               s.worldsSeen, s.residentKb, s.problem ? " BROKEN: " : "",
               s.problem ? s.problem : "");
}

// Tile rules: the same cell value means different things in different worlds.
// Each world's rule is a table turning a cell value into a tile code, or into a
// behaviour that needs the probe kind or the cell above. The game applies the
// rules with their side effects (world/tile_rules.cpp); the level compiler and
// the editor ask the same tables without them (cellTileCode).
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>

#include "world/worlds.h"

// What a probed cell is, as the player's and the creatures' probes act on it.
enum TileCode : int {
  TileSolid = 0,
  TileFree = 1,
  TileExitDoor = 2,
  TileCoin = 3,
  TileHealth = 4,
  TileLava = 5,         // hurts unless the player is a ball; passable
  TileSpikes = 6,       // hurts and blocks
  TileTransformer = 7,  // turns the player into a ball
  TileUpdraft = 8,
  TileUpdraftTop = 9,
  TileCheckpoint = 10,
  TileHazard = 11,  // hurts with its own sound; passable
  TileClosedGate = 12,
  TileSlopeUpRight = 13,
  TileSlopeUpLeft = 14,
  TileHalfBlock = 15,
  TileUnderUpdraft = 16,  // a block whose top floats the ball rising in the updraft above it
  TileOneWay = 17,
  TileKicker = 19,
};

// The player's four touching probes; creatures probe with 4 and up, the
// gates' openers with 10 and up, and whole-cell questions with -1.
enum ProbeKind : int { ProbeUp = 0, ProbeLeft = 1, ProbeDown = 2, ProbeRight = 3 };

// Entries of the per-world tables: 0..19 are tile codes answered as they
// are; the rest need the probe kind, the map or both.
enum TileRule : int8_t {
  RuleCoin = 20,
  RuleCheckpoint,  // resting checkpoint B
  RuleGateTop,
  RuleGateMiddle,
  RuleGateBottom,
  RuleTransformerOnce,  // volcano transformer, used up by a touch
  RuleSpikeUp,          // hurts an upward probe, solid otherwise
  RuleSpikeLeft,
  RuleSpikeDown,
  RuleSpikeRight,
  RuleSwordFloor,    // hurts from above, free otherwise
  RuleDesertSpike,   // solid for feet, hurts otherwise
  RuleUnderUpdraft,  // computer: 16 under an updraft, else solid
};

struct RuleTable {
  static constexpr int kValues = 128;
  std::array<int8_t, kValues> rule{};  // unlisted values are solid
  int8_t unlisted = TileSolid;         // rule of values not listed, negative ones included

  constexpr void set(std::initializer_list<int> values, int code) {
    for (int v : values) rule[v] = static_cast<int8_t>(code);
  }
  constexpr void range(int from, int to, int code) {
    for (int v = from; v <= to; ++v) rule[v] = static_cast<int8_t>(code);
  }
  constexpr void fill(int code) {
    rule.fill(static_cast<int8_t>(code));
    unlisted = static_cast<int8_t>(code);
  }
  // Coins, checkpoint and gate, the same behaviours in every world 0..9.
  constexpr void common(int world) {
    const WorldInfo& w = kWorlds[world];
    set({1, 11}, RuleCoin);
    rule[w.checkpoint] = RuleCheckpoint;
    range(w.checkpoint + 1, w.checkpoint + 3, TileCheckpoint);
    rule[w.gate.top] = RuleGateTop;
    rule[w.gate.middle] = RuleGateMiddle;
    rule[w.gate.bottom] = RuleGateBottom;
  }
  constexpr int of(int value) const { return value >= 0 ? rule[value] : unlisted; }
};

namespace tile_rules {

constexpr RuleTable dirt() {
  RuleTable t;
  t.common(0);
  t.set({0, 15, 21, 22, 23, 25, 26, 27, 30, 38}, TileFree);
  t.set({3}, TileExitDoor);
  t.set({7}, TileHealth);
  t.set({20}, TileOneWay);
  t.set({44}, TileSlopeUpRight);
  t.set({43}, TileSlopeUpLeft);
  return t;
}

constexpr RuleTable tree() {
  RuleTable t;
  t.common(1);
  t.set({0, 21, 22, 24, 25, 30, 34, 35}, TileFree);
  t.range(38, 44, TileFree);
  t.set({23, 31}, TileExitDoor);
  t.set({20}, TileHealth);
  t.set({27}, TileSlopeUpRight);
  t.set({26}, TileSlopeUpLeft);
  return t;
}

constexpr RuleTable water() {
  RuleTable t;
  t.common(2);
  t.set({0, 8, 9, 34, 42}, TileFree);
  t.set({26, 27}, TileExitDoor);
  t.set({23}, TileHealth);
  t.set({39}, TileSlopeUpRight);
  t.set({35}, TileSlopeUpLeft);
  return t;
}

constexpr RuleTable volcano() {
  RuleTable t;
  t.common(3);
  t.set({0, 38, 46}, TileFree);
  t.set({4, 23, 24, 25, 26, 27}, TileLava);
  t.set({8, 9}, RuleTransformerOnce);
  t.set({29, 30}, TileExitDoor);
  t.set({31}, TileHealth);
  t.set({43}, TileSlopeUpRight);
  t.set({39}, TileSlopeUpLeft);
  return t;
}

constexpr RuleTable space() {
  RuleTable t;
  t.common(4);
  t.set({0, 46, 54}, TileFree);
  t.set({30, 42}, TileExitDoor);
  t.set({31}, TileHealth);
  t.set({47}, TileSlopeUpRight);
  t.set({43}, TileSlopeUpLeft);
  return t;
}

constexpr RuleTable sword() {
  RuleTable t;
  t.common(5);
  t.set({0, 22, 30}, TileFree);
  t.set({6}, TileHealth);
  t.set({13}, TileExitDoor);
  t.set({27}, TileSlopeUpRight);
  t.set({23}, TileSlopeUpLeft);
  t.set({2, 7}, RuleSpikeDown);
  t.set({3, 8}, RuleSpikeLeft);
  t.set({4, 9}, RuleSpikeUp);
  t.set({5, 10}, RuleSpikeRight);
  t.set({12}, RuleSwordFloor);
  return t;
}

constexpr RuleTable rooftops() {
  RuleTable t;
  t.common(6);
  t.set({0, 2, 3, 8, 9, 10, 18, 19, 23, 42, 50}, TileFree);
  t.range(35, 39, TileFree);
  t.set({4, 5, 6}, TileHalfBlock);
  t.range(12, 17, TileHalfBlock);
  t.set({7, 27}, TileHealth);
  t.set({22, 26}, TileExitDoor);
  t.set({32, 33, 34}, TileOneWay);
  t.set({53}, TileSlopeUpRight);
  t.set({52}, TileSlopeUpLeft);
  return t;
}

constexpr RuleTable haunted() {
  RuleTable t;
  t.common(7);
  t.set({0, 10, 15}, TileFree);
  t.set({19, 21}, TileExitDoor);
  t.set({23}, TileHealth);
  t.set({29}, TileSlopeUpRight);
  t.set({28}, TileSlopeUpLeft);
  t.set({30}, TileKicker);
  return t;
}

constexpr RuleTable computer() {
  RuleTable t;
  t.fill(RuleUnderUpdraft);
  t.common(8);
  t.set({0, 32, 33, 46, 54}, TileFree);
  t.set({2, 5, 7, 10, 15, 19}, TileHazard);
  t.set({3}, RuleSpikeUp);
  t.set({4}, RuleSpikeDown);
  t.set({8, 9, 28, 29, 30, 31, 34, 35}, TileUpdraft);
  t.set({27}, TileUpdraftTop);
  t.set({36, 37}, TileExitDoor);
  t.set({38}, TileHealth);
  t.set({47}, TileSlopeUpRight);
  t.set({43}, TileSlopeUpLeft);
  return t;
}

constexpr RuleTable desert() {
  RuleTable t;
  t.common(9);
  t.set({0, 3, 4, 8, 9, 24, 41, 42, 46, 54}, TileFree);
  t.set({26, 27}, TileExitDoor);
  t.set({23}, TileHealth);
  t.range(32, 39, TileSpikes);
  t.set({40}, RuleDesertSpike);
  t.set({47}, TileSlopeUpRight);
  t.set({43}, TileSlopeUpLeft);
  return t;
}

// The store's two woods are solid, its door open, everything else free.
constexpr RuleTable store() {
  RuleTable t;
  t.fill(TileFree);
  t.set({28, 32}, TileSolid);
  t.range(37, 40, TileExitDoor);
  return t;
}

}  // namespace tile_rules

// By world, dirt .. store, in the order of the world table.
inline constexpr RuleTable kTileRules[kWorldsWithFiles] = {
    tile_rules::dirt(),     tile_rules::tree(),   tile_rules::water(),    tile_rules::volcano(),
    tile_rules::space(),    tile_rules::sword(),  tile_rules::rooftops(), tile_rules::haunted(),
    tile_rules::computer(), tile_rules::desert(), tile_rules::store()};

// The rule of a cell value; the worlds after the desert follow the store's.
constexpr int tileRuleOf(int world, int value) {
  const int row = world >= 0 && world < kWorldsWithFiles ? world : kStoreFileWorld;
  return kTileRules[row].of(value);
}

// The tile code a rule answers a probe of `kind`; `codeAbove` is the code of
// the cell above, asked only by RuleUnderUpdraft (pass TileSolid on the top row).
constexpr int tileCodeOfRule(int rule, int kind, int codeAbove) {
  switch (rule) {
    case RuleCoin:
      return (kind < 0 || kind > 3) ? TileFree : TileCoin;
    case RuleCheckpoint:
      return TileCheckpoint;
    case RuleGateTop:
    case RuleGateMiddle:
    case RuleGateBottom:
      return TileClosedGate;
    case RuleTransformerOnce:
      return TileTransformer;
    case RuleSpikeUp:
      return kind == ProbeUp ? TileSpikes : TileSolid;
    case RuleSpikeLeft:
      return kind == ProbeLeft ? TileSpikes : TileSolid;
    case RuleSpikeDown:
      return kind == ProbeDown ? TileSpikes : TileSolid;
    case RuleSpikeRight:
      return kind == ProbeRight ? TileSpikes : TileSolid;
    case RuleSwordFloor:
      return kind == ProbeDown ? TileSpikes : TileFree;
    case RuleDesertSpike:
      return (kind == ProbeDown || kind == -1) ? TileSolid : TileSpikes;
    case RuleUnderUpdraft:
      return codeAbove == TileUpdraft ? TileUnderUpdraft : TileSolid;
    default:
      return rule;  // a plain tile code
  }
}

// The tile code a cell value gives a probe, as the game's rule answers it but
// without the rule's side effects. `above` is the value of the cell above
// (0 on the top row); only the computer's blocks under an updraft look at it.
constexpr int cellTileCode(int world, int value, int kind, int above = 0) {
  const int rule = tileRuleOf(world, value);
  const int codeAbove = rule == RuleUnderUpdraft
                            ? tileCodeOfRule(tileRuleOf(world, above), kind, TileSolid)
                            : TileSolid;
  return tileCodeOfRule(rule, kind, codeAbove);
}

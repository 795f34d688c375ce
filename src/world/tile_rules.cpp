// Tile rules: the same cell value means different things in different
// worlds. Each rule turns a cell into a tile code and, depending on the probe
// kind, collects coins, starts a checkpoint's turn or opens a gate.
#include <array>
#include <initializer_list>

#include "entities/entity.h"
#include "world/level.h"
#include "world/world_tables.h"

namespace {

// Entries of the per-world tables: 0..19 are tile codes answered as they
// are; the rest need the probe kind, the map or both.
enum Rule : int8_t {
  RuleCoin = 20,
  RuleCheckpoint,  // resting checkpoint B
  RuleGateTop,
  RuleGateMiddle,
  RuleGateBottom,
  RuleTransformerOnce,  // volcano transformer, used up by a touch
  RuleSpikeForKind0,    // hurts an upward probe, solid otherwise
  RuleSpikeForKind1,
  RuleSpikeForKind2,
  RuleSpikeForKind3,
  RuleSwordFloor,    // hurts from above, free otherwise
  RuleDesertSpike,   // solid for feet, hurts otherwise
  RuleUnderUpdraft,  // computer: 16 under an updraft, else solid
};

constexpr int kValues = 128;

struct RuleTable {
  std::array<int8_t, kValues> rule{};  // unlisted values are solid (0)
  int8_t unlisted = 0;                 // rule of values not listed, negative ones included

  constexpr void set(std::initializer_list<int> values, int code) {
    for (int v : values) rule[v] = static_cast<int8_t>(code);
  }
  constexpr void range(int from, int to, int code) {
    for (int v = from; v <= to; ++v) rule[v] = static_cast<int8_t>(code);
  }
  // Coins, checkpoint and gate, the same behaviours in every world 0..9.
  constexpr void common(int checkpoint, int top, int middle, int bottom) {
    set({1, 11}, RuleCoin);
    rule[checkpoint] = RuleCheckpoint;
    range(checkpoint + 1, checkpoint + 3, 10);
    rule[top] = RuleGateTop;
    rule[middle] = RuleGateMiddle;
    rule[bottom] = RuleGateBottom;
  }
};

constexpr RuleTable dirtRule() {
  RuleTable t;
  t.common(16, 28, 32, 36);
  t.set({0, 15, 21, 22, 23, 25, 26, 27, 30, 38}, 1);
  t.set({3}, 2);
  t.set({7}, 4);
  t.set({20}, 17);
  t.set({44}, 13);
  t.set({43}, 14);
  return t;
}

constexpr RuleTable treeRule() {
  RuleTable t;
  t.common(16, 28, 32, 36);
  t.set({0, 21, 22, 24, 25, 30, 34, 35}, 1);
  t.range(38, 44, 1);
  t.set({23, 31}, 2);
  t.set({20}, 4);
  t.set({27}, 13);
  t.set({26}, 14);
  return t;
}

constexpr RuleTable waterRule() {
  RuleTable t;
  t.common(28, 32, 36, 40);
  t.set({0, 8, 9, 34, 42}, 1);
  t.set({26, 27}, 2);
  t.set({23}, 4);
  t.set({39}, 13);
  t.set({35}, 14);
  return t;
}

constexpr RuleTable volcanoRule() {
  RuleTable t;
  t.common(32, 36, 40, 44);
  t.set({0, 38, 46}, 1);
  t.set({4, 23, 24, 25, 26, 27}, 5);
  t.set({8, 9}, RuleTransformerOnce);
  t.set({29, 30}, 2);
  t.set({31}, 4);
  t.set({43}, 13);
  t.set({39}, 14);
  return t;
}

constexpr RuleTable spaceRule() {
  RuleTable t;
  t.common(32, 44, 48, 52);
  t.set({0, 46, 54}, 1);
  t.set({30, 42}, 2);
  t.set({31}, 4);
  t.set({47}, 13);
  t.set({43}, 14);
  return t;
}

constexpr RuleTable swordRule() {
  RuleTable t;
  t.common(14, 20, 24, 28);
  t.set({0, 22, 30}, 1);
  t.set({6}, 4);
  t.set({13}, 2);
  t.set({27}, 13);
  t.set({23}, 14);
  t.set({2, 7}, RuleSpikeForKind2);
  t.set({3, 8}, RuleSpikeForKind1);
  t.set({4, 9}, RuleSpikeForKind0);
  t.set({5, 10}, RuleSpikeForKind3);
  t.set({12}, RuleSwordFloor);
  return t;
}

constexpr RuleTable rooftopsRule() {
  RuleTable t;
  t.common(28, 40, 44, 48);
  t.set({0, 2, 3, 8, 9, 10, 18, 19, 23, 42, 50}, 1);
  t.range(35, 39, 1);
  t.set({4, 5, 6}, 15);
  t.range(12, 17, 15);
  t.set({7, 27}, 4);
  t.set({22, 26}, 2);
  t.set({32, 33, 34}, 17);
  t.set({53}, 13);
  t.set({52}, 14);
  return t;
}

constexpr RuleTable hauntedRule() {
  RuleTable t;
  t.common(24, 8, 17, 13);
  t.set({0, 10, 15}, 1);
  t.set({19, 21}, 2);
  t.set({23}, 4);
  t.set({29}, 13);
  t.set({28}, 14);
  t.set({30}, 19);
  return t;
}

constexpr RuleTable computerRule() {
  RuleTable t;
  t.rule.fill(RuleUnderUpdraft);
  t.unlisted = RuleUnderUpdraft;
  t.common(39, 44, 48, 52);
  t.set({0, 32, 33, 46, 54}, 1);
  t.set({2, 5, 7, 10, 15, 19}, 11);
  t.set({3}, RuleSpikeForKind0);
  t.set({4}, RuleSpikeForKind2);
  t.set({8, 9, 28, 29, 30, 31, 34, 35}, 8);
  t.set({27}, 9);
  t.set({36, 37}, 2);
  t.set({38}, 4);
  t.set({47}, 13);
  t.set({43}, 14);
  return t;
}

constexpr RuleTable desertRule() {
  RuleTable t;
  t.common(28, 44, 48, 52);
  t.set({0, 3, 4, 8, 9, 24, 41, 42, 46, 54}, 1);
  t.set({26, 27}, 2);
  t.set({23}, 4);
  t.range(32, 39, 6);
  t.set({40}, RuleDesertSpike);
  t.set({47}, 13);
  t.set({43}, 14);
  return t;
}

constexpr RuleTable kRules[10] = {dirtRule(),     treeRule(),  waterRule(),    volcanoRule(),
                                  spaceRule(),    swordRule(), rooftopsRule(), hauntedRule(),
                                  computerRule(), desertRule()};

bool insideMap(int col, int row) {
  return col >= 0 && row >= 0 && col < kMapSize && row < kMapSize;
}

int storeRule(int value) {
  if (value == 28 || value == 32) return 0;
  if (value >= 37 && value <= 40) return 2;
  return 1;
}

// Raises the cells of a gate's run above or below the probed cell, stopping
// at an already opened cell, at the end cell of the run or at the map edge.
void walkGate(Level& level, int col, int row, int step, int endCode, int openedMiddle,
              int openedEnd) {
  for (int r = row + step; r >= 0 && r < kMapSize; r += step) {
    int8_t& cell = level.cellRef(col, r);
    const int held = cell;
    if (held == openedMiddle || held == openedEnd) return;
    cell = static_cast<int8_t>(held + 1);
    if (held == endCode) return;
  }
}

int openGate(Level& level, int col, int row, int kind, int rule) {
  if (kind < 10) return 12;
  const GateCodes g = gateCodes(level.world);
  if (rule == RuleGateTop || rule == RuleGateMiddle)
    walkGate(level, col, row, 1, g.bottom, g.middle + 1, g.bottom + 1);
  if (rule == RuleGateMiddle || rule == RuleGateBottom)
    walkGate(level, col, row, -1, g.top, g.middle + 1, g.top + 1);
  int8_t& cell = level.cellRef(col, row);
  cell = static_cast<int8_t>(cell + 1);
  return 12;
}

int touchCheckpoint(Level& level, int col, int row, int kind) {
  if (level.frameCount % 8 != 4 || kind >= 4) return 10;
  int8_t& cell = level.cellRef(col, row);
  cell = static_cast<int8_t>(cell + 1);
  for (int i = 0; i < kCheckpointCapacity && level.checkpointRow[i] != -1; ++i) {
    if (level.checkpointRow[i] == row && level.checkpointCol[i] == col) {
      level.checkpointAnim = i + 1;
      break;
    }
  }
  return 10;
}

int applyRule(Level& level, int col, int row, int kind, int rule) {
  switch (rule) {
    case RuleCoin:
      if (kind < 0 || kind > 3) return 1;
      level.cellRef(col, row) = 0;
      return 3;
    case RuleCheckpoint:
      return touchCheckpoint(level, col, row, kind);
    case RuleGateTop:
    case RuleGateMiddle:
    case RuleGateBottom:
      return openGate(level, col, row, kind, rule);
    case RuleTransformerOnce:
      if (kind < 4) level.cellRef(col, row) = 0;
      return 7;
    case RuleSpikeForKind0:
      return kind == 0 ? 6 : 0;
    case RuleSpikeForKind1:
      return kind == 1 ? 6 : 0;
    case RuleSpikeForKind2:
      return kind == 2 ? 6 : 0;
    case RuleSpikeForKind3:
      return kind == 3 ? 6 : 0;
    case RuleSwordFloor:
      return kind == 2 ? 6 : 1;
    case RuleDesertSpike:
      return (kind == 2 || kind == -1) ? 0 : 6;
    case RuleUnderUpdraft:
      // Asking the cell above runs its rule with all its effects.
      if (row == 0) return 0;
      return level.tileCode(col, row - 1, kind) == 8 ? 16 : 0;
    default:
      return rule;  // a plain tile code
  }
}

}  // namespace

int Level::tileCode(int col, int row, int kind) {
  if (!insideMap(col, row)) return 0;
  const int value = cell(col, row);
  if (world < 0 || world > WorldDesert) return storeRule(value);
  const RuleTable& table = kRules[world];
  const int rule = value >= 0 ? table.rule[value] : table.unlisted;
  return applyRule(*this, col, row, kind, rule);
}

int entityPassable(const Entity& entity, int col, int row, int kind) {
  Level* level = entity.level;
  if (level == nullptr || level->world < 0 || level->world > WorldStoreAgain) return 0;
  switch (level->tileCode(col, row, kind)) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
      return 1;
    case 17:
      return (kind == 4 || kind == 5 || kind == 7) ? 1 : 0;
    case 19:
      return 2;
    default:
      return 0;
  }
}

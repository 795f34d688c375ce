// The game's side of the tile rules (world/tile_rules.h holds the tables):
// depending on the probe kind, asking a cell collects coins, starts a
// checkpoint's turn, opens a gate or uses up the volcano's transformer.
#include "world/tile_rules.h"

#include "entities/entity.h"
#include "world/level.h"
#include "world/world_tables.h"

namespace {

bool insideMap(int col, int row) {
  return col >= 0 && row >= 0 && col < kMapSize && row < kMapSize;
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

void openGate(Level& level, int col, int row, int kind, int rule) {
  if (kind < 10) return;
  const GateCodes g = gateCodes(level.world);
  if (rule == RuleGateTop || rule == RuleGateMiddle)
    walkGate(level, col, row, 1, g.bottom, g.middle + 1, g.bottom + 1);
  if (rule == RuleGateMiddle || rule == RuleGateBottom)
    walkGate(level, col, row, -1, g.top, g.middle + 1, g.top + 1);
  int8_t& cell = level.cellRef(col, row);
  cell = static_cast<int8_t>(cell + 1);
}

void touchCheckpoint(Level& level, int col, int row, int kind) {
  if (level.frameCount % 8 != 4 || kind >= 4) return;
  int8_t& cell = level.cellRef(col, row);
  cell = static_cast<int8_t>(cell + 1);
  for (int i = 0; i < kCheckpointCapacity && level.checkpointRow[i] != -1; ++i) {
    if (level.checkpointRow[i] == row && level.checkpointCol[i] == col) {
      level.checkpointAnim = i + 1;
      break;
    }
  }
}

// The rule's side effects: coins taken, a checkpoint turned, a gate opened,
// the volcano's transformer used up.
void applyEffects(Level& level, int col, int row, int kind, int rule, int code) {
  switch (rule) {
    case RuleCoin:
      if (code == TileCoin) level.cellRef(col, row) = 0;
      return;
    case RuleCheckpoint:
      touchCheckpoint(level, col, row, kind);
      return;
    case RuleGateTop:
    case RuleGateMiddle:
    case RuleGateBottom:
      openGate(level, col, row, kind, rule);
      return;
    case RuleTransformerOnce:
      if (kind < 4) level.cellRef(col, row) = 0;
      return;
    default:
      return;
  }
}

}  // namespace

int Level::tileCode(int col, int row, int kind) {
  if (!insideMap(col, row)) return TileSolid;
  const int rule = tileRuleOf(world, cell(col, row));
  // Asking the cell above runs its rule with all its effects.
  const int above = rule == RuleUnderUpdraft && row > 0 ? tileCode(col, row - 1, kind) : TileSolid;
  const int code = tileCodeOfRule(rule, kind, above);
  applyEffects(*this, col, row, kind, rule, code);
  return code;
}

int entityPassable(const Entity& entity, int col, int row, int kind) {
  Level* level = entity.level;
  if (level == nullptr || level->world < 0 || level->world > WorldStoreAgain) return 0;
  switch (level->tileCode(col, row, kind)) {
    case TileFree:
    case TileExitDoor:
    case TileCoin:
    case TileHealth:
    case TileLava:
    case TileTransformer:
    case TileUpdraft:
    case TileUpdraftTop:
    case TileCheckpoint:
    case TileHazard:
      return 1;
    case TileOneWay:
      return (kind == 4 || kind == 5 || kind == 7) ? 1 : 0;
    case TileKicker:
      return 2;
    default:
      return 0;
  }
}

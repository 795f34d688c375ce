// The level compiler's checks of a read source, and the ground's auto-tiling.
#include <string>

#include "entities/creature_kinds.h"
#include "levels/level_source.h"
#include "levels/world_cells.h"
#include "world/tile_rules.h"
#include "world/worlds.h"

namespace levelc {

namespace {

// Leaves the diagnostic's row and col at their default of -1, so the error carries no map cell.
void add(std::vector<Diagnostic>& errors, const LevelSource& s, Where w, const std::string& m) {
  errors.push_back({s.file, w.line, w.column, m});
}

// An error about one map cell: the message names it, the fields carry it.
void addAtCell(std::vector<Diagnostic>& errors, const LevelSource& s, Where w, int row, int col,
               const std::string& before, const std::string& after = "") {
  const std::string cell = "(row " + std::to_string(row) + ", col " + std::to_string(col) + ")";
  errors.push_back({s.file, w.line, w.column, before + cell + after, row, col});
}

// Both limits are inclusive. compileSource stops right after this check when it fails, so the
// cell-by-cell checks run only on a map of accepted size.
void checkSize(const LevelSource& s, std::vector<Diagnostic>& errors) {
  if (s.rows < kMinMapRows || s.cols < kMinMapCols || s.rows > kMaxMapSide || s.cols > kMaxMapSide)
    add(errors, s, s.mapWhere,
        "map is " + std::to_string(s.cols) + " x " + std::to_string(s.rows) +
            " cells; it must be 20..500 columns by 15..500 rows");
}

void checkCounts(const LevelSource& s, std::vector<Diagnostic>& errors) {
  // The error points at the first booth over the limit: with 17 booths that is index 16, which
  // exists because the size was just found to be greater than 16. Entities work the same way.
  if (static_cast<int>(s.booths.size()) > kMaxBooths)
    add(errors, s, s.booths[kMaxBooths].where, "more than 16 booths");
  if (static_cast<int>(s.entities.size()) > kMaxEntities)
    add(errors, s, s.entities[kMaxEntities].where, "more than 512 entities");
  const int checkpoint = worldInfo(s.world).checkpoint;
  int animated = 0, checkpoints = 0, exits = 0;
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.cols; ++c) {
      int v = s.cell(r, c);
      Where at = s.cellWhere[r * s.cols + c];
      // The counter goes up only for cells that animate, and testing for equality with the limit
      // plus one gives a single error, at the 1000th such cell in row order, however many follow.
      if (worldAnimates(s.world, v) && ++animated == kMaxAnimated + 1)
        add(errors, s, at, "more than 999 animated cells (coins, gates, lava ...)");
      // the game only collects the resting value
      if (v == checkpoint && ++checkpoints == kMaxCheckpoints + 1)
        add(errors, s, at, "more than 49 checkpoints");
      // Doors are recognised by the tile code the world gives the cell, not by a fixed cell value.
      if (cellTileCode(s.world, v, ProbeDown) == TileExitDoor) ++exits;
    }
  if (exits == 0) add(errors, s, s.mapWhere, "the map has no exit door");
}

// Blames the top cell rather than the row where the run broke off. checkGates calls it both in
// mid-column and at the map's last row.
void unclosedGate(const LevelSource& s, int row, int col, std::vector<Diagnostic>& errors) {
  addAtCell(errors, s, s.cellWhere[row * s.cols + col], row, col, "gate top at ",
            " is not closed by a gate bottom below it");
}

// Every gate is a top, any number of middles and a bottom, straight down one column.
void checkGates(const LevelSource& s, std::vector<Diagnostic>& errors) {
  const GateCodes t = worldInfo(s.world).gate;
  // A negative top code means there is no gate to look for in this world.
  if (t.top < 0) return;
  for (int c = 0; c < s.cols; ++c) {
    // Row of the gate top still waiting for its bottom, or -1. Top, middle, middle, bottom sets it
    // and clears it without an error; top, middle, air reports the top when the air is reached.
    int openTop = -1;
    for (int r = 0; r < s.rows; ++r) {
      int v = s.cell(r, c);
      Where at = s.cellWhere[r * s.cols + c];
      // Has to come before the test for a new top: when one top stands directly under another, the
      // upper one is reported and closed here, then the lower one is opened below.
      if (openTop >= 0 && v != t.middle && v != t.bottom) {
        unclosedGate(s, openTop, c, errors);
        openTop = -1;
      }
      if (v == t.top) {
        openTop = r;
      } else if ((v == t.middle || v == t.bottom) && openTop < 0) {
        // openTop stays -1 here, so a run of middles without a top gives one error per cell.
        addAtCell(errors, s, at, r, c,
                  std::string("gate ") + (v == t.middle ? "middle" : "bottom") + " at ",
                  " has no gate top above it");
      } else if (v == t.bottom) {
        openTop = -1;
      }
    }
    // A gate still open after the last row has no cell left that could close it.
    if (openTop >= 0) unclosedGate(s, openTop, c, errors);
  }
}

// The tile code can depend on the cell above, so that is passed along; row 0 has none and uses 0.
// Row and column must lie inside the map.
int codeAt(const LevelSource& s, int row, int col, int kind) {
  int above = row > 0 ? s.cell(row - 1, col) : 0;
  return cellTileCode(s.world, s.cell(row, col), kind, above);
}

// Looks at the left and right neighbours in the same row only; a column beyond the map's edge is
// skipped, so a balloon in column 0 needs its kicker on the right.
bool nextToKicker(const LevelSource& s, int row, int col) {
  for (int dc : {-1, 1}) {
    int c = col + dc;
    if (c >= 0 && c < s.cols && codeAt(s, row, c, 42) == TileKicker) return true;
  }
  return false;
}

void checkPlacements(const LevelSource& s, std::vector<Diagnostic>& errors) {
  int w = s.cols * 32, h = s.rows * 32;
  for (const Placed& b : s.booths) {
    if (b.kind < 0) add(errors, s, b.where, "booth kind must not be negative");
    // Where the base form turns into the low-gravity form at once, a booth back
    // to the base form takes the player in again and again.
    if (b.kind == 3 && (s.world == 2 || s.world == 4))
      add(errors, s, b.where, "a base-form booth (kind 3) traps the player here; use kind 4");
    // x is the left edge of the booth's right half, so the booth spans x - 32 to x + 32. On a map
    // 20 columns wide (640 pixels) x may run from 32 to 608.
    if (b.x < 32 || b.y < 0 || b.x + 32 > w || b.y + 64 > h)
      add(errors, s, b.where, "booth (both halves, 64x64) lies outside the map");
  }
  for (const Placed& e : s.entities) {
    if (!placeableKind(e.kind)) {
      add(errors, s, e.where, "entity kind " + std::to_string(e.kind) + " cannot be placed");
      continue;
    }
    // Skipping the entity here keeps the row and column worked out below inside the map for the
    // cell lookups.
    if (e.x < 0 || e.y < 0 || e.x + 32 > w || e.y + 32 > h) {
      add(errors, s, e.where, "entity lies outside the map");
      continue;
    }
    // The cell holding the entity's top-left corner: x = 70 gives column 2.
    int row = e.y / 32, col = e.x / 32;
    // The row test must stay in front of the lookup, since a bobber in the last row has no cell
    // below to read.
    if (e.kind == Bobber && (row + 1 >= s.rows || !isOneOf(s.cell(row + 1, col), {32, 33})))
      addAtCell(errors, s, e.where, row, col, "bobber at ", " needs cell 32 or 33 below it");
    if (e.kind == Balloon && !nextToKicker(s, row, col))
      addAtCell(errors, s, e.where, row, col, "balloon at ", " is not tied next to a kicker");
  }
}

// Which sides of a ground cell face something other than ground (1 above, 2 right,
// 4 below, 8 left). Ground is the surface and fill, the slopes continuing them and
// the scenery set into the ground; the map's border counts as ground, so nothing
// is capped against it.
int openSides(const LevelSource& s, const GroundTiles& g, int row, int col) {
  // The border test comes first because the lookup needs a position inside the map. A cell with
  // ground left and below but air above and right yields 1 + 2 = 3.
  auto ground = [&](int r, int c) {
    if (r < 0 || c < 0 || r >= s.rows || c >= s.cols) return true;
    int v = s.cell(r, c);
    return v == g.surface || v == g.fill || v == g.slopes[0] || v == g.slopes[1] ||
           groundSceneryBase(s.world, v) >= 0;
  };
  return (ground(row - 1, col) ? 0 : kOpenUp) | (ground(row, col + 1) ? 0 : kOpenRight) |
         (ground(row + 1, col) ? 0 : kOpenDown) | (ground(row, col - 1) ? 0 : kOpenLeft);
}

// Scenery set into the ground has one picture, so it must sit where the plain
// ground would show that picture too: under open air only (the surface look) or
// buried on every side (the fill look); anywhere else an edge would be missing.
void checkGroundScenery(const LevelSource& s, std::vector<Diagnostic>& errors) {
  GroundTiles g = groundTiles(s.world);
  if (g.surface < 0) return;
  for (int row = 0; row < s.rows; ++row)
    for (int col = 0; col < s.cols; ++col) {
      int base = groundSceneryBase(s.world, s.cell(row, col));
      if (base < 0) continue;
      int sides = openSides(s, g, row, col);
      // Base 1 is scenery with the surface look, base 0 scenery with the fill look.
      if (base == 1 && sides != kOpenUp)
        addAtCell(errors, s, s.cellWhere[row * s.cols + col], row, col, "scenery at ",
                  " shows the ground's top: it needs air above and ground left, right and below");
      if (base == 0 && sides != 0)
        addAtCell(errors, s, s.cellWhere[row * s.cols + col], row, col, "scenery at ",
                  " shows buried ground: it needs ground on all four sides");
    }
}

// Ground cells next to anything but ground get the edge, cap or underside piece
// that shows that side.
void autoTileGround(LevelSource& s) {
  GroundTiles g = groundTiles(s.world);
  if (g.surface < 0) return;
  // Neighbours are judged on this untouched copy. Reading them from the cells being rewritten
  // would let an edge piece already placed above or to the left pass for something other than
  // ground, and the result would depend on the scan order.
  LevelSource written = s;
  for (int row = 0; row < s.rows; ++row)
    for (int col = 0; col < s.cols; ++col) {
      int v = written.cell(row, col);
      if (v != g.surface && v != g.fill) continue;
      s.cells[row * s.cols + col] =
          static_cast<int8_t>(groundPiece(g, openSides(written, g, row, col)));
    }
}

}  // namespace

bool placeableKind(int kind) { return creatureKindPlaceable(kind); }

void checkStart(const LevelSource& s, std::vector<Diagnostic>& errors) {
  if (!s.hasStart) return add(errors, s, s.mapWhere, "no start point");
  int w = s.cols * 32, h = s.rows * 32;
  // Returning here keeps the lookups below inside the map.
  if (s.startX < 0 || s.startY < 0 || s.startX + 32 > w || s.startY + 64 > h)
    return add(errors, s, s.startWhere,
               "start point (" + std::to_string(s.startX) + ", " + std::to_string(s.startY) +
                   ") leaves the 32x64 body outside the map");
  // The body's last pixels are 63 down and 31 across. A start at (40, 32) covers rows 1 to 2 and
  // columns 1 to 2, four cells, while one aligned to the grid covers two. Each must be free for
  // both the upward and the downward probe; the first that is not ends the check.
  for (int y = s.startY / 32; y <= (s.startY + 63) / 32; ++y)
    for (int x = s.startX / 32; x <= (s.startX + 31) / 32; ++x)
      if (!isRestingRoom(codeAt(s, y, x, ProbeUp)) || !isRestingRoom(codeAt(s, y, x, ProbeDown)))
        return addAtCell(errors, s, s.startWhere, y, x,
                         "start point body covers a cell that is not free ");
  // One ground cell under either foot is enough. A body resting on the map's lower edge gives
  // below == rows, so ground stays false and the start is refused.
  int below = (s.startY + 64) / 32;
  bool ground = false;
  if (below < s.rows)
    for (int x = s.startX / 32; x <= (s.startX + 31) / 32; ++x)
      ground = ground || isGround(codeAt(s, below, x, ProbeDown));
  if (!ground) add(errors, s, s.startWhere, "start point has no ground below the body");
}

void checkSecrets(const LevelSource& s, std::vector<Diagnostic>& errors) {
  for (size_t i = 0; i < s.secrets.size(); ++i) {
    const SecretArea& a = s.secrets[i];
    // The 17th area is reported once and ends the check; the areas after it are not looked at.
    if (static_cast<int>(i) == kMaxSecrets) {
      add(errors, s, a.where, "more than 16 secrets");
      return;
    }
    if (a.width < 1 || a.height < 1 || a.width > kMaxMapSide || a.height > kMaxMapSide) {
      add(errors, s, a.where,
          "secret '" + a.name + "' is " + std::to_string(a.width) + " x " +
              std::to_string(a.height) + " cells; each side must be 1 to 500");
      continue;
    }
    if (a.col < 0 || a.row < 0 || a.col + a.width > s.cols || a.row + a.height > s.rows) {
      addAtCell(errors, s, a.where, a.row, a.col, "secret '" + a.name + "' at ",
                " reaches outside the " + std::to_string(s.cols) + " x " + std::to_string(s.rows) +
                    " map");
      continue;
    }
    // Comparing with earlier areas only judges each pair once and puts the error on the later one.
    // An earlier area that failed its own size or position check still takes part.
    for (size_t j = 0; j < i; ++j) {
      const SecretArea& b = s.secrets[j];
      if (a.name == b.name)
        add(errors, s, a.where,
            "secret '" + a.name + "' is named twice (line " + std::to_string(b.where.line) + ")");
      // Touching edges do not overlap: an area at column 2 with width 3 covers columns 2 to 4, so
      // one starting at column 5 is apart from it (2 + 3 <= 5).
      const bool apart = a.col + a.width <= b.col || b.col + b.width <= a.col ||
                         a.row + a.height <= b.row || b.row + b.height <= a.row;
      if (!apart)
        addAtCell(errors, s, a.where, a.row, a.col, "secret '" + a.name + "' at ",
                  " overlaps secret '" + b.name + "' (line " + std::to_string(b.where.line) + ")");
    }
  }
}

LevelSource compileSource(const std::string& fileName, const std::string& text,
                          std::vector<Diagnostic>& errors, std::vector<Diagnostic>* warnings) {
  LevelSource src;
  src.file = fileName;
  // The caller's list may already hold errors, so each stage compares with this count instead of
  // testing for an empty list.
  size_t before = errors.size();
  readSource(text, src, errors);
  if (src.world < 0 && src.worldWhere.line == 0) add(errors, src, {1, 1}, "no 'world NAME' line");
  if (src.mapWhere.line == 0) add(errors, src, {1, 1}, "no map section");
  // The later checks need a known world and a filled grid, so a source that did not read cleanly
  // goes back as far as it was read.
  if (errors.size() != before) return src;
  checkSize(src, errors);
  if (errors.size() != before) return src;
  // These checks run without stopping in between, so one compile reports the problems of all of
  // them together.
  checkCounts(src, errors);
  checkGates(src, errors);
  checkStart(src, errors);
  checkPlacements(src, errors);
  checkGroundScenery(src, errors);
  checkSecrets(src, errors);
  if (errors.size() != before) return src;
  // Must follow the checks: openSides knows ground by its plain surface and fill values, which
  // tiling replaces with edge pieces, so scenery checked afterwards could seem to lack ground
  // beside it.
  autoTileGround(src);
  // Sees the tiled cells, and runs only for a source that added no errors.
  if (warnings) checkStanding(src, *warnings);
  return src;
}

}  // namespace levelc

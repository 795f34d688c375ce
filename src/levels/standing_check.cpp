// The level compiler's standing check: ground drawn as standing must rest on
// the map's floor or a side wall through solid cells once every gate is open,
// so no hill or rock floats; what the world draws hanging may (world_cells.h).
#include <algorithm>
#include <string>
#include <vector>

#include "levels/level_source.h"
#include "levels/world_cells.h"
#include "world/tile_rules.h"

namespace levelc {

namespace {

// A cell that holds up what rests on it: blocks, slopes, half blocks, posts and
// blades, and a panel drawn like the wall, but not an opened gate, a one-way
// ledge or anything else passable.
bool holdsUp(const LevelSource& s, int row, int col) {
  if (s.cell(row, col) == hiddenPanel(s.world)) return true;
  int above = row > 0 ? s.cell(row - 1, col) : 0;
  int code = cellTileCode(s.world, s.cell(row, col), -1, above);
  return isOneOf(code, {TileSolid, TileSpikes, TileSlopeUpRight, TileSlopeUpLeft, TileHalfBlock,
                        TileUnderUpdraft, TileKicker});
}

struct Mass {
  std::vector<int> cells;  // row * cols + col
  int top = 1 << 30;       // its highest row
  bool standing = false;
  int depth = 0;                   // the deepest run of the mass's cells down one column
  int left = 1 << 30, right = -1;  // its first and last columns
};

// Labels every solid cell with its mass: 0 for cells held up by the floor or a
// wall, 1.. for the floating masses, -1 for cells that hold nothing up.
std::vector<int> labelMasses(const LevelSource& s, int& count) {
  std::vector<int> label(s.cells.size(), -1);
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.cols; ++c)
      if (holdsUp(s, r, c)) label[r * s.cols + c] = -2;  // solid, not yet reached
  std::vector<int> stack;
  auto flood = [&](int from, int mark) {
    label[from] = mark;
    stack.push_back(from);
    while (!stack.empty()) {
      int at = stack.back();
      stack.pop_back();
      int r = at / s.cols, c = at % s.cols;
      const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= s.rows || n[1] >= s.cols) continue;
        int i = n[0] * s.cols + n[1];
        if (label[i] != -2) continue;
        label[i] = mark;
        stack.push_back(i);
      }
    }
  };
  for (int i = 0; i < static_cast<int>(label.size()); ++i) {
    int r = i / s.cols, c = i % s.cols;
    if (label[i] == -2 && (r == s.rows - 1 || c == 0 || c == s.cols - 1)) flood(i, 0);
  }
  count = 0;
  for (int i = 0; i < static_cast<int>(label.size()); ++i)
    if (label[i] == -2) flood(i, ++count);
  return label;
}

std::vector<Mass> floatingMasses(const LevelSource& s, const HangingGround& h) {
  int count = 0;
  std::vector<int> label = labelMasses(s, count);
  std::vector<Mass> masses(count);
  for (int i = 0; i < static_cast<int>(label.size()); ++i) {
    if (label[i] <= 0) continue;
    Mass& m = masses[label[i] - 1];
    m.cells.push_back(i);
    m.top = std::min(m.top, i / s.cols);
    m.left = std::min(m.left, i % s.cols);
    m.right = std::max(m.right, i % s.cols);
    bool hangs = false;
    for (const int* v = h.values; *v != -1; ++v) hangs = hangs || s.cells[i] == *v;
    if (!hangs) m.standing = true;
  }
  for (int c = 0; c < s.cols; ++c)
    for (int r = 0, run = 0; r < s.rows; ++r) {
      int l = label[r * s.cols + c];
      run = l > 0 && r > 0 && label[(r - 1) * s.cols + c] == l ? run + 1 : 1;
      if (l > 0) masses[l - 1].depth = std::max(masses[l - 1].depth, run);
    }
  return masses;
}

}  // namespace

void checkStanding(const LevelSource& s, std::vector<Diagnostic>& warnings) {
  const HangingGround h = hangingGround(s.world);
  for (const Mass& m : floatingMasses(s, h)) {
    const bool roof = m.top < h.roofRows && m.right - m.left + 1 >= h.roofCols;
    if (!m.standing || roof || m.depth <= h.ledgeRows) continue;
    int at = m.cells.back();  // cells go row by row: the last is the lowest, rightmost
    int row = at / s.cols, col = at % s.cols;
    for (int i : m.cells)
      if (i / s.cols == row) col = std::min(col, i % s.cols);
    const Where w = s.cellWhere[row * s.cols + col];
    warnings.push_back({s.file, w.line, w.column,
                        "ground at (row " + std::to_string(row) + ", col " + std::to_string(col) +
                            ") floats: its " + std::to_string(m.cells.size()) +
                            " cells reach neither the floor nor a wall once the gates are open; "
                            "give it a support or draw it hanging",
                        row, col, true});
  }
}

}  // namespace levelc

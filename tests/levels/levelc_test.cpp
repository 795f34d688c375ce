// The level compiler: every shipped source compiles cleanly, the binary files
// have the game's layouts, and each check rejects a small broken source with
// the line and column of the fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "levels/level_source.h"
#include "levels/world_cells.h"
#include "support/shipped_sources.h"
#include "world/tile_rules.h"
#include "world/worlds.h"

namespace {

using levelc::Diagnostic;

int32_t intAt(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                              (static_cast<uint32_t>(b[at + 3]) << 24));
}

// A valid 20 x 15 dirt field: start 'S' at row 12, exit door 'D', floor row 14.
std::vector<std::string> fieldRows() {
  std::vector<std::string> rows(15, std::string(20, '.'));
  rows[12][1] = 'S';
  rows[12][18] = 'D';
  rows[14] = std::string(20, '#');
  return rows;
}

const char* kLegend =
    "world dirt\n"
    "cell . 0\n"
    "cell # 2\n"
    "cell D 3\n"
    "cell c 1\n"
    "cell k 16\n"
    "cell t 28\n"
    "cell m 32\n"
    "cell b 36\n"
    "mark S\n"
    "mark B\n"
    "mark w\n";
constexpr int kLegendLines = 12;
constexpr int kFirstMapLine = kLegendLines + 2;  // after the "map" line

std::string source(const std::vector<std::string>& rows, const std::string& after = "start @S\n",
                   const std::string& legend = kLegend) {
  std::string text = legend + "map\n";
  for (const auto& r : rows) text += r + "\n";
  return text + "end\n" + after;
}

std::vector<Diagnostic> errorsOf(const std::string& text) {
  std::vector<Diagnostic> errors;
  levelc::compileSource("bad.txt", text, errors);
  return errors;
}

TEST(LevelSources, EveryShippedSourceCompilesCleanly) {
  int count = 0;
  for (const ShippedSource& s : ::shippedSources()) {
    ASSERT_TRUE(s.read) << s.path;
    for (const auto& e : s.errors) ADD_FAILURE() << e.text();
    EXPECT_EQ(worldInfo(s.src.world).name, levelc::stemOf(s.path))
        << "a source is named after its world";
    ++count;
  }
  EXPECT_EQ(count, kWorldsWithFiles) << "one source for each world";
}

std::vector<levelc::LevelSource> shippedLevels() {
  std::vector<levelc::LevelSource> out;
  for (ShippedSource& s : ::shippedSources())
    if (s.read) out.push_back(std::move(s.src));
  return out;
}

// Every world teaches its keys where they are first needed: a Z sign just before
// every gate, an Up sign beside every exit door and, where the world has them, a
// sign before each booth (and the first transformer) showing the form it gives and
// an X sign after a booth. Signs standing on the ground
// share the row of the body's lower half; plaques set into the ground lie in the
// ground cell under it.
TEST(LevelSources, GatesDoorsAndBoothsHaveTheirSigns) {
  using namespace levelc;
  int worlds = 0;
  for (const LevelSource& s : shippedLevels()) {
    SignTiles signs = signTiles(s.world);
    if (signs.keyZ < 0) continue;
    ++worlds;
    const int down = signs.inGround ? 1 : 0;
    auto signNear = [&](int row, int col, int sign, int from, int to) {
      row += down;
      for (int c = col + from; c <= col + to; ++c)
        if (row < s.rows && c >= 0 && c < s.cols && s.cell(row, c) == sign) return true;
      return false;
    };
    const int gateBottom = worldInfo(s.world).gate.bottom;
    int gates = 0, doors = 0;
    for (int row = 0; row < s.rows; ++row)
      for (int col = 0; col < s.cols; ++col) {
        int v = s.cell(row, col);
        if (v == gateBottom) {
          ++gates;
          EXPECT_TRUE(signNear(row, col, signs.keyZ, -4, -1))
              << s.file << ": no Z sign before the gate at column " << col;
        }
        bool doorBottom = cellTileCode(s.world, v, ProbeDown) == TileExitDoor &&
                          (row + 1 >= s.rows ||
                           cellTileCode(s.world, s.cell(row + 1, col), ProbeDown) != TileExitDoor);
        if (doorBottom) {
          ++doors;
          EXPECT_TRUE(signNear(row, col, signs.keyUp, -3, 3))
              << s.file << ": no Up sign beside the door at column " << col;
        }
      }
    for (const Placed& b : s.booths) {
      int sign = b.kind >= 0 && b.kind < 5 ? signs.booth[b.kind] : -1;
      if (sign < 0) continue;
      EXPECT_TRUE(signNear(b.y / 32 + 1, b.x / 32, sign, -4, -1))
          << s.file << ": no sign before the booth of kind " << b.kind << " at column " << b.x / 32;
    }
    // X brings back the form before: taught once, just after a booth.
    if (signs.keyX >= 0) {
      bool taught = false;
      for (const Placed& b : s.booths)
        taught = taught || signNear(b.y / 32 + 1, b.x / 32, signs.keyX, 1, 5);
      EXPECT_TRUE(taught) << s.file << ": no X sign after any booth";
    }
    // The first transformer shows the form it gives before the player walks in.
    if (signs.transformer >= 0) {
      bool found = false, taught = false;
      for (int col = 0; col < s.cols && !found; ++col)
        for (int row = 0; row + 1 < s.rows && !found; ++row)
          if (cellTileCode(s.world, s.cell(row, col), ProbeDown) == TileTransformer &&
              cellTileCode(s.world, s.cell(row + 1, col), ProbeDown) != TileTransformer) {
            found = true;
            taught = signNear(row, col, signs.transformer, -4, -1);
          }
      EXPECT_TRUE(found && taught) << s.file << ": no sign before the first transformer";
    }
    EXPECT_GT(gates, 0) << s.file;
    EXPECT_GT(doors, 0) << s.file;
  }
  EXPECT_EQ(worlds, 10) << "every world but the store carries signs";
}

// Where play starts, the first keys are shown before they are needed: the arrow
// keys just ahead of the start, and Space before the first rise of the ground the
// player must jump up. Both stand on the start's floor, beside the body's lower half.
TEST(LevelSources, TheFirstWorldShowsWalkingAndJumpingBeforeTheFirstStep) {
  using namespace levelc;
  int taught = 0;
  for (const LevelSource& s : shippedLevels()) {
    SignTiles signs = signTiles(s.world);
    if (signs.keyWalk < 0) continue;
    ++taught;
    const int row = s.startY / 32 + 1, startCol = s.startX / 32;
    auto solid = [&](int r, int c) { return cellTileCode(s.world, s.cell(r, c), ProbeDown) == 0; };
    int firstRise = startCol + 1;
    while (firstRise < s.cols && !solid(row, firstRise)) ++firstRise;
    ASSERT_LT(firstRise, s.cols) << s.file << ": the start's floor never rises";
    int walkAt = -1, jumpAt = -1;
    for (int c = startCol; c < firstRise; ++c) {
      if (s.cell(row, c) == signs.keyWalk && walkAt < 0) walkAt = c;
      if (s.cell(row, c) == signs.keyJump && jumpAt < 0) jumpAt = c;
    }
    EXPECT_GE(walkAt, 0) << s.file << ": no arrow keys sign between the start and the first step";
    EXPECT_LE(walkAt, startCol + 3) << s.file << ": the arrow keys sign is not just ahead of the start";
    EXPECT_GT(jumpAt, walkAt) << s.file << ": no Space sign after the arrow keys, before the first step";
  }
  EXPECT_EQ(taught, 1) << "the dirt world, where play starts, teaches the first keys";
}

TEST(LevelSources, WritesTheGameFileLayouts) {
  auto rows = fieldRows();
  rows[12][10] = 'w';
  rows[11][5] = 'B';
  std::vector<Diagnostic> errors;
  levelc::LevelSource src = levelc::compileSource(
      "ok.txt", source(rows, "start @S\nbooth 1 @B\nbooth 3 96 64\nentity 72 @w\nentity 1 4 2\n"),
      errors);
  ASSERT_TRUE(errors.empty()) << errors[0].text();

  auto map = levelc::tileMapBytes(src);
  ASSERT_EQ(map.size(), 8u + 15 * 20);
  EXPECT_EQ(intAt(map, 0), 15);  // rows first
  EXPECT_EQ(intAt(map, 4), 20);
  EXPECT_EQ(map[8 + 12 * 20 + 18], 3);  // the door, row-major
  EXPECT_EQ(map[8 + 14 * 20 + 0], 2);

  auto booths = levelc::markerBytes(src);
  ASSERT_EQ(booths.size(), 4u + 2 * 12);
  EXPECT_EQ(intAt(booths, 0), 2);
  EXPECT_EQ(intAt(booths, 4), 1);  // kind, x, y
  EXPECT_EQ(intAt(booths, 8), 5 * 32);
  EXPECT_EQ(intAt(booths, 12), 11 * 32);
  EXPECT_EQ(intAt(booths, 16), 3);
  EXPECT_EQ(intAt(booths, 20), 96);
  EXPECT_EQ(intAt(booths, 24), 64);

  auto placement = levelc::placementBytes(src);
  ASSERT_EQ(placement.size(), 12u + 2 * 12);
  EXPECT_EQ(intAt(placement, 0), 2);
  EXPECT_EQ(intAt(placement, 4), 32);  // start x, then y
  EXPECT_EQ(intAt(placement, 8), 12 * 32);
  EXPECT_EQ(intAt(placement, 12), 72);  // kind, y, x
  EXPECT_EQ(intAt(placement, 16), 12 * 32);
  EXPECT_EQ(intAt(placement, 20), 10 * 32);
  EXPECT_EQ(intAt(placement, 24), 1);
  EXPECT_EQ(intAt(placement, 28), 2 * 32);
  EXPECT_EQ(intAt(placement, 32), 4 * 32);
}

TEST(LevelSources, AcceptsAWellFormedGateAndEdgeCapacities) {
  auto rows = fieldRows();
  rows[10][8] = 't';
  rows[11][8] = 'm';
  rows[12][8] = 'm';
  rows[13][8] = 'b';
  rows[10][9] = 't';  // a gate with no middle
  rows[11][9] = 'b';
  std::string booths;
  for (int i = 0; i < 16; ++i) booths += "booth 0 " + std::to_string(64 + i * 32) + " 64\n";
  EXPECT_TRUE(errorsOf(source(rows, "start @S\n" + booths)).empty());
}

struct BrokenCase {
  const char* name;
  std::string text;
  int line, column;
  const char* message;
};

std::string withCell(int row, int col, char c, const std::string& after = "start @S\n") {
  auto rows = fieldRows();
  rows[row][col] = c;
  return source(rows, after);
}

std::string repeated(const std::string& line, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += line;
  return out;
}

std::vector<BrokenCase> brokenCases() {
  auto rows = fieldRows();
  std::vector<BrokenCase> cases;
  cases.push_back({"unknown character", withCell(3, 7, 'x'), kFirstMapLine + 3, 8,
                   "character 'x' is not in the legend"});
  {
    auto r = rows;
    r[5].pop_back();
    cases.push_back({"ragged row", source(r), kFirstMapLine + 5, 20, "map row is 19 wide"});
  }
  {
    auto r = rows;
    for (auto& row : r) row.pop_back();
    r[12][17] = 'D';
    cases.push_back({"too narrow", source(r), kLegendLines + 1, 1, "map is 19 x 15 cells"});
  }
  {
    auto r = rows;
    r.erase(r.begin());
    cases.push_back({"too short", source(r), kLegendLines + 1, 1, "map is 20 x 14 cells"});
  }
  {
    auto r = rows;
    for (auto& row : r) row += std::string(481, row.back());
    cases.push_back({"too wide", source(r), kLegendLines + 1, 1, "map is 501 x 15 cells"});
  }
  cases.push_back(
      {"no exit door", withCell(12, 18, '.'), kLegendLines + 1, 1, "the map has no exit door"});
  cases.push_back({"gate top without bottom", withCell(4, 6, 't'), kFirstMapLine + 4, 7,
                   "gate top at (row 4, col 6) is not closed"});
  {
    auto r = rows;
    r[4][6] = 't';
    r[5][6] = 'm';
    r[6][6] = '.';
    r[7][6] = 'b';
    cases.push_back({"gate broken by a gap", source(r), kFirstMapLine + 4, 7,
                     "gate top at (row 4, col 6) is not closed"});
  }
  cases.push_back({"gate middle alone", withCell(6, 3, 'm'), kFirstMapLine + 6, 4,
                   "gate middle at (row 6, col 3) has no gate top"});
  cases.push_back({"gate bottom alone", withCell(6, 3, 'b'), kFirstMapLine + 6, 4,
                   "gate bottom at (row 6, col 3) has no gate top"});
  const int afterMap = kFirstMapLine + 15 + 1;  // first line after "end"
  cases.push_back(
      {"start outside the map", source(rows, "start 624 384\n"), afterMap, 1, "outside the map"});
  cases.push_back({"start in solid ground", source(rows, "start 32 416\n"), afterMap, 1,
                   "covers a cell that is not free (row 14, col 1)"});
  cases.push_back({"start body in a wall", withCell(13, 1, '#'), afterMap, 1,
                   "covers a cell that is not free (row 13, col 1)"});
  cases.push_back(
      {"start in the air", source(rows, "start 64 64\n"), afterMap, 1, "no ground below"});
  cases.push_back({"too many booths", source(rows, "start @S\n" + repeated("booth 0 64 64\n", 17)),
                   afterMap + 17, 1, "more than 16 booths"});
  cases.push_back({"too many entities",
                   source(rows, "start @S\n" + repeated("entity 0 5 5\n", 513)), afterMap + 513, 1,
                   "more than 512 entities"});
  {
    auto r = rows;
    for (int row = 0; row < 12; ++row) r[row] = std::string(20, 'k');
    r[12] = "kS" + std::string(16, 'k') + "Dk";
    r[13] = "k" + std::string(19, '.');
    // 12 * 20 + 18 checkpoints; the 50th is at row 2, col 9.
    cases.push_back(
        {"too many checkpoints", source(r), kFirstMapLine + 2, 10, "more than 49 checkpoints"});
  }
  {
    std::vector<std::string> r(60, std::string(20, 'c'));
    r[55] = std::string(20, '.');
    r[56] = std::string(20, '.');
    r[56][1] = 'S';
    r[56][18] = 'D';
    r[57] = std::string(20, '.');
    r[58] = std::string(20, '#');
    r[59] = std::string(20, '#');
    // 1000th coin: row 49, col 19.
    cases.push_back({"too many animated cells", source(r), kFirstMapLine + 49, 20,
                     "more than 999 animated cells"});
  }
  cases.push_back({"unknown world",
                   source(rows, "start @S\n", "world mud\n" + std::string(kLegend + 11)), 1, 7,
                   "unknown world 'mud'"});
  cases.push_back({"mark not in the map", source(rows, "start @S\nbooth 0 @B\n"), afterMap + 1, 9,
                   "mark 'B' does not occur in the map"});
  cases.push_back({"not a mark", source(rows, "start @S\nentity 0 @#\n"), afterMap + 1, 10,
                   "'@#' does not name a mark character"});
  cases.push_back({"rival cannot be placed", source(rows, "start @S\nentity 2 5 5\n"), afterMap + 1,
                   1, "entity kind 2 cannot be placed"});
  cases.push_back({"bobber without its column", source(rows, "start @S\nentity 3 5 5\n"),
                   afterMap + 1, 1, "needs cell 32 or 33 below"});
  cases.push_back({"balloon without a kicker", source(rows, "start @S\nentity 7 5 12\n"),
                   afterMap + 1, 1, "not tied next to a kicker"});
  {
    std::string legend = kLegend;
    legend.replace(legend.find("world dirt"), 10, "world space");
    legend.replace(legend.find("cell D 3"), 8, "cell D 30");
    legend.replace(legend.find("cell k 16"), 9, "cell k 32");
    legend.replace(legend.find("cell t 28"), 9, "cell t 44");
    legend.replace(legend.find("cell m 32"), 9, "cell m 48");
    legend.replace(legend.find("cell b 36"), 9, "cell b 52");
    cases.push_back({"base booth in low gravity",
                     source(rows, "start @S\nbooth 3 160 384\n", legend), afterMap + 1, 1,
                     "traps the player"});
  }
  cases.push_back({"booth off the left edge", source(rows, "start @S\nbooth 0 0 64\n"),
                   afterMap + 1, 1, "outside the map"});
  cases.push_back({"cell value not a byte",
                   source(rows, "start @S\n", std::string(kLegend) + "cell z 200\n"),
                   kLegendLines + 1, 8, "cell value 200 is not a signed byte"});
  cases.push_back({"no start", source(rows, ""), kLegendLines + 1, 1, "no start point"});
  return cases;
}

TEST(LevelSources, EachCheckNamesLineAndColumn) {
  int namedCells = 0;
  for (const BrokenCase& c : brokenCases()) {
    std::vector<Diagnostic> errors = errorsOf(c.text);
    ASSERT_FALSE(errors.empty()) << c.name << ": accepted";
    const Diagnostic& e = errors[0];
    EXPECT_EQ(e.file, "bad.txt") << c.name;
    EXPECT_EQ(e.line, c.line) << c.name << ": " << e.text();
    EXPECT_EQ(e.column, c.column) << c.name << ": " << e.text();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << c.name << ": " << e.text();
    // An error that names a map cell carries it in its fields, for the editor.
    int row = -1, col = -1;
    size_t at = e.message.find("(row ");
    if (at != std::string::npos) {
      ASSERT_EQ(std::sscanf(e.message.c_str() + at, "(row %d, col %d)", &row, &col), 2);
      ++namedCells;
    }
    EXPECT_EQ(e.row, row) << c.name << ": " << e.text();
    EXPECT_EQ(e.col, col) << c.name << ": " << e.text();
  }
  EXPECT_EQ(namedCells, 8) << "the cases naming a cell";
}

// The compiler picks each ground cell's edge piece from its four neighbours: a
// floating ledge gets two end caps and an underside, a cliff a side, a cell beside
// a slope no cap on that side, and the map's border never shows an edge.
TEST(LevelSources, GroundCellsTakeTheEdgePieceTheirNeighboursAsk) {
  auto rows = fieldRows();
  rows[5].replace(4, 3, "###");    // a floating ledge, one cell thick
  rows[9].replace(10, 2, "/#");    // a slope leading onto a step
  rows[10].replace(10, 3, "==#");  // the step's body
  rows[11].replace(10, 3, "===");
  rows[12].replace(10, 3, "===");
  rows[13].replace(10, 3, "===");
  rows[13][0] = '=';  // a fill cell standing on the floor against the left border
  const std::string legend = std::string(kLegend) + "cell = 5\ncell / 44\n";
  std::vector<Diagnostic> errors;
  levelc::LevelSource src =
      levelc::compileSource("ok.txt", source(rows, "start @S\n", legend), errors);
  ASSERT_TRUE(errors.empty()) << errors[0].text();
  using namespace levelc;
  const GroundTiles g = groundTiles(0);
  auto piece = [&](int sides) { return groundPiece(g, sides); };
  struct Expect {
    int row, col, value;
    const char* what;
  };
  const Expect cases[] = {
      {5, 4, piece(kOpenUp + kOpenDown + kOpenLeft), "ledge, left end"},
      {5, 5, piece(kOpenUp + kOpenDown), "ledge, middle"},
      {5, 6, piece(kOpenUp + kOpenRight + kOpenDown), "ledge, right end"},
      {9, 11, piece(kOpenUp + kOpenRight), "step top beside the slope: no left cap"},
      {10, 10, piece(kOpenLeft), "fill under the slope with air to its left"},
      {10, 11, 5, "buried fill stays fill"},
      {10, 12, piece(kOpenUp + kOpenRight), "surface written lower down, right corner"},
      {12, 12, piece(kOpenRight), "cliff side"},
      {13, 0, piece(kOpenUp + kOpenRight), "against the map border: no left edge"},
      {14, 0, 5, "floor below fill: buried"},
      {14, 5, 2, "open floor: plain surface"},
      {14, 19, 2, "floor at the right border"},
  };
  for (const Expect& e : cases) EXPECT_EQ(src.cell(e.row, e.col), e.value) << e.what;
}

// Scenery set into the ground counts as ground for its neighbours (no edge is
// drawn against it) and keeps its own value; it must sit where its one picture
// fits: a surface motif under open air only, a fill motif buried on every side.
TEST(LevelSources, SceneryInTheGroundKeepsTheEdgesAroundIt) {
  auto rows = fieldRows();
  rows[12][1] = '.';
  rows[11][1] = 'S';  // one row up: the ground here is two cells deep
  rows[13] = std::string(20, '#');
  rows[14] = std::string(20, '=');
  rows[13][6] = 's';   // a starfish in the surface
  rows[14][9] = 'f';   // an ammonite in the buried rock
  rows[13][17] = 'z';  // a Z plaque in the surface
  const std::string legend =
      "world water\ncell . 0\ncell # 2\ncell = 5\ncell D 26\ncell s 3\ncell f 7\n"
      "cell z 15\nmark S\n";
  constexpr int kFirstRowLine = 11;  // nine legend lines, then "map"
  std::vector<Diagnostic> errors;
  levelc::LevelSource src =
      levelc::compileSource("ok.txt", source(rows, "start @S\n", legend), errors);
  ASSERT_TRUE(errors.empty()) << errors[0].text();
  using namespace levelc;
  const GroundTiles g = groundTiles(2);
  struct Expect {
    int row, col, value;
    const char* what;
  };
  const Expect cases[] = {
      {13, 6, 3, "the starfish keeps its value"},
      {13, 5, g.surface, "surface left of it: no right edge"},
      {13, 7, g.surface, "surface right of it: no left edge"},
      {14, 9, 7, "the ammonite keeps its value"},
      {14, 6, g.fill, "fill below the starfish: buried"},
      {13, 9, g.surface, "surface over the ammonite: no underside"},
      {13, 17, 15, "the plaque keeps its value"},
  };
  for (const Expect& e : cases) EXPECT_EQ(src.cell(e.row, e.col), e.value) << e.what;

  struct Misplaced {
    int row, col;
    char ch;
    const char* message;
  };
  const Misplaced misplaced[] = {
      {12, 4, 's', "needs air above and ground left, right and below"},  // floating in the air
      {13, 19, 'f', "needs ground on all four sides"},                   // buried motif on top
      {14, 0, 's', "needs air above"},                                   // surface motif buried
  };
  for (const Misplaced& m : misplaced) {
    auto bad = rows;
    bad[m.row][m.col] = m.ch;
    std::vector<Diagnostic> errs = errorsOf(source(bad, "start @S\n", legend));
    ASSERT_EQ(errs.size(), 1u) << m.message;
    EXPECT_EQ(errs[0].line, kFirstRowLine + m.row) << m.message;
    EXPECT_EQ(errs[0].column, m.col + 1) << m.message;
    EXPECT_NE(errs[0].message.find(m.message), std::string::npos) << errs[0].text();
  }
}

// The store's rule has no solid value to spare: its floor stays as written.
TEST(LevelSources, TheStoreKeepsItsFloorAsWritten) {
  auto rows = fieldRows();
  rows[5].replace(4, 3, "###");
  std::vector<Diagnostic> errors;
  levelc::LevelSource src = levelc::compileSource(
      "ok.txt", source(rows, "start @S\n", "world store\ncell . 0\ncell # 28\ncell D 37\nmark S\n"),
      errors);
  ASSERT_TRUE(errors.empty()) << errors[0].text();
  EXPECT_EQ(src.cell(5, 4), 28);
  EXPECT_EQ(src.cell(14, 0), 28);
}

TEST(LevelSources, TileRulesMatchTheWorlds) {
  using namespace levelc;
  // Spot checks of the per-world cell meanings the compiler relies on.
  EXPECT_EQ(cellTileCode(0, 3, ProbeDown), TileExitDoor);
  EXPECT_EQ(cellTileCode(0, 2, ProbeDown), TileSolid);
  EXPECT_EQ(cellTileCode(5, 4, ProbeUp), TileSpikes);
  EXPECT_EQ(cellTileCode(5, 4, ProbeDown), TileSolid);
  EXPECT_EQ(cellTileCode(5, 12, ProbeRight), TileFree);
  EXPECT_EQ(cellTileCode(6, 32, ProbeDown), TileOneWay);
  EXPECT_EQ(cellTileCode(7, 30, 42), TileKicker);
  EXPECT_EQ(cellTileCode(8, 6, ProbeDown, 28), TileUnderUpdraft);
  EXPECT_EQ(cellTileCode(8, 6, ProbeDown, 0), TileSolid);
  EXPECT_EQ(cellTileCode(9, 40, ProbeDown), TileSolid);
  EXPECT_EQ(cellTileCode(9, 40, ProbeRight), TileSpikes);
  EXPECT_EQ(cellTileCode(10, 38, ProbeDown), TileExitDoor);
  EXPECT_EQ(cellTileCode(10, 5, ProbeDown), TileFree);
  EXPECT_EQ(cellTileCode(3, 23, ProbeDown), TileLava);
  EXPECT_EQ(worldByName("computer"), 8);
  EXPECT_EQ(worldByName("room"), -1);
}

}  // namespace

// The standing check: ground drawn as standing must rest on the map's floor or a
// side wall once the gates are open; every shipped world passes it, and small
// sources show what it warns about and what it lets hang.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "levels/level_source.h"
#include "levels/world_cells.h"
#include "support/level_files.h"
#include "support/shipped_sources.h"
#include "world/worlds.h"

namespace {

using levelc::Diagnostic;

// The cells a fixture needs, by world: its door and its gate's three values
// (2 and 5 are solid in each).
struct FixtureWorld {
  const char* name;
  int door, gateTop, gateMiddle, gateBottom;
};
constexpr FixtureWorld kFixtureWorlds[] = {
    {"dirt", 3, 28, 32, 36}, {"tree", 23, 28, 32, 36}, {"volcano", 29, 36, 40, 44}};

// The standing warnings of a source of 20 x 15 cells in `world` (dirt unless
// said): start 'S' and door 'D' above a floor on row 14, and `extra` rows (row,
// text at column 5) drawn over it.
std::string sourceWith(const std::vector<std::pair<int, std::string>>& extra,
                       const std::string& world = "dirt") {
  const FixtureWorld* w = &kFixtureWorlds[0];
  for (const FixtureWorld& f : kFixtureWorlds)
    if (world == f.name) w = &f;
  std::vector<std::string> rows(15, std::string(20, '.'));
  rows[12][1] = 'S';
  rows[12][18] = 'D';
  rows[14] = std::string(20, '#');
  for (const auto& [row, text] : extra) rows[row].replace(5, text.size(), text);
  std::string src = "world " + world + "\ncell . 0\ncell # 2\ncell = 5\ncell D " +
                    std::to_string(w->door) + "\ncell T " + std::to_string(w->gateTop) +
                    "\ncell I " + std::to_string(w->gateMiddle) + "\ncell L " +
                    std::to_string(w->gateBottom) + "\nmark S\nmap\n";
  for (const auto& r : rows) src += r + "\n";
  return src + "end\nstart @S\n";
}

std::vector<Diagnostic> warningsOf(const std::vector<std::pair<int, std::string>>& extra,
                                   const std::string& world = "dirt") {
  std::vector<Diagnostic> errors, warnings;
  levelc::compileSource("t.txt", sourceWith(extra, world), errors, &warnings);
  for (const auto& e : errors) ADD_FAILURE() << e.text();
  return warnings;
}

TEST(Standing, EveryShippedWorldStands) {
  const auto sources = shippedSources();
  for (const ShippedSource& s : sources) {
    EXPECT_TRUE(s.read && s.errors.empty()) << s.path;
    for (const auto& w : s.warnings) ADD_FAILURE() << w.text();
  }
  EXPECT_EQ(int(sources.size()), kWorldsWithFiles);
}

struct Case {
  const char* name;
  std::vector<std::pair<int, std::string>> rows;
  int warnings;
  const char* world = "dirt";
};

// A block is four deep (deeper than a ledge's lip, surface and fill) unless said.
const Case kCases[] = {
    {"a block on the floor stands", {{10, "#"}, {11, "="}, {12, "="}, {13, "="}}, 0},
    {"a block in the air floats", {{5, "###"}, {6, "==="}, {7, "==="}, {8, "==="}}, 1},
    {"two floating blocks warn twice",
     {{3, "##...##"}, {4, "==...=="}, {5, "==...=="}, {6, "==...=="}},
     2},
    {"a three-deep ledge may float", {{5, "###"}, {6, "==="}, {7, "==="}}, 0},
    {"a column joins a block to the floor",
     {{5, "###"},
      {6, "==="},
      {7, "==="},
      {8, "==="},
      {9, "="},
      {10, "="},
      {11, "="},
      {12, "="},
      {13, "="}},
     0},
    {"a trunk begun on the top row hangs from above",
     {{0, "="}, {1, "="}, {2, "="}, {3, "="}, {4, "="}},
     0,
     "tree"},
    {"a hill never hangs, not even from the top row",
     {{0, "="}, {1, "="}, {2, "="}, {3, "="}, {4, "="}},
     1},
    {"the volcano's rock hangs from the top as a cave's roof",
     {{0, "=========="}, {1, "=========="}, {2, "=========="}, {3, "=========="}},
     0,
     "volcano"},
    {"but not as a pole down to a gate",
     {{0, "="}, {1, "="}, {2, "="}, {3, "="}, {4, "="}, {5, "T"}, {6, "I"}, {7, "L"}},
     1,
     "volcano"},
    {"a block that only stands on a gate floats once it opens",
     {{5, "###"},
      {6, "==="},
      {7, "==="},
      {8, "==="},
      {9, "T"},
      {10, "I"},
      {11, "I"},
      {12, "I"},
      {13, "L"}},
     1},
    {"a block joined to the side wall stands",
     {{6, "###############"},
      {7, "==============="},
      {8, "==============="},
      {9, "==============="}},
     0},
};

TEST(Standing, WarnsAboutFloatingGroundOnly) {
  for (const Case& c : kCases) {
    std::vector<Diagnostic> w = warningsOf(c.rows, c.world);
    EXPECT_EQ(static_cast<int>(w.size()), c.warnings) << c.name;
    for (const Diagnostic& d : w) EXPECT_TRUE(d.warning) << c.name;
  }
}

// The warning names the lowest row of the mass at its left, where the editor's
// cursor goes, and leaves the source usable.
TEST(Standing, WarningNamesTheMassFoot) {
  std::vector<Diagnostic> w = warningsOf({{5, "###"}, {6, "==="}, {7, "==="}, {8, "==="}});
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].row, 8);
  EXPECT_EQ(w[0].col, 5);
  EXPECT_EQ(w[0].column, 6);
  EXPECT_NE(w[0].text().find(": warning: ground at (row 8, col 5) floats"), std::string::npos)
      << w[0].text();
}

// levelc prints the warning with the file, line and column, and still writes the
// level: a world that floats somewhere can be played while it is mended.
TEST(Standing, LevelcWarnsAndStillWrites) {
  TempDir dir;
  std::ofstream(dir.file("dirt.txt"))
      << sourceWith({{5, "###"}, {6, "==="}, {7, "==="}, {8, "==="}});
  const std::string command = std::string(MIREWADE_LEVELC) + " --out '" + dir.path + "' '" +
                              dir.file("dirt.txt") + "' 2> '" + dir.file("err.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::stringstream err;
  err << std::ifstream(dir.file("err.txt")).rdbuf();
  EXPECT_NE(err.str().find("dirt.txt:19:6: warning: ground at (row 8, col 5) floats"),
            std::string::npos)
      << err.str();
  EXPECT_TRUE(std::filesystem::exists(dir.file("dirt.mwl")));
}

}  // namespace

// Secret areas in level sources: each bad `secret` line is refused with its
// line and column (and the cell it is about), good ones reach the secrets
// file, and every shipped world hides at least two, each holding a reward.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "levels/level_source.h"
#include "support/shipped_sources.h"
#include "world/tile_rules.h"
#include "world/worlds.h"

namespace {

using levelc::Diagnostic;

// A 20 x 15 dirt field: the map starts on line 6, the placements on line 22.
std::string field(const std::string& after) {
  std::string text = "world dirt\ncell . 0\ncell # 2\ncell D 3\nmark S\nmap\n";
  for (int r = 0; r < 15; ++r) {
    std::string row(20, r == 14 ? '#' : '.');
    if (r == 12) row[1] = 'S', row[18] = 'D';
    text += row + "\n";
  }
  return text + "end\nstart @S\n" + after;
}
constexpr int kAfter = 24;  // the line after "start @S"

int32_t intAt(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                              (static_cast<uint32_t>(b[at + 3]) << 24));
}

TEST(SecretLines, BadLinesNameTheirPlace) {
  struct Case {
    const char* what;
    std::string lines;
    int line, column;
    const char* message;
    int row, col;  // the cell the error is about, -1 for none
  };
  std::string seventeen;
  for (int i = 0; i < 17; ++i)
    seventeen += "secret s" + std::to_string(i) + " " + std::to_string(i) + " 0 1 1\n";
  const Case cases[] = {
      {"too few words", "secret nook 1 2 3\n", kAfter, 1, "expected: secret NAME COL ROW", -1, -1},
      {"bad name", "secret n@@k 1 2 3 4\n", kAfter, 8, "secret name 'n@@k'", -1, -1},
      {"not a number", "secret nook 1 x 3 4\n", kAfter, 15, "'x' is not a number", -1, -1},
      {"empty area", "secret nook 1 2 0 4\n", kAfter, 1, "each side must be 1 to 500", -1, -1},
      {"off the right", "secret nook 18 2 3 1\n", kAfter, 1, "reaches outside the 20 x 15 map", 2,
       18},
      {"off the top", "secret nook 3 -1 1 2\n", kAfter, 1, "reaches outside", -1, 3},
      {"overlap", "secret a 2 2 3 3\nsecret b 4 4 2 2\n", kAfter + 1, 1,
       "overlaps secret 'a' (line 24)", 4, 4},
      {"named twice", "secret a 2 2 1 1\nsecret a 6 6 1 1\n", kAfter + 1, 1, "'a' is named twice",
       -1, -1},
      {"too many", seventeen, kAfter + 16, 1, "more than 16 secrets", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Diagnostic> errors;
    levelc::compileSource("bad.txt", field(c.lines), errors);
    ASSERT_EQ(errors.size(), 1u);
    const Diagnostic& e = errors[0];
    EXPECT_EQ(e.line, c.line) << e.text();
    EXPECT_EQ(e.column, c.column) << e.text();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.text();
    EXPECT_EQ(e.row, c.row) << e.text();
    EXPECT_EQ(e.col, c.col) << e.text();
  }
}

TEST(SecretLines, GoodLinesReachTheSecretsFile) {
  std::vector<Diagnostic> errors;
  levelc::LevelSource src = levelc::compileSource(
      "ok.txt", field("secret high-shelf 2 1 3 2  # over the start\nsecret pit 17 13 3 1\n"),
      errors);
  ASSERT_TRUE(errors.empty()) << errors[0].text();
  auto bytes = levelc::secretBytes(src);
  ASSERT_EQ(bytes.size(), 4u + 2 * 16);
  EXPECT_EQ(intAt(bytes, 0), 2);
  const int32_t want[8] = {2, 1, 3, 2, 17, 13, 3, 1};  // col, row, width, height
  for (int i = 0; i < 8; ++i) EXPECT_EQ(intAt(bytes, 4 + 4 * i), want[i]) << i;
  // A source without secret lines writes an empty list.
  src = levelc::compileSource("none.txt", field(""), errors);
  EXPECT_EQ(levelc::secretBytes(src), std::vector<uint8_t>(4, 0));
}

// The store's rule has no coin or health, so its secrets pay off as ways round
// the crowd instead (WorldReplays.TheStoresAtticIsAWayRoundTheCrowd).
TEST(SecretLines, EveryWorldHidesTwoSecretsEachWithAReward) {
  int worlds = 0;
  for (const ShippedSource& shipped : shippedSources()) {
    const levelc::LevelSource& s = shipped.src;
    ASSERT_TRUE(shipped.read && shipped.errors.empty()) << shipped.path;
    ++worlds;
    EXPECT_GE(s.secrets.size(), 2u) << s.file;
    if (s.world == kStoreFileWorld) continue;
    for (const levelc::SecretArea& a : s.secrets) {
      int rewards = 0;
      for (int r = a.row; r < a.row + a.height; ++r)
        for (int c = a.col; c < a.col + a.width; ++c) {
          const int code = cellTileCode(s.world, s.cell(r, c), ProbeDown);
          if (code == TileCoin || code == TileHealth) ++rewards;
        }
      EXPECT_GT(rewards, 0) << s.file << ": secret '" << a.name << "' holds no coin or health";
    }
  }
  EXPECT_EQ(worlds, kWorldsWithFiles);
}

}  // namespace

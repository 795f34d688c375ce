// The world's tally: the secret areas read from <world>.mws (a missing or bad
// file costs only the secrets), each counted once however often it is
// entered, and the coins taken of those the map holds.
#include "world/tile_rules.h"
#include "world_fixture.h"

namespace {

std::vector<uint8_t> secretsBytes(int32_t count, const std::vector<std::vector<int32_t>>& areas) {
  std::vector<uint8_t> out;
  putInt(out, count);
  for (const auto& a : areas)
    for (int32_t v : a) putInt(out, v);
  return out;
}

class WorldTallyTest : public WorldTest {
 protected:
  // A 20 x 15 dirt map with three coins and a floor.
  void loadField() {
    MapBuilder map(15, 20);
    map.fillRow(14, 2);
    map.set(10, 3, 1);
    map.set(10, 4, 11);
    map.set(2, 15, 1);
    load(WorldDirt, map);
  }
};

TEST_F(WorldTallyTest, ReadsTheSecretsFileAndLeavesOutWhatCannotBeUsed) {
  struct Case {
    const char* what;
    bool write;
    std::vector<uint8_t> bytes;
    int32_t secrets;
  };
  const Case cases[] = {
      {"no file: no secrets", false, {}, 0},
      {"two areas", true, secretsBytes(2, {{1, 1, 2, 2}, {10, 5, 3, 1}}), 2},
      {"empty file", true, {}, 0},
      {"negative count", true, secretsBytes(-1, {{1, 1, 2, 2}}), 0},
      {"count over 16: the first 16", true,
       secretsBytes(17, std::vector<std::vector<int32_t>>(17, {1, 1, 1, 1})), 16},
      {"short: the areas there", true, secretsBytes(3, {{1, 1, 2, 2}}), 1},
      {"outside the map and empty areas left out", true,
       secretsBytes(4, {{499, 1, 2, 2}, {1, 1, 0, 2}, {-1, 0, 1, 1}, {5, 5, 1, 1}}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(dir.file("dirt.mws").c_str());
    if (c.write) writeBytes(dir.file("dirt.mws"), c.bytes);
    loadField();
    level->startTally();
    EXPECT_EQ(level->tally.world, WorldDirt);
    EXPECT_EQ(level->tally.secretsTotal, c.secrets);
    EXPECT_EQ(level->secretCount, c.secrets);
    EXPECT_EQ(level->tally.coinsTotal, 3) << "both faces of a coin count";
  }
}

TEST_F(WorldTallyTest, EachAreaCountsOnceWhateverTheVisits) {
  writeBytes(dir.file("dirt.mws"), secretsBytes(2, {{5, 2, 2, 2}, {12, 8, 1, 1}}));
  loadField();
  level->startTally();
  struct Step {
    int32_t x, y;  // the 32 x 64 body's top left, level pixels
    int32_t found;
  };
  const Step steps[] = {
      {0, 0, 0},                  // away
      {5 * 32 - 32, 64, 0},       // touching the area's left edge, not in it
      {5 * 32 - 31, 64, 1},       // one pixel in
      {5 * 32, 64, 1},            // still in: no second count
      {0, 0, 1},                  // out again
      {6 * 32, 3 * 32, 1},        // back in
      {12 * 32, 8 * 32 - 63, 2},  // feet in the second area
  };
  for (const Step& s : steps) {
    level->tallyPass(s.x, s.y, 32, 64);
    EXPECT_EQ(level->tally.secretsFound, s.found) << s.x << ", " << s.y;
  }
  EXPECT_EQ(level->tally.playPasses, 7);
  level->startTally();  // a new visit counts afresh
  EXPECT_EQ(level->tally.secretsFound, 0);
  level->tallyPass(5 * 32, 64, 32, 64);
  EXPECT_EQ(level->tally.secretsFound, 1);
}

TEST_F(WorldTallyTest, CoinsTakenCountEachCoinOnce) {
  loadField();
  level->startTally();
  play->x = 3 * 32;
  play->y = 9 * 32;
  for (int k = 0; k < 3; ++k) play->probeTile(3 * 32 + 5, 10 * 32 + 5, ProbeDown, false);
  play->probeTile(4 * 32 + 5, 10 * 32 + 5, ProbeRight, false);
  EXPECT_EQ(level->tally.coinsTaken, 2);
  EXPECT_EQ(play->coins, 2);
  // A creature's probe takes no coin.
  play->probeTile(15 * 32 + 5, 2 * 32 + 5, 4, false);
  EXPECT_EQ(level->tally.coinsTaken, 2);
}

}  // namespace

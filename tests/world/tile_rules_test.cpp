// Tile rules of every world, their side effects on the map, and what
// entities make of the codes.
#include "world/tile_rules.h"

#include <vector>

#include "levels/world_cells.h"
#include "world_fixture.h"

namespace {

struct RuleCase {
  WorldId world;
  int value;
  int kind;
  int code;
  int after;  // the cell after the call
};

// One cell alone at (row 5, col 5), asked once.
// clang-format off
const RuleCase kRuleCases[] = {
    // dirt
    {0, 0, 2, 1, 0}, {0, 15, 2, 1, 15}, {0, 38, 0, 1, 38}, {0, 3, 2, 2, 3},
    {0, 7, 2, 4, 7}, {0, 20, 2, 17, 20}, {0, 44, 2, 13, 44}, {0, 43, 2, 14, 43},
    {0, 17, 2, 10, 17}, {0, 19, 2, 10, 19}, {0, 2, 2, 0, 2}, {0, 29, 2, 0, 29},
    {0, -56, 2, 0, -56}, {0, 127, 2, 0, 127},
    // tree
    {1, 21, 2, 1, 21}, {1, 44, 2, 1, 44}, {1, 23, 2, 2, 23}, {1, 31, 2, 2, 31},
    {1, 20, 2, 4, 20}, {1, 27, 2, 13, 27}, {1, 26, 2, 14, 26}, {1, 45, 2, 0, 45},
    // water
    {2, 8, 2, 1, 8}, {2, 42, 2, 1, 42}, {2, 26, 2, 2, 26}, {2, 27, 2, 2, 27},
    {2, 23, 2, 4, 23}, {2, 39, 2, 13, 39}, {2, 35, 2, 14, 35}, {2, 31, 2, 10, 31},
    // volcano: lava passes, the transformer is used up by touching probes
    {3, 38, 2, 1, 38}, {3, 46, 2, 1, 46}, {3, 4, 2, 5, 4}, {3, 27, 2, 5, 27},
    {3, 8, 2, 7, 0}, {3, 9, -33, 7, 0}, {3, 9, 5, 7, 9}, {3, 29, 2, 2, 29},
    {3, 31, 2, 4, 31}, {3, 43, 2, 13, 43}, {3, 39, 2, 14, 39},
    // space
    {4, 46, 2, 1, 46}, {4, 54, 2, 1, 54}, {4, 30, 2, 2, 30}, {4, 42, 2, 2, 42},
    {4, 31, 2, 4, 31}, {4, 47, 2, 13, 47}, {4, 43, 2, 14, 43}, {4, 35, 2, 10, 35},
    // sword: spikes hurt from one side only
    {5, 22, 2, 1, 22}, {5, 30, 2, 1, 30}, {5, 6, 2, 4, 6}, {5, 13, 2, 2, 13},
    {5, 27, 2, 13, 27}, {5, 23, 2, 14, 23}, {5, 2, 2, 6, 2}, {5, 7, 0, 0, 7},
    {5, 3, 1, 6, 3}, {5, 8, 2, 0, 8}, {5, 4, 0, 6, 4}, {5, 4, 2, 0, 4},
    {5, 5, 3, 6, 5}, {5, 10, 1, 0, 10}, {5, 12, 2, 6, 12}, {5, 12, 3, 1, 12},
    // rooftops
    {6, 2, 2, 1, 2}, {6, 37, 2, 1, 37}, {6, 50, 2, 1, 50}, {6, 4, 2, 15, 4},
    {6, 17, 2, 15, 17}, {6, 7, 2, 4, 7}, {6, 27, 2, 4, 27}, {6, 22, 2, 2, 22},
    {6, 26, 2, 2, 26}, {6, 33, 2, 17, 33}, {6, 53, 2, 13, 53}, {6, 52, 2, 14, 52},
    {6, 20, 2, 0, 20},
    // haunted
    {7, 10, 2, 1, 10}, {7, 15, 2, 1, 15}, {7, 19, 2, 2, 19}, {7, 21, 2, 2, 21},
    {7, 23, 2, 4, 23}, {7, 29, 2, 13, 29}, {7, 28, 2, 14, 28}, {7, 30, 2, 19, 30},
    {7, 27, 2, 10, 27},
    // computer (nothing above, so unlisted values are solid)
    {8, 32, 2, 1, 32}, {8, 54, 2, 1, 54}, {8, 2, 2, 11, 2}, {8, 19, 2, 11, 19},
    {8, 3, 0, 6, 3}, {8, 3, 2, 0, 3}, {8, 4, 2, 6, 4}, {8, 4, 0, 0, 4},
    {8, 8, 2, 8, 8}, {8, 35, 2, 8, 35}, {8, 27, 2, 9, 27}, {8, 36, 2, 2, 36},
    {8, 38, 2, 4, 38}, {8, 47, 2, 13, 47}, {8, 43, 2, 14, 43}, {8, 42, 2, 10, 42},
    {8, 6, 2, 0, 6},
    // desert
    {9, 3, 2, 1, 3}, {9, 54, 2, 1, 54}, {9, 26, 2, 2, 26}, {9, 23, 2, 4, 23},
    {9, 32, 2, 6, 32}, {9, 39, 0, 6, 39}, {9, 40, 2, 0, 40}, {9, 40, -1, 0, 40},
    {9, 40, 3, 6, 40}, {9, 47, 2, 13, 47}, {9, 43, 2, 14, 43},
    // store, also for the room, the corridor and unknown worlds
    {10, 28, 2, 0, 28}, {10, 32, 2, 0, 32}, {10, 37, 2, 2, 37}, {10, 40, 2, 2, 40},
    {10, 1, 2, 1, 1}, {11, 36, 2, 1, 36}, {12, 28, 2, 0, 28}, {13, 39, 2, 2, 39},
    {14, 32, 2, 0, 32}, {-1, 5, 2, 1, 5},
    // the shop's things the store's sheet draws are free, its two woods solid
    {10, 2, 2, 1, 2}, {10, 8, 0, 1, 8}, {10, 9, 3, 1, 9}, {10, 23, 1, 1, 23},
    {10, 63, 2, 1, 63}, {10, 28, 0, 0, 28}, {10, 32, 3, 0, 32},
    // coins in every world 0..9: collected by kinds 0..3 only
    {0, 1, 2, 3, 0}, {0, 11, 0, 3, 0}, {0, 1, -33, 1, 1}, {0, 1, 5, 1, 1},
    {0, 1, 10, 1, 1}, {4, 11, 3, 3, 0}, {7, 1, 1, 3, 0}, {9, 11, -11, 1, 11},
    // closed gates answer 12 and stay shut for non-action kinds
    {0, 28, 3, 12, 28}, {2, 36, 0, 12, 36}, {5, 28, 2, 12, 28}, {7, 17, 10, 12, 18},
};
// clang-format on

TEST_F(WorldTest, EveryWorldsRuleAnswersItsTable) {
  for (const RuleCase& c : kRuleCases) {
    MapBuilder map(10, 10);
    map.set(5, 5, c.value);
    level->world = c.world;
    writeMap(worldFileName(c.world), map);
    level->world = c.world == 12 || c.world == 13 ? 10 : c.world;  // the room keeps the file's cell
    level->loadTileMap();
    level->world = c.world;
    SCOPED_TRACE(::testing::Message()
                 << "world " << c.world << " value " << c.value << " kind " << c.kind);
    EXPECT_EQ(level->tileCode(5, 5, c.kind), c.code);
    EXPECT_EQ(level->cell(5, 5), c.after);
  }
}

// The level compiler and the editor ask the rules without their side effects:
// for every world, byte value and probe, with or without an updraft above, the
// game's answer on a live map must be the same code.
TEST_F(WorldTest, TheCompilersTileCodesAreTheGamesForEveryValueAndProbe) {
  const int kinds[] = {-1, ProbeUp, ProbeLeft, ProbeDown, ProbeRight, 4, 5, 7, 10, 42};
  int cases = 0, mismatches = 0;
  for (WorldId world = 0; world < kWorldsWithFiles; ++world) {
    level->world = world;
    for (int above : {0, 28}) {
      for (int v = -128; v < 128; ++v) {
        for (int kind : kinds) {
          level->cellRef(5, 4) = static_cast<int8_t>(above);
          level->cellRef(5, 5) = static_cast<int8_t>(v);
          const int game = level->tileCode(5, 5, kind);
          const int compiler = cellTileCode(world, v, kind, above);
          ++cases;
          if (game != compiler) {
            ++mismatches;
            ADD_FAILURE() << "world " << world << " value " << v << " kind " << kind << " above "
                          << above << ": game " << game << ", compiler " << compiler;
          }
        }
      }
    }
  }
  EXPECT_EQ(cases, 11 * 2 * 256 * 10);
  EXPECT_EQ(mismatches, 0);
}

// The level compiler writes edge pieces where a source wrote ground: the game's
// rule must answer every piece exactly as it answers the surface it replaces, for
// every probe the player and the creatures make, or replays would change.
TEST_F(WorldTest, GroundEdgePiecesAnswerLikeTheGroundTheyReplace) {
  const int kinds[] = {-33, -11, -1, 0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 42};
  int worlds = 0;
  for (WorldId world = 0; world < kWorldsWithFiles; ++world) {
    levelc::GroundTiles g = levelc::groundTiles(world);
    if (g.surface < 0) continue;
    ++worlds;
    for (int piece : g.pieces) {
      MapBuilder map(10, 10);
      map.set(5, 5, g.surface);
      map.set(5, 7, piece);
      load(world, map);
      for (int kind : kinds) {
        SCOPED_TRACE(::testing::Message()
                     << "world " << world << " piece " << piece << " kind " << kind);
        EXPECT_EQ(level->tileCode(7, 5, kind), level->tileCode(5, 5, kind));
      }
      EXPECT_EQ(level->cell(7, 5), piece);
    }
  }
  EXPECT_EQ(worlds, 10) << "every world but the store has edge pieces";
}

// Scenery and sign plaques set into the ground are solid values too: each must
// answer exactly like the plain surface for every probe, also (in the computer
// world) where an updraft blows over it and the surface becomes a landing top.
TEST_F(WorldTest, SceneryInTheGroundAnswersLikeTheSurface) {
  const int kinds[] = {-33, -11, -1, 0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 42};
  int worlds = 0;
  for (WorldId world = 0; world < kWorldsWithFiles; ++world) {
    levelc::GroundTiles g = levelc::groundTiles(world);
    std::vector<int> values;
    for (int v = 0; v < 64; ++v)
      if (levelc::groundSceneryBase(world, v) >= 0) values.push_back(v);
    if (values.empty()) continue;
    ++worlds;
    for (int above : {0, 28}) {
      if (above != 0 && world != 8) continue;
      for (int v : values) {
        MapBuilder map(10, 10);
        map.set(4, 5, above);
        map.set(5, 5, g.surface);
        map.set(4, 7, above);
        map.set(5, 7, v);
        load(world, map);
        for (int kind : kinds) {
          SCOPED_TRACE(::testing::Message() << "world " << world << " value " << v << " kind "
                                            << kind << " above " << above);
          EXPECT_EQ(level->tileCode(7, 5, kind), level->tileCode(5, 5, kind));
        }
        EXPECT_EQ(level->cell(7, 5), v);
      }
    }
  }
  EXPECT_EQ(worlds, 6) << "water, volcano, space, sword, haunted and computer";
}

TEST_F(WorldTest, CoinIsGoneAfterItsFirstCollection) {
  MapBuilder map(10, 10);
  map.set(2, 3, 1);
  load(0, map);
  EXPECT_EQ(level->tileCode(3, 2, 2), 3);
  EXPECT_EQ(level->tileCode(3, 2, 2), 1);
}

TEST_F(WorldTest, CellsOutsideTheMapAreSolid) {
  load(8, MapBuilder(10, 10));
  for (auto [col, row] : {std::pair{-1, 0}, {0, -1}, {500, 0}, {0, 500}})
    EXPECT_EQ(level->tileCode(col, row, 2), 0);
}

TEST_F(WorldTest, CheckpointTurnsOnlyOnTheFourthFrameOfEight) {
  MapBuilder map(10, 10);
  map.set(1, 1, 16);
  map.set(4, 7, 16);
  load(0, map);
  level->frameCount = 11;  // mod 8 is 3
  EXPECT_EQ(level->tileCode(7, 4, 0), 10);
  EXPECT_EQ(level->cell(7, 4), 16);
  EXPECT_EQ(level->checkpointAnim, 0);
  level->frameCount = 12;
  EXPECT_EQ(level->tileCode(7, 4, 5), 10);  // kind 5 does not touch
  EXPECT_EQ(level->cell(7, 4), 16);
  EXPECT_EQ(level->tileCode(7, 4, -33), 10);
  EXPECT_EQ(level->cell(7, 4), 17);
  EXPECT_EQ(level->checkpointAnim, 2);      // second entry of the list
  EXPECT_EQ(level->tileCode(7, 4, 0), 10);  // turning: no further effect
  EXPECT_EQ(level->cell(7, 4), 17);
}

// Gate column 28 / 32 32 / 36 in rows 5..8 of world 0.
class GateTest : public WorldTest {
 protected:
  void SetUp() override {
    MapBuilder map(12, 10);
    map.set(5, 4, 28);
    map.set(6, 4, 32);
    map.set(7, 4, 32);
    map.set(8, 4, 36);
    map.set(9, 4, 36);  // a second gate's bottom right below must not open
    map.set(4, 4, 20);
    load(0, map);
  }
  std::vector<int> column() const {
    std::vector<int> out;
    for (int row = 4; row <= 9; ++row) out.push_back(level->cell(4, row));
    return out;
  }
};

TEST_F(GateTest, OpensFromTopMiddleAndBottom) {
  const std::vector<int> opened = {20, 29, 33, 33, 37, 36};
  for (int probed = 5; probed <= 8; ++probed) {
    SetUp();
    SCOPED_TRACE(probed);
    EXPECT_EQ(level->tileCode(4, probed, 3), 12);
    EXPECT_EQ(column(), (std::vector<int>{20, 28, 32, 32, 36, 36}));
    EXPECT_EQ(level->tileCode(4, probed, probed % 2 ? 10 : 11), 12);
    EXPECT_EQ(column(), opened);
  }
}

TEST_F(GateTest, OpenedGateIsSolidAndDoesNotOpenAgain) {
  level->tileCode(4, 6, 10);
  EXPECT_EQ(level->tileCode(4, 6, 10), 0);
  EXPECT_EQ(column(), (std::vector<int>{20, 29, 33, 33, 37, 36}));
}

TEST_F(WorldTest, ComputerCellUnderAnUpdraftIsItsTop) {
  MapBuilder map(10, 10);
  map.set(3, 1, 28);  // updraft over 6
  map.set(4, 1, 6);
  map.set(4, 2, 6);  // empty over 6
  map.set(3, 3, 1);  // coin over 6
  map.set(4, 3, 6);
  map.set(0, 4, 6);   // top row: nothing above
  map.set(3, 5, 39);  // resting checkpoint over 6
  map.set(4, 5, 6);
  map.set(3, 6, 44);  // closed gate top over 6
  map.set(4, 6, 6);
  map.set(2, 7, 8);  // updraft over an unlisted cell over 6: two levels up
  map.set(3, 7, 6);
  map.set(4, 7, 6);
  load(8, map);
  EXPECT_EQ(level->tileCode(1, 4, 2), 16);
  EXPECT_EQ(level->tileCode(2, 4, 2), 0);
  EXPECT_EQ(level->tileCode(3, 4, 2), 0);
  EXPECT_EQ(level->cell(3, 3), 0);  // the coin above was collected
  EXPECT_EQ(level->tileCode(4, 0, 2), 0);
  level->frameCount = 4;
  EXPECT_EQ(level->tileCode(5, 4, 1), 0);
  EXPECT_EQ(level->cell(5, 3), 40);  // the checkpoint above turned
  EXPECT_EQ(level->checkpointAnim, 1);
  EXPECT_EQ(level->tileCode(6, 4, 10), 0);
  EXPECT_EQ(level->cell(6, 3), 45);  // the gate above opened
  EXPECT_EQ(level->tileCode(7, 3, 2), 16);
  EXPECT_EQ(level->tileCode(7, 4, 2), 0);  // above it is 16, not 8
}

TEST_F(WorldTest, EntityPassableMapsCodesByKind) {
  MapBuilder map(10, 10);
  map.set(1, 1, 32);  // rooftops one-way platform
  map.set(1, 2, 1);   // coin
  map.set(1, 3, 28);  // checkpoint
  map.set(1, 4, 53);  // slope
  map.set(1, 5, 4);   // half block
  map.set(1, 6, 22);  // exit door
  load(6, map);
  Entity entity;
  entity.level = level.get();
  EXPECT_EQ(entityPassable(entity, 1, 1, 5), 1);
  EXPECT_EQ(entityPassable(entity, 1, 1, 4), 1);
  EXPECT_EQ(entityPassable(entity, 1, 1, 7), 1);
  EXPECT_EQ(entityPassable(entity, 1, 1, 6), 0);
  EXPECT_EQ(entityPassable(entity, 2, 1, 0), 1);
  EXPECT_EQ(level->cell(2, 1), 0);  // entities asking with kinds 0..3 collect coins too
  EXPECT_EQ(entityPassable(entity, 3, 1, 0), 1);
  EXPECT_EQ(entityPassable(entity, 4, 1, 0), 0);
  EXPECT_EQ(entityPassable(entity, 5, 1, 0), 0);
  EXPECT_EQ(entityPassable(entity, 6, 1, 0), 1);
  EXPECT_EQ(entityPassable(entity, 0, 0, 0), 1);

  MapBuilder haunted(10, 10);
  haunted.set(1, 1, 30);
  load(7, haunted);
  EXPECT_EQ(entityPassable(entity, 1, 1, 42), 2);

  for (WorldId world : {12, 13, 14}) {
    level->world = world;
    EXPECT_EQ(entityPassable(entity, 0, 0, 0), 0);  // even where the store rule says free
  }
}

}  // namespace

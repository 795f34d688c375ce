// Level files the fuzzers turned up that once broke the game: each is
// loaded into a real level and play state and then played for a while.
#include <gtest/gtest.h>

#include <climits>

#include "player/player_rig.h"

namespace {

constexpr int kMapPixels = kMapSize * 32;

// A floor across a one-screen dirt map; the player starts on it.
MapBuilder floorMap() { return groundMap(15, 40, 14); }

struct BoothCase {
  int32_t kind, x, y;
  bool kept;
};

// Booths far outside the map made the player update's distance test
// overflow; kinds past 8 gave forms that do not exist.
TEST(MarkerFileCrashers, UnusableBoothsAreLeftOutAndTheRestKeptInOrder) {
  const BoothCase cases[] = {
      {2, INT_MIN + 6, 0, false}, {0, 64, INT_MAX, false}, {1, -1, 64, false},
      {3, kMapPixels, 64, false}, {9, 64, 64, false},      {INT_MAX, 64, 64, false},
      {-3, 64, 64, false},        {0, 96, 384, true},      {8, kMapPixels - 1, 0, true},
      {-2, 0, kMapPixels - 1, true},
  };
  std::vector<std::vector<int32_t>> booths;
  for (const BoothCase& c : cases) booths.push_back({c.kind, c.x, c.y});
  PlayerRig rig(floorMap());
  writeBytes(rig.dir.file("dirt.mwp"), markerBytes(booths));
  rig.level->loadMarkers(WorldDirt);

  int k = 0;
  for (const BoothCase& c : cases) {
    if (!c.kept) continue;
    ASSERT_LT(k, rig.level->markerCount);
    EXPECT_EQ(rig.level->markers[k].kind, c.kind);
    EXPECT_EQ(rig.level->markers[k].x, c.x);
    EXPECT_EQ(rig.level->markers[k].y, c.y);
    ++k;
  }
  EXPECT_EQ(rig.level->markerCount, k);
  rig.hold({DIK_RIGHT});
  for (int i = 0; i < 120; ++i) rig.frame();
}

// The first crasher as found: a two-booth file whose second booth lies near
// the most negative x.
TEST(MarkerFileCrashers, FirstCrasherPlaysOn) {
  const std::vector<uint8_t> crasher = {0x02, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0xc0,
                                        0x06, 0x00, 0x00, 0x80, 0x02, 0x00, 0xc0, 0x00,
                                        0x00, 0x00, 0x00, 0x00};
  PlayerRig rig(floorMap());
  writeBytes(rig.dir.file("dirt.mwp"), crasher);
  rig.level->loadMarkers(WorldDirt);
  EXPECT_EQ(rig.level->markerCount, 0);
  rig.hold({DIK_LEFT, DIK_SPACE});
  for (int i = 0; i < 60; ++i) rig.frame();
}

// Start points and entities at the ends of the int32 range overflowed the
// view arithmetic; they are moved to the map's edge.
TEST(PlacementFileCrashers, ExtremePositionsAreMovedInsideTheMap) {
  const int32_t extremes[][2] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
  for (const auto& start : extremes) {
    SCOPED_TRACE(testing::Message() << "start " << start[0] << ", " << start[1]);
    PlayerRig rig(floorMap(), WorldDirt,
                  placementBytes(start[0], start[1],
                                 {{0, INT_MIN, INT_MAX}, {1, INT_MAX, INT_MIN}, {3, 100, 100}}));
    EXPECT_EQ(rig.ps->entityCount, 3);
    EXPECT_GE(rig.ps->restartX, 0);
    EXPECT_LT(rig.ps->restartX, kMapPixels);
    EXPECT_GE(rig.ps->restartY, 0);
    EXPECT_LT(rig.ps->restartY, kMapPixels);
    for (int row = 0; row < 3; ++row) {
      const Entity& e = rig.ps->entities[row];
      const int64_t levelX = int64_t{e.x} + rig.level->scrollX;
      const int64_t levelY = int64_t{e.y} + rig.level->scrollY;
      EXPECT_TRUE(levelX >= 0 && levelX < kMapPixels) << "row " << row;
      EXPECT_TRUE(levelY >= 0 && levelY < kMapPixels) << "row " << row;
    }
    rig.hold({DIK_RIGHT, DIK_SPACE});
    for (int i = 0; i < 60; ++i) rig.frame();
    rig.ps->restartAfterDeath();
    for (int i = 0; i < 30; ++i) rig.frame();
  }
}

// A rival ball placed outside the room, ahead of other rows: its spawns
// raise the count past a row nobody had bound, which then walked without a
// level. Every row the count reaches must be bound.
TEST(PlacementFileCrashers, SpawnsPastTheFileCountMeetOnlyBoundRows) {
  PlayerRig rig(floorMap(), WorldDirt,
                placementBytes(64, 384, {{RivalBall, 384, 900}, {Walker, 384, 1200},
                                         {Walker, 384, 1250}}));
  int passes = 0;
  for (; passes < 6000 && rig.ps->entityCount < 6; ++passes) {
    rig.frame();
    rig.ps->lives = 3;
  }
  ASSERT_GE(rig.ps->entityCount, 6) << "the rival ball spawned too rarely for the test";
  for (int i = 0; i < 40; ++i) rig.frame();  // a dying empty row reads its level at 12
  for (int row = 0; row < rig.ps->entityCount; ++row)
    EXPECT_EQ(rig.ps->entities[row].level, rig.level.get()) << "row " << row;
}

}  // namespace

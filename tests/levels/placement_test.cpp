// What the shipped worlds place, measured over their compiled sources: enough
// creatures for their length, no pickup where the status display covers it, the
// store's floor climbing and the tree's loose branches carried.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hud/status_area.h"
#include "levels/level_source.h"
#include "platform/renderer.h"
#include "support/level_files.h"
#include "support/shipped_sources.h"
#include "world/level.h"
#include "world/start_view.h"
#include "world/tile_rules.h"
#include "world/worlds.h"

namespace {

std::vector<levelc::LevelSource> shippedWorlds() {
  std::vector<levelc::LevelSource> out;
  for (ShippedSource& s : shippedSources()) {
    EXPECT_TRUE(s.read && s.errors.empty()) << s.path;
    out.push_back(std::move(s.src));
  }
  EXPECT_EQ(int(out.size()), kWorldsWithFiles);
  return out;
}

// Balloons and bobbers are placed as entities but are things, not creatures.
constexpr int kBobber = 3, kBalloon = 7;
constexpr double kCreaturesPer100Columns = 6.0;

TEST(ShippedWorlds, EveryWorldHasEnoughCreaturesForItsLength) {
  for (const auto& src : shippedWorlds()) {
    int creatures = 0;
    for (const auto& e : src.entities) creatures += e.kind != kBobber && e.kind != kBalloon;
    double per100 = creatures * 100.0 / src.cols;
    EXPECT_GE(per100, kCreaturesPer100Columns)
        << src.file << ": " << creatures << " creatures over " << src.cols << " columns";
  }
}

// Where a world begins the view stands still until the player moves, so a coin or
// health the status display covers there is hidden outright.
TEST(ShippedWorlds, NoPickupStartsUnderTheStatusDisplay) {
  static_assert(kStatusLabelX < kStatusRight && kStatusBottom > 0);
  for (const auto& src : shippedWorlds()) {
    const int maxX = src.cols * 32 - kScreenWidth, maxY = src.rows * 32 - kScreenHeight;
    const int viewX = std::clamp(src.startX - kStartScreenX, 0, maxX);
    const int viewY = std::clamp(src.startY - kStartScreenY, 0, maxY);
    for (int row = 0; row < src.rows; ++row)
      for (int col = 0; col < src.cols; ++col) {
        int x = col * 32 - viewX, y = row * 32 - viewY;
        if (x + 32 <= kStatusLabelX || x >= kStatusRight || y + 32 <= 0 || y >= kStatusBottom)
          continue;
        int code = cellTileCode(src.world, src.cell(row, col), ProbeDown);
        EXPECT_FALSE(code == TileCoin || code == TileHealth)
            << src.file << ": a pickup at row " << row << ", column " << col;
      }
  }
}

// The top row of the ground standing on the map's bottom row in each column, or -1
// where it reaches the map's top (the building's walls).
std::vector<int> groundTops(const levelc::LevelSource& src) {
  std::vector<int> tops(src.cols, -1);
  for (int col = 0; col < src.cols; ++col) {
    int row = src.rows - 1;
    while (row > 0 && cellTileCode(src.world, src.cell(row - 1, col), ProbeDown) == TileSolid)
      --row;
    if (row > 0) tops[col] = row;
  }
  return tops;
}

// The shop's floor is not one level from door to door: somewhere it climbs in a
// stair of wide steps, each a row above the one before and room for the player
// to stand on, two steps up from the floor.
TEST(ShippedWorlds, TheStoresFloorClimbsInWideSteps) {
  constexpr int kWideStep = 6;
  for (const auto& src : shippedWorlds()) {
    if (src.world != WorldStore) continue;
    std::vector<int> tops = groundTops(src);
    const int floor = src.rows - 2;
    int best = 0, climbed = 0, runTop = -2, runWidth = 0;
    for (int col = 0; col <= src.cols; ++col) {
      int top = col < src.cols ? tops[col] : -2;
      if (top == runTop) {
        ++runWidth;
        continue;
      }
      if (runWidth >= kWideStep && runTop >= 0 && runTop == floor - climbed - 1) {
        climbed += 1;  // the step goes on up
      } else if (runWidth >= kWideStep && runTop == floor) {
        climbed = 0;
      } else {
        climbed = runTop == floor ? 0 : -1000;
      }
      best = std::max(best, climbed);
      runTop = top;
      runWidth = 1;
    }
    EXPECT_GE(best, 2) << "the store's floor rises " << best << " wide steps at most";
    return;
  }
  FAIL() << "no store source";
}

// In the tree, every branch that no trunk holds rests on a limb drawn behind it
// (42, free scenery) reaching down to wood below, so no slab of bark floats.
TEST(ShippedWorlds, EveryLooseBranchInTheTreeRestsOnALimb) {
  constexpr int kLimb = 42;
  for (const auto& src : shippedWorlds()) {
    if (src.world != WorldTree) continue;
    auto solid = [&](int r, int c) {
      return r >= 0 && r < src.rows && c >= 0 && c < src.cols &&
             cellTileCode(src.world, src.cell(r, c), ProbeDown) != TileFree &&
             cellTileCode(src.world, src.cell(r, c), ProbeDown) != TileCoin &&
             cellTileCode(src.world, src.cell(r, c), ProbeDown) != TileHealth &&
             cellTileCode(src.world, src.cell(r, c), ProbeDown) != TileCheckpoint &&
             cellTileCode(src.world, src.cell(r, c), ProbeDown) != TileExitDoor;
    };
    // Flood the wood from the map's border; what is left is loose.
    std::vector<int> mass(src.cells.size(), 0);
    std::vector<int> stack;
    auto seed = [&](int r, int c, int id) {
      if (!solid(r, c) || mass[r * src.cols + c] != 0) return;
      mass[r * src.cols + c] = id;
      stack.push_back(r * src.cols + c);
    };
    auto flood = [&](int id) {
      while (!stack.empty()) {
        int at = stack.back(), r = at / src.cols, c = at % src.cols;
        stack.pop_back();
        seed(r + 1, c, id), seed(r - 1, c, id), seed(r, c + 1, id), seed(r, c - 1, id);
      }
    };
    for (int r = 0; r < src.rows; ++r)
      for (int c = 0; c < src.cols; ++c)
        if (r == 0 || c == 0 || r == src.rows - 1 || c == src.cols - 1) seed(r, c, 1);
    flood(1);
    int loose = 0;
    for (int at = 0; at < int(mass.size()); ++at) {
      if (!solid(at / src.cols, at % src.cols) || mass[at] != 0) continue;
      int id = 2 + loose++;
      seed(at / src.cols, at % src.cols, id);
      flood(id);
      bool carried = false;
      for (int k = 0; k + src.cols < int(mass.size()); ++k)
        carried = carried || (mass[k] == id && src.cells[k + src.cols] == kLimb);
      EXPECT_TRUE(carried) << "a loose branch at row " << at / src.cols << ", column "
                           << at % src.cols << " rests on nothing";
    }
    EXPECT_GT(loose, 0);
    return;
  }
  FAIL() << "no tree source";
}

// The volcano teaches its lava before its creatures: the first two pits of lava
// met from the start hold no creature, so nothing is seen wading unharmed in lava
// before the player has learned that it burns.
TEST(ShippedWorlds, TheVolcanosFirstLavaPitsAreEmpty) {
  for (const auto& src : shippedWorlds()) {
    if (src.world != WorldVolcano) continue;
    auto lavaIn = [&](int col) {
      for (int row = 0; row < src.rows; ++row)
        if (cellTileCode(src.world, src.cell(row, col), ProbeDown) == TileLava) return true;
      return false;
    };
    int pits = 0, col = src.startX / 32;
    while (pits < 2 && col < src.cols) {
      if (!lavaIn(col)) {
        ++col;
        continue;
      }
      int from = col;
      while (col < src.cols && lavaIn(col)) ++col;
      ++pits;
      for (const auto& e : src.entities)
        EXPECT_FALSE(e.x / 32 >= from && e.x / 32 < col)
            << "a creature (kind " << e.kind << ") in lava pit " << pits << " at column "
            << e.x / 32;
    }
    EXPECT_EQ(pits, 2);
    return;
  }
  FAIL() << "no volcano source";
}

}  // namespace

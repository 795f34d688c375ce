// The player's tile probe: answers by tile code and the triggers it fires.
#include <cstdio>

#include "frontend/progress_file.h"
#include "platform/keys.h"
#include "world/worlds.h"
#include "world_fixture.h"

namespace {

class ProbeTest : public WorldTest {
 protected:
  // One cell of `value` at (row 2, col 3) of a 10 x 30 map of `world`.
  void oneCell(WorldId world, int value) {
    MapBuilder map(30, 10);
    map.set(2, 3, value);
    load(world, map);
    // Away from 0 on both axes, because a player at the top or left edge changes the answer of
    // some probes.
    play->x = 200;
    play->y = 200;
  }
  // The cell at row 2, column 3 starts at pixel (96, 64), so fx and fy are pixels inside it, from
  // 0 to 31.
  int probeCell(int fx, int fy, int kind) { return play->probeTile(96 + fx, 64 + fy, kind); }
};

TEST_F(ProbeTest, EdgesOfTheLevel) {
  load(0, MapBuilder(20, 10));  // 20 rows, 10 columns: everything free
  play->x = 100;
  play->y = 100;
  EXPECT_EQ(play->probeTile(-1, 40, 2), 0);
  EXPECT_EQ(play->probeTile(40, -1, 2), 0);
  EXPECT_EQ(play->probeTile(319, 40, 2), 1);
  // 10 columns end at pixel 320 and 20 rows at 640. Past the right side a probe is refused, while
  // below the map it is free.
  EXPECT_EQ(play->probeTile(320, 40, 2), 0);  // right of the map
  EXPECT_EQ(play->probeTile(40, 639, 2), 1);
  EXPECT_EQ(play->probeTile(40, 640, 2), 1);  // below the map
  play->y = 0;
  // The player's own position decides here, not the probed point. At y 0 the upward probe (kind 0)
  // is refused and the leftward one (kind 1) is not; once x is 0 too, kind 1 is refused and kind 3
  // stays free.
  EXPECT_EQ(play->probeTile(40, 40, 0), 0);  // the top of the screen
  EXPECT_EQ(play->probeTile(40, 40, 1), 1);
  play->x = 0;
  EXPECT_EQ(play->probeTile(40, 40, 1), 0);  // the left edge
  EXPECT_EQ(play->probeTile(40, 40, 3), 1);
}

struct ShapeCase {
  WorldId world;
  int value;
  // The pixel matters as much as the value. Slope 44 of world 0 is free at (31, 8), solid at (31,
  // 9) and free at (0, 31), so it rises to the right; 43 falls to the right. One-way platform 20
  // stops kinds 2 and -33 at fy 1 but lets kinds 0, 1 and 3 through, and at fy 2 kind 2 passes as
  // well.
  int fx, fy, kind;
  int answer;
};

// Rounded corners, slopes, half blocks, updraft tops, one-way platforms,
// closed gates and the kicker, by local pixel and probe kind.
// clang-format off
const ShapeCase kShapes[] = {
    {0, 2, 3, 2, 2, 1},     {0, 2, 3, 2, 5, 0},     {0, 2, 28, 2, 3, 1},
    {0, 2, 7, 0, -33, 1},   {0, 2, 8, 0, 2, 0},     {0, 2, 25, 0, 2, 1},
    {0, 2, 24, 0, 2, 0},    {0, 2, 3, 5, 2, 0},     {0, 2, 16, 16, 2, 0},
    {8, 3, 3, 2, 2, 1},     {8, 3, 10, 2, 0, 0},    {8, 2, 28, 2, 2, 1},
    {9, 32, 2, 2, 2, 1},    {0, 44, 31, 8, 2, 1},   {0, 44, 31, 9, 2, 0},
    {0, 44, 0, 31, 2, 1},   {0, 43, 0, 8, 2, 0},    {0, 43, 1, 8, 2, 1},
    {0, 43, 0, 31, 2, 0},  {6, 4, 10, 15, 2, 0},   {6, 4, 10, 16, 0, 1},
    {8, 6, 5, 1, 2, 1},     {8, 6, 5, 1, -1, 1},    {8, 6, 5, 2, 2, 0},
    {8, 6, 5, 1, 3, 0},     {0, 20, 5, 1, 2, 0},    {0, 20, 5, 1, -33, 0},
    {0, 20, 5, 1, 0, 1},    {0, 20, 5, 1, 1, 1},    {0, 20, 5, 1, 3, 1},
    {0, 20, 5, 2, 2, 1},    {0, 28, 10, 10, 3, 0},  {0, 28, 10, 10, 10, 12},
    {7, 30, 10, 10, 2, 0},  {7, 30, 10, 10, 3, 0},  {0, 0, 10, 10, 2, 1},
};
// clang-format on

TEST_F(ProbeTest, ShapesOfCells) {
  for (const ShapeCase& c : kShapes) {
    // The map is loaded anew for each case, because a probe can change it: kind 10 opens the gate
    // 28.
    oneCell(c.world, c.value);
    if (c.world == 8 && c.value == 6) level->cellRef(3, 1) = 28;  // an updraft above
    SCOPED_TRACE(::testing::Message() << "world " << c.world << " value " << c.value << " at ("
                                      << c.fx << ", " << c.fy << ") kind " << c.kind);
    EXPECT_EQ(probeCell(c.fx, c.fy, c.kind), c.answer);
  }
}

TEST_F(ProbeTest, CoinsCountAndTheHundredthGivesALife) {
  oneCell(0, 1);
  play->coins = 98;
  play->lives = 3;
  EXPECT_EQ(probeCell(10, 10, 5), 1);  // kind 5 does not collect
  EXPECT_EQ(play->coins, 98);
  EXPECT_EQ(probeCell(10, 10, 2), 1);
  EXPECT_EQ(play->coins, 99);
  EXPECT_EQ(level->cell(3, 2), 0);
  // The first coin was cleared to 0, so another is placed, this time as its other face, 11. The
  // step from 99 to 100 sets coins to 0 and adds a life.
  level->cellRef(3, 2) = 11;
  EXPECT_EQ(probeCell(10, 10, 1), 1);
  EXPECT_EQ(play->coins, 0);
  EXPECT_EQ(play->lives, 4);
  EXPECT_EQ(sounds(), (std::vector<int>{1, 1}));
}

TEST_F(ProbeTest, HealthIsTakenOnlyWhenMissing) {
  oneCell(0, 7);
  play->health = 4;
  EXPECT_EQ(probeCell(10, 10, 2), 1);
  EXPECT_EQ(level->cell(3, 2), 7);
  play->health = 3;
  // A pixel in the rounded corner is free before the cell's content counts, so the 7 stays
  // although a point of health is missing.
  EXPECT_EQ(probeCell(2, 2, 2), 1);  // inside the rounded corner nothing is taken
  EXPECT_EQ(probeCell(10, 10, 5), 1);
  EXPECT_EQ(level->cell(3, 2), 7);
  EXPECT_EQ(probeCell(10, 10, 0), 1);
  EXPECT_EQ(level->cell(3, 2), 0);
  EXPECT_EQ(play->health, 4);
  EXPECT_EQ(sounds(), (std::vector<int>{1}));
}

struct HazardCase {
  WorldId world;
  int value, kind, form, hurtTimer, health;
  int answer;
  std::vector<int> sounds;
  int healthAfter;  // hurtPlayer takes one point unless its own timer runs
};

// Value 4 of world 3 lets the player pass and takes a point for kind 2 in form 0: sound 5, health
// 4 to 3. Forms 1 and 7, a running hurtTimer, health 0 or kind 5 prevent that. Form 7 gives no
// protection in world 8, nor form 1 in world 9. Value 3 of world 5 hurts kind 1 but not kind 0.
TEST_F(ProbeTest, HazardsSoundAndHurtByKindFormAndTimer) {
  // clang-format off
  const HazardCase cases[] = {
      {3, 4, 2, 0, 0, 4, 1, {5}, 3},   {3, 4, 2, 1, 0, 4, 1, {}, 4},   {3, 4, 2, 7, 0, 4, 1, {}, 4},
      {3, 4, 5, 0, 0, 4, 1, {}, 4},    {3, 4, 2, 0, 10, 4, 1, {}, 4},  {3, 4, 2, 0, 0, 0, 1, {}, 0},
      {9, 32, 2, 1, 0, 4, 0, {5}, 3},  {9, 32, 10, 0, 0, 4, 0, {}, 4}, {8, 2, 3, 7, 0, 4, 1, {0}, 3},
      {8, 2, 11, 0, 0, 4, 1, {}, 4},   {5, 3, 1, 0, 0, 2, 0, {5}, 1},  {5, 3, 0, 0, 0, 2, 0, {}, 2},
  };
  // clang-format on
  for (const HazardCase& c : cases) {
    oneCell(c.world, c.value);
    play->form = c.form;
    play->hurtTimer = c.hurtTimer;
    play->health = c.health;
    bank.clearStarted();
    SCOPED_TRACE(::testing::Message() << "world " << c.world << " value " << c.value << " kind "
                                      << c.kind << " form " << c.form);
    EXPECT_EQ(probeCell(12, 12, c.kind), c.answer);
    EXPECT_EQ(sounds(), c.sounds);
    EXPECT_EQ(play->health, c.healthAfter);
  }
}

TEST_F(ProbeTest, TransformerTurnsThePlayerGlowing) {
  oneCell(3, 8);
  EXPECT_EQ(probeCell(12, 12, 5), 1);
  EXPECT_EQ(level->cell(3, 2), 8);
  EXPECT_EQ(probeCell(12, 12, 3), 1);
  EXPECT_EQ(play->form, 1);
  EXPECT_EQ(level->cell(3, 2), 0);  // used up
  EXPECT_EQ(sounds(), (std::vector<int>{4}));
}

TEST_F(ProbeTest, UpdraftLiftsOnlyDownwardProbes) {
  oneCell(8, 28);
  play->vy = 2.0f;
  EXPECT_EQ(probeCell(12, 12, 3), 1);
  EXPECT_EQ(play->inLift, 0);
  EXPECT_EQ(play->vy, 2.0f);
  EXPECT_EQ(probeCell(12, 12, 2), 1);
  EXPECT_EQ(play->lift, 0.00045f);
  // The first probe raises the lift from 0 to 0.00045 and takes it off vy. The sum is made in
  // double and then stored as float, and an exact comparison has to repeat those steps; the second
  // lift below is built the same way.
  EXPECT_EQ(play->vy, static_cast<float>(2.0 - static_cast<double>(0.00045f)));
  EXPECT_EQ(play->inLift, 1);
  EXPECT_EQ(probeCell(12, 12, 2), 1);
  const float lift2 = static_cast<float>(static_cast<double>(0.00045f) + 0.00045);
  EXPECT_EQ(play->lift, lift2);
}

TEST_F(ProbeTest, CheckpointSetsTheRestartPointForAnyKind) {
  oneCell(2, 29);
  level->scrollX = 64;
  level->scrollY = 32;
  play->x = 40;  // the restart point is the player's, not the probed point
  play->y = 20;
  play->frame = 9;
  EXPECT_EQ(probeCell(12, 12, 42), 1);
  // Scroll plus the player's screen position: 64 + 40 = 104 across and 32 + 20 = 52 down.
  EXPECT_EQ(play->restartX, 104);
  EXPECT_EQ(play->restartY, 52);
  EXPECT_EQ(play->restartFacing, 1);
  play->frame = 7;
  probeCell(12, 12, 2);
  EXPECT_EQ(play->restartFacing, 0);
}

TEST_F(ProbeTest, KickerStartsBalloonsBesideIt) {
  oneCell(7, 30);  // kicker at level (96, 64)
  level->scrollX = 32;
  level->scrollY = 0;
  play->entityCount = 4;
  // With scrollX 32 the kicker stands at screen (64, 64). The balloons one cell to either side, at
  // x 96 and 32, start; x 128 is two cells away, and the last balloon is one row lower.
  const int xs[4] = {96, 32, 128, 32};  // screen x: right of it, left of it, two off
  const int ys[4] = {64, 64, 64, 96};
  for (int k = 0; k < 4; ++k) {
    play->entities[k].kind = 7;
    play->entities[k].x = xs[k];
    play->entities[k].y = ys[k];
    play->entities[k].active = 0;
  }
  play->entities[4] = play->entities[0];  // beyond entityCount: never touched
  EXPECT_EQ(probeCell(10, 10, 3), 0);
  EXPECT_EQ(play->entities[0].active, 0);
  EXPECT_EQ(probeCell(10, 10, 2), 0);
  EXPECT_EQ(play->entities[0].active, 1);
  EXPECT_EQ(play->entities[1].active, 1);
  EXPECT_EQ(play->entities[2].active, 0);
  EXPECT_EQ(play->entities[3].active, 0);
  EXPECT_EQ(play->entities[4].active, 0);
}

// The exit door of world 0 at (row 4, col 3); the player's point
// (x + 7, y + 7) decides.
class ExitDoorTest : public ProbeTest {
 protected:
  // Tests call this again between cases to get back the door's map and the held Up key after a
  // probe has left the world.
  void SetUp() override {
    system.tickStep = 50;  // the loading picture's hold passes quickly
    // Every world has a tile map for a door to lead to.
    for (int w = 1; w < kWorldsWithFiles; ++w) writeMap(worldFileName(w), MapBuilder(30, 10));
    MapBuilder map(30, 10);
    map.set(4, 3, 3);
    load(0, map);
    level->scrollX = level->scrollY = 0;
    holdUp(true);
  }
  void holdUp(bool held) {
    if (held)
      keyboard.press(DIK_UP);
    else
      keyboard.release(DIK_UP);
    // Pressing and releasing change the fake device; the input object sees the key after this
    // poll.
    input.pollKeyboard();  // as the player update does each frame
  }
  int touchDoorFrom(int px, int py) {
    play->x = px - 7;
    play->y = py - 7;
    // The probed pixel lies in the door's cell, x 96 to 127 and y 128 to 159, in each case, so the
    // player's point alone makes the difference.
    return play->probeTile(100, 140, 1);
  }
};

TEST_F(ExitDoorTest, OnlyTakenFromItsWindowWithUpHeld) {
  struct {
    int px, py;
    // The window is 15 pixels wide, x 96 to 110, with y 128 to 142 in the door's row or 96 to 110
    // in the row above. At x 95 or 111 or y 143 the door is not taken, nor from the row below
    // (160) or two rows above (64).
    bool leaves;
  } const cases[] = {
      {96, 128, true},  {110, 142, true}, {96, 96, true},    {110, 110, true}, {111, 128, false},
      {96, 143, false}, {95, 128, false}, {128, 128, false}, {96, 160, false}, {96, 64, false},
  };
  for (const auto& c : cases) {
    SetUp();
    level->world = 0;
    SCOPED_TRACE(::testing::Message() << "point (" << c.px << ", " << c.py << ")");
    EXPECT_EQ(touchDoorFrom(c.px, c.py), 1);
    EXPECT_EQ(level->world, c.leaves ? 1 : 0);
  }
  SetUp();
  holdUp(false);
  EXPECT_EQ(touchDoorFrom(96, 128), 1);
  EXPECT_EQ(level->world, 0);
  holdUp(true);
  EXPECT_EQ(play->probeTile(100, 140, 4), 1);  // kind 4 never leaves
  EXPECT_EQ(level->world, 0);
}

TEST_F(ExitDoorTest, LeavingResetsThePlayerAndRecordsTheNewWorld) {
  ProgressTable table = {};
  ASSERT_TRUE(writeProgressFile(system.paths.saveDir, table));
  play->slot = 2;
  play->lives = 5;
  play->coins = 17;
  play->vx = 3;
  play->vy = -2;
  play->lift = 0.5f;
  play->inLift = 1;
  play->subState = 2;
  play->stepCount = 9;
  play->form = 3;
  play->previousForm = 2;
  play->health = 1;
  touchDoorFrom(100, 130);
  EXPECT_EQ(level->world, 1);
  EXPECT_EQ(play->vx, 0);
  EXPECT_EQ(play->vy, 0);
  EXPECT_EQ(play->lift, 0);
  EXPECT_EQ(play->inLift, 0);
  EXPECT_EQ(play->subState, 0);
  EXPECT_EQ(play->stepCount, 0);
  EXPECT_EQ(play->form, 0);
  EXPECT_EQ(play->previousForm, 0);
  // Health goes back to 4, while lives and coins are carried over and saved with the new world.
  EXPECT_EQ(play->health, 4);
  ASSERT_EQ(readProgressFile(system.paths.saveDir, &table), ProgressRead::Complete);
  EXPECT_EQ(table.world[2], 1);
  EXPECT_EQ(table.lives[2], 5);
  EXPECT_EQ(table.coins[2], 17);
}

// A door to a world without files says why and goes back to the title; the
// slot keeps the world reached, and the game is over for Resume.
TEST_F(ExitDoorTest, ADoorToAWorldWithoutFilesGoesBackToTheTitle) {
  ProgressTable table = {};
  ASSERT_TRUE(writeProgressFile(system.paths.saveDir, table));
  std::remove(dir.file("tree.mwl").c_str());
  play->slot = 1;
  play->lives = 4;
  touchDoorFrom(100, 130);
  EXPECT_EQ(level->world, 0) << "the tree world is not entered";
  EXPECT_EQ(mode, ModeBackToTitle);
  EXPECT_EQ(play->gameEnded, 1);
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0].rfind("Error: world 1 (tree) has no level files", 0), 0u)
      << system.messages[0];
  ASSERT_EQ(readProgressFile(system.paths.saveDir, &table), ProgressRead::Complete);
  EXPECT_EQ(table.world[1], 1);
  EXPECT_EQ(table.lives[1], 4);
}

TEST_F(ExitDoorTest, WorldsFiveAndElevenAreSkipped) {
  const std::pair<WorldId, WorldId> cases[] = {{0, 1},  {3, 4},   {4, 6},  {5, 6},
                                               {9, 10}, {10, 12}, {11, 12}};
  for (auto [from, to] : cases) {
    SetUp();
    // Worlds 5 and 11 are passed over as targets, 4 to 6 and 10 to 12, but a player already in one
    // of them moves on to the same 6 or 12.
    level->world = from;
    SCOPED_TRACE(from);
    play->leaveWorld();
    EXPECT_EQ(level->world, to);
    EXPECT_EQ(mode, 0);
  }
}

TEST_F(ExitDoorTest, TheRoomAndTheCorridorLeadToTheEnding) {
  for (WorldId from : {12, 13}) {
    // The first pass changes the world, the mode and the entity's kind, so all three are set again
    // for the second.
    level->world = from;
    mode = 0;
    play->entities[0].kind = 18;
    play->leaveWorld();
    EXPECT_EQ(level->world, 11);
    EXPECT_EQ(mode, 10);
    EXPECT_EQ(play->entities[0].kind, 17);
  }
}

}  // namespace

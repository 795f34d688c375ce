// Level drawing: backdrop grid, static and animated passes, the map changes
// drawing makes (gates, checkpoints), music keep-alive and booths.
#include <algorithm>

#include "world_fixture.h"

namespace {

constexpr TextureSlot kBackdrop = 1;
constexpr TextureSlot kSheet = 2;
constexpr TextureSlot kBooth = 3;

class DrawTest : public WorldTest {
 protected:
  DrawTest() {
    level->backdrop = kBackdrop;
    level->tileSheet = kSheet;
    level->backdropWidth = 128;
    level->backdropHeight = 128;
  }
  void draw(int framesBefore) {
    level->frameCount = framesBefore;  // levelTick adds one first
    sprites.calls.clear();
    level->drawLevel();
  }
  std::vector<SpriteCall> callsOf(TextureSlot slot) const {
    std::vector<SpriteCall> out;
    for (const SpriteCall& c : sprites.calls)
      if (c.slot == slot) out.push_back(c);
    return out;
  }
  // Tile drawn at the cell's place this frame, or -1 when none.
  int tileAt(int row, int col) const {
    for (const SpriteCall& c : sprites.calls)
      if (c.slot == kSheet && c.x == col * 32 - level->scrollX && c.y == row * 32 - level->scrollY)
        return c.frame;
    return -1;
  }
};

TEST_F(DrawTest, BackdropMovesAtHalfTheScroll) {
  load(0, MapBuilder(100, 100));
  struct {
    int scrollX, scrollY, width, height;
    std::vector<int> xs, ys;
    // clang-format off
  } const cases[] = {
      {0, 0, 128, 128, {-128, 0, 128, 256, 384, 512}, {-128, 0, 128, 256, 384}},
      {100, 0, 128, 128, {-50, 78, 206, 334, 462, 590}, {-128, 0, 128, 256, 384}},
      {101, 30, 128, 128, {-51, 77, 205, 333, 461, 589}, {-15, 113, 241, 369}},
      {0, 256, 640, 480, {-640, 0}, {-128, 352}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scroll " << c.scrollX << ", " << c.scrollY);
    level->scrollX = c.scrollX;
    level->scrollY = c.scrollY;
    level->backdropWidth = c.width;
    level->backdropHeight = c.height;
    draw(0);
    std::vector<int> xs, ys;
    for (const SpriteCall& s : callsOf(kBackdrop)) {
      if (s.y == c.ys[0]) xs.push_back(s.x);
      if (s.x == c.xs[0]) ys.push_back(s.y);
      EXPECT_EQ(s.width, c.width);
      EXPECT_EQ(s.height, c.height);
      EXPECT_EQ(s.frame, 0);
    }
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(ys, c.ys);
    EXPECT_EQ(callsOf(kBackdrop).size(), c.xs.size() * c.ys.size());
  }
}

TEST_F(DrawTest, StaticPassDrawsTheVisibleCellsLeftToItsWorld) {
  MapBuilder map(40, 40);
  map.set(3, 4, 5);
  map.set(3, 5, 1);    // coin: left to the animated pass
  map.set(3, 6, 4);    // volcano lava: left to the animated pass there
  map.set(3, 7, -56);  // no picture on the sheet
  map.set(1, 1, 9);    // above and left of the view
  map.set(1, 2, 9);    // first visible column and row
  map.set(16, 22, 9);  // last visible row and column
  map.set(17, 22, 9);  // one row too far
  map.set(16, 23, 9);  // one column too far
  load(0, map);
  level->scrollX = 64 + 5;
  level->scrollY = 32 + 7;
  draw(3);
  EXPECT_EQ(tileAt(3, 4), 5);
  EXPECT_EQ(tileAt(3, 5), 11);  // drawn by the animated pass, flipped
  EXPECT_EQ(tileAt(3, 6), 4);
  EXPECT_EQ(tileAt(3, 7), -1);
  EXPECT_EQ(tileAt(1, 1), -1);
  EXPECT_EQ(tileAt(1, 2), 9);
  EXPECT_EQ(tileAt(16, 22), 9);
  EXPECT_EQ(tileAt(17, 22), -1);
  EXPECT_EQ(tileAt(16, 23), -1);
  for (const SpriteCall& s : callsOf(kSheet)) {
    EXPECT_EQ(s.framesPerRow, 4);
    EXPECT_EQ(s.width, 32);
    EXPECT_EQ(s.height, 32);
    EXPECT_EQ(s.colour, 0xFFFFFFFFu);
  }

  struct {
    WorldId world;
    int value;
    bool drawnStatically;
    // clang-format off
  } const skips[] = {
      {3, 4, false},  {3, 27, false}, {3, 9, false},   {3, 36, true},  {8, 34, false},
      {8, 27, true},  {8, 44, true},  {10, 1, true},   {10, 11, true}, {11, 28, false},
      {11, 60, false}, {11, 53, true}, {12, 1, false}, {12, 28, true}, {7, 8, true},
  };
  // clang-format on
  for (const auto& s : skips) {
    SCOPED_TRACE(::testing::Message() << "world " << s.world << " value " << s.value);
    MapBuilder one(20, 30);
    one.set(5, 5, s.value);
    load(s.world == 12 ? 10 : s.world, one);
    level->world = s.world;
    level->animRow[0] = -1;  // static pass only
    level->scrollX = level->scrollY = 0;
    draw(8);
    EXPECT_EQ(tileAt(5, 5), s.drawnStatically ? s.value : -1);
  }
}

// The ending switches the world to the store-again one inside the pass that
// still draws the corridor: that frame must keep the corridor's whole floor,
// while the store-again world played for itself keeps its own tables.
TEST_F(DrawTest, TheEndingsFirstFrameKeepsTheCorridorFloorWhole) {
  MapBuilder floor(40, 20);
  for (int col = 0; col < 40; ++col) floor.set(14, col, col % 2 == 0 ? 28 : 32);
  load(10, floor);
  level->animRow[0] = -1;
  level->world = WorldCorridor;
  draw(0);
  EXPECT_EQ(tileAt(14, 0), 28);
  level->world = WorldStoreAgain;  // what the exit or the rival's end does
  draw(1);
  EXPECT_EQ(tileAt(14, 0), 28);
  EXPECT_EQ(tileAt(14, 1), 32);

  load(11, floor);  // come to from anywhere else, its own tables hold
  level->animRow[0] = -1;
  level->world = WorldStore;
  draw(0);
  level->world = WorldStoreAgain;
  draw(1);
  EXPECT_EQ(tileAt(14, 0), -1);
  EXPECT_EQ(tileAt(14, 1), 32);
}

TEST_F(DrawTest, AnimatedCellsAreDrawnInsideTheirWindow) {
  MapBuilder map(60, 60);
  for (int col : {1, 2, 23, 24}) map.set(10, col, 11);
  for (int row : {2, 3, 19, 20}) map.set(row, 10, 11);
  load(0, map);
  level->scrollX = 64;
  level->scrollY = 96;  // rows 3..19 and columns 2..23 are in the window
  draw(8);
  EXPECT_EQ(tileAt(10, 1), -1);
  EXPECT_EQ(tileAt(10, 2), 11);
  EXPECT_EQ(tileAt(10, 23), 11);
  EXPECT_EQ(tileAt(10, 24), -1);
  EXPECT_EQ(tileAt(2, 10), -1);
  EXPECT_EQ(tileAt(3, 10), 11);
  EXPECT_EQ(tileAt(19, 10), 11);
  EXPECT_EQ(tileAt(20, 10), -1);

  // A coin in column 0 or row 0, partly on screen while the view is
  // scrolled by less than a cell, is drawn like any other.
  const struct {
    int scrollX, scrollY, row, col;
  } edges[] = {{16, 0, 5, 0}, {1, 0, 5, 0}, {31, 0, 5, 0}, {0, 0, 5, 0},
               {0, 16, 0, 5}, {0, 1, 0, 5}, {0, 31, 0, 5}};
  for (const auto& e : edges) {
    SCOPED_TRACE(testing::Message() << e.scrollX << "," << e.scrollY);
    level->scrollX = e.scrollX;
    level->scrollY = e.scrollY;
    level->cellRef(e.col, e.row) = 1;
    level->animRow[0] = e.row;
    level->animCol[0] = e.col;
    level->animRow[1] = -1;
    draw(8);
    EXPECT_EQ(tileAt(e.row, e.col), 1);
  }
  level->scrollX = 32;  // column 0 now wholly off screen
  level->scrollY = 0;
  level->animRow[0] = 5;
  level->animCol[0] = 0;
  draw(8);
  EXPECT_EQ(tileAt(5, 0), -1);
}

TEST_F(DrawTest, CoinsAndRingsTurnWithTheFrameCount) {
  struct {
    WorldId world;
    int value;
    int frameAfterTick;
    int shown;
  } const cases[] = {
      {0, 1, 0, 11},   {0, 1, 7, 11}, {0, 1, 8, 1},   {0, 1, 15, 1}, {0, 11, 3, 1},
      {0, 11, 12, 11}, {3, 4, 0, 23}, {3, 27, 7, 4},  {3, 4, 40, 4}, {3, 27, 47, 27},
      {3, 24, 8, 26},  {3, 8, 0, 9},  {3, 9, 16, 8},  {3, 8, 8, 8},  {3, 9, 40, 9},
      {8, 8, 0, 28},   {8, 34, 0, 8}, {8, 8, 24, 8},  {8, 9, 8, 31}, {8, 35, 16, 31},
      {8, 27, 0, -1},  {7, 8, 0, -1}, {3, 36, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "world " << c.world << " value " << c.value << " frame " << c.frameAfterTick);
    MapBuilder map(20, 30);
    map.set(4, 4, c.value);
    load(c.world, map);
    level->scrollX = level->scrollY = 0;
    ASSERT_EQ(level->animRow[0], 4);
    level->animRow[1] = -1;
    draw(c.frameAfterTick - 1);
    // A value the animated pass leaves alone may still come from the static pass.
    const bool staticToo = !(c.shown >= 0);
    std::vector<int> frames;
    for (const SpriteCall& s : callsOf(kSheet)) frames.push_back(s.frame);
    if (staticToo)
      EXPECT_EQ(frames, std::vector<int>{c.value});
    else
      EXPECT_EQ(frames, std::vector<int>{c.shown});
  }
}

TEST_F(DrawTest, OpenedGatesMoveOnEveryEighthFrameEvenOffScreen) {
  MapBuilder map(20, 200);
  map.set(5, 150, 28);
  map.set(6, 150, 32);
  map.set(7, 150, 32);
  map.set(8, 150, 36);
  load(0, map);
  level->tileCode(150, 6, 10);
  auto column = [&] {
    return std::vector<int>{level->cell(150, 5), level->cell(150, 6), level->cell(150, 7),
                            level->cell(150, 8)};
  };
  ASSERT_EQ(column(), (std::vector<int>{29, 33, 33, 37}));
  for (int before = 8; before < 15; ++before) {
    draw(before);
    EXPECT_EQ(column(), (std::vector<int>{29, 33, 33, 37}));
  }
  draw(15);
  EXPECT_EQ(column(), (std::vector<int>{30, 0, 0, 38}));
  EXPECT_EQ(level->tileCode(150, 5, 2), 1);  // free stubs at both ends
  EXPECT_EQ(level->tileCode(150, 8, 2), 1);
  draw(23);
  EXPECT_EQ(column(), (std::vector<int>{30, 0, 0, 38}));

  // Other worlds use their own codes: haunted 9 / 18 / 14.
  MapBuilder haunted(20, 30);
  haunted.set(2, 3, 8);
  haunted.set(3, 3, 17);
  haunted.set(4, 3, 13);
  load(7, haunted);
  level->tileCode(3, 4, 11);
  draw(7);
  EXPECT_EQ(level->cell(3, 2), 10);
  EXPECT_EQ(level->cell(3, 3), 0);
  EXPECT_EQ(level->cell(3, 4), 15);
}

TEST_F(DrawTest, TouchedCheckpointTurnsAndRestsTwelveFramesLater) {
  MapBuilder map(20, 30);
  map.set(3, 3, 28);
  map.set(9, 9, 28);
  load(6, map);
  level->frameCount = 4;
  level->tileCode(9, 9, 2);
  ASSERT_EQ(level->checkpointAnim, 2);
  std::vector<int> shown;
  for (int frame = 4; frame < 17; ++frame) {
    draw(frame);
    shown.push_back(level->cell(9, 9));
  }
  // Frames 5..16 after the touch at frame 4.
  const std::vector<int> expected = {29, 29, 29, 30, 30, 30, 30, 31, 31, 31, 31, 28, 28};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(level->checkpointAnim, 0);
  EXPECT_EQ(level->cell(3, 3), 28);
}

TEST_F(DrawTest, MusicIsRestartedWhenItStops) {
  struct Log : MusicOutput {
    std::vector<int> played;
    bool open() override { return true; }
    bool load(int, const char*) override { return true; }
    void play(int t) override { played.push_back(t); }
    void stop() override {}
    void unloadAll() override {}
  } log;
  music.output = &log;
  for (int t = 0; t < 14; ++t) {
    music.tracks[t].loaded = 1;
    music.tracks[t].state = 1;
    music.tracks[t].lengthMs = 1000;
  }
  load(4, MapBuilder(20, 30));
  music.playMusic(5);
  draw(0);
  EXPECT_EQ(log.played, std::vector<int>{5});  // still playing
  system.now += 2000;
  draw(1);
  EXPECT_EQ(log.played, (std::vector<int>{5, 5}));
  level->world = WorldStoreAgain;  // the completed game watches the title track
  draw(2);
  EXPECT_EQ(log.played, (std::vector<int>{5, 5, 0}));
}

TEST_F(DrawTest, BoothsShowBothHalvesOnlyWhileIdle) {
  load(0, MapBuilder(20, 30));
  level->markerCount = 1;
  level->markers[0].init(0, 300, 200, &host);
  level->markers[0].picture = kBooth;
  level->scrollX = 100;
  draw(0);
  auto booth = callsOf(kBooth);
  ASSERT_EQ(booth.size(), 2u);
  EXPECT_EQ(booth[0].x, 200);
  EXPECT_EQ(booth[0].y, 200);
  EXPECT_EQ(booth[0].frame, 0);
  EXPECT_EQ(booth[1].x, 168);
  EXPECT_EQ(booth[1].frame, 1);
  for (const SpriteCall& s : booth) {
    EXPECT_EQ(s.framesPerRow, 7);
    EXPECT_EQ(s.width, 32);
    EXPECT_EQ(s.height, 64);
  }
  // Booths come after every tile.
  EXPECT_EQ(sprites.calls.back().slot, kBooth);

  LevelMarker& m = level->markers[0];
  for (int call = 1; call <= 40; ++call) m.operateMarker();
  EXPECT_EQ(m.open, 1);
  EXPECT_EQ(m.timer, 39);
  draw(1);
  EXPECT_EQ(callsOf(kBooth).size(), 1u);
  m.frame = 5;  // the HUD's booth animation moves the frame
  m.operateMarker();
  EXPECT_EQ(m.open, 0);
  EXPECT_EQ(m.timer, -1);
  EXPECT_EQ(m.frame, 0);
  draw(2);
  EXPECT_EQ(callsOf(kBooth).size(), 2u);
}

TEST(BoothTable, PicturesAndFormsByKind) {
  const int kinds[] = {0, 1, 2, 3, 4, 7};
  const int pictures[] = {141, 142, 143, 218, 218, 218};
  const int forms[] = {2, 3, 4, 0, 6, 9};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(boothPicture(kinds[i]), pictures[i]);
    EXPECT_EQ(boothForm(kinds[i]), forms[i]);
  }
}

}  // namespace

// Tile map and marker files: what is read, the collected lists, the room and
// corridor built in code, and files that are missing, short or out of range.
#include <cstdio>

#include "world_fixture.h"

namespace {

// The pairs are (row, column), the reverse of the argument order of cell(). The walk ends at the
// first -1 in animRow, and the capacity is tested first, so a list without an end mark is not read
// past its array.
std::vector<std::pair<int, int>> animatedCells(const Level& level) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < kAnimCapacity && level.animRow[i] != -1; ++i)
    out.push_back({level.animRow[i], level.animCol[i]});
  return out;
}

std::vector<std::pair<int, int>> checkpointCells(const Level& level) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < kCheckpointCapacity && level.checkpointRow[i] != -1; ++i)
    out.push_back({level.checkpointRow[i], level.checkpointCol[i]});
  return out;
}

// Captures what a call writes to stderr.
class StderrCapture {
 public:
  // Capturing starts on construction and ends when text() is called. GoogleTest allows one stderr
  // capture at a time, so a loop that makes a new object in each pass has to call text() in each
  // pass.
  StderrCapture() { ::testing::internal::CaptureStderr(); }
  std::string text() { return ::testing::internal::GetCapturedStderr(); }
};

int countLines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

using LevelFileTest = WorldTest;

TEST_F(LevelFileTest, CellsAndScrollLimitsComeFromTheFile) {
  // MapBuilder takes rows, then columns. 15 x 20 cells of 32 pixels are 640 pixels wide and 480
  // high, the size of the view, so neither axis can scroll.
  MapBuilder map(15, 20);
  map.set(0, 0, 5);
  map.set(14, 19, 9);
  map.set(3, 7, -56);  // a byte of 200
  load(0, map);
  EXPECT_EQ(level->maxScrollX, 0);
  EXPECT_EQ(level->maxScrollY, 0);
  EXPECT_EQ(level->cell(0, 0), 5);
  EXPECT_EQ(level->cell(19, 14), 9);
  EXPECT_EQ(level->cell(7, 3), -56);
  EXPECT_EQ(level->cell(20, 0), 0);  // outside the file's columns
  EXPECT_TRUE(animatedCells(*level).empty());

  load(0, MapBuilder(500, 500));
  // A limit is the map's size less the view's: 500 * 32 - 640 = 15360 across and 500 * 32 - 480 =
  // 15520 down. A map smaller than the view is not held at 0, so 10 columns below give 320 - 640 =
  // -320.
  EXPECT_EQ(level->maxScrollX, 15360);
  EXPECT_EQ(level->maxScrollY, 15520);
  load(0, MapBuilder(3, 10));
  EXPECT_EQ(level->maxScrollX, -320);
  EXPECT_EQ(level->maxScrollY, -384);
}

TEST_F(LevelFileTest, ListsCollectTheWorldsValuesInReadingOrder) {
  MapBuilder map(10, 10);
  map.set(1, 5, 23);  // lava
  map.set(1, 2, 1);   // coin, read before the lava
  map.set(2, 0, 36);  // gate top
  map.set(4, 4, 32);  // checkpoint
  map.set(5, 5, 33);  // a turning checkpoint is not collected
  map.set(6, 6, 2);   // plain solid
  load(3, map);
  // The scan goes row by row and from left to right, so (1, 2) comes before (1, 5) although it was
  // set later.
  EXPECT_EQ(animatedCells(*level), (std::vector<std::pair<int, int>>{{1, 2}, {1, 5}, {2, 0}}));
  EXPECT_EQ(checkpointCells(*level), (std::vector<std::pair<int, int>>{{4, 4}}));

  for (WorldId store : {10, 11}) {  // the store collects nothing
    load(store, map);
    EXPECT_TRUE(animatedCells(*level).empty());
    EXPECT_TRUE(checkpointCells(*level).empty());
  }
}

TEST_F(LevelFileTest, TheRoomIsBuiltAndTheCorridorKeepsIt) {
  MapBuilder junk(30, 30);
  junk.fillRow(3, 7);
  load(0, junk);
  level->world = WorldRoom;
  level->loadTileMap();
  EXPECT_EQ(level->maxScrollX, 0);
  EXPECT_EQ(level->maxScrollY, 0);
  EXPECT_EQ(level->cell(0, 3), 0);
  // The floor has 28 in even and 32 in odd columns out to column 499, far past the 20 columns that
  // the room can show.
  for (int col : {0, 1, 18, 19, 498, 499}) EXPECT_EQ(level->cell(col, 14), col % 2 ? 32 : 28);
  EXPECT_EQ(level->cell(19, 12), 36);
  EXPECT_EQ(level->cell(19, 13), 0);
  EXPECT_TRUE(animatedCells(*level).empty());

  level->world = WorldCorridor;
  level->loadTileMap();
  // The corridor opens all 500 columns to scrolling, 500 * 32 - 640 = 15360, over the floor the
  // room left in this same Level.
  EXPECT_EQ(level->maxScrollX, 15360);
  EXPECT_EQ(level->maxScrollY, 0);
  for (int col : {0, 1, 250, 499}) EXPECT_EQ(level->cell(col, 14), col % 2 ? 32 : 28);
  EXPECT_EQ(level->cell(19, 12), 36);
}

TEST_F(LevelFileTest, ListsStopAtTheirCapacities) {
  MapBuilder map(40, 40);
  // The 1100 coins fill rows 0 to 26 and the first 20 cells of row 27; the 60 checkpoints start at
  // row 30, clear of them.
  for (int i = 0; i < 1100; ++i) map.set(i / 40, i % 40, 1);
  for (int i = 0; i < 60; ++i) map.set(30 + i / 40, i % 40, 16);
  StderrCapture err;
  load(0, map);
  const std::string text = err.text();
  EXPECT_EQ(animatedCells(*level).size(), 999u);
  EXPECT_EQ(checkpointCells(*level).size(), 49u);
  // One place is kept for the end mark, so the lists stop at 999 and 49 entries and hold -1 after
  // them.
  EXPECT_EQ(level->animRow[999], -1);
  EXPECT_EQ(level->checkpointCol[49], -1);
  EXPECT_EQ(level->cell(19, 27), 1);  // the cells themselves are all read
  EXPECT_NE(text.find("dirt.mwl"), std::string::npos);
  EXPECT_NE(text.find("999 animated"), std::string::npos);
  EXPECT_NE(text.find("49 checkpoint"), std::string::npos);
  EXPECT_EQ(countLines(text), 1);
}

struct BadMapCase {
  const char* name;
  std::vector<uint8_t> bytes;  // empty: no file at all
  const char* message;         // part of the report
  int maxScrollX, maxScrollY;
  int row, col, value;  // a cell to look at afterwards
};

std::vector<uint8_t> header(int32_t rows, int32_t cols) {
  std::vector<uint8_t> out;
  putInt(out, rows);
  putInt(out, cols);
  return out;
}

// The bytes are taken by value and returned longer, so calls can be nested to give each row its
// own value: the 600-column case has a row of 5s followed by a row of 9s.
std::vector<uint8_t> withCells(std::vector<uint8_t> bytes, int count, uint8_t value) {
  bytes.insert(bytes.end(), count, value);
  return bytes;
}

TEST_F(LevelFileTest, BadMapsAreReportedOnceAndReadAsFarAsTheyGo) {
  // A refused header leaves both limits at 0. Otherwise they follow the declared size, cut to 500,
  // even when cells are missing: 30 columns give 320, 2 rows give -416, 501 rows give 15520. Rows
  // in the message count from 1: 20 cells in a single column fill rows 0 to 19, so that file ends
  // in row 21.
  const BadMapCase cases[] = {
      {"missing", {}, "cannot be opened", 0, 0, 0, 0, 0},
      {"short header", {1, 0, 0, 0, 2}, "shorter than its 8-byte header", 0, 0, 0, 0, 0},
      {"no rows", withCells(header(0, 30), 40, 5), "0 rows", 0, 0, 0, 0, 0},
      {"negative columns", withCells(header(20, -4), 40, 5), "-4 columns", 0, 0, 0, 0, 0},
      // 2 rows of 30 declared, 45 cells present: row 1 stops at column 15
      {"short cells", withCells(header(2, 30), 45, 5), "ends in row 2 of 2", 320, -416, 1, 14, 5},
      {"short cells, rest empty", withCells(header(2, 30), 45, 5), "ends in row 2", 320, -416, 1,
       15, 0},
      // 600 columns: the first 500 of each row are kept, the rest skipped
      {"too wide", withCells(withCells(header(2, 600), 600, 5), 600, 9), "600 columns", 15360, -416,
       1, 499, 9},
      {"too tall", withCells(header(501, 1), 501, 7), "501 rows", -608, 15520, 499, 0, 7},
      {"too tall, short", withCells(header(501, 1), 20, 7), "ends in row 21", -608, 15520, 19, 0,
       7},
  };
  for (const BadMapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The file of the case before must go first, since an empty byte list writes nothing and
    // stands for a missing file.
    std::remove(dir.file("dirt.mwl").c_str());
    if (!c.bytes.empty()) writeBytes(dir.file("dirt.mwl"), c.bytes);
    // Each case needs a Level of its own, because a second load on the same object stays silent.
    auto fresh = std::make_unique<Level>();
    fresh->system = &system;
    fresh->world = 0;
    StderrCapture err;
    fresh->loadTileMap();
    fresh->loadTileMap();  // a second load says nothing more
    const std::string text = err.text();
    EXPECT_EQ(countLines(text), 1) << text;
    EXPECT_NE(text.find(dir.file("dirt.mwl")), std::string::npos) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_EQ(fresh->maxScrollX, c.maxScrollX);
    EXPECT_EQ(fresh->maxScrollY, c.maxScrollY);
    EXPECT_EQ(fresh->cell(c.col, c.row), c.value);
    EXPECT_EQ(fresh->animRow[0], -1);  // the lists are ended even so
    EXPECT_EQ(fresh->checkpointRow[0], -1);
  }
}

TEST_F(LevelFileTest, MarkersAreReadIntoBooths) {
  writeBytes(dir.file("store.mwp"), markerBytes({{0, 300, 200}, {4, 64, 96}}));
  level->loadMarkers(12);  // the room reads the store's booths
  ASSERT_EQ(level->markerCount, 2);
  const LevelMarker& m = level->markers[1];
  EXPECT_EQ(m.kind, 4);
  EXPECT_EQ(m.x, 64);
  EXPECT_EQ(m.y, 96);
  EXPECT_EQ(m.open, 0);
  EXPECT_EQ(m.timer, -1);
  EXPECT_EQ(m.frame, 0);
  // The picture field is a renderer slot, not a picture number. The number is looked up through
  // the slot: 141 for kind 0, 218 for kind 4.
  EXPECT_EQ(host.renderer.textureIds[level->markers[0].picture], 141);
  EXPECT_EQ(host.renderer.textureIds[m.picture], 218);
  EXPECT_EQ(host.renderer.textureWidths[m.picture], 256);
  EXPECT_EQ(host.renderer.textureHeights[m.picture], 64);

  level->loadMarkers(13);  // the corridor keeps the room's booths
  EXPECT_EQ(level->markerCount, 2);
  writeBytes(dir.file("dirt.mwp"), markerBytes({}));
  level->loadMarkers(0);
  EXPECT_EQ(level->markerCount, 0);
}

TEST_F(LevelFileTest, BadMarkerFilesAreReportedAndReadAsFarAsTheyGo) {
  std::vector<std::vector<int32_t>> twenty;
  for (int i = 0; i < 20; ++i) twenty.push_back({i % 5, i * 10, 7});
  std::vector<uint8_t> shortThree = markerBytes({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
  // Three records of 12 bytes follow the 4-byte count, 40 bytes in all. With 35 left, two records
  // are whole and the third, cut to 7 bytes, is dropped.
  shortThree.resize(shortThree.size() - 5);
  std::vector<uint8_t> negative;
  putInt(negative, -3);
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
    int count;
  } const cases[] = {
      {"missing", {}, "cannot be opened", 0},
      {"short count", {2, 0}, "4-byte count", 0},
      {"negative count", negative, "count -3", 0},
      {"twenty booths", markerBytes(twenty), "count 20", 16},
      {"short records", shortThree, "ends after 2 of 3", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(dir.file("sword.mwp").c_str());
    if (!c.bytes.empty()) writeBytes(dir.file("sword.mwp"), c.bytes);
    auto fresh = std::make_unique<Level>();
    fresh->system = &system;
    fresh->renderHost = &host;
    StderrCapture err;
    fresh->loadMarkers(5);
    // Loading again must neither report again nor add to the booths: the count stays at 16 or 2
    // instead of doubling.
    fresh->loadMarkers(5);
    const std::string text = err.text();
    EXPECT_EQ(countLines(text), 1) << text;
    EXPECT_NE(text.find(dir.file("sword.mwp")), std::string::npos) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_EQ(fresh->markerCount, c.count);
  }
}

}  // namespace

// Placement files, the room's rival without a file, and the restart after a
// lost life, on small level files written into a temporary directory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/renderer.h"
#include "platform/sound_bank.h"
#include "player/play_state.h"
#include "support/fakes.h"
#include "support/level_files.h"
#include "world/level.h"

namespace {

using Records = std::vector<std::vector<int32_t>>;

// A dirt world of 30 x 40 cells: maxScrollX 640, maxScrollY 480.
struct Game {
  // Declared first because system is built from its path; members are destroyed in reverse order,
  // so the directory also outlives everything below it.
  TempDir dir;
  FakeSystem system{dir.path};
  RenderHost host;
  SoundBank sounds;
  int32_t mode = 0, paused = 0;
  std::unique_ptr<Level> level;
  std::unique_ptr<PlayState> play;

  // Writes the map and empty marker files but no placement file, so a test that calls start()
  // without placement() gets the missing-file case.
  explicit Game(WorldId world = WorldDirt) {
    system.tickStep = 250;  // the loading picture's hold passes quickly
    sounds.system = &system;
    writeBytes(dir.file("dirt.mwl"), MapBuilder(30, 40).bytes());
    writeBytes(dir.file("dirt.mwp"), markerBytes({}));
    writeBytes(dir.file("store.mwp"), markerBytes({}));
    level = std::make_unique<Level>(world, &host, nullptr, nullptr, &system);
  }
  void placement(const std::vector<uint8_t>& bytes) { writeBytes(dir.file("dirt.mwe"), bytes); }
  void start() {
    // The PlayState constructor already loads the placement, so files must be written before this
    // call. It is handed addresses of this struct's members, so a started Game must stay where it
    // is.
    play = std::make_unique<PlayState>(0, &host, &sounds, level.get(), &mode, nullptr, -1, &paused,
                                       &system);
  }
  // Starts the game and returns what it wrote on stderr.
  std::string startCapturingErrors() {
    // googletest allows one stderr capture at a time, so each capture has to be closed before the
    // next one opens.
    testing::internal::CaptureStderr();
    start();
    return testing::internal::GetCapturedStderr();
  }
  int32_t pictureOf(TextureSlot slot) const { return host.renderer.textureIds[slot]; }
};

// Counts line ends, so a last line without a newline would not be counted.
int lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

TEST(Placement, StartPointCentresThePlayerAndClampsTheView) {
  struct Case {
    int32_t startX, startY;
    int32_t scrollX, scrollY, x, y;
  };
  // The view is the start point minus (304, 224), held between 0 and the maximum scroll, and the
  // player takes up the rest. For 1000 the view would be 696, is cut to 640, and x becomes 1000 -
  // 640 = 360. The last row shows that the player's own position is not clamped: 2000 - 640 =
  // 1360.
  const Case cases[] = {
      {1000, 600, 640, 376, 360, 224},  // right edge: the player stands right of 304
      {100, 100, 0, 0, 100, 100},       // top left: left of and above the centre
      {304, 224, 0, 0, 304, 224},
      {2000, 2000, 640, 480, 1360, 1520},
  };
  for (const Case& c : cases) {
    Game g;
    g.placement(placementBytes(c.startX, c.startY, {}));
    g.start();
    SCOPED_TRACE(testing::Message() << c.startX << "," << c.startY);
    EXPECT_EQ(g.level->scrollX, c.scrollX);
    EXPECT_EQ(g.level->scrollY, c.scrollY);
    EXPECT_EQ(g.play->x, c.x);
    EXPECT_EQ(g.play->y, c.y);
    // The restart point stays in level coordinates, untouched by the clamping of the view.
    EXPECT_EQ(g.play->restartX, c.startX);
    EXPECT_EQ(g.play->restartY, c.startY);
    EXPECT_EQ(g.play->entityCount, 0);
  }
}

TEST(Placement, RecordsBecomeRowsInScreenCoordinates) {
  Game g;
  g.placement(placementBytes(304, 224, {{1, 50, 60}}));
  g.start();
  // Marker values, unlike anything the second file could yield, to show that the reload leaves the
  // player alone.
  g.play->x = 11;
  g.play->y = 12;
  // A record holds the kind, then y, then x. The first one lies at x 200, y 100, which the scroll
  // of (64, 32) turns into 136, 68.
  g.placement(placementBytes(900, 900, {{72, 100, 200}, {1, 50, 60}, {7740, 0, 0}}));
  g.level->scrollX = 64;
  g.level->scrollY = 32;
  g.play->loadPlacement(false);
  ASSERT_EQ(g.play->entityCount, 3);
  const Entity& walker = g.play->entities[0];
  EXPECT_EQ(walker.kind, Walker);
  EXPECT_EQ(walker.tint, 0xFF660000u);
  EXPECT_EQ(walker.x, 136);
  EXPECT_EQ(walker.y, 68);
  EXPECT_EQ(g.play->entities[1].kind, Chaser);
  // Rows left of the view get negative coordinates and are kept: 60 - 64 = -4.
  EXPECT_EQ(g.play->entities[1].x, -4);
  EXPECT_EQ(g.play->entities[1].y, 18);
  EXPECT_EQ(g.play->entities[2].tint, 0xFFFFFFFFu);
  EXPECT_EQ(g.play->entities[2].level, g.level.get());
  // Without startHere the start point is read and ignored.
  EXPECT_EQ(g.play->x, 11);
  EXPECT_EQ(g.play->y, 12);
  // Still the start point of the first file, as the second one's 900 must not replace it.
  EXPECT_EQ(g.play->restartX, 304);
  EXPECT_EQ(g.level->scrollX, 64);
}

TEST(Placement, HudPicturesFollowTheWorld) {
  struct Case {
    WorldId world;
    int32_t digits, labels;
  };
  const Case cases[] = {{WorldWater, 172, 175},    {WorldVolcano, 171, 174}, {WorldSword, 170, 176},
                        {WorldComputer, 169, 173}, {WorldDirt, 197, 196},    {WorldRoom, 197, 196}};
  Game g;
  g.placement(placementBytes(0, 0, {}));
  g.start();
  for (const Case& c : cases) {
    // Only the world number changes between cases; the same PlayState reloads, so each pass must
    // replace the pictures left by the one before.
    g.level->world = c.world;
    // Only the dirt placement file was written here, so whatever the other worlds report is
    // swallowed to keep the test output readable.
    testing::internal::CaptureStderr();
    g.play->loadPlacement(false);
    testing::internal::GetCapturedStderr();
    SCOPED_TRACE(c.world);
    EXPECT_EQ(g.pictureOf(g.play->digitsPicture), c.digits);
    EXPECT_EQ(g.pictureOf(g.play->labelsPicture), c.labels);
  }
}

// The fixed start of a placement file. The count is written as given, which lets a test claim a
// number of records that does not match what follows.
std::vector<uint8_t> header(int32_t count, int32_t startX, int32_t startY) {
  std::vector<uint8_t> out;
  putInt(out, count);
  putInt(out, startX);
  putInt(out, startY);
  return out;
}

// Appends chasers on a grid of 20 per column without touching the count in the header. For i = 21
// both coordinates are 32.
std::vector<uint8_t> withRecords(std::vector<uint8_t> bytes, int records) {
  for (int i = 0; i < records; ++i) {
    putInt(bytes, 1);
    putInt(bytes, 32 * (i % 20));
    putInt(bytes, 32 * (i / 20));
  }
  return bytes;
}

// Bad files are reported once, never read past or written past the table,
// and played with the rows that could be read.
TEST(Placement, BadFiles) {
  struct Case {
    const char* name;
    bool present;
    std::vector<uint8_t> bytes;
    int32_t entityCount;
    int32_t restartX, restartY;
    int messages;
  };
  std::vector<uint8_t> countOnly;
  // The file ends after the count, so no start point can be read and the restart point must stay
  // 0, 0.
  putInt(countOnly, 3);
  std::vector<uint8_t> cutShort = withRecords(header(2, 500, 400), 2);
  // The first record is still whole, so exactly one row is expected.
  cutShort.resize(cutShort.size() - 2);  // the second record loses its last bytes
  // Once the header is complete its start point is used even if the records are bad. A negative
  // count gives no rows although three records follow, and a count of 600 stops at 512 although
  // all 600 are present.
  const Case cases[] = {
      {"missing", false, {}, 0, 0, 0, 1},
      {"empty", true, {}, 0, 0, 0, 1},
      {"header cut short", true, countOnly, 0, 0, 0, 1},
      {"negative count", true, withRecords(header(-3, 500, 400), 3), 0, 500, 400, 1},
      {"count above the table", true, withRecords(header(600, 500, 400), 600), 512, 500, 400, 1},
      {"fewer records than the count", true, withRecords(header(5, 500, 400), 2), 2, 500, 400, 1},
      {"record cut short", true, cutShort, 1, 500, 400, 1},
  };
  for (const Case& c : cases) {
    Game g;
    // Without this call the file does not exist at all, which is a different case from the empty
    // file of zero bytes.
    if (c.present) g.placement(c.bytes);
    std::string err = g.startCapturingErrors();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(g.play->entityCount, c.entityCount);
    EXPECT_EQ(g.play->restartX, c.restartX);
    EXPECT_EQ(g.play->restartY, c.restartY);
    EXPECT_EQ(lines(err), c.messages) << err;
    if (c.messages) {
      // The message has to name the file, so that a broken level can be traced.
      EXPECT_NE(err.find(g.dir.file("dirt.mwe")), std::string::npos) << err;
    }
    // Each record written was a chaser, so any other kind means a row was filled from something
    // that was not read. ASSERT stops at the first bad row instead of reporting hundreds.
    for (int i = 0; i < g.play->entityCount; ++i) ASSERT_EQ(g.play->entities[i].kind, Chaser);
    // A full table has no row after the last one, so looking there would read past its end.
    if (c.entityCount < kEntityRows) {
      EXPECT_EQ(g.play->entities[c.entityCount].kind, KindEmpty);
    }
  }
}

TEST(Placement, MissingFileIsAnEmptyWorldStartedAtTheTopLeft) {
  Game g;
  std::string err = g.startCapturingErrors();
  EXPECT_EQ(g.play->entityCount, 0);
  EXPECT_EQ(g.level->scrollX, 0);
  EXPECT_EQ(g.level->scrollY, 0);
  EXPECT_EQ(g.play->x, 0);
  EXPECT_EQ(g.play->y, 0);
  EXPECT_EQ(lines(err), 1);
}

TEST(Placement, GoodFileSaysNothing) {
  Game g;
  g.placement(placementBytes(400, 300, {{0, 100, 100}, {3, 64, 64}}));
  EXPECT_EQ(g.startCapturingErrors(), "");
  EXPECT_EQ(g.play->entityCount, 2);
}

TEST(Placement, RoomPlacesTheRivalWithoutAFile) {
  Game g(WorldRoom);
  // A dirt world without its file reports one line; the room must stay silent because it needs
  // none.
  EXPECT_EQ(g.startCapturingErrors(), "");
  ASSERT_EQ(g.play->entityCount, 1);
  const Entity& rival = g.play->entities[0];
  EXPECT_EQ(rival.kind, Rival);
  EXPECT_EQ(rival.x, 606);
  EXPECT_EQ(rival.y, 384);
  EXPECT_EQ(rival.hitPoints, 4);
  EXPECT_EQ(rival.sounds, &g.sounds);
  EXPECT_EQ(g.play->x, 0);
  EXPECT_EQ(g.play->y, 384);
  EXPECT_EQ(g.play->restartX, 0);
  EXPECT_EQ(g.play->restartY, 384);
}

TEST(Restart, AtACheckpointFacingLeftWithNoCoins) {
  Game g;
  // The walker's level position is x 500, y 200, since y comes first in a record.
  g.placement(placementBytes(400, 300, {{0, 200, 500}}));
  g.start();
  Level& level = *g.level;
  PlayState& p = *g.play;
  // Killed and moved away, so the checks at the end can tell a newly placed row from a leftover
  // one.
  p.entities[0].killEntity();
  p.entities[0].x = -500;
  // A checkpoint taken at level (1000, 600) facing left, then a life lost.
  p.restartX = 1000;
  p.restartY = 600;
  p.restartFacing = 1;
  p.coins = 7;
  p.lives = 2;
  p.form = FormDying;
  p.frame = 3;
  p.vx = 4;
  p.hurtTimer = 20;
  // A stale scroll that fits no expected value: the view must be worked out again from the restart
  // point.
  level.scrollX = 17;
  p.restartAfterDeath();
  EXPECT_EQ(p.form, FormBase);
  EXPECT_EQ(p.previousForm, 0);
  EXPECT_EQ(p.frame, 8);
  EXPECT_EQ(p.coins, 0);
  // The restart itself takes no life; it keeps the count it finds.
  EXPECT_EQ(p.lives, 2);
  EXPECT_EQ(p.vx, 0.0f);
  EXPECT_EQ(p.hurtTimer, 0);
  EXPECT_EQ(level.scrollX, 640);
  EXPECT_EQ(level.scrollY, 376);
  EXPECT_EQ(p.x, 360);  // the view stops at the right edge: the player stands right of 304
  EXPECT_EQ(p.y, 224);
  EXPECT_EQ(p.restartX, 1000);
  EXPECT_EQ(p.restartFacing, 1);
  // Every entity is placed again, fresh, relative to the new view.
  ASSERT_EQ(p.entityCount, 1);
  EXPECT_EQ(p.entities[0].active, 1);
  // Screen position under the new view, x 500 - 640 = -140 and y 200 - 376 = -176, so the walker
  // is back but off screen.
  EXPECT_EQ(p.entities[0].x, 500 - 640);
  EXPECT_EQ(p.entities[0].y, 200 - 376);
}

TEST(Restart, FacingRightStaysRight) {
  Game g;
  g.placement(placementBytes(400, 300, {}));
  g.start();
  g.play->restartFacing = 0;
  // A frame that must not survive: facing right restarts at frame 0, while facing left gives 8 in
  // the test above.
  g.play->frame = 12;
  g.play->restartAfterDeath();
  EXPECT_EQ(g.play->frame, 0);
  EXPECT_EQ(g.play->restartFacing, 0);
  EXPECT_EQ(g.play->x, 304);
  // The start x of 400 minus 304 needs no clamping, so the player stands exactly at the centre.
  EXPECT_EQ(g.level->scrollX, 96);
}

TEST(Restart, RoomBringsBackAFreshRival) {
  Game g(WorldRoom);
  g.start();
  // This reference is read again after the restart, which works because the rival is rebuilt in
  // the same row of the table.
  Entity& rival = g.play->entities[0];
  // Leaves the rival as late in a fight, in another form, nearly beaten, shielded and off screen,
  // so each reset below has something to undo.
  rival.kind = RivalBall;
  rival.hitPoints = 1;
  rival.shield = 30;
  rival.x = 1200;
  g.play->restartAfterDeath();
  EXPECT_EQ(g.play->entityCount, 1);
  EXPECT_EQ(rival.kind, Rival);
  EXPECT_EQ(rival.hitPoints, 4);
  EXPECT_EQ(rival.shield, 0);
  EXPECT_EQ(rival.x, 606);
  EXPECT_EQ(rival.y, 384);
  // The picture is checked as well as the kind, since a rival with the right kind could still be
  // drawn from another form's sheet.
  EXPECT_EQ(g.pictureOf(rival.picture), 237);
}

}  // namespace

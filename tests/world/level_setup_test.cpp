// Setting up a world: pictures and music per world, the loading picture's
// hold, and moving the view.
#include "platform/keys.h"
#include "world_fixture.h"

namespace {

// Records which tracks were started.
class TrackLog : public MusicOutput {
 public:
  std::vector<int> played;
  bool open() override { return true; }
  bool load(int, const char*) override { return true; }
  void play(int track) override { played.push_back(track); }
  void stop() override {}
  void unloadAll() override {}
};

class LevelSetupTest : public WorldTest {
 protected:
  TrackLog tracks;
  LevelSetupTest() {
    host.renderer.ready = 1;
    music.output = &tracks;
    // With the tracks marked as loaded by hand, the music code can start them without music files,
    // and the log records each start.
    for (int t = 0; t < 14; ++t) {
      music.tracks[t].loaded = 1;
      music.tracks[t].state = 1;
      music.tracks[t].lengthMs = 60000;
    }
  }
  std::unique_ptr<Level> build(WorldId world) {
    return std::make_unique<Level>(world, &host, &music, &input, &system);
  }
  // Searches from the newest load back, because a slot can be loaded more than once and holds what
  // was loaded last. The reference points into device.loads, so it must not be used after that
  // list is cleared or grows.
  const NullDevice::Load& lastLoadOf(int slot) const {
    for (auto it = device.loads.rbegin(); it != device.loads.rend(); ++it)
      if (it->slot == slot) return *it;
    static const NullDevice::Load none{-1, -1, 0, 0};
    return none;
  }
};

// loadW and loadH are the size the backdrop is loaded at; tileW and tileH are the backdropWidth
// and backdropHeight the Level ends up with. They can differ: world 9 loads 64 x 256 and uses 48 x
// 144.
struct WorldPicturesCase {
  WorldId world;
  int loading, backdrop, loadW, loadH, tileW, tileH, sheet;
};

const WorldPicturesCase kPictureCases[] = {
    {0, 187, 199, 128, 128, 128, 128, 198},  {1, 188, 201, 512, 512, 512, 480, 200},
    {2, 135, 155, 1024, 512, 640, 480, 124}, {3, 133, 153, 128, 128, 128, 128, 104},
    {4, 189, 195, 64, 64, 64, 64, 194},      {5, 136, 156, 64, 64, 64, 64, 125},
    {6, 190, 214, 512, 512, 384, 384, 222},  {7, 191, 221, 128, 64, 128, 64, 220},
    {8, 134, 154, 64, 64, 64, 64, 122},      {9, 192, 216, 64, 256, 48, 144, 215},
    {10, 193, 214, 512, 512, 384, 384, 164}, {11, 193, 214, 512, 512, 384, 384, 213},
};

TEST_F(LevelSetupTest, ConstructionShowsTheLoadingPictureThenLoadsTheWorld) {
  for (const WorldPicturesCase& c : kPictureCases) {
    SCOPED_TRACE(c.world);
    RenderHost fresh;
    fresh.takeWindow(&device);
    fresh.log = &sprites;
    fresh.renderer.ready = 1;
    // The device and the logs are shared by all cases, so they are emptied before the constructor
    // runs; otherwise the exact counts below would include earlier worlds.
    device.loads.clear();
    device.presents = 0;
    sprites.calls.clear();
    tracks.played.clear();
    // The fake clock moves 500 ms a read, so the hold of 7500 ms is over after about 15 reads.
    system.tickStep = 500;
    auto built = std::make_unique<Level>(c.world, &fresh, &music, &input, &system);
    // Loading picture first, then replaced in its slot by the backdrop.
    ASSERT_EQ(device.loads.size(), 3u);
    EXPECT_EQ(device.loads[0].slot, built->backdrop);
    EXPECT_EQ(device.loads[0].pictureId, c.loading);
    EXPECT_EQ(device.loads[0].width, 1024);
    EXPECT_EQ(device.loads[0].height, 512);
    EXPECT_EQ(device.loads[1].slot, built->backdrop);
    EXPECT_EQ(device.loads[1].pictureId, c.backdrop);
    EXPECT_EQ(device.loads[1].width, c.loadW);
    EXPECT_EQ(device.loads[1].height, c.loadH);
    EXPECT_EQ(device.loads[2].slot, built->tileSheet);
    EXPECT_EQ(device.loads[2].pictureId, c.sheet);
    EXPECT_EQ(device.loads[2].width, 128);
    EXPECT_EQ(device.loads[2].height, 512);
    EXPECT_EQ(built->backdropWidth, c.tileW);
    EXPECT_EQ(built->backdropHeight, c.tileH);
    ASSERT_EQ(sprites.calls.size(), 1u);
    const SpriteCall& shown = sprites.calls[0];
    EXPECT_EQ(shown.slot, built->backdrop);
    EXPECT_EQ(shown.frame, 0);
    EXPECT_EQ(shown.x, 0);
    EXPECT_EQ(shown.y, 0);
    EXPECT_EQ(shown.width, 640);
    EXPECT_EQ(shown.height, 480);
    EXPECT_EQ(shown.colour, 0xFFFFFFFFu);
    EXPECT_EQ(device.presents, 1);
    // Track numbers are one above the world: world 0 starts track 1.
    EXPECT_EQ(tracks.played, std::vector<int>{c.world + 1});
    EXPECT_EQ(built->world, c.world);
    EXPECT_EQ(built->frameCount, 0);
    EXPECT_EQ(built->scrollX, 0);
  }
}

TEST_F(LevelSetupTest, TheRoomShowsNothingAndDoesNotWait) {
  writeBytes(dir.file("store.mwp"), markerBytes({{2, 320, 384}}));
  system.now = 1000;
  auto room = build(WorldRoom);
  EXPECT_LT(system.now, 1010u);
  EXPECT_TRUE(sprites.calls.empty());
  ASSERT_EQ(device.loads.size(), 4u);  // 193, 245 over it, 164, the booth
  EXPECT_EQ(device.loads[0].pictureId, 193);
  // The slot received 193 first and 245 after it, so the latest load has to be looked up to see
  // what it holds in the end.
  EXPECT_EQ(lastLoadOf(room->backdrop).pictureId, 245);
  EXPECT_EQ(lastLoadOf(room->backdrop).width, 128);
  EXPECT_EQ(lastLoadOf(room->backdrop).height, 120);
  EXPECT_EQ(lastLoadOf(room->tileSheet).pictureId, 164);
  EXPECT_EQ(room->backdropWidth, 128);
  EXPECT_EQ(room->backdropHeight, 120);
  EXPECT_EQ(room->markerCount, 1);
  EXPECT_EQ(room->maxScrollX, 0);
  EXPECT_EQ(room->cell(19, 12), 36);
  EXPECT_EQ(tracks.played, std::vector<int>{13});

  // Entering the room presents the frame just cleared, at once.
  device.clears = device.presents = 0;
  const uint32_t before = system.now;
  room->enterWorld(WorldRoom);
  EXPECT_LT(system.now, before + 10);
  EXPECT_EQ(device.clears, 1);
  EXPECT_EQ(device.presents, 1);
  EXPECT_TRUE(sprites.calls.empty());
}

TEST_F(LevelSetupTest, EnterWorldReplacesPicturesAndReloadsFiles) {
  MapBuilder volcano(20, 30);
  volcano.set(2, 2, 1);
  writeMap("volcano", volcano);
  writeBytes(dir.file("volcano.mwp"), markerBytes({{1, 64, 64}, {3, 128, 64}}));
  system.tickStep = 500;
  auto level2 = build(WorldDirt);
  // These fields get values other than 0 to tell apart what entering a world keeps and what it
  // resets: frameCount stays 77, the other two go back to 0.
  level2->frameCount = 77;
  level2->checkpointAnim = 3;
  level2->scrollX = 40;
  const TextureSlot backdrop = level2->backdrop;
  const TextureSlot sheet = level2->tileSheet;
  device.loads.clear();
  sprites.calls.clear();
  level2->enterWorld(WorldVolcano);
  ASSERT_GE(device.loads.size(), 3u);
  EXPECT_EQ(device.loads[0].slot, backdrop);
  EXPECT_EQ(device.loads[0].pictureId, 133);
  EXPECT_EQ(device.loads[1].slot, backdrop);
  EXPECT_EQ(device.loads[1].pictureId, 153);
  EXPECT_EQ(device.loads[2].slot, sheet);
  EXPECT_EQ(device.loads[2].pictureId, 104);
  ASSERT_EQ(sprites.calls.size(), 1u);
  EXPECT_EQ(level2->world, WorldVolcano);
  EXPECT_EQ(level2->frameCount, 77);  // keeps counting
  EXPECT_EQ(level2->checkpointAnim, 0);
  EXPECT_EQ(level2->scrollX, 0);
  EXPECT_EQ(level2->maxScrollX, 320);
  EXPECT_EQ(level2->markerCount, 2);
  EXPECT_EQ(level2->animRow[0], 2);
  EXPECT_EQ(tracks.played.back(), 4);
}

class LoadingHoldTest : public LevelSetupTest {
 protected:
  // Time the construction of world 0 took on the fake clock (1 ms a read).
  uint32_t holdTime() {
    // The clock starts at 5000 on each call, so a test can measure several holds. It moves with
    // each read, which makes the result in effect a count of clock reads.
    system.now = 5000;
    system.tickStep = 1;
    auto built = build(WorldDirt);
    return system.now - 5000;
  }
};

TEST_F(LoadingHoldTest, HeldForSevenAndAHalfSecondsUntouched) {
  const uint32_t t = holdTime();
  // At two reads a turn the hold takes about 3750 turns. The 3 ms allowed above 7500 leave room
  // for the reads outside the loop.
  EXPECT_GE(t, 7500u);
  EXPECT_LE(t, 7503u);
  // Each turn of the wait (two clock reads) sleeps rather than spins.
  EXPECT_GE(system.waitTurns, 3700);
}

TEST_F(LoadingHoldTest, HurriedByAnyGoKey) {
  for (int key : {DIK_SPACE, DIK_RETURN, DIK_UP, DIK_DOWN, DIK_RIGHT}) {
    SCOPED_TRACE(key);
    // Each key is pressed alone, so that one left down from the pass before cannot end the hold.
    keyboard.releaseAll();
    keyboard.press(key);
    EXPECT_LT(holdTime(), 40u);
  }
}

TEST_F(LoadingHoldTest, HurriedByTheJoystickThroughTheMenuFold) {
  keyboard.hasJoystick = true;
  input.openJoystick(-256, 256, -256, 256, 10);
  keyboard.joy.rgbButtons[0] = 0x80;  // Enter in the menu fold
  EXPECT_LT(holdTime(), 40u);
}

// Releases Left after a number of keyboard reads.
class LeftForAWhile : public FakeInput {
 public:
  int leftReads = 0;
  bool readKeyboard(uint8_t out[256]) override {
    // The key is let go before the base class fills the buffer, so the read that reaches the limit
    // already sees Left up.
    if (keyboardReads >= leftReads) release(DIK_LEFT);
    return FakeInput::readKeyboard(out);
  }
};

TEST_F(LoadingHoldTest, HoldingLeftKeepsThePicture) {
  LeftForAWhile left;
  left.press(DIK_LEFT);
  left.leftReads = 6000;  // each pass reads the clock twice: about 12 s
  input.openInput(&left);
  input.openKeyboard();
  const uint32_t t = holdTime();
  // 6000 passes of 2 ms hold Left for 12000 ms, and the full 7500 ms follow its release, about
  // 19500 in all. Were the time counted from the start of loading, the picture would go as soon as
  // Left was released.
  EXPECT_GE(t, 12000u + 7000u);
  EXPECT_LE(t, 12000u + 7600u);
}

TEST_F(WorldTest, ScrollLevelWrapsOnlyInTheCorridor) {
  level->world = WorldCorridor;
  level->scrollX = 15000;
  // A step past 15000 jumps back by 12800, so 15001 becomes 2201. That is 400 columns of 32
  // pixels, an even number, so a floor that alternates from column to column matches after the
  // jump.
  EXPECT_EQ(level->scrollLevel(1, 0), 2201);
  EXPECT_EQ(level->scrollX, 2201);
  level->scrollX = -15000;
  EXPECT_EQ(level->scrollLevel(-1, 0), -2201);
  // 15000 itself is still kept; the jump needs one pixel more.
  level->scrollX = 14999;
  EXPECT_EQ(level->scrollLevel(1, 0), 15000);

  level->world = WorldRoom;
  level->scrollX = 15000;
  EXPECT_EQ(level->scrollLevel(1, 0), 15001);
  EXPECT_EQ(level->scrollX, 15001);
  level->scrollY = 0;
  // The result is the new position on the axis that moved, and it is not stopped at 0.
  EXPECT_EQ(level->scrollLevel(0, -1), -1);
  EXPECT_EQ(level->scrollY, -1);
  EXPECT_EQ(level->scrollLevel(0, 1), 0);
  EXPECT_EQ(level->scrollX, 15001);
}

}  // namespace

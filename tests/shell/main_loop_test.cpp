// One frame of play or of the front end, the pause picture, and the loop's
// ending by quit message or pass limit, on the real game objects.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "frontend/front_end.h"
#include "platform/input_state.h"
#include "platform/music_player.h"
#include "platform/sound_bank.h"
#include "player/play_state.h"
#include "shell/headless_system.h"
#include "shell/shell.h"
#include "support/fakes.h"
#include "support/level_files.h"
#include "world/level.h"

namespace {

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string base = dir.file(worldFileName(0));
    MapBuilder map(15, 20);
    map.fillRow(14, 2);
    writeBytes(base + ".mwl", map.bytes());
    writeBytes(base + ".mwp", markerBytes({}));
    writeBytes(base + ".mwe", placementBytes(64, 320, {}));
    for (std::filesystem::path* path :
         {&system.paths.dataDir, &system.paths.levelDir, &system.paths.saveDir}) {
      *path = dir.path;
    }
    ShellParts parts;
    parts.playState = &play;
    parts.sounds = &sounds;
    parts.music = &music;
    parts.renderHost = &host;
    parts.level = &level;
    parts.frontEnd = &frontEnd;
    parts.input = &input;
    parts.system = &system;
    parts.device = &device;
    parts.automation = &automation;
    shell = new Shell(parts);
    input.openInput(&keys);
    input.openKeyboard();
    host.takeWindow(&device);
    host.renderer.initDevice(0);
    shell->pauseOverlay = host.renderer.loadTexture(178, 256, 256);
    frontEnd = FrontEnd(&play, &level, &host, &sounds, &music, &shell->frontEndMode, &input,
                        &shell->paused, &system);
    host.log = &sprites;
  }
  void TearDown() override { delete shell; }

  bool pauseDrawn() const {
    for (const SpriteCall& c : sprites.calls) {
      if (c.slot == shell->pauseOverlay && c.x == 192 && c.y == 112 && c.width == 256 &&
          c.height == 256 && c.frame == 0 && c.framesPerRow == 1 && c.colour == 0xFFFFFFFF) {
        return true;
      }
    }
    return false;
  }
  void frame() {
    sprites.calls.clear();
    shell->runFrame();
  }

  TempDir dir;
  HeadlessSystem system;
  FakeInput keys;
  InputState input;
  NullDevice device;
  SpriteRecorder sprites;
  RenderHost host;
  SoundBank sounds;
  MusicPlayer music;
  static PlayState play;
  static Level level;
  FrontEnd frontEnd;
  Automation automation;
  Shell* shell = nullptr;
};
PlayState MainLoopTest::play;
Level MainLoopTest::level;

TEST_F(MainLoopTest, PausePictureIsDrawnLastInPlayOnly) {
  frontEnd.startGame(0, -1, 3, 0);
  ASSERT_EQ(shell->frontEndMode, 0);
  int clears = device.clears;
  frame();
  EXPECT_EQ(device.clears, clears + 1);  // a frame of play begins with beginFrame
  EXPECT_FALSE(pauseDrawn());
  shell->paused = 1;
  frame();
  ASSERT_TRUE(pauseDrawn());
  EXPECT_EQ(sprites.calls.back().slot, shell->pauseOverlay);  // over the HUD
  shell->frontEndMode = 1;  // the front end never shows it, whatever paused holds
  clears = device.clears;
  frame();
  EXPECT_FALSE(pauseDrawn());
  EXPECT_EQ(device.clears, clears);  // and does not call beginFrame
}

TEST_F(MainLoopTest, LoopEndsAfterThePassLimitOrAtTheQuitMessage) {
  automation.frameLimit = 3;
  int presents = device.presents;
  EXPECT_EQ(shell->runMainLoop(), 0);
  EXPECT_EQ(device.presents, presents + 3);
  EXPECT_EQ(system.now, 2u * 30);  // 30 ms between passes; the last pass ends the run

  automation.frameLimit = 0;
  system.postQuit(7);
  presents = device.presents;
  EXPECT_EQ(shell->runMainLoop(), 7);
  EXPECT_EQ(device.presents, presents);  // the quit is taken before anything is drawn
}

}  // namespace

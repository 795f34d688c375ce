// A front end wired to test doubles: keys from FakeInput, sprites recorded,
// level files and the save directory in a fresh temporary directory.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/front_end.h"
#include "frontend/progress_file.h"
#include "platform/input_state.h"
#include "platform/keys.h"
#include "platform/music_player.h"
#include "platform/sound_bank.h"
#include "player/play_state.h"
#include "support/fakes.h"
#include "support/level_files.h"
#include "world/level.h"

inline std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

// A table where every slot holds the defaults (world 0, lives 3, coins 0).
inline ProgressTable defaultTable() {
  ProgressTable t;
  for (int s = 0; s < 18; ++s) {
    t.world[s] = 0;
    t.lives[s] = 3;
    t.coins[s] = 0;
  }
  return t;
}

// The 54 bytes of a table where every slot holds the defaults (world 0, lives 3, coins 0).
inline std::vector<uint8_t> defaultFileBytes() {
  std::vector<uint8_t> bytes;
  for (int s = 0; s < 18; ++s) bytes.insert(bytes.end(), {0, 3, 0});
  return bytes;
}

class FrontEndTest : public ::testing::Test {
 protected:
  TempDir dir;
  FakeSystem system{dir.path, dir.path + "/save", dir.path};
  FakeInput keys;
  InputState input;
  NullDevice device;
  RenderHost host;
  SpriteRecorder sprites;
  SoundBank sounds;
  MusicPlayer music;
  Level level;
  PlayState play;
  int32_t mode = 1;
  int32_t paused = 0;
  FrontEnd fe;

  std::string savePath() const { return dir.path + "/save/data.mwv"; }

  void SetUp() override {
    writeWorldFiles();
    input.openInput(&keys);
    input.openKeyboard();
    host.takeWindow(&device);
    host.renderer.initDevice(0);
    host.log = &sprites;
  }

  // Tiny one-screen levels for every world a game may start in.
  void writeWorldFiles() {
    for (int world = 0; world <= 10; ++world) {
      std::string base = dir.file(worldFileName(world));
      MapBuilder map(15, 20);
      map.fillRow(14, 2);
      writeBytes(base + ".mwl", map.bytes());
      writeBytes(base + ".mwp", markerBytes({}));
      writeBytes(base + ".mwe", placementBytes(64, 320, {}));
    }
  }

  void writeSave(const std::vector<uint8_t>& bytes) {
    std::string cmd = "mkdir -p '" + dir.path + "/save'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    writeBytes(savePath(), bytes);
  }

  void build() {
    fe = FrontEnd(&play, &level, &host, &sounds, &music, &mode, &input, &paused, &system);
  }

  // One frame with exactly these keys held.
  void frame(std::initializer_list<int> held = {}) {
    keys.releaseAll();
    for (int key : held) keys.press(key);
    sprites.calls.clear();
    fe.frontEndFrame();
  }

  // Sprites of the last frame drawn from one picture.
  std::vector<SpriteCall> spritesOf(TextureSlot slot) const {
    std::vector<SpriteCall> out;
    for (const SpriteCall& c : sprites.calls)
      if (c.slot == slot) out.push_back(c);
    return out;
  }

  // Puts the slot screen on `item` with the key repeat idle.
  void onSlotScreen(int32_t item) {
    mode = 3;
    fe.cursor = item;
    fe.repeatDelay = 0;
  }
};

// Shared set-up of the world tests: a level and a play state on the heap
// (the level alone is ~270 KB), fake services and a temporary level folder.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/fakes.h"
#include "../support/level_files.h"
#include "platform/input_state.h"
#include "platform/music_player.h"
#include "platform/sound_bank.h"
#include "player/play_state.h"
#include "world/level.h"

class WorldTest : public ::testing::Test {
 protected:
  TempDir dir;
  FakeSystem system{dir.path, dir.path, dir.path};
  FakeInput keyboard;
  InputState input;
  NullDevice device;
  SpriteRecorder sprites;
  RenderHost host;
  SoundBank bank;
  MusicPlayer music;
  int32_t mode = 0;
  int32_t paused = 0;
  std::unique_ptr<Level> level = std::make_unique<Level>();
  std::unique_ptr<PlayState> play = std::make_unique<PlayState>();

  WorldTest() {
    input.openInput(&keyboard);
    input.openKeyboard();
    host.takeWindow(&device);
    host.log = &sprites;
    bank.system = &system;
    bank.loaded = 8;  // every effect counts as ready; nothing is heard
    bank.silent = 1;
    music.system = &system;
    level->renderHost = &host;
    level->music = &music;
    level->input = &input;
    level->system = &system;
    play->level = level.get();
    play->sounds = &bank;
    play->input = &input;
    play->renderHost = &host;
    play->frontEndMode = &mode;
    play->paused = &paused;
    play->system = &system;
  }

  void writeMap(const std::string& name, const MapBuilder& map) {
    writeBytes(dir.file(name + ".mwl"), map.bytes());
  }
  // Loads `map` as the tile map of `world`.
  void load(WorldId world, const MapBuilder& map) {
    level->world = world;
    writeMap(worldFileName(world), map);
    level->loadTileMap();
  }
  std::vector<int> sounds() const {
    return std::vector<int>(bank.started, bank.started + bank.startedCount);
  }
};

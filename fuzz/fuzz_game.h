// Shared rig of the file-reader fuzz targets: a real Level and PlayState on
// services that draw and play nothing, level files in a private temporary
// directory, and a fixed key pattern so each input replays the same way.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/headless/headless_backends.h"
#include "platform/input_state.h"
#include "platform/keys.h"
#include "platform/music_player.h"
#include "platform/renderer.h"
#include "platform/sound_bank.h"
#include "platform/system.h"
#include "player/play_state.h"
#include "world/level.h"

// Fails the run the way a sanitizer would, so the input is kept as a crasher.
#define FUZZ_CHECK(cond)                                                                  \
  do {                                                                                    \
    if (!(cond)) {                                                                        \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                       \
    }                                                                                     \
  } while (0)

class FuzzSystem : public System {
 public:
  uint32_t now = 0;
  // Big steps so the loading picture's 7.5 s hold ends after a few reads.
  uint32_t ticks() override { return now += 500; }
  uint32_t timeOfDay() override { return 4242; }
  void toggleDisplayMode() override {}
  void postQuit(int) override {}
  void showMessage(const char*, const char*) override {}
};

// Keys by pass number: runs and jumps both ways, crouches, acts, swaps forms
// and pauses, so the readers' results meet every part of the update.
class PatternKeys : public InputSource {
 public:
  int pass = 0;
  bool openKeyboard() override { return true; }
  bool openJoystick(int, int, int, int, int) override { return false; }
  bool readKeyboard(uint8_t keys[256]) override {
    std::memset(keys, 0, 256);
    static const int kPattern[][2] = {
        {DIK_RIGHT, 0},        {DIK_RIGHT, DIK_SPACE}, {DIK_RIGHT, 0},  {DIK_Z, 0},
        {DIK_LEFT, DIK_SPACE}, {DIK_LEFT, 0},          {DIK_DOWN, 0},   {DIK_X, 0},
        {DIK_UP, DIK_RIGHT},   {DIK_RETURN, 0},        {DIK_RETURN, 0}, {DIK_SPACE, 0}};
    const int n = sizeof kPattern / sizeof kPattern[0];
    const int* held = kPattern[(pass / 3) % n];
    for (int i = 0; i < 2; ++i)
      if (held[i] != 0) keys[held[i]] = 0x80;
    return true;
  }
  bool readJoystick(JoyState*) override { return false; }
};

struct FuzzGame {
  std::string dir;
  FuzzSystem system;
  BlankDevice device;
  RenderHost host;
  RecordingSoundOutput soundOutput;
  SoundBank sounds;
  SilentMusicOutput musicOutput;
  MusicPlayer music;
  PatternKeys keys;
  InputState input;
  int32_t mode = 0;
  int32_t paused = 0;
  Level* level = nullptr;
  PlayState* play = nullptr;

  FuzzGame() {
    char pattern[] = "/tmp/mirewade-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    dir = made ? made : "/tmp";
    system.paths.levelDir = dir;
    system.paths.saveDir = dir;
    system.paths.dataDir = dir;
    host.takeWindow(&device);
    host.renderer.initDevice(1);
    sounds.system = &system;
    sounds.output = &soundOutput;
    sounds.loaded = 8;
    sounds.silent = 1;
    music.initMusic(&system, &musicOutput);
    input.openInput(&keys);
    input.openKeyboard();
    // Both live for the whole process, like the game's long-lived objects.
    level = new Level();
    play = new PlayState();
  }

  std::string file(WorldId world, const char* extension) const {
    return dir + "/" + worldFileName(world) + extension;
  }

  static void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
  }

  // A plain one-screen level with a floor, no booths and no entities, for
  // the files a target does not fuzz.
  void writePlainFiles(WorldId world) {
    uint8_t map[8 + 15 * 20] = {15, 0, 0, 0, 20, 0, 0, 0};
    for (int col = 0; col < 20; ++col) map[8 + 14 * 20 + col] = 2;
    writeFile(file(world, ".mwl"), map, sizeof map);
    const uint8_t noBooths[4] = {0, 0, 0, 0};
    writeFile(file(world, ".mwp"), noBooths, sizeof noBooths);
    const uint8_t noEntities[12] = {0, 0, 0, 0, 64, 0, 0, 0, 64, 1, 0, 0};
    writeFile(file(world, ".mwe"), noEntities, sizeof noEntities);
  }

  // A fresh level and game in `world`, built as the front end starts one
  // (the level's loading hold runs on the fast clock). The readers' reports
  // go to stderr, which `make fuzz` closes (-close_fd_mask=2).
  // The clock and the shared random generator start from the input, so a
  // saved crasher replays the same way on its own.
  void startGame(WorldId world, uint32_t seed) {
    system.now = 0;
    system.random.seed(seed);
    *level = Level(world, &host, &music, &input, &system);
    mode = 0;
    paused = 0;
    *play = PlayState(0, &host, &sounds, level, &mode, &input, -1, &paused, &system);
  }

  // Passes of play as the main loop runs them; stops when play hands back
  // to the front end.
  void playPasses(int passes) {
    for (int pass = 0; pass < passes && mode == 0; ++pass) {
      keys.pass = pass;
      sounds.clearStarted();
      play->updatePlayer();
      host.beginFrame();
      level->drawLevel();
      play->drawPlayOverlay();
      host.endFrame();
    }
  }
};

// The world whose file name the input is written under (0..11, every world
// with files): taken from the input so the corpus covers each world's rules.
inline WorldId fuzzWorld(const uint8_t* data, size_t size) {
  const uint32_t last = size > 0 ? data[size - 1] : 0;
  return static_cast<WorldId>((size * 7 + last) % 12);
}

// Seed of the random generator for one input.
inline uint32_t fuzzSeed(const uint8_t* data, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

// A running game on a tiny map for player tests: real level, probe, entities
// and play state; fake clock, keys and a device that draws nothing.
#pragma once
#include <memory>

#include "platform/input_state.h"
#include "platform/keys.h"
#include "platform/renderer.h"
#include "platform/sound_bank.h"
#include "player/play_state.h"
#include "support/fakes.h"
#include "support/level_files.h"
#include "world/level.h"

// Cell values of the dirt world (world 0) used by the maps below.
constexpr int kDirtFree = 0;
constexpr int kDirtCoin = 1;
constexpr int kDirtSolid = 2;  // any value the dirt rule does not list
constexpr int kDirtExitDoor = 3;
constexpr int kDirtCheckpoint = 16;
constexpr int kDirtSlopeUpRight = 44;

struct PlayerRig {
  TempDir dir;
  FakeSystem sys;
  NullDevice device;
  RenderHost host;
  SoundBank sounds;
  FakeInput keys;
  InputState input;
  int32_t mode = 0;
  int32_t paused = 0;
  std::unique_ptr<Level> level;
  std::unique_ptr<PlayState> ps;

  // Writes the map (and an empty placement with the given start point) for
  // `world` and builds the level and play state from them.
  explicit PlayerRig(const MapBuilder& map, WorldId world = WorldDirt,
                     const std::vector<uint8_t>& placement = placementBytes(64, 64, {}))
      : sys(dir.path) {
    const std::string name = worldFileName(world);
    writeBytes(dir.file(name + ".mwl"), map.bytes());
    writeBytes(dir.file(name + ".mwp"), markerBytes({}));
    writeBytes(dir.file(name + ".mwe"), placement);
    host.takeWindow(&device);
    sounds.system = &sys;
    sounds.loaded = 8;  // record effects without an audio device
    sounds.silent = 1;
    input.openInput(&keys);
    input.openKeyboard();
    level = std::make_unique<Level>(world, &host, nullptr, &input, &sys);
    ps = std::make_unique<PlayState>(0, &host, &sounds, level.get(), &mode, &input, -1, &paused,
                                     &sys);
  }

  // Puts the body's top-left corner at a level point, view at (viewX, viewY).
  void put(int levelX, int levelY, int viewX = 0, int viewY = 0) {
    level->scrollX = viewX;
    level->scrollY = viewY;
    ps->x = levelX - viewX;
    ps->y = levelY - viewY;
  }
  int levelX() const { return ps->x + level->scrollX; }
  int levelY() const { return ps->y + level->scrollY; }

  // Keys held from now on; input is read by the frame itself.
  void hold(std::initializer_list<int> held) {
    keys.releaseAll();
    for (int k : held) keys.press(k);
  }
  // Form routines called directly read the key array as the update leaves it.
  void holdNow(std::initializer_list<int> held) {
    hold(held);
    input.pollKeyboard();
  }
  void frame() {
    sounds.clearStarted();
    ps->updatePlayer();
  }
  bool played(int effect) const {
    for (int i = 0; i < sounds.startedCount; ++i)
      if (sounds.started[i] == effect) return true;
    return false;
  }
  int timesPlayed(int effect) const {
    int n = 0;
    for (int i = 0; i < sounds.startedCount; ++i) n += sounds.started[i] == effect ? 1 : 0;
    return n;
  }
};

// A map with solid ground in its bottom row (and the rows below `floorRow`).
inline MapBuilder groundMap(int rows, int cols, int floorRow) {
  MapBuilder map(rows, cols);
  for (int r = floorRow; r < rows; ++r) map.fillRow(r, kDirtSolid);
  return map;
}

// The whole game in one process, headless, for the soak and the benchmarks:
// the long-lived objects, the real Shell on the headless clock, and passes
// run exactly as the main loop runs them. Input and device are given.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/front_end.h"
#include "platform/headless/headless_backends.h"
#include "platform/input_state.h"
#include "platform/keys.h"
#include "platform/music_player.h"
#include "platform/renderer.h"
#include "platform/sound_bank.h"
#include "player/play_state.h"
#include "shell/headless_system.h"
#include "shell/shell.h"
#include "world/level.h"

// Seeded random key holds, biased toward running and jumping: each hold
// lasts 1 to 40 passes; Escape, Tab, Enter, X and Z come up now and then.
class RandomKeys : public InputSource {
 public:
  explicit RandomKeys(uint64_t seed) : state_(seed * 2654435761u + 1) {}
  // Called once at the start of every pass: all polls of a pass agree.
  void nextPass() {
    readsThisPass_ = 0;
    if (left_ > 0) {
      --left_;
      return;
    }
    left_ = static_cast<int>(below(40));
    std::memset(held_, 0, sizeof held_);
    const uint32_t r = below(100);
    if (r < 45)
      held_[DIK_RIGHT] = 0x80;
    else if (r < 70)
      held_[DIK_LEFT] = 0x80;
    if (below(100) < 40) held_[DIK_SPACE] = 0x80;
    if (below(100) < 10) held_[DIK_DOWN] = 0x80;
    if (below(100) < 8) held_[DIK_UP] = 0x80;
    if (below(100) < 6) held_[DIK_Z] = 0x80;
    if (below(100) < 4) held_[DIK_X] = 0x80;
    if (below(1000) < 15) held_[DIK_RETURN] = 0x80;
    if (below(1000) < 4) held_[DIK_ESCAPE] = 0x80;
    if (below(1000) < 3) held_[DIK_TAB] = 0x80;
    // Escape, Tab and Enter act on every pass they are held: keep them short.
    if (held_[DIK_RETURN] || held_[DIK_ESCAPE] || held_[DIK_TAB]) left_ = 0;
  }
  // Only movement and jumping, for the benchmarks.
  void hold(std::initializer_list<int> keys) {
    std::memset(held_, 0, sizeof held_);
    for (int k : keys) held_[k] = 0x80;
    left_ = 1 << 30;
  }

  bool openKeyboard() override { return true; }
  bool openJoystick(int, int, int, int, int) override { return false; }
  // Reads inside one pass are blocking waits (the loading picture, which
  // Left holds for ever): after a while the hands let go, as a player's would.
  bool readKeyboard(uint8_t keys[256]) override {
    if (++readsThisPass_ > kPatientReads) std::memset(held_, 0, sizeof held_);
    std::memcpy(keys, held_, 256);
    return true;
  }
  bool readJoystick(JoyState*) override { return false; }

 private:
  uint32_t below(uint32_t n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ % n);
  }
  static constexpr int kPatientReads = 200;
  uint64_t state_;
  int left_ = 0;
  int readsThisPass_ = 0;
  uint8_t held_[256] = {};
};

// Keys is the input: an InputSource with nextPass(), called at the start of
// every pass (the benchmarks' random keys, the route finder's held keys).
template <class Keys>
struct HeadlessGameOf {
  // The long-lived objects, in the game's construction order.
  PlayState playState;
  SoundBank sounds;
  MusicPlayer music;
  RenderHost renderHost;
  Level level;
  FrontEnd frontEnd;
  InputState input;

  HeadlessSystem system;
  RecordingSoundOutput soundOutput;
  SilentMusicOutput musicOutput;
  Keys* keys;
  Shell* shell = nullptr;
  uint32_t frameStart = 0;
  int64_t quits = 0;

  // The level files come from levelDir, or else from the data directory.
  HeadlessGameOf(const char* dataDir, const char* saveDir, RenderDevice* device, Keys* keys,
                 const char* levelDir = nullptr)
      : keys(keys) {
    system.paths.dataDir = dataDir;
    system.paths.levelDir = levelDir != nullptr ? levelDir : dataDir;
    system.paths.saveDir = saveDir;
    ShellParts parts;
    parts.playState = &playState;
    parts.sounds = &sounds;
    parts.music = &music;
    parts.renderHost = &renderHost;
    parts.level = &level;
    parts.frontEnd = &frontEnd;
    parts.input = &input;
    parts.system = &system;
    parts.inputSource = keys;
    parts.device = device;
    parts.soundOutput = &soundOutput;
    parts.musicOutput = &musicOutput;
    shell = new Shell(parts);
  }
  ~HeadlessGameOf() {
    renderHost.renderer.releaseTextures();
    music.unloadAllTracks();
    music.shutdownMusic();
    delete shell;
  }

  // Start-up as the binary does it; world -1 stays on the title.
  bool startUp(int world) {
    shell->startWorld = world;
    shell->startWindowed = 1;
    if (shell->startUp() != 0) return false;
    frameStart = system.ticks();
    return true;
  }

  // One main-loop pass. A quit (the title's last item) is taken and
  // forgotten, so a long run goes on at the title.
  void pass() {
    keys->nextPass();
    sounds.clearStarted();
    ShellMessage message;
    if (system.nextMessage(&message)) {
      if (message.kind == ShellMessageKind::Quit) {
        system.quitPosted = 0;
        ++quits;
      } else {
        shell->handleMessage(message);
      }
    }
    shell->runFrame();
    shell->countRunFrame();  // as the main loop does: the run counter and the secrets entered
    renderHost.endFrame();
    frameStart = system.waitFrame(frameStart, Shell::framePeriodMs);
  }

  bool playing() const { return shell->frontEndMode == 0; }
};

using HeadlessGame = HeadlessGameOf<RandomKeys>;

// Resident memory of this process in kilobytes.
inline long residentKb() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  long pages = 0, resident = 0;
  const int got = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return got == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

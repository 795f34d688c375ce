// Backends of headless runs: input from a script, effects and music that only
// keep count. The files are still read and checked by the services.
#pragma once
#include <cstdint>

#include "automation/input_script.h"
#include "platform/input_state.h"
#include "platform/music_player.h"
#include "platform/sound_bank.h"

// Every poll made during a pass sees that pass's line of the script; before
// the first pass and after the last line nothing is held.
class ScriptInputSource : public InputSource {
 public:
  explicit ScriptInputSource(const InputScript* script) : script_(script) {}
  void setPass(int64_t pass) { pass_ = pass; }

  bool openKeyboard() override { return true; }
  bool openJoystick(int, int, int, int, int) override;
  bool readKeyboard(uint8_t keys[256]) override;
  bool readJoystick(JoyState* state) override;

 private:
  const InputScript* script_;
  int64_t pass_ = 0;
};

class RecordingSoundOutput : public SoundOutput {
 public:
  int32_t plays[8] = {};
  bool open() override { return true; }
  bool load(int effect, const WaveResource&) override { return effect >= 0 && effect < 8; }
  bool play(int effect) override;
};

// Tunes "play" in virtual time only; the music table judges their length.
class SilentMusicOutput : public MusicOutput {
 public:
  bool open() override { return true; }
  bool load(int, const char*) override { return true; }
  void play(int) override {}
  void stop() override {}
  void unloadAll() override {}
};

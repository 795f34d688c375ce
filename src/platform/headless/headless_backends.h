// Backends of headless runs: input from a script, effects and music that only
// keep count, and a device that draws nothing. The files are still read and
// checked by the services.
#pragma once
#include <cstddef>
#include <cstdint>

#include "automation/input_script.h"
#include "platform/input_state.h"
#include "platform/music_player.h"
#include "platform/renderer.h"
#include "settings/settings.h"
#include "platform/sound_bank.h"

// Every poll made during a pass sees that pass's line of the script; before
// the first pass and after the last line nothing is held. Polls a second or
// more (on the given clock) into one pass only happen while a loading
// picture is held; they see Left released, as a recorded run's did, so a
// held Left cannot hold the picture for ever.
// The game's key tokens (SPACE, B1...) are the game's own keys and reach it
// as they are, whatever the settings; physical-key tokens (KEY:W, PAD:a) go
// through the player's bindings as a real keyboard and pad would.
class ScriptInputSource : public InputSource {
 public:
  explicit ScriptInputSource(const InputScript* script, const uint32_t* clock = nullptr)
      : script_(script), clock_(clock) {
    useBindings(Settings());
  }
  void setPass(int64_t pass) {
    pass_ = pass;
    if (clock_ != nullptr) passStart_ = *clock_;
  }
  // The next time of day a recorded run read during this pass, if any.
  bool recordedTimeOfDay(uint32_t* seconds);
  // The file a DROP line drops during this pass (its first), if any.
  const char* droppedFile();

  bool openKeyboard() override { return true; }
  bool openJoystick(int, int, int, int, int) override;
  bool readKeyboard(uint8_t keys[256]) override;
  bool readJoystick(JoyState* state) override;
  // The screen sees the physical keys, and each game key token as the key
  // that stands for it by default (ESC as Escape), so scripts can steer it.
  void readRaw(RawInput* raw) override;
  void useBindings(const Settings& settings) override;

 private:
  int32_t bindings_[kControlActions][kKeysPerAction] = {};
  int32_t padButtons_[kPadButtons] = {};
  const InputScript* script_;
  const uint32_t* clock_;
  int64_t pass_ = 0;
  uint32_t passStart_ = 0;
  size_t nextReading_ = 0;
  int64_t droppedAt_ = 0;  // the pass whose drop was delivered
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

// Draws nothing: for runs that only need the game's own work (the soak, the
// benchmarks' no-pixel passes, the fuzz targets).
class BlankDevice : public RenderDevice {
 public:
  bool createObject() override { return true; }
  bool createDevice(int32_t) override { return true; }
  void destroyDevice() override {}
  void loadPicture(int, int32_t, int32_t, int32_t) override {}
  void releasePicture(int) override {}
  void clear(uint32_t) override {}
  void draw(int, const SpriteRect&, int, int, uint32_t) override {}
  void present() override {}
  uint32_t readPixel(int, int) override { return 0; }
  bool savePng(const char*) override { return false; }
};

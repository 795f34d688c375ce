// Records a game played by a person as an input script that a headless run
// replays to the same trace. Sits between the game and the live input: every
// poll of a pass reads the one sample taken at the pass's first poll, exactly
// as a replay reads the pass's script line, and each pass's sample is written
// out, identical passes run-length encoded. What else the run depends on (the
// start world, the progress file it began with, every time-of-day reading,
// its length) goes into "#@" lines.
#pragma once
#include <cstdint>
#include <cstdio>

#include "automation/input_script.h"
#include "platform/input_state.h"

class System;

// Polls this long into one pass only happen inside the loading picture's
// hold; from then on Left reads released, so a Left held when the picture
// came up cannot hold it for ever (a replay applies the same rule).
constexpr uint32_t kHoldReleaseMs = 1000;

class InputRecorder : public InputSource {
 public:
  // live: the keyboard and pads; clock: the millisecond tick count.
  InputRecorder(InputSource* live, System* clock) : live_(live), clock_(clock) {}
  ~InputRecorder() override;

  // Creates the file and writes the header: the replay command, the start
  // world (-1: the front end), the progress file's bytes (size 0: none) and
  // the level named on the command line with its digest (null: none).
  bool open(const char* path, int32_t startWorld, const uint8_t* progress, int progressSize,
            const char* levelPath = nullptr, uint64_t levelDigest = 0);
  void beginPass(int64_t pass);
  void endPass(int64_t pass);
  // A time-of-day reading the game made during the current pass.
  void noteTimeOfDay(uint32_t seconds);
  // Writes what is pending and the run's length; closes the file. False
  // (errno tells why) if anything of the recording could not be written.
  bool finish();

  bool openKeyboard() override;
  bool openJoystick(int xMin, int xMax, int yMin, int yMax, int deadZone) override;
  bool readKeyboard(uint8_t keys[256]) override;
  bool readJoystick(JoyState* state) override;
  // The settings screen reads and sets up the live devices; none of it is recorded.
  void readRaw(RawInput* raw) override { live_->readRaw(raw); }
  void useBindings(const Settings& settings) override { live_->useBindings(settings); }
  void dropPending() override { live_->dropPending(); }

 private:
  void takeSample();
  void writeRun();

  InputSource* live_;
  System* clock_;
  std::FILE* file_ = nullptr;
  int writeError_ = 0;  // why a write failed, once one has
  int64_t pass_ = 0;
  int64_t lastPass_ = 0;  // last pass that ended
  uint32_t passStart_ = 0;
  bool sampled_ = false;
  bool joystick_ = false;
  ScriptStep sample_;
  ScriptStep run_;  // identical passes not written yet (count 0: none)
};

// Writes a step's inputs into a key array and joystick record, as a replay
// reads them; Left is left out when `releaseLeft` is set.
void applyScriptInputs(const ScriptStep& step, bool releaseLeft, uint8_t keys[256], JoyState* joy);

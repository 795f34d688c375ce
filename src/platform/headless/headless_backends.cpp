// Script-driven input and counting sound output for headless runs.
#include "platform/headless/headless_backends.h"

#include <cstring>

#include "automation/input_recorder.h"

bool ScriptInputSource::openJoystick(int, int, int, int, int) {
  return script_ != nullptr && script_->usesJoystick;
}

bool ScriptInputSource::readKeyboard(uint8_t keys[256]) {
  std::memset(keys, 0, 256);
  const ScriptStep* step = script_ != nullptr ? script_->stepForPass(pass_) : nullptr;
  if (step == nullptr) return true;
  bool late = clock_ != nullptr && *clock_ - passStart_ >= kHoldReleaseMs;
  applyScriptInputs(*step, late, keys, nullptr);
  return true;
}

bool ScriptInputSource::readJoystick(JoyState* state) {
  std::memset(state, 0, sizeof *state);
  const ScriptStep* step = script_ != nullptr ? script_->stepForPass(pass_) : nullptr;
  if (step == nullptr) return true;
  applyScriptInputs(*step, false, nullptr, state);
  return true;
}

bool ScriptInputSource::recordedTimeOfDay(uint32_t* seconds) {
  if (script_ == nullptr) return false;
  const std::vector<TimeReading>& readings = script_->timeReadings;
  while (nextReading_ < readings.size() && readings[nextReading_].pass < pass_) ++nextReading_;
  if (nextReading_ >= readings.size() || readings[nextReading_].pass != pass_) return false;
  *seconds = readings[nextReading_++].seconds;
  return true;
}

bool RecordingSoundOutput::play(int effect) {
  if (effect < 0 || effect >= 8) return false;
  ++plays[effect];
  return true;
}

// Script-driven input and counting sound output for headless runs.
#include "platform/headless/headless_backends.h"

#include <cstring>

#include "automation/input_recorder.h"
#include "platform/keys.h"
#include "platform/sdl/sdl_input.h"

// The joystick is present only when the script uses one; the arguments play no part.
bool ScriptInputSource::openJoystick(int, int, int, int, int) {
  return script_ != nullptr && script_->usesJoystick;
}

// Script keys are applied directly, while raw key codes go through the bindings, as a physical
// keyboard's would. Without a step for this pass, all keys stay up and the read still succeeds.
bool ScriptInputSource::readKeyboard(uint8_t keys[256]) {
  std::memset(keys, 0, 256);
  const ScriptStep* step = script_ != nullptr ? script_->stepForPass(pass_) : nullptr;
  if (step == nullptr) return true;
  // True once the pass has lasted kHoldReleaseMs or longer; without a clock it stays false.
  bool late = clock_ != nullptr && *clock_ - passStart_ >= kHoldReleaseMs;
  applyScriptInputs(*step, late, keys, nullptr);
  uint8_t physical[512] = {};
  bool any = false;
  for (uint16_t code : step->rawKeys) {
    if (code != 0) physical[code] = any = true;
  }
  if (any) mapPhysicalKeys(bindings_, physical, keys);
  return true;
}

// Copies the bindings, so later changes to the settings need another call. The keys serve
// readKeyboard and the pad buttons readJoystick; readRaw does not use either.
void ScriptInputSource::useBindings(const Settings& settings) {
  std::memcpy(bindings_, settings.keys, sizeof bindings_);
  std::memcpy(padButtons_, settings.padButtons, sizeof padButtons_);
}

void ScriptInputSource::readRaw(RawInput* raw) {
  std::memset(raw, 0, sizeof *raw);
  // -1, -1 remains when there is no script, when it has no steps, or when no step applies on pass
  // 0.
  raw->pointerX = raw->pointerY = -1;
  const ScriptStep* step = script_ != nullptr ? script_->stepForPass(pass_) : nullptr;
  if (step == nullptr) {
    // After the script the pointer rests where it was last put, nothing pressed.
    if (script_ != nullptr && !script_->steps.empty() && pass_ > 0) {
      raw->pointerX = script_->steps.back().pointerX;
      raw->pointerY = script_->steps.back().pointerY;
    }
    return;
  }
  for (uint16_t code : step->rawKeys) {
    if (code != 0) raw->keys[code] = 1;
  }
  // Script keys become key codes through the default bindings, not through bindings_, so they give
  // the same raw keys whatever the player has bound.
  const Settings defaults;
  for (int k = 0; k < ScriptKeyCount; ++k) {
    // Bit k of the mask stands for script key k: key 3 is tested with 8.
    if ((step->keys & (1u << k)) == 0) continue;
    for (int a = 0; a < kControlActions; ++a) {
      // Looks up the action that has this script key's code and presses that action's first
      // default key.
      if (actionKeyCode(a) == scriptKeyCode(k)) raw->keys[defaults.keys[a][0]] = 1;
    }
  }
  raw->padButtons = step->rawPad;
  raw->stickX = step->joyX;
  raw->stickY = step->joyY;
  raw->pointerX = step->pointerX;
  raw->pointerY = step->pointerY;
  raw->pointerButtons = step->pointerButtons;
  raw->wheel = step->wheel;
}

bool ScriptInputSource::readJoystick(JoyState* state) {
  std::memset(state, 0, sizeof *state);
  const ScriptStep* step = script_ != nullptr ? script_->stepForPass(pass_) : nullptr;
  if (step == nullptr) return true;
  // No key array is passed and late is false, so this read, unlike readKeyboard, does not look at
  // the clock.
  applyScriptInputs(*step, false, nullptr, state);
  mapPadButtons(padButtons_, step->rawPad, state->rgbButtons);
  return true;
}

// Hands out the readings recorded for the current pass one by one, so they must be in pass order.
// With readings for passes 2, 2 and 5, two calls in pass 2 succeed, a third returns false, and the
// last waits for pass 5.
bool ScriptInputSource::recordedTimeOfDay(uint32_t* seconds) {
  if (script_ == nullptr) return false;
  const std::vector<TimeReading>& readings = script_->timeReadings;
  while (nextReading_ < readings.size() && readings[nextReading_].pass < pass_) ++nextReading_;
  if (nextReading_ >= readings.size() || readings[nextReading_].pass != pass_) return false;
  *seconds = readings[nextReading_++].seconds;
  return true;
}

const char* ScriptInputSource::droppedFile() {
  const ScriptStep* step = script_ != nullptr ? script_->stepForPass(pass_) : nullptr;
  // A drop is given on the first pass of its step only, and droppedAt_ keeps a second call in that
  // pass from giving it again.
  if (step == nullptr || step->drop < 0 || step->firstPass != pass_ || droppedAt_ == pass_)
    return nullptr;
  droppedAt_ = pass_;
  // The pointer leads into the script's own string, so it is good only while the script lives and
  // its drops are unchanged.
  return script_->drops[static_cast<size_t>(step->drop)].c_str();
}

bool RecordingSoundOutput::play(int effect) {
  // Effects outside 0..7 are refused and not counted.
  if (effect < 0 || effect >= 8) return false;
  ++plays[effect];
  return true;
}

// Script-driven input and counting sound output for headless runs.
#include "platform/headless/headless_backends.h"

#include <cstring>

bool ScriptInputSource::openJoystick(int, int, int, int, int) {
  return script_ != nullptr && script_->usesJoystick;
}

bool ScriptInputSource::readKeyboard(uint8_t keys[256]) {
  std::memset(keys, 0, 256);
  const ScriptStep* step = script_ != nullptr ? script_->stepForPass(pass_) : nullptr;
  if (step == nullptr) return true;
  for (int k = 0; k < ScriptKeyCount; ++k) {
    if (step->keys & (1u << k)) keys[scriptKeyCode(k)] = 0x80;
  }
  return true;
}

bool ScriptInputSource::readJoystick(JoyState* state) {
  std::memset(state, 0, sizeof *state);
  const ScriptStep* step = script_ != nullptr ? script_->stepForPass(pass_) : nullptr;
  if (step == nullptr) return true;
  state->lX = step->joyX;
  state->lY = step->joyY;
  for (int b = 0; b < 32; ++b) {
    if (step->buttons & (1u << b)) state->rgbButtons[b] = 0x80;
  }
  return true;
}

bool RecordingSoundOutput::play(int effect) {
  if (effect < 0 || effect >= 8) return false;
  ++plays[effect];
  return true;
}

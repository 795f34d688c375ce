// Polling of keyboard and joystick into the record, and the two fixed folds
// of the joystick onto the key array.
#include "platform/input_state.h"

#include <cstring>

#include "platform/keys.h"

void InputSource::readRaw(RawInput* raw) { std::memset(raw, 0, sizeof *raw); }

int InputState::openInput(InputSource* from) {
  source = from;
  return source != nullptr ? 1 : 0;
}

int InputState::openKeyboard() {
  if (source == nullptr || !source->openKeyboard()) return 0;
  keyboardOpen = 1;
  return 1;
}

int InputState::openJoystick(int xMin, int xMax, int yMin, int yMax, int deadZone) {
  if (source == nullptr || !source->openJoystick(xMin, xMax, yMin, yMax, deadZone)) return 0;
  joystickOpen = 1;
  joystickReady = 1;
  return 1;
}

int InputState::pollKeyboard() {
  if (!keyboardOpen) {
    std::memset(keys, 0, sizeof keys);
    return 0;
  }
  return source->readKeyboard(keys) ? 1 : 0;
}

int InputState::pollJoystick() {
  if (!joystickReady) return 0;
  if (!joystickOpen) {
    std::memset(&joystick, 0, sizeof joystick);
    return 0;
  }
  return source->readJoystick(&joystick) ? 1 : 0;
}

namespace {

// The lines both folds share: the axes become arrows, button 9 Enter.
void foldAxes(InputState& input) {
  const JoyState& joy = input.joystick;
  if (joy.lY > 0) input.keys[DIK_DOWN] = 1;
  if (joy.lY < 0) input.keys[DIK_UP] = 1;
  if (joy.lX > 0) input.keys[DIK_RIGHT] = 1;
  if (joy.lX < 0) input.keys[DIK_LEFT] = 1;
}

void foldButton(InputState& input, int button, int key) {
  if (input.joystick.rgbButtons[button] != 0) input.keys[key] = 1;
}

}  // namespace

void applyMenuFold(InputState& input) {
  foldButton(input, 0, DIK_RETURN);
  foldButton(input, 1, DIK_SPACE);
  foldButton(input, 2, DIK_RETURN);
  foldButton(input, 3, DIK_SPACE);
  foldAxes(input);
  foldButton(input, 9, DIK_RETURN);
}

void applyPlayFold(InputState& input, bool withButton9) {
  foldButton(input, 0, DIK_Z);
  foldButton(input, 1, DIK_SPACE);
  foldButton(input, 2, DIK_X);
  foldButton(input, 3, DIK_SPACE);
  foldAxes(input);
  if (withButton9) foldButton(input, 9, DIK_RETURN);
}

int32_t scaleAxis(int32_t raw, int32_t rawMin, int32_t rawMax, int32_t min, int32_t max,
                  int32_t deadZonePercent) {
  if (raw < rawMin) raw = rawMin;
  if (raw > rawMax) raw = rawMax;
  // Work in doubles around the centre so both halves scale alike.
  double rawCentre = (static_cast<double>(rawMin) + rawMax) / 2.0;
  double rawHalf = (static_cast<double>(rawMax) - rawMin) / 2.0;
  double centre = (static_cast<double>(min) + max) / 2.0;
  double half = (static_cast<double>(max) - min) / 2.0;
  if (rawHalf <= 0 || half <= 0) return static_cast<int32_t>(centre);
  double offset = (raw - rawCentre) / rawHalf;  // -1..1
  double magnitude = offset < 0 ? -offset : offset;
  double dead = deadZonePercent / 100.0;
  if (magnitude <= dead) return static_cast<int32_t>(centre);
  // Outside the dead zone the rest of the travel spans the whole half range.
  double scaled = (magnitude - dead) / (1.0 - dead) * half;
  double value = centre + (offset < 0 ? -scaled : scaled);
  if (value < min) value = min;
  if (value > max) value = max;
  return static_cast<int32_t>(value < 0 ? value - 0.5 : value + 0.5);
}

namespace {

// Keys that do something once per press in play; the pad buttons play folds
// onto them (-1: none besides the keyboard).
struct OneOffKey {
  int key;
  int buttons[2];
};
constexpr OneOffKey kOneOffKeys[5] = {{DIK_RETURN, {9, -1}},
                                      {DIK_SPACE, {1, 3}},
                                      {DIK_Z, {0, -1}},
                                      {DIK_X, {2, -1}},
                                      {DIK_ESCAPE, {-1, -1}}};

}  // namespace

void holdOverPresses(InputState& input) {
  for (const OneOffKey& k : kOneOffKeys) {
    bool down = input.keys[k.key] != 0;
    for (int button : k.buttons)
      if (button >= 0 && input.joystick.rgbButtons[button] != 0) down = true;
    if (!down) continue;
    input.heldOver[k.key] = 1;
    input.keys[k.key] = 0;
  }
}

void dropHeldOver(InputState& input) {
  for (const OneOffKey& k : kOneOffKeys) {
    if (input.heldOver[k.key] == 0) continue;
    if (input.keys[k.key] != 0) {
      input.keys[k.key] = 0;
    } else {
      input.heldOver[k.key] = 0;
    }
  }
}

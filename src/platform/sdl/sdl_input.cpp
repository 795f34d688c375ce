// SDL scancodes mapped onto the key array's scan-code numbering; the joystick
// read as raw axes and buttons and scaled like the classic input layer.
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <cstring>

namespace {

int watchEvents(void* userdata, SDL_Event* event) {
  static_cast<SdlInputSource*>(userdata)->noteEvent(*event);
  return 1;
}

}  // namespace

int keyCodeForScancode(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_1: return 0x02;
    case SDL_SCANCODE_2: return 0x03;
    case SDL_SCANCODE_3: return 0x04;
    case SDL_SCANCODE_4: return 0x05;
    case SDL_SCANCODE_5: return 0x06;
    case SDL_SCANCODE_6: return 0x07;
    case SDL_SCANCODE_7: return 0x08;
    case SDL_SCANCODE_8: return 0x09;
    case SDL_SCANCODE_9: return 0x0A;
    case SDL_SCANCODE_0: return 0x0B;
    case SDL_SCANCODE_MINUS: return 0x0C;
    case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_Q: return 0x10;
    case SDL_SCANCODE_W: return 0x11;
    case SDL_SCANCODE_E: return 0x12;
    case SDL_SCANCODE_R: return 0x13;
    case SDL_SCANCODE_T: return 0x14;
    case SDL_SCANCODE_Y: return 0x15;
    case SDL_SCANCODE_U: return 0x16;
    case SDL_SCANCODE_I: return 0x17;
    case SDL_SCANCODE_O: return 0x18;
    case SDL_SCANCODE_P: return 0x19;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_RETURN: return 0x1C;
    case SDL_SCANCODE_LCTRL: return 0x1D;
    case SDL_SCANCODE_A: return 0x1E;
    case SDL_SCANCODE_S: return 0x1F;
    case SDL_SCANCODE_D: return 0x20;
    case SDL_SCANCODE_F: return 0x21;
    case SDL_SCANCODE_G: return 0x22;
    case SDL_SCANCODE_H: return 0x23;
    case SDL_SCANCODE_J: return 0x24;
    case SDL_SCANCODE_K: return 0x25;
    case SDL_SCANCODE_L: return 0x26;
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_LSHIFT: return 0x2A;
    case SDL_SCANCODE_BACKSLASH: return 0x2B;
    case SDL_SCANCODE_Z: return 0x2C;
    case SDL_SCANCODE_X: return 0x2D;
    case SDL_SCANCODE_C: return 0x2E;
    case SDL_SCANCODE_V: return 0x2F;
    case SDL_SCANCODE_B: return 0x30;
    case SDL_SCANCODE_N: return 0x31;
    case SDL_SCANCODE_M: return 0x32;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH: return 0x35;
    case SDL_SCANCODE_RSHIFT: return 0x36;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
    case SDL_SCANCODE_LALT: return 0x38;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_CAPSLOCK: return 0x3A;
    case SDL_SCANCODE_F1: return 0x3B;
    case SDL_SCANCODE_F2: return 0x3C;
    case SDL_SCANCODE_F3: return 0x3D;
    case SDL_SCANCODE_F4: return 0x3E;
    case SDL_SCANCODE_F5: return 0x3F;
    case SDL_SCANCODE_F6: return 0x40;
    case SDL_SCANCODE_F7: return 0x41;
    case SDL_SCANCODE_F8: return 0x42;
    case SDL_SCANCODE_F9: return 0x43;
    case SDL_SCANCODE_F10: return 0x44;
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    case SDL_SCANCODE_KP_ENTER: return 0x9C;
    case SDL_SCANCODE_RCTRL: return 0x9D;
    case SDL_SCANCODE_RALT: return 0xB8;
    case SDL_SCANCODE_HOME: return 0xC7;
    case SDL_SCANCODE_UP: return 0xC8;
    case SDL_SCANCODE_PAGEUP: return 0xC9;
    case SDL_SCANCODE_LEFT: return 0xCB;
    case SDL_SCANCODE_RIGHT: return 0xCD;
    case SDL_SCANCODE_END: return 0xCF;
    case SDL_SCANCODE_DOWN: return 0xD0;
    case SDL_SCANCODE_PAGEDOWN: return 0xD1;
    case SDL_SCANCODE_INSERT: return 0xD2;
    case SDL_SCANCODE_DELETE: return 0xD3;
    default: return 0;
  }
}

SdlInputSource::~SdlInputSource() {
  if (watching_) SDL_DelEventWatch(watchEvents, this);
  if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
}

bool SdlInputSource::openKeyboard() {
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
  if (!watching_) SDL_AddEventWatch(watchEvents, this);
  watching_ = true;
  return true;
}

void SdlInputSource::noteEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    int scancode = event.key.keysym.scancode;
    if (scancode >= 0 && scancode < 512) latched_[scancode] = 1;
  }
}

bool SdlInputSource::openJoystick(int xMin, int xMax, int yMin, int yMax, int deadZone) {
  xMin_ = xMin;
  xMax_ = xMax;
  yMin_ = yMin;
  yMax_ = yMax;
  deadZone_ = deadZone;
  // The joystick is read in the background, as the game always did.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
  if (SDL_NumJoysticks() < 1) return false;
  joystick_ = SDL_JoystickOpen(0);
  return joystick_ != nullptr;
}

bool SdlInputSource::readKeyboard(uint8_t keys[256]) {
  // Pumping here lets the waits that poll outside the main loop see keys too.
  // SDL only delivers keys to the focused window, so the array stays empty
  // while the game is in the background.
  SDL_PumpEvents();
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  std::memset(keys, 0, 256);
  for (int scancode = 0; scancode < count && scancode < 512; ++scancode) {
    if (state[scancode] || latched_[scancode]) {
      int key = keyCodeForScancode(scancode);
      if (key != 0) keys[key] = 0x80;
    }
  }
  std::memset(latched_, 0, sizeof latched_);
  return true;
}

bool SdlInputSource::readJoystick(JoyState* joy) {
  if (joystick_ == nullptr || !SDL_JoystickGetAttached(joystick_)) return false;
  SDL_JoystickUpdate();
  std::memset(joy, 0, sizeof *joy);
  joy->lX = scaleAxis(SDL_JoystickGetAxis(joystick_, 0), -32768, 32767, xMin_, xMax_, deadZone_);
  joy->lY = scaleAxis(SDL_JoystickGetAxis(joystick_, 1), -32768, 32767, yMin_, yMax_, deadZone_);
  for (int i = 0; i < 4; ++i) joy->rgdwPOV[i] = 0xFFFFFFFFu;  // centred
  int buttons = SDL_JoystickNumButtons(joystick_);
  for (int b = 0; b < 32 && b < buttons; ++b) {
    joy->rgbButtons[b] = SDL_JoystickGetButton(joystick_, b) ? 0x80 : 0;
  }
  return true;
}

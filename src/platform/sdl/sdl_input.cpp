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

// Scancode -> key-array code (the classic keyboard scan-code numbering).
struct KeyMapping {
  SDL_Scancode scancode;
  int code;
};
// clang-format off
constexpr KeyMapping kKeyMap[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D}, {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25}, {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44}, {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
};
// clang-format on

}  // namespace

int keyCodeForScancode(int scancode) {
  for (const KeyMapping& mapping : kKeyMap) {
    if (mapping.scancode == scancode) return mapping.code;
  }
  return 0;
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
  for (const KeyMapping& mapping : kKeyMap) {
    int scancode = mapping.scancode;
    if ((scancode < count && state[scancode]) || latched_[scancode]) keys[mapping.code] = 0x80;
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

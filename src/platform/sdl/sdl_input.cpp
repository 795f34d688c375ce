// SDL scancodes mapped onto the key array's scan-code numbering; the joystick
// read as raw axes and buttons and scaled like the classic input layer.
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl/sdl_render_device.h"

namespace {

// SDL calls this with the pointer given to SDL_AddEventWatch, so userdata must be the
// SdlInputSource itself. It runs while events are being queued, which is why SDL_PumpEvents is
// enough to fill the latches without the main loop taking events off the queue.
int watchEvents(void* userdata, SDL_Event* event) {
  static_cast<SdlInputSource*>(userdata)->noteEvent(*event);
  // SDL ignores an event watch's result, so the event stays in the queue for the main loop.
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

// A linear search of the table. No entry has code 0, so 0 can stand for "not found": Return gives
// 0x1C, while a keypad digit, which is not listed, gives 0.
int keyCodeForScancode(int scancode) {
  for (const KeyMapping& mapping : kKeyMap) {
    if (mapping.scancode == scancode) return mapping.code;
  }
  return 0;
}

int joystickButtonForController(int controllerButton) {
  switch (controllerButton) {
    case SDL_CONTROLLER_BUTTON_A:
      return 0;
    case SDL_CONTROLLER_BUTTON_B:
      return 1;
    case SDL_CONTROLLER_BUTTON_X:
      return 2;
    case SDL_CONTROLLER_BUTTON_Y:
      return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return 5;
    case SDL_CONTROLLER_BUTTON_BACK:
      return 8;
    case SDL_CONTROLLER_BUTTON_START:
      return 9;
    // The d-pad, guide and stick-click buttons end here. Numbers 6 and 7 are given to no button.
    default:
      return -1;
  }
}

namespace {

int32_t scancodeFromName(const char* name) {
  SDL_Scancode code = SDL_GetScancodeFromName(name);
  // A name SDL does not know becomes 0, a scancode mapPhysicalKeys treats as no key, so such a
  // binding never reads down.
  return code == SDL_SCANCODE_UNKNOWN ? 0 : static_cast<int32_t>(code);
}

const char* nameOfScancode(int32_t code) {
  if (code <= 0 || code >= SDL_NUM_SCANCODES) return "";
  return SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
}

int32_t buttonFromName(const char* name) {
  // SDL answers -1 for an unknown name, and mapPadButtons skips negative sources.
  return static_cast<int32_t>(SDL_GameControllerGetButtonFromString(name));
}

const char* nameOfButton(int32_t button) {
  if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return "";
  const char* name =
      SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
  // SDL gives a null pointer for a button without a name; callers get an empty string instead.
  return name != nullptr ? name : "";
}

bool isActionKey(int code) {
  for (int a = 0; a < kControlActions; ++a)
    if (actionKeyCode(a) == code) return true;
  return false;
}

}  // namespace

KeyNames sdlKeyNames() {
  KeyNames names;
  names.code = scancodeFromName;
  names.name = nameOfScancode;
  names.button = buttonFromName;
  names.buttonName = nameOfButton;
  return names;
}

// Starts from the default Settings. With the zeroed bindings_ alone, none of the game's own keys
// could ever read down.
SdlInputSource::SdlInputSource() { useBindings(Settings()); }

void SdlInputSource::useBindings(const Settings& settings) {
  // Each copy takes the size of its destination, so the arrays in Settings must keep the same
  // element types and dimensions as the members here.
  std::memcpy(bindings_, settings.keys, sizeof bindings_);
  std::memcpy(padButtons_, settings.padButtons, sizeof padButtons_);
  std::memcpy(stick_, settings.stick, sizeof stick_);
}

SdlInputSource::~SdlInputSource() {
  // The watch must go before the object does, or SDL would call noteEvent on freed memory. SDL
  // finds it by the same function and pointer that openKeyboard registered.
  if (watching_) SDL_DelEventWatch(watchEvents, this);
  closeDevice();
}

bool SdlInputSource::openKeyboard() {
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
  // SDL would keep a second registration as well, and each wheel notch would then be counted
  // twice; watching_ makes repeated calls harmless.
  if (!watching_) SDL_AddEventWatch(watchEvents, this);
  watching_ = true;
  return true;
}

void SdlInputSource::noteEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    int scancode = event.key.keysym.scancode;
    // There are two copies because readKeyboard and readRaw each clear their own: a press used up
    // by one must still reach the other. Autorepeat also arrives as a key-down and just sets the
    // same 1.
    if (scancode >= 0 && scancode < 512) latched_[scancode] = rawLatched_[scancode] = 1;
  } else if (event.type == SDL_MOUSEBUTTONDOWN) {
    // A click shorter than a pass still reads down once.
    if (event.button.button >= 1 && event.button.button <= 3)
      pointerLatched_ |= 1u << (event.button.button - 1);
  } else if (event.type == SDL_MOUSEWHEEL) {
    int32_t notches = event.wheel.y;
    // A flipped wheel reports its sign reversed, so 2 from such a device is added as -2.
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    // Events between two raw reads add up, and opposite turns cancel: +1, +1 and -1 leave 1.
    wheel_ += notches;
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
  // Starting the controller subsystem also starts SDL's joystick subsystem, which devices without
  // a known layout are read through.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  // Ready even with nothing plugged in: a pad attached later is picked up by
  // the next poll, and until then the state reads centred with no button.
  joystickSystem_ = true;
  attachDevice();
  return true;
}

bool SdlInputSource::attachDevice() {
  if (joystick_ != nullptr) {
    // joystick_ is set for both kinds of device, so this one test covers controllers and plain
    // joysticks.
    if (SDL_JoystickGetAttached(joystick_)) return true;
    closeDevice();  // unplugged: look for another one
  }
  int count = SDL_NumJoysticks();
  // Takes the lowest-numbered device that opens. One that fails leaves joystick_ null, and the
  // loop moves on to the next index.
  for (int index = 0; index < count && joystick_ == nullptr; ++index) {
    if (SDL_IsGameController(index)) {
      controller_ = SDL_GameControllerOpen(index);
      if (controller_ != nullptr) joystick_ = SDL_GameControllerGetJoystick(controller_);
    } else {
      joystick_ = SDL_JoystickOpen(index);
    }
  }
  return joystick_ != nullptr;
}

void SdlInputSource::closeDevice() {
  // With a controller open, joystick_ is borrowed from it, so just one of the two may be closed
  // here.
  if (controller_ != nullptr) {
    SDL_GameControllerClose(controller_);  // also closes its joystick
  } else if (joystick_ != nullptr) {
    SDL_JoystickClose(joystick_);
  }
  // Both pointers must be cleared: attachDevice searches again only when joystick_ is null, and
  // readers pick the controller path by controller_.
  controller_ = nullptr;
  joystick_ = nullptr;
}

void mapPhysicalKeys(const int32_t bindings[kControlActions][kKeysPerAction],
                     const uint8_t physical[512], uint8_t keys[256]) {
  // Scancode 0 means no key, so empty binding slots are never down.
  auto down = [&](int scancode) { return scancode > 0 && scancode < 512 && physical[scancode]; };
  // The game's own keys come only from the keys bound to them; every other
  // key reads as itself.
  for (const KeyMapping& mapping : kKeyMap) {
    // Entries are set but never cleared, so the caller must zero keys first. If an action's code
    // is 0x1C, Return is passed over here and sets that entry only if it is bound to that action.
    if (!isActionKey(mapping.code) && down(mapping.scancode)) keys[mapping.code] = 0x80;
  }
  // Any one of an action's keys is enough, and a key bound to two actions sets both.
  for (int a = 0; a < kControlActions; ++a) {
    for (int k = 0; k < kKeysPerAction; ++k)
      if (down(bindings[a][k])) keys[actionKeyCode(a)] = 0x80;
  }
}

void mapStick(const int32_t stick[kStickDirections], const int32_t axes[4], int32_t* x,
              int32_t* y) {
  auto reading = [&](int32_t source) {
    if (source < 0 || source >= kStickSources) return 0;
    // A source holds the axis in source / 2 and the direction in its lowest bit. Source 3 is axis
    // 1 reversed, so a reading of 12000 becomes -12000. As axes has four entries, kStickSources
    // must not exceed 8.
    int32_t value = axes[source / 2];
    // Turned round; the axis's one extra step below zero becomes the top.
    if (source % 2 == 1) value = value <= -32767 ? 32767 : -value;
    return value;
  };
  *x = reading(stick[StickHorizontal]);
  *y = reading(stick[StickVertical]);
}

void SdlInputSource::readAxes(int32_t axes[4]) {
  for (int a = 0; a < 4; ++a) {
    if (controller_ != nullptr) {
      // Relies on SDL numbering left x, left y, right x and right y in a row: a = 2 is the right
      // stick's x.
      axes[a] = SDL_GameControllerGetAxis(
          controller_, static_cast<SDL_GameControllerAxis>(SDL_CONTROLLER_AXIS_LEFTX + a));
    } else {
      axes[a] = a < SDL_JoystickNumAxes(joystick_) ? SDL_JoystickGetAxis(joystick_, a) : 0;
    }
  }
}

void mapPadButtons(const int32_t padButtons[kPadButtons], uint32_t physical, uint8_t buttons[32]) {
  for (int b = 0; b < kPadButtons; ++b) {
    int32_t from = padButtons[b];
    // The range test also keeps the shift within 32 bits. If padButtons[2] is 9, button 2 goes
    // down when bit 9 (0x200) is set. Buttons are never cleared here, so the caller passes a
    // zeroed array.
    if (from >= 0 && from < 32 && (physical & (1u << from)) != 0) buttons[b] = 0x80;
  }
}

bool SdlInputSource::readKeyboard(uint8_t keys[256]) {
  // Pumping here lets the waits that poll outside the main loop see keys too.
  // SDL only delivers keys to the focused window, so the array stays empty
  // while the game is in the background.
  SDL_PumpEvents();
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  uint8_t physical[512];
  for (int code = 0; code < 512; ++code)
    physical[code] = (code < count && state[code]) || latched_[code] ? 1 : 0;
  std::memset(keys, 0, 256);
  mapPhysicalKeys(bindings_, physical, keys);
  // Cleared after the merge above, so a short tap shows in exactly one poll; a key still held
  // keeps reading down from SDL's own state.
  std::memset(latched_, 0, sizeof latched_);
  return true;
}

// Forgets taps not yet polled. Keys still held read down at the next poll, and the latches for
// readRaw are left alone.
void SdlInputSource::dropPending() { std::memset(latched_, 0, sizeof latched_); }

void SdlInputSource::readRaw(RawInput* raw) {
  // The early returns below rely on this: without a pad, its buttons and stick stay zero.
  std::memset(raw, 0, sizeof *raw);
  SDL_PumpEvents();
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int code = 0; code < 512; ++code)
    raw->keys[code] = (code < count && state[code]) || rawLatched_[code] ? 1 : 0;
  std::memset(rawLatched_, 0, sizeof rawLatched_);
  int wx = 0, wy = 0;
  uint32_t buttons = SDL_GetMouseState(&wx, &wy);
  // Begins with the latched clicks and adds the buttons held now. noteEvent stores left, middle
  // and right as bits 0, 1 and 2, so the kPointer constants must use the same bits.
  raw->pointerButtons = pointerLatched_;
  if (buttons & SDL_BUTTON_LMASK) raw->pointerButtons |= kPointerLeft;
  if (buttons & SDL_BUTTON_MMASK) raw->pointerButtons |= kPointerMiddle;
  if (buttons & SDL_BUTTON_RMASK) raw->pointerButtons |= kPointerRight;
  raw->pointerX = raw->pointerY = -1;
  // The position stays -1, -1 when no device is set, the mouse is outside the window or it lies
  // off the game's picture.
  if (screen_ != nullptr && SDL_GetMouseFocus() != nullptr)
    screen_->windowToScreen(wx, wy, &raw->pointerX, &raw->pointerY);
  raw->wheel = wheel_;
  pointerLatched_ = 0;
  wheel_ = 0;
  if (!joystickSystem_) return;
  SDL_JoystickUpdate();
  if (!attachDevice()) return;
  if (controller_ != nullptr) {
    // These bits are SDL's own button numbers, without the player's padButtons_ mapping that
    // readController applies.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < 32; ++b) {
      if (SDL_GameControllerGetButton(controller_, static_cast<SDL_GameControllerButton>(b)))
        raw->padButtons |= 1u << b;
    }
  } else {
    int buttons = SDL_JoystickNumButtons(joystick_);
    for (int b = 0; b < 32 && b < buttons; ++b)
      if (SDL_JoystickGetButton(joystick_, b)) raw->padButtons |= 1u << b;
  }
  // The screen's own stick follows the player's choice too.
  int32_t axes[4], x = 0, y = 0;
  readAxes(axes);
  mapStick(stick_, axes, &x, &y);
  // Uses a fixed range and dead zone, so the result does not depend on what openJoystick was
  // given.
  raw->stickX = scaleAxis(x, -32768, 32767, -256, 256, 50);
  raw->stickY = scaleAxis(y, -32768, 32767, -256, 256, 50);
}

bool SdlInputSource::readJoystick(JoyState* joy) {
  std::memset(joy, 0, sizeof *joy);
  for (int i = 0; i < 4; ++i) joy->rgdwPOV[i] = 0xFFFFFFFFu;  // centred
  if (!joystickSystem_) return false;
  // Refreshes SDL's device state first, so that attachDevice notices an unplugged pad and the
  // reads below are current.
  SDL_JoystickUpdate();
  // Nothing plugged in reads as a centred stick with no button down.
  if (!attachDevice()) return false;
  if (controller_ != nullptr) {
    readController(joy);
  } else {
    readRawJoystick(joy);
  }
  return true;
}

void SdlInputSource::readController(JoyState* joy) {
  SDL_GameController* pad = controller_;
  int32_t axes[4], x = 0, y = 0;
  readAxes(axes);
  mapStick(stick_, axes, &x, &y);
  joy->lX = scaleAxis(x, -32768, 32767, xMin_, xMax_, deadZone_);
  joy->lY = scaleAxis(y, -32768, 32767, yMin_, yMax_, deadZone_);
  // The d-pad is a stick pushed all the way.
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) joy->lX = xMin_;
  // Later tests win: the d-pad overrides the stick, right beats left and down beats up.
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) joy->lX = xMax_;
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) joy->lY = yMin_;
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) joy->lY = yMax_;
  // Each of the game's buttons from the controller button the player gave it.
  uint32_t physical = 0;
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < 32; ++b) {
    if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)))
      physical |= 1u << b;
  }
  mapPadButtons(padButtons_, physical, joy->rgbButtons);
}

// A device SDL has no controller layout for: its first axes, its first
// hat as a d-pad and its buttons as numbered.
void SdlInputSource::readRawJoystick(JoyState* joy) {
  SDL_Joystick* stick = joystick_;
  int32_t axes[4], x = 0, y = 0;
  readAxes(axes);
  mapStick(stick_, axes, &x, &y);
  joy->lX = scaleAxis(x, -32768, 32767, xMin_, xMax_, deadZone_);
  joy->lY = scaleAxis(y, -32768, 32767, yMin_, yMax_, deadZone_);
  if (SDL_JoystickNumHats(stick) > 0) {
    // The hat is a set of bits, so a diagonal moves both axes: right and up together give xMax_
    // and yMin_.
    Uint8 hat = SDL_JoystickGetHat(stick, 0);
    if (hat & SDL_HAT_LEFT) joy->lX = xMin_;
    if (hat & SDL_HAT_RIGHT) joy->lX = xMax_;
    if (hat & SDL_HAT_UP) joy->lY = yMin_;
    if (hat & SDL_HAT_DOWN) joy->lY = yMax_;
  }
  int buttons = SDL_JoystickNumButtons(stick);
  // Buttons keep the device's own numbers, as padButtons_ refers to controller buttons; those past
  // the first 32 are ignored.
  for (int b = 0; b < 32 && b < buttons; ++b) {
    joy->rgbButtons[b] = SDL_JoystickGetButton(stick, b) ? 0x80 : 0;
  }
}

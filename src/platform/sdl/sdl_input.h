// Keyboard and one game controller through SDL. Key presses are latched from
// the event stream so a key pressed and released between two polls still
// reads down at the next poll. Controllers may come and go while the game
// runs: the first one attached is read, and when it is unplugged the next
// one found takes its place.
#pragma once
#include <cstdint>

#include "platform/input_state.h"
#include "settings/settings.h"

struct _SDL_Joystick;
struct _SDL_GameController;
union SDL_Event;
class SdlRenderDevice;

class SdlInputSource : public InputSource {
 public:
  SdlInputSource();
  ~SdlInputSource() override;
  bool openKeyboard() override;
  bool openJoystick(int xMin, int xMax, int yMin, int yMax, int deadZone) override;
  bool readKeyboard(uint8_t keys[256]) override;
  bool readJoystick(JoyState* state) override;

  // Called for every event SDL queues (an event watch).
  void noteEvent(const SDL_Event& event);
  // The player's keys for the game's own: the game's key for an action is
  // then read only from the keys bound to it.
  void useBindings(const Settings& settings) override;
  void readRaw(RawInput* raw) override;
  void dropPending() override;
  // Where the mouse's window position becomes a place on the 640x480 screen.
  void setPointerSpace(SdlRenderDevice* device) { screen_ = device; }

 private:
  SdlRenderDevice* screen_ = nullptr;
  uint32_t pointerLatched_ = 0;  // buttons pressed since the last raw read
  int32_t wheel_ = 0;            // notches since the last raw read
  bool watching_ = false;
  uint8_t latched_[512] = {};     // by SDL scancode, for the game's next poll
  uint8_t rawLatched_[512] = {};  // the same presses, for the next raw read
  int32_t bindings_[kControlActions][kKeysPerAction] = {};
  int32_t padButtons_[kPadButtons] = {};
  int32_t stick_[kStickDirections] = {StickLeftX, StickLeftY};
  // Opens the first attached device if none is open; false if there is none.
  bool attachDevice();
  void closeDevice();
  void readController(JoyState* joy);
  void readRawJoystick(JoyState* joy);
  // The open device's four stick axes (SDL's raw readings; 0 where it has none).
  void readAxes(int32_t axes[4]);

  bool joystickSystem_ = false;                // the controller subsystem is up
  _SDL_GameController* controller_ = nullptr;  // a device SDL knows the layout of
  _SDL_Joystick* joystick_ = nullptr;          // the open device (also the controller's)
  int xMin_ = -256, xMax_ = 256, yMin_ = -256, yMax_ = 256, deadZone_ = 10;
};

// Key-array index for an SDL scancode; 0 for keys the array does not hold.
int keyCodeForScancode(int scancode);

// The game's key array from physical keys (by SDL scancode, non-zero: down):
// each of the game's own keys from the keys bound to it, every other key as
// itself. Shared by the keyboard and by input scripts' physical-key tokens.
void mapPhysicalKeys(const int32_t bindings[kControlActions][kKeysPerAction],
                     const uint8_t physical[512], uint8_t keys[256]);
// The game's numbered buttons from controller buttons (bit per SDL button).
void mapPadButtons(const int32_t padButtons[kPadButtons], uint32_t physical, uint8_t buttons[32]);

// The pad's left/right and up/down from its four stick axes (raw readings,
// left x, left y, right x, right y) as the player's settings take them.
void mapStick(const int32_t stick[kStickDirections], const int32_t axes[4], int32_t* x, int32_t* y);

// Key names as SDL gives them, for the settings file.
KeyNames sdlKeyNames();

// Joystick button number a game-controller button reads as (A 0, B 1, X 2,
// Y 3, left shoulder 4, right shoulder 5, back 8, start 9); -1 for none.
int joystickButtonForController(int controllerButton);

// The game's only view of keyboard and joystick: a 256-byte key array and the
// last joystick record, polled by whoever needs them and folded explicitly.
#pragma once
#include <cstdint>

// Joystick record with the classic 80-byte layout; axes are scaled to
// -256..256 with a 10 % dead zone by the backend.
struct JoyState {
  int32_t lX, lY, lZ, lRx, lRy, lRz;
  int32_t rglSlider[2];
  uint32_t rgdwPOV[4];
  uint8_t rgbButtons[32];
};
static_assert(sizeof(JoyState) == 80, "joystick record must keep its 80-byte layout");

struct Settings;

// Physical keys and controller buttons as they are, before the player's
// bindings: only the settings screen and the editor read them (to learn a new key and to
// find its way about), never the game.
// The mouse is here too, for the level editor alone: the game reads no mouse.
struct RawInput {
  uint8_t keys[512];       // by physical key (USB usage number, as SDL counts scancodes); 1: down
  uint32_t padButtons;     // bit per controller button, SDL's numbering
  int32_t stickX, stickY;  // -256..256, the d-pad pushed all the way
  int32_t pointerX, pointerY;  // the mouse on the 640x480 screen; -1 when it is off it
  uint32_t pointerButtons;     // bit per mouse button: 1 left, 2 middle, 4 right
  int32_t wheel;               // notches turned since the last read, away from the player > 0
};

constexpr uint32_t kPointerLeft = 1, kPointerMiddle = 2, kPointerRight = 4;
// The longest path of a file dropped on the window, with its terminator.
constexpr int kDropPathSize = 1024;

// Where keys and joystick come from: SDL events, or an input script.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // The physical keys and buttons now (presses since the last read count as down).
  virtual void readRaw(RawInput* raw);
  // The player's keys and buttons for the game's own, from now on.
  virtual void useBindings(const Settings&) {}
  // Forgets presses latched for the game's next poll: keys pressed while the
  // settings screen was open belong to the screen.
  virtual void dropPending() {}
  virtual bool openKeyboard() = 0;
  virtual bool openJoystick(int xMin, int xMax, int yMin, int yMax, int deadZone) = 0;
  // Fills all 256 bytes; a key is down when its byte is non-zero.
  virtual bool readKeyboard(uint8_t keys[256]) = 0;
  virtual bool readJoystick(JoyState* state) = 0;
};

class InputState {
 public:
  InputSource* source = nullptr;  // null until openInput
  int32_t keyboardOpen = 0;       // 1 once openKeyboard succeeded
  int32_t joystickOpen = 0;       // 1 while a joystick device is attached
  uint8_t keys[256] = {};
  JoyState joystick = {};
  int32_t joystickReady = 0;
  // Keys of one-off actions held over from a loading picture: play ignores
  // each until it has been let go, so the press that hurried the picture
  // neither pauses, jumps, acts nor leaves the world behind it.
  uint8_t heldOver[256] = {};

  int openInput(InputSource* from);
  int openKeyboard();
  int openJoystick(int xMin, int xMax, int yMin, int yMax, int deadZone);
  int pollKeyboard();
  int pollJoystick();
  bool down(int key) const { return keys[key] != 0; }
};

// The two fixed mappings of joystick onto keys; they only ever set bytes to 1.
void applyMenuFold(InputState& input);
void applyPlayFold(InputState& input, bool withButton9 = true);

// At the end of a loading picture: Enter, Space, Z, X and Escape, down on the
// keyboard now or through the pad as play reads it, are held over (and
// cleared from the key array). The arrows carry on, so a held run goes on.
void holdOverPresses(InputState& input);
// After play's fold: a held-over key reads as up until it has been let go.
void dropHeldOver(InputState& input);

// Scales a raw axis reading from rawMin..rawMax to min..max; readings within
// deadZonePercent of the travel from the centre read the centre, and the rest
// of the travel is stretched over the whole range (as the classic input layer
// did with its dead-zone property).
int32_t scaleAxis(int32_t raw, int32_t rawMin, int32_t rawMax, int32_t min, int32_t max,
                  int32_t deadZonePercent);

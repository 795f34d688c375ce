// Keyboard and first joystick through SDL. Key presses are latched from the
// event stream so a key pressed and released between two polls still reads
// down at the next poll.
#pragma once
#include <cstdint>

#include "platform/input_state.h"

struct _SDL_Joystick;
union SDL_Event;

class SdlInputSource : public InputSource {
 public:
  ~SdlInputSource() override;
  bool openKeyboard() override;
  bool openJoystick(int xMin, int xMax, int yMin, int yMax, int deadZone) override;
  bool readKeyboard(uint8_t keys[256]) override;
  bool readJoystick(JoyState* state) override;

  // Called for every event SDL queues (an event watch).
  void noteEvent(const SDL_Event& event);

 private:
  bool watching_ = false;
  uint8_t latched_[512] = {};  // by SDL scancode
  _SDL_Joystick* joystick_ = nullptr;
  int xMin_ = -256, xMax_ = 256, yMin_ = -256, yMax_ = 256, deadZone_ = 10;
};

// Key-array index for an SDL scancode; 0 for keys the array does not hold.
int keyCodeForScancode(int scancode);

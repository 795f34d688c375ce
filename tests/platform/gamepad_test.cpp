// Game controllers through SDL's virtual joysticks: plugged in and out while
// the input is polled, read through the folds like the game reads them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input_state.h"
#include "platform/keys.h"
#include "platform/sdl/sdl_input.h"
#include "settings/settings.h"

namespace {

class Gamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(source.openKeyboard());
    input.openInput(&source);
    input.openKeyboard();
    ASSERT_EQ(input.openJoystick(-256, 256, -256, 256, 10), 1);
  }
  void TearDown() override {
    for (int index = SDL_NumJoysticks() - 1; index >= 0; --index) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }

  // A virtual pad laid out as a standard controller; returns its joystick.
  SDL_Joystick* plugIn() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);  // the test's handle to drive it
    EXPECT_NE(stick, nullptr);
    handles[handleCount++] = stick;
    return stick;
  }
  void unplugAll() {
    for (int index = SDL_NumJoysticks() - 1; index >= 0; --index) SDL_JoystickDetachVirtual(index);
  }
  void press(SDL_Joystick* stick, SDL_GameControllerButton button, bool down = true) {
    SDL_JoystickSetVirtualButton(stick, button, down ? 1 : 0);
  }
  // One poll as the player update makes it.
  void pollPlay() {
    input.pollKeyboard();
    input.pollJoystick();
    applyPlayFold(input);
  }
  void pollMenu() {
    input.pollKeyboard();
    input.pollJoystick();
    applyMenuFold(input);
  }

  SdlInputSource source;
  InputState input;
  SDL_Joystick* handles[8] = {};
  int handleCount = 0;
};

TEST_F(Gamepad, NothingPluggedInFoldsNothing) {
  pollPlay();
  for (int key : {DIK_Z, DIK_X, DIK_SPACE, DIK_RETURN, DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT})
    EXPECT_EQ(input.keys[key], 0) << key;
  EXPECT_EQ(input.joystick.lX, 0);
  EXPECT_EQ(input.joystick.lY, 0);
}

TEST_F(Gamepad, PlugPressUnplugPlugAnotherPress) {
  SDL_Joystick* first = plugIn();
  press(first, SDL_CONTROLLER_BUTTON_A);
  pollPlay();
  EXPECT_EQ(input.keys[DIK_Z], 1);
  pollMenu();
  EXPECT_EQ(input.keys[DIK_RETURN], 1);

  unplugAll();
  pollPlay();
  EXPECT_EQ(input.keys[DIK_Z], 0);  // nothing stays held from the pad that left
  EXPECT_EQ(input.joystick.rgbButtons[0], 0);

  SDL_Joystick* second = plugIn();
  press(second, SDL_CONTROLLER_BUTTON_B);
  press(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  pollPlay();
  EXPECT_EQ(input.keys[DIK_SPACE], 1);
  EXPECT_EQ(input.keys[DIK_LEFT], 1);
  EXPECT_EQ(input.keys[DIK_Z], 0);
  EXPECT_EQ(input.joystick.lX, -256);

  press(second, SDL_CONTROLLER_BUTTON_B, false);
  press(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  press(second, SDL_CONTROLLER_BUTTON_START);
  pollPlay();
  EXPECT_EQ(input.keys[DIK_RETURN], 1);
  EXPECT_EQ(input.keys[DIK_SPACE], 0);
  EXPECT_EQ(input.keys[DIK_LEFT], 0);
}

TEST_F(Gamepad, StickScalesWithDeadZoneAndDpadCountsAsFullTilt) {
  SDL_Joystick* pad = plugIn();
  const struct {
    Sint16 raw;
    int32_t y;
  } cases[] = {{0, 0}, {3000, 0}, {-3000, 0}, {32767, 256}, {-32768, -256}, {16384, 114}};
  for (const auto& c : cases) {
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, c.raw);
    pollPlay();
    EXPECT_NEAR(input.joystick.lY, c.y, 1) << c.raw;
    EXPECT_EQ(input.keys[DIK_DOWN], c.y > 0 ? 1 : 0) << c.raw;
    EXPECT_EQ(input.keys[DIK_UP], c.y < 0 ? 1 : 0) << c.raw;
  }
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
  press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  pollMenu();
  EXPECT_EQ(input.joystick.lY, 256);
  EXPECT_EQ(input.joystick.lX, 256);
  EXPECT_EQ(input.keys[DIK_DOWN], 1);
  EXPECT_EQ(input.keys[DIK_RIGHT], 1);
}

// A stick SDL has no controller layout for: its own button numbers, its
// first two axes and its hat as the d-pad.
TEST_F(Gamepad, PlainJoystickReadsItsOwnButtonsAxesAndHat) {
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_FALSE(SDL_IsGameController(index));
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualButton(stick, 2, 1);
  SDL_JoystickSetVirtualButton(stick, 9, 1);
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_UP);
  SDL_JoystickSetVirtualAxis(stick, 0, 32767);
  pollPlay();
  EXPECT_EQ(input.joystick.rgbButtons[2], 0x80);
  EXPECT_EQ(input.joystick.rgbButtons[9], 0x80);
  EXPECT_EQ(input.joystick.rgbButtons[0], 0);
  EXPECT_EQ(input.keys[DIK_X], 1);
  EXPECT_EQ(input.keys[DIK_RETURN], 1);
  EXPECT_EQ(input.keys[DIK_UP], 1);
  EXPECT_EQ(input.keys[DIK_RIGHT], 1);
  EXPECT_EQ(input.joystick.lY, -256);
  EXPECT_EQ(input.joystick.lX, 256);
  SDL_JoystickClose(stick);
}

// The stick as the player set it up: either stick's axis for left/right or
// up/down, turned round or not, read by the game as its arrows and by the
// settings screen alike.
TEST_F(Gamepad, TheStickFollowsThePlayersChoiceOfAxes) {
  SDL_Joystick* pad = plugIn();
  const struct {
    const char* what;
    int32_t horizontal, vertical;
    SDL_GameControllerAxis axis;  // pushed all the way to its positive end
    int32_t x, y;                 // what the game then reads
  } cases[] = {
      {"the usual", StickLeftX, StickLeftY, SDL_CONTROLLER_AXIS_LEFTY, 0, 256},
      {"up/down turned round", StickLeftX, StickLeftYTurned, SDL_CONTROLLER_AXIS_LEFTY, 0, -256},
      {"the right stick", StickRightX, StickRightY, SDL_CONTROLLER_AXIS_RIGHTX, 256, 0},
      {"the left stick unread", StickRightX, StickRightY, SDL_CONTROLLER_AXIS_LEFTX, 0, 0},
      {"axes swapped", StickLeftY, StickLeftX, SDL_CONTROLLER_AXIS_LEFTX, 0, 256},
      {"left/right turned", StickLeftXTurned, StickLeftY, SDL_CONTROLLER_AXIS_LEFTX, -256, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Settings s;
    s.stick[StickHorizontal] = c.horizontal;
    s.stick[StickVertical] = c.vertical;
    source.useBindings(s);
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) SDL_JoystickSetVirtualAxis(pad, a, 0);
    SDL_JoystickSetVirtualAxis(pad, c.axis, 32767);
    pollPlay();
    EXPECT_EQ(input.joystick.lX, c.x);
    EXPECT_EQ(input.joystick.lY, c.y);
    EXPECT_EQ(input.keys[DIK_RIGHT], c.x > 0 ? 1 : 0);
    EXPECT_EQ(input.keys[DIK_LEFT], c.x < 0 ? 1 : 0);
    EXPECT_EQ(input.keys[DIK_DOWN], c.y > 0 ? 1 : 0);
    EXPECT_EQ(input.keys[DIK_UP], c.y < 0 ? 1 : 0);
    RawInput raw;
    source.readRaw(&raw);
    EXPECT_EQ(raw.stickX, c.x) << "the settings screen reads the same stick";
    EXPECT_EQ(raw.stickY, c.y);
  }
  // The axis's far negative end turned round is its far positive end.
  int32_t axes[4] = {-32768, 0, 0, 0}, x = 0, y = 0;
  const int32_t turned[kStickDirections] = {StickLeftXTurned, StickLeftY};
  mapStick(turned, axes, &x, &y);
  EXPECT_EQ(x, 32767);
}

TEST(GamepadButtons, ControllerButtonsReadAsTheDocumentedNumbers) {
  const struct {
    SDL_GameControllerButton button;
    int number;
  } table[] = {{SDL_CONTROLLER_BUTTON_A, 0},      {SDL_CONTROLLER_BUTTON_B, 1},
               {SDL_CONTROLLER_BUTTON_X, 2},      {SDL_CONTROLLER_BUTTON_Y, 3},
               {SDL_CONTROLLER_BUTTON_START, 9},  {SDL_CONTROLLER_BUTTON_BACK, 8},
               {SDL_CONTROLLER_BUTTON_GUIDE, -1}, {SDL_CONTROLLER_BUTTON_DPAD_UP, -1}};
  for (const auto& t : table)
    EXPECT_EQ(joystickButtonForController(t.button), t.number) << t.button;
}

}  // namespace

// Polling and the two folds of the joystick onto the key array.
#include <gtest/gtest.h>

#include "platform/input_state.h"
#include "platform/keys.h"
#include "support/fakes.h"

namespace {

// Drives an InputState from a fake device and checks which bytes of its 256-entry key array end up
// set. A case sets up the fake, polls keyboard and joystick into the state, then lets the menu or
// play fold add the joystick's input to that same array. Keys held over from a loading picture
// need one more step after the play fold. The scaling of raw axis readings is checked on its own,
// without the fixture.
class InputTest : public ::testing::Test {
 protected:
  void open(bool joystick) {
    source.hasJoystick = joystick;
    input.openInput(&source);
    input.openKeyboard();
    input.openJoystick(-256, 256, -256, 256, 10);
  }
  void poll() {
    input.pollKeyboard();
    input.pollJoystick();
  }
  // Counts any nonzero byte as down, whether 0x80 from the keyboard or 1 from a fold. The result
  // is in ascending key order, so an expected list has to be sorted before it is compared.
  std::vector<int> downKeys() const {
    std::vector<int> keys;
    for (int k = 0; k < 256; ++k) {
      if (input.keys[k]) keys.push_back(k);
    }
    return keys;
  }
  FakeInput source;
  InputState input;
};

struct FoldCase {
  const char* source;
  int button;  // -1: axis case
  // The smallest tilt is enough for a fold: y = 1 gives Down and x = -1 gives Left, so the fold
  // itself applies no dead zone.
  int32_t x, y;
  std::vector<int> menu, play, playWithout9;
};

TEST_F(InputTest, FoldsMapEachSourceToItsKey) {
  open(true);
  const FoldCase cases[] = {
      {"button 0", 0, 0, 0, {DIK_RETURN}, {DIK_Z}, {DIK_Z}},
      {"button 1", 1, 0, 0, {DIK_SPACE}, {DIK_SPACE}, {DIK_SPACE}},
      {"button 2", 2, 0, 0, {DIK_RETURN}, {DIK_X}, {DIK_X}},
      {"button 3", 3, 0, 0, {DIK_SPACE}, {DIK_SPACE}, {DIK_SPACE}},
      {"button 9", 9, 0, 0, {DIK_RETURN}, {DIK_RETURN}, {}},
      {"button 4", 4, 0, 0, {}, {}, {}},
      {"down", -1, 0, 1, {DIK_DOWN}, {DIK_DOWN}, {DIK_DOWN}},
      {"up", -1, 0, -256, {DIK_UP}, {DIK_UP}, {DIK_UP}},
      {"right", -1, 30, 0, {DIK_RIGHT}, {DIK_RIGHT}, {DIK_RIGHT}},
      {"left", -1, -1, 0, {DIK_LEFT}, {DIK_LEFT}, {DIK_LEFT}},
      {"up-left", -1, -5, -5, {DIK_UP, DIK_LEFT}, {DIK_UP, DIK_LEFT}, {DIK_UP, DIK_LEFT}},
  };
  for (const FoldCase& c : cases) {
    SCOPED_TRACE(c.source);
    source.joy = {};
    if (c.button >= 0) source.joy.rgbButtons[c.button] = 0x80;
    source.joy.lX = c.x;
    source.joy.lY = c.y;
    auto sorted = [](std::vector<int> v) {
      std::sort(v.begin(), v.end());
      return v;
    };
    // Each fold needs its own poll. Without it button 0 would leave the menu's Return down, and
    // the play check, which expects Z alone, would fail.
    poll();
    applyMenuFold(input);
    EXPECT_EQ(downKeys(), sorted(c.menu));
    poll();
    applyPlayFold(input);
    EXPECT_EQ(downKeys(), sorted(c.play));
    poll();
    // Passing false takes away only button 9's Return; the other rows expect the same keys as the
    // full play fold.
    applyPlayFold(input, false);
    EXPECT_EQ(downKeys(), sorted(c.playWithout9));
  }
}

TEST_F(InputTest, FoldSetsOnesAndNeverClearsAHeldKey) {
  open(true);
  source.press(DIK_RIGHT);
  // The keyboard's byte is 0x80 and a fold writes 1, so the value left in the array tells which of
  // the two set a key.
  source.joy.rgbButtons[0] = 0x80;
  poll();
  applyPlayFold(input);
  EXPECT_EQ(input.keys[DIK_RIGHT], 0x80);  // centred stick leaves the keyboard's key alone
  EXPECT_EQ(input.keys[DIK_Z], 1);
}

TEST_F(InputTest, WithoutJoystickTheStateStaysZeroAndFoldsAddNothing) {
  open(false);
  EXPECT_EQ(input.joystickReady, 0);
  source.joy.rgbButtons[0] = 0x80;
  EXPECT_EQ(input.pollJoystick(), 0);
  EXPECT_EQ(input.joystick.rgbButtons[0], 0);
  input.pollKeyboard();
  applyMenuFold(input);
  EXPECT_TRUE(downKeys().empty());
}

TEST_F(InputTest, UnopenedKeyboardReadsAllUp) {
  // A stale 1 is planted first, so a poll that returned 0 without clearing the array would be
  // caught.
  input.keys[DIK_SPACE] = 1;
  EXPECT_EQ(input.pollKeyboard(), 0);
  EXPECT_EQ(input.keys[DIK_SPACE], 0);
}

// What is down as a loading picture ends is held over: a one-off key (or the
// pad button play reads as it) reads as up in play until it has been let go;
// the arrows carry straight on.
TEST_F(InputTest, KeysHeldOverFromALoadingPictureWaitToBeLetGo) {
  // For a pad button, playKey differs from what the menu fold sets: pad A is Return in the menu
  // but Z in play. The hold must therefore follow the button into play's mapping, not just
  // remember the key that was down.
  struct Case {
    const char* what;
    int key;      // -1: none
    int button;   // -1: none
    int playKey;  // the key play would read
    bool heldOver;
  };
  const Case cases[] = {
      {"Enter", DIK_RETURN, -1, DIK_RETURN, true},
      {"Space", DIK_SPACE, -1, DIK_SPACE, true},
      {"Z", DIK_Z, -1, DIK_Z, true},
      {"X", DIK_X, -1, DIK_X, true},
      {"Escape", DIK_ESCAPE, -1, DIK_ESCAPE, true},
      {"pad A", -1, 0, DIK_Z, true},
      {"pad B", -1, 1, DIK_SPACE, true},
      {"pad Start", -1, 9, DIK_RETURN, true},
      {"Right", DIK_RIGHT, -1, DIK_RIGHT, false},
      {"Up", DIK_UP, -1, DIK_UP, false},
  };
  open(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto playPass = [&](bool down) {
      source.releaseAll();
      source.joy = {};
      if (down && c.key >= 0) source.press(c.key);
      if (down && c.button >= 0) source.joy.rgbButtons[c.button] = 0x80;
      poll();
      applyPlayFold(input);
      // This has to come after the fold, which would otherwise set a held pad button's key again
      // on every pass.
      dropHeldOver(input);
      return input.down(c.playKey);
    };
    // The loading picture's last look: the key down, read with the menu's fold.
    source.releaseAll();
    source.joy = {};
    if (c.key >= 0) source.press(c.key);
    if (c.button >= 0) source.joy.rgbButtons[c.button] = 0x80;
    poll();
    applyMenuFold(input);
    holdOverPresses(input);
    EXPECT_EQ(input.down(c.playKey), !c.heldOver) << "left in the key array";
    EXPECT_EQ(playPass(true), !c.heldOver) << "still held in play";
    EXPECT_EQ(playPass(true), !c.heldOver) << "still held in play";
    // One pass with the key up ends the hold, so the next press counts. It also leaves nothing
    // held for the following case.
    EXPECT_FALSE(playPass(false));
    EXPECT_TRUE(playPass(true)) << "pressed again in play";
  }
}

TEST(ScaleAxis, DeadZoneAndRange) {
  struct Case {
    int32_t raw, expected;
  };
  const Case cases[] = {
      {0, 0},       {-1, 0},        {3276, 0},    {-3276, 0},  // within 10 %
      {32767, 256}, {-32768, -256}, {16384, 114}, {-16384, -114},
      {3600, 3},    {40000, 256},  // out-of-range reading is clamped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scaleAxis(c.raw, -32768, 32767, -256, 256, 10), c.expected) << c.raw;
  }
  // A tilt under 10 % folds into no arrow key.
  EXPECT_EQ(scaleAxis(3000, -32768, 32767, -256, 256, 10), 0);
}

}  // namespace

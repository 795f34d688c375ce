// The input-script format and what the script source reports each pass.
#include "automation/input_script.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_backends.h"
#include "platform/keys.h"
#include "platform/sdl/sdl_input.h"
#include "support/level_files.h"

namespace {

// Parses under the fixed name replay.txt, which the expected messages below begin with. When error
// is given it is overwritten on success too.
bool parse(const char* text, InputScript* script, std::string* error = nullptr) {
  std::string why;
  bool ok = parseInputScript(text, "replay.txt", script, &why);
  if (error != nullptr) *error = why;
  return ok;
}

TEST(InputScript, StepsHoldTheirInputsForTheirPasses) {
  InputScript script;
  // The comment and the blank line make no step, so four steps remain: passes 1-3 hold nothing,
  // 4-5 Enter, 6 three keys and 7-10 six keys. The "\r\n" ending must not become part of the token
  // Z.
  ASSERT_TRUE(
      parse("# wait on the title\n"
            "3\n"
            "\n"
            "2 ENTER   # choose\n"
            "1 RIGHT SPACE Z\r\n"
            "4 ESC TAB X UP DOWN LEFT\n",
            &script));
  ASSERT_EQ(script.steps.size(), 4u);
  EXPECT_FALSE(script.usesJoystick);
  // Passes are numbered from 1, so pass 0 has no step.
  EXPECT_EQ(script.stepForPass(0), nullptr);
  EXPECT_EQ(script.stepForPass(1)->keys, 0);
  EXPECT_EQ(script.stepForPass(3)->keys, 0);
  EXPECT_EQ(script.stepForPass(4)->keys, 1u << ScriptEnter);
  EXPECT_EQ(script.stepForPass(5)->keys, 1u << ScriptEnter);
  EXPECT_EQ(script.stepForPass(6)->keys,
            (1u << ScriptRight) | (1u << ScriptSpace) | (1u << ScriptZ));
  // The count is the length of the whole line, not what is left of it: pass 10 is the last of
  // passes 7-10 and still reports 4.
  EXPECT_EQ(script.stepForPass(10)->count, 4);
  EXPECT_EQ(script.stepForPass(11), nullptr);  // after the last line nothing is held
}

TEST(InputScript, JoystickTokensAttachAJoystick) {
  InputScript script;
  ASSERT_TRUE(parse("2 B0 B31 JX=-256 JY=100\n", &script));
  EXPECT_TRUE(script.usesJoystick);
  const ScriptStep* step = script.stepForPass(2);
  ASSERT_NE(step, nullptr);
  // B0 and B31 are the two ends of the 32-bit mask, bit 0 and bit 31, which is why B32 is refused
  // further down.
  EXPECT_EQ(step->buttons, 0x80000001u);
  EXPECT_EQ(step->joyX, -256);
  EXPECT_EQ(step->joyY, 100);
}

TEST(InputScript, BadLinesNameFileAndLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"1 ENTER\n2 JUMP\n", "replay.txt:2: unknown input 'JUMP'"},
      {"# c\n0 UP\n", "replay.txt:2: expected a pass count"},
      {"UP\n", "replay.txt:1: expected a pass count"},
      {"1 B32\n", "replay.txt:1: unknown input 'B32'"},
      {"1\n1\n1 JX=300\n", "replay.txt:3: unknown input 'JX=300'"},
      {"1 enter\n", "replay.txt:1: unknown input 'enter'"},
      {"-5 UP\n", "replay.txt:1: expected a pass count"},
      {"1 DROP\n", "replay.txt:1: DROP needs a file's path"},
      {"1\n3 DROP   # nothing\n", "replay.txt:2: DROP needs a file's path"},
  };
  for (const auto& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(parse(c.text, &script, &error)) << c.text;
    // rfind with position 0 can match only at the start, so this is a prefix check and the message
    // may go on after the expected part.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST(InputScript, MissingFileIsReported) {
  InputScript script;
  std::string error;
  EXPECT_FALSE(loadInputScript("/nonexistent/replay.txt", &script, &error));
  EXPECT_NE(error.find("/nonexistent/replay.txt"), std::string::npos);
}

TEST(ScriptInput, EveryPollOfAPassSeesThatPass) {
  InputScript script;
  ASSERT_TRUE(parse("1 LEFT B2 JX=40\n1\n", &script));
  // The source keeps the script's address, so the script must outlive it.
  ScriptInputSource source(&script);
  InputState input;
  input.openInput(&source);
  input.openKeyboard();
  // A joystick token anywhere in the script is enough for the device to open, even though no pass
  // has been set yet.
  ASSERT_EQ(input.openJoystick(-256, 256, -256, 256, 10), 1);
  input.pollKeyboard();  // before the first pass: nothing held
  EXPECT_EQ(input.keys[DIK_LEFT], 0);
  source.setPass(1);
  for (int poll = 0; poll < 3; ++poll) {
    input.pollKeyboard();
    input.pollJoystick();
    EXPECT_EQ(input.keys[DIK_LEFT], 0x80);
    EXPECT_EQ(input.joystick.lX, 40);
    EXPECT_EQ(input.joystick.rgbButtons[2], 0x80);
  }
  // The second line holds nothing, so the key is released and the stick returns to 0; neither
  // carries over from the line before.
  source.setPass(2);
  input.pollKeyboard();
  input.pollJoystick();
  EXPECT_EQ(input.keys[DIK_LEFT], 0);
  EXPECT_EQ(input.joystick.lX, 0);
}

// A DROP line's path is the rest of the line (spaces kept, the comment
// not), delivered once, at the line's first pass, however long it lasts.
TEST(ScriptInput, ADroppedFileArrivesOnceAtItsLinesFirstPass) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(parse("2\n3 RIGHT DROP /tmp/my worlds/dirt.txt  # a comment\n1 DROP b.txt\n",
                    &script, &error))
      << error;
  ScriptInputSource source(&script);
  // Indexed by pass - 1. The lines cover passes 1-2, 3-5 and 6, so the paths arrive at passes 3
  // and 6, and pass 7 lies after the end.
  const char* expected[] = {nullptr, nullptr, "/tmp/my worlds/dirt.txt", nullptr, nullptr,
                            "b.txt", nullptr};
  for (int pass = 1; pass <= 7; ++pass) {
    source.setPass(pass);
    for (int poll = 0; poll < 2; ++poll) {
      const char* got = source.droppedFile();
      const char* want = poll == 0 ? expected[pass - 1] : nullptr;
      // EXPECT_STREQ takes two null pointers as equal and a null against a string as different, so
      // it also checks the polls where no file is due.
      EXPECT_STREQ(got, want) << "pass " << pass << " poll " << poll;
    }
  }
  EXPECT_EQ(script.steps[1].keys, 1u << ScriptRight) << "the keys before DROP still count";
}

TEST(ScriptInput, NoJoystickTokenMeansNoJoystick) {
  InputScript script;
  ASSERT_TRUE(parse("5 UP\n", &script));
  ScriptInputSource source(&script);
  InputState input;
  input.openInput(&source);
  // The result is 0 here and 1 when the script has a joystick token, so a keyboard-only script
  // behaves like a machine with no pad.
  EXPECT_EQ(input.openJoystick(-256, 256, -256, 256, 10), 0);
}

}  // namespace

// Physical-key tokens: what a player's hands press, read through the
// settings' bindings; the game's own key tokens stay the game's keys.
TEST(InputScript, PhysicalKeyTokensGoThroughTheBindings) {
  const KeyNames names = sdlKeyNames();
  InputScript script;
  std::string error;
  // Left_Shift stands for SDL's name "Left Shift": the underscore keeps a name with a space in one
  // token. Each line lasts one pass, so the lines are passes 1 to 4.
  ASSERT_TRUE(parseInputScript("1 F1 KEY:Left_Shift PAD:a\n1 KEY:W\n1 KEY:Space\n1 SPACE\n",
                               "s.txt", &script, &error, &names))
      << error;
  EXPECT_EQ(script.steps[0].rawKeys[0], SDL_SCANCODE_F1);
  EXPECT_EQ(script.steps[0].rawKeys[1], SDL_SCANCODE_LSHIFT);
  EXPECT_EQ(script.steps[0].rawPad, 1u << SDL_CONTROLLER_BUTTON_A);
  // A PAD token makes the script use a joystick just as B, JX and JY do.
  EXPECT_TRUE(script.usesJoystick);
  // Besides unknown and empty names, five physical keys on one line are refused and not cut short.
  const char* refused[] = {"1 KEY:NoSuchKey\n", "1 PAD:trigger\n", "1 KEY:\n",
                           "1 KEY:A KEY:B KEY:C KEY:D KEY:E\n"};
  for (const char* text : refused) {
    InputScript bad;
    EXPECT_FALSE(parseInputScript(text, "s.txt", &bad, &error, &names)) << text;
    EXPECT_NE(error.find("s.txt:1:"), std::string::npos) << error;
  }
  InputScript unnamed;
  EXPECT_FALSE(parseInputScript("1 KEY:W\n", "s.txt", &unnamed, &error))
      << "without key names the tokens cannot be read";

  ScriptInputSource input(&script);
  Settings jumpOnW;
  // W replaces Space in the first slot for jump. In pass 2 the W key therefore reads as the game's
  // DIK_SPACE, and in pass 3 the physical Space key no longer does. Pass 4 uses the game's own
  // SPACE token, which skips the bindings.
  jumpOnW.keys[ControlJump][0] = SDL_SCANCODE_W;
  input.useBindings(jumpOnW);
  uint8_t keys[256];
  const struct {
    int pass;
    bool jumps;
  } passes[] = {{2, true}, {3, false}, {4, true}};  // W, the Space key, the game's SPACE
  for (const auto& p : passes) {
    input.setPass(p.pass);
    input.readKeyboard(keys);
    EXPECT_EQ(keys[DIK_SPACE] != 0, p.jumps) << p.pass;
  }
  RawInput raw;
  // The source is still on pass 4, where the loop left it. The raw view also reports a game token,
  // as the physical key of that name.
  input.readRaw(&raw);
  EXPECT_NE(raw.keys[SDL_SCANCODE_SPACE], 0) << "the screen sees SPACE as the Space key";
  // Passes may be set backwards: pass 1 is the line with PAD:a.
  input.setPass(1);
  JoyState joy;
  input.readJoystick(&joy);
  EXPECT_NE(joy.rgbButtons[0], 0) << "pad a is game button 0 by default";
}

// The mouse tokens reach only the raw input (the editor's): the pointer stays
// where a line put it, buttons and the wheel last for their line alone, and
// the game's keys never see any of it.
TEST(InputScript, PointerTokensPlaceThePointerUntilMovedAgain) {
  InputScript script;
  std::string error;
  // The lines cover pass 1, passes 2-3, pass 4 and pass 5. The two coordinates are kept apart:
  // pass 4 moves x to 639 and leaves y at 50, then pass 5 moves y to 0 and leaves x at 639.
  // WHEEL=-3 is reported in full on both of its passes, not shared between them.
  ASSERT_TRUE(parseInputScript("1 MX=100 MY=50 MB1\n2 WHEEL=-3\n1 MX=639 MB3\n1 MY=0\n", "s.txt",
                               &script, &error))
      << error;
  EXPECT_FALSE(script.usesJoystick);
  ScriptInputSource input(&script);
  const struct {
    int pass;
    int x, y;
    uint32_t buttons;
    int wheel;
  } passes[] = {{1, 100, 50, kPointerLeft, 0},
                {2, 100, 50, 0, -3},
                {3, 100, 50, 0, -3},
                {4, 639, 50, kPointerRight, 0},
                {5, 639, 0, 0, 0}};
  for (const auto& p : passes) {
    SCOPED_TRACE(p.pass);
    input.setPass(p.pass);
    RawInput raw;
    input.readRaw(&raw);
    EXPECT_EQ(raw.pointerX, p.x);
    EXPECT_EQ(raw.pointerY, p.y);
    EXPECT_EQ(raw.pointerButtons, p.buttons);
    EXPECT_EQ(raw.wheel, p.wheel);
    uint8_t keys[256];
    input.readKeyboard(keys);
    // ASSERT_EQ stops at the first wrong key, so a fault does not print up to 256 failures.
    for (int k = 0; k < 256; ++k) ASSERT_EQ(keys[k], 0) << k;
  }
  // The last x accepted above is 639, so 640 is just outside. Negative positions, button 2, a
  // wheel step of 101 and an empty number are refused as well.
  const char* refused[] = {"1 MX=640\n", "1 MY=-1\n", "1 MB2\n", "1 WHEEL=101\n", "1 MX=\n"};
  for (const char* text : refused) {
    InputScript bad;
    EXPECT_FALSE(parseInputScript(text, "s.txt", &bad, &error)) << text;
    EXPECT_NE(error.find("s.txt:1:"), std::string::npos) << error;
  }
}

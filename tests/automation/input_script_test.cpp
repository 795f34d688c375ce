// The input-script format and what the script source reports each pass.
#include "automation/input_script.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backends.h"
#include "platform/keys.h"
#include "support/level_files.h"

namespace {

bool parse(const char* text, InputScript* script, std::string* error = nullptr) {
  char message[512] = {};
  bool ok = parseInputScript(text, "replay.txt", script, message, sizeof message);
  if (error != nullptr) *error = message;
  return ok;
}

TEST(InputScript, StepsHoldTheirInputsForTheirPasses) {
  InputScript script;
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
  EXPECT_EQ(script.stepForPass(0), nullptr);
  EXPECT_EQ(script.stepForPass(1)->keys, 0);
  EXPECT_EQ(script.stepForPass(3)->keys, 0);
  EXPECT_EQ(script.stepForPass(4)->keys, 1u << ScriptEnter);
  EXPECT_EQ(script.stepForPass(5)->keys, 1u << ScriptEnter);
  EXPECT_EQ(script.stepForPass(6)->keys,
            (1u << ScriptRight) | (1u << ScriptSpace) | (1u << ScriptZ));
  EXPECT_EQ(script.stepForPass(10)->count, 4);
  EXPECT_EQ(script.stepForPass(11), nullptr);  // after the last line nothing is held
}

TEST(InputScript, JoystickTokensAttachAJoystick) {
  InputScript script;
  ASSERT_TRUE(parse("2 B0 B31 JX=-256 JY=100\n", &script));
  EXPECT_TRUE(script.usesJoystick);
  const ScriptStep* step = script.stepForPass(2);
  ASSERT_NE(step, nullptr);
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
  };
  for (const auto& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(parse(c.text, &script, &error)) << c.text;
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST(InputScript, MissingFileIsReported) {
  InputScript script;
  char error[256];
  EXPECT_FALSE(loadInputScript("/nonexistent/replay.txt", &script, error, sizeof error));
  EXPECT_NE(std::string(error).find("/nonexistent/replay.txt"), std::string::npos);
}

TEST(ScriptInput, EveryPollOfAPassSeesThatPass) {
  InputScript script;
  ASSERT_TRUE(parse("1 LEFT B2 JX=40\n1\n", &script));
  ScriptInputSource source(&script);
  InputState input;
  input.openInput(&source);
  input.openKeyboard();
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
  source.setPass(2);
  input.pollKeyboard();
  input.pollJoystick();
  EXPECT_EQ(input.keys[DIK_LEFT], 0);
  EXPECT_EQ(input.joystick.lX, 0);
}

TEST(ScriptInput, NoJoystickTokenMeansNoJoystick) {
  InputScript script;
  ASSERT_TRUE(parse("5 UP\n", &script));
  ScriptInputSource source(&script);
  InputState input;
  input.openInput(&source);
  EXPECT_EQ(input.openJoystick(-256, 256, -256, 256, 10), 0);
}

}  // namespace

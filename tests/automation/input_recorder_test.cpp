// The recorder: one sample per pass, run-length encoded into a script that
// parses back to the same inputs, with the run's other dependencies in "#@"
// lines; and the script source's side of the same rules.
#include "automation/input_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/headless/headless_backends.h"
#include "platform/keys.h"
#include "support/fakes.h"
#include "support/file_text.h"
#include "support/level_files.h"

namespace {

// The fixture wires one recorder to a fake input device and a fake clock. A test drives passes,
// calls finish(), and then replay() parses the file just written, so most checks compare what went
// in with what a replay would read. The recorder holds the addresses of live and clock, so a test
// changes either one directly between calls.
class Recorder : public ::testing::Test {
 protected:
  Recorder() { clock.tickStep = 0; }
  // One pass in which the game polls `polls` times, the person holding
  // `held` at the first poll and nothing afterwards.
  void pass(int64_t number, std::initializer_list<int> held, int polls = 2) {
    // The keys are pressed after beginPass, yet they must still reach the script, so the sample is
    // taken at the first read of the pass and not when the pass begins.
    recorder.beginPass(number);
    for (int key : held) live.press(key);
    for (int i = 0; i < polls; ++i) {
      uint8_t keys[256];
      recorder.readKeyboard(keys);
      // The list is flat across passes: with two polls a pass, pass 4 fills entries 6 and 7.
      seen.push_back(std::vector<uint8_t>(keys, keys + 256));
      live.releaseAll();  // a later poll in the same pass must not see this
    }
    recorder.endPass(number);
  }
  InputScript replay() {
    InputScript script;
    std::string error;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is reported
    // here and the caller goes on with whatever the script holds.
    EXPECT_TRUE(loadInputScript(path.c_str(), &script, &error)) << error;
    return script;
  }

  TempDir dir;
  // Members are initialised in the order declared, so dir must stay above path, which is made from
  // it.
  std::string path = dir.file("run.txt");
  FakeSystem clock;
  FakeInput live;
  InputRecorder recorder{&live, &clock};
  std::vector<std::vector<uint8_t>> seen;
};

TEST_F(Recorder, EveryPollOfAPassSeesItsSampleAndRunsAreEncoded) {
  ASSERT_TRUE(recorder.open(path.c_str(), 3, nullptr, 0));
  live.hasJoystick = false;
  recorder.openJoystick(-256, 256, -256, 256, 10);
  pass(1, {});
  pass(2, {DIK_RIGHT});
  pass(3, {DIK_RIGHT});
  pass(4, {DIK_RIGHT, DIK_SPACE});
  pass(5, {DIK_RIGHT, 0x3B});  // F1 is not a game key: not recorded
  clock.secondsOfDay = 4321;
  // This reading falls between the end of pass 5 and the start of pass 6, and it is filed under
  // pass 5, the last pass begun.
  recorder.noteTimeOfDay(clock.timeOfDay());
  pass(6, {}, 0);  // polled nothing
  recorder.finish();

  // Both polls of pass 4 read Right and Space, though the live keys went.
  EXPECT_EQ(seen[6][DIK_SPACE], 0x80);
  EXPECT_EQ(seen[7][DIK_SPACE], 0x80);
  EXPECT_EQ(seen[7][DIK_RIGHT], 0x80);
  std::string text = slurp(path);
  // The runs are 1 empty, 2 RIGHT, 1 SPACE RIGHT, 1 RIGHT and 1 empty, which add up to the 6
  // passes. The leading newline pins the match to the start of a line. SPACE comes before RIGHT
  // although the pass listed Right first.
  EXPECT_NE(text.find("\n1\n2 RIGHT\n1 SPACE RIGHT\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n1 RIGHT\n1\n#@ passes 6\n"), std::string::npos) << text;
  InputScript script = replay();
  EXPECT_EQ(script.startWorld, 3);
  EXPECT_EQ(script.passes, 6);
  // A run opened with no progress bytes still records that fact, so the script has progress of
  // size 0 and not an absent one.
  EXPECT_TRUE(script.hasProgress);
  EXPECT_EQ(script.progressSize, 0);
  ASSERT_EQ(script.timeReadings.size(), 1u);
  EXPECT_EQ(script.timeReadings[0].pass, 5);
  EXPECT_EQ(script.timeReadings[0].seconds, 4321u);
  // Passes count from 1 and this array from 0, hence p - 1 below. The 0x3B held in pass 5 leaves
  // no trace, and pass 6 has a step although nothing polled it.
  const int expected[] = {0,
                          1 << ScriptRight,
                          1 << ScriptRight,
                          (1 << ScriptRight) | (1 << ScriptSpace),
                          1 << ScriptRight,
                          0};
  for (int p = 1; p <= 6; ++p) {
    ASSERT_NE(script.stepForPass(p), nullptr) << p;
    EXPECT_EQ(script.stepForPass(p)->keys, expected[p - 1]) << p;
  }
}

TEST_F(Recorder, PadInputsAndProgressBytesRoundTrip) {
  uint8_t progress[54];
  // The products pass 255 at the end and wrap: i = 52 gives 260, stored as 4. Byte 0 is zero and
  // byte 7 is 0xFF, so the round trip covers both extremes of a byte.
  for (int i = 0; i < 54; ++i) progress[i] = static_cast<uint8_t>(i * 5);
  progress[7] = 0xFF;
  ASSERT_TRUE(recorder.open(path.c_str(), -1, progress, 54));
  live.hasJoystick = true;
  ASSERT_TRUE(recorder.openJoystick(-256, 256, -256, 256, 10));
  live.joy.lX = -200;
  live.joy.lY = 256;
  live.joy.rgbButtons[0] = 0x80;
  live.joy.rgbButtons[9] = 0x80;
  recorder.beginPass(1);
  JoyState joy;
  // Only the pad is read in this pass, never the keyboard, and that one read is enough for the
  // sample to be taken.
  ASSERT_TRUE(recorder.readJoystick(&joy));
  recorder.endPass(1);
  recorder.finish();

  InputScript script = replay();
  EXPECT_EQ(script.startWorld, -1);
  ASSERT_EQ(script.progressSize, 54);
  EXPECT_EQ(std::memcmp(script.progress, progress, 54), 0);
  EXPECT_TRUE(script.usesJoystick);
  const ScriptStep* step = script.stepForPass(1);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->joyX, -200);
  EXPECT_EQ(step->joyY, 256);
  // Button n becomes bit n, so buttons 0 and 9 give 1 + 512 = 513.
  EXPECT_EQ(step->buttons, (1u << 0) | (1u << 9));
}

// A level of the player's is named by its whole path, spaces and all, with
// the digest of its files.
TEST_F(Recorder, ANamedLevelAndItsDigestRoundTrip) {
  const char* level = "/home/me/my worlds/pond #2.txt";
  // The path holds a '#' that must not start a comment, and the digest has leading zeros that must
  // survive, since a level line takes exactly 16 hex digits.
  ASSERT_TRUE(recorder.open(path.c_str(), 0, nullptr, 0, level, 0x00c0ffee12345678ull));
  recorder.beginPass(1);
  recorder.endPass(1);
  recorder.finish();
  InputScript script = replay();
  EXPECT_EQ(script.startWorld, 0);
  EXPECT_EQ(script.levelPath, level);
  EXPECT_EQ(script.levelDigest, 0x00c0ffee12345678ull);
}

TEST_F(Recorder, LeftReadsReleasedASecondIntoAPassLiveAndInTheReplay) {
  ASSERT_TRUE(recorder.open(path.c_str(), -1, nullptr, 0));
  clock.now = 5000;
  // The hold is timed from here and not from the first read: the two reads below are 1 ms apart,
  // yet the second already finds Left released.
  recorder.beginPass(1);
  live.press(DIK_LEFT);
  live.press(DIK_UP);
  uint8_t keys[256];
  clock.now = 5000 + kHoldReleaseMs - 1;
  recorder.readKeyboard(keys);
  EXPECT_EQ(keys[DIK_LEFT], 0x80);
  // The limit itself counts as released: one millisecond less still reads held. Up stays down, so
  // the release applies to Left and not to the whole sample.
  clock.now = 5000 + kHoldReleaseMs;
  recorder.readKeyboard(keys);
  EXPECT_EQ(keys[DIK_LEFT], 0);
  EXPECT_EQ(keys[DIK_UP], 0x80);
  recorder.endPass(1);
  recorder.finish();

  InputScript script = replay();
  uint32_t virtualNow = 700;
  // The source keeps a pointer to virtualNow, so adding to the variable moves its clock. setPass
  // starts the hold at 700.
  ScriptInputSource source(&script, &virtualNow);
  source.setPass(1);
  source.readKeyboard(keys);
  EXPECT_EQ(keys[DIK_LEFT], 0x80);  // the sample itself keeps Left
  virtualNow += kHoldReleaseMs;
  source.readKeyboard(keys);
  EXPECT_EQ(keys[DIK_LEFT], 0);
  EXPECT_EQ(keys[DIK_UP], 0x80);
}

TEST(RecordingLines, TimeOfDayReadingsAreHandedOutByPassInOrder) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(
      parseInputScript("#@ time-of-day 2 100\n#@ time-of-day 2 101\n"
                       "#@ time-of-day 9 50000\n10\n",
                       "r", &script, &error))
      << error;
  ScriptInputSource source(&script);
  uint32_t seconds = 0;
  source.setPass(1);
  // A reading is not handed out ahead of its pass: pass 2's must wait although it is next in the
  // list.
  EXPECT_FALSE(source.recordedTimeOfDay(&seconds));
  source.setPass(2);
  ASSERT_TRUE(source.recordedTimeOfDay(&seconds));
  EXPECT_EQ(seconds, 100u);
  ASSERT_TRUE(source.recordedTimeOfDay(&seconds));
  EXPECT_EQ(seconds, 101u);
  EXPECT_FALSE(source.recordedTimeOfDay(&seconds));  // the third read was not recorded here
  source.setPass(9);
  ASSERT_TRUE(source.recordedTimeOfDay(&seconds));
  EXPECT_EQ(seconds, 50000u);
}

TEST(RecordingLines, MalformedLinesAreRejectedWithTheLine) {
  for (const char* bad :
       {"#@ world 14\n", "#@ passes 0\n", "#@ progress 0g\n", "#@ progress 123\n",
        "#@ time-of-day 5\n", "#@ time-of-day 5 86400\n", "#@ colour red\n", "#@ world 1 2\n",
        "#@ level 12ab /p.txt\n", "#@ level 0000000000000000 /p.txt\n",
        "#@ level -123456789abcdef /p.txt\n", "#@ level 0123456789abcdef\n",
        "#@ level 0123456789abcdef0 /p.txt\n"}) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(parseInputScript(bad, "r.txt", &script, &error)) << bad;
    EXPECT_NE(error.find("r.txt:1"), std::string::npos) << error;
  }
  InputScript plain;
  std::string error;
  // A directive starts with "#@" and a space. With the space misplaced or absent the line is a
  // plain comment, so neither of these two is refused.
  ASSERT_TRUE(
      parseInputScript("# @ not a directive\n#@world 2\n3 UP\n", "r", &plain, &error))
      << error;
}

}  // namespace

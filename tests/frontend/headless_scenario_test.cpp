// The real binary, headless, with the generated pictures and levels: title,
// slot screen, the new-game pictures hurried with Right, play, Escape, the
// title again and a paused resume, checked pass by pass on the trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "front_end_rig.h"
#include "support/generated_data.h"

namespace {

// The integer fields of one trace line the scenario looks at.
std::map<std::string, long> traceFields(const std::string& line) {
  std::map<std::string, long> out;
  for (const char* name :
       {"pass", "mode", "paused", "cursor", "world", "x", "y", "lives", "coins", "music"}) {
    std::string key = std::string("\"") + name + "\":";
    size_t at = line.find(key);
    if (at != std::string::npos)
      out[name] = std::strtol(line.c_str() + at + key.size(), nullptr, 10);
  }
  return out;
}

class HeadlessScenario : public ::testing::Test {
 protected:
  TempDir out;
  std::string data = MIREWADE_BUILD_DATA_DIR;
  std::vector<std::map<std::string, long>> passes;  // passes[0] is pass 1

  int run(const std::string& script, int frames, const std::string& shots,
          const std::string& options = "") {
    std::string input = out.file("input.txt");
    std::ofstream(input) << script;
    std::string trace = out.file("trace.jsonl");
    std::string cmd = std::string(MIREWADE_TEST_BINARY) + " --headless --data " + data +
                      " --save-dir " + out.file("save") + " --input " + input + " --trace " +
                      trace + " --frames " + std::to_string(frames) + " " + shots + " " + options +
                      " >/dev/null 2>" + out.file("stderr.txt");
    int raw = std::system(cmd.c_str());
    std::ifstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) passes.push_back(traceFields(line));
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  long at(int pass, const char* field) { return passes.at(pass - 1).at(field); }

  int firstPassInMode(long mode, int from = 1) {
    for (int p = from; p <= static_cast<int>(passes.size()); ++p)
      if (at(p, "mode") == mode) return p;
    return -1;
  }
};

TEST_F(HeadlessScenario, TitleSlotsPicturesPlayEscapeTitle) {
  ASSERT_TRUE(generatedDataIn(data));
  const char* script =
      "5\n"          // 1-5 title
      "1 ENTER\n"    // 6 item 1: slot screen
      "6\n"          // 7-12
      "1 ENTER\n"    // 13 item 0: new game without a slot
      "1\n"          // 14 prepare
      "162 RIGHT\n"  // 15-176 the three pictures, hurried
      "1\n"          // 177 the game starts
      "30\n"         // 178-207 play
      "30 RIGHT\n"   // 208-237 walk right
      "1 ESC\n"      // 238 back to the title
      "12\n"         // 239-250
      "1 ENTER\n"    // 251 item 0 resumes, paused
      "9\n";         // 252-260
  std::string shots;
  for (int pass : {5, 12, 50, 120, 160, 220, 245, 255})
    shots +=
        " --screenshot " + std::to_string(pass) + ":" + out.file(std::to_string(pass) + ".png");
  ASSERT_EQ(run(script, 260, shots), 0) << std::ifstream(out.file("stderr.txt")).rdbuf();
  ASSERT_EQ(passes.size(), 260u);

  for (int p = 1; p <= 5; ++p) {
    EXPECT_EQ(at(p, "mode"), 1);
    EXPECT_EQ(at(p, "cursor"), 1) << "resume is skipped before the first game";
    EXPECT_EQ(at(p, "music"), 0);
  }
  EXPECT_EQ(at(6, "mode"), 3);
  EXPECT_EQ(at(6, "cursor"), 0);
  EXPECT_EQ(at(13, "mode"), 4);
  EXPECT_EQ(at(14, "mode"), 5);
  // Right held: 84, 50 and 28 frames for the three pictures.
  EXPECT_EQ(firstPassInMode(6), 14 + 84);
  EXPECT_EQ(firstPassInMode(7), 98 + 50);
  EXPECT_EQ(firstPassInMode(8), 148 + 28);
  EXPECT_EQ(firstPassInMode(0), 177);
  EXPECT_EQ(at(177, "world"), 0);
  EXPECT_EQ(at(177, "lives"), 3);
  EXPECT_EQ(at(177, "coins"), 0);
  EXPECT_EQ(at(177, "music"), 1);
  EXPECT_GT(at(237, "x"), at(207, "x")) << "play ran and Right moved the player";
  for (int p = 177; p < 238; ++p) ASSERT_EQ(at(p, "mode"), 0) << p;

  EXPECT_EQ(at(238, "mode"), 2);
  EXPECT_EQ(at(239, "mode"), 1);
  EXPECT_EQ(at(239, "cursor"), 0);
  EXPECT_EQ(at(239, "music"), 0);
  EXPECT_EQ(at(250, "cursor"), 0) << "resume is offered once a game exists";
  EXPECT_EQ(at(251, "mode"), 0);
  EXPECT_EQ(at(251, "paused"), 1);
  EXPECT_EQ(at(260, "mode"), 0);

  // A game without a slot leaves the defaults written at start-up alone.
  EXPECT_EQ(readBytes(out.file("save/data.mwv")), defaultFileBytes());
  std::vector<uint8_t> title = readBytes(out.file("5.png"));
  EXPECT_FALSE(title.empty());
  EXPECT_NE(title, readBytes(out.file("12.png")));
  EXPECT_NE(title, readBytes(out.file("245.png"))) << "the title after play selects resume";
  EXPECT_FALSE(readBytes(out.file("255.png")).empty());
}

// Enter and Space pressed on the first world's loading picture hurry it, and
// are still down as play begins: neither pauses nor jumps until let go, and
// the next press of Enter pauses as ever.
TEST_F(HeadlessScenario, KeysHeldFromTheLoadingPictureNeitherPauseNorJump) {
  ASSERT_TRUE(generatedDataIn(data));
  const char* script =
      "5\n"               // 1-5 title
      "1 ENTER\n"         // 6 item 1: slot screen
      "6\n"               // 7-12
      "1 ENTER\n"         // 13 item 0: new game
      "1\n"               // 14 prepare
      "150 RIGHT\n"       // 15-164 the pictures, hurried
      "40 ENTER SPACE\n"  // 165-204 the last picture, the loading picture, play
      "30\n"              // 205-234 let go
      "1 ENTER\n"         // 235 a press in play pauses
      "5\n";              // 236-240
  ASSERT_EQ(run(script, 240, ""), 0) << std::ifstream(out.file("stderr.txt")).rdbuf();
  ASSERT_EQ(passes.size(), 240u);
  int play = firstPassInMode(0);
  ASSERT_GT(play, 165) << "the game started before Enter and Space were pressed";
  ASSERT_LT(play, 204) << "the game started after Enter and Space were let go";
  for (int p = play; p <= 234; ++p) {
    ASSERT_EQ(at(p, "mode"), 0) << p;
    ASSERT_EQ(at(p, "paused"), 0) << "pass " << p << ": the loading picture's Enter paused";
    if (p > play) {
      ASSERT_GE(at(p, "y"), at(p - 1, "y")) << "pass " << p << ": a jump";
    }
  }
  EXPECT_EQ(at(235, "paused"), 1) << "Enter pressed in play pauses";
}

// After a game over the title never has Resume chosen, not for one pass:
// a world without ground loses the three lives at once.
TEST_F(HeadlessScenario, TitleAfterAGameOverNeverChoosesResume) {
  ASSERT_TRUE(generatedDataIn(data));
  std::string levels = out.file("levels");
  ASSERT_EQ(std::system(("mkdir -p '" + levels + "'").c_str()), 0);
  MapBuilder map(15, 20);  // nothing to stand on
  writeBytes(levels + "/dirt.mwl", map.bytes());
  writeBytes(levels + "/dirt.mwp", markerBytes({}));
  writeBytes(levels + "/dirt.mwe", placementBytes(64, 64, {}));
  ASSERT_EQ(run("600\n1 UP\n30\n", 631, "", "--world 0 --levels " + levels), 0)
      << std::ifstream(out.file("stderr.txt")).rdbuf();
  int title = firstPassInMode(1);
  ASSERT_GT(title, 0) << "the game was not over in 600 passes";
  ASSERT_EQ(at(title - 1, "mode"), 2) << "the title came other than by a game over";
  int titlePasses = 0;
  for (int p = title; p <= static_cast<int>(passes.size()); ++p) {
    if (at(p, "mode") != 1) continue;
    ++titlePasses;
    EXPECT_NE(at(p, "cursor"), 0) << "pass " << p << " has Resume chosen";
  }
  EXPECT_GT(titlePasses, 30);
}

}  // namespace

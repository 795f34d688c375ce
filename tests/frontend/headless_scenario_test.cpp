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
       {"pass", "mode", "paused", "cursor", "world", "x", "lives", "coins", "music"}) {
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

  int run(const std::string& script, int frames, const std::string& shots) {
    std::string input = out.file("input.txt");
    std::ofstream(input) << script;
    std::string trace = out.file("trace.jsonl");
    std::string cmd = std::string(MIREWADE_TEST_BINARY) + " --headless --data " + data +
                      " --save-dir " + out.file("save") + " --input " + input + " --trace " +
                      trace + " --frames " + std::to_string(frames) + " " + shots +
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

}  // namespace

// The real binary, headless, fights the rival to the ending from an input
// script. The script is what the player at the keys chose while the same
// fight ran in this process; the run must follow it pass for pass.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "room_game.h"

namespace {

struct TracePass {
  long mode = -1, world = -1, lives = -1, rivalKind = -99;
  long x = 0, y = 0, form = -1, rivalX = 0;
  bool samePlay(const TracePass& o) const {
    return x == o.x && y == o.y && form == o.form && rivalKind == o.rivalKind && rivalX == o.rivalX;
  }
};

long field(const std::string& line, const char* name) {
  std::string key = std::string("\"") + name + "\":";
  size_t at = line.find(key);
  return at == std::string::npos ? -1 : std::strtol(line.c_str() + at + key.size(), nullptr, 10);
}

TracePass parsePass(const std::string& line) {
  TracePass p;
  p.mode = field(line, "mode");
  p.world = field(line, "world");
  p.lives = field(line, "lives");
  p.x = field(line, "x");
  p.y = field(line, "y");
  p.form = field(line, "form");
  size_t rows = line.find("\"entities\":[[");
  if (rows != std::string::npos) {
    char* end = nullptr;
    p.rivalKind = std::strtol(line.c_str() + rows + 13, &end, 10);
    p.rivalX = std::strtol(end + 1, nullptr, 10);
  }
  return p;
}

std::string keyTokens(const FakeInput& keys) {
  std::string t;
  if (keys.keys[DIK_RIGHT]) t += " RIGHT";
  if (keys.keys[DIK_LEFT]) t += " LEFT";
  if (keys.keys[DIK_SPACE]) t += " SPACE";
  return t;
}

// Plays the fight here and returns the script of the keys, one line per run
// of equal passes; `passes` gets the pass on which the ending started and
// `seen` what each pass left.
std::string playAndRecord(int* passes, std::vector<TracePass>* seen) {
  RoomGame g;
  std::string script, held;
  int count = 0;
  int pass = 0;
  while (pass < 6000 && g.mode == 0) {
    chooseKeys(g);
    std::string tokens = keyTokens(g.keys);
    if (count > 0 && tokens != held) {
      script += std::to_string(count) + held + "\n";
      count = 0;
    }
    held = tokens;
    ++count;
    g.frame();
    ++pass;
    TracePass now;
    now.x = g.play->x;
    now.y = g.play->y;
    now.form = g.play->form;
    now.rivalKind = g.rival().kind;
    now.rivalX = g.rival().x;
    seen->push_back(now);
  }
  script += std::to_string(count) + held + "\n";
  *passes = g.mode == 10 ? pass : -1;
  return script;
}

TEST(RoomScenario, HeadlessRunFollowsTheScriptToTheEnding) {
  std::string data = MIREWADE_BUILD_DATA_DIR;
  if (!std::ifstream(data + "/sounds/223.wav").good())
    GTEST_SKIP() << "generated data missing in " << data;

  int endingPass = 0;
  std::vector<TracePass> here;
  std::string script = playAndRecord(&endingPass, &here);
  ASSERT_GT(endingPass, 0) << "the fight did not end in this process";

  TempDir out;
  std::ofstream(out.file("fight.txt")) << script;
  std::string cmd = std::string(MIREWADE_TEST_BINARY) + " --headless --world 12 --data " + data +
                    " --save-dir " + out.file("save") + " --input " + out.file("fight.txt") +
                    " --trace " + out.file("trace.jsonl") + " --frames " +
                    std::to_string(endingPass + 5) + " >/dev/null 2>" + out.file("stderr.txt");
  int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  ASSERT_EQ(WEXITSTATUS(raw), 0);

  std::vector<TracePass> passes;
  std::ifstream trace(out.file("trace.jsonl"));
  for (std::string line; std::getline(trace, line);) passes.push_back(parsePass(line));
  ASSERT_EQ(passes.size(), static_cast<size_t>(endingPass + 5));

  // The binary plays the very game played here, pass for pass (the ball's
  // drops depend on the clock's second at the reseed: a drift shows here).
  for (int i = 0; i < endingPass - 1; ++i)
    ASSERT_TRUE(here[i].samePlay(passes[i])) << "the run left the script's game at pass " << i + 1;

  // The rival's phases, in order of first appearance in row 0.
  std::vector<long> phases;
  for (const TracePass& p : passes)
    if (p.mode == 0 && (phases.empty() || phases.back() != p.rivalKind) &&
        (p.rivalKind == RivalSpring || p.rivalKind == RivalBall || p.rivalKind == RivalDying ||
         p.rivalKind == RivalGone))
      phases.push_back(p.rivalKind);
  EXPECT_EQ(phases, (std::vector<long>{RivalSpring, RivalBall, RivalDying, RivalGone}));

  const TracePass& before = passes[endingPass - 2];
  const TracePass& ending = passes[endingPass - 1];
  EXPECT_EQ(before.mode, 0);
  EXPECT_EQ(before.rivalKind, RivalGone);
  EXPECT_EQ(ending.mode, 10);
  EXPECT_EQ(ending.world, WorldStoreAgain);
  EXPECT_EQ(ending.lives, 3);
}

}  // namespace

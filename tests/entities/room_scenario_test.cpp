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
#include "support/generated_data.h"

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

// The fight played here: the keys as a script (one line per run of equal
// passes), what each pass left, the pass of the ball's reseed and the pass on
// which the ending started (0 if it never did).
struct Recording {
  std::string script;
  std::vector<TracePass> passes;
  int reseedPass = 0;
  int endingPass = 0;
};

Recording playHere(int dayShift) {
  Recording rec;
  RoomGame g;
  g.system.dayShift = dayShift;
  std::string held;
  int count = 0;
  for (int pass = 1; pass <= 6000 && g.mode == 0; ++pass) {
    chooseKeys(g);
    std::string tokens = keyTokens(g.keys);
    if (count > 0 && tokens != held) {
      rec.script += std::to_string(count) + held + "\n";
      count = 0;
    }
    held = tokens;
    ++count;
    int kindBefore = g.rival().kind;
    g.frame();
    if (kindBefore == RivalSpring && g.rival().kind == RivalBall) rec.reseedPass = pass;
    if (g.mode == 10) rec.endingPass = pass;
    TracePass now;
    now.x = g.play->x;
    now.y = g.play->y;
    now.form = g.play->form;
    now.rivalKind = g.rival().kind;
    now.rivalX = g.rival().x;
    rec.passes.push_back(now);
  }
  rec.script += std::to_string(count) + held + "\n";
  return rec;
}

// Runs the binary on the recording's script; returns its trace, one entry a pass.
std::vector<TracePass> runBinary(const Recording& rec, const std::string& data, int* status) {
  TempDir out;
  std::ofstream(out.file("fight.txt")) << rec.script;
  std::string cmd = std::string(MIREWADE_TEST_BINARY) + " --headless --world 12 --data " + data +
                    " --save-dir " + out.file("save") + " --input " + out.file("fight.txt") +
                    " --trace " + out.file("trace.jsonl") + " --frames " +
                    std::to_string(rec.endingPass + 5) + " >/dev/null 2>" + out.file("stderr.txt");
  int raw = std::system(cmd.c_str());
  *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::vector<TracePass> passes;
  std::ifstream trace(out.file("trace.jsonl"));
  for (std::string line; std::getline(trace, line);) passes.push_back(parsePass(line));
  return passes;
}

// The first pass (from 1) where the binary's game differs from the one played
// here, or 0 when they agree up to the ending.
int firstDifference(const Recording& rec, const std::vector<TracePass>& trace) {
  for (int i = 0; i < rec.endingPass - 1; ++i)
    if (i >= static_cast<int>(trace.size()) || !rec.passes[i].samePlay(trace[i])) return i + 1;
  return 0;
}

TEST(RoomScenario, HeadlessRunFollowsTheScriptToTheEnding) {
  std::string data = MIREWADE_BUILD_DATA_DIR;
  ASSERT_TRUE(generatedDataIn(data));

  // The binary must play the very game played here, pass for pass. Only the
  // ball's drops may differ, when the binary's clock reads another second at
  // the reseed than this one; the neighbouring seconds are tried then.
  Recording rec;
  std::vector<TracePass> passes;
  int difference = -1;
  for (int dayShift : {0, 1, -1}) {
    rec = playHere(dayShift);
    ASSERT_GT(rec.endingPass, 0) << "the fight did not end in this process";
    int status = -1;
    passes = runBinary(rec, data, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(passes.size(), static_cast<size_t>(rec.endingPass + 5));
    difference = firstDifference(rec, passes);
    if (difference == 0) break;
    ASSERT_GT(difference, rec.reseedPass) << "the run left the script's game before the reseed";
  }
  ASSERT_EQ(difference, 0) << "the run left the script's game at pass " << difference;

  // The rival's phases, in order of first appearance in row 0.
  std::vector<long> phases;
  for (const TracePass& p : passes)
    if (p.mode == 0 && (phases.empty() || phases.back() != p.rivalKind) &&
        (p.rivalKind == RivalSpring || p.rivalKind == RivalBall || p.rivalKind == RivalDying ||
         p.rivalKind == RivalGone))
      phases.push_back(p.rivalKind);
  EXPECT_EQ(phases, (std::vector<long>{RivalSpring, RivalBall, RivalDying, RivalGone}));

  const TracePass& before = passes[rec.endingPass - 2];
  const TracePass& ending = passes[rec.endingPass - 1];
  EXPECT_EQ(before.mode, 0);
  EXPECT_EQ(before.rivalKind, RivalGone);
  EXPECT_EQ(ending.mode, 10);
  EXPECT_EQ(ending.world, WorldStoreAgain);
  EXPECT_EQ(ending.lives, 3);
}

}  // namespace

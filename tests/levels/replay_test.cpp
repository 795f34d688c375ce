// Every world that has a replay is finished by it: the real game runs headless
// on the generated level files with the replay as its input script, and the
// trace must show the next world of the exit sequence entered without a game
// over.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/level_files.h"
#include "tools/levelc/world_tables.h"

namespace {

namespace fs = std::filesystem;

// The exit door of each world leads here; the sword world and the second
// store are skipped by the doors before them.
int nextWorld(int world) {
  switch (world) {
    case 4:
      return 6;
    case 10:
      return 12;
    default:
      return world + 1;
  }
}

// Reads an integer field of one trace line ("world":3).
bool field(const std::string& line, const char* name, int& out) {
  std::string key = std::string("\"") + name + "\":";
  size_t at = line.find(key);
  if (at == std::string::npos) return false;
  out = std::atoi(line.c_str() + at + key.size());
  return true;
}

int replayLength(const fs::path& replay) {
  std::ifstream in(replay);
  std::string line;
  int frames = 0;
  while (std::getline(in, line)) {
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    frames += std::atoi(line.c_str());
  }
  return frames;
}

struct Outcome {
  int passes = 0;
  int leftAtPass = -1;  // pass whose world is the next one
  int worldReached = -1;
  bool gameOver = false;
};

Outcome play(int world, const fs::path& replay, const TempDir& dir) {
  int frames = replayLength(replay) + 100;
  std::string trace = dir.file("trace.jsonl");
  std::string cmd = std::string(MIREWADE_TEST_BINARY) + " --headless --world " +
                    std::to_string(world) + " --save-dir '" + dir.path + "' --input '" +
                    replay.string() + "' --trace '" + trace + "' --frames " +
                    std::to_string(frames) + " > /dev/null 2>&1";
  Outcome o;
  if (std::system(cmd.c_str()) != 0) return o;
  std::ifstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    int pass = 0, w = 0, mode = 0;
    if (!field(line, "pass", pass) || !field(line, "world", w) || !field(line, "mode", mode))
      continue;
    o.passes = pass;
    if (mode == 2) o.gameOver = true;  // play only returns to the title on Escape or game over
    if (w != world && o.leftAtPass < 0) {
      o.leftAtPass = pass;
      o.worldReached = w;
    }
  }
  return o;
}

TEST(WorldReplays, EachReplayLeavesItsWorldThroughTheExitDoor) {
  int replays = 0;
  for (int world = 0; world < levelc::kWorldCount; ++world) {
    const char* name = levelc::worldTable(world).name;
    fs::path replay = fs::path(MIREWADE_SOURCE_DIR) / "levels" / (std::string(name) + ".replay");
    if (!fs::exists(replay)) continue;
    ++replays;
    TempDir dir;
    Outcome o = play(world, replay, dir);
    ASSERT_GT(o.passes, 0) << name << ": the game did not run or wrote no trace";
    EXPECT_FALSE(o.gameOver) << name << ": game over before the door";
    EXPECT_EQ(o.worldReached, nextWorld(world)) << name << ": the replay does not reach the door";
  }
  EXPECT_GE(replays, 1) << "the dirt world at least has a replay";
}

}  // namespace

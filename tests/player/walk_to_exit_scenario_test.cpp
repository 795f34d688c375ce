// The real binary, headless, on a fixture dirt world: walk right over a coin
// and a checkpoint, jump over a block, and leave through the exit door with
// Up held. Asserted on the trace.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "player/player_rig.h"
#include "support/generated_data.h"

namespace {

// The integer or float value of "name" in one trace line.
double field(const std::string& line, const std::string& name) {
  // The key carries both quotes and the colon, so asking for "x" cannot match inside "scrollX". A
  // missing name gives -99999, which fails the checks below instead of passing as a zero.
  const std::string key = "\"" + name + "\":";
  size_t at = line.find(key);
  if (at == std::string::npos) return -99999;
  return std::strtod(line.c_str() + at + key.size(), nullptr);
}

// Wraps the list's contents in commas so that a whole number is matched: effect 1 is found in
// ",3,1," but not in ",11,". The 10 skipped is the length of "sounds":[ itself, and the line must
// have that list.
bool soundIn(const std::string& line, int effect) {
  size_t at = line.find("\"sounds\":[");
  size_t end = line.find(']', at);
  std::string list = "," + line.substr(at + 10, end - at - 10) + ",";
  return list.find("," + std::to_string(effect) + ",") != std::string::npos;
}

TEST(WalkToExitScenario, CoinCheckpointJumpAndExitDoor) {
  const std::string data = MIREWADE_BUILD_DATA_DIR;
  ASSERT_TRUE(generatedDataIn(data));
  TempDir dir;
  MapBuilder dirt = groundMap(15, 40, 14);
  dirt.set(13, 6, kDirtCoin);
  dirt.set(13, 10, kDirtCheckpoint);
  dirt.set(13, 18, kDirtSolid);  // the block to jump over, x 576..607
  // Cells are 32 wide, so the door spans x 896..1055, well past the block.
  for (int col = 28; col <= 32; ++col) dirt.set(13, col, kDirtExitDoor);
  writeBytes(dir.file("dirt.mwl"), dirt.bytes());
  writeBytes(dir.file("dirt.mwp"), markerBytes({}));
  writeBytes(dir.file("dirt.mwe"), placementBytes(64, 384, {}));
  writeBytes(dir.file("tree.mwl"), groundMap(15, 20, 14).bytes());
  writeBytes(dir.file("tree.mwp"), markerBytes({}));
  writeBytes(dir.file("tree.mwe"), placementBytes(64, 384, {}));
  // The segments add up to 202 passes, so keys stay held through all 200 frames. Space is down
  // only in passes 73 to 102, which puts the screenshot of pass 80 inside the jump segment, and Up
  // only from pass 103.
  std::ofstream(dir.file("input.txt")) << "72 RIGHT\n30 RIGHT SPACE\n100 RIGHT UP\n";

  const std::string trace = dir.file("trace.jsonl");
  const std::string shot = dir.file("jump.png");
  const std::string cmd = std::string(MIREWADE_TEST_BINARY) + " --headless --data " + data +
                          " --levels " + dir.path + " --save-dir " + dir.file("save") +
                          " --world 0 --frames 200 --input " + dir.file("input.txt") + " --trace " +
                          trace + " --screenshot 80:" + shot + " >/dev/null 2>&1";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  ASSERT_EQ(WEXITSTATUS(raw), 0);

  std::ifstream in(trace);
  std::string line;
  // Zero means "not seen yet", as passes count from 1.
  int passes = 0, coinPass = 0, jumpPass = 0, exitPass = 0;
  // Y grows downwards, so the highest point is the smallest y.
  int highestY = 384, farthestX = 0;
  double lastRestartX = 0;
  while (std::getline(in, line)) {
    ++passes;
    const int world = static_cast<int>(field(line, "world"));
    // The trace gives the position on screen; adding the scroll turns it into a place in the
    // level.
    const int levelX = static_cast<int>(field(line, "x") + field(line, "scrollX"));
    const int levelY = static_cast<int>(field(line, "y") + field(line, "scrollY"));
    EXPECT_EQ(field(line, "mode"), 0) << line;
    if (world == WorldDirt) {
      farthestX = std::max(farthestX, levelX);
      highestY = std::min(highestY, levelY);
      // Overwritten on each dirt pass only, so it ends as the last value before the door.
      lastRestartX = field(line, "restartX");
      if (coinPass == 0 && field(line, "coins") == 1) {
        coinPass = passes;
        EXPECT_TRUE(soundIn(line, 1)) << line;
      }
      if (jumpPass == 0 && field(line, "vy") == -16) {
        jumpPass = passes;
        EXPECT_TRUE(soundIn(line, 3)) << line;
      }
    } else if (exitPass == 0) {
      exitPass = passes;
      EXPECT_EQ(world, WorldTree) << line;
      EXPECT_EQ(field(line, "coins"), 1) << "coins carry over into the next world";
      EXPECT_EQ(field(line, "health"), 4);
    }
  }
  EXPECT_EQ(passes, 200);
  EXPECT_GT(coinPass, 0) << "the coin was collected";
  // Column 10 covers x 320..351; the range also admits up to 31 short of its left edge.
  EXPECT_GE(lastRestartX, 320 - 31) << "the checkpoint cell became the restart point";
  EXPECT_LE(lastRestartX, 351);
  EXPECT_GT(jumpPass, coinPass);
  EXPECT_LE(highestY, 384 - 130) << "a full jump with Space held";
  EXPECT_GT(farthestX, 607) << "past the block";
  // An event that never came leaves 0, so these order checks fail for it too.
  EXPECT_GT(exitPass, jumpPass) << "left through the exit door";
  struct stat info;
  EXPECT_TRUE(stat(shot.c_str(), &info) == 0 && info.st_size > 0);
}

}  // namespace

// Every world that has a replay is finished by it: the real game runs headless
// on the generated level files with the replay as its input script, and the
// trace must show the next world of the exit sequence entered without a game
// over. The whole-game replay plays a new game from the title menu to the
// ending pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "levels/level_source.h"
#include "support/level_files.h"
#include "world/worlds.h"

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
  int hits = 0;                         // passes on which health fell in the world played
  unsigned secrets = 0;                 // secret areas entered in the world played, bit per area
  std::set<std::pair<int, int>> views;  // top-left of every view shown in the world played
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
  int lastHealth = -1;
  while (std::getline(in, line)) {
    int pass = 0, w = 0, mode = 0, health = 0;
    if (!field(line, "pass", pass) || !field(line, "world", w) || !field(line, "mode", mode))
      continue;
    o.passes = pass;
    if (w == world && mode == 0 && field(line, "health", health)) {
      if (lastHealth >= 0 && health < lastHealth) ++o.hits;
      lastHealth = health;
    }
    int entered = 0;
    if (w == world && mode == 0 && field(line, "secrets", entered))
      o.secrets |= static_cast<unsigned>(entered);
    int sx = 0, sy = 0;
    if (w == world && mode == 0 && field(line, "scrollX", sx) && field(line, "scrollY", sy))
      o.views.insert({sx, sy});
    if (mode == 2) o.gameOver = true;  // play only returns to the title on Escape or game over
    if (w != world && o.leftAtPass < 0) {
      o.leftAtPass = pass;
      o.worldReached = w;
    }
  }
  return o;
}

// The restart point along a run in one world: every pass on which it changed
// (a checkpoint is touched), the pass the world was left, and the first pass on
// which a life was lost.
struct RestartTrail {
  std::vector<int> changes;
  int end = -1;
  int firstLifeLost = -1;
};

RestartTrail restartTrail(int world, const std::string& trace) {
  RestartTrail t;
  std::ifstream in(trace);
  std::string line;
  int lastX = -1, lastY = -1, lastLives = -1;
  while (std::getline(in, line)) {
    int pass = 0, w = 0, mode = 0, rx = 0, ry = 0, lives = 0;
    if (!field(line, "pass", pass) || !field(line, "world", w) || !field(line, "mode", mode) ||
        !field(line, "restartX", rx) || !field(line, "restartY", ry) ||
        !field(line, "lives", lives))
      continue;
    if (mode != 0) continue;
    t.end = pass;
    if (w != world) break;
    if (lastLives >= 0 && lives < lastLives && t.firstLifeLost < 0) t.firstLifeLost = pass;
    if (lastX >= 0 && (rx != lastX || ry != lastY)) t.changes.push_back(pass);
    lastX = rx, lastY = ry, lastLives = lives;
  }
  return t;
}

fs::path worldReplay(int world) {
  return fs::path(MIREWADE_SOURCE_DIR) / "levels" /
         (std::string(worldInfo(world).name) + ".replay");
}

// The longest stretch of a route between restart points, and where it starts.
struct Stretch {
  int passes = 0;
  int from = 0;
};

Stretch longestStretch(RestartTrail t) {
  Stretch s;
  int from = 1;
  t.changes.push_back(t.end);
  for (int pass : t.changes) {
    if (pass - from > s.passes) s = {pass - from, from};
    from = pass;
  }
  return s;
}

// One case per world of the world table, named after it, so each replay runs
// as a test of its own and a failure names its world. Every world has a
// replay; the replay leaves the world through its exit door without a hit
// (the route shows each world can be played clean). Dying sends the player back to the last checkpoint touched, so along
// the route no stretch between checkpoints runs longer than 750 passes (25
// seconds); the store has no checkpoints at all.
class WorldReplay : public testing::TestWithParam<int> {};

TEST_P(WorldReplay, LeavesThroughTheExitDoorPastCloseCheckpoints) {
  const int world = GetParam();
  const fs::path replay = worldReplay(world);
  ASSERT_TRUE(fs::exists(replay)) << replay << " is missing";
  TempDir dir;
  Outcome o = play(world, replay, dir);
  ASSERT_GT(o.passes, 0) << "the game did not run or wrote no trace";
  EXPECT_FALSE(o.gameOver) << "game over before the door";
  EXPECT_EQ(o.hits, 0) << "the route is hit " << o.hits << " times";
  EXPECT_EQ(o.worldReached, nextWorld(world)) << "the replay does not reach the door";
  if (worldInfo(world).checkpoint < 0) return;
  RestartTrail t = restartTrail(world, dir.file("trace.jsonl"));
  ASSERT_FALSE(t.changes.empty()) << "the route touches no checkpoint";
  Stretch longest = longestStretch(t);
  EXPECT_LE(longest.passes, 750) << longest.passes << " passes without a checkpoint from pass "
                                 << longest.from;
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldReplay, testing::Range(0, kWorldsWithFiles),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(worldInfo(info.param).name);
                         });

// Whether a secret area overlaps a 640 x 480 view whose top-left is at view.
bool inView(const levelc::SecretArea& a, std::pair<int, int> view) {
  const int left = a.col * 32, top = a.row * 32;
  const int right = left + a.width * 32, bottom = top + a.height * 32;
  return left < view.first + 640 && right > view.first && top < view.second + 480 &&
         bottom > view.second;
}

// A secret is found off the way a player takes on a first run, so no world's
// replay (the route through it) may enter one of its secret areas, nor show
// one in the 640 x 480 view: a reward seen from the route is a detour, not a
// find.
class SecretsOffTheRoute : public testing::TestWithParam<int> {};

TEST_P(SecretsOffTheRoute, TheReplayNeitherEntersNorShowsASecretArea) {
  const int world = GetParam();
  const fs::path source =
      fs::path(MIREWADE_SOURCE_DIR) / "levels" / (std::string(worldInfo(world).name) + ".txt");
  std::string text;
  ASSERT_TRUE(levelc::readText(source.string(), text)) << source;
  std::vector<levelc::Diagnostic> errors;
  const levelc::LevelSource src = levelc::compileSource(source.string(), text, errors);
  ASSERT_TRUE(errors.empty()) << errors[0].text();
  ASSERT_FALSE(src.secrets.empty()) << source << " hides no secret";
  TempDir dir;
  Outcome o = play(world, worldReplay(world), dir);
  ASSERT_EQ(o.worldReached, nextWorld(world)) << "the replay does not reach the door";
  ASSERT_FALSE(o.views.empty()) << "the trace shows no view";
  for (size_t i = 0; i < src.secrets.size(); ++i) {
    const levelc::SecretArea& a = src.secrets[i];
    EXPECT_FALSE(o.secrets & (1u << i))
        << "the replay enters secret '" << a.name << "' at column " << a.col << ", row " << a.row;
    std::pair<int, int> shown{-1, -1};
    for (std::pair<int, int> view : o.views)
      if (inView(a, view)) shown = view;
    EXPECT_LT(shown.first, 0) << "secret '" << a.name << "' at column " << a.col << ", row "
                              << a.row << " shows in the view at (" << shown.first << ", "
                              << shown.second << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, SecretsOffTheRoute, testing::Range(0, kWorldsWithFiles),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(worldInfo(info.param).name);
                         });

// The store's rule has no coin or health, so its secrets pay off as ways round
// the crowd: up the tall unit on the mezzanine and in through the panels over
// it, the attic over the ducts comes down past the mezzanine's crowd, and on
// over the checkout, down by the back door. Each way gets out sooner than the
// route, without a hit, entering the secret areas it passes.
TEST(WorldReplays, TheStoresAtticIsAWayRoundTheCrowd) {
  struct Way {
    const char* replay;
    unsigned secrets;  // bit per secret line of the store: duct-crawl, stockroom
  };
  const Way ways[] = {{"store_duct_crawl.replay", 1u}, {"store_stockroom.replay", 3u}};
  TempDir routeDir;
  const Outcome route = play(kStoreFileWorld, worldReplay(kStoreFileWorld), routeDir);
  ASSERT_EQ(route.worldReached, nextWorld(kStoreFileWorld));
  for (const Way& way : ways) {
    SCOPED_TRACE(way.replay);
    TempDir dir;
    Outcome o = play(kStoreFileWorld, fs::path(MIREWADE_SOURCE_DIR) / "tests" / "levels" / way.replay,
                     dir);
    ASSERT_EQ(o.worldReached, nextWorld(kStoreFileWorld)) << "the way does not reach the door";
    EXPECT_EQ(o.hits, 0);
    EXPECT_EQ(o.secrets, way.secrets);
    EXPECT_LT(o.leftAtPass, route.leftAtPass) << "no quicker than the route";
  }
}

// Each replay beside the level sources is a world's or the whole game's, so
// none lies there unplayed: the world replays number exactly the worlds.
TEST(WorldReplays, EveryReplayFileBelongsToAWorldOrTheWholeGame) {
  int worldReplays = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(MIREWADE_SOURCE_DIR) / "levels")) {
    if (entry.path().extension() != ".replay") continue;
    const std::string stem = entry.path().stem().string();
    if (stem == "game") continue;
    EXPECT_GE(worldByName(stem.c_str()), 0) << entry.path() << " names no world";
    ++worldReplays;
  }
  EXPECT_EQ(worldReplays, kWorldsWithFiles);
}

// A first-timer holds Right and taps Space on a steady beat, reading nothing.
// In the dirt world it walks the first steps and falls into the first real pit;
// the checkpoint before that pit means the fall costs seconds, not the start.
TEST(WorldReplays, AFirstTimersFirstFallInTheDirtRestartsCloseBehind) {
  TempDir dir;
  std::string script = dir.file("first_timer.txt");
  {
    std::ofstream out(script);
    for (int beat = 0; beat < 30; ++beat) out << "63 RIGHT\n3 RIGHT SPACE\n";
  }
  std::string trace = dir.file("trace.jsonl");
  std::string cmd = std::string(MIREWADE_TEST_BINARY) + " --headless --world 0 --save-dir '" +
                    dir.path + "' --input '" + script + "' --trace '" + trace +
                    "' --frames 1200 > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  RestartTrail t = restartTrail(0, trace);
  ASSERT_GT(t.firstLifeLost, 0) << "the first-timer never fell";
  int setAt = 1;  // the start point, until a checkpoint is touched
  for (int pass : t.changes)
    if (pass < t.firstLifeLost) setAt = pass;
  EXPECT_LE(t.firstLifeLost - setAt, 333) << "the fall at pass " << t.firstLifeLost
                                          << " restarts where the player stood at pass " << setAt;
}

// Appends value unless it repeats the last one: the runs of a trace field.
void addRun(std::vector<int>& runs, int value) {
  if (runs.empty() || runs.back() != value) runs.push_back(value);
}

// A new game from the title, without --world and with a fresh progress file:
// the front end's screens in order, every world of the exit sequence played in
// order, and no return to the title until the ending pictures have run.
TEST(GameReplay, NewGameFromTheTitlePlaysEveryWorldToTheEnding) {
  fs::path replay = fs::path(MIREWADE_SOURCE_DIR) / "levels" / "game.replay";
  ASSERT_TRUE(fs::exists(replay));
  TempDir dir;
  std::string trace = dir.file("trace.jsonl");
  std::string cmd = std::string(MIREWADE_TEST_BINARY) + " --headless --save-dir '" + dir.path +
                    "' --input '" + replay.string() + "' --trace '" + trace + "' --frames " +
                    std::to_string(replayLength(replay) + 30) + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  std::vector<int> modes, worlds;
  std::ifstream in(trace);
  std::string line;
  int passes = 0;
  while (std::getline(in, line)) {
    int mode = 0, world = 0;
    ASSERT_TRUE(field(line, "mode", mode) && field(line, "world", world)) << line.substr(0, 80);
    ++passes;
    addRun(modes, mode);
    if (mode == 0) addRun(worlds, world);
  }
  ASSERT_GT(passes, 0) << "no trace written";
  // Slot screen, new game, the three pictures, play, the two ending pictures,
  // then back to the title; a game over or Escape would show mode 2.
  EXPECT_EQ(modes, (std::vector<int>{3, 4, 5, 6, 7, 8, 0, 10, 11, 12, 1}));
  // The rival's room (12) runs on into its corridor (13) for the last phase.
  EXPECT_EQ(worlds, (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13}));
}

}  // namespace

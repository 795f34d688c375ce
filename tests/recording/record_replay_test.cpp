// A game played through the SDL backend (the dummy video driver, fed key
// events from another thread the way a keyboard feeds them) is recorded with
// --record, then replayed headless from the recording: both runs write their
// trace, and every line must match byte for byte. A game on a level of the
// player's replays on that level, and only while it is unchanged.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/game.h"
#include "shell/options.h"
#include "support/file_text.h"
#include "support/level_files.h"

namespace {

std::vector<std::string> lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

void pushKey(Uint32 type, SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  SDL_PushEvent(&event);
}

// Holds keys for a while: a key down event every 10 ms, as a held key's
// auto-repeat would send them, then key up events.
void hold(std::initializer_list<SDL_Scancode> keys, int ms, const std::atomic<bool>& stop) {
  for (int t = 0; t < ms && !stop; t += 10) {
    for (SDL_Scancode key : keys) pushKey(SDL_KEYDOWN, key);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (SDL_Scancode key : keys) pushKey(SDL_KEYUP, key);
}

// Taps Right, which hurries the loading picture on, until the game has drawn
// its first pass (its trace has a line), so a slow start-up (a sanitizer
// build, a busy machine) does not swallow the play that follows.
void waitForFirstPass(const std::string& trace, const std::atomic<bool>& stop) {
  for (int t = 0; t < 30000 && !stop; t += 100) {
    std::ifstream in(trace);
    if (in.peek() != std::ifstream::traits_type::eof()) return;
    hold({SDL_SCANCODE_RIGHT}, 10, stop);
    std::this_thread::sleep_for(std::chrono::milliseconds(90));
  }
}

// A person playing the first world: once the game runs, runs, jumps, pauses
// and unpauses, runs on.
void play(const std::string& trace, const std::atomic<bool>& stop) {
  waitForFirstPass(trace, stop);
  hold({SDL_SCANCODE_RIGHT}, 300, stop);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  hold({SDL_SCANCODE_RIGHT}, 900, stop);
  hold({SDL_SCANCODE_RIGHT, SDL_SCANCODE_SPACE}, 250, stop);
  hold({SDL_SCANCODE_RIGHT}, 600, stop);
  hold({SDL_SCANCODE_RETURN}, 40, stop);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  hold({SDL_SCANCODE_RETURN}, 40, stop);
  hold({SDL_SCANCODE_SPACE}, 200, stop);
  hold({SDL_SCANCODE_LEFT}, 500, stop);
  hold({SDL_SCANCODE_RIGHT, SDL_SCANCODE_Z}, 700, stop);
}

// Records a game played live by `play` into out's run.txt, its trace into
// live.jsonl; the exit status of the run.
int recordLive(Options* options, const TempDir& out, int passes) {
  options->windowed = true;
  options->frames = passes;
  options->recordPath = out.file("run.txt");
  options->tracePath = out.file("live.jsonl");
  options->saveDir = out.file("save");
  resolveDefaultDirs(options);
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return -1;
  std::atomic<bool> stop{false};
  std::thread person(play, out.file("live.jsonl"), std::cref(stop));
  int status = runGame(*options);
  stop = true;
  person.join();
  SDL_Quit();
  return status;
}

// The recording replayed headless into `trace`; the exit status, stderr in err.
int replayHeadless(const Options& options, const TempDir& out, const std::string& trace,
                   std::string* err = nullptr) {
  std::string errPath = out.file("replay.err");
  std::string command = std::string(MIREWADE_TEST_BINARY) + " --headless --data " +
                        options.dataDir.string() + " --input " + out.file("run.txt") + " --trace " + trace +
                        " >/dev/null 2>" + errPath;
  int raw = std::system(command.c_str());
  if (err != nullptr) *err = slurp(errPath);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(RecordedRun, ReplaysHeadlessToTheSameTrace) {
  TempDir out;
  std::string recording = out.file("run.txt"), live = out.file("live.jsonl");
  std::string replay = out.file("replay.jsonl");
  constexpr int kPasses = 180;

  static Options options;
  options.world = 0;
  ASSERT_EQ(recordLive(&options, out, kPasses), 0);
  ASSERT_EQ(replayHeadless(options, out, replay), 0);

  std::vector<std::string> played = lines(live), replayed = lines(replay);
  ASSERT_EQ(played.size(), static_cast<size_t>(kPasses));
  // The recording's own length ends the replay at the same pass.
  ASSERT_EQ(replayed.size(), played.size());
  for (size_t i = 0; i < played.size(); ++i) {
    ASSERT_EQ(replayed[i], played[i]) << "pass " << i + 1;
  }
  // The run did something worth replaying: the player moved and jumped.
  EXPECT_NE(played.front().substr(played.front().find("\"x\":")),
            played.back().substr(played.back().find("\"x\":")));
  std::ifstream text(recording);
  std::stringstream all;
  all << text.rdbuf();
  EXPECT_NE(all.str().find("RIGHT"), std::string::npos) << all.str();
  EXPECT_NE(all.str().find("#@ passes 180"), std::string::npos) << all.str();
}

int field(const std::string& line, const char* name) {
  size_t at = line.find(std::string("\"") + name + "\":");
  return at == std::string::npos ? -99999 : std::atoi(line.c_str() + at + std::strlen(name) + 3);
}

// A little dirt level of the player's: ground, the start, a coin row and a
// door far to the right.
std::string pondSource(char coin) {
  std::string text = "world dirt\ncell . 0\ncell # 2\ncell D 3\ncell o 1\nmark S\n\nmap\n";
  for (int r = 0; r < 15; ++r) {
    std::string row(60, '.');
    if (r == 10) row[4] = 'S';
    if (r == 11) row.replace(10, 8, std::string(8, coin));
    if (r == 11) row[57] = 'D';
    if (r >= 12) row = std::string(60, '#');
    text += row + "\n";
  }
  return text + "end\nstart @S\n";
}

// A game recorded on a level named on the command line names the level, and
// its replay plays that level again; once the level has changed or is gone,
// the replay is refused with one line saying so, and plays nothing.
TEST(RecordedRun, ALevelOfThePlayersIsReplayedOnlyAsItWas) {
  TempDir out;
  std::filesystem::create_directories(out.file("my worlds"));
  const std::string pond = out.file("my worlds/pond.txt");
  std::ofstream(pond) << pondSource('o');
  static Options options;
  options.levelPath = pond;
  ASSERT_EQ(recordLive(&options, out, 120), 0);
  EXPECT_NE(slurp(out.file("run.txt")).find(" " + pond + "\n"), std::string::npos)
      << slurp(out.file("run.txt"));

  ASSERT_EQ(replayHeadless(options, out, out.file("replay.jsonl")), 0);
  std::vector<std::string> played = lines(out.file("live.jsonl"));
  ASSERT_EQ(lines(out.file("replay.jsonl")), played);
  // The pond was played, from its own start, and coins of its row taken.
  EXPECT_EQ(field(played.front(), "x") + field(played.front(), "scrollX"), 4 * 32);
  EXPECT_EQ(field(played.front(), "y") + field(played.front(), "scrollY"), 10 * 32);
  EXPECT_GT(field(played.back(), "coins"), 0);

  struct Case {
    const char* what;
    std::function<void()> change;
    const char* line;
  } cases[] = {
      {"a cell changed", [&] { std::ofstream(pond) << pondSource('.'); },
       "which has changed since: the replay would not be the game played"},
      {"the level gone", [&] { std::filesystem::remove(pond); }, "which is not there any more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    std::string err, trace = out.file("refused.jsonl");
    EXPECT_EQ(replayHeadless(options, out, trace, &err), 2);
    EXPECT_NE(err.find(out.file("run.txt") + " was recorded on the level " + pond + ", " + c.line),
              std::string::npos)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(std::filesystem::exists(trace)) << "nothing played";
  }
}

}  // namespace

// A game played through the SDL backend (the dummy video driver, fed key
// events from another thread the way a keyboard feeds them) is recorded with
// --record, then replayed headless from the recording: both runs write their
// trace, and every line must match byte for byte.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/game.h"
#include "shell/options.h"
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

TEST(RecordedRun, ReplaysHeadlessToTheSameTrace) {
  TempDir out;
  std::string recording = out.file("run.txt"), live = out.file("live.jsonl");
  std::string replay = out.file("replay.jsonl");
  constexpr int kPasses = 180;

  static Options options;
  options.windowed = true;
  options.world = 0;
  options.frames = kPasses;
  options.recordPath = recording;
  options.tracePath = live;
  options.saveDir = out.file("save");
  resolveDefaultDirs(&options);

  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  std::atomic<bool> stop{false};
  std::thread person(play, live, std::cref(stop));
  int status = runGame(options);
  stop = true;
  person.join();
  SDL_Quit();
  ASSERT_EQ(status, 0);

  std::string command = std::string(MIREWADE_TEST_BINARY) + " --headless --data " +
                        options.dataDir.string() + " --input " + recording + " --trace " + replay +
                        " >/dev/null 2>&1";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  ASSERT_EQ(WEXITSTATUS(raw), 0);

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

}  // namespace

// Run automation used by the shell: the pass limit, screenshots of chosen
// passes and the per-pass trace.
#pragma once
#include <cstdint>
#include <cstdio>

class RenderDevice;
class PlayState;
class Level;
class FrontEnd;
class SoundBank;
class MusicPlayer;

constexpr int kMaxScreenshots = 64;

struct ScreenshotRequest {
  int64_t pass = 0;
  char path[1024] = {};
};

// Parses "N:FILE" (N >= 1); false if malformed.
bool parseScreenshotRequest(const char* text, ScreenshotRequest* request);

// Where the trace reads its fields: the long-lived objects and shell values.
struct TraceSources {
  const PlayState* playState = nullptr;
  const Level* level = nullptr;
  const FrontEnd* frontEnd = nullptr;
  const SoundBank* sounds = nullptr;
  const MusicPlayer* music = nullptr;
  const int32_t* frontEndMode = nullptr;
  const int32_t* paused = nullptr;
};

// Writes one JSON object per pass (JSON Lines), floats with %.9g.
void writeTraceLine(std::FILE* file, int64_t pass, const TraceSources& sources);

class Automation {
 public:
  int64_t frameLimit = 0;  // 0: no limit
  ScreenshotRequest shots[kMaxScreenshots];
  int shotCount = 0;
  std::FILE* trace = nullptr;
  TraceSources sources;

  ~Automation();
  bool openTrace(const char* path);
  // Right after the pass is drawn, before it is presented.
  void afterDrawing(int64_t pass, RenderDevice* device);
  // After the pass; true when the run is to end here.
  bool afterPass(int64_t pass);
};

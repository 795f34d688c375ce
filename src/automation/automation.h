// Run automation used by the shell: the pass limit, screenshots of chosen
// passes and the per-pass trace.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>

class RenderDevice;
class PlayState;
class Level;
class FrontEnd;
class SoundBank;
class MusicPlayer;

constexpr int kMaxScreenshots = 64;

struct ScreenshotRequest {
  int64_t pass = 0;
  std::filesystem::path path;
  bool taken = false;  // of a loading picture shown during the pass
};

// Parses "N:FILE" (N >= 1); false if malformed.
bool parseScreenshotRequest(const char* text, ScreenshotRequest* request);

// The level editor's state for the trace, filled by the editor each pass.
struct EditorTrace {
  int32_t row = 0, col = 0;
  char palette = 0;
  const char* rule = "";
  int32_t undo = 0, redo = 0;
  int32_t errors = 0;
  char firstError[160] = {};
  int32_t scrollX = 0, scrollY = 0;
  int32_t saves = 0, compiled = 0;
  const char* tool = "paint";
  int32_t asking = 0;     // the new level's world and size are being asked
  int32_t playing = 0;    // a play-test runs: the line is then the game's, with "playtest":1
  int32_t playTests = 0;  // play-tests started
  int32_t recovering = 0;  // the recovery question is asked
  int32_t recoveries = 0;  // recovery copies written
};

// Where the trace reads its fields: the long-lived objects and shell values.
struct TraceSources {
  const PlayState* playState = nullptr;
  const Level* level = nullptr;
  const FrontEnd* frontEnd = nullptr;
  const SoundBank* sounds = nullptr;
  const MusicPlayer* music = nullptr;
  const int32_t* frontEndMode = nullptr;
  const int32_t* paused = nullptr;
  // Non-zero while the settings screen has the pass: the line then says
  // "settings":1 at its end, the game's fields as they were.
  const int32_t* settingsOpen = nullptr;
  // Set in editor runs: each line is then the editor's state alone.
  const EditorTrace* editor = nullptr;
};

// Writes one JSON object per pass (JSON Lines), floats with %.9g.
void writeTraceLine(std::FILE* file, int64_t pass, const TraceSources& sources);

// Notes why the first write to file failed, in *reason (kept once set):
// stdio loses errno by the time the file is closed.
void noteWriteError(std::FILE* file, int* reason);
// Flushes and closes an output file; 0, or the errno of the first failure
// (one noted in *reason earlier counts first).
int closeOutput(std::FILE* file, int* reason);

class Automation {
 public:
  int64_t frameLimit = 0;  // 0: no limit
  ScreenshotRequest shots[kMaxScreenshots];
  int shotCount = 0;
  std::FILE* trace = nullptr;
  std::filesystem::path tracePath;
  int traceError = 0;  // why a trace write failed, once one has
  TraceSources sources;
  int64_t lastPass = 0;       // the last pass that ended
  bool outputFailed = false;  // a trace or screenshot asked for was not written

  ~Automation();
  bool openTrace(const std::filesystem::path& path);
  // A loading picture, captioned, is about to be presented during the pass:
  // the pass's shots are taken of it, not of the world drawn after it.
  void loadingPictureShown(int64_t pass, RenderDevice* device);
  // Right after the pass is drawn, before it is presented.
  void afterDrawing(int64_t pass, RenderDevice* device);
  // After the pass; true when the run is to end here.
  bool afterPass(int64_t pass);
  // At the end of the run: closes the trace and names every output that was
  // not written; false if any was not.
  bool finish();
};

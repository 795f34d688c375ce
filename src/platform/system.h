// The few shell services game logic calls directly: the millisecond clock,
// the display toggle, quitting, message boxes, file locations and the one
// shared random generator. The shell provides an SDL and a headless version.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

// Same sequence as the classic C library generator, so "unseeded" means a
// fixed, reproducible default state.
class Random {
 public:
  uint32_t state = 1;
  void seed(uint32_t value) { state = value; }
  int next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

struct WorldSources;

// Folders are set at start-up; files in them are named with `/` when loaded,
// never while frames run.
struct DataPaths {
  std::filesystem::path dataDir;   // pictures/, sounds/, music/
  std::filesystem::path levelDir;  // *.mwl, *.mwp, *.mwe
  std::filesystem::path saveDir;   // settings' worlds folder, slot claims
  // data.mwv: the save folder's, or the worlds folder's in a game of the
  // player's own worlds, so those saves never mix with the game's.
  std::filesystem::path progressDir;
  // Worlds whose files are read from elsewhere than levelDir (null: none).
  const WorldSources* sources = nullptr;
};

// Where data.mwv is kept: progressDir, or the save folder when none is set.
inline const std::filesystem::path& progressFolder(const DataPaths& paths) {
  return paths.progressDir.empty() ? paths.saveDir : paths.progressDir;
}

class System {
 public:
  virtual ~System() = default;
  // Milliseconds since start-up, wrapping at 2^32; compare differences unsigned.
  virtual uint32_t ticks() = 0;
  // Seconds since midnight, for reseeding the random generator.
  virtual uint32_t timeOfDay() = 0;
  virtual void toggleDisplayMode() = 0;
  virtual void postQuit(int exitCode) = 0;
  virtual void showMessage(const char* caption, const char* text) = 0;
  // Called on every turn of a blocking wait (the loading picture, the pause
  // of a form change) so it sleeps instead of spinning a core. The headless
  // clock only moves when read, so there it does nothing.
  virtual void idleInWait() {}
  // Called with a world's loading picture drawn and not yet shown: the shell
  // writes over it the keys, as the player's settings have them.
  virtual void overLoadingPicture(int32_t world) { (void)world; }

  DataPaths paths;
  Random random;
};

// Called after a file the player keeps (progress, settings) was replaced.
// The browser build copies its files to lasting storage; nothing on the desktop.
void savedFilesChanged();

// The length (1 to 4) of the well-formed UTF-8 character p starts with, or 0
// when p starts no such character. Reads no further than a terminating 0.
int utf8Length(const unsigned char* p);
// Whether p starts a C1 control character (U+0080 to U+009F) in UTF-8.
bool isC1Control(const unsigned char* p);

// Copies text into out (size bytes) with every control byte shown as \xHH:
// input quoted in a message must not retitle or clear the terminal it is
// printed on. Returns out.
const char* escapeControls(const char* text, char* out, int size);

// A failure's line, printf-style, for a `std::string* why` to carry to
// whoever reports it.
std::string formatLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Prints "mirewade: " and the message as one line on stderr, with control
// bytes escaped: messages quote file names and input from anyone.
void reportLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

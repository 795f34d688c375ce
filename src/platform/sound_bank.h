// The eight sound effects (sounds/223.wav .. 230.wav), one channel each:
// playing an effect stops, rewinds and plays it once.
#pragma once
#include <cstdint>
#include <filesystem>

class System;

struct WaveFormat {
  uint16_t formatTag;
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  uint16_t extraSize;
};
static_assert(sizeof(WaveFormat) == 20, "packed reading copies 18 bytes into it");

// A parsed wave file: the first 18 bytes of "fmt " and the "data" chunk.
struct WaveResource {
  uint32_t dataSize = 0;
  int32_t ok = 0;
  uint8_t* data = nullptr;  // owned, freed by the destructor
  WaveFormat format = {};

  WaveResource() = default;
  WaveResource(const WaveResource&) = delete;
  WaveResource& operator=(const WaveResource&) = delete;
  ~WaveResource();
  // Loads sounds/<resourceId>.wav from the data directory; 1 on success.
  int loadWave(const std::filesystem::path& dataDir, int resourceId);
  // Parses an in-memory RIFF/WAVE image; 1 on success.
  int parse(const uint8_t* bytes, uint32_t size);
};

// Audio output for the effects: SDL_mixer, or nothing at all (headless).
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual bool open() = 0;  // false: no audio device, run silent
  virtual bool load(int effect, const WaveResource& wave) = 0;
  virtual bool play(int effect) = 0;  // stop, rewind, play once
};

class SoundBank {
 public:
  SoundOutput* output = nullptr;
  System* system = nullptr;
  int32_t lastResult = 0;
  int32_t loaded = 0;  // effects 0..loaded-1 are ready
  int32_t silent = 0;  // 1 when no audio device could be opened
  int32_t failed = 0;  // 1 once a failure posted the quit (the run ends non-zero)
  // Effects started since the trace last looked, in order.
  int32_t started[64] = {};
  int32_t startedCount = 0;

  void initSound(System* system, SoundOutput* output);
  void playSound(int n);
  void clearStarted() { startedCount = 0; }
};

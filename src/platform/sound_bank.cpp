// The eight effects: wave files parsed at start-up, one output channel each.
// A missing or broken wave ends the run; a missing audio device only mutes it.
#include "platform/sound_bank.h"

#include <cstdio>
#include <cstring>

#include "platform/file_bytes.h"
#include "platform/system.h"

namespace {

constexpr int kEffects = 8;
constexpr int kFirstWave = 223;
constexpr int kQuitCode = 18;
constexpr uint32_t kMaxWaveFile = 16u << 20;

uint32_t read32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Finds the chunk `id` among the chunks in [begin, end); on success sets
// body/size to its contents, which lie wholly inside the range.
bool findChunk(const uint8_t* begin, const uint8_t* end, const char* id, const uint8_t** body,
               uint32_t* size) {
  const uint8_t* p = begin;
  while (end - p >= 8) {
    uint32_t length = read32(p + 4);
    if (length > static_cast<uint32_t>(end - p - 8)) return false;
    if (std::memcmp(p, id, 4) == 0) {
      *body = p + 8;
      *size = length;
      return true;
    }
    uint32_t step = 8 + length + (length & 1);  // chunks are padded to even sizes
    if (step > static_cast<uint32_t>(end - p)) return false;
    p += step;
  }
  return false;
}

// Plain 8- or 16-bit PCM, mono or stereo, at a sane rate: what every
// output plays alike, so a headless run refuses exactly what the mixer would.
bool playableFormat(const WaveFormat& f) {
  bool pcm = f.formatTag == 1 && (f.channels == 1 || f.channels == 2) &&
             (f.bitsPerSample == 8 || f.bitsPerSample == 16);
  return pcm && f.samplesPerSec >= 1000 && f.samplesPerSec <= 192000 &&
         f.blockAlign == f.channels * f.bitsPerSample / 8;
}

}  // namespace

WaveResource::~WaveResource() { delete[] data; }

int WaveResource::parse(const uint8_t* bytes, uint32_t size) {
  ok = 0;
  if (bytes == nullptr || size < 12) return 0;
  if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return 0;
  uint32_t riffSize = read32(bytes + 4);
  const uint8_t* end = bytes + 8 + (riffSize < size - 8 ? riffSize : size - 8);
  const uint8_t* fmt;
  uint32_t fmtSize;
  if (!findChunk(bytes + 12, end, "fmt ", &fmt, &fmtSize) || fmtSize < 16) return 0;
  uint8_t header[18] = {};
  std::memcpy(header, fmt, fmtSize < 18 ? fmtSize : 18);
  format.formatTag = read16(header);
  format.channels = read16(header + 2);
  format.samplesPerSec = read32(header + 4);
  format.avgBytesPerSec = read32(header + 8);
  format.blockAlign = read16(header + 12);
  format.bitsPerSample = read16(header + 14);
  format.extraSize = read16(header + 16);
  if (!playableFormat(format)) return 0;
  // The data chunk is looked for after the format chunk, as the RIFF reader did.
  const uint8_t* afterFmt = fmt + fmtSize + (fmtSize & 1);
  if (afterFmt > end) return 0;
  const uint8_t* samples;
  uint32_t sampleSize;
  if (!findChunk(afterFmt, end, "data", &samples, &sampleSize)) return 0;
  delete[] data;
  data = new uint8_t[sampleSize > 0 ? sampleSize : 1];
  std::memcpy(data, samples, sampleSize);
  dataSize = sampleSize;
  ok = 1;
  return 1;
}

int WaveResource::loadWave(const std::filesystem::path& dataDir, int resourceId) {
  const std::string path = (dataDir / "sounds" / (std::to_string(resourceId) + ".wav")).string();
  ok = 0;
  FileBytes file;
  if (!file.load(path.c_str(), kMaxWaveFile)) {
    reportLine("cannot read %s", path.c_str());
    return 0;
  }
  if (!parse(file.data, file.size)) {
    reportLine("%s is not a usable wave file", path.c_str());
    return 0;
  }
  return 1;
}

void SoundBank::initSound(System* sys, SoundOutput* out) {
  system = sys;
  output = out;
  if (output == nullptr || !output->open()) {
    // Machines without sound are common; the game is still playable.
    silent = 1;
    reportLine("no audio device, running without sound");
  }
  for (int n = 0; n < kEffects; ++n) {
    WaveResource wave;
    if (!wave.loadWave(system->paths.dataDir, kFirstWave + n)) {
      system->showMessage("Error", "Could not load wave file.");
      failed = 1;
      system->postQuit(kQuitCode);
      return;
    }
    if (!silent && !output->load(n, wave)) {
      reportLine("Could not create sound buffer. (effect %d)", n);
      failed = 1;
      system->postQuit(kQuitCode);
      return;
    }
    loaded = n + 1;
  }
}

void SoundBank::playSound(int n) {
  if (n < 0 || n >= loaded) return;  // outside the bank, or never loaded
  if (startedCount < static_cast<int32_t>(sizeof started / sizeof started[0])) {
    started[startedCount++] = n;
  }
  if (silent) return;
  if (!output->play(n)) {
    reportLine("Could not play sound buffer. (effect %d)", n);
    failed = 1;
    system->postQuit(kQuitCode);
  }
}

// Levels of the two halves of the mix, shared by the mixer, the audio preview and
// the tests that hold effects and music in balance. The player's volume settings
// (0..100 %) scale these through a decibel curve: 100 % is the balanced mix.
#pragma once

#include <cmath>

// FluidSynth's output gain at full music volume.
constexpr double kSynthGain = 1.2;

constexpr int kMaxMixVolume = 128;  // the mixer's full volume
// The effect files are levelled loud, for the 8-bit samples' sake; this brings
// them down (about -10 dB) to sit a few dB above the music.
constexpr int kEffectsMixVolume = 40;

// The ear hears equal ratios as equal steps, so each percent of a volume setting
// is a fixed number of decibels: every 10 % step is 4 dB, 10 % is -36 dB, and
// 0 % is silence.
constexpr double kVolumeDbPerPercent = 0.4;

inline double volumeGain(int percent) {
  if (percent <= 0) return 0.0;
  if (percent >= 100) return 1.0;
  return std::pow(10.0, -(100 - percent) * kVolumeDbPerPercent / 20.0);
}

// The curve on one of the mixer's integer volumes (0..`full`): never silent
// above 0 %.
inline int mixVolume(int percent, int full) {
  if (percent <= 0) return 0;
  int v = static_cast<int>(std::lround(full * volumeGain(percent)));
  return v < 1 ? 1 : v;
}

// Levels of the two halves of the mix, shared by the mixer, the audio preview and
// the tests that hold effects and music in balance. The player's volume settings
// (0..100 %) scale these: 100 % is the balanced mix.
#pragma once

// FluidSynth's output gain at full music volume.
constexpr double kSynthGain = 1.2;

constexpr int kMaxMixVolume = 128;  // the mixer's full volume
// The effect files are levelled loud, for the 8-bit samples' sake; this brings
// them down (about -10 dB) to sit a few dB above the music.
constexpr int kEffectsMixVolume = 40;

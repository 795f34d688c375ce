// Levels of the two halves of the mix, shared by the mixer, the audio preview and
// the tests that hold effects and music in balance. Volumes are on the mixer's
// 0..128 scale; a settings screen can change them at run time.
#pragma once

// FluidSynth's output gain at full music volume.
constexpr double kSynthGain = 1.2;

constexpr int kMaxVolume = 128;
constexpr int kDefaultMusicVolume = 128;
// The effect files are levelled loud, for the 8-bit samples' sake; this brings
// them down to sit a few dB above the music (about -10 dB).
constexpr int kDefaultEffectsVolume = 40;

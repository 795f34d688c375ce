// Background music: fourteen MIDI tunes in a 64-entry track table. A track
// plays once; watchers restart it when musicState reads 3.
#pragma once
#include <cstdint>

class System;

// Synthesiser output: SDL_mixer with FluidSynth, or silence (headless).
class MusicOutput {
 public:
  virtual ~MusicOutput() = default;
  virtual bool open() = 0;
  virtual bool load(int track, const char* path) = 0;
  virtual void play(int track) = 0;
  virtual void stop() = 0;
  virtual void unloadAll() = 0;
};

struct MusicTrack {
  int32_t loaded = 0;    // 1 when the tune was read
  int32_t resource = 0;  // music/<resource>.mid
  int32_t index = 0;
  int32_t state = 0;  // 0 free, 1 loaded, 2 playing, 3 stopped
  uint32_t lengthMs = 0;
  uint32_t startedAt = 0;  // System::ticks() at playMusic
};

class MusicPlayer {
 public:
  MusicOutput* output = nullptr;
  System* system = nullptr;
  MusicTrack tracks[64];
  int32_t currentTrack = -1;

  int initMusic(System* system, MusicOutput* output);
  int loadTrack(int resource);
  int playMusic(int track);
  int stopMusic(int track);
  int musicState(int track);
  int unloadAllTracks();
  // Hands the output every tune the table holds again and starts the one
  // that was playing, after a detour (the level editor's play-test) gave the
  // output other tunes. The table itself is left as it is.
  void reloadOutput();
  int shutdownMusic();
};

// Length of a standard MIDI file in milliseconds from its tempo map; 0 if the
// bytes are not a MIDI file.
uint32_t midiLengthMs(const uint8_t* bytes, uint32_t size);

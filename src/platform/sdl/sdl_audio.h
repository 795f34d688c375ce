// Effects and music through SDL_mixer; MIDI is played by FluidSynth with a
// General MIDI soundfont from the system.
#pragma once
#include <cstdint>

#include "platform/music_player.h"
#include "platform/sound_bank.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// Opens the mixer once for both services; false when there is no device.
bool openMixer();
void closeMixer();

class SdlSoundOutput : public SoundOutput {
 public:
  ~SdlSoundOutput() override;
  bool open() override;
  bool load(int effect, const WaveResource& wave) override;
  bool play(int effect) override;

 private:
  Mix_Chunk* chunks_[8] = {};
};

// FluidSynth builds a synthesiser and reads the whole soundfont for every
// tune it opens (a tenth of a second or more each), so only the tune last
// played is kept open: start-up stays quick and a tune restarted by its
// watcher is not reloaded.
class SdlMusicOutput : public MusicOutput {
 public:
  ~SdlMusicOutput() override;
  bool open() override;
  bool load(int track, const char* path) override;
  void play(int track) override;
  void stop() override;
  void unloadAll() override;

 private:
  char paths_[64][1024] = {};
  Mix_Music* tune_ = nullptr;
  char tunePath_[1024] = {};
};

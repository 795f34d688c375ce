// Effects and music through SDL_mixer. On the desktop MIDI is played by
// FluidSynth with a General MIDI soundfont from the system; the browser build
// plays the same tunes rendered to OGG through that soundfont at build time.
#pragma once
#include <cstdint>

#include "platform/music_player.h"
#include "platform/sound_bank.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// The General MIDI soundfont the desktop plays (and the browser build renders) tunes with.
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Opens the mixer once for both services; false when there is no device.
bool openMixer();
bool mixerOpen();
void closeMixer();

class SdlSoundOutput : public SoundOutput {
 public:
  ~SdlSoundOutput() override;
  bool open() override;
  bool load(int effect, const WaveResource& wave) override;
  bool play(int effect) override;
  // 0..100 % of full loudness, for every effect.
  void setVolume(int percent);

 private:
  Mix_Chunk* chunks_[8] = {};
};

// On the desktop tunes are played by one FluidSynth synthesiser of our own, fed into the
// mixer's music hook. Letting the mixer open each tune built a synthesiser
// and read the whole soundfont every time (60-120 ms, a hitch of several
// frames at every change); here the soundfont is read once, every tune's bytes are kept from
// start-up, and a change of tune only swaps the MIDI player under a lock. The soundfont is read on
// a thread of its own, so start-up does not wait for it.
class SdlMusicOutput : public MusicOutput {
 public:
  ~SdlMusicOutput() override;
  bool open() override;
  bool load(int track, const char* path) override;
  void play(int track) override;
  void stop() override;
  void unloadAll() override;

  // 0..100 % of full loudness; kept until the synthesiser is ready.
  void setVolume(int percent);
  // Waits for the synthesiser to be made; false when there is none.
  bool ready();
  // True while a tune's notes are being played (not its reverb tail).
  bool playing();
  // Called on the audio thread: renders the synthesiser into the stream.
  void render(uint8_t* stream, int bytes);

 private:
  struct Tune {
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
  };
  void loadSynth(int rate);
  // With the lock held:
  void startTune(int track);
  void dropPlayer();

  Tune tunes_[64];
  struct Synth;
  Synth* synth_ = nullptr;
};

// Tunes on the desktop: MIDI played by one FluidSynth synthesiser of our
// own with a General MIDI soundfont from the system, fed into the mixer's
// music hook.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/audio_levels.h"
#include "platform/file_bytes.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/system.h"

namespace {

constexpr uint32_t kMaxTuneBytes = 4u << 20;

}  // namespace

struct SdlMusicOutput::Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  // The player is swapped on the game's thread and read on the audio
  // thread; the synthesiser is made ready on a thread of its own.
  std::mutex lock;
  bool ready = false;
  int pending = -1;  // a tune asked for before the synthesiser was ready
  int volume = 100;  // percent
  std::thread loader;
};

namespace {

void renderMusic(void* output, Uint8* stream, int bytes) {
  static_cast<SdlMusicOutput*>(output)->render(stream, bytes);
}

}  // namespace

SdlMusicOutput::~SdlMusicOutput() {
  if (synth_ == nullptr) return;
  ready();  // the loader has finished
  unloadAll();
  if (mixerOpen()) Mix_HookMusic(nullptr, nullptr);  // waits out a running callback
  if (synth_->synth != nullptr) delete_fluid_synth(synth_->synth);
  if (synth_->settings != nullptr) delete_fluid_settings(synth_->settings);
  delete synth_;
  synth_ = nullptr;
}

// Reading the soundfont takes a tenth of a second or more: it is done beside
// start-up, and the title tune starts when it is ready.
bool SdlMusicOutput::open() {
  if (synth_ != nullptr) return true;
  if (!openMixer()) return false;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels != 2) {
    reportLine("music needs 16-bit stereo output");
    return false;
  }
  synth_ = new Synth;
  Mix_HookMusic(renderMusic, this);
  synth_->loader = std::thread([this, rate] { loadSynth(rate); });
  return true;
}

void SdlMusicOutput::loadSynth(int rate) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_synth_t* synth = nullptr;
  if (settings != nullptr) {
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setnum(settings, "synth.gain", kSynthGain);
    synth = new_fluid_synth(settings);
  }
  if (synth != nullptr && fluid_synth_sfload(synth, kSoundFont, 1) == FLUID_FAILED) {
    delete_fluid_synth(synth);
    synth = nullptr;
  }
  std::lock_guard<std::mutex> hold(synth_->lock);
  synth_->settings = settings;
  synth_->synth = synth;
  if (synth == nullptr) {
    reportLine("no MIDI synthesiser with the soundfont %s: no music", kSoundFont);
    return;
  }
  synth_->ready = true;
  fluid_synth_set_gain(synth, static_cast<float>(kSynthGain * volumeGain(synth_->volume)));
  if (synth_->pending >= 0) startTune(synth_->pending);
  synth_->pending = -1;
}

void SdlMusicOutput::setVolume(int percent) {
  if (synth_ == nullptr) return;
  std::lock_guard<std::mutex> hold(synth_->lock);
  synth_->volume = percent;
  if (synth_->ready)
    fluid_synth_set_gain(synth_->synth, static_cast<float>(kSynthGain * volumeGain(percent)));
}

bool SdlMusicOutput::ready() {
  if (synth_ == nullptr) return false;
  if (synth_->loader.joinable()) synth_->loader.join();
  std::lock_guard<std::mutex> hold(synth_->lock);
  return synth_->ready;
}

bool SdlMusicOutput::load(int track, const char* path) {
  if (track < 0 || track >= 64 || synth_ == nullptr) return false;
  FileBytes file;
  if (!file.load(path, kMaxTuneBytes)) return false;
  Tune& tune = tunes_[track];
  delete[] tune.bytes;
  tune.bytes = file.data;  // kept for the whole run
  tune.size = file.size;
  file.data = nullptr;
  return true;
}

void SdlMusicOutput::dropPlayer() {
  if (synth_->player == nullptr) return;
  fluid_player_stop(synth_->player);
  delete_fluid_player(synth_->player);
  synth_->player = nullptr;
}

void SdlMusicOutput::play(int track) {
  if (track < 0 || track >= 64 || synth_ == nullptr || tunes_[track].bytes == nullptr) return;
  std::lock_guard<std::mutex> hold(synth_->lock);
  if (synth_->ready) {
    startTune(track);
  } else {
    synth_->pending = track;
  }
}

void SdlMusicOutput::startTune(int track) {
  dropPlayer();
  // Cut the old tune at once, tails and all, and start from a clean synthesiser.
  fluid_synth_system_reset(synth_->synth);
  synth_->player = new_fluid_player(synth_->synth);
  if (synth_->player == nullptr ||
      fluid_player_add_mem(synth_->player, tunes_[track].bytes, tunes_[track].size) != FLUID_OK ||
      fluid_player_play(synth_->player) != FLUID_OK) {
    reportLine("cannot play tune %d", track);
    dropPlayer();
  }
}

void SdlMusicOutput::stop() {
  if (synth_ == nullptr) return;
  std::lock_guard<std::mutex> hold(synth_->lock);
  synth_->pending = -1;
  if (!synth_->ready) return;
  dropPlayer();
  fluid_synth_system_reset(synth_->synth);
}

bool SdlMusicOutput::playing() {
  if (synth_ == nullptr) return false;
  std::lock_guard<std::mutex> hold(synth_->lock);
  return synth_->ready && synth_->player != nullptr &&
         fluid_player_get_status(synth_->player) == FLUID_PLAYER_PLAYING;
}

void SdlMusicOutput::render(uint8_t* stream, int bytes) {
  std::lock_guard<std::mutex> hold(synth_->lock);
  if (!synth_->ready) return;  // the mixer has filled the stream with silence
  fluid_synth_write_s16(synth_->synth, bytes / 4, stream, 0, 2, stream, 1, 2);
}

void SdlMusicOutput::unloadAll() {
  stop();
  for (Tune& tune : tunes_) {
    delete[] tune.bytes;
    tune = Tune{};
  }
}

// SDL_mixer outputs. Each effect owns one mixer channel, so playing it again
// cuts it off and restarts it; effects on different channels overlap.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/file_bytes.h"

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
int mixerState = 0;  // 0 not tried, 1 open, -1 failed
constexpr uint32_t kMaxTuneBytes = 4u << 20;

void put32(uint8_t* p, uint32_t v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
  p[2] = (v >> 16) & 0xFF;
  p[3] = v >> 24;
}
void put16(uint8_t* p, uint16_t v) {
  p[0] = v & 0xFF;
  p[1] = v >> 8;
}

}  // namespace

bool openMixer() {
  if (mixerState != 0) return mixerState == 1;
  mixerState = -1;
  // The soundfont must be named before the mixer opens; the variable alone is ignored.
  if (std::FILE* font = std::fopen(kSoundFont, "rb")) {
    std::fclose(font);
    Mix_SetSoundFonts(kSoundFont);
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_MID);
  if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(8);
  mixerState = 1;
  return true;
}

void closeMixer() {
  if (mixerState == 1) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  mixerState = 0;
}

SdlSoundOutput::~SdlSoundOutput() {
  for (Mix_Chunk*& chunk : chunks_) {
    if (chunk != nullptr && mixerState == 1) Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
}

bool SdlSoundOutput::open() { return openMixer(); }

bool SdlSoundOutput::load(int effect, const WaveResource& wave) {
  if (effect < 0 || effect >= 8) return false;
  // Rebuild a minimal wave image so the mixer converts the samples itself.
  uint32_t total = 44 + wave.dataSize;
  uint8_t* image = new uint8_t[total];
  std::memcpy(image, "RIFF", 4);
  put32(image + 4, total - 8);
  std::memcpy(image + 8, "WAVEfmt ", 8);
  put32(image + 16, 16);
  put16(image + 20, wave.format.formatTag);
  put16(image + 22, wave.format.channels);
  put32(image + 24, wave.format.samplesPerSec);
  put32(image + 28, wave.format.avgBytesPerSec);
  put16(image + 32, wave.format.blockAlign);
  put16(image + 34, wave.format.bitsPerSample);
  std::memcpy(image + 36, "data", 4);
  put32(image + 40, wave.dataSize);
  if (wave.dataSize > 0) std::memcpy(image + 44, wave.data, wave.dataSize);
  chunks_[effect] = Mix_LoadWAV_RW(SDL_RWFromConstMem(image, total), 1);
  delete[] image;
  return chunks_[effect] != nullptr;
}

void SdlSoundOutput::setVolume(int percent) {
  if (mixerState == 1) Mix_Volume(-1, percent * MIX_MAX_VOLUME / 100);
}

bool SdlSoundOutput::play(int effect) {
  if (effect < 0 || effect >= 8 || chunks_[effect] == nullptr) return false;
  return Mix_PlayChannel(effect, chunks_[effect], 0) != -1;
}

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

// The level the mixer's own MIDI playback gave the synthesiser at full music
// volume, so tunes sound as loud against the effects as they always did.
constexpr double kSynthGain = 1.2;

}  // namespace

SdlMusicOutput::~SdlMusicOutput() {
  if (synth_ == nullptr) return;
  ready();  // the loader has finished
  unloadAll();
  if (mixerState == 1) Mix_HookMusic(nullptr, nullptr);  // waits out a running callback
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
    std::fprintf(stderr, "mirewade: music needs 16-bit stereo output\n");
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
    std::fprintf(stderr, "mirewade: no MIDI synthesiser with the soundfont %s: no music\n",
                 kSoundFont);
    return;
  }
  synth_->ready = true;
  fluid_synth_set_gain(synth, static_cast<float>(kSynthGain * synth_->volume / 100));
  if (synth_->pending >= 0) startTune(synth_->pending);
  synth_->pending = -1;
}

void SdlMusicOutput::setVolume(int percent) {
  if (synth_ == nullptr) return;
  std::lock_guard<std::mutex> hold(synth_->lock);
  synth_->volume = percent;
  if (synth_->ready)
    fluid_synth_set_gain(synth_->synth, static_cast<float>(kSynthGain * percent / 100));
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
    std::fprintf(stderr, "mirewade: cannot play tune %d\n", track);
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

// SDL_mixer outputs. Each effect owns one mixer channel, so playing it again
// cuts it off and restarts it; effects on different channels overlap.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

#include "platform/system.h"

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
int mixerState = 0;  // 0 not tried, 1 open, -1 failed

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

bool SdlSoundOutput::play(int effect) {
  if (effect < 0 || effect >= 8 || chunks_[effect] == nullptr) return false;
  return Mix_PlayChannel(effect, chunks_[effect], 0) != -1;
}

SdlMusicOutput::~SdlMusicOutput() { unloadAll(); }

bool SdlMusicOutput::open() { return openMixer(); }

bool SdlMusicOutput::load(int track, const char* path) {
  if (track < 0 || track >= 64 || std::strlen(path) >= sizeof paths_[track]) return false;
  std::snprintf(paths_[track], sizeof paths_[track], "%s", path);
  return true;
}

void SdlMusicOutput::play(int track) {
  if (track < 0 || track >= 64 || paths_[track][0] == '\0' || mixerState != 1) return;
  if (tune_ == nullptr || std::strcmp(tunePath_, paths_[track]) != 0) {
    Mix_HaltMusic();
    if (tune_ != nullptr) Mix_FreeMusic(tune_);
    tune_ = Mix_LoadMUS(paths_[track]);
    std::snprintf(tunePath_, sizeof tunePath_, "%s", tune_ != nullptr ? paths_[track] : "");
    if (tune_ == nullptr) {
      reportLine("cannot play %s: %s", paths_[track], Mix_GetError());
      return;
    }
  }
  Mix_PlayMusic(tune_, 1);  // once, from the beginning
}

void SdlMusicOutput::stop() {
  if (mixerState == 1) Mix_HaltMusic();
}

void SdlMusicOutput::unloadAll() {
  stop();
  if (tune_ != nullptr && mixerState == 1) Mix_FreeMusic(tune_);
  tune_ = nullptr;
  tunePath_[0] = '\0';
  for (char* path : paths_) path[0] = '\0';
}

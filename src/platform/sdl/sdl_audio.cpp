// SDL_mixer outputs. Each effect owns one mixer channel, so playing it again
// cuts it off and restarts it; effects on different channels overlap.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

#include "platform/audio_levels.h"
#include "platform/system.h"

namespace {

int mixerState = 0;  // 0 not tried, 1 open, -1 failed

// The effects' share of the mix is put into their samples when the mixer works in
// 16 bits, so the volume setting keeps the mixer's whole 0..128 range for its
// curve; otherwise the setting scales that share.
bool sixteenBitMix() {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  return Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16SYS;
}

void scaleToEffectsShare(Mix_Chunk* chunk) {
  Sint16* samples = reinterpret_cast<Sint16*>(chunk->abuf);
  for (Uint32 i = 0; i < chunk->alen / 2; ++i)
    samples[i] = static_cast<Sint16>(samples[i] * kEffectsMixVolume / kMaxMixVolume);
}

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

bool mixerOpen() { return mixerState == 1; }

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

bool SdlSoundOutput::open() {
  if (!openMixer()) return false;
  setVolume(100);  // balanced against the music until the settings say otherwise
  return true;
}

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
  if (chunks_[effect] != nullptr && sixteenBitMix()) scaleToEffectsShare(chunks_[effect]);
  return chunks_[effect] != nullptr;
}

// 100 % is the level that balances the effects against the music.
void SdlSoundOutput::setVolume(int percent) {
  if (mixerState != 1) return;
  Mix_Volume(-1, sixteenBitMix() ? mixVolume(percent, kMaxMixVolume)
                                 : mixVolume(percent, kEffectsMixVolume));
}

bool SdlSoundOutput::play(int effect) {
  if (effect < 0 || effect >= 8 || chunks_[effect] == nullptr) return false;
  return Mix_PlayChannel(effect, chunks_[effect], 0) != -1;
}

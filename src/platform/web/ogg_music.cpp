// Tunes in the browser build: a browser has no MIDI synthesiser, so every tune
// was rendered at build time from its MIDI file through the same soundfont the
// desktop plays it with, into an OGG file beside it, and the mixer plays that.
// The MIDI file is still what the music player reads for the tune's length,
// so a tune ends and restarts exactly when it does on the desktop.
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

#include "platform/audio_levels.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/system.h"

struct SdlMusicOutput::Synth {
  Mix_Music* tunes[64] = {};
  int volume = 100;  // percent
};

namespace {

// music/NNN.mid -> music/NNN.ogg; false if the name does not end in .mid.
bool oggPathFor(const char* midiPath, char* out, int size) {
  size_t length = std::strlen(midiPath);
  if (length < 4 || std::strcmp(midiPath + length - 4, ".mid") != 0) return false;
  int n = std::snprintf(out, size, "%.*s.ogg", static_cast<int>(length - 4), midiPath);
  return n > 0 && n < size;
}

}  // namespace

SdlMusicOutput::~SdlMusicOutput() {
  if (synth_ == nullptr) return;
  unloadAll();
  delete synth_;
  synth_ = nullptr;
}

bool SdlMusicOutput::open() {
  if (synth_ != nullptr) return true;
  if (!openMixer()) return false;
  synth_ = new Synth;
  setVolume(synth_->volume);
  return true;
}

bool SdlMusicOutput::load(int track, const char* path) {
  if (track < 0 || track >= 64 || synth_ == nullptr) return false;
  char ogg[1200];
  if (!oggPathFor(path, ogg, sizeof ogg)) return false;
  Mix_Music* music = Mix_LoadMUS(ogg);
  if (music == nullptr) {
    reportLine("cannot read %s: %s", ogg, Mix_GetError());
    return false;
  }
  if (synth_->tunes[track] != nullptr) Mix_FreeMusic(synth_->tunes[track]);
  synth_->tunes[track] = music;
  return true;
}

void SdlMusicOutput::play(int track) {
  if (track < 0 || track >= 64 || synth_ == nullptr || synth_->tunes[track] == nullptr) return;
  // Playing cuts the old tune at once, as a reset synthesiser does on the desktop.
  if (Mix_PlayMusic(synth_->tunes[track], 0) != 0) reportLine("cannot play tune %d", track);
}

void SdlMusicOutput::stop() {
  if (synth_ != nullptr && mixerOpen()) Mix_HaltMusic();
}

void SdlMusicOutput::unloadAll() {
  if (synth_ == nullptr) return;
  stop();
  for (Mix_Music*& music : synth_->tunes) {
    if (music != nullptr) Mix_FreeMusic(music);
    music = nullptr;
  }
}

void SdlMusicOutput::setVolume(int percent) {
  if (synth_ == nullptr) return;
  synth_->volume = percent;
  if (mixerOpen()) Mix_VolumeMusic(mixVolume(percent, MIX_MAX_VOLUME));
}

bool SdlMusicOutput::ready() { return synth_ != nullptr; }

bool SdlMusicOutput::playing() { return synth_ != nullptr && Mix_PlayingMusic() != 0; }

void SdlMusicOutput::render(uint8_t*, int) {}

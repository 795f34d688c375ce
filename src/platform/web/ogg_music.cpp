// Tunes in the browser build: a browser has no MIDI synthesiser, so every tune
// was rendered at build time from its MIDI file through the same soundfont the
// desktop plays it with, into an OGG file beside it, and the mixer plays that.
// The MIDI file is still what the music player reads for the tune's length,
// so a tune ends and restarts exactly when it does on the desktop.
// Only the title's tune comes with the first data; the page fetches the
// others after it, and a tune asked for before its file is there starts
// when the file arrives.
#include <SDL_mixer.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/audio_levels.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/system.h"
#include "platform/web/web_page.h"

namespace {

struct Tunes {
  Mix_Music* tunes[64] = {};
  char paths[64][128] = {};  // each track's OGG file, loaded or not
  int waiting = -1;          // the track to start once its file arrives
  int volume = 100;          // percent
};

Tunes* arrivalsFor = nullptr;

}  // namespace

struct SdlMusicOutput::Synth : Tunes {};

namespace {

// music/NNN.mid -> music/NNN.ogg; false if the name does not end in .mid.
bool oggPathFor(const char* midiPath, char* out, int size) {
  size_t length = std::strlen(midiPath);
  if (length < 4 || std::strcmp(midiPath + length - 4, ".mid") != 0) return false;
  int n = std::snprintf(out, size, "%.*s.ogg", static_cast<int>(length - 4), midiPath);
  return n > 0 && n < size;
}

// Reads a track's file if it is there; false while it is still on its way.
bool readTune(Tunes* synth, int track) {
  if (synth->tunes[track] != nullptr) return true;
  const char* path = synth->paths[track];
  if (path[0] == '\0' || access(path, R_OK) != 0) return false;
  synth->tunes[track] = Mix_LoadMUS(path);
  if (synth->tunes[track] == nullptr) {
    reportLine("cannot read %s: %s", path, Mix_GetError());
    synth->paths[track][0] = '\0';  // reported once
    return false;
  }
  return true;
}

void start(Tunes* synth, int track) {
  // Playing cuts the old tune at once, as a reset synthesiser does on the desktop.
  if (Mix_PlayMusic(synth->tunes[track], 0) != 0) reportLine("cannot play tune %d", track);
}

void onArrival() {
  Tunes* synth = arrivalsFor;
  if (synth == nullptr || synth->waiting < 0) return;
  int track = synth->waiting;
  if (!readTune(synth, track)) return;
  synth->waiting = -1;
  start(synth, track);
}

}  // namespace

SdlMusicOutput::~SdlMusicOutput() {
  if (synth_ == nullptr) return;
  unloadAll();
  if (arrivalsFor == synth_) arrivalsFor = nullptr;
  delete synth_;
  synth_ = nullptr;
}

bool SdlMusicOutput::open() {
  if (synth_ != nullptr) return true;
  if (!openMixer()) return false;
  synth_ = new Synth;
  arrivalsFor = synth_;
  webWatchArrivals(onArrival);
  setVolume(synth_->volume);
  return true;
}

bool SdlMusicOutput::load(int track, const char* path) {
  if (track < 0 || track >= 64 || synth_ == nullptr) return false;
  char ogg[sizeof synth_->paths[0]];
  if (!oggPathFor(path, ogg, sizeof ogg)) return false;
  if (synth_->tunes[track] != nullptr) Mix_FreeMusic(synth_->tunes[track]);
  synth_->tunes[track] = nullptr;
  std::memcpy(synth_->paths[track], ogg, sizeof ogg);
  readTune(synth_, track);  // one still on its way is read when it is played
  return true;
}

void SdlMusicOutput::play(int track) {
  if (track < 0 || track >= 64 || synth_ == nullptr) return;
  synth_->waiting = -1;
  if (readTune(synth_, track)) {
    start(synth_, track);
  } else if (synth_->paths[track][0] != '\0') {
    // The old tune stops now, as it would on the desktop.
    if (mixerOpen()) Mix_HaltMusic();
    synth_->waiting = track;
    webWantDataFile(synth_->paths[track]);
  }
}

void SdlMusicOutput::stop() {
  if (synth_ != nullptr) synth_->waiting = -1;
  if (synth_ != nullptr && mixerOpen()) Mix_HaltMusic();
}

void SdlMusicOutput::unloadAll() {
  if (synth_ == nullptr) return;
  stop();
  for (Mix_Music*& music : synth_->tunes) {
    if (music != nullptr) Mix_FreeMusic(music);
    music = nullptr;
  }
  for (char* path : synth_->paths) path[0] = '\0';
}

void SdlMusicOutput::setVolume(int percent) {
  if (synth_ == nullptr) return;
  synth_->volume = percent;
  if (mixerOpen()) Mix_VolumeMusic(mixVolume(percent, MIX_MAX_VOLUME));
}

bool SdlMusicOutput::ready() { return synth_ != nullptr; }

bool SdlMusicOutput::playing() { return synth_ != nullptr && Mix_PlayingMusic() != 0; }

void SdlMusicOutput::render(uint8_t*, int) {}

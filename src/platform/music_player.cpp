// The track table: tunes read at start-up, one playing at a time. Whether a
// tune is still playing is judged from its own length, so the watchers
// restart it without waiting for the synthesiser's reverb tail.
#include "platform/music_player.h"

#include <cstdio>
#include <string>

#include "platform/file_bytes.h"
#include "platform/midi_track.h"
#include "platform/system.h"

namespace {

constexpr int kTracks = 64;
constexpr uint32_t kMaxTuneFile = 4u << 20;

std::string tunePath(const DataPaths& paths, int resource) {
  return (paths.dataDir / "music" / (std::to_string(resource) + ".mid")).string();
}
// Load order of the tunes; a track's number is its position here.
constexpr int kTuneResources[] = {179, 204, 205, 210, 180, 206, 183, 209,
                                  208, 181, 211, 212, 238, 238, 239};

bool validTrack(int track) { return track >= 0 && track < kTracks; }

}  // namespace

int MusicPlayer::initMusic(System* sys, MusicOutput* out) {
  system = sys;
  output = out;
  for (int i = 0; i < kTracks; ++i) {
    tracks[i] = MusicTrack{};
    tracks[i].index = i;
  }
  currentTrack = -1;
  if (output == nullptr || !output->open()) return 0;
  for (int resource : kTuneResources) loadTrack(resource);
  return 1;
}

int MusicPlayer::loadTrack(int resource) {
  int track = 0;
  while (track < kTracks && tracks[track].state != 0) ++track;
  if (track == kTracks) return -1;
  if (output == nullptr || system == nullptr) return 0;
  const std::string path = tunePath(system->paths, resource);
  FileBytes file;
  if (!file.load(path.c_str(), kMaxTuneFile)) {
    reportLine("cannot read %s", path.c_str());
    return 0;
  }
  uint32_t length = midiLengthMs(file.data, file.size);
  if (length == 0) {
    reportLine("%s is not a usable MIDI file", path.c_str());
    return 0;
  }
  // A tune the synthesiser cannot take leaves its entry free, like a missing one.
  if (!output->load(track, path.c_str())) return 0;
  MusicTrack& entry = tracks[track];
  entry.loaded = 1;
  entry.resource = resource;
  entry.state = 1;
  entry.lengthMs = length;
  entry.startedAt = 0;
  return 1;
}

void MusicPlayer::reloadOutput() {
  if (output == nullptr || system == nullptr) return;
  output->stop();
  output->unloadAll();
  for (int track = 0; track < kTracks; ++track) {
    const MusicTrack& entry = tracks[track];
    if (entry.state == 0 || !entry.loaded) continue;
    output->load(track, tunePath(system->paths, entry.resource).c_str());
  }
  if (validTrack(currentTrack) && tracks[currentTrack].state == 2) output->play(currentTrack);
}

int MusicPlayer::playMusic(int track) {
  if (!validTrack(track) || !tracks[track].loaded || tracks[track].state == 0) return 0;
  if (currentTrack != -1) stopMusic(currentTrack);
  // The output holds one tune: starting this one ends whatever still sounded.
  for (MusicTrack& other : tracks) {
    if (other.state == 2) other.state = 3;
  }
  output->play(track);
  MusicTrack& entry = tracks[track];
  entry.state = 2;
  entry.startedAt = system->ticks();
  currentTrack = track;
  return 1;
}

int MusicPlayer::stopMusic(int track) {
  if (!validTrack(track) || !tracks[track].loaded || tracks[track].state == 0) return 0;
  if (tracks[track].state == 2) output->stop();
  tracks[track].state = 3;
  currentTrack = -1;
  return 1;
}

int MusicPlayer::musicState(int track) {
  if (!validTrack(track) || !tracks[track].loaded || tracks[track].state == 0) return 0;
  MusicTrack& entry = tracks[track];
  if (entry.state == 2) {
    if (system->ticks() - entry.startedAt >= entry.lengthMs) entry.state = 3;
  } else {
    entry.state = 3;  // loaded but never played reads stopped
  }
  return entry.state;
}

int MusicPlayer::unloadAllTracks() {
  if (output != nullptr) output->unloadAll();
  for (int i = 0; i < kTracks; ++i) {
    tracks[i] = MusicTrack{};
    tracks[i].index = i;
  }
  return 1;
}

int MusicPlayer::shutdownMusic() {
  if (output != nullptr) output->stop();
  unloadAllTracks();
  return 1;
}

// --- Standard MIDI file length ---------------------------------------------

namespace {

constexpr int kMaxTempoChanges = 512;

struct TempoMap {
  uint64_t tick[kMaxTempoChanges];
  uint32_t microsPerQuarter[kMaxTempoChanges];
  int count = 0;

  void add(uint64_t at, uint32_t tempo) {
    if (count == kMaxTempoChanges) return;  // a tune never changes tempo this often
    int i = count++;
    while (i > 0 && tick[i - 1] > at) {  // keep sorted across tracks
      tick[i] = tick[i - 1];
      microsPerQuarter[i] = microsPerQuarter[i - 1];
      --i;
    }
    tick[i] = at;
    microsPerQuarter[i] = tempo;
  }
};

uint32_t be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Walks one track's events; records tempo changes and returns the tick of
// its last event, or false if the track is malformed.
bool scanTrack(const uint8_t* data, uint32_t size, TempoMap* tempos, uint64_t* lastTick) {
  MidiTrack track(data, size);
  MidiEvent e{};
  uint64_t tick = 0;
  while (track.next(&e)) {
    tick = e.tick;
    if (e.status != 0xFF) continue;
    if (e.type == 0x51 && e.length == 3) {
      tempos->add(tick, (e.data[0] << 16) | (e.data[1] << 8) | e.data[2]);
    }
    if (e.type == 0x2F) break;  // end of track
  }
  if (!track.ok()) return false;
  *lastTick = tick;
  return true;
}

}  // namespace

uint32_t midiLengthMs(const uint8_t* bytes, uint32_t size) {
  if (bytes == nullptr || size < 14 || be32(bytes) != 0x4D546864u /* MThd */) return 0;
  uint32_t headerLength = be32(bytes + 4);
  if (headerLength < 6 || headerLength > size - 8) return 0;
  int trackCount = (bytes[10] << 8) | bytes[11];
  uint16_t division = static_cast<uint16_t>((bytes[12] << 8) | bytes[13]);
  if (division == 0 || trackCount == 0) return 0;
  static TempoMap tempos;  // start-up only; too big for the stack of a helper
  tempos.count = 0;
  uint64_t endTick = 0;
  uint32_t offset = 8 + headerLength;
  for (int t = 0; t < trackCount; ++t) {
    if (size - offset < 8) return 0;
    uint32_t length = be32(bytes + offset + 4);
    if (be32(bytes + offset) != 0x4D54726Bu /* MTrk */ || length > size - offset - 8) return 0;
    uint64_t lastTick = 0;
    if (!scanTrack(bytes + offset + 8, length, &tempos, &lastTick)) return 0;
    if (lastTick > endTick) endTick = lastTick;
    offset += 8 + length;
  }
  double micros = 0;
  if (division & 0x8000) {
    // SMPTE time: frames per second (29 means 29.97) times ticks per frame.
    int fps = -static_cast<int8_t>(division >> 8);
    double framesPerSecond = fps == 29 ? 29.97 : fps;
    double ticksPerSecond = framesPerSecond * (division & 0xFF);
    if (ticksPerSecond <= 0) return 0;
    micros = endTick * 1e6 / ticksPerSecond;
  } else {
    uint64_t tick = 0;
    uint32_t tempo = 500000;  // 120 beats a minute until told otherwise
    for (int i = 0; i < tempos.count && tempos.tick[i] < endTick; ++i) {
      micros += static_cast<double>(tempos.tick[i] - tick) * tempo / division;
      tick = tempos.tick[i];
      tempo = tempos.microsPerQuarter[i];
    }
    micros += static_cast<double>(endTick - tick) * tempo / division;
  }
  double ms = micros / 1000.0;
  if (ms > 4e9) return 0;
  uint32_t length = static_cast<uint32_t>(ms + 0.999);
  return length > 0 ? length : 1;  // a valid but empty tune still counts as a tune
}

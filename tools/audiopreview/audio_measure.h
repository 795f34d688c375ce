// Reading and measuring the game's audio: 8-bit effect files and MIDI tunes
// rendered through FluidSynth with the game's soundfont and gain. Shared by the
// audio preview and the tests, so both measure alike.
#pragma once

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/midi_track.h"

namespace audio {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kRate = 22050;

inline std::vector<uint8_t> readFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  bytes.resize(size > 0 ? size_t(size) : 0);
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
  std::fclose(f);
  return bytes;
}

// Samples in [-1, 1] of an 8-bit mono wave file as the generator writes it
// (data chunk at byte 46); empty if it is not one.
inline std::vector<float> effectSamples(const std::vector<uint8_t>& b) {
  std::vector<float> s;
  if (b.size() < 46 || std::string(b.begin() + 38, b.begin() + 42) != "data") return s;
  uint32_t n = b[42] | (b[43] << 8) | (b[44] << 16) | (uint32_t(b[45]) << 24);
  if (n > b.size() - 46) return s;
  for (uint32_t i = 0; i < n; ++i) s.push_back((int(b[46 + i]) - 128) / 128.0f);
  return s;
}

inline double toDb(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }

inline double rmsDb(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  if (from >= to) return -180.0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return toDb(std::sqrt(sum / double(to - from)));
}

inline double peakDb(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return toDb(p);
}

// Renders a MIDI file to interleaved stereo samples, from the top for at most
// `seconds`, or to its end. Empty on failure. (Seeking into a tune skips the
// controllers before the seek, so loudness is measured from renders from the top.)
inline std::vector<float> renderTune(const std::vector<uint8_t>& midi, double gain,
                                     double seconds = 1e9) {
  std::vector<float> out;
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setnum(settings, "synth.gain", gain);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  fluid_player_t* player = nullptr;
  if (synth && fluid_synth_sfload(synth, kSoundFont, 1) != FLUID_FAILED) {
    player = new_fluid_player(synth);
    if (player && fluid_player_add_mem(player, midi.data(), midi.size()) == FLUID_OK &&
        fluid_player_play(player) == FLUID_OK) {
      const int block = 512;
      std::vector<float> l(block), r(block);
      size_t want = 2 * size_t(std::min(seconds, 1e6) * kRate);
      while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && out.size() < want) {
        fluid_synth_write_float(synth, block, l.data(), 0, 1, r.data(), 0, 1);
        for (int i = 0; i < block; ++i) {
          out.push_back(l[i]);
          out.push_back(r[i]);
        }
      }
    }
  }
  if (player) delete_fluid_player(player);
  if (synth) delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return out;
}

// A format-0 MIDI file cut to start at tick `from`: every event before it but the
// notes is kept, at the top, so programs, controllers and tempo are in place, and
// the rest follows as it was. Renders the end of a long tune cheaply. Empty if the
// file is not one track of well-formed events.
inline std::vector<uint8_t> midiFrom(const std::vector<uint8_t>& b, uint32_t from) {
  if (b.size() < 22 || std::string(b.begin(), b.begin() + 4) != "MThd" ||
      std::string(b.begin() + 14, b.begin() + 18) != "MTrk")
    return {};
  const size_t end =
      std::min(b.size(), size_t(22) + ((uint32_t(b[18]) << 24) | (uint32_t(b[19]) << 16) |
                                       (uint32_t(b[20]) << 8) | b[21]));
  std::vector<uint8_t> trk;
  auto put = [&](uint32_t v) {
    uint8_t tmp[5];
    int n = 0;
    tmp[n++] = v & 0x7F;
    while (v >>= 7) tmp[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n) trk.push_back(tmp[--n]);
  };
  MidiTrack track(b.data() + 22, uint32_t(end - 22));
  MidiEvent e{};
  uint32_t written = 0;
  while (track.next(&e)) {
    const uint32_t tick = uint32_t(e.tick);
    const int kind = e.status & 0xF0;
    if (tick < from && (kind == 0x80 || kind == 0x90) && e.status < 0xF0) continue;
    const uint32_t at = tick < from ? 0 : tick - from;
    put(at - written);
    written = at;
    trk.push_back(e.status);
    trk.insert(trk.end(), e.body, e.body + e.bodyLength);
    if (e.status == 0xFF && e.type == 0x2F) break;
  }
  if (!track.ok()) return {};
  std::vector<uint8_t> out(b.begin(), b.begin() + 14);
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  const uint32_t n = uint32_t(trk.size());
  out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
  out.insert(out.end(), trk.begin(), trk.end());
  return out;
}

// The parts of a format-0 MIDI file the checks look at.
struct MidiNote {
  uint32_t on, off;
  int channel, key, velocity;
};
struct Midi {
  bool ok = false;
  int division = 0;
  uint32_t end = 0;         // tick of the end of track
  uint32_t tempo = 500000;  // microseconds a quarter (the first tempo event)
  int beats = 4;            // of the first time signature
  std::string text;         // the first text event
  std::vector<std::pair<uint32_t, std::string>> markers;
  std::vector<MidiNote> notes;
  std::vector<uint32_t> hanging;  // notes still on at the end: their start ticks
  double seconds() const { return double(end) * tempo / 1e6 / division; }
  uint32_t bar() const { return uint32_t(division * beats); }
};

// Notes on and off: a note on with velocity 0 is a note off.
inline void addNote(Midi& m, std::vector<size_t> (&open)[16], const MidiEvent& e) {
  const int kind = e.status & 0xF0, ch = e.status & 0x0F;
  const uint32_t tick = uint32_t(e.tick);
  const int key = e.data[0], velocity = e.length == 2 ? e.data[1] : 0;
  if (kind == 0x90 && velocity > 0) {
    open[ch].push_back(m.notes.size());
    m.notes.push_back({tick, tick, ch, key, velocity});
  } else if (kind == 0x80 || kind == 0x90) {
    for (size_t i = 0; i < open[ch].size(); ++i)
      if (m.notes[open[ch][i]].key == key) {
        m.notes[open[ch][i]].off = tick;
        open[ch].erase(open[ch].begin() + long(i));
        break;
      }
  }
}

// The first tempo, time signature and text, and every marker.
inline void addMeta(Midi& m, const MidiEvent& e, bool& tempoSeen, bool& metreSeen) {
  const uint8_t* p = e.data;
  if (e.type == 0x51 && e.length == 3 && !tempoSeen)
    m.tempo = (p[0] << 16) | (p[1] << 8) | p[2], tempoSeen = true;
  if (e.type == 0x58 && e.length >= 1 && !metreSeen) m.beats = p[0], metreSeen = true;
  if (e.type == 0x01 && m.text.empty()) m.text.assign(p, p + e.length);
  if (e.type == 0x06) m.markers.push_back({uint32_t(e.tick), std::string(p, p + e.length)});
}

inline Midi parseMidi(const std::vector<uint8_t>& b) {
  Midi m;
  if (b.size() < 22 || std::string(b.begin(), b.begin() + 4) != "MThd") return m;
  m.division = (b[12] << 8) | b[13];
  if (m.division <= 0 || m.division >= 0x8000 ||
      std::string(b.begin() + 14, b.begin() + 18) != "MTrk")
    return m;
  const uint32_t length =
      (uint32_t(b[18]) << 24) | (uint32_t(b[19]) << 16) | (uint32_t(b[20]) << 8) | b[21];
  MidiTrack track(b.data() + 22, uint32_t(std::min(b.size() - 22, size_t(length))));
  MidiEvent e{};
  bool tempoSeen = false, metreSeen = false;
  std::vector<size_t> open[16];
  while (track.next(&e)) {
    if (e.status == 0xFF && e.type == 0x2F) {
      m.end = uint32_t(e.tick);
      m.ok = true;
      break;
    }
    if (e.status == 0xFF) addMeta(m, e, tempoSeen, metreSeen);
    else if (e.status < 0xF0) addNote(m, open, e);
  }
  for (auto& list : open)
    for (size_t i : list) m.hanging.push_back(m.notes[i].on);
  return m;
}

// How far a tune falls, in dB, as it loops: RMS of its last `seconds` against its
// first, both as the game plays them: the game restarts a tune when its length has
// run, cutting what still rings. The end is rendered from an excerpt starting on a
// bar a few seconds earlier, so the notes and reverb before it are sounding.
// Positive when the top of the tune is quieter than its end.
inline double loopFallDb(const std::vector<uint8_t>& midi, double gain, double seconds = 2.0) {
  Midi m = parseMidi(midi);
  if (!m.ok) return 999.0;
  const uint32_t runUp = uint32_t((seconds + 4.0) * 1e6 / m.tempo * m.division);
  const uint32_t from = m.end > runUp ? (m.end - runUp) / m.bar() * m.bar() : 0;
  std::vector<float> head = renderTune(midi, gain, seconds);
  std::vector<float> tail = renderTune(midiFrom(midi, from), gain);
  const size_t n = 2 * size_t(seconds * kRate);
  const size_t end = 2 * size_t(double(m.end - from) * m.tempo / 1e6 / m.division * kRate);
  if (head.size() < n || end < n || tail.size() < end) return 999.0;
  return rmsDb(tail, end - n, end) - rmsDb(head, 0, n);
}

}  // namespace audio

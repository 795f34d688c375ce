// The tunes: format-0 standard MIDI files composed from a style per world. A tune is
// a chord progression, a one-bar melodic motif developed in an A A' B A' phrase, a
// harmony part, a bass line and a drum groove on channel 10. Every tune ends on the
// dominant so its last bar leads back into its first, and notes never hang over the
// end, so the game's restart-when-stopped loop is seamless.
#include <algorithm>
#include <cmath>

#include "gen.h"

namespace assetgen {

namespace {

enum Groove { Pop, Folk, Dreamy, Rock, Synth, March, Swing, Waltz, Chip, HandDrums, Tense, Chase };
enum Accomp { Pads, Arpeggio, Comping, OomPahPah, Stabs, Drone };

struct Style {
  int bpm, beats;  // beats per bar (4 or 3)
  int root;        // MIDI note of the tonic
  int scale[7];    // semitones of the mode
  int prog[8];     // chord degrees (0-based), one per bar, cycled
  int bars;
  int lead, harmony, bass;  // GM programs (0-based)
  Groove groove;
  Accomp accomp;
  int seed;
  float density;  // chance that a motif slot holds a note
  float gain;     // evens out loudness between tunes (measured through FluidSynth)
  bool swing;
};

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
const int kHarmMinor[7] = {0, 2, 3, 5, 7, 8, 11};
const int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
const int kPhrygDom[7] = {0, 1, 4, 5, 7, 8, 10};
const int kMixo[7] = {0, 2, 4, 5, 7, 9, 10};

Style makeStyle(int id) {
  auto set = [](Style& s, const int* sc) { std::copy(sc, sc + 7, s.scale); };
  Style s{};
  auto prog = [&](std::initializer_list<int> p) {
    int i = 0;
    for (int v : p) s.prog[i++] = v;
    while (i < 8) {
      s.prog[i] = s.prog[i - 4 >= 0 ? i - 4 : 0];
      ++i;
    }
  };
  s.beats = 4;
  s.bars = 16;
  s.density = 0.7f;
  switch (id) {
    case 179:
      s.bpm = 120;
      s.root = 60;
      set(s, kMajor);
      prog({0, 5, 3, 4, 0, 3, 1, 4});
      s.lead = 73;
      s.harmony = 48;
      s.bass = 33;
      s.groove = Pop;
      s.accomp = Pads;
      break;
    case 204:
      s.bpm = 138;
      s.root = 62;
      set(s, kMajor);
      prog({0, 3, 4, 0, 0, 3, 1, 4});
      s.lead = 22;
      s.harmony = 25;
      s.bass = 32;
      s.groove = Pop;
      s.accomp = Comping;
      s.density = 0.8f;
      break;
    case 205:
      s.bpm = 104;
      s.root = 67;
      set(s, kDorian);
      prog({0, 6, 3, 0, 0, 6, 4, 4});
      s.lead = 71;
      s.harmony = 24;
      s.bass = 32;
      s.groove = Folk;
      s.accomp = Arpeggio;
      break;
    case 210:
      s.bpm = 72;
      s.root = 65;
      set(s, kMajor);
      prog({0, 2, 3, 4, 0, 5, 3, 4});
      s.lead = 11;
      s.harmony = 49;
      s.bass = 32;
      s.groove = Dreamy;
      s.accomp = Arpeggio;
      s.density = 0.5f;
      break;
    case 180:
      s.bpm = 152;
      s.root = 52;
      set(s, kMinor);
      prog({0, 5, 6, 4, 0, 5, 3, 4});
      s.bars = 24;
      s.lead = 29;
      s.harmony = 48;
      s.bass = 34;
      s.groove = Rock;
      s.accomp = Stabs;
      s.density = 0.8f;
      break;
    case 206:
      s.bpm = 118;
      s.root = 57;
      set(s, kMinor);
      prog({0, 5, 2, 6, 0, 5, 3, 4});
      s.lead = 81;
      s.harmony = 80;
      s.bass = 38;
      s.groove = Synth;
      s.accomp = Arpeggio;
      s.density = 0.6f;
      break;
    case 183:
      s.bpm = 112;
      s.root = 58;
      set(s, kMajor);
      prog({0, 3, 4, 0, 5, 3, 4, 4});
      s.bars = 24;
      s.lead = 56;
      s.harmony = 60;
      s.bass = 58;
      s.groove = March;
      s.accomp = Pads;
      s.density = 0.75f;
      break;
    case 209:
      s.bpm = 96;
      s.root = 60;
      set(s, kDorian);
      prog({1, 4, 0, 5, 1, 4, 0, 4});
      s.bars = 24;
      s.lead = 66;
      s.harmony = 4;
      s.bass = 32;
      s.groove = Swing;
      s.accomp = Comping;
      s.swing = true;
      break;
    case 208:
      s.bpm = 144;
      s.beats = 3;
      s.bars = 24;
      s.root = 57;
      set(s, kHarmMinor);
      prog({0, 3, 4, 0, 5, 3, 4, 4});
      s.lead = 19;
      s.harmony = 16;
      s.bass = 19;
      s.groove = Waltz;
      s.accomp = OomPahPah;
      break;
    case 181:
      s.bpm = 140;
      s.root = 60;
      set(s, kMinor);
      prog({0, 5, 6, 4, 0, 5, 3, 4});
      s.bars = 24;
      s.lead = 80;
      s.harmony = 81;
      s.bass = 38;
      s.groove = Chip;
      s.accomp = Arpeggio;
      s.density = 0.85f;
      break;
    case 211:
      s.bpm = 100;
      s.root = 62;
      set(s, kPhrygDom);
      prog({0, 1, 0, 6, 0, 1, 6, 0});
      s.lead = 104;
      s.harmony = 48;
      s.bass = 32;
      s.groove = HandDrums;
      s.accomp = Drone;
      s.density = 0.65f;
      break;
    case 238:
      s.bpm = 128;
      s.root = 55;
      set(s, kHarmMinor);
      prog({0, 5, 3, 4, 0, 5, 1, 4});
      s.bars = 24;
      s.lead = 40;
      s.harmony = 44;
      s.bass = 43;
      s.groove = Tense;
      s.accomp = Stabs;
      break;
    case 239:
      s.bpm = 168;
      s.root = 53;
      set(s, kMinor);
      prog({0, 6, 5, 4, 0, 6, 5, 4});
      s.bars = 24;
      s.lead = 62;
      s.harmony = 48;
      s.bass = 38;
      s.groove = Chase;
      s.accomp = Stabs;
      s.density = 0.85f;
      break;
    default:
      s.bpm = 60;
      s.root = 60;
      set(s, kMixo);
      prog({0});
      s.lead = 0;
      s.harmony = 0;
      s.bass = 0;
      break;
  }
  s.seed = id;
  switch (id) {
    case 179:
      s.gain = 0.91f;
      break;
    case 180:
      s.gain = 0.98f;
      break;
    case 181:
      s.gain = 0.96f;
      break;
    case 183:
      s.gain = 1.09f;
      break;
    case 204:
      s.gain = 1.11f;
      break;
    case 205:
      s.gain = 1.09f;
      break;
    case 206:
      s.gain = 0.95f;
      break;
    case 208:
      s.gain = 1.4f;
      break;
    case 209:
      s.gain = 1.18f;
      break;
    case 210:
      s.gain = 1.29f;
      break;
    case 211:
      s.gain = 1.3f;
      break;
    case 238:
      s.gain = 1.03f;
      break;
    case 239:
      s.gain = 0.91f;
      break;
    default:
      s.gain = 1.0f;
      break;
  }
  return s;
}

struct Event {
  uint32_t tick;
  int order;  // note-offs sort before note-ons at the same tick
  std::vector<uint8_t> bytes;
};

struct Song {
  std::vector<Event> ev;
  float velocityScale = 1.0f;
  void note(int ch, int key, int vel, uint32_t on, uint32_t len) {
    vel = int(vel * velocityScale + 0.5f);
    if (len == 0 || key < 0 || key > 127) return;
    ev.push_back({on, 1, {uint8_t(0x90 | ch), uint8_t(key), uint8_t(std::clamp(vel, 1, 127))}});
    ev.push_back({on + len, 0, {uint8_t(0x80 | ch), uint8_t(key), 0}});
  }
  void raw(uint32_t tick, std::vector<uint8_t> b) { ev.push_back({tick, -1, std::move(b)}); }
};

int degreeNote(const Style& s, int degree) {  // any degree, wrapping octaves
  int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  int d = degree - oct * 7;
  return s.root + oct * 12 + s.scale[d];
}

void compose(const Style& s, Song& song, int q) {
  Rng rng(uint64_t(s.seed) * 7919 + 11);
  const int bar = q * s.beats, eighth = q / 2;
  const int slots = s.beats * 2;  // eighth-note slots per bar
  // Channels: 0 lead, 1 harmony, 2 bass, 9 drums.
  song.raw(0, {0xFF, 0x51, 0x03, uint8_t((60000000 / s.bpm) >> 16),
               uint8_t((60000000 / s.bpm) >> 8), uint8_t(60000000 / s.bpm)});
  song.raw(0, {0xFF, 0x58, 0x04, uint8_t(s.beats), 2, 24, 8});
  const int programs[3] = {s.lead, s.harmony, s.bass};
  song.velocityScale = std::sqrt(s.gain);
  auto vol = [&](int v) { return uint8_t(std::clamp(int(v * std::sqrt(s.gain) + 0.5f), 1, 127)); };
  const int volumes[3] = {vol(100), vol(72), vol(92)};
  for (int ch = 0; ch < 3; ++ch) {
    song.raw(0, {uint8_t(0xC0 | ch), uint8_t(programs[ch])});
    song.raw(0, {uint8_t(0xB0 | ch), 7, uint8_t(volumes[ch])});
    song.raw(0, {uint8_t(0xB0 | ch), 10, uint8_t(ch == 1 ? 44 : (ch == 0 ? 70 : 64))});
  }
  song.raw(0, {0xB9, 7, vol(88)});

  // Two motifs: a rhythm (which slots sound, how long) and a contour in scale steps.
  struct Motif {
    bool on[8];
    int len[8];
    int step[8];
  };
  auto makeMotif = [&](float density) {
    Motif m{};
    for (int i = 0; i < slots; ++i)
      m.on[i] = i == 0 || rng.unit() < density * (i % 2 ? 0.7f : 1.0f);
    for (int i = 0; i < slots; ++i) {
      int l = 1;
      while (i + l < slots && !m.on[i + l]) ++l;
      m.len[i] = l;
      m.step[i] = rng.range(-2, 2);
    }
    return m;
  };
  Motif A = makeMotif(s.density), B = makeMotif(s.density * 0.8f);

  int lastLead = 7;  // scale degree of the last melody note (an octave up from the root)
  for (int b = 0; b < s.bars; ++b) {
    int chord = s.prog[b % 8];
    bool last = b == s.bars - 1;
    if (last) chord = 4;  // end on the dominant: leads back to bar one
    if (b == s.bars - 2 && s.prog[b % 8] == 4) chord = 3;
    uint32_t t0 = uint32_t(b * bar);
    int phrasePos = (b / 2) % 4;  // A A' B A' over eight bars
    const Motif& m = phrasePos == 2 ? B : A;
    bool answer = b % 2 == 1;  // second bar of each pair answers the first

    // Melody: start each bar on a chord tone near the last note, then follow the contour.
    int target = chord + 7;
    while (target - lastLead > 3) target -= 7;
    while (lastLead - target > 3) target += 7;
    int deg = target;
    // Every fourth bar is a cadence: half a bar of motif, then a held chord tone.
    bool cadence = b % 4 == 3;
    int half = slots / 2;
    for (int i = 0; i < slots; ++i) {
      if (cadence && i > half) break;
      if (!m.on[i] && !(cadence && i == half)) continue;
      if (i > 0) deg += answer ? -m.step[i] : m.step[i];
      deg = std::clamp(deg, 3, 13);
      int len = m.len[i] * eighth;
      if (cadence && i == half) {
        int tone = chord + 7;  // land on the nearest chord tone and hold it
        for (int c : {chord + 7, chord + 9, chord + 11, chord + 4, chord + 14})
          if (std::abs(c - deg) < std::abs(tone - deg)) tone = c;
        deg = std::clamp(tone, 3, 14);
        len = (slots - half) * eighth;
      } else if (cadence && i + m.len[i] > half) {
        len = (half - i) * eighth;
      }
      if (last && i + m.len[i] >= slots) len -= eighth / 4;
      uint32_t on = t0 + uint32_t(i * eighth);
      if (s.swing && i % 2 == 1) on += uint32_t(eighth / 3);
      int vel = (i == 0 ? 100 : (i % 2 == 0 ? 88 : 76)) + rng.range(-4, 4);
      song.note(0, degreeNote(s, deg), vel, on, uint32_t(std::max(eighth / 2, len - 6)));
      lastLead = deg;
    }

    // Harmony.
    int triad[3] = {degreeNote(s, chord), degreeNote(s, chord + 2), degreeNote(s, chord + 4)};
    switch (s.accomp) {
      case Pads:
        for (int k = 0; k < 3; ++k) song.note(1, triad[k], 60, t0, uint32_t(bar - 4));
        break;
      case Arpeggio: {
        int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int i = 0; i < slots; ++i)
          song.note(1, triad[pattern[i % 8]] + (i >= 4 ? 12 : 0), 62, t0 + uint32_t(i * eighth),
                    uint32_t(eighth - 4));
        break;
      }
      case Comping:
        for (int beat = 1; beat < s.beats; beat += 2)
          for (int k = 0; k < 3; ++k)
            song.note(1, triad[k], 64, t0 + uint32_t(beat * q + (s.swing ? eighth / 3 : 0)),
                      uint32_t(q / 2));
        break;
      case OomPahPah:
        for (int beat = 1; beat < 3; ++beat)
          for (int k = 1; k < 3; ++k)
            song.note(1, triad[k], 60, t0 + uint32_t(beat * q), uint32_t(q - 10));
        break;
      case Stabs:
        for (int i : {0, 3, 6})
          for (int k = 0; k < 3; ++k)
            song.note(1, triad[k], 66, t0 + uint32_t(i * eighth), uint32_t(eighth));
        break;
      case Drone:
        song.note(1, degreeNote(s, 0), 52, t0, uint32_t(bar - 4));
        song.note(1, degreeNote(s, 4), 48, t0, uint32_t(bar - 4));
        break;
    }

    // Bass: roots and fifths in each style's rhythm.
    int root = degreeNote(s, chord) - 24, fifth = degreeNote(s, chord + 4) - 24;
    switch (s.groove) {
      case Swing:  // walking quarters
        for (int beat = 0; beat < s.beats; ++beat) {
          int notes[4] = {root, degreeNote(s, chord + 2) - 24, fifth,
                          degreeNote(s, chord + 5) - 24};
          song.note(2, notes[beat], 84, t0 + uint32_t(beat * q), uint32_t(q - 8));
        }
        break;
      case Rock:
      case Chase:
      case Chip:
      case Synth:  // driving eighths
        for (int i = 0; i < slots; ++i)
          song.note(2, i % 4 == 3 ? fifth : root, 86, t0 + uint32_t(i * eighth),
                    uint32_t(eighth - 6));
        break;
      case Waltz:
        song.note(2, root, 86, t0, uint32_t(q - 6));
        break;
      case Dreamy:
      case HandDrums:
        song.note(2, root, 80, t0, uint32_t(bar / 2 - 6));
        song.note(2, fifth, 74, t0 + uint32_t(bar / 2), uint32_t(bar / 2 - 6));
        break;
      default:  // bouncing root-fifth
        for (int beat = 0; beat < s.beats; ++beat)
          song.note(2, beat % 2 ? fifth : root, 86, t0 + uint32_t(beat * q), uint32_t(q - 20));
        break;
    }

    // Drums on channel 10 (index 9).
    auto hit = [&](int key, int vel, int at) {
      song.note(9, key, vel, t0 + uint32_t(at), uint32_t(eighth / 2));
    };
    bool fill = b % 8 == 7;
    switch (s.groove) {
      case Pop:
      case Rock:
      case Chase:
      case Chip:
      case Synth:
        for (int i = 0; i < slots; ++i)
          hit(s.groove == Chip ? 44 : 42, i % 2 ? 58 : 72, i * eighth);
        hit(36, 100, 0);
        hit(36, 90, 4 * eighth);
        if (s.groove == Rock || s.groove == Chase) hit(36, 84, 5 * eighth);
        hit(38, 92, 2 * eighth);
        hit(38, 92, 6 * eighth);
        if (fill) {
          hit(38, 80, 7 * eighth);
          hit(38, 70, 7 * eighth + eighth / 2);
        }
        if (b % 8 == 0) hit(49, 90, 0);
        break;
      case Folk:
        for (int i = 0; i < slots; ++i) hit(i % 2 ? 70 : 54, i % 2 ? 50 : 64, i * eighth);
        hit(36, 78, 0);
        hit(36, 70, 4 * eighth);
        break;
      case Dreamy:
        for (int beat = 0; beat < s.beats; ++beat) hit(51, 52, beat * q);
        if (b % 4 == 0) hit(53, 60, 0);
        break;
      case March:
        hit(36, 96, 0);
        hit(36, 88, 4 * eighth);
        for (int i = 0; i < slots; ++i) hit(38, i % 2 ? 58 : 84, i * eighth);
        hit(38, 70, 7 * eighth + eighth / 2);
        if (b % 4 == 0) hit(49, 84, 0);
        break;
      case Swing:
        for (int beat = 0; beat < s.beats; ++beat) {
          hit(51, 64, beat * q);
          if (beat % 2) hit(51, 50, beat * q + eighth + eighth / 3);
        }
        hit(44, 60, q);
        hit(44, 60, 3 * q);
        break;
      case Waltz:
        hit(35, 80, 0);
        hit(42, 52, q);
        hit(42, 52, 2 * q);
        if (fill) hit(81, 60, 2 * q);
        break;
      case HandDrums:
        hit(64, 88, 0);
        hit(63, 64, eighth);
        hit(62, 70, 3 * eighth);
        hit(60, 80, 4 * eighth);
        hit(61, 60, 5 * eighth);
        hit(63, 72, 6 * eighth);
        hit(62, 58, 7 * eighth);
        break;
      case Tense:
        hit(47, 88, 0);
        for (int i = 0; i < slots; ++i) hit(42, 52, i * eighth);
        hit(38, 80, 3 * eighth);
        if (fill)
          for (int i = 4; i < 8; ++i) hit(47, 60 + i * 5, i * eighth);
        break;
    }
  }
}

void vlq(std::vector<uint8_t>& b, uint32_t v) {
  uint8_t tmp[5];
  int n = 0;
  tmp[n++] = v & 0x7F;
  while (v >>= 7) tmp[n++] = uint8_t(0x80 | (v & 0x7F));
  while (n) b.push_back(tmp[--n]);
}

std::vector<uint8_t> writeMidi(Song& song, int division, uint32_t endTick) {
  std::stable_sort(song.ev.begin(), song.ev.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<uint8_t> trk;
  uint32_t now = 0;
  for (const Event& e : song.ev) {
    vlq(trk, e.tick - now);
    now = e.tick;
    trk.insert(trk.end(), e.bytes.begin(), e.bytes.end());
  }
  vlq(trk, endTick > now ? endTick - now : 0);
  trk.insert(trk.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> out = {
      'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, uint8_t(division >> 8), uint8_t(division)};
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  uint32_t n = uint32_t(trk.size());
  out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
  out.insert(out.end(), trk.begin(), trk.end());
  return out;
}

}  // namespace

std::vector<uint8_t> tuneFile(const TuneEntry& e) {
  Song song;
  if (e.id == 212) {
    // The store is quiet: one faint celesta note under a long rest.
    int q = e.division;
    song.raw(0, {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40});
    song.raw(0, {0xC0, 8});
    song.raw(0, {0xB0, 7, 40});
    song.note(0, 76, 12, uint32_t(q), uint32_t(q));
    return writeMidi(song, e.division, uint32_t(q * 8));
  }
  Style s = makeStyle(e.id);
  compose(s, song, e.division);
  return writeMidi(song, e.division, uint32_t(s.bars * s.beats * e.division));
}

}  // namespace assetgen

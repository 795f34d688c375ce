// The tunes: format-0 standard MIDI files, each composed from a score of its own: a
// form (intro, sections, breakdown, bridge, varied return, turnaround), a chord
// progression per section, bass, accompaniment and drum patterns written as step
// strings, and a melody grown from two-bar motifs. The sections change who plays
// and how hard, so a world's two or three minutes do not feel like one loop. Every
// tune ends on a chord and a drum fill leading into its first bar, and no note hangs
// over the end, so the game's restart-when-stopped loop joins on the bar.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "gen.h"

namespace assetgen {

namespace {

// ---- scales and chords ----

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
const int kHarmMinor[7] = {0, 2, 3, 5, 7, 8, 11};
const int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
const int kPhrygDom[7] = {0, 1, 4, 5, 7, 8, 10};
const int kLydian[7] = {0, 2, 4, 6, 7, 9, 11};

// Brings every tune to about -23 dB RMS through the game's synthesiser, with
// peaks held below full scale; the per-tune gains even out the rest.
constexpr float kMasterGain = 0.78f;

const char* const kNoteNames[12] = {"C",  "Db", "D",  "Eb", "E",  "F",
                                    "F#", "G",  "Ab", "A",  "Bb", "B"};

// ---- a score: everything that makes one tune itself ----

// Step strings, one character per sixteenth (12 a bar in 3/4, 16 in 4/4).
// Drums: 'X' accent, 'x' hit, 'o' ghost, '.' rest.
// A written theme: 'H' the tonic, each letter after it a step up the scale ('O'
// the octave), each before it a step down; '-' holds, '.' rests.
// Bass and accompaniment: 'R' root, 'T' third, 'F' fifth, 'S' seventh, 'O' octave,
// 'C' the whole chord, 'U' the chord an octave up, 'W' a half step below the next
// bar's root (a walking bass's approach), '-' holds, '.' rest. Distorted guitars
// play 'C' and 'U' as power chords (root, fifth, octave): their thirds turn to mud.
struct DrumLine {
  int key;
  const char* steps;
};

struct Groove {
  DrumLine lines[5];
};

struct Score {
  const char* form;  // sections as letter+bars: I intro, A, B, C bridge, K breakdown, E turnaround
  int bpm, beats;
  int root;           // MIDI note of the tonic
  const int* scale;   // the mode
  const char* progA;  // chord degrees 1..7, one a bar (a '.' repeats the previous bar)
  const char* progB;
  const char* progC;
  bool sevenths;                       // jazz and space colour: four-note chords
  int lead, counter, pad, bass, comp;  // GM programs (0-based) of channels 0, 3, 4, 2, 1
  const char* bassSteps;
  const char* bassStepsB;
  const char* compSteps;
  Groove main, alt, sparse;
  const char* fill;  // snare/tom line of the last bar of a phrase
  int fillKey;
  int swing;        // ticks of delay for off-beat eighths, in 1/12 of a quarter
  float density;    // chance a motif slot holds a note
  float leadRange;  // 0 low .. 1 high register for the melody
  float gain;       // evens out loudness between tunes (measured through FluidSynth)
  int seed;
  int lift = 0;                 // semitones the last return of A is lifted by (a key change)
  bool bends = false;           // the lead scoops up into its long notes
  const char* theme = nullptr;  // a written melody for A, eight bars of sixteenths
};

// Kick 36, snare 38, side stick 37, clap 39, closed hat 42, pedal hat 44, open hat 46,
// toms 41/43/45/47/48/50, crash 49, ride 51, bell 53, tambourine 54, cowbell 56,
// bongos 60/61, congas 62/63/64, timbales 65/66, shaker 70 (maracas), triangle 81,
// cabasa 69, claves 75, woodblocks 76/77, jingle 83 (jingle bell), castanets 85.

// clang-format off
const Score kTitle = {
    "I4 A8 A8 B8 K4 C8 A8 E4", 118, 4, 60, kMajor, "1645", "4156", "2536", false,
    73, 11, 48, 33, 0,
    "R...R.F.R...R.F.", "R.R.F.F.R.R.O.F.", "..C...C...C...C.",
    {{{36, "X.......x.x....."}, {38, "....X.......X..."}, {42, "x.x.x.x.x.x.x.x."}, {0, nullptr}, {0, nullptr}}},
    {{{36, "X..x....x.x....."}, {38, "....X.......X..o"}, {46, "..x...x...x...x."}, {42, "x...x...x...x..."}, {0, nullptr}}},
    {{{42, "x.......x......."}, {75, "....x.......x..."}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    "....x.x.xxxxXXXX", 38, 0, 0.70f, 0.55f, 0.93f, 179, 0, false,
    "Q-----P-O---L---M---O---Q-------R-----Q-P---O---P-------N---L---"
    "Q-----P-O---L---M---O---T---S---R-Q-P---O---P---N-------L---.---"};

const Score kDirt = {
    "I4 A8 A8 B8 B8 K8 A8 C8 B8 A8 E4", 138, 4, 62, kMajor, "1451", "6451", "4536", false,
    22, 25, 48, 32, 25,
    "R..RF..RR..RF.O.", "R.O.F.O.R.O.F.T.", "....C.......C...",
    {{{36, "X...X...X...X..."}, {39, "....X.......X..."}, {42, "..x...x...x...xx"}, {0, nullptr}, {0, nullptr}}},
    {{{36, "X...X...X..xX..."}, {39, "....X.......X..."}, {54, "x.x.x.x.x.x.x.x."}, {56, "X.......X......."}, {0, nullptr}}},
    {{{36, "X.......X......."}, {54, "....x.......x..."}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    "............XxXx", 39, 0, 0.80f, 0.60f, 1.03f, 204, 2};

const Score kTree = {
    "I4 A8 A8 B8 B8 K8 A8 C8 A8 E2", 104, 4, 67, kDorian, "1714", "4714", "6754", false,
    71, 72, 48, 32, 24,
    "R.....F.R...F...", "R...F...O...F...", "1.2.3.2.1.2.3.2.",
    {{{36, "X.......X.....x."}, {77, "....x.......x..."}, {70, "x.xxx.xxx.xxx.xx"}, {0, nullptr}, {0, nullptr}}},
    {{{36, "X.....x.X......."}, {76, "....x..x....x..."}, {70, "x.x.x.x.x.x.x.x."}, {81, "x..............."}, {0, nullptr}}},
    {{{70, "x...x...x...x..."}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    "........x.x.xxxx", 76, 2, 0.65f, 0.55f, 1.10f, 205};

const Score kWater = {
    "I4 A8 B8 K8 A8 C4 E4", 72, 4, 65, kLydian, "1252", "6345", "4455", true,
    11, 88, 89, 32, 46,
    "R-------F-------", "R-------R---F---", "1...2...3...U...",
    {{{51, "x...x...x...x..."}, {36, "x..............."}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    {{{51, "x.....x.x...x..."}, {53, "x..............."}, {36, "x.......x......."}, {0, nullptr}, {0, nullptr}}},
    {{{81, "x..............."}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    "........o.o.x.x.", 51, 0, 0.50f, 0.65f, 1.30f, 210};

const Score kVolcano = {
    "I4 A8 A8 B8 B8 K8 C8 A8 B8 A8 E4", 152, 4, 52, kMinor, "1671", "6754", "4567", false,
    29, 30, 48, 34, 29,
    "RRRRRRRRRRRRRRFR", "RRRROOOORRRRFFFF", "C..C..C.........",
    {{{36, "X.x...x.X.x...x."}, {38, "....X.......X..."}, {42, "x.x.x.x.x.x.x.x."}, {0, nullptr}, {0, nullptr}}},
    {{{36, "X.xX..x.X.xX..xx"}, {38, "....X.......X..."}, {51, "x.x.x.x.x.x.x.x."}, {49, "X..............."}, {0, nullptr}}},
    {{{36, "X.......X......."}, {42, "x...x...x...x..."}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    "........xxxxXXXX", 47, 0, 0.80f, 0.45f, 1.03f, 180, 0, true};

const Score kSpace = {
    "I4 A8 A8 B8 K8 C8 B8 A8 E4", 118, 4, 57, kMinor, "1637", "6354", "4455", true,
    81, 90, 89, 38, 80,
    "R.R.R.RRR.R.O.RR", "R..R..R.R..R..O.", "1T3F1T3F1T3F1T3F",
    {{{36, "X.....x...X....."}, {39, "....X.......X..."}, {42, "xoxoxoxoxoxoxoxo"}, {0, nullptr}, {0, nullptr}}},
    {{{36, "X..x..x...X..x.."}, {39, "....X.......X..."}, {46, "..x...x...x...x."}, {70, "xxxxxxxxxxxxxxxx"}, {0, nullptr}}},
    {{{42, "x.x.x.x.x.x.x.x."}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    "............xxxx", 39, 0, 0.60f, 0.60f, 0.99f, 206, 0, true};

const Score kSword = {
    "I4 A8 A8 B8 K8 A8 C8 B8 A8 E4", 112, 4, 58, kMajor, "1451", "6253", "4565", false,
    56, 60, 48, 58, 61,
    "R...F...R...F...", "R.F.R.F.R.F.R.F.", "C.......C...C...",
    {{{36, "X.......X......."}, {38, "X.xxX.x.X.xxX.x."}, {49, "................"}, {0, nullptr}, {0, nullptr}}},
    {{{36, "X...X...X...X..."}, {38, "x.xxx.xxx.xxx.xx"}, {49, "X..............."}, {0, nullptr}, {0, nullptr}}},
    {{{38, "x...x...x...x..."}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    "X.xxX.xxXxxxXXXX", 38, 0, 0.75f, 0.60f, 0.98f, 183, 2};

const Score kRooftops = {
    "I4 A8 A8 B8 C8 K8 A8 B8 A8 E2", 96, 4, 60, kDorian, "1625", "4736", "6251", true,
    66, 56, 4, 32, 4,
    "R...T...F...S...", "R...F...T...W...", "......C.....C...",
    {{{51, "x...x.x.x...x.x."}, {44, "....x.......x..."}, {36, "x..........x...."}, {0, nullptr}, {0, nullptr}}},
    {{{51, "x...x.x.x...x.x."}, {44, "....x.......x..."}, {37, "......x.......x."}, {36, "x......x........"}, {0, nullptr}}},
    {{{51, "x...x...x...x..."}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    "..........o.x.x.", 37, 2, 0.60f, 0.55f, 1.28f, 209, 0, true};

const Score kHaunted = {
    "I4 A16 A16 B16 K8 C16 A16 B16 E4", 138, 3, 57, kHarmMinor, "1465", "6347", "4155", false,
    19, 20, 52, 19, 19,
    "R-----------", "R-------F---", "....C...C...",
    {{{35, "X..........."}, {42, "....x...x..."}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    {{{35, "X.......x..."}, {81, "....x...x..."}, {42, "x...x...x..."}, {0, nullptr}, {0, nullptr}}},
    {{{81, "x..........."}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    "......x.x.xx", 45, 0, 0.70f, 0.55f, 1.16f, 208};

const Score kComputer = {
    "I4 A8 A8 B8 B8 K8 C8 A8 B8 A8 E4", 140, 4, 60, kMinor, "1674", "6745", "4536", false,
    80, 81, 80, 38, 80,
    "R.RO.RO.R.RO.RO.", "RRORRORRRRORRORR", "1.3.F.O.1.3.F.O.",
    {{{36, "X.....X...X....."}, {38, "....X.......X..."}, {44, "x.x.x.x.x.x.x.x."}, {0, nullptr}, {0, nullptr}}},
    {{{36, "X.X...X...X.X..."}, {38, "....X..x....X..x"}, {44, "xxxxxxxxxxxxxxxx"}, {0, nullptr}, {0, nullptr}}},
    {{{44, "x...x...x...x..."}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    "........x.xxXXXX", 38, 0, 0.85f, 0.65f, 0.91f, 181, 1, true};

const Score kDesert = {
    "I4 A8 A8 B8 K8 C8 A8 B8 E4", 100, 4, 62, kPhrygDom, "1217", "1721", "4312", false,
    104, 24, 48, 32, 24,
    "R..R..R.R.......", "R..R..F.R..R..O.", "1...F...1...F...",
    {{{64, "X.....x.....x..."}, {63, "..x.x...x.....x."}, {62, "...x...x...x...x"}, {0, nullptr}, {0, nullptr}}},
    {{{60, "X..x..x...x..x.."}, {61, "..x.....x.....x."}, {64, "X.......X......."}, {69, "x.xxx.xxx.xxx.xx"}, {0, nullptr}}},
    {{{63, "x.....x.....x..."}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    "........xxx.XXXX", 62, 0, 0.65f, 0.55f, 1.21f, 211, 0, true};

const Score kStore = {
    "I4 A8 B8 K4 A8 C8 A8 E4", 84, 4, 65, kMajor, "1463", "4512", "6245", true,
    10, 8, 89, 32, 4,
    "R.......F.......", "R...F...R...F...", "..C.....U...C...",
    {{{75, "....x.......x..."}, {70, "x...x...x...x..."}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    {{{75, "....x.......x..."}, {70, "x.x.x.x.x.x.x.x."}, {37, "..............x."}, {0, nullptr}, {0, nullptr}}},
    {{{81, "x..............."}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    "............x.x.", 75, 2, 0.45f, 0.60f, 1.24f, 212};

const Score kRoom = {
    "I4 A8 B8 K4 C8 A8 B8 A8 E4", 128, 4, 55, kHarmMinor, "1615", "6425", "1257", false,
    40, 44, 48, 43, 48,
    "R.R.R.R.R.R.R.R.", "RRRRRRRRFFFFRRRR", "C..C..C.........",
    {{{47, "X......x........"}, {38, "...x.......x...."}, {42, "x.x.x.x.x.x.x.x."}, {0, nullptr}, {0, nullptr}}},
    {{{36, "X..X..X...X..X.."}, {38, "....X.......X..x"}, {42, "xxxxxxxxxxxxxxxx"}, {47, "X..............."}, {0, nullptr}}},
    {{{41, "X......X........"}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    "........xxxxxxxx", 47, 0, 0.65f, 0.50f, 0.95f, 238};

const Score kCorridor = {
    "I4 A8 A8 B8 B8 K8 A8 C8 B8 A8 E4", 168, 4, 53, kMinor, "1765", "6745", "1234", false,
    62, 63, 48, 38, 62,
    "ROROROROROROROFO", "RRRRRRRROOOOFFFF", "C.C...C.C...C...",
    {{{36, "X..X..X...X..X.."}, {38, "....X.......X..."}, {46, "x.x.x.x.x.x.x.x."}, {0, nullptr}, {0, nullptr}}},
    {{{36, "X.XX..X.X.XX..X."}, {38, "....X..x....X..x"}, {42, "xxxxxxxxxxxxxxxx"}, {49, "X..............."}, {0, nullptr}}},
    {{{36, "X...X...X...X..."}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
    "....xxxxxxxxXXXX", 45, 0, 0.85f, 0.55f, 0.90f, 239, 2};

// clang-format on

const Score* scoreFor(int id) {
  switch (id) {
    case 179:
      return &kTitle;
    case 204:
      return &kDirt;
    case 205:
      return &kTree;
    case 210:
      return &kWater;
    case 180:
      return &kVolcano;
    case 206:
      return &kSpace;
    case 183:
      return &kSword;
    case 209:
      return &kRooftops;
    case 208:
      return &kHaunted;
    case 181:
      return &kComputer;
    case 211:
      return &kDesert;
    case 212:
      return &kStore;
    case 238:
      return &kRoom;
    case 239:
      return &kCorridor;
    default:
      return nullptr;
  }
}

// ---- writing events ----

struct Event {
  uint32_t tick;
  int order;  // note-offs sort before note-ons at the same tick
  std::vector<uint8_t> bytes;
};

struct Song {
  std::vector<Event> ev;
  uint32_t end = 0;  // no note may sound past it
  void note(int ch, int key, int vel, uint32_t on, uint32_t len) {
    if (len == 0 || key < 0 || key > 127 || on >= end) return;
    len = std::min(len, end - on);
    ev.push_back({on, 1, {uint8_t(0x90 | ch), uint8_t(key), uint8_t(std::clamp(vel, 1, 127))}});
    ev.push_back({on + len, 0, {uint8_t(0x80 | ch), uint8_t(key), 0}});
  }
  void raw(uint32_t tick, std::vector<uint8_t> b) { ev.push_back({tick, -1, std::move(b)}); }
  void control(uint32_t tick, int ch, int cc, int v) {
    raw(tick, {uint8_t(0xB0 | ch), uint8_t(cc), uint8_t(std::clamp(v, 0, 127))});
  }
};

// ---- the composer ----

enum Channel { kLead = 0, kComp = 1, kBass = 2, kCounter = 3, kPad = 4, kDrums = 9 };

struct Section {
  char kind;
  int bars;
  int firstBar;
  int visit;  // how many earlier sections had the same letter
};

struct Composer {
  const Score& sc;
  Song& song;
  int q, bar, step;  // ticks per quarter, per bar, per sixteenth
  int steps;         // sixteenths per bar
  Rng rng;
  int lastDeg = 7;
  int shift = 0;  // semitones the current section is lifted by

  Composer(const Score& s, Song& out, int division)
      : sc(s),
        song(out),
        q(division),
        bar(division * s.beats),
        step(division / 4),
        steps(s.beats * 4),
        rng(uint64_t(s.seed) * 7919 + 11) {}

  int degreeNote(int degree) const {  // any degree, wrapping octaves
    int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return sc.root + shift + oct * 12 + sc.scale[degree - oct * 7];
  }
  // Velocities and channel volumes both carry the square root of the tune's gain.
  float level() const { return std::sqrt(sc.gain * kMasterGain); }
  int vel(int v, float dyn) const { return std::clamp(int(v * dyn * level() + 0.5f), 1, 127); }

  uint32_t at(uint32_t t0, int s) const {  // sixteenth s of a bar, swung off-beat eighths
    uint32_t t = t0 + uint32_t(s * step);
    if (sc.swing && s % 4 == 2) t += uint32_t(sc.swing * q / 12);
    return t;
  }

  // Chord of a bar in a progression string; '.' keeps the one before.
  static int chordAt(const char* prog, int b) {
    int n = int(std::strlen(prog));
    for (int i = b % n; i >= 0; --i)
      if (prog[i] >= '1' && prog[i] <= '7') return prog[i] - '1';
    return 0;
  }

  int chordTone(int chord, char c) const {  // scale degree of a chord letter
    switch (c) {
      case 'T':
        return chord + 2;
      case 'F':
        return chord + 4;
      case 'S':
        return chord + 6;
      case 'O':
        return chord + 7;
      case '1':
        return chord;
      case '2':
        return chord + 2;
      case '3':
        return chord + 4;
      default:
        return chord;
    }
  }

  bool powerChords(int ch) const {
    int program = ch == kComp ? sc.comp : ch == kLead ? sc.lead : -1;
    return program == 29 || program == 30;
  }

  // Plays a step string on one channel: each symbol lasts until the next one.
  // `next` is the chord of the bar after, for the walking approach.
  void pattern(int ch, const char* steps_, uint32_t t0, int chord, int next, int octave, int v,
               float dyn) {
    int n = int(std::strlen(steps_));
    for (int s = 0; s < steps && s < n; ++s) {
      char c = steps_[s];
      if (c == '.' || c == '-') continue;
      int len = 1;
      while (s + len < steps && s + len < n && steps_[s + len] == '-') ++len;
      if (len == 1 && ch != kBass) len = 2;  // chord stabs ring a little
      uint32_t dur = uint32_t(len * step - step / 4);
      if ((c == 'C' || c == 'U') && powerChords(ch)) {
        int up = c == 'U' ? 12 : 0, root = degreeNote(chord) + octave + up;
        for (int k : {0, 7, 12}) song.note(ch, root + k, vel(v - k / 3, dyn), at(t0, s), dur);
      } else if (c == 'C' || c == 'U') {
        int up = c == 'U' ? 12 : 0;
        for (int k = 0; k < (sc.sevenths ? 4 : 3); ++k)
          song.note(ch, degreeNote(chord + 2 * k) + octave + up, vel(v - 4 * k, dyn), at(t0, s),
                    dur);
      } else if (c == 'W') {
        int target = degreeNote(next) + octave, from = degreeNote(chord) + octave;
        while (target - 1 < from - 5) target += 12;  // approach from near where the bar sits
        while (target - 1 > from + 7) target -= 12;
        song.note(ch, target - 1, vel(v - 6, dyn), at(t0, s), dur);
      } else {
        song.note(ch, degreeNote(chordTone(chord, c)) + octave, vel(v, dyn), at(t0, s), dur);
      }
    }
  }

  void drums(const Groove& g, uint32_t t0, float dyn) {
    for (const DrumLine& l : g.lines) {
      if (l.steps == nullptr) break;
      for (int s = 0; s < steps && l.steps[s]; ++s) {
        char c = l.steps[s];
        int v = c == 'X' ? 104 : c == 'x' ? 86 : c == 'o' ? 56 : 0;
        if (v) song.note(kDrums, l.key, vel(v, dyn), at(t0, s), uint32_t(step));
      }
    }
  }

  // A two-bar motif: onsets on the sixteenth grid and a contour in scale steps.
  struct Motif {
    bool on[32];
    int len[32];
    int move[32];
  };
  Motif makeMotif(float density, bool longNotes) {
    Motif m{};
    int n = steps * 2;
    for (int s = 0; s < n; ++s) {
      bool beat = s % 4 == 0, eighth = s % 2 == 0;
      float p = longNotes ? (s % 8 == 0 ? 0.9f
                             : beat     ? 0.3f
                                        : 0.0f)
                : beat    ? density
                : eighth  ? density * 0.75f
                          : density * 0.12f;
      m.on[s] = s == 0 || rng.unit() < p;
      m.move[s] = rng.range(-2, 2);
      if (rng.unit() < 0.15f) m.move[s] = rng.range(-4, 4);
    }
    for (int s = 0; s < n; ++s) {
      int l = 1;
      while (s + l < n && !m.on[s + l]) ++l;
      m.len[s] = l;
    }
    return m;
  }

  // A singer's scoop: the lead starts a semitone flat and bends up to the note
  // within a sixteenth, ending on the centre so nothing is left bent.
  void scoop(uint32_t on) {
    for (int k = 0; k <= 3; ++k) {
      int value = 8192 - 4096 * (3 - k) / 3;  // a semitone of the default two
      song.raw(on + uint32_t(k * step / 3),
               {uint8_t(0xE0 | kLead), uint8_t(value & 0x7F), uint8_t(value >> 7)});
    }
  }

  // Eight bars of a written theme from bar `b` on (wrapping), two at a time.
  void theme(int ch, uint32_t t0, int b, int octave, float dyn) {
    const char* t = sc.theme;
    const int n = int(std::strlen(t));
    for (int s = 0; s < steps * 2; ++s) {
      const int ix = ((b % 8) * steps + s) % n;
      const char c = t[ix];
      if (c < 'A' || c > 'Z') continue;
      int len = 1;
      while (s + len < steps * 2 && t[(ix + len) % n] == '-') ++len;
      const int v = s % 8 == 0 ? 100 : s % 4 == 0 ? 92 : 84;
      const uint32_t on = at(t0, s % steps) + uint32_t((s / steps) * bar);
      song.note(ch, degreeNote(c - 'H') + octave, vel(v, dyn), on, uint32_t(len * step - step / 3));
    }
  }

  // Two bars of melody from a motif. `invert` answers a phrase; `cadence` holds a
  // chord tone from mid-bar on; `octave` lifts a varied return.
  void melody(int ch, const Motif& m, uint32_t t0, const char* prog, int b, bool invert,
              bool cadence, int octave, float dyn, bool leading) {
    int lo = int(3 + sc.leadRange * 4), hi = lo + 9;
    // Keep a singing register whatever the key and the octave of the variation: the
    // whole phrase moves, so no note is left behind an octave from its neighbours.
    const int ceiling = ch == kLead ? 91 : 84;
    while (degreeNote(hi) + octave > ceiling && degreeNote(lo) + octave - 12 >= 48) octave -= 12;
    while (degreeNote(lo) + octave < 55 && degreeNote(hi) + octave + 12 <= ceiling) octave += 12;
    for (int s = 0; s < steps * 2; ++s) {
      int barIx = s / steps, sb = s % steps;
      int chord = chordAt(prog, b + barIx);
      if (leading && barIx == 1) chord = leadChord();
      bool strong = sb % (sc.beats == 3 ? 4 : 8) == 0;
      if (cadence && barIx == 1 && sb > steps / 2) break;
      bool hold = cadence && barIx == 1 && sb == steps / 2;
      if (!m.on[s] && !hold) continue;
      int deg = lastDeg + (s == 0 ? 0 : (invert ? -m.move[s] : m.move[s]));
      if (strong || hold) {  // strong beats land on the nearest chord tone
        int best = deg;
        int bestDist = 99;
        for (int o = -7; o <= 14; o += 7)
          for (int k : {0, 2, 4}) {
            int d = chord + k + o;
            if (std::abs(d - deg) < bestDist) bestDist = std::abs(d - deg), best = d;
          }
        deg = best;
      }
      while (deg < lo) deg += 2;
      while (deg > hi) deg -= 2;
      int len = m.len[s];
      if (barIx == 0 && s + len > steps && cadence) len = steps - s;
      if (hold) len = steps - sb;
      if (cadence && barIx == 1 && !hold && sb + len > steps / 2) len = steps / 2 - sb;
      if (len <= 0) continue;
      int v = strong ? 100 : sb % 4 == 0 ? 90 : 80;
      int key = degreeNote(deg) + octave;
      const uint32_t on = at(t0 + uint32_t(barIx * bar), sb);
      if (ch == kLead && sc.bends && len >= 4 && on + uint32_t(4 * step) <= song.end) scoop(on);
      song.note(ch, key, vel(v + rng.range(-4, 4), dyn), on,
                uint32_t(std::max(step / 2, len * step - step / 3)));
      lastDeg = deg;
    }
  }

  const char* modeName() const {
    if (sc.scale == kMajor) return "major";
    if (sc.scale == kMinor) return "minor";
    if (sc.scale == kHarmMinor) return "harmonic minor";
    if (sc.scale == kDorian) return "Dorian";
    if (sc.scale == kPhrygDom) return "Phrygian dominant";
    return "Lydian";
  }
  static std::string sectionName(const Section& s) {
    const char* names = "intro";
    switch (s.kind) {
      case 'A':
        names = s.visit == 0 ? "A" : s.visit == 1 ? "A'" : "A''";
        break;
      case 'B':
        names = s.visit == 0 ? "B" : "B'";
        break;
      case 'C':
        names = "bridge";
        break;
      case 'K':
        names = "breakdown";
        break;
      case 'E':
        names = "turnaround";
        break;
    }
    return names;
  }

  const char* progFor(char kind) const {
    return kind == 'B' ? sc.progB : kind == 'C' ? sc.progC : sc.progA;
  }

  // The chord that leads home: the dominant, or the flat second in the Phrygian
  // desert mode, whose pull to the tonic is a half step.
  int leadChord() const { return sc.scale == kPhrygDom ? 1 : 4; }

  void compose() {
    std::vector<Section> form;
    int total = 0;
    for (const char* p = sc.form; *p;) {
      while (*p == ' ') ++p;
      if (!*p) break;
      Section s{*p++, 0, total, 0};
      while (*p >= '0' && *p <= '9') s.bars = s.bars * 10 + (*p++ - '0');
      for (const Section& e : form) s.visit += e.kind == s.kind;
      total += s.bars;
      form.push_back(s);
    }
    song.end = uint32_t(total * bar);

    // The key and the sections are written into the file for the audio preview.
    std::string key = std::string(kNoteNames[sc.root % 12]) + " " + modeName();
    std::vector<uint8_t> text = {0xFF, 0x01, uint8_t(key.size())};
    text.insert(text.end(), key.begin(), key.end());
    song.raw(0, text);
    for (const Section& s : form) {
      std::string name = sectionName(s);
      std::vector<uint8_t> mark = {0xFF, 0x06, uint8_t(name.size())};
      mark.insert(mark.end(), name.begin(), name.end());
      song.raw(uint32_t(s.firstBar * bar), mark);
    }

    const int tempo = 60000000 / sc.bpm;
    song.raw(0, {0xFF, 0x51, 0x03, uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo)});
    song.raw(0, {0xFF, 0x58, 0x04, uint8_t(sc.beats), 2, 24, 8});
    struct Setup {
      int ch, program, volume, pan, reverb;
    };
    const Setup setups[5] = {{kLead, sc.lead, 100, 70, 40},
                             {kComp, sc.comp, 70, 44, 40},
                             {kBass, sc.bass, 96, 64, 10},
                             {kCounter, sc.counter, 88, 84, 50},
                             {kPad, sc.pad, 62, 54, 70}};
    for (const Setup& s : setups) {
      song.raw(0, {uint8_t(0xC0 | s.ch), uint8_t(s.program)});
      song.control(0, s.ch, 7, int(s.volume * level()));
      song.control(0, s.ch, 10, s.pan);
      song.control(0, s.ch, 91, s.reverb);
    }
    song.control(0, kDrums, 7, int(92 * level()));
    song.control(0, kDrums, 91, 30);

    Motif motifA = makeMotif(sc.density, false), motifB = makeMotif(sc.density * 0.8f, false),
          motifC = makeMotif(sc.density, true);
    // Each bar: who plays, how hard; a section's fourth pair of bars cadences.
    const Section* lifted = nullptr;  // the last return of A
    for (const Section& s : form)
      if (s.kind == 'A' && s.visit >= 2) lifted = &s;
    for (const Section& sec : form) {
      const bool last = &sec == &form.back();
      shift = &sec == lifted ? sc.lift : 0;
      // The breakdown strips the main theme's harmony bare; the bridge moves away from it.
      const char* prog = progFor(sec.kind);
      for (int i = 0; i < sec.bars; ++i) {
        const int b = sec.firstBar + i;
        const uint32_t t0 = uint32_t(b * bar);
        const bool finalBar = last && i == sec.bars - 1;
        const bool phraseEnd = (i + 1) % 8 == 0 || i == sec.bars - 1;
        int chord = chordAt(prog, i);
        if (finalBar) chord = leadChord();
        // The next bar's chord: the dominant before the last bar; bar one after it.
        int nextChord = i + 1 < sec.bars ? chordAt(prog, i + 1)
                        : last           ? 0
                                         : chordAt(progFor((&sec + 1)->kind), 0);
        if (last && i + 2 == sec.bars) nextChord = leadChord();
        // Dynamics: the breakdown is quiet, a second visit plays out, the bridge
        // swells. The intro is where every loop lands (and a world's tune restarts
        // after each lost life), so it plays at the level of the turnaround that
        // leads into it, holding back only the lead.
        float dyn = 0.9f;
        switch (sec.kind) {
          case 'I':
            dyn = 0.96f;
            break;
          case 'A':
            dyn = sec.visit == 0 ? 0.86f : 0.98f;
            break;
          case 'B':
            dyn = 0.95f;
            break;
          case 'K':
            dyn = 0.7f;
            break;
          case 'C':
            dyn = 0.78f + 0.25f * float(i) / sec.bars;
            break;
          case 'E':
            dyn = 0.93f - 0.01f * i;
            break;
        }
        // The rival's room and the chase tighten as they go, and ease off in the
        // turnaround to meet the intro.
        if ((sc.seed == 238 || sc.seed == 239) && sec.kind != 'I' && sec.kind != 'E')
          dyn *= 0.86f + 0.2f * float(b) / total;

        // Pad: long chords in every section but the drive of A and B.
        if (sec.kind == 'I' || sec.kind == 'K' || sec.kind == 'C' ||
            (sec.kind == 'A' && sec.visit == 0) || sec.kind == 'E') {
          for (int k = 0; k < 3; ++k)
            song.note(kPad, degreeNote(chord + 2 * k) - 12, vel(58, dyn), t0,
                      uint32_t(bar - step / 2));
        }
        // Bass.
        const char* bassSteps =
            sec.kind == 'B' || (sec.kind == 'A' && sec.visit > 0) ? sc.bassStepsB : sc.bassSteps;
        if (sec.kind == 'K')
          song.note(kBass, degreeNote(chord) - 24, vel(80, dyn), t0, uint32_t(bar - step));
        else
          pattern(kBass, bassSteps, t0, chord, nextChord, -24, 92, dyn);
        // Accompaniment: out for the breakdown, in for everything else.
        if (sec.kind != 'K') pattern(kComp, sc.compSteps, t0, chord, nextChord, -12, 70, dyn);
        // Drums: the main groove, its variation in B and in a varied return, a sparse
        // pulse in the breakdown, and a fill ending every phrase. The turnaround and
        // the intro share the main groove, so the loop joins without a gap in the beat.
        const Groove* g = &sc.main;
        if (sec.kind == 'B' || (sec.kind == 'A' && sec.visit >= 2)) g = &sc.alt;
        if (sec.kind == 'K') g = &sc.sparse;
        if (sec.kind == 'C') g = i < sec.bars / 2 ? &sc.sparse : &sc.main;
        drums(*g, t0, dyn);
        // A fill ends every phrase, the intro, and the tune itself (leading into bar one).
        if ((phraseEnd && sec.kind != 'K') || finalBar) {
          Groove fill{
              {{sc.fillKey, sc.fill}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}}};
          drums(fill, t0, dyn);
        }
        if (i == 0 && sec.kind != 'K') song.note(kDrums, 49, vel(76, dyn), t0, uint32_t(step));

        // Melody, two bars at a time.
        if (i % 2 == 1) continue;
        const int pair = (i / 2) % 4;
        const bool cadence = pair == 3 || i + 2 >= sec.bars;
        const bool leadsHome = last && i + 2 >= sec.bars;
        switch (sec.kind) {
          case 'I':  // a hint of the tune on the counter voice, the lead held back
            melody(kCounter, motifC, t0, prog, i, false, cadence, 0, dyn, false);
            break;
          case 'A':
            if (sc.theme != nullptr) {
              theme(kLead, t0, i, 0, dyn);
              if (sec.visit >= 1) theme(kCounter, t0, i, -12, dyn * 0.7f);
              break;
            }
            melody(kLead, motifA, t0, prog, i, pair == 1, cadence, sec.visit >= 2 ? 12 : 0, dyn,
                   leadsHome);
            if (sec.visit >= 1 && pair % 2 == 0)  // the return is doubled an octave down
              melody(kCounter, motifA, t0, prog, i, false, cadence, -12, dyn * 0.75f, leadsHome);
            break;
          case 'B':
            melody(sec.visit % 2 ? kLead : kCounter, motifB, t0, prog, i, pair == 1, cadence, 0,
                   dyn, leadsHome);
            break;
          case 'C':
            melody(kCounter, motifC, t0, prog, i, pair % 2 == 1, cadence, 0, dyn, leadsHome);
            break;
          case 'K':
            if (i >= sec.bars / 2)
              melody(kLead, motifC, t0, prog, i, true, true, 0, dyn * 0.9f, leadsHome);
            break;
          case 'E':  // the lead steps back, to hand over to the intro's counter voice
            melody(kLead, motifA, t0, prog, i, true, true, 0, dyn * 0.88f, leadsHome);
            break;
        }
      }
    }
  }
};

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
  const Score* sc = scoreFor(e.id);
  if (sc == nullptr) return writeMidi(song, e.division, uint32_t(e.division * 4));
  Composer c(*sc, song, e.division);
  c.compose();
  return writeMidi(song, e.division, song.end);
}

}  // namespace assetgen

// The eight sound effects: 8-bit unsigned mono PCM at 22050 Hz in a RIFF file with
// an 18-byte "fmt " chunk, each exactly as long as the effects table says. Every
// effect is shaped by an envelope that starts and ends at silence, then levelled to
// a loudness of its own (not to a common peak), so a coin chime and a booth whirr
// sit at the level the ear expects; the mixer's effects volume places them all
// against the music.
#include <algorithm>
#include <cmath>

#include "gen.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

struct Osc {
  float phase = 0;
  float step(float hz) {
    phase += hz / kSampleRate;
    phase -= std::floor(phase);
    return phase;
  }
};

float sine(float p) { return std::sin(p * 2 * kPi); }
float square(float p, float duty = 0.5f) { return p < duty ? 1.0f : -1.0f; }
float tri(float p) { return 4.0f * std::fabs(p - 0.5f) - 1.0f; }
float saw(float p) { return 2.0f * p - 1.0f; }

// Rises over `attack` seconds, decays exponentially at `rate` per second.
float pluck(float t, float attack, float rate) {
  if (t < 0) return 0;
  return std::min(1.0f, t / attack) * std::exp(-t * rate);
}

// Loudness of each effect in the file, as RMS in dB below full scale. The
// effects volume of the mixer lowers them all alike; these set their order.
// The jump repeats up to five times a second as the swimming stroke, so it is
// the softest; the coin is short and bright and needs little level to be heard.
const float kTargetRmsDb[8] = {-13.0f, -11.0f, -11.0f, -17.0f, -13.0f, -12.0f, -13.0f, -14.0f};

// Gain of the ends of every effect: a 2 ms rise, and a fall over the last 40 ms
// (a third of a short effect) that is silent for the last 4 ms, so an effect dies
// away inside its length instead of stopping while still sounding.
float endsGain(int i, int n) {
  const int rise = std::min(n / 8, kSampleRate / 500);
  const int fall = std::min(n / 3, kSampleRate / 25), quiet = kSampleRate / 250;
  float g = i < rise ? float(i) / rise : 1.0f;
  const int left = n - 1 - i;  // samples still to come
  if (left < fall) {
    float x = std::max(0.0f, float(left - quiet) / float(fall - quiet));
    g = std::min(g, x * x);
  }
  return g;
}

// Fades both ends, then takes out any offset from the centre line (a waveform
// that spends longer on one side, like the hurt's square), spread under the same
// fades so the ends stay on the line.
void shapeEnds(std::vector<float>& s) {
  const int n = int(s.size());
  double sum = 0, weights = 0;
  for (int i = 0; i < n; ++i) {
    float g = endsGain(i, n);
    s[size_t(i)] *= g;
    sum += s[size_t(i)];
    weights += g;
  }
  if (weights <= 0) return;
  const float offset = float(sum / weights);
  for (int i = 0; i < n; ++i) s[size_t(i)] -= offset * endsGain(i, n);
}

// Levels to the effect's loudness, never past 0.95 of full scale.
void level(std::vector<float>& s, float rmsDb) {
  double sum = 0;
  float peak = 1e-6f;
  for (float v : s) {
    sum += double(v) * v;
    peak = std::max(peak, std::fabs(v));
  }
  float rms = float(std::sqrt(sum / std::max<size_t>(1, s.size()))) + 1e-9f;
  float g = std::min(std::pow(10.0f, rmsDb / 20.0f) / rms, 0.95f / peak);
  for (float& v : s) v *= g;
}

// One effect's samples in [-1, 1].
std::vector<float> synth(int effect, int n) {
  std::vector<float> s(size_t(n), 0.0f);
  Rng rng(uint64_t(effect) * 977 + 3);
  Osc a, b, c, d;
  float lp = 0, lp2 = 0;
  const float total = float(n) / kSampleRate;
  for (int i = 0; i < n; ++i) {
    float t = float(i) / kSampleRate, u = float(i) / n;  // seconds, 0..1 through the sound
    float noise = rng.unit() * 2 - 1;
    float v = 0;
    switch (effect) {
      case 0: {  // hazard buzz: a low filtered square, throbbing
        float am = 0.65f + 0.35f * sine(b.step(24));
        lp += (noise - lp) * 0.2f;
        float raw = 0.6f * square(a.step(110)) + 0.3f * saw(c.step(165.5f)) + 0.25f * lp;
        lp2 += (raw - lp2) * 0.35f;  // rounds the square's edges
        v = lp2 * am * pluck(t, 0.008f, 5.0f);
        break;
      }
      case 1: {  // coin: a two-note bell, up a fifth, the second ringing out
        const float n1 = 1318.5f, n2 = 1975.5f, split = 0.014f;
        float e1 = t < split
                       ? pluck(t, 0.0015f, 40.0f)
                       : pluck(t, 0.0015f, 40.0f) * std::max(0.0f, 1.0f - (t - split) / 0.004f);
        float e2 = pluck(t - split, 0.002f, 38.0f);
        float p1 = a.step(n1), p2 = b.step(n2), p3 = c.step(n2 * 2.0f), p4 = d.step(n1 * 3.0f);
        v = e1 * (0.8f * sine(p1) + 0.15f * sine(p4)) + e2 * (0.85f * sine(p2) + 0.2f * sine(p3));
        break;
      }
      case 2: {  // crash thud: a falling low thump plus a dull knock
        float hz = 110.0f * std::exp(-t * 7.0f) + 38.0f;
        lp += (noise - lp) * 0.08f;
        v = (0.8f * sine(a.step(hz)) + 1.4f * lp * std::exp(-t * 30.0f)) * pluck(t, 0.003f, 9.0f);
        break;
      }
      case 3: {  // jump: a soft rounded "boing", a sine gliding up an octave
        float hz =
            260.0f * std::pow(2.0f, std::min(1.0f, u * 1.4f)) + 12.0f * std::sin(t * 2 * kPi * 30);
        float env = std::min(1.0f, t / 0.01f) * (1.0f - u) * (1.0f - u);
        v = (0.85f * sine(a.step(hz)) + 0.15f * tri(b.step(hz * 2.0f))) * env;
        break;
      }
      case 4: {  // transformer sparkle: a quick rising arpeggio of bell notes
        static const float notes[4] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
        float step = total / 4.0f;
        for (int k = 0; k < 4; ++k) {
          float tk = t - k * step;
          if (tk < 0) continue;
          float ph = notes[k] * tk;
          v += pluck(tk, 0.002f, 30.0f) * (0.6f * sine(ph) + 0.2f * sine(ph * 2.76f));
        }
        break;
      }
      case 5: {  // hurt: a falling, wobbling "ouch"
        float hz = 620.0f * std::exp(-u * 1.2f) + 12.0f * std::sin(t * 2 * kPi * 30);
        float raw = 0.6f * tri(a.step(hz)) + 0.3f * square(b.step(hz * 0.5f), 0.35f);
        lp += (raw - lp) * 0.3f;
        v = lp * std::min(1.0f, t / 0.006f) * (1.0f - u * 0.6f);
        break;
      }
      case 6: {  // booth: a motor whirring up, then a two-tone chime
        if (t < 1.0f) {
          float hz = 70.0f + 110.0f * std::min(1.0f, t * 1.6f);
          lp += (noise - lp) * 0.15f;
          float wob = 0.75f + 0.25f * sine(c.step(9.0f));
          float raw = 0.45f * saw(a.step(hz)) + 0.25f * square(b.step(hz * 2.0f), 0.3f) + 0.3f * lp;
          lp2 += (raw - lp2) * 0.4f;
          v = lp2 * wob * std::min(1.0f, t * 8.0f) *
              (t > 0.9f ? (1.0f - (t - 0.9f) * 10.0f) : 1.0f);
        }
        for (int k = 0; k < 2; ++k) {
          float tc = t - 0.95f - k * 0.22f;
          float hz = k == 0 ? 1568.0f : 2093.0f;
          if (tc >= 0)
            v += pluck(tc, 0.003f, k == 0 ? 9.0f : 4.5f) *
                 (0.55f * sine(hz * tc) + 0.2f * sine(hz * 2.76f * tc));
        }
        break;
      }
      default: {  // transformation shimmer: rising partials with a tremolo, swelling and dying away
        float base = 440.0f * std::pow(2.0f, u * 1.5f);
        float trem = 0.7f + 0.3f * sine(d.step(14.0f));
        float env = std::min(1.0f, t / 0.06f) * std::pow(1.0f - u, 1.5f);
        v = (0.4f * sine(a.step(base)) + 0.3f * sine(b.step(base * 1.5f)) +
             0.2f * sine(c.step(base * 2.0f))) *
            trem * env;
        if (rng.unit() > 0.995f) v += 0.3f * env;  // sparkles
        break;
      }
    }
    s[size_t(i)] = v;
  }
  shapeEnds(s);
  level(s, kTargetRmsDb[effect & 7]);
  return s;
}

void le16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void le32(std::vector<uint8_t>& b, uint32_t v) {
  le16(b, v & 0xFFFF);
  le16(b, v >> 16);
}
void tag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
}

}  // namespace

std::vector<uint8_t> waveFile(const WaveEntry& e) {
  std::vector<float> s = synth(e.effect, e.bytes);
  uint32_t n = uint32_t(e.bytes), pad = n & 1;
  std::vector<uint8_t> b;
  tag(b, "RIFF");
  le32(b, 4 + 8 + 18 + 8 + n + pad);
  tag(b, "WAVE");
  tag(b, "fmt ");
  le32(b, 18);
  le16(b, 1);            // PCM
  le16(b, 1);            // mono
  le32(b, kSampleRate);  // samples per second
  le32(b, kSampleRate);  // bytes per second
  le16(b, 1);            // block align
  le16(b, 8);            // bits per sample
  le16(b, 0);            // no extra format bytes
  tag(b, "data");
  le32(b, n);
  for (float v : s) b.push_back(uint8_t(std::clamp(int(std::lround(128.0f + v * 127.0f)), 0, 255)));
  if (pad) b.push_back(128);
  return b;
}

}  // namespace assetgen

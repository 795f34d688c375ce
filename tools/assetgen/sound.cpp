// The eight sound effects: 8-bit unsigned mono PCM at 22050 Hz in a RIFF file with
// an 18-byte "fmt " chunk, each exactly as long as the effects table says, faded at
// both ends so nothing clicks.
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

// One effect's samples in [-1, 1].
std::vector<float> synth(int effect, int n) {
  std::vector<float> s(size_t(n), 0.0f);
  Rng rng(uint64_t(effect) * 977 + 3);
  Osc a, b, c, d;
  float lp = 0;
  for (int i = 0; i < n; ++i) {
    float t = float(i) / kSampleRate, u = float(i) / n;  // seconds, 0..1 through the sound
    float noise = rng.unit() * 2 - 1;
    float v = 0;
    switch (effect) {
      case 0: {  // hazard buzz: a rough low square, throbbing
        float am = 0.6f + 0.4f * square(b.step(28));
        v = 0.55f * square(a.step(98)) + 0.25f * square(c.step(147), 0.3f) + 0.2f * noise;
        v *= am * (1.0f - u * 0.5f);
        break;
      }
      case 1: {  // coin: two bright notes, up a fourth
        float hz = u < 0.42f ? 1318.5f : 1760.0f;
        float env = u < 0.42f ? 1.0f : 1.0f - (u - 0.42f) * 0.9f;
        v = (0.6f * square(a.step(hz), 0.25f) + 0.4f * sine(b.step(hz * 2))) * env;
        break;
      }
      case 2: {  // crash thud: falling low thump plus a dull knock
        float hz = 110.0f * std::exp(-t * 7.0f) + 38.0f;
        lp += (noise - lp) * 0.08f;
        v = (0.8f * sine(a.step(hz)) + 1.4f * lp * std::exp(-t * 30.0f)) * std::exp(-t * 9.0f);
        break;
      }
      case 3: {  // jump: a springy rising "boing" with a wobble
        float hz = 180.0f + 520.0f * u + 30.0f * std::sin(t * 2 * kPi * 38);
        v = (0.7f * sine(a.step(hz)) + 0.3f * tri(b.step(hz * 1.5f))) * (1.0f - u * 0.6f);
        break;
      }
      case 4: {  // transformer sparkle: a quick rising arpeggio
        static const float notes[4] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
        int k = std::min(3, int(u * 4));
        float local = u * 4 - k;
        v = (0.6f * sine(a.step(notes[k])) + 0.3f * sine(b.step(notes[k] * 2.01f))) *
            (1.0f - local * 0.5f);
        break;
      }
      case 5: {  // hurt: a falling, wobbling "ouch"
        float hz = 620.0f * std::exp(-u * 1.2f) + 12.0f * std::sin(t * 2 * kPi * 30);
        v = (0.55f * tri(a.step(hz)) + 0.35f * square(b.step(hz * 0.5f), 0.35f)) *
            (1.0f - u * 0.4f);
        break;
      }
      case 6: {  // booth: a motor whirring up, then a two-tone chime
        if (t < 1.0f) {
          float hz = 70.0f + 110.0f * std::min(1.0f, t * 1.6f);
          lp += (noise - lp) * 0.15f;
          float wob = 0.75f + 0.25f * sine(c.step(9.0f));
          v = (0.45f * saw(a.step(hz)) + 0.25f * square(b.step(hz * 2.0f), 0.3f) + 0.3f * lp) * wob;
          v *= std::min(1.0f, t * 8.0f) * (t > 0.9f ? (1.0f - (t - 0.9f) * 8.0f) : 1.0f);
        }
        if (t >= 0.95f) {
          float tc = t - 0.95f;
          float hz = tc < 0.22f ? 1568.0f : 2093.0f;
          float ts = tc < 0.22f ? tc : tc - 0.22f;
          v += (0.55f * sine(d.step(hz)) + 0.25f * sine(c.step(hz * 2.76f))) * std::exp(-ts * 5.0f);
        }
        break;
      }
      default: {  // transformation shimmer: rising partials with a tremolo
        float base = 440.0f * std::pow(2.0f, u * 1.5f);
        float trem = 0.7f + 0.3f * sine(d.step(14.0f));
        v = (0.4f * sine(a.step(base)) + 0.3f * sine(b.step(base * 1.5f)) +
             0.2f * sine(c.step(base * 2.0f))) *
            trem;
        if (rng.unit() > 0.995f) v += 0.4f;
        break;
      }
    }
    s[size_t(i)] = v;
  }
  // Normalise so every effect peaks alike, then fade both ends (no clicks).
  float peak = 0.001f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  int fade = std::min(n / 4, 110);
  for (int i = 0; i < n; ++i) {
    float g = 0.85f / peak;
    if (i < fade) g *= float(i) / fade;
    if (i >= n - fade) g *= float(n - 1 - i) / fade;
    s[size_t(i)] *= g;
  }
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

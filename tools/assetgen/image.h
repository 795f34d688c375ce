// Pixel canvas used by every picture generator: a plain RGB grid where pure blue
// means "transparent", plus the few drawing primitives our pixel art is made of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

constexpr Rgb kClear{0, 0, 255};  // the colour key: transparent everywhere

Rgb rgb(uint32_t hex);           // 0xRRGGBB
Rgb mix(Rgb a, Rgb b, float t);  // t = 0 gives a
Rgb shade(Rgb c, float f);       // f < 1 darker, > 1 lighter
Rgb opaque(Rgb c);               // nudges pure blue away from the key

// Deterministic hashing noise: same inputs, same numbers, on every machine.
uint32_t hash3(int x, int y, int seed);
float noise01(int x, int y, int seed);                     // white noise in [0, 1)
float valueNoise(float x, float y, int period, int seed);  // smooth, tiles every `period`

// Small deterministic generator for composition choices.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t next();
  int range(int lo, int hi);  // inclusive
  float unit();
};

// 4x4 ordered dither threshold in [0, 1).
float bayer(int x, int y);

struct Image {
  int w = 0, h = 0;
  std::vector<Rgb> px;

  Image() = default;
  Image(int width, int height, Rgb fill = kClear);

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  Rgb get(int x, int y) const { return inside(x, y) ? px[y * w + x] : kClear; }
  bool clearAt(int x, int y) const { return get(x, y) == kClear; }
  void put(int x, int y, Rgb c) {
    if (inside(x, y)) px[y * w + x] = opaque(c);
  }
  void erase(int x, int y) {
    if (inside(x, y)) px[y * w + x] = kClear;
  }

  void fill(Rgb c);
  void rect(int x, int y, int rw, int rh, Rgb c);
  void frame(int x, int y, int rw, int rh, Rgb c);  // 1-px border
  void line(int x0, int y0, int x1, int y1, Rgb c);
  void thickLine(float x0, float y0, float x1, float y1, float r, Rgb c);
  void ellipse(float cx, float cy, float rx, float ry, Rgb c);
  void circle(float cx, float cy, float r, Rgb c) { ellipse(cx, cy, r, r, c); }
  void ring(float cx, float cy, float rx, float ry, float thick, Rgb c);
  void triangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgb c);
  void quad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, Rgb c);
  // Three-tone ball lit from the top left: dark, mid and light tones.
  void shadedEllipse(float cx, float cy, float rx, float ry, Rgb dark, Rgb mid, Rgb light);

  // Every transparent pixel touching an opaque one (4-neighbourhood) becomes `c`.
  void outline(Rgb c);
  void flipH();
  void blit(const Image& src, int dx, int dy);        // skips transparent source pixels
  void blitOpaque(const Image& src, int dx, int dy);  // copies everything
  Image crop(int x, int y, int cw, int ch) const;
  Image scaledNearest(int nw, int nh) const;
};

bool writeBmp(const Image& img, const std::string& path);
// RGB PNG; pure blue is written as-is unless keyAlpha (then RGBA, blue fully transparent).
bool writePng(const Image& img, const std::string& path, bool keyAlpha);

}  // namespace assetgen

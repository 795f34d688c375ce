// Backdrop tiles. The level repeats each tile across and down the screen at half
// the view's speed, so every motif here wraps at the tile's edges and nothing runs
// as a horizon or a gradient that would stack into stripes. Backdrops stay darker,
// cooler and flatter than the terrain so play reads in front of them.
#include <algorithm>
#include <cmath>

#include "gen.h"

namespace assetgen {

namespace {

// Value noise whose lattice wraps at the tile's own width and height (both must be
// multiples of `cell`), so the noise joins itself at every edge.
float wrapNoise(int x, int y, int w, int h, int cell, int seed) {
  int nx = std::max(1, w / cell), ny = std::max(1, h / cell);
  float fx = float(x) / cell, fy = float(y) / cell;
  int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  auto at = [&](int ix, int iy) {
    return noise01(((ix % nx) + nx) % nx, ((iy % ny) + ny) % ny, seed);
  };
  float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

// Two octaves of wrapping noise in [0, 1).
float wrapCloud(int x, int y, int w, int h, int cell, int seed) {
  return 0.65f * wrapNoise(x, y, w, h, cell, seed) +
         0.35f * wrapNoise(x, y, w, h, std::max(2, cell / 2), seed + 17);
}

void wrapPut(Image& t, int x, int y, Rgb c) {
  t.put(((x % t.w) + t.w) % t.w, ((y % t.h) + t.h) % t.h, c);
}

Rgb wrapGet(const Image& t, int x, int y) {
  return t.get(((x % t.w) + t.w) % t.w, ((y % t.h) + t.h) % t.h);
}

void wrapEllipse(Image& t, float cx, float cy, float rx, float ry, Rgb c) {
  for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
    for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) wrapPut(t, x, y, c);
    }
}

void wrapRect(Image& t, int x, int y, int w, int h, Rgb c) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) wrapPut(t, xx, yy, c);
}

// Picks one of `n` tones for a noise value with ordered dithering between them.
Rgb ramp(const Rgb* tones, int n, float v, int x, int y) {
  float t = std::clamp(v, 0.0f, 0.999f) * (n - 1);
  int k = int(t);
  if (t - k > bayer(x, y) && k + 1 < n) ++k;
  return tones[k];
}

// Dirt: a deep afternoon sky of drifting clouds, darker than the soil so the
// grass tops stay the brightest thing on screen.
void dirtSky(Image& t) {
  const Rgb sky[3] = {rgb(0x3f638c), rgb(0x43678f), rgb(0x476b92)};
  const Rgb puff[3] = {rgb(0x5176a0), rgb(0x5b80a6), rgb(0x6a8cb0)};
  // Clouds are where stretched noise runs high; the lit crown is where the cloud
  // thins upward, the shade where it thins downward.
  auto density = [&](int x, int y) {
    return 0.7f * wrapNoise(x, y * 2, t.w, t.h * 2, 32, 42) +
           0.3f * wrapNoise(x, y * 2, t.w, t.h * 2, 16, 43);
  };
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      float d = density(x, y);
      Rgb c = ramp(sky, 3, wrapNoise(x, y, t.w, t.h, 64, 41), x, y);
      if (d > 0.69f) {
        float up = density(x, y - 3), down = density(x, y + 3);
        c = up < 0.69f ? puff[2] : (down < 0.69f ? puff[0] : puff[1]);
      }
      t.put(x, y, c);
    }
}

// Tree: the forest behind the forest, trunks in two depths over dark leaves.
void treeDepths(Image& t) {
  const Rgb leaves[3] = {rgb(0x16301f), rgb(0x1c3a26), rgb(0x24462e)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x)
      t.put(x, y, ramp(leaves, 3, wrapCloud(x, y, t.w, t.h, 32, 11), x, y));
  struct Layer {
    int count, width;
    Rgb bark, lit, groove;
  };
  const Layer layers[2] = {{9, 14, rgb(0x26302a), rgb(0x2e3a30), rgb(0x1e2622)},
                           {5, 30, rgb(0x3a3428), rgb(0x4a4232), rgb(0x2c271e)}};
  Rng r(1501);
  for (int li = 0; li < 2; ++li) {
    const Layer& L = layers[li];
    for (int i = 0; i < L.count; ++i) {
      int cx = (i * t.w) / L.count + r.range(0, t.w / L.count / 2);
      int w = L.width + r.range(-3, 3);
      for (int y = 0; y < t.h; ++y)
        for (int dx = 0; dx < w; ++dx) {
          float grain = wrapNoise(dx * 4 + i * 13, y, t.w, t.h, 16, 7 + li);
          Rgb c = dx < w / 4 ? L.lit : L.bark;
          if (grain > 0.72f && dx % 5 == 2) c = L.groove;
          if (dx == 0 || dx == w - 1) c = L.groove;
          wrapPut(t, cx + dx, y, c);
        }
      // Leaf clumps where branches leave the trunk.
      for (int k = 0; k < 2; ++k) {
        int by = r.range(0, t.h - 1), side = r.range(0, 1) ? w + 8 : -8;
        wrapEllipse(t, float(cx + side), float(by), 16.0f + li * 4, 9.0f + li * 2, leaves[2]);
        wrapEllipse(t, float(cx + side - 2), float(by - 2), 10.0f + li * 3, 5.0f + li,
                    rgb(0x2a5234));
      }
    }
  }
}

// Water: open deep water with slanting light shafts, drifting motes and bubbles.
void waterDeep(Image& t) {
  const Rgb deep[3] = {rgb(0x0a2a42), rgb(0x0d3149), rgb(0x113852)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      float v = 0.6f * wrapCloud(x, y, t.w, t.h, 80, 21) +
                0.4f * (0.5f + 0.5f * std::cos(y * 6.2832f / t.h));
      t.put(x, y, ramp(deep, 3, v, x, y));
    }
  // Shafts slant one pixel across for three down; four of them, 160 apart, so a shaft
  // leaving the bottom edge is the next one entering the top.
  for (int y = 0; y < t.h; ++y)
    for (int k = 0; k < 4; ++k) {
      int x0 = 60 + k * 160 + y / 3;
      int width = 22 + int(10 * wrapNoise(x0, y, t.w, t.h, 40, 22));
      float strength = 0.25f + 0.25f * (0.5f + 0.5f * std::cos(y * 6.2832f / t.h));
      for (int dx = 0; dx < width; ++dx) {
        float edge = 1.0f - std::fabs(dx - width / 2.0f) / (width / 2.0f);
        if (edge * strength > bayer(x0 + dx, y) * 0.9f)
          wrapPut(t, x0 + dx, y, mix(wrapGet(t, x0 + dx, y), rgb(0x2a6a80), 0.55f));
      }
    }
  Rng r(2202);
  for (int i = 0; i < 90; ++i) wrapPut(t, r.range(0, t.w - 1), r.range(0, t.h - 1), rgb(0x2c5a6e));
  for (int col = 0; col < 5; ++col) {  // bubble trails
    int x = r.range(0, t.w - 1), y = r.range(0, t.h - 1);
    for (int b = 0; b < 6; ++b) {
      int bx = x + int(3 * std::sin(b * 1.7f)), by = y - b * 14;
      float rad = 1.5f + (b % 3) * 0.5f;
      for (int a = 0; a < 16; ++a) {
        float ang = a * 6.2832f / 16;
        wrapPut(t, bx + int(std::lround(rad * std::cos(ang))),
                by + int(std::lround(rad * std::sin(ang))), rgb(0x3c7488));
      }
    }
  }
  for (int f = 0; f < 3; ++f) {  // a far-off school of fish
    int x = r.range(0, t.w - 1), y = r.range(0, t.h - 1);
    for (int n = 0; n < 5; ++n) {
      int fx = x + n * 11 - (n % 2) * 4, fy = y + (n % 3) * 6;
      wrapRect(t, fx, fy, 5, 2, rgb(0x082236));
      wrapPut(t, fx + 5, fy - 1, rgb(0x082236));
      wrapPut(t, fx + 5, fy + 2, rgb(0x082236));
    }
  }
}

// Volcano: rolling smoke lit red from below, with a few embers.
void volcanoSmoke(Image& t) {
  const Rgb smoke[5] = {rgb(0x1a1214), rgb(0x261418), rgb(0x34181a), rgb(0x48201c), rgb(0x5a2a1e)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      float v = wrapCloud(x, y, t.w, t.h, 32, 31);
      v = 0.5f + (v - 0.5f) * 1.6f;
      t.put(x, y, ramp(smoke, 5, v, x, y));
    }
  Rng r(3303);
  for (int i = 0; i < 9; ++i) {
    int x = r.range(0, t.w - 1), y = r.range(0, t.h - 1);
    wrapPut(t, x, y, rgb(0xb8582a));
    if (i % 3 == 0) wrapPut(t, x, y - 1, rgb(0x7a3420));
  }
}

// Space: deep navy with faint nebula clouds and sparse stars.
void spaceField(Image& t) {
  const Rgb night[4] = {rgb(0x05071a), rgb(0x080b22), rgb(0x0e0f2c), rgb(0x161338)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x)
      t.put(x, y, ramp(night, 4, wrapCloud(x, y, t.w, t.h, 16, 44), x, y));
  Rng r(4404);
  for (int i = 0; i < 16; ++i) {
    int x = r.range(0, t.w - 1), y = r.range(0, t.h - 1);
    float b = r.unit();
    wrapPut(t, x, y, b > 0.8f ? rgb(0xb8c4e8) : (b > 0.4f ? rgb(0x7080b0) : rgb(0x404a78)));
    if (b > 0.9f) {
      Rgb glow = rgb(0x3a4478);
      wrapPut(t, x + 1, y, glow);
      wrapPut(t, x - 1, y, glow);
      wrapPut(t, x, y + 1, glow);
      wrapPut(t, x, y - 1, glow);
    }
  }
}

// Sword: a castle wall in dark blue-grey stone, each block its own tone, so the
// grey blades and blocks in front of it stand clear.
void swordWall(Image& t) {
  const Rgb stone[3] = {rgb(0x272938), rgb(0x2c2e3e), rgb(0x313446)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      int row = y / 16, off = (row % 2) * 16;
      int bx = ((x + off) % t.w) / 32, local = (x + off) % 32;
      bool mortar = y % 16 == 15 || local == 31;
      Rgb c = stone[hash3(bx, row, 55) % 3];
      if (y % 16 == 0 && !mortar) c = shade(c, 1.12f);
      if (!mortar && wrapNoise(x, y, t.w, t.h, 8, 56) > 0.78f) c = shade(c, 0.88f);
      t.put(x, y, mortar ? rgb(0x1a1a24) : c);
    }
}

// Rooftops and the store's windows: a canyon of distant towers at night, every
// tower running the full height so no roofline or moon repeats down the screen.
void nightTowers(Image& t) {
  const Rgb sky[3] = {rgb(0x0a0e26), rgb(0x0d122e), rgb(0x111736)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x)
      t.put(x, y, ramp(sky, 3, wrapCloud(x, y, t.w, t.h, 48, 61), x, y));
  Rng r(6606);
  for (int i = 0; i < 40; ++i) wrapPut(t, r.range(0, t.w - 1), r.range(0, t.h - 1), rgb(0x5a6290));
  // Far towers first, then nearer ones partly over them.
  for (int depth = 0; depth < 2; ++depth) {
    Rgb wall = depth == 0 ? rgb(0x141a34) : rgb(0x1a2040);
    Rgb edge = depth == 0 ? rgb(0x1c2242) : rgb(0x262c52);
    Rgb lamp = depth == 0 ? rgb(0x5a4a36) : rgb(0x8a6a3e);
    Rgb screen = depth == 0 ? rgb(0x2a3460) : rgb(0x34407a);
    int x = depth == 0 ? 20 : 0;
    while (x < t.w + (depth == 0 ? 20 : 0)) {
      int w = depth == 0 ? r.range(24, 40) : r.range(34, 60);
      int gap = depth == 0 ? r.range(10, 30) : r.range(30, 70);
      if (depth == 1 && x + w + gap > t.w) w = std::max(20, t.w - x - gap / 2);
      for (int y = 0; y < t.h; ++y)
        for (int dx = 0; dx < w; ++dx) wrapPut(t, x + dx, y, dx == 0 ? edge : wall);
      for (int fy = 0; fy < t.h; fy += 12)  // storeys: 384 is 32 of them
        for (int fx = 4; fx + 3 < w - 2; fx += 7) {
          uint32_t h = hash3(x + fx, fy, 60 + depth);
          if (h % 100 < 18) wrapRect(t, x + fx, fy + 4, 3, 4, (h >> 8) % 4 == 0 ? screen : lamp);
        }
      x += w + gap;
    }
  }
}

// Haunted: faded damask wallpaper in a half-drop repeat, with damp stains.
void hauntedPaper(Image& t) {
  const Rgb paper[3] = {rgb(0x211a2e), rgb(0x261e34), rgb(0x2a2238)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      Rgb c = ramp(paper, 3, wrapCloud(x, y, t.w, t.h, 32, 71), x, y);
      if (x % 32 == 0) c = rgb(0x1c1628);
      t.put(x, y, c);
    }
  Rgb motif = rgb(0x33284a), motifLit = rgb(0x3c3054);
  const int centres[4][2] = {{16, 16}, {48, 48}, {80, 16}, {112, 48}};
  for (const auto& c : centres) {
    int cx = c[0], cy = c[1];
    for (int dy = -11; dy <= 11; ++dy)
      for (int dx = -7; dx <= 7; ++dx) {
        float ax = std::fabs(float(dx)), ay = std::fabs(float(dy));
        bool petal = ax / 7 + ay / 11 <= 1.0f && (ax / 7 + ay / 11 > 0.6f || ay < 2);
        bool curl = ax > 3 && ax < 7 && std::fabs(ay - 6) < 1.5f;
        if (petal || curl) wrapPut(t, cx + dx, cy + dy, dy < 0 && dx < 0 ? motifLit : motif);
      }
    wrapPut(t, cx, cy - 13, motif);
    wrapPut(t, cx, cy + 13, motif);
  }
}

// Computer: a dark board with traces that leave one edge and enter the opposite.
void circuitBoard(Image& t) {
  const Rgb board[2] = {rgb(0x03100a), rgb(0x05140c)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x)
      t.put(x, y, ramp(board, 2, wrapNoise(x, y, t.w, t.h, 16, 81), x, y));
  Rgb trace = rgb(0x0c2c1a), pad = rgb(0x14402a), chip = rgb(0x0a1a12), pin = rgb(0x1a4a30);
  for (int x = 0; x < t.w; ++x) {
    t.put(x, 6, trace);
    t.put(x, 40, trace);
  }
  for (int y = 0; y < t.h; ++y) {
    t.put(12, y, trace);
    t.put(54, y, trace);
  }
  for (int x = 12; x < 30; ++x) t.put(x, 24, trace);
  for (int y = 40; y < 58; ++y) t.put(34, y, trace);
  for (int y = 6; y < 24; ++y) t.put(30, y, trace);
  const int pads[6][2] = {{12, 6}, {54, 40}, {30, 24}, {34, 58}, {12, 40}, {54, 6}};
  for (const auto& p : pads) {
    wrapRect(t, p[0] - 1, p[1] - 1, 3, 3, pad);
    wrapPut(t, p[0], p[1], rgb(0x020805));
  }
  t.rect(38, 14, 12, 16, chip);
  t.frame(38, 14, 12, 16, pin);
  for (int p = 16; p < 30; p += 3) {
    t.put(36, p, pin);
    t.put(51, p, pin);
  }
  t.put(12, 24, rgb(0x1a6a70));
}

// Desert: a hazy sky with streaks of high cloud; the dunes belong to the terrain.
void desertHaze(Image& t) {
  const Rgb sky[3] = {rgb(0x648aa8), rgb(0x6c90ac), rgb(0x7496b0)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      // Stretched sideways: the noise lattice is 16 wide by 4 high.
      float v = 0.5f * wrapNoise(x, y * 4, t.w, t.h * 4, 16, 91) +
                0.5f * wrapNoise(x * 2, y * 3, t.w * 2, t.h * 3, 24, 92);
      Rgb c = ramp(sky, 3, v, x, y);
      if (v > 0.7f) c = mix(c, rgb(0x94aec0), 0.5f);
      t.put(x, y, c);
    }
}

// The rival's den: dark red striped wallpaper with its mask in a half-drop repeat.
void denPaper(Image& t) {
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      Rgb c = (x % 16) < 8 ? rgb(0x3a1519) : rgb(0x321216);
      if (x % 16 == 0) c = rgb(0x2a0e12);
      t.put(x, y, c);
    }
  const int centres[2][2] = {{32, 30}, {96, 90}};
  for (const auto& c : centres) {
    Rgb mask = rgb(0x4e1c22), eye = rgb(0x6a2a2c);
    wrapEllipse(t, float(c[0]), float(c[1]), 9, 7, mask);
    wrapRect(t, c[0] - 5, c[1] - 2, 3, 3, eye);
    wrapRect(t, c[0] + 2, c[1] - 2, 3, 3, eye);
    for (int k = 0; k < 4; ++k) {  // the angry brows
      wrapPut(t, c[0] - 6 + k, c[1] - 5 + k / 2, rgb(0x200a0c));
      wrapPut(t, c[0] + 5 - k, c[1] - 5 + k / 2, rgb(0x200a0c));
    }
  }
}

}  // namespace

Image backdropTile(int world, int tw, int th) {
  Image t(tw, th);
  switch (world) {
    case 0:
      dirtSky(t);
      break;
    case 1:
      treeDepths(t);
      break;
    case 2:
      waterDeep(t);
      break;
    case 3:
      volcanoSmoke(t);
      break;
    case 4:
      spaceField(t);
      break;
    case 5:
      swordWall(t);
      break;
    case 7:
      hauntedPaper(t);
      break;
    case 8:
      circuitBoard(t);
      break;
    case 9:
      desertHaze(t);
      break;
    case 12:
      denPaper(t);
      break;
    default:  // rooftops, and the store that sees the same towers through its windows
      nightTowers(t);
      break;
  }
  return t;
}

}  // namespace assetgen

// Backdrop tiles. The level repeats each tile across and down the screen at half
// the view's speed, so every motif here wraps at the tile's edges and nothing runs
// as a horizon or a gradient that would stack into stripes. Small tiles repeat five
// to ten times across the screen, so they carry no shape of their own: a quiet
// texture, or a pattern the place would have. Backdrops stay darker, cooler and
// flatter than the terrain so play reads in front of them.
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

// A colour between `a` and `b`, each channel dithered to whole steps so a gradient
// far gentler than one step per row still reads smooth instead of banded.
Rgb ditherMix(Rgb a, Rgb b, float t, int x, int y) {
  auto ch = [&](int ca, int cb) {
    float v = ca + (cb - ca) * t;
    int k = int(std::floor(v));
    return uint8_t(std::clamp(k + (v - k > bayer(x, y) ? 1 : 0), 0, 255));
  };
  return Rgb{ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

// Three octaves of wrapping noise in [0, 1): the finest keeps the coarse ones from
// showing one blob the eye could follow from tile to tile.
float wrapHaze(int x, int y, int w, int h, int cell, int seed) {
  return 0.3f * wrapNoise(x, y, w, h, cell, seed) +
         0.4f * wrapNoise(x, y, w, h, std::max(2, cell / 2), seed + 17) +
         0.3f * wrapNoise(x, y, w, h, std::max(2, cell / 4), seed + 29);
}

// Dirt: a deep afternoon sky with faint high haze, darker than the soil so the grass
// tops stay the brightest thing on screen. The tile repeats five times across the
// screen, so it carries no cloud a player could pick out: only a soft mottle one
// dither step deep, drawn out sideways like thin cirrus.
void dirtSky(Image& t) {
  const Rgb sky[4] = {rgb(0x41658d), rgb(0x44688f), rgb(0x466a91), rgb(0x496d93)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      float v = 0.5f * wrapHaze(x, y, t.w, t.h, 32, 41) +
                0.5f * wrapNoise(x, y * 2, t.w, t.h * 2, 16, 43);
      t.put(x, y, ramp(sky, 4, 0.5f + (v - 0.5f) * 1.4f, x, y));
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

// Volcano: smoke lit red from below, a close-toned mottle with no billow big
// enough to spot repeating, and a few embers.
void volcanoSmoke(Image& t) {
  const Rgb smoke[4] = {rgb(0x221416), rgb(0x281618), rgb(0x2e181a), rgb(0x341b1b)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      float v = wrapHaze(x, y, t.w, t.h, 32, 31);
      t.put(x, y, ramp(smoke, 4, 0.5f + (v - 0.5f) * 1.3f, x, y));
    }
  Rng r(3303);
  for (int i = 0; i < 7; ++i)
    wrapPut(t, r.range(0, t.w - 1), r.range(0, t.h - 1), i % 3 ? rgb(0x6a2c1c) : rgb(0x9a4824));
}

// Space: deep navy, the faintest nebula mottle, and a handful of single-pixel
// stars; a 64-pixel tile repeats ten times across, so no star is bright enough to
// line up into a grid.
void spaceField(Image& t) {
  const Rgb night[3] = {rgb(0x06081c), rgb(0x080a20), rgb(0x0a0c24)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x)
      t.put(x, y, ramp(night, 3, wrapHaze(x, y, t.w, t.h, 32, 44), x, y));
  Rng r(4404);
  for (int i = 0; i < 7; ++i) {
    float b = r.unit();
    wrapPut(t, r.range(0, t.w - 1), r.range(0, t.h - 1),
            b > 0.7f ? rgb(0x5a6490) : (b > 0.35f ? rgb(0x3a4270) : rgb(0x262c58)));
  }
}

// Sword: a castle wall in dark blue-grey stone. The courses are the pattern; every
// block keeps nearly the same tone so no lighter block marks out the tile's grid.
void swordWall(Image& t) {
  const Rgb stone[2] = {rgb(0x2a2c3c), rgb(0x2c2e3e)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      int row = y / 16, off = (row % 2) * 16;
      int bx = ((x + off) % t.w) / 32, local = (x + off) % 32;
      bool mortar = y % 16 == 15 || local == 31;
      Rgb c = stone[hash3(bx, row, 55) % 2];
      // Every course's lit top is the same tone, so the tile's own top course
      // meets the course above it like any other.
      if (y % 16 == 0 && !mortar)
        c = shade(stone[0], 1.06f);
      else if (!mortar && wrapNoise(x, y, t.w, t.h, 8, 56) > 0.78f)
        c = shade(c, 0.92f);
      t.put(x, y, mortar ? rgb(0x20212c) : c);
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

// Haunted: faded damask wallpaper in a half-drop repeat; the motif is only a shade
// off the paper, as a print gone pale with age.
void hauntedPaper(Image& t) {
  const Rgb paper[3] = {rgb(0x231b30), rgb(0x251d33), rgb(0x271f35)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      Rgb c = ramp(paper, 3, wrapHaze(x, y, t.w, t.h, 32, 71), x, y);
      if (x % 32 == 0) c = rgb(0x1f182c);
      t.put(x, y, c);
    }
  Rgb motif = rgb(0x2c2340), motifLit = rgb(0x302644);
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

// One 32-pixel cell of the computer's board: two buses that jog and run on into the
// next cell, a riser between them and a via on each; drawn twice across and down the
// tile so the pattern repeats every 32 pixels and no single part marks the tile.
void circuitCell(Image& t, int ox, int oy, Rgb trace, Rgb via) {
  auto run = [&](int x0, int y0, int x1, int y1) {  // straight or 45-degree
    int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i)
      wrapPut(t, ox + x0 + (x1 - x0) * i / std::max(1, n), oy + y0 + (y1 - y0) * i / std::max(1, n),
              trace);
  };
  run(0, 5, 9, 5);  // upper bus, dipping by four
  run(9, 5, 13, 9);
  run(13, 9, 22, 9);
  run(22, 9, 26, 5);
  run(26, 5, 31, 5);
  run(0, 21, 31, 21);  // lower bus, straight
  run(18, 9, 18, 21);  // riser
  run(4, 21, 4, 31);   // a line that leaves the bottom and enters the next cell's top
  run(4, 0, 4, 5);
  wrapRect(t, ox + 17, oy + 8, 3, 3, via);
  wrapRect(t, ox + 3, oy + 20, 3, 3, via);
  wrapPut(t, ox + 18, oy + 9, trace);
  wrapPut(t, ox + 4, oy + 21, trace);
}

// Computer: a near-black, grey-green board with dim traces, kept far darker and
// flatter than the lit circuit-green ground so the ground stands out at a glance.
void circuitBoard(Image& t) {
  const Rgb board[2] = {rgb(0x050807), rgb(0x070a09)};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x)
      t.put(x, y, ramp(board, 2, wrapNoise(x, y, t.w, t.h, 16, 81), x, y));
  for (int oy = 0; oy < t.h; oy += 32)
    for (int ox = 0; ox < t.w; ox += 32) circuitCell(t, ox, oy, rgb(0x10201b), rgb(0x182c2c));
}

// Desert: a pale, hazy sky. The tile is stacked down the screen, so the gradient
// has to come back to where it started: bluer above and below, a warm haze band
// between, eased so its rows never step; a barely-there haze mottle, long and low,
// keeps it from looking flat.
void desertHaze(Image& t) {
  const Rgb blue = rgb(0x6c90ac), warm = rgb(0x7495ae);
  for (int y = 0; y < t.h; ++y) {
    float band = 0.5f - 0.5f * std::cos(y * 6.2832f / t.h);
    for (int x = 0; x < t.w; ++x) {
      float haze = wrapNoise(x, y * 3, t.w, t.h * 3, 24, 91) - 0.5f;
      t.put(x, y, ditherMix(blue, warm, std::clamp(band + 0.3f * haze, 0.0f, 1.0f), x, y));
    }
  }
}

// The rival's den: dark red striped wallpaper with a thin pinstripe and a small
// diamond in a half-drop; the print repeats every 64 by 40 pixels, well inside the
// tile, so the tile's own edges never show.
void denPaper(Image& t) {
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      Rgb c = (x % 16) < 8 ? rgb(0x361417) : rgb(0x321215);
      if (x % 16 == 0) c = rgb(0x2c1013);
      if (wrapNoise(x, y, t.w, t.h, 8, 121) > 0.75f) c = shade(c, 0.94f);
      t.put(x, y, c);
    }
  for (int y = 0; y < t.h; y += 40)
    for (int x = 0; x < t.w; x += 32) {
      int cx = x + 12, cy = y + 10 + ((x / 32) % 2) * 20;  // half-drop
      for (int d = -2; d <= 2; ++d) {
        int span = 2 - std::abs(d);
        for (int s = -span; s <= span; ++s) wrapPut(t, cx + s, cy + d, rgb(0x3e181b));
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

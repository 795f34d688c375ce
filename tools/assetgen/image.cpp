// Pixel canvas, drawing primitives and the BMP / PNG writers.
#include "image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace assetgen {

// Draws into a grid of RGB pixels, row by row in one vector, and saves it as BMP or PNG. Shapes
// test pixel centres and end in put or rect, which clip to the canvas and pass colours through
// opaque, so painting blue never cuts a hole. Transparent pixels come instead from the
// constructor, fill, erase and the copying methods. The noise functions hold no state, while Rng
// advances with each draw, so its results depend on call order.
Rgb rgb(uint32_t hex) { return Rgb{uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex)}; }

// Truncates after clamping, so a caller that wants rounding adds 0.5 first, as mix does.
static uint8_t clamp8(float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.0f); }

Rgb mix(Rgb a, Rgb b, float t) {
  return Rgb{clamp8(a.r + (b.r - a.r) * t + 0.5f), clamp8(a.g + (b.g - a.g) * t + 0.5f),
             clamp8(a.b + (b.b - a.b) * t + 0.5f)};
}

Rgb shade(Rgb c, float f) {
  if (f <= 1.0f) return Rgb{clamp8(c.r * f), clamp8(c.g * f), clamp8(c.b * f)};
  // The part of f above 1 is the share of white: f = 1.25 takes 100 to 139. From f = 2 on the
  // result is plain white, because clamp8 catches the overshoot.
  float t = f - 1.0f;
  return mix(c, Rgb{255, 255, 255}, t);
}

Rgb opaque(Rgb c) {
  if (c == kClear) return Rgb{0, 8, 250};
  return c;
}

uint32_t hash3(int x, int y, int seed) {
  // The casts to unsigned come before the multiplications so that overflow wraps and negative
  // coordinates are well defined.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// A float holds 24 bits exactly, so the largest value stays just below 1 instead of rounding up to
// it.
float noise01(int x, int y, int seed) { return (hash3(x, y, seed) & 0xFFFFFF) / 16777216.0f; }

float valueNoise(float x, float y, int period, int seed) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - x0, fy = y - y0;
  // The second modulo brings negative cells into range: with period 8, -1 becomes 7. A period of 0
  // or less turns tiling off.
  auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
  auto at = [&](int ix, int iy) { return noise01(wrap(ix), wrap(iy), seed); };
  // Smoothstep weights flatten out at the lattice points, which hides the grid creases that plain
  // linear blending would show.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

// An xorshift step. A state of zero would stay zero for good, which the constructor's + 1 prevents
// for seed 0.
uint32_t Rng::next() {
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return uint32_t(s >> 16);
}
// Needs hi >= lo. For -2 to 2 the remainder modulo 5 is 0 to 4, shifted down by 2.
int Rng::range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
float Rng::unit() { return (next() & 0xFFFFFF) / 16777216.0f; }

float bayer(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The half step keeps thresholds between 0.03125 and 0.96875, so neither 0 nor 1 occurs. Masking
  // with 3 also tiles negative coordinates.
  return (m[y & 3][x & 3] + 0.5f) / 16.0f;
}

Image::Image(int width, int height, Rgb f) : w(width), h(height), px(size_t(width) * height, f) {}

// Unlike put and rect, fill keeps the key as it is, so fill(kClear) empties the canvas.
void Image::fill(Rgb c) { std::fill(px.begin(), px.end(), c == kClear ? c : opaque(c)); }

void Image::rect(int x, int y, int rw, int rh, Rgb c) {
  // Clips once to a half-open range, so the loops need no bounds test. With x = -3 and rw = 5 only
  // columns 0 and 1 are painted; a size of 0 or less paints nothing.
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(w, x + rw), y1 = std::min(h, y + rh);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) px[yy * w + xx] = opaque(c);
}

void Image::frame(int x, int y, int rw, int rh, Rgb c) {
  rect(x, y, rw, 1, c);
  rect(x, y + rh - 1, rw, 1, c);
  rect(x, y, 1, rh, c);
  rect(x + rw - 1, y, 1, rh, c);
}

// Bresenham's algorithm, with dy kept negative so that one error term serves both axes. Both tests
// use the e2 taken before either update, which allows a diagonal step. From (0,0) to (3,1) it
// paints (0,0), (1,0), (2,1) and (3,1); equal end points give one pixel.
void Image::line(int x0, int y0, int x1, int y1, Rgb c) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  for (;;) {
    put(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Image::thickLine(float x0, float y0, float x1, float y1, float r, Rgb c) {
  int minx = int(std::floor(std::min(x0, x1) - r)), maxx = int(std::ceil(std::max(x0, x1) + r));
  int miny = int(std::floor(std::min(y0, y1) - r)), maxy = int(std::ceil(std::max(y0, y1) + r));
  float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
  for (int y = miny; y <= maxy; ++y)
    for (int x = minx; x <= maxx; ++x) {
      float px0 = x + 0.5f - x0, py0 = y + 0.5f - y0;
      // t is the nearest point along the segment. Clamping it rounds the ends, and a segment of
      // zero length becomes a disc of radius r.
      float t = len2 > 0 ? std::clamp((px0 * vx + py0 * vy) / len2, 0.0f, 1.0f) : 0.0f;
      float ddx = px0 - t * vx, ddy = py0 - t * vy;
      if (ddx * ddx + ddy * ddy <= r * r) put(x, y, c);
    }
}

void Image::ellipse(float cx, float cy, float rx, float ry, Rgb c) {
  if (rx <= 0 || ry <= 0) return;
  for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
    for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) put(x, y, c);
    }
}

void Image::ring(float cx, float cy, float rx, float ry, float thick, Rgb c) {
  for (int y = int(std::floor(cy - ry - 1)); y <= int(std::ceil(cy + ry + 1)); ++y)
    for (int x = int(std::floor(cx - rx - 1)); x <= int(std::ceil(cx + rx + 1)); ++x) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      float d = std::sqrt(dx * dx + dy * dy);
      float r = std::min(rx, ry);
      // d is 1 on the curve, and the smaller radius turns the difference into pixels. This is
      // exact for circles; on a stretched ellipse the band grows thicker towards the ends of the
      // long axis.
      if (std::fabs(d - 1.0f) * r <= thick * 0.5f) put(x, y, c);
    }
}

// Twice the signed area of the triangle a, b, p: the sign tells which side of the edge p lies on.
static float edgeFn(float ax, float ay, float bx, float by, float px, float py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

void Image::triangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgb c) {
  int minx = int(std::floor(std::min({x0, x1, x2}))), maxx = int(std::ceil(std::max({x0, x1, x2})));
  int miny = int(std::floor(std::min({y0, y1, y2}))), maxy = int(std::ceil(std::max({y0, y1, y2})));
  float area = edgeFn(x0, y0, x1, y1, x2, y2);
  if (area == 0) return;
  for (int y = miny; y <= maxy; ++y)
    for (int x = minx; x <= maxx; ++x) {
      float px0 = x + 0.5f, py0 = y + 0.5f;
      float a = edgeFn(x1, y1, x2, y2, px0, py0), b = edgeFn(x2, y2, x0, y0, px0, py0),
            d = edgeFn(x0, y0, x1, y1, px0, py0);
      // Accepts either winding by matching the sign of the area. Pixels exactly on an edge count
      // as inside, so two triangles sharing an edge leave no gap.
      if (area > 0 ? (a >= 0 && b >= 0 && d >= 0) : (a <= 0 && b <= 0 && d <= 0)) put(x, y, c);
    }
}

void Image::quad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                 Rgb c) {
  // Splits along the diagonal from corner 0 to corner 2, so the corners must be given in order
  // around the shape.
  triangle(x0, y0, x1, y1, x2, y2, c);
  triangle(x0, y0, x2, y2, x3, y3, c);
}

void Image::shadedEllipse(float cx, float cy, float rx, float ry, Rgb dark, Rgb mid, Rgb light) {
  if (rx <= 0 || ry <= 0) return;
  for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
    for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      float d2 = dx * dx + dy * dy;
      if (d2 > 1.0f) continue;
      // Light from the top left: brighter where the surface faces it.
      float lit = -0.55f * dx - 0.65f * dy + 0.35f * std::sqrt(std::max(0.0f, 1.0f - d2));
      // At the centre lit is 0.35, which gives mid. At dx = dy = -0.5 it is about 0.85, light; at
      // dx = dy = 0.5 about -0.35, dark.
      Rgb c = lit > 0.42f ? light : (lit < -0.25f ? dark : mid);
      put(x, y, c);
    }
}

void Image::outline(Rgb c) {
  // Marks first and paints afterwards; painting during the scan would make new outline pixels
  // count as neighbours and spread the colour.
  std::vector<uint8_t> mark(px.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (px[y * w + x] != kClear) continue;
      bool touch =
          (x > 0 && px[y * w + x - 1] != kClear) || (x + 1 < w && px[y * w + x + 1] != kClear) ||
          (y > 0 && px[(y - 1) * w + x] != kClear) || (y + 1 < h && px[(y + 1) * w + x] != kClear);
      if (touch) mark[y * w + x] = 1;
    }
  for (size_t i = 0; i < px.size(); ++i)
    if (mark[i]) px[i] = opaque(c);
}

void Image::flipH() {
  for (int y = 0; y < h; ++y) std::reverse(px.begin() + y * w, px.begin() + (y + 1) * w);
}

void Image::blit(const Image& src, int dx, int dy) {
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      Rgb c = src.px[y * src.w + x];
      if (c != kClear && inside(dx + x, dy + y)) px[(dy + y) * w + dx + x] = c;
    }
}

// Transparent source pixels overwrite too, so this can cut holes in the target.
void Image::blitOpaque(const Image& src, int dx, int dy) {
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x)
      if (inside(dx + x, dy + y)) px[(dy + y) * w + dx + x] = src.px[y * src.w + x];
}

Image Image::crop(int x, int y, int cw, int ch) const {
  Image out(cw, ch);
  // get returns the key outside the canvas, so a crop reaching past the edge is padded with
  // transparency.
  for (int yy = 0; yy < ch; ++yy)
    for (int xx = 0; xx < cw; ++xx) out.px[yy * cw + xx] = get(x + xx, y + yy);
  return out;
}

Image Image::scaledNearest(int nw, int nh) const {
  Image out(nw, nh);
  // Integer division picks the source pixel: widening 3 to 6 reads columns 0, 0, 1, 1, 2, 2, and
  // halving reads 0, 2, 4.
  for (int y = 0; y < nh; ++y)
    for (int x = 0; x < nw; ++x) out.px[y * nw + x] = px[(y * h / nh) * w + x * w / nw];
  return out;
}

static void le16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
static void le32(std::vector<uint8_t>& b, uint32_t v) {
  le16(b, v & 0xFFFF);
  le16(b, v >> 16);
}

static bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so the file is closed even after a short write, and its result counts
  // because buffered data may fail only then.
  return std::fclose(f) == 0 && ok;
}

bool writeBmp(const Image& img, const std::string& path) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16.
  uint32_t stride = (uint32_t(img.w) * 3 + 3) & ~3u;
  uint32_t dataSize = stride * uint32_t(img.h);
  std::vector<uint8_t> b;
  b.reserve(54 + dataSize);
  b.push_back('B');
  b.push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header. Writing byte by byte keeps the
  // layout independent of struct padding and host byte order.
  le32(b, 54 + dataSize);
  le32(b, 0);
  le32(b, 54);
  le32(b, 40);
  le32(b, uint32_t(img.w));
  le32(b, uint32_t(img.h));  // positive: rows stored bottom-up
  le16(b, 1);
  le16(b, 24);
  le32(b, 0);
  le32(b, dataSize);
  le32(b, 2835);
  le32(b, 2835);
  le32(b, 0);
  le32(b, 0);
  for (int y = img.h - 1; y >= 0; --y) {
    for (int x = 0; x < img.w; ++x) {
      Rgb c = img.px[y * img.w + x];
      b.push_back(c.b);
      b.push_back(c.g);
      b.push_back(c.r);
    }
    for (uint32_t p = uint32_t(img.w) * 3; p < stride; ++p) b.push_back(0);
  }
  return writeFile(path, b);
}

// PNG through SDL_image, as the game saves its screenshots.
bool writePng(const Image& img, const std::string& path, bool keyAlpha) {
  const int channels = keyAlpha ? 4 : 3;
  // Both formats name the byte order in memory, so the channel writes below work on either
  // endianness.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
      0, img.w, img.h, channels * 8, keyAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) return false;
  for (int y = 0; y < img.h; ++y) {
    // Rows are found by pitch, since SDL may pad them beyond the width times channels.
    uint8_t* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < img.w; ++x) {
      const Rgb c = img.px[y * img.w + x];
      uint8_t* p = row + x * channels;
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
      if (keyAlpha) p[3] = c == kClear ? 0 : 255;
    }
  }
  const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace assetgen

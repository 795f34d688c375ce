// Runs the asset generator into two fresh folders and checks every numbered file the
// game loads against the generator's own catalogue: sizes, formats, transparency,
// the layout details the game relies on, and that two runs agree byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "levels/level_source.h"
#include "levels/world_cells.h"
#include "support/level_files.h"
#include "tools/assetgen/catalogue.h"
#include "tools/audiopreview/audio_measure.h"
#include "world/tile_rules.h"
#include "world/world_tables.h"
#include "world/worlds.h"

using namespace assetgen;

namespace {

std::string generatorPath() {
  std::string data = MIREWADE_BUILD_DATA_DIR;
  return data.substr(0, data.find_last_of('/')) + "/assetgen";
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
  return uint16_t(b[at] | (b[at + 1] << 8));
}
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

struct Bmp {
  int w = 0, h = 0, bits = 0;
  std::vector<uint8_t> rgb;  // top-down rows, 3 bytes a pixel
  bool keyed(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
    return p[0] == 0 && p[1] == 0 && p[2] == 255;
  }
};

// Minimal reader for the uncompressed 24-bit files the game loads.
bool readBmp(const std::string& path, Bmp& out, std::string& why) {
  std::vector<uint8_t> b = audio::readFile(path);
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return why = "not a BMP", false;
  out.w = int(le32(b, 18));
  out.h = int(le32(b, 22));
  out.bits = le16(b, 28);
  if (le32(b, 30) != 0) return why = "compressed", false;
  if (out.bits != 24 || out.w <= 0 || out.h <= 0) return why = "not 24-bit bottom-up", false;
  size_t stride = (size_t(out.w) * 3 + 3) & ~size_t(3), off = le32(b, 10);
  if (off + stride * out.h > b.size()) return why = "short pixel data", false;
  out.rgb.resize(size_t(out.w) * out.h * 3);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      const uint8_t* p = &b[off + stride * (out.h - 1 - y) + x * 3];
      uint8_t* q = &out.rgb[(size_t(y) * out.w + x) * 3];
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
    }
  return true;
}

class GeneratedAssets : public ::testing::Test {
 protected:
  static TempDir* first;
  static int status;

  // CTest runs every test in its own process: generate once per process.
  static void SetUpTestSuite() {
    first = new TempDir;
    status = runGenerator(first->path);
  }
  static void TearDownTestSuite() { delete first; }
  static int runGenerator(const std::string& dir) {
    return std::system(("'" + generatorPath() + "' '" + dir + "' 2>&1").c_str());
  }
  void SetUp() override { ASSERT_EQ(status, 0) << "generator failed: " << generatorPath(); }
  static std::string picture(int id) {
    char name[32];
    std::snprintf(name, sizeof name, "/pictures/%03d.bmp", id);
    return first->path + name;
  }
  static Bmp load(int id) {
    Bmp bmp;
    std::string why;
    EXPECT_TRUE(readBmp(picture(id), bmp, why)) << id << ": " << why;
    return bmp;
  }
  // Any opaque pixel inside the cell (cw x ch cells, perRow per row)?
  static bool cellHasInk(const Bmp& b, int frame, int perRow, int cw, int ch) {
    int x0 = (frame % perRow) * cw, y0 = (frame / perRow) * ch;
    for (int y = y0; y < y0 + ch; ++y)
      for (int x = x0; x < x0 + cw; ++x)
        if (!b.keyed(x, y)) return true;
    return false;
  }
};

TempDir* GeneratedAssets::first = nullptr;
int GeneratedAssets::status = -1;

TEST_F(GeneratedAssets, EveryPictureHasItsTextureSizeAndTransparencyRule) {
  std::set<int> ids;
  for (const PictureEntry& e : kPictures) {
    SCOPED_TRACE(e.id);
    EXPECT_TRUE(ids.insert(e.id).second) << "listed twice";
    Bmp b = load(e.id);
    ASSERT_EQ(b.w, e.width);
    ASSERT_EQ(b.h, e.height);
    size_t keyed = 0;
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) keyed += b.keyed(x, y);
    if (e.keyed == Keyed::Must) {
      EXPECT_GT(keyed, 0u) << e.what << " needs transparent pixels";
    }
    if (e.keyed == Keyed::Never) {
      EXPECT_EQ(keyed, 0u) << e.what << " must be fully opaque";
    }
    if (e.kind == PicKind::TileSheet) {
      EXPECT_FALSE(cellHasInk(b, 0, 4, 32, 32)) << "cell 0 is empty";
    }
  }
}

// The install step takes the window icon as a PNG with an alpha channel.
TEST_F(GeneratedAssets, IconIsAnRgbaPng) {
  std::vector<uint8_t> b = audio::readFile(first->path + "/icon.png");
  ASSERT_GE(b.size(), 33u);
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 8),
            (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
  EXPECT_EQ(be32(b, 16), 256u);
  EXPECT_EQ(be32(b, 20), 256u);
  EXPECT_EQ(b[24], 8);  // bits per channel
  EXPECT_EQ(b[25], 6);  // RGBA
}

// Slopes must follow the probe's diagonal: code 13 is free where fx + fy < 40, code 14
// where (32 - fx) + fy < 40; half blocks are solid only in their top 16 rows; one-way
// planks hold in their top two rows.
TEST_F(GeneratedAssets, TileShapesFollowTheProbe) {
  struct Shape {
    int sheet, value;
    char kind;
  };  // r: rises right, l: rises left, h: half, p: plank
  const Shape shapes[] = {
      {198, 44, 'r'}, {198, 43, 'l'}, {198, 20, 'p'}, {200, 27, 'r'}, {200, 26, 'l'},
      {124, 39, 'r'}, {124, 35, 'l'}, {104, 43, 'r'}, {104, 39, 'l'}, {194, 47, 'r'},
      {194, 43, 'l'}, {125, 27, 'r'}, {125, 23, 'l'}, {222, 53, 'r'}, {222, 52, 'l'},
      {222, 4, 'h'},  {222, 17, 'h'}, {222, 32, 'p'}, {220, 29, 'r'}, {220, 28, 'l'},
      {122, 47, 'r'}, {122, 43, 'l'}, {215, 47, 'r'}, {215, 43, 'l'},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(std::to_string(s.sheet) + " value " + std::to_string(s.value));
    Bmp b = load(s.sheet);
    int x0 = (s.value % 4) * 32, y0 = (s.value / 4) * 32;
    int wrong = 0;
    for (int fy = 0; fy < 32; ++fy)
      for (int fx = 0; fx < 32; ++fx) {
        bool clear = b.keyed(x0 + fx, y0 + fy);
        switch (s.kind) {
          case 'r':
            wrong += (fx + fy < 40) != clear;
            break;
          case 'l':
            wrong += ((32 - fx) + fy < 40) != clear;
            break;
          case 'h':
            wrong += (fy < 16) == clear;
            break;
          case 'p':
            wrong += fy < 2 && clear;
            wrong += fy >= 8 && fx > 10 && fx < 20 && !clear;
            break;
        }
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(GeneratedAssets, SheetLayoutsMatchHowTheGameDrawsThem) {
  // Base form: frame f + 8 is frame f mirrored; twenty 32x64 frames, 5 per row.
  Bmp base = load(109);
  for (int f = 0; f < 8; ++f) {
    int ax = (f % 5) * 32, ay = (f / 5) * 64, bx = ((f + 8) % 5) * 32, by = ((f + 8) / 5) * 64;
    int diff = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 32; ++x)
        diff += std::memcmp(&base.rgb[((ay + y) * 256 + ax + x) * 3],
                            &base.rgb[((by + y) * 256 + bx + 31 - x) * 3], 3) != 0;
    EXPECT_EQ(diff, 0) << "frame " << f + 8 << " mirrors " << f;
  }
  for (int f = 0; f < 20; ++f) EXPECT_TRUE(cellHasInk(base, f, 5, 32, 64)) << f;
  // Status digits: ten 16x16 glyphs whose right half stays clear (the units digit
  // is drawn 8 pixels right of the tens digit).
  for (int id : {197, 169, 170, 171, 172}) {
    Bmp d = load(id);
    for (int g = 0; g < 10; ++g) {
      EXPECT_TRUE(cellHasInk(d, g, 4, 16, 16)) << id << " digit " << g;
      for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) ASSERT_TRUE(d.keyed((g % 4) * 16 + x, (g / 4) * 16 + y));
    }
  }
  // Slot overlay: checkerboard in cell 0, digits 6x10 at (6 * d, 100).
  Bmp ov = load(186);
  EXPECT_TRUE(ov.keyed(1, 0));
  EXPECT_FALSE(ov.keyed(0, 0));
  for (int d = 0; d < 10; ++d) {
    bool ink = false;
    for (int y = 100; y < 110; ++y)
      for (int x = 6 * d; x < 6 * d + 6; ++x) ink = ink || !ov.keyed(x, y);
    EXPECT_TRUE(ink) << "overlay digit " << d;
  }
  // Menu labels used by the title: 0..3 and 10..15, one 512x32 row each.
  Bmp labels = load(231);
  for (int l : {0, 1, 2, 3, 10, 11, 12, 13, 14, 15})
    EXPECT_TRUE(cellHasInk(labels, l, 1, 512, 32)) << l;
  // Booths: seven 32x64 frames in one row; the balloon's sixteen tie and string frames.
  for (int id : {141, 142, 143, 218}) {
    Bmp booth = load(id);
    for (int f = 0; f < 7; ++f)
      EXPECT_TRUE(cellHasInk(booth, f, 7, 32, 64)) << id << " frame " << f;
  }
  Bmp balloon = load(161);
  for (int f = 0; f < 16; ++f) EXPECT_TRUE(cellHasInk(balloon, f, 4, 32, 32)) << "balloon " << f;
}

TEST_F(GeneratedAssets, WavesAreEightBitMonoAtTheDocumentedLengths) {
  for (const WaveEntry& e : kWaves) {
    SCOPED_TRACE(e.id);
    char name[32];
    std::snprintf(name, sizeof name, "/sounds/%03d.wav", e.id);
    std::vector<uint8_t> b = audio::readFile(first->path + name);
    ASSERT_GE(b.size(), 46u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(b, 16), 18u);
    EXPECT_EQ(le16(b, 20), 1);  // PCM
    EXPECT_EQ(le16(b, 22), 1);  // mono
    EXPECT_EQ(le32(b, 24), 22050u);
    EXPECT_EQ(le16(b, 34), 8);
    EXPECT_EQ(std::string(b.begin() + 38, b.begin() + 42), "data");
    uint32_t n = le32(b, 42);
    EXPECT_EQ(n, uint32_t(e.bytes));
    EXPECT_GE(b.size(), 46 + n);  // clicks and loudness: audio_test.cpp
  }
}

TEST_F(GeneratedAssets, TunesAreFormatZeroWithTheirDivision) {
  for (const TuneEntry& e : kTunes) {
    SCOPED_TRACE(e.id);
    char name[32];
    std::snprintf(name, sizeof name, "/music/%03d.mid", e.id);
    std::vector<uint8_t> b = audio::readFile(first->path + name);
    ASSERT_GE(b.size(), 26u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "MThd");
    EXPECT_EQ(be32(b, 4), 6u);
    EXPECT_EQ((b[8] << 8) | b[9], 0);    // format 0
    EXPECT_EQ((b[10] << 8) | b[11], 1);  // one track
    EXPECT_EQ((b[12] << 8) | b[13], e.division);
    EXPECT_EQ(std::string(b.begin() + 14, b.begin() + 18), "MTrk");
    EXPECT_EQ(be32(b, 18), b.size() - 22);
    EXPECT_EQ(std::vector<uint8_t>(b.end() - 3, b.end()), (std::vector<uint8_t>{0xFF, 0x2F, 0x00}));
    int notes = 0, drums = 0;
    for (size_t i = 22; i + 2 < b.size(); ++i)
      if ((b[i] & 0xF0) == 0x90 && b[i + 1] < 128 && b[i + 2] > 0 && b[i + 2] < 128) {
        ++notes;
        drums += (b[i] & 0x0F) == 9;
      }
    if (e.division == 120) {
      EXPECT_GT(notes, 150) << "a tune, not a jingle";
      EXPECT_GT(drums, 20) << "drums on channel 10";
    }
  }
}

// Measures on one repeat of a backdrop, the part the level draws again and again.
struct Tile {
  const Bmp& b;
  int w, h;
  const uint8_t* at(int x, int y) const { return &b.rgb[(size_t(y) * b.w + x) * 3]; }
  static int diff(const uint8_t* p, const uint8_t* q) {
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
  }
  // Mean colour step between two columns (or two rows), over the whole tile.
  double columnStep(int a, int c) const {
    double s = 0;
    for (int y = 0; y < h; ++y) s += diff(at(a, y), at(c, y));
    return s / h;
  }
  double rowStep(int a, int c) const {
    double s = 0;
    for (int x = 0; x < w; ++x) s += diff(at(x, a), at(x, c));
    return s / w;
  }
};

double luma(const uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }
int chroma(const uint8_t* p) { return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}); }

struct Tone {
  double meanLuma = 0, spread = 0, meanChroma = 0;
};
// Luminance mean and spread and mean chroma of the opaque pixels of a region.
// The 32x32 tile of value v in a four-wide sheet, row by row, for comparing looks.
std::vector<uint8_t> tileBytes(const Bmp& b, int v) {
  std::vector<uint8_t> out;
  for (int y = 0; y < 32; ++y) {
    const uint8_t* row = &b.rgb[((size_t(v / 4) * 32 + y) * b.w + (v % 4) * 32) * 3];
    out.insert(out.end(), row, row + 32 * 3);
  }
  return out;
}

// Cells of a four-wide sheet listed in skip (values, -1 for none) are left out.
Tone toneOf(const Bmp& b, int x0, int y0, int w, int h, const int (&skip)[2] = {-1, -1}) {
  double sum = 0, sq = 0, chr = 0;
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      if (b.keyed(x, y)) continue;
      int cell = (y / 32) * 4 + x / 32;
      if (cell == skip[0] || cell == skip[1]) continue;
      const uint8_t* p = &b.rgb[(size_t(y) * b.w + x) * 3];
      double l = luma(p);
      sum += l;
      sq += l * l;
      chr += chroma(p);
      ++n;
    }
  Tone t;
  if (n == 0) return t;
  t.meanLuma = sum / n;
  t.spread = std::sqrt(std::max(0.0, sq / n - t.meanLuma * t.meanLuma));
  t.meanChroma = chr / n;
  return t;
}

// How far a shape larger than a few pixels stands out in a repeating tile: the
// luminance blurred by a 9x9 box (wrapping, so dither, single stars and thin lines
// fade) and taken against its own row's mean (a smooth top-to-bottom gradient is the
// band check's business); the standard deviation of what is left. A cloud group, a
// chip or a lighter block that would line up across the screen keeps it high.
double shapeContrast(const Tile& t) {
  std::vector<double> l(size_t(t.w) * t.h), across(l.size());
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) l[size_t(y) * t.w + x] = luma(t.at(x, y));
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      double s = 0;
      for (int k = -4; k <= 4; ++k) s += l[size_t(y) * t.w + (x + k + t.w) % t.w];
      across[size_t(y) * t.w + x] = s / 9;
    }
  double sq = 0;
  for (int y = 0; y < t.h; ++y) {
    std::vector<double> row(t.w);
    double mean = 0;
    for (int x = 0; x < t.w; ++x) {
      double s = 0;
      for (int k = -4; k <= 4; ++k) s += across[size_t((y + k + t.h) % t.h) * t.w + x];
      mean += row[x] = s / 9;
    }
    mean /= t.w;
    for (double v : row) sq += (v - mean) * (v - mean);
  }
  return std::sqrt(sq / (double(t.w) * t.h));
}

// Rises and falls, of more than half a luminance step, of the tile's row brightness
// (rows averaged over five) read twice round; a smooth sky that wraps has one of each.
int rowBrightnessTurns(const Tile& t) {
  std::vector<double> rows(t.h), smooth(t.h);
  for (int y = 0; y < t.h; ++y) {
    for (int x = 0; x < t.w; ++x) rows[y] += luma(t.at(x, y));
    rows[y] /= t.w;
  }
  for (int y = 0; y < t.h; ++y)
    for (int k = -2; k <= 2; ++k) smooth[y] += rows[(y + k + t.h) % t.h] / 5;
  int turns = 0, dir = 0;
  double hi = smooth[0], lo = smooth[0];
  for (int k = 1; k < 2 * t.h; ++k) {
    double v = smooth[k % t.h];
    hi = std::max(hi, v);
    lo = std::min(lo, v);
    if (dir != -1 && v < hi - 0.5) {
      turns += dir == 1;
      dir = -1;
      lo = v;
    } else if (dir != 1 && v > lo + 0.5) {
      turns += dir == -1;
      dir = 1;
      hi = v;
    }
  }
  return turns;
}

// Each backdrop repeats across and down the screen. Its right edge must meet its left
// (and its bottom its top) no more sharply than neighbouring columns (rows) inside it
// meet each other; a tile shorter than the screen must not carry a band that stacks
// into stripes; and it stays flatter and less colourful than the world's ground.
TEST_F(GeneratedAssets, BackdropsRepeatWithoutSeamsOrStripesAndStayBehindTheGround) {
  struct Case {
    int id, tileW, tileH;
    int sheet, ground[2];  // the world's solid surface and fill cells
    int wall[2] = {-1, -1};  // sheet cells that are backdrop themselves (the shop's wall)
  };
  const Case cases[] = {
      {199, 128, 128, 198, {2, 5}}, {201, 512, 480, 200, {2, 5}},   {155, 640, 480, 124, {2, 5}},
      {153, 128, 128, 104, {2, 5}}, {195, 64, 64, 194, {2, 5}},     {156, 64, 64, 125, {18, 19}},
      {214, 384, 384, 222, {20, 21}}, {221, 128, 64, 220, {2, 5}},    {154, 64, 64, 122, {6, 12}},
      {216, 48, 144, 215, {2, 5}},  {245, 128, 120, 164, {28, 32}, {25, 26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("backdrop " + std::to_string(c.id));
    Bmp b = load(c.id);
    ASSERT_GE(b.w, c.tileW);
    ASSERT_GE(b.h, c.tileH);
    Tile t{b, c.tileW, c.tileH};

    double innerX = 0, innerY = 0;
    for (int x = 0; x + 1 < t.w; ++x) innerX = std::max(innerX, t.columnStep(x, x + 1));
    for (int y = 0; y + 1 < t.h; ++y) innerY = std::max(innerY, t.rowStep(y, y + 1));
    EXPECT_LE(t.columnStep(t.w - 1, 0), innerX) << "left-right join";
    EXPECT_LE(t.rowStep(t.h - 1, 0), innerY) << "top-bottom join";
    // Tiles of 128 pixels or less repeat five to ten times on screen: nothing in them
    // may stand out enough to be seen repeating.
    if (t.w <= 128 && t.h <= 144) {
      EXPECT_LE(shapeContrast(t), 2.0) << "a shape repeats on screen";
    }

    if (t.h < 480) {
      // Row brightness averaged over 16 rows, so brick courses and window rows cancel.
      std::vector<double> rows(t.h);
      for (int y = 0; y < t.h; ++y) {
        double s = 0;
        for (int x = 0; x < t.w; ++x) s += luma(t.at(x, y));
        rows[y] = s / t.w;
      }
      double lo = 1e9, hi = -1e9;
      for (int y = 0; y < t.h; ++y) {
        double s = 0;
        for (int k = 0; k < 16; ++k) s += rows[(y + k) % t.h];
        lo = std::min(lo, s / 16);
        hi = std::max(hi, s / 16);
      }
      EXPECT_LE(hi - lo, 12.0) << "a band of brightness repeats down the screen";
    }

    Tone back = toneOf(b, 0, 0, t.w, t.h);
    Bmp sheet = load(c.sheet);
    Tone a = toneOf(sheet, (c.ground[0] % 4) * 32, (c.ground[0] / 4) * 32, 32, 32);
    Tone f = toneOf(sheet, (c.ground[1] % 4) * 32, (c.ground[1] / 4) * 32, 32, 32);
    // Against the whole sheet: everything that plays in front of the backdrop.
    Tone front = toneOf(sheet, 0, 0, 128, 512, c.wall);
    EXPECT_LT(back.spread, std::max(a.spread, f.spread)) << "busier than the ground";
    EXPECT_LT(back.spread, front.spread) << "busier than the tiles";
    EXPECT_LT(back.meanChroma, front.meanChroma) << "more colourful than the tiles";
    EXPECT_LT(back.meanLuma, front.meanLuma) << "brighter than the tiles";
  }
  // The desert sky is one smooth gradient that comes back to where it started: no
  // ripples of brightness down the tile.
  Bmp desert = load(216);
  EXPECT_LE(rowBrightnessTurns(Tile{desert, 48, 144}), 4) << "the desert sky ripples";
  // The computer's board sits a clear step darker than its lit ground.
  Tone board = toneOf(load(154), 0, 0, 64, 64);
  Bmp chips = load(122);
  levelc::GroundTiles g = levelc::groundTiles(8);
  auto cellLuma = [&](int v) { return toneOf(chips, (v % 4) * 32, (v / 4) * 32, 32, 32).meanLuma; };
  double ground = (cellLuma(g.surface) + cellLuma(g.fill)) / 2;
  EXPECT_GE(ground, 3.5 * board.meanLuma) << "the computer's ground does not stand out";
  // Indoors, the shop's back wall covers its backdrop, so it must keep behind the
  // oak and walnut the same way.
  Bmp store = load(164);
  Tone oak = toneOf(store, (28 % 4) * 32, (28 / 4) * 32, 32, 32);
  Tone walnut = toneOf(store, (32 % 4) * 32, (32 / 4) * 32, 32, 32);
  for (int v : {25, 26}) {
    SCOPED_TRACE("shop wall " + std::to_string(v));
    Tone wall = toneOf(store, (v % 4) * 32, (v / 4) * 32, 32, 32);
    EXPECT_LT(wall.spread, std::max(oak.spread, walnut.spread)) << "busier than the wood";
    EXPECT_LT(wall.meanChroma, std::min(oak.meanChroma, walnut.meanChroma)) << "more colourful";
    EXPECT_LT(wall.meanLuma, std::min(oak.meanLuma, walnut.meanLuma)) << "brighter than the wood";
  }
}

// Every edge piece the level compiler writes is drawn in its world's sheet: each
// open side is darker at its rim than the buried fill there, a piece open above
// carries a top brighter than the fill's, and no two pieces look alike.
TEST_F(GeneratedAssets, SheetsDrawEveryGroundEdgePieceTheCompilerWrites) {
  int worlds = 0;
  for (int world = 0; world < kWorldsWithFiles; ++world) {
    levelc::GroundTiles g = levelc::groundTiles(world);
    if (g.surface < 0) continue;
    ++worlds;
    Bmp b = load(worldLook(world).tileSheet);
    auto band = [&](int v, int x0, int y0, int w, int h) {
      return toneOf(b, (v % 4) * 32 + x0, (v / 4) * 32 + y0, w, h).meanLuma;
    };
    auto cellBytes = [&](int v) { return tileBytes(b, v); };
    std::set<std::vector<uint8_t>> looks{cellBytes(g.fill), cellBytes(g.surface)};
    for (int sides = 2; sides < 16; ++sides) {
      int v = levelc::groundPiece(g, sides);
      SCOPED_TRACE("world " + std::to_string(world) + " piece " + std::to_string(v));
      EXPECT_TRUE(looks.insert(cellBytes(v)).second) << "looks like another piece";
      if (sides & levelc::kOpenLeft) {
        EXPECT_LT(band(v, 0, 8, 2, 16), band(g.fill, 0, 8, 2, 16));
      }
      if (sides & levelc::kOpenRight) {
        EXPECT_LT(band(v, 30, 8, 2, 16), band(g.fill, 30, 8, 2, 16));
      }
      if (sides & levelc::kOpenDown) {
        EXPECT_LT(band(v, 8, 27, 16, 5), band(g.fill, 8, 27, 16, 5));
      }
      if (sides & levelc::kOpenUp) {
        EXPECT_GT(band(v, 8, 0, 16, 3), band(g.fill, 8, 0, 16, 3));
      }
    }
  }
  EXPECT_EQ(worlds, 10);
}

// Where slabs float (the dirt's high bridge, the sea's shelves, the station's decks)
// every piece open below shows what holds it up: its lower half carries colours the
// ground itself never uses (timber, kelp and coral, thruster glow), and a plate's
// ends are drawn unlike its middle, so a run of pieces reads as one object.
TEST_F(GeneratedAssets, FloatingWorldsDrawWhatHoldsTheirPlatesUp) {
  for (int world : {int(WorldDirt), int(WorldWater), int(WorldSpace)}) {
    levelc::GroundTiles g = levelc::groundTiles(world);
    Bmp b = load(worldLook(world).tileSheet);
    auto colour = [&](int v, int x, int y) {
      const uint8_t* p = &b.rgb[((size_t(v / 4) * 32 + y) * b.w + (v % 4) * 32 + x) * 3];
      return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    // The ground's own colours: the buried fill and a side wall's rim.
    std::set<int> ground;
    for (int v : {g.fill, levelc::groundPiece(g, levelc::kOpenLeft)})
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ground.insert(colour(v, x, y));
    auto lowerHalf = [&](int v) {
      std::vector<int> out;
      for (int y = 16; y < 32; ++y)
        for (int x = 4; x < 28; ++x)
          out.push_back(b.keyed((v % 4) * 32 + x, (v / 4) * 32 + y) ? -1 : colour(v, x, y));
      return out;
    };
    for (int sides = 2; sides < 16; ++sides) {
      if (!(sides & levelc::kOpenDown)) continue;
      int v = levelc::groundPiece(g, sides);
      SCOPED_TRACE("world " + std::to_string(world) + " piece " + std::to_string(v));
      int foreign = 0;
      for (int c : lowerHalf(v)) foreign += c >= 0 && !ground.count(c);
      EXPECT_GE(foreign, 20) << "the underside is bare ground";
    }
    for (int top : {0, int(levelc::kOpenUp)}) {
      SCOPED_TRACE("world " + std::to_string(world) + (top ? " thin plate" : " deep plate"));
      int middle = levelc::groundPiece(g, top | levelc::kOpenDown);
      EXPECT_NE(lowerHalf(middle),
                lowerHalf(levelc::groundPiece(g, top | levelc::kOpenDown | levelc::kOpenLeft)));
      EXPECT_NE(lowerHalf(middle),
                lowerHalf(levelc::groundPiece(g, top | levelc::kOpenDown | levelc::kOpenRight)));
    }
  }
}

// Every free value a shipped level places (scenery, signs) is drawn in its world's
// sheet, and each world's Z and Up signs are two different pictures.
TEST_F(GeneratedAssets, SheetsDrawTheSceneryAndSignsTheLevelsPlace) {
  namespace fs = std::filesystem;
  int sources = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(MIREWADE_SOURCE_DIR) / "levels")) {
    if (entry.path().extension() != ".txt") continue;
    std::string text;
    std::vector<levelc::Diagnostic> errors;
    ASSERT_TRUE(levelc::readText(entry.path().string(), text));
    levelc::LevelSource src = levelc::compileSource(entry.path().string(), text, errors);
    ASSERT_TRUE(errors.empty()) << entry.path();
    ++sources;
    Bmp b = load(worldLook(src.world).tileSheet);
    std::set<int> values(src.cells.begin(), src.cells.end());
    for (int v : values) {
      if (v <= 0 || cellTileCode(src.world, v, ProbeDown) != TileFree) continue;
      EXPECT_TRUE(cellHasInk(b, v, 4, 32, 32)) << entry.path().filename() << " places " << v;
    }
    levelc::SignTiles signs = levelc::signTiles(src.world);
    if (signs.keyZ < 0) continue;
    EXPECT_TRUE(cellHasInk(b, signs.keyZ, 4, 32, 32));
    EXPECT_NE(toneOf(b, (signs.keyZ % 4) * 32, (signs.keyZ / 4) * 32, 32, 32).meanLuma,
              toneOf(b, (signs.keyUp % 4) * 32, (signs.keyUp / 4) * 32, 32, 32).meanLuma)
        << "the Z and Up signs look alike";
  }
  EXPECT_EQ(sources, kWorldsWithFiles);
}

// Scenery and plaques set into the ground are drawn as solid ground: opaque all
// through (only the surface's rounded top corners are cut), each its own picture
// unlike the plain ground and every other one, and those standing for the surface
// keep its lit top so the walkable edge reads the same.
TEST_F(GeneratedAssets, SheetsDrawTheSceneryInTheGroundAsSolidGround) {
  int worlds = 0;
  for (int world = 0; world < kWorldsWithFiles; ++world) {
    levelc::GroundTiles g = levelc::groundTiles(world);
    Bmp b = load(worldLook(world).tileSheet);
    auto cellBytes = [&](int v) { return tileBytes(b, v); };
    auto topLuma = [&](int v) { return toneOf(b, (v % 4) * 32 + 8, (v / 4) * 32, 16, 3).meanLuma; };
    std::set<std::vector<uint8_t>> looks;
    bool any = false;
    for (int v = 0; v < 64; ++v) {
      int base = levelc::groundSceneryBase(world, v);
      if (base < 0) continue;
      if (!any) looks = {cellBytes(g.fill), cellBytes(g.surface)};
      any = true;
      SCOPED_TRACE("world " + std::to_string(world) + " value " + std::to_string(v));
      int holes = 0;
      for (int y = 1; y < 32; ++y)
        for (int x = 0; x < 32; ++x) holes += b.keyed((v % 4) * 32 + x, (v / 4) * 32 + y);
      EXPECT_EQ(holes, 0) << "a see-through pixel in ground";
      EXPECT_TRUE(looks.insert(cellBytes(v)).second) << "looks like plain ground or other scenery";
      if (base == 1) {
        EXPECT_NEAR(topLuma(v), topLuma(g.surface), 1.0) << "the lit top differs";
      }
    }
    worlds += any;
  }
  EXPECT_EQ(worlds, 6);
}

// Red and orange mean harm: a rug or trapdoor let into the haunted house's floor is
// walked on safely, so none of it may be drawn in that colour.
TEST_F(GeneratedAssets, TheHauntedFloorsThingsAreNotDrawnInTheColourOfHarm) {
  Bmp b = load(worldLook(WorldHaunted).tileSheet);
  int motifs = 0;
  for (int v = 0; v < 64; ++v) {
    if (levelc::groundSceneryBase(WorldHaunted, v) != 1) continue;
    ++motifs;
    int red = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const uint8_t* p = &b.rgb[((size_t(v / 4) * 32 + y) * b.w + (v % 4) * 32 + x) * 3];
        red += p[0] >= 80 && p[0] > 1.8 * p[1] && p[0] > 1.5 * p[2];
      }
    EXPECT_LT(red, 16) << "haunted floor motif " << v << " has " << red << " red pixels";
  }
  EXPECT_GE(motifs, 2);
}

// The store's two solid values carry the same wooden lip, so a floor or shelf made of
// either (the room alternates them) reads as one board, and differ below it; every
// other value but the door and the panel into the attic is one of the shop's
// things: drawn, and never wearing that lip, so nothing free looks like something
// to stand on.
TEST_F(GeneratedAssets, TheStoreSheetDrawsItsWoodAndItsThings) {
  Bmp b = load(164);
  auto rows = [&](int v, int y0, int y1) {
    std::vector<uint8_t> out;
    for (int y = y0; y < y1; ++y) {
      const uint8_t* row = &b.rgb[((size_t(v / 4) * 32 + y) * b.w + (v % 4) * 32) * 3];
      out.insert(out.end(), row, row + 32 * 3);
    }
    return out;
  };
  EXPECT_EQ(rows(28, 0, 5), rows(32, 0, 5)) << "the two woods' lips differ";
  EXPECT_NE(rows(28, 5, 32), rows(32, 5, 32)) << "the two woods look alike";
  const int panel = levelc::hiddenPanel(kStoreFileWorld);
  for (int v = 1; v < 64; ++v) {
    if (v == 28 || v == 32 || v == panel || (v >= 37 && v <= 40)) continue;
    SCOPED_TRACE("store value " + std::to_string(v));
    EXPECT_TRUE(cellHasInk(b, v, 4, 32, 32));
    EXPECT_NE(rows(v, 0, 5), rows(28, 0, 5)) << "a free thing wears the floor's lip";
  }
  // The panel into the attic passes for the walnut at a glance: the same lip
  // and nearly every pixel the same, but not all (its seam is the hint).
  std::vector<uint8_t> wall = rows(32, 0, 32), hidden = rows(panel, 0, 32);
  EXPECT_EQ(rows(panel, 0, 5), rows(32, 0, 5));
  int differ = 0;
  for (size_t i = 0; i < wall.size(); i += 3)
    differ += wall[i] != hidden[i] || wall[i + 1] != hidden[i + 1] || wall[i + 2] != hidden[i + 2];
  EXPECT_GT(differ, 0) << "no hint at all";
  EXPECT_LT(differ, 32 * 32 / 10) << "the panel stands out from the wall";
}

// The shop's wall clocks come in several faces and times, so a row of them does not
// read as one stamp repeated: each is its own picture, and the shop hangs at least
// three of them with none making up more than half.
TEST_F(GeneratedAssets, TheStoresWallClocksAreNotAllOnePicture) {
  const int clocks[] = {13, 44, 45, 46};
  Bmp b = load(164);
  std::set<std::vector<uint8_t>> looks;
  for (int v : clocks) {
    EXPECT_TRUE(cellHasInk(b, v, 4, 32, 32)) << v;
    EXPECT_TRUE(looks.insert(tileBytes(b, v)).second) << "clock " << v << " repeats another";
  }
  std::string path = std::string(MIREWADE_SOURCE_DIR) + "/levels/store.txt", text;
  std::vector<levelc::Diagnostic> errors;
  ASSERT_TRUE(levelc::readText(path, text));
  levelc::LevelSource src = levelc::compileSource(path, text, errors);
  ASSERT_TRUE(errors.empty());
  int total = 0, most = 0, kinds = 0;
  for (int v : clocks) {
    int n = int(std::count(src.cells.begin(), src.cells.end(), int8_t(v)));
    total += n;
    most = std::max(most, n);
    kinds += n > 0;
  }
  EXPECT_GE(kinds, 3);
  EXPECT_LE(most * 2, total) << "one clock face makes up most of the shop's clocks";
}

TEST_F(GeneratedAssets, TwoRunsAreByteIdentical) {
  TempDir secondRun;
  TempDir* second = &secondRun;
  ASSERT_EQ(runGenerator(second->path), 0);
  std::vector<std::string> files{"/icon.png"};
  char name[32];
  for (const PictureEntry& e : kPictures)
    files.push_back((std::snprintf(name, 32, "/pictures/%03d.bmp", e.id), name));
  for (const WaveEntry& e : kWaves)
    files.push_back((std::snprintf(name, 32, "/sounds/%03d.wav", e.id), name));
  for (const TuneEntry& e : kTunes)
    files.push_back((std::snprintf(name, 32, "/music/%03d.mid", e.id), name));
  for (const std::string& f : files) {
    std::vector<uint8_t> a = audio::readFile(first->path + f),
                         b = audio::readFile(second->path + f);
    EXPECT_FALSE(a.empty()) << f;
    EXPECT_TRUE(a == b) << f << " differs between runs";
  }
}

}  // namespace

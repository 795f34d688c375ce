// The settings screen's pictures: a font atlas (the printable ASCII set in two
// sizes, white with a dark outline so the screen tints it as it draws) with a
// few pieces, and the panel with its selection plates.
#include <algorithm>
#include <string>

#include "gen.h"
#include "text.h"

namespace assetgen {

namespace {

const Rgb kInk = rgb(0x0a0c14);
const Rgb kPanel = rgb(0x20263a);
const Rgb kRim = rgb(0xffe27a);

// One glyph centred in a cell, baseline at `baseline`, outlined in ink.
void glyphCell(Image& img, char c, int px, int x, int y, int w, int baseline) {
  if (c == ' ') return;
  std::string text(1, c);
  drawTextOutlined(img, text, Font::MonoBold, px, x + w / 2, y + baseline, rgb(0xffffff), kInk, 1);
}

// A plate with bevelled corners and a lit top rim.
void plate(Image& img, int x, int y, int w, int h, Rgb fill, Rgb rim) {
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      int inset = std::max(0, 2 - std::min(yy, h - 1 - yy));
      if (xx >= inset && xx < w - inset) img.put(x + xx, y + yy, fill);
    }
  for (int xx = 2; xx < w - 2; ++xx) img.put(x + xx, y, rim);
  for (int xx = 2; xx < w - 2; ++xx) img.put(x + xx, y + h - 1, shade(fill, 0.7f));
}

}  // namespace

// 512x512: small glyphs 12x20 from (0,0), 32 a row; large glyphs 20x32 from
// (0,64), 16 a row; 16x16 pieces from (384,0): lit and dim gauge segments;
// small glyphs again from (0,260), dark ink smoothed into the amber of the
// chosen row's plate, for text drawn on it.
Image settingsFont() {
  Image img(512, 512);
  for (int c = 32; c < 127; ++c) {
    int g = c - 32;
    glyphCell(img, static_cast<char>(c), 17, (g % 32) * 12, (g / 32) * 20, 12, 15);
    glyphCell(img, static_cast<char>(c), 27, (g % 16) * 20, 64 + (g / 16) * 32, 20, 25);
    if (c != ' ') {
      std::string text(1, static_cast<char>(c));
      int x = (g % 32) * 12, y = 260 + (g / 32) * 20;
      int w = textWidth(text, Font::MonoBold, 17);
      drawText(img, text, Font::MonoBold, 17, x + 6 - w / 2, y + 15, rgb(0x2a1408), rgb(0xffd84a));
    }
  }
  // Gauge segments: lit (amber, lit from the top) and dim.
  for (int i = 0; i < 2; ++i) {
    int x = 384 + i * 16;
    Rgb fill = i == 0 ? rgb(0xffd84a) : rgb(0x343c58);
    Rgb light = i == 0 ? rgb(0xfff6c8) : rgb(0x4a5680);
    img.rect(x + 1, 2, 13, 12, kInk);
    img.rect(x + 2, 3, 11, 10, fill);
    img.rect(x + 2, 3, 11, 2, light);
  }
  return img;
}

// 1024x512: the panel (576x448 at the top left); 512x24 plates from (0,456):
// the chosen row and a row waiting for a key; 128x24 plates from (0,480): the
// chosen key of a row, one waiting, the chosen page tab and the other tabs;
// a white 32x32 square at (960,0).
Image settingsPanel() {
  Image img(1024, 512);
  const int w = 576, h = 448;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
      if (dx < 8 && dy < 8 && (8 - dx) * (8 - dx) + (8 - dy) * (8 - dy) > 64) continue;
      // A faint vertical gradient and dither, like the pause panel's cloth.
      float t = y / float(h);
      Rgb c = mix(rgb(0x2a3250), kPanel, t);
      if (bayer(x, y) < 0.08f) c = shade(c, 1.1f);
      img.put(x, y, c);
    }
  // Rim: an amber line inset by 3, and an ink edge outside it.
  for (int x = 8; x < w - 8; ++x) {
    img.put(x, 0, kInk), img.put(x, h - 1, kInk);
    img.put(x, 3, kRim), img.put(x, h - 4, shade(kRim, 0.7f));
  }
  for (int y = 8; y < h - 8; ++y) {
    img.put(0, y, kInk), img.put(w - 1, y, kInk);
    img.put(3, y, kRim), img.put(w - 4, y, shade(kRim, 0.7f));
  }
  // The title strip and the divider under the page tabs.
  for (int y = 6; y < 44; ++y)
    for (int x = 6; x < w - 6; ++x)
      img.put(x, y, mix(rgb(0x3a4470), rgb(0x262e4c), (y - 6) / 38.0f));
  for (int x = 16; x < w - 16; ++x) img.put(x, 44, kRim);
  for (int x = 24; x < w - 24; ++x) img.put(x, 82, rgb(0x4a5680));
  for (int x = 24; x < w - 24; ++x) img.put(x, h - 58, rgb(0x4a5680));
  plate(img, 0, 456, 512, 24, rgb(0xffd84a), rgb(0xfff6c8));
  plate(img, 512, 456, 512, 24, rgb(0xe8643a), rgb(0xffb090));
  plate(img, 0, 480, 128, 24, rgb(0x2a1408), rgb(0x6a4020));
  plate(img, 128, 480, 128, 24, rgb(0xe8643a), rgb(0xffb090));
  plate(img, 256, 480, 128, 24, rgb(0xffd84a), rgb(0xfff6c8));
  plate(img, 384, 480, 128, 24, rgb(0x343c58), rgb(0x4a5680));
  // Narrower tabs (104x24, nine a row) for the five pages: chosen, other.
  plate(img, 520, 480, 104, 24, rgb(0xffd84a), rgb(0xfff6c8));
  plate(img, 624, 480, 104, 24, rgb(0x343c58), rgb(0x4a5680));
  // A plain white square at (960,0): the level editor tints it for its grid
  // lines, the minimap's cells and its frames.
  img.rect(960, 0, 32, 32, rgb(0xffffff));
  return img;
}

}  // namespace assetgen

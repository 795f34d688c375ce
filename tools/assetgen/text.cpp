// FreeType text rendering for labels, world names and captions.
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <vector>

namespace assetgen {

namespace {
// Rasterises strings through one glyph walker, layout, which hands each rendered bitmap to a
// callback: measuring ignores it, drawing blends its coverage into the image, and outlining stamps
// discs before drawing the fill. The library handle and faces are shared state, so initText has to
// run first; while a face is null, layout returns 0 and nothing is drawn.
FT_Library gLib = nullptr;
FT_Face gFaces[4] = {};
// Indexed by the Font enumerators, so both must keep the same order.
const char* kFontFiles[4] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
};

FT_Face face(Font f) { return gFaces[int(f)]; }

// Walks the glyphs of `text`, calling fn(bitmap, penX + left, top) for each.
template <typename Fn>
int layout(const std::string& text, Font font, int px, Fn fn) {
  FT_Face fc = face(font);
  if (!fc) return 0;
  FT_Set_Pixel_Sizes(fc, 0, FT_UInt(px));
  int pen = 0;
  FT_UInt prevGlyph = 0;
  for (unsigned char ch : text) {
    FT_UInt gi = FT_Get_Char_Index(fc, ch);
    if (prevGlyph && gi && FT_HAS_KERNING(fc)) {
      FT_Vector k;
      FT_Get_Kerning(fc, prevGlyph, gi, FT_KERNING_DEFAULT, &k);
      // FreeType distances are in 1/64 pixel: a kerning of -64 moves the pen back by 1.
      pen += int(k.x >> 6);
    }
    // A glyph that fails to load is skipped and does not advance the pen.
    if (FT_Load_Glyph(fc, gi, FT_LOAD_RENDER) == 0) {
      FT_GlyphSlot g = fc->glyph;
      fn(g->bitmap, pen + g->bitmap_left, g->bitmap_top);
      pen += int(g->advance.x >> 6);
    }
    prevGlyph = gi;
  }
  return pen;
}
}  // namespace

bool initText() {
  if (FT_Init_FreeType(&gLib) != 0) return false;
  bool ok = true;
  for (int i = 0; i < 4; ++i) {
    if (FT_New_Face(gLib, kFontFiles[i], 0, &gFaces[i]) != 0) {
      std::fprintf(stderr, "assetgen: cannot open font %s\n", kFontFiles[i]);
      // Null makes layout and shutdownText skip this face, while the remaining fonts still load.
      gFaces[i] = nullptr;
      ok = false;
    }
  }
  return ok;
}

void shutdownText() {
  // Faces go first, because FT_Done_FreeType also destroys the library's remaining faces.
  for (auto& f : gFaces)
    if (f) FT_Done_Face(f), f = nullptr;
  if (gLib) FT_Done_FreeType(gLib), gLib = nullptr;
}

int textWidth(const std::string& text, Font font, int px) {
  return layout(text, font, px, [](const FT_Bitmap&, int, int) {});
}

void drawText(Image& img, const std::string& text, Font font, int px, int x, int baseline, Rgb c,
              Rgb fallback) {
  layout(text, font, px, [&](const FT_Bitmap& bm, int left, int top) {
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned col = 0; col < bm.width; ++col) {
        int a = bm.buffer[r * bm.pitch + col];
        if (a == 0) continue;
        // top counts upward from the baseline: baseline 20 and top 8 put row 0 at y 12.
        int tx = x + left + int(col), ty = baseline - top + int(r);
        if (!img.inside(tx, ty)) continue;
        Rgb under = img.get(tx, ty);
        if (under == kClear) under = fallback;
        img.put(tx, ty, mix(under, c, a / 255.0f));
      }
  });
}

void drawTextOutlined(Image& img, const std::string& text, Font font, int px, int cx, int baseline,
                      Rgb fill, Rgb edge, int edgeWidth) {
  int w = textWidth(text, font, px);
  int x = cx - w / 2;
  // Hard-edged outline from the thresholded glyph coverage, then the smooth fill on top.
  layout(text, font, px, [&](const FT_Bitmap& bm, int left, int top) {
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned col = 0; col < bm.width; ++col) {
        if (bm.buffer[r * bm.pitch + col] < 90) continue;
        int tx = x + left + int(col), ty = baseline - top + int(r);
        // Width 1 gives a limit of 2, so diagonals count and a full 3x3 is stamped; width 2 gives
        // 5, dropping the corners (8).
        for (int dy = -edgeWidth; dy <= edgeWidth; ++dy)
          for (int dx = -edgeWidth; dx <= edgeWidth; ++dx)
            if (dx * dx + dy * dy <= edgeWidth * edgeWidth + 1) img.put(tx + dx, ty + dy, edge);
      }
  });
  // Filling after the whole outline pass keeps a later glyph's edge off an earlier glyph's fill.
  drawText(img, text, font, px, x, baseline, fill, edge);
}

}  // namespace assetgen

// The font picture's layout: small letters 12 x 20, 32 a row from the top;
// large ones 20 x 32, 16 a row, from cell 32 of that grid.
#include "platform/screen_text.h"

#include <cstring>

namespace {
constexpr int32_t kPlateLetters = 13 * 32;  // the plate letters' first cell
}  // namespace

void drawScreenText(RenderHost* host, TextureSlot font, int32_t x, int32_t y, const char* text,
                    uint32_t colour, bool large) {
  const int32_t w = large ? kLargeLetter : kSmallLetter;
  for (const char* c = text; *c != '\0' && x < kScreenWidth; ++c, x += w) {
    unsigned char ch = static_cast<unsigned char>(*c);
    if (ch <= 32 || ch >= 127) continue;
    if (large) {
      host->drawSprite(32 + (ch - 32), 16, x, y, font, 20, 32, colour);
    } else if (colour == kTextOnPlate) {
      host->drawSprite(kPlateLetters + ch - 32, 32, x, y, font, 12, 20, 0xFFFFFFFF);
    } else {
      host->drawSprite(ch - 32, 32, x, y, font, 12, 20, colour);
    }
  }
}

namespace {

constexpr int32_t kWhiteX = 960;  // the panel picture's white square, 32x32 at (960, 0)

int32_t largestPower(int32_t n) {
  int32_t p = 32;
  while (p > n) p /= 2;
  return p;
}

}  // namespace

// In power-of-two pieces, so each piece is a whole cell of the square.
void fillScreenBox(RenderHost* host, TextureSlot panel, int32_t x, int32_t y, int32_t w, int32_t h,
                   uint32_t colour) {
  for (int32_t yy = 0; yy < h;) {
    int32_t ph = largestPower(h - yy);
    for (int32_t xx = 0; xx < w;) {
      int32_t pw = largestPower(w - xx);
      host->drawSprite(kWhiteX / pw, 1024 / pw, x + xx, y + yy, panel, pw, ph, colour);
      xx += pw;
    }
    yy += ph;
  }
}

int32_t screenTextWidth(const char* text, bool large) {
  return static_cast<int32_t>(std::strlen(text)) * (large ? kLargeLetter : kSmallLetter);
}

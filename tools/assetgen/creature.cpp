// The blob creature in all its forms, the red rival, the golden glow and the icon.
// Every frame is drawn facing right into its own cell, outlined, then mirrored for
// the left-facing half of the sheet.
#include <cmath>

#include "gen.h"

namespace assetgen {

BlobPalette playerPalette() {
  return {rgb(0x12332c), rgb(0x25806c), rgb(0x3dbb98), rgb(0x86e6c4),
          rgb(0xd2f7e4), rgb(0xf39a9a), false};
}

BlobPalette rivalPalette() {
  return {rgb(0x3a0c0e), rgb(0x992128), rgb(0xd83c3c), rgb(0xf58a78),
          rgb(0xfbd0c0), rgb(0x7a1016), true};
}

namespace {

enum Eyes { EyesOpen, EyesUp, EyesDown, EyesShut, EyesDizzy, EyesWide, EyesFocused, EyesX };
enum Mouth { MouthSmile, MouthO, MouthGrit, MouthFlat, MouthNone };

struct Pose {
  float cx = 16, bottom = 63, rw = 13.5f, rh = 16;
  Eyes eyes = EyesOpen;
  Mouth mouth = MouthSmile;
  int feet = 0;  // 0 none, 1 standing, 2 stride
};

void drawEye(Image& img, float x, float y, float rx, float ry, Eyes e, const BlobPalette& p) {
  Rgb white{250, 252, 250}, ink = p.ink;
  switch (e) {
    case EyesShut:
      img.line(int(x - rx), int(y - 1), int(x + rx), int(y + 1), ink);
      img.line(int(x - rx), int(y + 2), int(x + rx), int(y + 1), ink);
      return;
    case EyesX:
      img.line(int(x - 2), int(y - 2), int(x + 2), int(y + 2), ink);
      img.line(int(x - 2), int(y + 2), int(x + 2), int(y - 2), ink);
      return;
    default:
      break;
  }
  img.ellipse(x, y, rx + 1, ry + 1, ink);
  img.ellipse(x, y, rx, ry, white);
  float px = x + 1.0f, py = y + 0.5f;
  if (e == EyesUp) py = y - 1.5f;
  if (e == EyesDown) py = y + 2.0f;
  if (e == EyesFocused) px = x + 1.5f;
  if (e == EyesDizzy) {
    img.put(int(x), int(y), ink);
    img.put(int(x) - 1, int(y) - 1, ink);
    img.put(int(x) + 1, int(y) + 1, ink);
    return;
  }
  float pr = e == EyesWide ? 1.2f : 1.7f;
  img.ellipse(px, py, pr, pr + 0.6f, ink);
  img.put(int(px) - 1, int(py) - 2, white);  // catch-light
}

void drawBlobLayer(Image& img, const Pose& ps, const BlobPalette& p);

// Draws the body, belly and face over whatever the cell holds (a spring, a ball,
// tentacles); the caller outlines afterwards.
void drawBlob(Image& img, const Pose& ps, const BlobPalette& p) {
  Image layer(img.w, img.h);
  drawBlobLayer(layer, ps, p);
  img.blit(layer, 0, 0);
}

void drawBlobLayer(Image& img, const Pose& ps, const BlobPalette& p) {
  float cy = ps.bottom - ps.rh + 1.0f;
  img.shadedEllipse(ps.cx, cy, ps.rw, ps.rh, p.dark, p.mid, p.light);
  // Flat base where the blob rests on the ground.
  for (int y = int(ps.bottom) + 1; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) img.erase(x, y);
  // Lighter belly toward the front, clipped to the body.
  Image belly(img.w, img.h);
  belly.ellipse(ps.cx + 2.5f, cy + ps.rh * 0.35f, ps.rw * 0.62f, ps.rh * 0.55f, p.belly);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (!belly.clearAt(x, y) && !img.clearAt(x, y) && img.get(x, y) != p.dark)
        img.put(x, y, p.belly);
  // Shine on the upper left.
  img.put(int(ps.cx - ps.rw * 0.5f), int(cy - ps.rh * 0.6f), Rgb{255, 255, 255});
  img.put(int(ps.cx - ps.rw * 0.5f) + 1, int(cy - ps.rh * 0.6f), p.light);
  // Feet nubs.
  if (ps.feet == 1) {
    img.ellipse(ps.cx - 5, ps.bottom - 1, 3.5f, 2, p.dark);
    img.ellipse(ps.cx + 6, ps.bottom - 1, 3.5f, 2, p.dark);
  } else if (ps.feet == 2) {
    img.ellipse(ps.cx - 8, ps.bottom - 1, 3.5f, 2, p.dark);
    img.ellipse(ps.cx + 9, ps.bottom - 2, 3.5f, 2, p.dark);
  }
  // Eyes sit in the upper half, shifted toward the front.
  float ey = cy - ps.rh * 0.3f;
  float eyeR = std::min(3.2f, ps.rw * 0.28f);
  float eyeRy = std::min(4.2f, ps.rh * 0.3f);
  float e1 = ps.cx + ps.rw * 0.62f - 2.0f * eyeR - 3.0f, e2 = ps.cx + ps.rw * 0.62f;
  drawEye(img, e1, ey, eyeR, eyeRy, ps.eyes, p);
  drawEye(img, e2, ey, eyeR * 0.9f, eyeRy, ps.eyes, p);
  if (p.angry) {  // slanted brows give the rival its scowl
    img.line(int(e1 - 3), int(ey - eyeRy - 3), int(e1 + 2), int(ey - eyeRy - 1), p.ink);
    img.line(int(e1 - 3), int(ey - eyeRy - 2), int(e1 + 2), int(ey - eyeRy), p.ink);
    img.line(int(e2 - 2), int(ey - eyeRy - 1), int(e2 + 3), int(ey - eyeRy - 3), p.ink);
    img.line(int(e2 - 2), int(ey - eyeRy), int(e2 + 3), int(ey - eyeRy - 2), p.ink);
  }
  // Cheek blush and mouth.
  int mx = int(ps.cx + ps.rw * 0.35f), my = int(ey + eyeRy + 2);
  img.put(int(e1) - 3, my - 1, p.cheek);
  img.put(int(e1) - 2, my - 1, p.cheek);
  switch (ps.mouth) {
    case MouthSmile:
      if (p.angry) {
        img.line(mx - 2, my + 1, mx + 2, my, p.ink);
      } else {
        img.put(mx - 2, my, p.ink);
        img.line(mx - 1, my + 1, mx + 1, my + 1, p.ink);
        img.put(mx + 2, my, p.ink);
      }
      break;
    case MouthO:
      img.ellipse(mx + 0.5f, my + 1.5f, 1.6f, 2.0f, p.ink);
      break;
    case MouthGrit:
      img.rect(mx - 2, my, 5, 2, Rgb{250, 250, 250});
      img.frame(mx - 3, my - 1, 7, 4, p.ink);
      break;
    case MouthFlat:
      img.line(mx - 2, my + 1, mx + 2, my + 1, p.ink);
      break;
    case MouthNone:
      break;
  }
}

Pose basePose(int f) {
  Pose p;
  switch (f) {
    case 0:
      p.feet = 1;
      break;
    case 1:
      p.cx = 17;
      p.rw = 14;
      p.rh = 15;
      p.feet = 2;
      break;
    case 2:
      p.rw = 11.5f;
      p.rh = 18;
      p.bottom = 62;
      p.eyes = EyesDown;
      p.mouth = MouthO;
      break;
    case 3:
      p.rw = 10.5f;
      p.rh = 20.5f;
      p.eyes = EyesUp;
      break;
    case 4:
      p.cx = 15;
      p.rw = 13.5f;
      p.rh = 15.5f;
      p.eyes = EyesShut;
      p.mouth = MouthO;
      break;
    case 5:
      p.cx = 20;
      p.rw = 10.5f;
      p.rh = 18;
      p.eyes = EyesShut;
      p.mouth = MouthGrit;
      break;
    case 6:
      p.cx = 24.5f;
      p.rw = 7;
      p.rh = 21;
      p.eyes = EyesDizzy;
      p.mouth = MouthFlat;
      break;
    case 7:
      p.rw = 15;
      p.rh = 10.5f;
      p.eyes = EyesOpen;
      p.feet = 0;
      break;
    case 16:
      p.rw = 13;
      p.rh = 17.5f;
      p.eyes = EyesWide;
      p.mouth = MouthO;
      break;
    case 18:
      p.cx = 18;
      p.rw = 14.5f;
      p.rh = 14;
      p.eyes = EyesFocused;
      p.mouth = MouthGrit;
      break;
    default:
      break;
  }
  return p;
}

void sparkle(Image& img, int x, int y, Rgb c) {
  img.put(x, y, c);
  img.put(x - 1, y, c);
  img.put(x + 1, y, c);
  img.put(x, y - 1, c);
  img.put(x, y + 1, c);
}

// Frame in facing-right numbering: 0..7, 16, 18 (the mirrored ones are made by flipping).
Image rightFacing(int f, const BlobPalette& p, int form) {
  Image img(32, 64);
  Pose ps = basePose(f);
  Rgb steel = rgb(0xb8c0cc), steelDark = rgb(0x5a6270), steelLight = rgb(0xeef2f8);
  if (form == 2) {  // spring form: the body rides a coiled spring
    int springLen = 14;
    if (f == 7) springLen = 5;
    if (f == 3) springLen = 19;
    if (f == 2) springLen = 16;
    if (f == 1) springLen = 12;
    ps.bottom = 63 - springLen + 2;
    ps.rw = std::min(ps.rw, 12.5f);
    ps.rh = std::min(ps.rh, 14.0f) * (f == 7 ? 0.8f : 1.0f);
    ps.feet = 0;
    int coils = 4;
    float kick = f == 18 ? 7.0f : 0.0f;  // the spring kicks out to the front
    for (int i = 0; i <= coils * 2; ++i) {
      float t = float(i) / (coils * 2);
      float y = 63 - t * springLen;
      float xo = (i % 2 ? 5.5f : -5.5f) + kick * (1 - t);
      float y2 = 63 - (t + 0.5f / coils) * springLen;
      float xo2 = (i % 2 ? -5.5f : 5.5f) + kick * (1 - t - 0.5f / coils);
      if (i < coils * 2)
        img.thickLine(ps.cx + xo, y, ps.cx + xo2, y2, 1.1f, i % 2 ? steelDark : steel);
    }
    img.rect(int(ps.cx - 6 + kick), 61, 13, 3, steelDark);
    img.rect(int(ps.cx - 5 + kick), 61, 11, 1, steelLight);
  } else if (form == 3) {  // ball form: sits on a striped ball
    float br = 9.5f, bcx = ps.cx, bcy = 63 - br + 0.5f;
    ps.bottom = 63 - 2 * br + 4;
    ps.rw = std::min(ps.rw, 12.5f);
    ps.rh = std::min(ps.rh, 13.5f);
    ps.feet = 0;
    if (f == 7) {
      ps.bottom += 3;
      ps.rh = 9;
    }
    img.shadedEllipse(bcx, bcy, br, br, rgb(0xa8621a), rgb(0xf0a030), rgb(0xffd87a));
    int phase = f == 4 ? 1 : (f == 1 ? 2 : 0);
    for (int y = int(bcy - br); y <= int(bcy + br); ++y)
      for (int x = int(bcx - br); x <= int(bcx + br); ++x) {
        if (img.clearAt(x, y)) continue;
        float u = (x - bcx) + (y - bcy) * 0.6f + phase * 4.0f;
        int band = int(std::floor(u / 4.0f));
        if (((band % 3) + 3) % 3 == 0)
          img.put(x, y, y < bcy - 3 && x < bcx ? rgb(0xff8080) : rgb(0xd83a3a));
      }
  } else if (form == 4) {  // swimming form: four soft tentacles below the body
    ps.bottom = 52;
    ps.rh = std::min(ps.rh, 15.0f);
    ps.feet = 0;
    bool stroke = f == 3 || f == 11;
    for (int i = 0; i < 4; ++i) {
      float x0 = ps.cx - 8 + i * 5.3f;
      float prevX = x0, prevY = 49;
      for (int s = 1; s <= 6; ++s) {
        float y = 49 + s * (stroke ? 2.3f : 2.0f);
        float wave = stroke ? 0 : std::sin(s * 0.9f + i * 1.7f + f * 1.3f) * 2.2f;
        float x = x0 + wave + (stroke ? (x0 - ps.cx) * 0.05f * s : -1.2f * s * 0.3f);
        img.thickLine(prevX, prevY, x, y, s < 4 ? 1.6f : 1.1f, s % 2 ? p.dark : p.mid);
        prevX = x;
        prevY = y;
      }
    }
  }
  if (form == 4 && (f == 3)) ps.rh = 16.5f;
  drawBlob(img, ps, p);
  if (f == 16) {
    Rgb gold = rgb(0xffe27a);
    sparkle(img, 5, 24, gold);
    sparkle(img, 27, 20, gold);
    sparkle(img, 29, 40, Rgb{255, 255, 255});
    sparkle(img, 3, 42, Rgb{255, 255, 255});
  }
  if (f == 18 && form == 0) {  // action streaks behind
    img.line(1, 46, 4, 46, p.light);
    img.line(0, 52, 3, 52, p.light);
    img.line(2, 58, 5, 58, p.light);
  }
  // Every sprite pixel is either the body or its outline: no stray colours.
  img.outline(p.ink);
  return img;
}

int mirrorOf(int f) {
  if (f >= 8 && f <= 15) return f - 8;
  if (f == 17) return 16;
  if (f == 19) return 18;
  return -1;
}

// A 256x256 sheet of twenty 32x64 frames, 5 per row.
Image twentyFrameSheet(const BlobPalette& p, int form) {
  Image sheet(256, 256);
  for (int f = 0; f < 20; ++f) {
    int m = mirrorOf(f);
    Image cell = rightFacing(m >= 0 ? m : f, p, form);
    if (m >= 0) cell.flipH();
    sheet.blit(cell, (f % 5) * 32, (f / 5) * 64);
  }
  return sheet;
}

// Deflating over four frames: 0 hit, 1 sagging, 2 puddling, 3 a flat puddle.
Image dyingCell(int step, const BlobPalette& p) {
  Image img(32, 64);
  Pose ps;
  ps.eyes = EyesX;
  ps.mouth = MouthO;
  const float rh[4] = {16, 12, 8, 4.5f};
  const float rw[4] = {13.5f, 14.5f, 15, 15};
  ps.rh = rh[step];
  ps.rw = rw[step];
  if (step == 3) ps.mouth = MouthNone;
  drawBlob(img, ps, p);
  if (step >= 1) {  // little puffs of escaping air
    Rgb puff = rgb(0xe8f0f0);
    img.circle(5, 63 - ps.rh * 2 - 3, 1.5f + step * 0.5f, puff);
    img.circle(26, 63 - ps.rh * 2 - 6, 1.2f + step * 0.4f, puff);
  }
  img.outline(p.ink);
  return img;
}

Image dyingSheet(const BlobPalette& p) {
  Image sheet(256, 256);
  for (int s = 0; s < 4; ++s) {
    Image c = dyingCell(s, p);
    sheet.blit(c, (s % 5) * 32, (s / 5) * 64);
    c.flipH();
    sheet.blit(c, ((s + 8) % 5) * 32, ((s + 8) / 5) * 64);
  }
  return sheet;
}

// Spin: 64x64 frames, 0..3 turning right, 4..7 turning left.
Image spinSheet(const BlobPalette& p) {
  Image sheet(128, 256);
  for (int k = 0; k < 8; ++k) {
    Image img(64, 64);
    int phase = k % 4;
    float cx = 32, cy = 47;
    // Speed arcs around a squashed body.
    for (int a = 0; a < 3; ++a) {
      float base = (phase * 90.0f + a * 120.0f) * 3.14159f / 180.0f;
      for (int s = 0; s < 10; ++s) {
        float t = base + s * 0.09f;
        img.put(int(cx + std::cos(t) * 22), int(cy + std::sin(t) * 15), s < 5 ? p.light : p.mid);
      }
    }
    img.outline(p.dark);
    Pose ps;
    ps.cx = cx;
    ps.bottom = 63;
    ps.rw = 14 + (phase % 2) * 2;
    ps.rh = 15 - (phase % 2);
    ps.eyes = phase == 2 ? EyesShut : EyesWide;
    ps.mouth = MouthO;
    Image body(64, 64);
    drawBlob(body, ps, p);
    // The face travels around the body as it turns.
    if (phase == 1 || phase == 3) {
      Image faceless(64, 64);
      ps.eyes = EyesShut;
      faceless.shadedEllipse(ps.cx, ps.bottom - ps.rh + 1, ps.rw, ps.rh, p.dark, p.mid, p.light);
      body = faceless;
      int ex = phase == 1 ? int(cx + 9) : int(cx - 11);
      body.rect(ex, 42, 3, 4, Rgb{250, 250, 250});
      body.rect(ex + 1, 43, 1, 2, p.ink);
    }
    body.outline(p.ink);
    img.blit(body, 0, 0);
    if (k >= 4) img.flipH();
    sheet.blit(img, (k % 2) * 64, (k / 2) * 64);
  }
  return sheet;
}

// Stretched: the body pulled flat, 64x32 frames; 0..3 facing right, 4..7 left.
Image stretchedSheet(const BlobPalette& p) {
  Image sheet(256, 64);
  for (int k = 0; k < 8; ++k) {
    Image img(64, 32);
    int f = k % 4;
    // A flat capsule resting on the ground, rippling more the harder it pulls.
    float amp = f == 0 ? 0.0f : 0.8f + f * 0.6f;
    for (int x = 1; x < 63; ++x) {
      float t = (x + 0.5f - 32.0f) / 31.0f;
      float round = std::cbrt(std::max(0.0f, 1.0f - std::fabs(t * t * t)));
      float height = (15.0f + 3.0f * (t > 0 ? 1.0f : 0.4f)) * round +
                     amp * std::sin(x * 0.35f + f * 1.7f) * round;
      int top = int(31.5f - height);
      for (int y = std::max(0, top); y <= 31; ++y) {
        float rel = (y - top) / std::max(1.0f, height);
        Rgb c = rel < 0.2f ? p.light : (rel > 0.8f ? p.dark : p.mid);
        if (rel > 0.45f && rel < 0.8f && x > 14 && x < 58) c = p.belly;
        img.put(x, y, c);
      }
    }
    drawEye(img, 49, 17, 2.5f, 3.2f, EyesFocused, p);
    drawEye(img, 56, 17, 2.2f, 3.2f, EyesFocused, p);
    if (p.angry) img.line(46, 12, 51, 13, p.ink);
    img.line(52, 23, 56, 23, p.ink);
    img.outline(p.ink);
    if (k >= 4) img.flipH();
    sheet.blit(img, (k % 4) * 64, (k / 4) * 32);
  }
  return sheet;
}

}  // namespace

Image blobFrame(int frame, const BlobPalette& pal) {
  int m = mirrorOf(frame);
  Image c = rightFacing(m >= 0 ? m : frame, pal, 0);
  if (m >= 0) c.flipH();
  return c;
}

Image formSheet(int id) {
  BlobPalette p = playerPalette();
  switch (id) {
    case 109:
      return twentyFrameSheet(p, 0);
    case 119:
      return twentyFrameSheet(p, 2);
    case 118:
      return twentyFrameSheet(p, 3);
    case 120:
      return twentyFrameSheet(p, 4);
    case 121:
      return dyingSheet(p);
    case 203:
      return spinSheet(p);
    case 217:
      return stretchedSheet(p);
    default:
      return Image(256, 256);
  }
}

Image rivalSheet(int id) {
  BlobPalette p = rivalPalette();
  switch (id) {
    case 237:
      return twentyFrameSheet(p, 0);
    case 241:
      return twentyFrameSheet(p, 2);
    case 242:
      return twentyFrameSheet(p, 3);
    default: {
      // Dying: 0 struck, 1 and 4 wobbling as it deflates, 2 dropping, 3 a puddle.
      Image sheet(256, 256);
      const int order[5] = {0, 1, 1, 3, 2};
      for (int f = 0; f < 5; ++f) {
        Image c = dyingCell(order[f], p);
        if (f == 4) c.flipH();
        if (f == 2) {  // dropping: lift the body a little so it reads as falling
          Image lifted(32, 64);
          lifted.blit(c, 0, -6);
          c = lifted;
        }
        sheet.blit(c, f * 32, 0);
      }
      return sheet;
    }
  }
}

Image glowPicture() {
  Image sheet(256, 256);
  Rgb gold[3] = {rgb(0xc88a10), rgb(0xffd040), rgb(0xfff6b0)};
  for (int k = 0; k < 4; ++k) {
    Image img(96, 96);
    float pulse = std::sin(k * 3.14159f / 2.0f);  // 0, 1, 0, -1
    float rx = 40 + pulse * 2.5f, ry = 44 + pulse * 2.5f;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) {
        float dx = (x + 0.5f - 48) / rx, dy = (y + 0.5f - 48) / ry;
        float d = std::sqrt(dx * dx + dy * dy);
        float dist = (d - 1.0f) * 42.0f;  // pixels from the ring's centre line
        float a = std::fabs(dist);
        // Solid core, then a dithered halo so the ring reads soft without blending.
        if (a < 1.2f)
          img.put(x, y, gold[2]);
        else if (a < 2.6f)
          img.put(x, y, gold[1]);
        else if (a < 6.5f && bayer(x + k, y) < (6.5f - a) / 5.0f)
          img.put(x, y, a < 4 ? gold[1] : gold[0]);
      }
    // Twinkles travelling round the ring.
    for (int s = 0; s < 6; ++s) {
      float t = (s * 60 + k * 15) * 3.14159f / 180.0f;
      int sx = int(48 + std::cos(t) * rx), sy = int(48 + std::sin(t) * ry);
      img.put(sx, sy - 2, Rgb{255, 255, 255});
      img.put(sx, sy + 2, Rgb{255, 255, 255});
      img.put(sx - 2, sy, Rgb{255, 255, 255});
      img.put(sx + 2, sy, Rgb{255, 255, 255});
    }
    sheet.blit(img, (k % 2) * 96, (k / 2) * 96);
  }
  return sheet;
}

Image blobPortrait(const BlobPalette& pal, int scale, int mood) {
  Image small = rightFacing(mood == 1 ? 16 : (mood == 2 ? 18 : 0), pal, 0);
  return small.scaledNearest(32 * scale, 64 * scale);
}

Image iconPicture() {
  Image img(256, 256);
  Image face = rightFacing(0, playerPalette(), 0).crop(0, 28, 32, 36);
  Image big = face.scaledNearest(224, 252);
  img.blit(big, 16, 2);
  return img;
}

}  // namespace assetgen

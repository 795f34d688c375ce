// Creature sheets (32x32 frames, 4 per row), transformation booths, the status
// display pictures and the pause picture.
#include <cmath>
#include <functional>
#include <utility>

#include "gen.h"
#include "text.h"

namespace assetgen {

namespace {

const Rgb kInk = rgb(0x141018);
const Rgb kWhite{250, 250, 250};

using CellFn = std::function<void(Image&, int)>;

// Fills `count` frames of a 4-per-row sheet, mirroring frames listed in `mirror`.
Image sheet(int w, int h, int count, const CellFn& draw) {
  Image out(w, h);
  for (int f = 0; f < count; ++f) {
    Image c(32, 32);
    draw(c, f);
    out.blit(c, (f % 4) * 32, (f / 4) * 32);
  }
  return out;
}

void eye(Image& c, int x, int y, int look) {
  c.rect(x, y, 3, 3, kWhite);
  c.put(x + 1 + look, y + 1, kInk);
}

// Beetle, drawn pale so the walker's tint colours it. 0..7 right, 8..15 left,
// 16..17 dying (upside down, squashed), 18 gone.
void beetle(Image& c, int f) {
  if (f >= 18) return;
  Rgb dark = rgb(0x9a9aa4), mid = rgb(0xd8d8e0), light = Rgb{255, 255, 255};
  bool left = f >= 8 && f < 16;
  int step = f % 8;
  if (f >= 16) {
    float squash = f == 16 ? 1.0f : 0.6f;
    c.shadedEllipse(16, 26, 12, 6 * squash, dark, mid, light);
    for (int i = 0; i < 3; ++i) {
      c.line(9 + i * 6, 20, 7 + i * 6, 15 + (f == 17 ? 3 : 0), dark);
    }
    c.put(12, 25, kInk);
    c.put(20, 25, kInk);
    c.outline(kInk);
    return;
  }
  int bob = (step % 4 == 1 || step % 4 == 2) ? 1 : 0;
  Rgb legs = rgb(0x6a6a74);
  // Six legs in two tripods stepping in turn.
  for (int i = 0; i < 3; ++i) {
    int lx = 9 + i * 6;
    int swing = ((step / 2 + i) % 2) ? 2 : -2;
    c.line(lx, 25 + bob, lx + swing, 30, legs);
    c.put(lx + swing + 1, 30, legs);
  }
  // Domed wing case, flat underneath, split down the middle, with spots.
  for (int y = 10; y <= 26; ++y)
    for (int x = 3; x <= 25; ++x) {
      float dx = (x + 0.5f - 14) / 11.5f, dy = (y + 0.5f - 26) / 15.0f;
      if (dx * dx + dy * dy > 1.0f) continue;
      float lit = -0.6f * dx - 0.8f * dy;
      c.put(x, y + bob, lit > 0.75f ? light : (lit < 0.25f ? dark : mid));
    }
  for (int x = 3; x <= 25; ++x) c.put(x, 26 + bob, dark);
  c.line(14, 11 + bob, 16, 25 + bob, dark);
  c.rect(8, 16 + bob, 2, 2, dark);
  c.rect(19, 19 + bob, 2, 2, dark);
  c.rect(10, 21 + bob, 2, 2, dark);
  c.put(9, 13 + bob, Rgb{255, 255, 255});
  // Small dark head low at the front, antennae reaching forward.
  c.shadedEllipse(27, 23 + bob, 4.5f, 4, legs, dark, mid);
  c.line(28, 19 + bob, 31, 15 + bob, legs);
  c.line(26, 19 + bob, 28, 14 + bob, legs);
  // A big white eye with a black pupil looking ahead: the tint colours the white,
  // the pupil and outline stay black, so every tinted walker keeps its face.
  c.rect(26, 20 + bob, 4, 4, Rgb{255, 255, 255});
  c.rect(28, 21 + bob, 2, 2, kInk);
  c.outline(kInk);
  if (left) c.flipH();
}

// Bat: 0..3 flying right, 4..7 left, 8 hit, 9 falling. One picture serves every
// world with bats (tree, castle, rooftops, haunted house, desert, space, computer,
// store), so it is a plain dusk-brown bat with warm eyes, not any world's colour,
// and a pale rim keeps it readable on the dark backdrops most of them have.
void bat(Image& c, int f) {
  if (f >= 10) return;
  Rgb dark = rgb(0x2e2226), mid = rgb(0x5a4046), light = rgb(0x9a7a80);
  int flap = f % 4;
  float wingY[4] = {-8, -2, 4, -2};
  float wy = wingY[flap];
  if (f >= 8) wy = f == 8 ? -6 : 6;
  c.triangle(16, 16, 2, 12 + wy, 8, 22, dark);
  c.triangle(16, 16, 30, 12 + wy, 24, 22, dark);
  c.triangle(16, 17, 4, 13 + wy, 9, 19, mid);
  c.triangle(16, 17, 28, 13 + wy, 23, 19, mid);
  c.shadedEllipse(16, 18, 6, 6, dark, mid, light);
  c.triangle(11, 14, 13, 8, 15, 13, mid);
  c.triangle(17, 13, 19, 8, 21, 14, mid);
  if (f >= 8) {
    c.line(12, 16, 14, 18, kInk);
    c.line(12, 18, 14, 16, kInk);
    c.line(18, 16, 20, 18, kInk);
    c.line(18, 18, 20, 16, kInk);
  } else {
    bool left = f >= 4;
    c.rect(left ? 12 : 15, 16, 2, 2, rgb(0xffe040));
    c.rect(left ? 16 : 19, 16, 2, 2, rgb(0xffe040));
    c.put(16, 21, kWhite);
    c.put(14, 21, kWhite);
  }
  c.outline(kInk);
  c.outline(rgb(0xb8a4a8));
}

// Balloon: top frames 0,1,8,9 (drifting), 2,7,11 (tied right, both, left); frame
// f+4 is the string under frame f (f+7 under 7); 3 and 10 are ties reaching over
// the kicker cell to the right and to the left.
void balloon(Image& c, int f) {
  Rgb dark = rgb(0xa01c30), mid = rgb(0xe8384a), light = rgb(0xff9aa0);
  Rgb string = rgb(0xe8e0d0), rope = rgb(0xb08040);
  auto body = [&](int sway) {
    c.shadedEllipse(16 + sway, 14, 11, 13, dark, mid, light);
    c.triangle(13 + sway, 26, 19 + sway, 26, 16 + sway, 30, dark);
    c.put(11 + sway, 7, kWhite);
    c.put(12 + sway, 6, kWhite);
    c.outline(kInk);
    c.line(16 + sway, 30, 16 + sway, 31, string);
  };
  auto tail = [&](int sway) {
    for (int y = 0; y < 28; ++y) c.put(16 + sway + int(std::sin(y * 0.3f) * 1.5f), y, string);
    c.rect(12, 27, 9, 5, rgb(0x7a5a30));  // weight at the end
    c.rect(12, 27, 9, 1, rgb(0xb08a50));
  };
  switch (f) {
    case 0:
      body(0);
      break;
    case 1:
      body(1);
      break;
    case 8:
      body(0);
      break;
    case 9:
      body(-1);
      break;
    case 2:
    case 7:
    case 11:
      body(0);
      break;
    case 4:
    case 5:
    case 12:
    case 13:
    case 6:
    case 14:
    case 15:
      tail(f == 5 ? 1 : (f == 13 ? -1 : 0));
      break;
    case 3:  // tie from the balloon's string to the kicker on the right
      c.thickLine(0, 30, 20, 24, 1, rope);
      c.circle(20, 24, 2.5f, rope);
      c.outline(kInk);
      break;
    case 10:
      c.thickLine(31, 30, 11, 24, 1, rope);
      c.circle(11, 24, 2.5f, rope);
      c.outline(kInk);
      break;
    default:
      break;
  }
  if (f == 6 || f == 14 || f == 15) {  // strings of a tied balloon also run sideways
    if (f != 15) c.line(16, 20, 31, 30, rope);
    if (f != 6) c.line(16, 20, 0, 30, rope);
  }
}

// Bobber: a jelly drop; 0/1 sinking, 2/3 rising.
void bobber(Image& c, int f) {
  Rgb dark = rgb(0x5a2a9a), mid = rgb(0x9a6ae0), light = rgb(0xe0c8ff);
  bool rising = f >= 2;
  int pulse = f % 2;
  c.shadedEllipse(16, 12 + (rising ? 0 : 1), 10 + pulse, 9 - pulse, dark, mid, light);
  for (int i = 0; i < 4; ++i) {
    int x = 9 + i * 5;
    int len = rising ? 11 : 7 + pulse * 2;
    for (int y = 0; y < len; ++y)
      c.put(x + int(std::sin(y * 0.6f + i + pulse) * (rising ? 0.5f : 1.5f)), 20 + y, mid);
  }
  c.rect(12, 10, 2, 3, kInk);
  c.rect(18, 10, 2, 3, kInk);
  c.outline(kInk);
}

// Bird flying left: four wing positions.
void bird(Image& c, int f) {
  Rgb dark = rgb(0x2a5a9a), mid = rgb(0x4a8ae0), light = rgb(0xb0d8ff);
  float wy[4] = {-9, -3, 5, -3};
  c.shadedEllipse(16, 18, 10, 6, dark, mid, light);
  c.shadedEllipse(7, 15, 5, 5, dark, mid, light);
  c.triangle(2, 14, 2, 17, -2, 16, rgb(0xffb030));
  c.triangle(24, 16, 31, 12, 31, 21, dark);  // tail
  c.triangle(12, 16, 22, 16, 18 + wy[f % 4] * 0.3f, 16 + wy[f % 4], mid);
  eye(c, 5, 13, -1);
  c.outline(kInk);
}

// Crab crawler: scuttles sideways, claws snapping over 8 frames. Shared by the
// water world, the desert, the computer and the store; a pale rim keeps it readable
// on their dark backdrops.
void crab(Image& c, int f) {
  Rgb dark = rgb(0x9a2a1a), mid = rgb(0xe0502a), light = rgb(0xffa070);
  int snap = (f % 4 < 2) ? 0 : 2;
  int step = f % 2;
  for (int i = 0; i < 3; ++i) {
    c.line(10 - i * 2, 24, 5 - i * 2, 31 - step, dark);
    c.line(22 + i * 2, 24, 27 + i * 2, 30 + step, dark);
  }
  c.shadedEllipse(16, 22, 11, 7, dark, mid, light);
  c.shadedEllipse(5, 12 - snap, 4, 4, dark, mid, light);
  c.shadedEllipse(27, 12 - snap, 4, 4, dark, mid, light);
  c.line(7, 16, 10, 19, dark);
  c.line(25, 16, 22, 19, dark);
  c.rect(12, 13, 2, 4, mid);
  c.rect(18, 13, 2, 4, mid);
  eye(c, 11, 11, 0);
  eye(c, 17, 11, 0);
  c.outline(kInk);
  c.outline(rgb(0xffc8a8));
}

// Scorpion crawler, seen from the front so it needs no facing (a crawler walks both
// ways through one cycle): claws snapping at both sides, the tail arched over its
// back with the sting above its head, legs stepping over 8 frames. Shared by the
// desert and the store.
void scorpion(Image& c, int f) {
  Rgb dark = rgb(0x6a3a12), mid = rgb(0xb87a2a), light = rgb(0xf0c070);
  int snap = (f % 4 < 2) ? 0 : 2;
  int step = f % 2;
  for (int i = 0; i < 3; ++i) {
    c.line(11 - i * 2, 25, 6 - i * 2, 31 - step, dark);
    c.line(21 + i * 2, 25, 26 + i * 2, 30 + step, dark);
  }
  c.thickLine(10, 22, 5, 17, 1.2f, dark);
  c.thickLine(22, 22, 27, 17, 1.2f, dark);
  for (int side : {-1, 1}) {  // pincers: two jaws opening and closing
    int cx = 16 + side * 11;
    c.shadedEllipse(cx, 15, 4, 3, dark, mid, light);
    c.triangle(cx - 3, 13, cx - 1, 13, cx - 2 - snap, 7, mid);
    c.triangle(cx + 1, 13, cx + 3, 13, cx + 2 + snap, 7, mid);
  }
  // The tail rises from the back and curls over, the sting hanging above the head.
  const float seg[5][2] = {{16, 19}, {17, 15}, {19, 11}, {20, 7}, {18, 4}};
  for (int k = 0; k < 5; ++k)
    c.shadedEllipse(seg[k][0], seg[k][1], 2.8f - k * 0.25f, 2.4f, dark, mid, light);
  c.thickLine(16, 4, 14, 8, 0.8f, rgb(0xd83a2a));  // the sting, in warning red
  c.shadedEllipse(16, 24, 8, 5, dark, mid, light);
  for (int x = 10; x < 23; x += 4) c.put(x, 22, light);
  eye(c, 12, 22, 0);
  eye(c, 18, 22, 0);
  c.outline(kInk);
}

// Glider flying left: a manta ray, slow wing beats on the two glide frames. Shared
// by the water world, space and the store, where it drifts past like a kite.
void manta(Image& c, int f) {
  Rgb dark = rgb(0x1e4050), mid = rgb(0x3a7a8a), light = rgb(0x9ad0d8);
  int flap = (f % 2) ? 3 : 0;
  c.triangle(5, 14, 21, 3 + flap, 26, 16, light);  // upper wing, swept back
  c.triangle(8, 15, 20, 6 + flap, 24, 16, mid);
  c.triangle(5, 18, 21, 29 - flap, 26, 16, dark);  // lower wing, in shadow
  c.shadedEllipse(13, 16, 10, 4, dark, mid, light);
  c.line(26, 16, 31, 19, dark);  // tail
  c.rect(2, 13, 3, 2, dark);     // horn fins at the mouth
  c.rect(2, 18, 3, 2, dark);
  c.line(6, 18, 9, 18, dark);  // a wide, calm mouth
  for (auto [x, y] : {std::pair{16, 9}, {18, 12}, {15, 22}}) c.put(x, y, rgb(0xe8f8f8));
  eye(c, 6, 14, -1);
  c.outline(kInk);
  c.outline(rgb(0xa8d8e0));
}

// Hedgehog walker (untinted): 0..7 right, 8..15 left.
void hedgehog(Image& c, int f) {
  Rgb dark = rgb(0x5a3a1a), mid = rgb(0x8a5a2a), light = rgb(0xc89058);
  Rgb face = rgb(0xf0d0a0);
  bool left = f >= 8;
  int step = f % 8;
  int bob = (step % 4 == 1 || step % 4 == 2) ? 1 : 0;
  for (int i = 0; i < 9; ++i) {
    float a = 3.4f + i * 0.28f;
    c.triangle(14 + std::cos(a) * 6, 20 + bob + std::sin(a) * 6, 14 + std::cos(a + 0.3f) * 6,
               20 + bob + std::sin(a + 0.3f) * 6, 14 + std::cos(a + 0.15f) * 13,
               20 + bob + std::sin(a + 0.15f) * 11, i % 2 ? dark : mid);
  }
  c.shadedEllipse(14, 21 + bob, 10, 8, dark, mid, light);
  c.shadedEllipse(24, 23 + bob, 6, 5, face, face, Rgb{255, 240, 220});
  c.put(30, 23 + bob, kInk);
  eye(c, 24, 20 + bob, 1);
  c.rect(8 + (step / 2 % 2) * 2, 28, 3, 3, dark);
  c.rect(18 - (step / 2 % 2) * 2, 28, 3, 3, dark);
  c.outline(kInk);
  if (left) c.flipH();
}

// Snail wall climber: 0/1 right, 2/3 left, 4..6 climbing right, 8..10 climbing
// left, 12/13 falling right, 14/15 falling left. Its shell cannot be hurt.
void snail(Image& c, int f) {
  if (f == 7 || f == 11) return;
  Rgb shell0 = rgb(0x6a4a2a), shell1 = rgb(0xb08040), shell2 = rgb(0xf0c070);
  Rgb skin = rgb(0x9ad06a), skinDark = rgb(0x5a8a3a);
  bool left = (f >= 2 && f <= 3) || (f >= 8 && f <= 10) || f >= 14;
  int climb = (f >= 4 && f <= 6) ? f - 3 : ((f >= 8 && f <= 10) ? f - 7 : 0);
  bool falling = f >= 12;
  Image s(32, 32);
  int wiggle = f % 2;
  s.rect(4, 24, 24 + wiggle, 6, skin);
  s.rect(4, 29, 24 + wiggle, 1, skinDark);
  s.thickLine(26, 24, 28, 17, 1.5f, skin);
  s.line(27, 17, 29, 13, skinDark);
  s.line(29, 17, 31, 14, skinDark);
  s.put(29, 13, kInk);
  s.put(31, 14, kInk);
  s.shadedEllipse(14, 17, 10, 10, shell0, shell1, shell2);
  s.ring(14, 17, 5, 5, 1.5f, shell0);
  s.put(14, 17, shell0);
  if (falling) {
    Image r(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) r.px[y * 32 + x] = s.get(x, 31 - y);  // tumbling, upside down
    s = r;
  }
  if (climb > 0) {  // tilt up the wall a step at a time
    Image r(32, 32);
    float ang = -climb * 0.5f;
    float cs = std::cos(ang), sn = std::sin(ang);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Turn about the middle of the cell so the whole snail stays inside it.
        float dx = x - 16.5f, dy = y - 17.5f;
        int sx = int(std::lround(16 + dx * cs + dy * sn)),
            sy = int(std::lround(20 - dx * sn + dy * cs));
        Rgb v = s.get(sx, sy);
        if (v != kClear) r.px[y * 32 + x] = v;
      }
    s = r;
  }
  s.outline(kInk);
  if (left) s.flipH();
  c.blit(s, 0, 0);
}

// Drifters: rolling barrel (harmless) and a spiky burr (hurts); 4 rolling frames.
void barrel(Image& c, int f) {
  Rgb dark = rgb(0x6a3a1a), mid = rgb(0xa86a30), light = rgb(0xe0a060);
  c.shadedEllipse(16, 18, 12, 12, dark, mid, light);
  float a = f * 0.785f;
  for (int k = 0; k < 2; ++k) {
    float t = a + k * 1.5708f;
    c.thickLine(16 - std::cos(t) * 11, 18 - std::sin(t) * 11, 16 + std::cos(t) * 11,
                18 + std::sin(t) * 11, 1.0f, dark);
  }
  c.ring(16, 18, 8, 8, 1.2f, rgb(0x8a8a90));
  c.outline(kInk);
}

void burr(Image& c, int f) {
  Rgb dark = rgb(0x4a2a4a), mid = rgb(0x8a4a7a), light = rgb(0xd090c0);
  float a = f * 0.4f;
  for (int k = 0; k < 8; ++k) {
    float t = a + k * 0.785f;
    c.thickLine(16, 20, 16 + std::cos(t) * 14, 20 + std::sin(t) * 11, 0.8f, rgb(0xd8d0e0));
  }
  c.shadedEllipse(16, 20, 9, 9, dark, mid, light);
  c.rect(12, 18, 2, 2, rgb(0xffe040));
  c.rect(18, 18, 2, 2, rgb(0xffe040));
  c.outline(kInk);
}

// Transformation booth: 0 right half, 1 left half (the door), 2..3 the door opening
// at the left, 4..6 the door sliding shut over the player at the right, the last
// one lit up while the change happens.
Image booth(int id) {
  Rgb body, bodyDark, bodyLight;
  int icon = 0;
  switch (id) {
    case 141:
      body = rgb(0x3a8ad0);
      icon = 1;
      break;
    case 142:
      body = rgb(0xe0902a);
      icon = 2;
      break;
    case 143:
      body = rgb(0x2ab0a0);
      icon = 3;
      break;
    default:
      body = rgb(0x8a5ad0);
      icon = 0;
      break;
  }
  bodyDark = shade(body, 0.55f);
  bodyLight = shade(body, 1.4f);
  Rgb glass = rgb(0xbfe8ff), inside = rgb(0x20242e);
  Image out(256, 64);
  auto frameCell = [&](int frame, const Image& c) { out.blit(c, frame * 32, 0); };

  auto drawIcon = [&](Image& c, int cx, int cy) {
    switch (icon) {
      case 1:
        for (int i = 0; i < 4; ++i)
          c.line(cx - 4, cy - 6 + i * 3, cx + 4, cy - 5 + i * 3, rgb(0xdfe4ee));
        break;
      case 2:
        c.circle(cx, cy, 5, rgb(0xd83a3a));
        c.line(cx - 5, cy, cx + 5, cy, rgb(0xffe27a));
        break;
      case 3:
        c.circle(cx, cy - 2, 4, rgb(0x3dbb98));
        for (int i = 0; i < 4; ++i)
          c.line(cx - 3 + i * 2, cy + 1, cx - 3 + i * 2, cy + 6, rgb(0x3dbb98));
        break;
      default:
        c.circle(cx, cy, 5, rgb(0x3dbb98));
        c.put(cx + 1, cy - 1, kInk);
        c.put(cx + 3, cy - 1, kInk);
        break;
    }
  };
  // Right half: cabinet back with a roof light.
  {
    Image c(32, 64);
    c.rect(0, 6, 30, 58, body);
    c.rect(0, 6, 30, 2, bodyLight);
    c.rect(27, 6, 3, 58, bodyDark);
    c.rect(0, 12, 25, 48, inside);
    c.rect(0, 0, 24, 6, bodyDark);
    c.circle(12, 3, 3, rgb(0xffe27a));
    c.outline(kInk);
    frameCell(0, c);
  }
  // Left half: the closed door with a window showing what the booth makes.
  auto door = [&](int width) {
    Image c(32, 64);
    int x0 = 32 - width;
    c.rect(2, 6, 30, 58, body);
    c.rect(2, 6, 30, 2, bodyLight);
    c.rect(2, 6, 2, 58, bodyLight);
    c.rect(0, 0, 32, 6, bodyDark);
    if (width > 0) {
      c.rect(x0 + 1, 12, width - 2, 48, bodyDark);
      c.rect(x0 + 2, 13, width - 4, 46, body);
      if (width > 14) {
        c.rect(x0 + 4, 16, width - 8, 16, glass);
        drawIcon(c, x0 + width / 2, 24);
      }
    }
    c.outline(kInk);
    return c;
  };
  frameCell(1, door(26));
  {
    Image c = door(0);  // door gone from the frame: opening, seen edge-on
    c.rect(6, 12, 24, 48, inside);
    c.rect(4, 12, 4, 48, bodyDark);
    frameCell(2, door(14));
    frameCell(3, c);
  }
  for (int k = 0; k < 3; ++k) {  // door sliding across the right half
    Image c(32, 64);
    int width = k == 0 ? 12 : (k == 1 ? 22 : 30);
    c.rect(0, 12, width, 48, body);
    c.rect(width - 2, 12, 2, 48, bodyDark);
    c.rect(0, 12, width, 1, bodyLight);
    if (k == 2) {  // shut and humming: sparks through the window
      c.rect(4, 18, 22, 14, glass);
      drawIcon(c, 15, 25);
      for (int i = 0; i < 6; ++i) c.put(3 + i * 5, 8 + (i % 2) * 50, rgb(0xffe27a));
    }
    c.outline(kInk);
    frameCell(4 + k, c);
  }
  return out;
}

void digitsSheet(Image& out, int world) {
  const WorldLook& L = look(world);
  Rgb fill = world == 8
                 ? L.top
                 : (world == 3 ? rgb(0xffb040)
                               : (world == 2 ? rgb(0xbff7ff)
                                             : (world == 5 ? rgb(0xe8e4f0) : rgb(0xfff2a0))));
  Rgb edge = world == 8 ? rgb(0x002a10) : kInk;
  // Glyphs live in the left 8 columns: the units digit is drawn 8 pixels right of
  // the tens digit and must not cover it.
  for (int d = 0; d < 10; ++d) {
    Image c(16, 16);
    pixelDigit(c, d, 1, 1, 13, fill, shade(fill, 1.25f));
    c.outline(edge);
    for (int y = 0; y < 16; ++y)
      for (int x = 8; x < 16; ++x) c.erase(x, y);
    out.blit(c, (d % 4) * 16, (d / 4) * 16);
  }
}

// The status labels of a world; world 12 is the rival's own label, whose frame 1
// names the gauge beside it as the rival's.
void labelsSheet(Image& out, int world) {
  const WorldLook& L = look(world);
  const char* texts[3] = {"LIVES", "HEALTH", "COINS"};
  if (world == 12) texts[1] = "RIVAL";
  Rgb plate = world == 8 ? rgb(0x0a2a14) : shade(L.g1, 0.8f);
  Rgb rim = world == 8 ? L.top : L.g3;
  Rgb text = world == 8 ? L.top : (world == 3 ? rgb(0xffb040) : rgb(0xfff2c0));
  if (world == 5) plate = rgb(0x5a1018);
  if (world == 2) plate = rgb(0x0e4a66);
  for (int i = 0; i < 3; ++i) {
    Image c(64, 16);
    // Plate ends before the digits start (x 58 of the label), rounded corners.
    c.rect(0, 1, 56, 14, plate);
    c.rect(0, 1, 56, 1, rim);
    c.rect(0, 14, 56, 1, shade(plate, 0.6f));
    c.erase(0, 1);
    c.erase(55, 1);
    c.erase(0, 14);
    c.erase(55, 14);
    drawText(c, texts[i], Font::SansBold, 10, 4, 12, text, plate);
    out.blitOpaque(c.crop(0, 0, 64, 16), 0, i * 16);
  }
  for (int y = 48; y < 64; ++y)
    for (int x = 0; x < 64; ++x) out.erase(x, y);
}

// Four gauge states, 16x16, two per row: full (health 4) to one quarter (health 1).
void gaugeSheet(Image& out, bool rival) {
  Rgb on = rival ? rgb(0xff4040) : rgb(0x40e070), onLight = rival ? rgb(0xffb0a0) : rgb(0xc0ffc8);
  Rgb off = rgb(0x3a3440);
  for (int k = 0; k < 4; ++k) {
    Image c(16, 16);
    int left = 4 - k;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        float dx = x + 0.5f - 8, dy = y + 0.5f - 8;
        if (dx * dx + dy * dy > 49) continue;
        float ang = std::atan2(dx, -dy);  // 0 at the top, clockwise
        if (ang < 0) ang += 6.2832f;
        int quarter = int(ang / 1.5708f);
        bool lit = quarter < left;
        c.put(x, y, lit ? (dy < -2 && dx < 2 ? onLight : on) : off);
      }
    c.line(8, 1, 8, 15, kInk);
    c.line(1, 8, 15, 8, kInk);
    c.outline(kInk);
    out.blit(c, (k % 2) * 16, (k / 2) * 16);
  }
}

}  // namespace

Image entitySheet(int id) {
  switch (id) {
    case 159:
      return sheet(128, 256, 19, beetle);
    case 160:
      return sheet(128, 128, 10, bat);
    case 161:
      return sheet(128, 128, 16, balloon);
    case 162:
      return sheet(128, 32, 4, bobber);
    case 163:
      return sheet(128, 32, 4, bird);
    case 165:
      return sheet(128, 128, 16, [](Image& c, int f) { crab(c, f % 8); });
    case 166:
      return sheet(128, 128, 16, [](Image& c, int f) { scorpion(c, f % 8); });
    case 167:
      return sheet(128, 128, 4, manta);
    case 168:
      return sheet(128, 128, 16, hedgehog);
    case 233:
      return sheet(128, 128, 16, snail);
    case 243:
      return sheet(128, 32, 4, burr);
    case 244:
      return sheet(128, 32, 4, barrel);
    default:
      return Image(128, 128);
  }
}

Image boothPicture(int id) { return booth(id); }

Image hudPicture(int id, int world) {
  Image out(id == 126 || id == 240 ? 32 : 64, id == 126 || id == 240 ? 32 : 64);
  switch (id) {
    case 126:
      gaugeSheet(out, false);
      break;
    case 240:
      gaugeSheet(out, true);
      break;
    case 247:
      labelsSheet(out, 12);
      break;
    case 196:
    case 173:
    case 174:
    case 175:
    case 176:
      labelsSheet(out, world < 0 ? 0 : world);
      break;
    default:
      digitsSheet(out, world < 0 ? 0 : world);
      break;
  }
  return out;
}

Image pausePicture() {
  Image img(256, 256);
  Rgb panel = rgb(0x20263a), rim = rgb(0xffe27a);
  for (int y = 64; y < 192; ++y)
    for (int x = 8; x < 248; ++x) {
      bool corner = (x < 16 || x > 239) && (y < 72 || y > 183);
      if (!corner) img.put(x, y, panel);
    }
  img.frame(10, 66, 236, 124, rim);
  // The keys below the word are written by the game, as the player's settings have them.
  drawTextOutlined(img, "PAUSED", Font::SansBold, 44, 128, 124, rgb(0xfff6d0), rgb(0x0a0c14), 2);
  return img;
}

}  // namespace assetgen

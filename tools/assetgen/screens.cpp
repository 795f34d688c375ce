// Backdrops, loading pictures, the title, the slot screen, menu labels, and the
// intro and ending pictures. Scenes are composed from the worlds' own tiles and the
// creature, so every screen shows the same game.
#include <cmath>
#include <cstdio>
#include <string>

#include "gen.h"
#include "levels/world_cells.h"
#include "world/worlds.h"
#include "text.h"

namespace assetgen {

namespace {

const Rgb kInk = rgb(0x101018);

const char* kDigits[10][7] = {
    {"01110", "10001", "10011", "10101", "11001", "10001", "01110"},
    {"00100", "01100", "00100", "00100", "00100", "00100", "01110"},
    {"01110", "10001", "00001", "00110", "01000", "10000", "11111"},
    {"11110", "00001", "00001", "01110", "00001", "00001", "11110"},
    {"00010", "00110", "01010", "10010", "11111", "00010", "00010"},
    {"11111", "10000", "11110", "00001", "00001", "10001", "01110"},
    {"00110", "01000", "10000", "11110", "10001", "10001", "01110"},
    {"11111", "00001", "00010", "00100", "01000", "01000", "01000"},
    {"01110", "10001", "10001", "01110", "10001", "10001", "01110"},
    {"01110", "10001", "10001", "01111", "00001", "00010", "01100"},
};

// Vertical gradient with ordered dithering between the bands, pixel-art style.
void gradient(Image& img, int x0, int y0, int w, int h, Rgb top, Rgb low, int bands = 8) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float t = float(y) / std::max(1, h - 1) * bands;
      int b = int(t);
      float frac = t - b;
      if (frac > bayer(x0 + x, y0 + y)) ++b;
      img.put(x0 + x, y0 + y, mix(top, low, std::min(1.0f, float(b) / bands)));
    }
}

void tileBackdrop(Image& img, const Image& tile, int tw, int th) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) img.put(x, y, tile.get(x % tw, y % th));
}

// Rolling hills that repeat every `period` pixels.
void hills(Image& img, int period, int baseY, int amp, Rgb dark, Rgb light, int seed, int x0 = 0,
           int w = -1) {
  if (w < 0) w = img.w;
  for (int x = x0; x < x0 + w; ++x) {
    float t = float(x) / period * 6.2832f;
    float h = baseY - amp * (0.6f * std::sin(t + seed) + 0.4f * std::sin(2 * t + seed * 2.1f));
    for (int y = int(h); y < img.h; ++y) img.put(x, y, y < h + 2 ? light : dark);
  }
}

void drawBlobAt(Image& img, const BlobPalette& p, int frame, int x, int y, int scale) {
  Image cell = blobFrame(frame, p);
  if (scale > 1) cell = cell.scaledNearest(32 * scale, 64 * scale);
  img.blit(cell, x, y);
}

void drawTileAt(Image& img, int world, int v, int x, int y, int scale) {
  if (v <= 0) return;
  Image c = tileCell(world, v);
  if (scale > 1) c = c.scaledNearest(32 * scale, 32 * scale);
  img.blit(c, x, y);
}

// A strip of ground made of the world's own tiles from groundY down.
void groundStrip(Image& img, int world, int x0, int x1, int groundY, int scale) {
  int s = 32 * scale;
  int top = tileValueFor(world, TileUse::Surface), fill = tileValueFor(world, TileUse::Fill);
  if (fill == 0) fill = top;
  for (int x = x0; x < x1; x += s) {
    drawTileAt(img, world, top, x, groundY, scale);
    for (int y = groundY + s; y < img.h; y += s) drawTileAt(img, world, fill, x, y, scale);
  }
}

}  // namespace

void pixelDigit(Image& img, int d, int x, int y, int tall, Rgb fill, Rgb light) {
  for (int r = 0; r < tall; ++r) {
    int src = r * 7 / tall;
    for (int k = 0; k < 5; ++k)
      if (kDigits[d][src][k] == '1') img.put(x + k, y + r, r < tall / 3 ? light : fill);
  }
}

Image backdropPicture(int id, int world, int w, int h) {
  int tw = w, th = h;
  if (id == 201) th = 480;
  if (id == 155) {
    tw = 640;
    th = 480;
  }
  if (id == 214) {
    tw = 384;
    th = 384;
  }
  if (id == 216) {
    tw = 48;
    th = 144;
  }
  Image tile = backdropTile(id == 214 ? 6 : world, tw, th);
  Image img(w, h);
  tileBackdrop(img, tile, tw, th);
  return img;
}

Image loadingPicture(int world) {
  const WorldLook& L = look(world);
  Image img(1024, 512);
  static const int kBackdropIds[11] = {199, 201, 155, 153, 195, 156, 214, 221, 154, 216, 214};
  static const int kTileW[11] = {128, 512, 640, 128, 64, 64, 384, 128, 64, 48, 384};
  static const int kTileH[11] = {128, 480, 480, 128, 64, 64, 384, 64, 64, 144, 384};
  Image tile = backdropTile(kBackdropIds[world] == 214 ? 6 : world, kTileW[world], kTileH[world]);
  // Scenery tiles are blown up so one tile spans the sky above the ground line;
  // small repeating patterns (stars, walls, chips) are only doubled.
  bool scenery = world <= 3 || world == 6 || world == 9 || world == 10;
  int scale = scenery ? std::max(1, std::min(6, (352 + kTileH[world] - 1) / kTileH[world])) : 2;
  tile = tile.scaledNearest(tile.w * scale, tile.h * scale);
  int offsetY = scenery ? ((tile.h - 352) % tile.h + tile.h) % tile.h : 0;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 1024; ++x) img.put(x, y, tile.get(x % tile.w, (y + offsetY) % tile.h));
  // Ground of the world's own tiles, doubled, with a door and coins.
  int groundY = 352;
  if (world == 10) {
    // The store is a shop inside: a panelled back wall lined with shelves of goods,
    // the till and its sign by the door.
    for (int y = 0; y < groundY; ++y)
      for (int x = 0; x < 1024; ++x)
        img.put(x, y, x % 64 == 0 ? rgb(0x3a2c22) : (y % 8 == 0 ? rgb(0x4e3e30) : rgb(0x54432f)));
    const int shelves[4] = {5, 15, 16, 17};
    for (int row = 0; row < 2; ++row)
      for (int x = 0; x < 1024; x += 64)
        if (x < 448 || x > 640)
          drawTileAt(img, world, shelves[(x / 64 + row) % 4], x, 192 + row * 64, 2);
    for (int q = 0; q < 4; ++q)  // the double door to the back room
      drawTileAt(img, world, 37 + q, 448 + (q % 2) * 64, groundY - 128 + (q / 2) * 64, 2);
    drawTileAt(img, world, 8, 576, groundY - 64, 2);
    drawTileAt(img, world, 9, 576, groundY - 128, 2);
  }
  groundStrip(img, world, 0, 1024, groundY, 2);
  // Worlds whose scenery is set into the ground show it there, as their levels do,
  // with the Up plaque beside the door.
  levelc::GroundScenery gs = levelc::groundScenery(world);
  for (int i = 0; i < 2 && gs.onSurface[i] >= 0; ++i)
    drawTileAt(img, world, gs.onSurface[i], 128 + i * 256, groundY, 2);
  const int fillX[3] = {64, 192, 576};  // clear of the hint text in the middle
  for (int i = 0; i < 3 && gs.inFill[i] >= 0; ++i)
    drawTileAt(img, world, gs.inFill[i], fillX[i], groundY + 64, 2);
  levelc::SignTiles signs = levelc::signTiles(world);
  if (signs.inGround) drawTileAt(img, world, signs.keyUp, 448, groundY, 2);
  int deco = tileValueFor(world, TileUse::Deco, 1);
  if (deco) drawTileAt(img, world, deco, 64, groundY - 64, 2);
  int deco2 = tileValueFor(world, TileUse::Deco, 3);
  if (deco2) drawTileAt(img, world, deco2, 420, groundY - 64, 2);
  int doorTop = tileValueFor(world, TileUse::DoorTop),
      doorBottom = tileValueFor(world, TileUse::DoorBottom);
  if (doorTop) drawTileAt(img, world, doorTop, 528, groundY - 128, 2);
  if (doorBottom) drawTileAt(img, world, doorBottom, 528, groundY - 64, 2);
  int coinV = tileValueFor(world, TileUse::Coin);
  for (int i = 0; i < 4 && coinV; ++i) drawTileAt(img, world, i % 2 ? 11 : 1, 200 + i * 40, 250, 1);
  drawBlobAt(img, playerPalette(), 0, 300, groundY - 128, 2);
  // The world's name, large, on a plate across the top.
  std::string name = L.name;
  img.rect(0, 40, 640, 110, shade(L.g0, 0.7f));
  img.rect(0, 40, 640, 3, L.accent);
  img.rect(0, 147, 640, 3, L.accent);
  drawTextOutlined(img, name, Font::SerifBold, 78, 320, 122, L.doorGlow, kInk, 3);
  // Numbered in the order the doors lead through the worlds; one no door
  // leads to has no number. The key that starts the world is written over
  // the picture by the game, as the player's settings have it.
  char sub[32];
  int number = journeyNumber(world);
  if (number > 0) {
    std::snprintf(sub, sizeof sub, "World %d", number);
  } else {
    std::snprintf(sub, sizeof sub, "A world off the path");
  }
  drawText(img, sub, Font::SansBold, 18, 320 - textWidth(sub, Font::SansBold, 18) / 2, 176,
           rgb(0xfff6d0), kInk);
  return img;
}

namespace {

Image titlePicture() {
  Image img(1024, 512);
  gradient(img, 0, 0, 1024, 512, rgb(0x3a7ad8), rgb(0xffd8a0), 12);
  // Sun rays fanning from behind the title.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 640; ++x) {
      float a = std::atan2(float(y - 90), float(x - 320));
      if (int((a + 3.2f) * 9) % 2 == 0 && bayer(x, y) < 0.16f)
        img.put(x, y, mix(img.get(x, y), rgb(0xfff0c0), 0.5f));
    }
  for (int i = 0; i < 5; ++i) {
    float cx = 60 + i * 140, cy = 40 + (i % 2) * 30;
    img.ellipse(cx, cy, 30, 10, rgb(0xfff4e8));
    img.ellipse(cx + 12, cy - 6, 16, 10, Rgb{255, 255, 255});
  }
  // The journey on the horizon: the forest, the volcano, the castle, the city.
  Rgb far = rgb(0x8aa0c0), farDark = rgb(0x6a80a8);
  for (int k = 0; k < 4; ++k)
    img.triangle(20 + k * 14, 262, 27 + k * 14, 226 - k % 2 * 8, 34 + k * 14, 262, farDark);
  img.triangle(100, 262, 150, 200, 200, 262, far);
  img.rect(143, 200, 14, 4, rgb(0xff8a4a));
  for (int k = 0; k < 4; ++k) img.circle(152 + k * 6, 190 - k * 10, 5 + k * 1.5f, rgb(0xb0b8c8));
  img.rect(500, 206, 16, 56, farDark);
  img.rect(520, 222, 30, 40, far);
  img.triangle(498, 206, 518, 206, 508, 190, farDark);
  for (int x = 520; x < 550; x += 6) img.rect(x, 216, 3, 6, far);
  for (int k = 0; k < 5; ++k)
    img.rect(570 + k * 13, 262 - 20 - (k * 7) % 23, 11, 20 + (k * 7) % 23, farDark);
  hills(img, 320, 270, 24, rgb(0x5a9a6a), rgb(0x7ab88a), 1);
  hills(img, 200, 300, 14, rgb(0x3f8a3a), rgb(0x62b04a), 2);
  // The mire: a pond in front of the hills, with reeds.
  img.ellipse(200, 300, 180, 18, rgb(0x3a8ab0));
  img.ellipse(190, 296, 150, 10, rgb(0x7ac8e0));
  for (int k = 0; k < 7; ++k) {
    int x = 40 + k * 52;
    img.thickLine(x, 318, x - 2, 296 - k % 3 * 4, 1, rgb(0x2f6a2a));
    img.ellipse(x - 2, 296 - k % 3 * 4, 2, 5, rgb(0x7a4a22));
  }
  // Its red twin peeking over a mound, then the ground and the creature, large.
  drawBlobAt(img, rivalPalette(), 8, 586, 262, 2);
  img.ellipse(620, 384, 96, 30, rgb(0x62b04a));
  img.ellipse(620, 388, 94, 28, rgb(0x3f8a3a));
  groundStrip(img, 0, 0, 1024, 448, 1);
  drawBlobAt(img, playerPalette(), 0, 400, 192, 4);
  for (int i = 0; i < 7; ++i) {
    float a = 3.4f + i * 0.45f;
    drawTileAt(img, 0, i % 2 ? 11 : 1, int(464 + std::cos(a) * 110), int(240 + std::sin(a) * 70),
               1);
  }
  drawTextOutlined(img, "Mirewade", Font::SerifBold, 96, 320, 120, rgb(0xffe27a), rgb(0x2a1408), 4);
  drawText(img, "Mirewade", Font::SerifBold, 96,
           320 - textWidth("Mirewade", Font::SerifBold, 96) / 2, 116, rgb(0xfff6c8), rgb(0x2a1408));
  drawText(img, "a blob, a hoard and a long way home", Font::SansBold, 16,
           320 - textWidth("a blob, a hoard and a long way home", Font::SansBold, 16) / 2, 158,
           rgb(0x2a1408), rgb(0xffd8a0));
  // Where the settings are: F1 and the pad's Back are never given to anything else.
  const char* settings = "F1 or Back: settings";
  drawTextOutlined(img, settings, Font::SansBold, 15,
                   630 - textWidth(settings, Font::SansBold, 15) / 2, 470, rgb(0xfff6d0), kInk, 2);
  return img;
}

Image slotBackdrop() {
  Image img(1024, 512);
  gradient(img, 0, 0, 1024, 512, rgb(0x1a2450), rgb(0x3a2a5a), 10);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 1024; ++x)
      if ((x + y) % 24 == 0) img.put(x, y, rgb(0x2a3468));
  drawTextOutlined(img, "Choose a game", Font::SerifBold, 34, 320, 40, rgb(0xffe27a), kInk, 2);
  for (int i = 0; i < 20; ++i) {
    int cx = 8 + 126 * (i % 5), cy = 54 + 106 * (i / 5);
    img.rect(cx - 3, cy - 3, 126, 106, rgb(0x0c1020));
    img.frame(cx - 3, cy - 3, 126, 106, rgb(0x6a7ab8));
  }
  return img;
}

// Scenes for the story pictures, each 640x480 at x offset ox.
void introScene(Image& img, int ox, int scene) {
  Image s(640, 480);
  BlobPalette me = playerPalette(), twin = rivalPalette();
  switch (scene) {
    case 0: {  // at home in the mire, a pile of shining coins
      gradient(s, 0, 0, 640, 480, rgb(0x4a7ad8), rgb(0xffc890), 10);
      hills(s, 640, 300, 30, rgb(0x3f8a3a), rgb(0x62b04a), 1);
      s.ellipse(320, 390, 260, 40, rgb(0x3a8ab0));
      s.ellipse(300, 384, 220, 26, rgb(0x7ac8e0));
      groundStrip(s, 0, 0, 640, 416, 1);
      drawBlobAt(s, me, 0, 180, 160, 4);
      // The hoard: a little pyramid of coins beside the pond.
      for (int row = 0, n = 0; row < 4; ++row)
        for (int k = 0; k < 4 - row; ++k, ++n)
          drawTileAt(s, 0, n % 3 == 2 ? 11 : 1, 350 + row * 11 + k * 22, 388 - row * 18, 1);
      drawTextOutlined(s, "Home in the mire, with a hoard of coins...", Font::SansBold, 22, 320, 60,
                       rgb(0xfff6d0), kInk, 2);
      break;
    }
    case 1: {  // the red twin grabs the hoard
      gradient(s, 0, 0, 640, 480, rgb(0x2a1a4a), rgb(0xc85a4a), 10);
      hills(s, 640, 300, 30, rgb(0x2a5a2a), rgb(0x3a7a3a), 1);
      groundStrip(s, 0, 0, 640, 416, 1);
      drawBlobAt(s, me, 4, 90, 224, 3);
      drawBlobAt(s, twin, 1, 380, 224, 3);
      for (int i = 0; i < 6; ++i)
        drawTileAt(s, 0, i % 2 ? 11 : 1, 470 + (i % 3) * 20, 250 + (i / 3) * 20, 1);
      for (int i = 0; i < 5; ++i)
        s.line(330 - i * 12, 300 + i * 10, 360 - i * 12, 300 + i * 10, rgb(0xffe0d0));
      drawTextOutlined(s, "...until its red twin ran off with them!", Font::SansBold, 22, 320, 60,
                       rgb(0xfff6d0), kInk, 2);
      break;
    }
    default: {  // setting out toward the distant worlds
      gradient(s, 0, 0, 640, 480, rgb(0xf0a060), rgb(0xffe8b0), 10);
      s.circle(520, 110, 26, rgb(0xfff4c0));
      // The worlds ahead: a far volcano, snowy peaks, a forest and a castle.
      s.triangle(20, 300, 110, 170, 200, 300, rgb(0x7a5a6a));
      s.rect(100, 170, 20, 5, rgb(0xff8a4a));
      for (int k = 0; k < 3; ++k) s.circle(112 + k * 8, 158 - k * 14, 7 + k * 2, rgb(0xc8b8b8));
      for (int k = 0; k < 2; ++k) {
        int x = 200 + k * 120;
        s.triangle(x, 300, x + 80, 160 + k * 20, x + 160, 300, rgb(0x6a6a8a));
        s.triangle(x + 60, 182 + k * 20, x + 80, 160 + k * 20, x + 100, 182 + k * 20,
                   rgb(0xf4f4ff));
      }
      for (int k = 0; k < 8; ++k)
        s.triangle(430 + k * 16, 300, 438 + k * 16, 262 - k % 3 * 6, 446 + k * 16, 300,
                   rgb(0x3a6a4a));
      s.rect(560, 240, 18, 60, rgb(0x8a8aa0));
      s.rect(580, 256, 40, 44, rgb(0x9a9ab0));
      s.triangle(557, 240, 581, 240, 569, 222, rgb(0xb02030));
      hills(s, 640, 306, 6, rgb(0x5a9a4a), rgb(0x7ab85a), 3);
      groundStrip(s, 0, 0, 640, 384, 1);
      // A winding path from the creature's feet toward the horizon.
      for (int y = 300; y < 384; ++y) {
        float t = (y - 300) / 84.0f;
        int cx = int(330 + std::sin(t * 3.0f) * 40 * (1 - t) + t * -40);
        int half = int(4 + t * 40);
        for (int x = cx - half; x <= cx + half; ++x)
          s.put(x, y, (x + y) % 7 ? rgb(0xe8c890) : rgb(0xd0b070));
      }
      drawTileAt(s, 0, 21, 430, 320, 2);
      drawBlobAt(s, me, 1, 250, 192, 3);
      drawTextOutlined(s, "So the little blob set out to win them back.", Font::SansBold, 22, 320,
                       60, rgb(0x2a1408), rgb(0xfff6d0), 2);
      break;
    }
  }
  img.blitOpaque(s, ox, 0);
}

void endingScene(Image& img, int ox, int scene) {
  Image s(640, 480);
  BlobPalette me = playerPalette();
  const WorldLook& R = look(12);
  if (scene < 2) {  // the rival beaten in its den
    Image wall = backdropTile(12, 128, 120).scaledNearest(256, 240);
    tileBackdrop(s, wall, 256, 240);
    groundStrip(s, 10, 0, 640, 416, 1);
    Image puddle = rivalSheet(246).crop(96, 0, 32, 64);
    s.blit(puddle.scaledNearest(96, 192), 420, 224);
    drawBlobAt(s, me, scene == 0 ? 18 : 16, 160, 160, 4);
    for (int i = 0; i < 8; ++i)
      drawTileAt(s, 0, i % 2 ? 11 : 1, 300 + (i % 4) * 30, 340 + (i / 4) * 28, 1);
    drawTextOutlined(s, "The red twin is beaten, the hoard won back!", Font::SansBold, 22, 320, 60,
                     rgb(0xfff6d0), kInk, 2);
    (void)R;
  } else {  // the way home at sunset
    gradient(s, 0, 0, 640, 480, rgb(0x6a3a8a), rgb(0xffb070), 12);
    s.circle(320, 300, 60, rgb(0xffe0a0));
    hills(s, 640, 320, 26, rgb(0x3f6a3a), rgb(0x5a8a4a), 2);
    groundStrip(s, 0, 0, 640, 416, 1);
    drawBlobAt(s, me, 0, 260, 224, 3);
    for (int i = 0; i < 3; ++i) drawTileAt(s, 0, 1, 360 + i * 26, 270 - (i % 2) * 10, 1);
    drawTextOutlined(s, "...and the long way home. The End.", Font::SansBold, 24, 320, 60,
                     rgb(0xfff6d0), kInk, 2);
  }
  img.blitOpaque(s, ox, 0);
}

Image storyPictures(bool ending) {
  Image img(2048, 512, rgb(0x101018));
  for (int k = 0; k < 3; ++k) {
    if (ending)
      endingScene(img, k * 640, k);
    else
      introScene(img, k * 640, k);
  }
  return img;
}

}  // namespace

Image screenPicture(int id) {
  switch (id) {
    case 157:
      return titlePicture();
    case 184:
      return slotBackdrop();
    case 232:
      return storyPictures(false);
    default:
      return storyPictures(true);
  }
}

Image slotCells() {
  Image img(512, 512, rgb(0x101018));
  for (int k = 0; k < 15; ++k) {
    Image c(120, 100);
    int world = k <= 10 ? k : -1;
    if (world >= 0) {
      const WorldLook& L = look(world);
      Rgb band = world == 0 ? rgb(0x2a2a36) : shade(L.g0, 0.7f);
      if (world == 0) {
        // An empty slot: a plain dark card, so slots that reached a world stand out.
        c.fill(rgb(0x1c1c26));
        for (int x = 4; x < 116; x += 6) c.rect(x, 26, 3, 1, rgb(0x4a4a5a));
        for (int x = 4; x < 116; x += 6) c.rect(x, 92, 3, 1, rgb(0x4a4a5a));
      } else {
        // The world the slot reached, as its levels show it: backdrop, ground, door.
        static const int kTileW[11] = {128, 512, 640, 128, 64, 64, 384, 128, 64, 48, 384};
        static const int kTileH[11] = {128, 480, 480, 128, 64, 64, 384, 64, 64, 144, 384};
        Image back = backdropTile(world == 10 ? 6 : world, kTileW[world], kTileH[world]);
        for (int y = 0; y < 100; ++y)
          for (int x = 0; x < 120; ++x) c.put(x, y, back.get(x % back.w, (y + 40) % back.h));
        for (int x = 0; x < 120; x += 32)
          drawTileAt(c, world, tileValueFor(world, TileUse::Surface), x, 78, 1);
        int deco = tileValueFor(world, TileUse::Deco);
        if (deco) drawTileAt(c, world, deco, 56, 46, 1);
        drawTileAt(c, world, tileValueFor(world, TileUse::DoorTop), 86, 14, 1);
        drawTileAt(c, world, tileValueFor(world, TileUse::DoorBottom), 86, 46, 1);
      }
      c.rect(0, 0, 120, 22, band);
      c.rect(0, 22, 120, 1, world == 0 ? rgb(0x4a4a5a) : L.topLight);
      std::string name = world == 0 ? "Empty" : L.name;
      drawText(c, name, Font::SansBold, 16, 60 - textWidth(name, Font::SansBold, 16) / 2, 17,
               world == 0 ? rgb(0x9a9aae) : L.doorGlow, band);
      // Plate for the coin and lives counts the screen draws at (34..47, 51..74),
      // with icons as tall as the digits' rows allow.
      c.rect(14, 46, 38, 31, rgb(0x101018));
      c.frame(14, 46, 38, 31, rgb(0x8a8aa0));
      Image coin = tileCell(0, 1).crop(6, 5, 21, 22).scaledNearest(12, 12);
      c.blit(coin, 18, 49);
      Image head = blobFrame(0, playerPalette()).crop(2, 30, 28, 34).scaledNearest(12, 13);
      c.blit(head, 18, 62);
    } else {
      const char* names[4] = {"New game", "Erase", "Copy", "Back"};
      Rgb tones[4] = {rgb(0x2a7a4a), rgb(0x8a2a2a), rgb(0x2a5a9a), rgb(0x5a4a7a)};
      int i = k - 11;
      gradient(c, 0, 0, 120, 100, shade(tones[i], 1.3f), shade(tones[i], 0.7f), 6);
      c.frame(2, 2, 116, 96, shade(tones[i], 1.6f));
      drawTextOutlined(c, names[i], Font::SansBold, 17, 60, 86, rgb(0xfff6d0), kInk, 1);
      switch (i) {
        case 0:
          c.blit(blobFrame(16, playerPalette()), 44, 2);
          break;
        case 1:
          c.thickLine(40, 20, 80, 60, 5, rgb(0xffd0c0));
          c.thickLine(80, 20, 40, 60, 5, rgb(0xffd0c0));
          break;
        case 2:
          c.rect(34, 18, 30, 36, rgb(0xe0e8ff));
          c.frame(34, 18, 30, 36, kInk);
          c.rect(54, 28, 30, 36, rgb(0xffffff));
          c.frame(54, 28, 30, 36, kInk);
          break;
        default:
          c.triangle(34, 40, 60, 18, 60, 62, rgb(0xfff6d0));
          c.rect(60, 32, 26, 16, rgb(0xfff6d0));
          break;
      }
    }
    img.blitOpaque(c, (k % 3) * 120, (k / 3) * 100);
  }
  return img;
}

Image overlayPicture() {
  Image img(128, 128);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 120; ++x)
      if ((x + y) % 2 == 0) img.put(x, y, Rgb{0, 0, 0});
  for (int d = 0; d < 10; ++d) {
    Image c(6, 10);
    pixelDigit(c, d, 0, 0, 9, rgb(0xfff2a0), Rgb{255, 255, 255});
    // Drop shadow in the spare column and row keeps digits readable on any cell.
    Image shadow(6, 10);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 5; ++x)
        if (!c.clearAt(x, y)) shadow.put(x + 1, y + 1, Rgb{0, 0, 0});
    shadow.blit(c, 0, 0);
    img.blitOpaque(shadow, 6 * d, 100);
  }
  return img;
}

Image menuLabels() {
  Image img(512, 512);
  // Label numbers: 0/1 resume, 2/3 load game, 10/11 quit, 12/15 the display item in
  // window mode (it offers full screen), 13/14 in full-screen mode (it offers a window).
  struct Item {
    int label;
    const char* text;
    bool selected;
  };
  const Item items[] = {
      {0, "Resume", true},       {1, "Resume", false},       {2, "Load game", true},
      {3, "Load game", false},   {10, "Quit", true},         {11, "Quit", false},
      {12, "Full screen", true}, {15, "Full screen", false}, {13, "Windowed", true},
      {14, "Windowed", false},
  };
  for (const Item& it : items) {
    Image c(512, 32);
    Rgb plate = it.selected ? rgb(0xffd84a) : rgb(0x1c2238);
    Rgb rim = it.selected ? rgb(0xfff6c8) : rgb(0x4a5680);
    Rgb text = it.selected ? rgb(0x2a1408) : rgb(0xb8c4e8);
    int w = 260;
    for (int y = 1; y < 31; ++y)
      for (int x = 0; x < w; ++x) {
        int inset = (y < 4 || y > 27) ? 3 - std::min(y - 1, 30 - y) : 0;
        if (x >= inset && x < w - inset) c.put(x, y, plate);
      }
    for (int x = 3; x < w - 3; ++x) c.put(x, 1, rim);
    if (it.selected) {
      c.triangle(10, 8, 10, 24, 20, 16, rgb(0x2a1408));
    }
    drawText(c, it.text, Font::SansBold, 20, 30, 23, text, plate);
    img.blitOpaque(c, 0, it.label * 32);
  }
  return img;
}

}  // namespace assetgen

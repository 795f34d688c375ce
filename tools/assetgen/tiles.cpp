// Tile sheets: 128x512, cell value c at column c%4, row c/4. Each cell shows what the
// world's tile rule makes of that value: coins, doors, gates and their opening stages,
// checkpoints turning, slopes along the probe's diagonal, half blocks, one-way planks,
// spikes pointing where they hurt, lava and updraft cycles, the kicker.
//
// Solid cells (values the rule does not list) come in three looks so level sources can
// choose: value % 3 == 0 ground with a lit surface, 1 inner fill, 2 built block.
#include <cmath>

#include "gen.h"
#include "tools/levelc/world_tables.h"

namespace assetgen {

namespace {

enum class Role {
  Empty,
  Coin,
  Deco,
  Solid,
  Exit,
  Health,
  Checkpoint,
  Gate,
  SlopeUpRight,
  SlopeUpLeft,
  Half,
  OneWay,
  Spikes,
  Lava,
  Transformer,
  Updraft,
  UpdraftBase,
  Zap,
  Kicker,
  Floor,
  Belt,
  Blink,
  Fan,
  Edge
};

enum Dir { Up = 1, Right = 2, Down = 4, Left = 8 };

struct TileRole {
  Role role = Role::Solid;
  int a = 0;  // variant, frame, part or direction mask
  int b = 0;  // stage or extra flag
};

struct Gates {
  int t, m, b, cp;
};
const Gates kGates[10] = {{28, 32, 36, 16}, {28, 32, 36, 16}, {32, 36, 40, 28}, {36, 40, 44, 32},
                          {44, 48, 52, 32}, {20, 24, 28, 14}, {40, 44, 48, 28}, {8, 17, 13, 24},
                          {44, 48, 52, 39}, {44, 48, 52, 28}};

bool in(int v, std::initializer_list<int> list) {
  for (int x : list)
    if (x == v) return true;
  return false;
}

int indexIn(int v, std::initializer_list<int> list) {
  int i = 0;
  for (int x : list) {
    if (x == v) return i;
    ++i;
  }
  return -1;
}

// Which look a solid value gets: the level sources use 2 for the walkable surface and
// 5 for the ground below it (sword 18/19, rooftops 20/21, computer 6/12); any other
// solid value falls back to value % 3.
int solidLook(int world, int v) {
  switch (world) {
    case 5:
      if (v == 18) return 0;
      if (v == 19) return 1;
      break;
    case 6:
      if (v == 20) return 0;
      if (v == 21) return 1;
      break;
    case 8:
      if (v == 6) return 0;
      if (v == 12) return 1;
      break;
    default:
      break;
  }
  if (v == 2) return 0;
  if (v == 5) return 1;
  return v % 3;
}

TileRole storeRole(int world, int v) {
  if (v == 0) return {Role::Empty};
  if (v == 28 || v == 32) return {Role::Floor, v == 28 ? 0 : 1};
  if (v >= 37 && v <= 40) return {Role::Exit, 3 + (v - 37)};
  if (world == 11) {
    int k = indexIn(v, {28, 29, 54, 55, 56, 57});
    if (k > 0) return {Role::Belt, k};
    if (v == 42 || v == 43) return {Role::Blink, v - 42};
    k = indexIn(v, {34, 58, 60, 62});
    if (k >= 0) return {Role::Fan, k, 0};
    k = indexIn(v, {35, 59, 61, 63});
    if (k >= 0) return {Role::Fan, k, 1};
  }
  return {Role::Deco, v};
}

// Mirrors the world tables of the tile rules, as far as pictures need to know.
TileRole roleOf(int world, int v) {
  if (world >= 10) return storeRole(world, v);
  if (v == 0) return {Role::Empty};
  if (v == 1 || v == 11) return {Role::Coin, v == 1 ? 0 : 1};
  const Gates& g = kGates[world];
  if (v == g.t) return {Role::Gate, 0, 0};
  if (v == g.t + 1) return {Role::Gate, 0, 1};
  if (v == g.t + 2) return {Role::Gate, 0, 2};
  if (v == g.m) return {Role::Gate, 1, 0};
  if (v == g.m + 1) return {Role::Gate, 1, 1};
  if (v == g.b) return {Role::Gate, 2, 0};
  if (v == g.b + 1) return {Role::Gate, 2, 1};
  if (v == g.b + 2) return {Role::Gate, 2, 2};
  if (v >= g.cp && v <= g.cp + 3) return {Role::Checkpoint, v - g.cp};
  levelc::GroundTiles ground = levelc::groundTiles(world);
  int sides = levelc::groundPieceSides(ground, v);
  if (sides > 0) return {Role::Edge, sides};
  switch (world) {
    case 0:
      if (v == 3) return {Role::Exit, 0};
      if (v == 7) return {Role::Health};
      if (v == 20) return {Role::OneWay};
      if (v == 44) return {Role::SlopeUpRight};
      if (v == 43) return {Role::SlopeUpLeft};
      if (in(v, {15, 21, 22, 23, 25, 26, 27})) return {Role::Deco, v};
      break;
    case 1:
      if (v == 23 || v == 31) return {Role::Exit, v == 23 ? 1 : 2};
      if (v == 20) return {Role::Health};
      if (v == 27) return {Role::SlopeUpRight};
      if (v == 26) return {Role::SlopeUpLeft};
      if (in(v, {21, 22, 24, 25, 34, 35, 39, 40, 41, 42, 43, 44})) return {Role::Deco, v};
      break;
    case 2:
      if (v == 26 || v == 27) return {Role::Exit, v == 26 ? 1 : 2};
      if (v == 23) return {Role::Health};
      if (v == 39) return {Role::SlopeUpRight};
      if (v == 35) return {Role::SlopeUpLeft};
      if (in(v, {8, 9})) return {Role::Deco, v};
      break;
    case 3: {
      int k = indexIn(v, {4, 23, 24, 25, 26, 27});
      if (k >= 0) return {Role::Lava, k};
      if (v == 8 || v == 9) return {Role::Transformer, v - 8};
      if (v == 29 || v == 30) return {Role::Exit, v == 29 ? 1 : 2};
      if (v == 31) return {Role::Health};
      if (v == 43) return {Role::SlopeUpRight};
      if (v == 39) return {Role::SlopeUpLeft};
      break;
    }
    case 4:
      if (v == 30 || v == 42) return {Role::Exit, v == 30 ? 1 : 2};
      if (v == 31) return {Role::Health};
      if (v == 47) return {Role::SlopeUpRight};
      if (v == 43) return {Role::SlopeUpLeft};
      break;
    case 5:
      if (v == 6) return {Role::Health};
      if (v == 13) return {Role::Exit, 0};
      if (v == 27) return {Role::SlopeUpRight};
      if (v == 23) return {Role::SlopeUpLeft};
      if (v == 2 || v == 7) return {Role::Spikes, Up, v == 7};
      if (v == 3 || v == 8) return {Role::Spikes, Right, v == 8};
      if (v == 4 || v == 9) return {Role::Spikes, Down, v == 9};
      if (v == 5 || v == 10) return {Role::Spikes, Left, v == 10};
      if (v == 12) return {Role::Spikes, Up, 2};
      break;
    case 6:
      if (in(v, {4, 5, 6, 12, 13, 14, 15, 16, 17})) return {Role::Half, v};
      if (v == 7 || v == 27) return {Role::Health};
      if (v == 22 || v == 26) return {Role::Exit, v == 22 ? 1 : 2};
      if (in(v, {32, 33, 34})) return {Role::OneWay, v - 32};
      if (v == 53) return {Role::SlopeUpRight};
      if (v == 52) return {Role::SlopeUpLeft};
      if (in(v, {2, 3, 8, 9, 10, 18, 19, 23, 35, 36, 37, 38, 39})) return {Role::Deco, v};
      break;
    case 7:
      if (v == 19 || v == 21) return {Role::Exit, v == 19 ? 1 : 2};
      if (v == 23) return {Role::Health};
      if (v == 29) return {Role::SlopeUpRight};
      if (v == 28) return {Role::SlopeUpLeft};
      if (v == 30) return {Role::Kicker};
      break;
    case 8: {
      if (in(v, {2, 5, 7, 10, 15, 19})) return {Role::Zap, v};
      if (v == 3) return {Role::Spikes, Down, 1};
      if (v == 4) return {Role::Spikes, Up, 1};
      int k = indexIn(v, {8, 28, 30, 34});
      if (k >= 0) return {Role::Updraft, k, 0};
      k = indexIn(v, {9, 29, 31, 35});
      if (k >= 0) return {Role::Updraft, k, 1};
      if (v == 27) return {Role::UpdraftBase};
      if (v == 36 || v == 37) return {Role::Exit, v == 36 ? 1 : 2};
      if (v == 38) return {Role::Health};
      if (v == 47) return {Role::SlopeUpRight};
      if (v == 43) return {Role::SlopeUpLeft};
      if (in(v, {32, 33})) return {Role::Deco, v};
      break;
    }
    case 9:
      if (v == 26 || v == 27) return {Role::Exit, v == 26 ? 1 : 2};
      if (v == 23) return {Role::Health};
      if (v >= 32 && v <= 39) return {Role::Spikes, (v - 32) % 2 ? Left | Right : Up, 3};
      if (v == 40) return {Role::Spikes, Left | Right | Down, 1};
      if (v == 47) return {Role::SlopeUpRight};
      if (v == 43) return {Role::SlopeUpLeft};
      if (in(v, {3, 4, 8, 9, 24, 41, 42})) return {Role::Deco, v};
      break;
  }
  return {Role::Solid, solidLook(world, v)};
}

// ---------------------------------------------------------------------------
// Painters. Everything is drawn into a 32x32 cell that starts transparent.

// Ground texture: speckled mid tone, darker low down, tiles seamlessly.
void groundFill(Image& c, const WorldLook& L, int world, int x0, int y0, int x1, int y1,
                int variant) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float n = valueNoise(x / 6.0f, y / 6.0f, 0, world * 17 + variant) * 0.7f +
                noise01(x, y, world + 99) * 0.3f;
      Rgb col = n < 0.35f ? L.g1 : L.g2;
      if (n > 0.72f) col = L.g3;
      if (noise01(x, y, world * 3 + 5) > 0.93f) col = L.g0;
      c.put(x, y, col);
    }
}

void brickFill(Image& c, const WorldLook& L, int world, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      int row = y / 8, off = (row % 2) * 8;
      bool mortar = y % 8 == 7 || (x + off) % 16 == 15;
      Rgb col = mortar ? L.g0 : ((y % 8 == 0 || (x + off) % 16 == 0) ? L.g3 : L.g2);
      if (!mortar && noise01(x / 4, y / 4, world + 7) > 0.8f) col = L.g1;
      c.put(x, y, col);
    }
}

void topEdge(Image& c, const WorldLook& L, int world, int x0, int x1, int yTop, bool fancy) {
  for (int x = x0; x < x1; ++x) {
    c.put(x, yTop, L.topLight);
    c.put(x, yTop + 1, L.top);
    c.put(x, yTop + 2, L.top);
    if (fancy) {
      // Ragged underside: grass blades, moss, rim drips, by world.
      int drip = int(noise01(x, 3, world * 11) * 4);
      for (int k = 0; k < drip; ++k)
        c.put(x, yTop + 3 + k, k == drip - 1 ? shade(L.top, 0.7f) : L.top);
      if (world == 0 && x % 5 == 2) c.put(x, yTop - 1, L.top);  // grass tips above the edge
    }
  }
}

void planks(Image& c, const WorldLook& L, int world, bool vertical) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int along = vertical ? y : x, across = vertical ? x : y;
      int board = across / 8;
      bool seam = across % 8 == 7 || (along + board * 13) % 32 == 0;
      float grain = valueNoise(along / 10.0f, across * 0.9f, 0, world * 5 + board);
      Rgb col = seam ? L.g0 : (grain > 0.65f ? L.g3 : (grain < 0.3f ? L.g1 : L.g2));
      if (across % 8 == 0 && !seam) col = L.g3;
      c.put(x, y, col);
    }
}

void plates(Image& c, const WorldLook& L) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) c.put(x, y, (x + y) % 16 == 0 ? L.g1 : (y < 2 ? L.g3 : L.g2));
  c.frame(0, 0, 32, 32, L.g0);
  for (int p : {4, 27}) {
    c.put(p, 5, L.g3);
    c.put(p, 26, L.g3);
    c.put(p + 1, 6, L.g0);
    c.put(p + 1, 27, L.g0);
  }
}

void circuit(Image& c, const WorldLook& L, int seed) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) c.put(x, y, noise01(x, y, 61) > 0.9f ? L.g1 : L.g0);
  for (int y = 3; y < 32; y += 7)
    for (int x = 0; x < 32; ++x)
      if (noise01(x / 6, y + seed, 88) > 0.35f) c.put(x, y, L.g3);
  for (int x = 5; x < 32; x += 11)
    for (int y = 0; y < 32; ++y)
      if (noise01(x, y / 6 + seed, 89) > 0.45f) c.put(x, y, L.g2);
  c.rect(12, 12, 6, 6, L.g1);
  c.frame(12, 12, 6, 6, L.g3);
  c.put(14, 14, L.accent);
}

// Solid ground: 0 the walkable surface, 1 the ground beneath, 2 built blocks.
// Every solid look has a lit top edge; the surface has the strongest.
void solidTile(Image& c, const WorldLook& L, int world, int variant) {
  if (variant == 2) {
    brickFill(c, L, world, 0, 0, 32, 32);
    for (int x = 0; x < 32; ++x) c.put(x, 0, L.topLight);
    for (int y = 0; y < 32; ++y) c.put(31, y, L.g0);
    for (int x = 0; x < 32; ++x) c.put(x, 31, L.g0);
    return;
  }
  bool surface = variant == 0;
  switch (world) {
    case 1:  // branch wood on top, bark below
      planks(c, L, world, !surface);
      break;
    case 4:  // steel deck with a neon strip, hull plates below
      plates(c, L);
      if (!surface) break;
      for (int x = 2; x < 30; ++x) c.put(x, 5, (x / 4) % 2 ? L.accent : L.top);
      c.rect(12, 14, 8, 6, L.g1);
      c.rect(13, 15, 6, 4, rgb(0x101830));
      c.put(14, 16, L.top);
      c.put(17, 17, L.accent);
      break;
    case 5:  // castle stone
    case 6:  // roof edge over brick walls
      if (surface && world == 6) {
        groundFill(c, L, world, 0, 0, 32, 32, 0);
        for (int y = 0; y < 12; ++y)
          for (int x = 0; x < 32; ++x)
            c.put(x, y,
                  (x + (y / 4) * 4) % 8 == 0 || y % 4 == 3 ? L.g0 : (y % 4 == 0 ? L.g3 : L.g2));
      } else {
        brickFill(c, L, world, 0, 0, 32, 32);
      }
      break;
    case 7:  // floorboards above, stone wall below
      if (surface)
        planks(c, look(1), 1, false);
      else
        brickFill(c, L, world, 0, 0, 32, 32);
      break;
    case 8:
      circuit(c, L, variant);
      break;
    case 9:  // sand above, sandstone blocks below
      if (surface)
        groundFill(c, L, world, 0, 0, 32, 32, 0);
      else
        brickFill(c, L, world, 0, 0, 32, 32);
      break;
    default:
      groundFill(c, L, world, 0, 0, 32, 32, variant);
      break;
  }
  if (surface) {
    topEdge(c, L, world, 0, 32, 0, world != 4 && world != 5 && world != 7);
    c.erase(0, 0);
    c.erase(31, 0);
  } else {
    for (int x = 0; x < 32; ++x) c.put(x, 0, mix(c.get(x, 0), L.g3, 0.6f));  // faint lit edge
  }
  if (world == 3 && surface) {  // embers glow in the basalt's cracks
    for (int x = 3; x < 32; x += 9) c.line(x, 4, x + 2, 10, rgb(0xff7a1a));
  }
}

// A ground piece with some sides open (1 up, 2 right, 4 down, 8 left): the surface
// or fill look, a dark rim down each open side, the lit top wrapping round the
// upper corners, and open corners rounded off.
void groundEdge(Image& c, const WorldLook& L, int world, int sides) {
  bool up = sides & 1, right = sides & 2, down = sides & 4, left = sides & 8;
  solidTile(c, L, world, up ? 0 : 1);
  Rgb rim = shade(L.g0, 0.8f);
  for (int y = 0; y < 32; ++y) {
    bool lit = up && y < 5;  // the top edge curls over the corner
    if (left) {
      c.put(0, y, lit ? L.top : L.ink);
      c.put(1, y, lit ? L.topLight : rim);
    }
    if (right) {
      c.put(31, y, lit ? L.top : L.ink);
      c.put(30, y, lit ? L.top : rim);
    }
  }
  if (down)
    for (int x = 0; x < 32; ++x) {
      // A ragged underside: the ground crumbles a pixel or two.
      int lip = int(noise01(x / 3, 7, world * 13) * 3);
      for (int k = 0; k < lip; ++k) c.erase(x, 31 - k);
      c.put(x, 31 - lip, L.ink);
      c.put(x, 30 - lip, rim);
    }
  auto round = [&](int cx, int cy, int dx, int dy) {
    c.erase(cx, cy);
    c.erase(cx + dx, cy);
    c.erase(cx, cy + dy);
    c.put(cx + dx, cy + dy, up && cy == 0 ? L.topLight : L.ink);
  };
  if (up && left) round(0, 0, 1, 1);
  if (up && right) round(31, 0, -1, 1);
  if (down && left) round(0, 31, 1, -1);
  if (down && right) round(31, 31, -1, -1);
}

void decoBackground(Image& c, const WorldLook& L, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) c.put(x, y, ((x / 4 + y / 4) % 5 == 0) ? L.deco1 : L.deco0);
}

void plant(Image& c, Rgb dark, Rgb light, int baseX, int height, int seed) {
  for (int i = 0; i < 5; ++i) {
    float ang = -1.2f + i * 0.6f + (noise01(i, seed, 3) - 0.5f) * 0.3f;
    float len = height * (0.6f + 0.4f * noise01(i, seed, 4));
    c.thickLine(baseX, 31, baseX + std::sin(ang) * len * 0.6f, 31 - std::cos(ang) * len, 1.0f,
                i % 2 ? dark : light);
  }
}

void coin(Image& c, int frame, Rgb ink) {
  // Two spin frames: a face-on coin and an edge-turned one.
  Rgb dark = rgb(0xb07810), mid = rgb(0xf2c230), light = rgb(0xfff2a0);
  if (frame == 0) {
    c.shadedEllipse(16, 16, 9, 10, dark, mid, light);
    c.ellipse(16, 16, 5, 6, dark);
    c.ellipse(16, 16, 4, 5, mid);
    c.rect(15, 12, 2, 8, light);
  } else {
    c.shadedEllipse(16, 16, 4, 10, dark, mid, light);
    c.rect(16, 8, 1, 16, light);
  }
  // A dark outline reads on light backdrops, a pale ring around it on dark ones and
  // among lit windows.
  c.outline(ink);
  c.outline(rgb(0xfff4c8));
  c.put(5, 6, Rgb{255, 255, 255});  // sparkle
  c.put(6, 5, Rgb{255, 255, 255});
  c.put(26, 25, Rgb{255, 255, 220});
}

void health(Image& c, int world, Rgb ink) {
  // A heart pickup; worlds give it a little stand of their own.
  Rgb dark = rgb(0xa01830), mid = rgb(0xe83a50), light = rgb(0xff9aa8);
  if (world == 8) {
    dark = rgb(0x1a8a4a);
    mid = rgb(0x3cff6a);
    light = rgb(0xd0ffd8);
  }
  c.shadedEllipse(12, 13, 6, 6, dark, mid, light);
  c.shadedEllipse(20, 13, 6, 6, dark, mid, light);
  c.triangle(6, 15, 26, 15, 16, 27, mid);
  c.triangle(16, 27, 26, 15, 22, 18, dark);
  c.put(10, 10, Rgb{255, 255, 255});
  c.put(11, 10, Rgb{255, 255, 255});
  c.outline(ink);
}

void door(Image& c, const WorldLook& L, int part) {
  // part 0: a one-value door that stacks into a tall doorway; 1 the arched top of a
  // two-value door; 2 its bottom; 3..6 the store's double door.
  // The brightest door-shaped thing in the world: glowing doorway, lit frame.
  Rgb glow = L.doorGlow, glow2 = shade(L.doorGlow, 0.85f), frame = L.doorFrame;
  Rgb frameLight = shade(frame, 1.35f);
  auto column = [&](int yTop, int yBot) {
    c.rect(2, yTop, 4, yBot - yTop, frame);
    c.rect(26, yTop, 4, yBot - yTop, frame);
    c.rect(2, yTop, 1, yBot - yTop, frameLight);
    c.rect(26, yTop, 1, yBot - yTop, frameLight);
    for (int y = yTop; y < yBot; ++y)
      for (int x = 6; x < 26; ++x)
        c.put(x, y, ((x + y) % 7 == 0) ? Rgb{255, 255, 255} : (x < 10 ? glow2 : glow));
  };
  if (part == 0) {
    // A one-value door is stacked in the map, so it tiles upward into a tall doorway.
    column(0, 32);
    c.rect(19, 15, 3, 3, frame);
    c.triangle(12, 9, 20, 9, 16, 4, Rgb{255, 255, 255});  // "up" marker
  } else if (part == 1) {
    column(14, 32);
    c.ellipse(16, 15, 14, 13, frame);
    c.ellipse(16, 15, 10, 10, glow);
    c.rect(6, 15, 20, 17, glow);
    c.rect(14, 6, 4, 3, frameLight);  // keystone
    for (int x = 10; x < 22; x += 3) c.put(x, 18, Rgb{255, 255, 255});
  } else if (part == 2) {
    column(0, 32);
    c.rect(19, 12, 3, 3, frame);  // handle
    c.rect(0, 30, 32, 2, frame);  // threshold
  } else {
    // Store's big double door: 37 top-left, 38 top-right, 39 bottom-left, 40 bottom-right.
    int q = part - 3;
    bool left = q % 2 == 0, top = q < 2;
    c.rect(0, 0, 32, 32, glow);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if ((x + y) % 9 == 0) c.put(x, y, Rgb{255, 255, 255});
    if (left) {
      c.rect(0, 0, 4, 32, frame);
      c.rect(0, 0, 1, 32, frameLight);
    } else {
      c.rect(28, 0, 4, 32, frame);
      c.rect(31, 0, 1, 32, shade(frame, 0.7f));
    }
    if (top) c.rect(0, 0, 32, 4, frame);
    if (!top) c.rect(0, 28, 32, 4, frame);
    c.rect(left ? 30 : 0, 0, 2, 32, frame);  // the two leaves meet in the middle
    if (top) {
      c.rect(left ? 10 : 0, 8, 22, 10, L.accent);
      c.rect(left ? 12 : 2, 11, 18, 1, Rgb{255, 255, 255});
    } else {
      c.rect(left ? 26 : 3, 6, 3, 6, frame);
    }
  }
}

// The thing a checkpoint turns: drawn face-on into a 20x16 picture.
Image checkpointHead(int world, const WorldLook& L, bool back) {
  Image h(20, 16);
  Rgb a = back ? shade(L.accent, 0.65f) : L.accent, light = shade(L.accent, 1.35f);
  switch (world) {
    case 1:
    case 7: {  // lantern: glass box with a flame (green in the haunted house)
      Rgb flame = world == 7 ? rgb(0x7dff9a) : rgb(0xffc040);
      h.rect(3, 2, 14, 13, rgb(0x3a2a1a));
      h.rect(5, 4, 10, 9, back ? rgb(0x5a4a3a) : rgb(0xfff0b0));
      if (!back) h.ellipse(10, 9, 2.5f, 3.5f, flame);
      h.rect(6, 0, 8, 2, rgb(0x3a2a1a));
      break;
    }
    case 2:  // scallop shell
      h.ellipse(10, 9, 9, 7, a);
      for (int k = 0; k < 5; ++k) h.line(10, 15, 2 + k * 4, 4, back ? shade(a, 0.8f) : light);
      h.rect(7, 13, 6, 3, shade(a, 0.8f));
      break;
    case 4:  // beacon dish with a light
      h.ellipse(10, 8, 9, 7, rgb(0xc8d0e0));
      h.ellipse(10, 8, 6, 4, back ? rgb(0x8a90a0) : rgb(0xe8f0ff));
      if (!back) h.circle(10, 8, 2, L.accent);
      break;
    case 5:  // hanging banner
      h.rect(2, 0, 16, 11, a);
      h.triangle(2, 11, 18, 11, 10, 16, a);
      h.rect(2, 0, 16, 2, light);
      if (!back) h.rect(9, 4, 2, 6, rgb(0xffd040));
      break;
    default:  // flag
      for (int x = 0; x < 18; ++x) {
        int wave = int(std::sin(x * 0.5f) * 1.5f);
        for (int y = 2; y < 12; ++y) h.put(x, y + wave, y < 5 ? light : a);
      }
      break;
  }
  return h;
}

void checkpoint(Image& c, const WorldLook& L, int world, int step) {
  // Turning on its pole: face-on, three-quarter, edge-on, back (then face-on again).
  Rgb pole = rgb(0x6a5a48), poleLight = rgb(0xc0b090);
  c.rect(8, 3, 2, 29, pole);
  c.rect(8, 3, 1, 29, poleLight);
  c.rect(6, 29, 6, 3, pole);
  c.circle(9, 2.5f, 2, rgb(0xffe27a));
  const float widths[4] = {1.0f, 0.6f, 0.12f, 0.6f};
  Image head = checkpointHead(world, L, step == 3);
  int w = std::max(2, int(20 * widths[step] + 0.5f));
  Image squeezed = head.scaledNearest(w, 16);
  // Flags fly from the pole; round things turn about it.
  bool flag = !(world == 1 || world == 7 || world == 2 || world == 4);
  c.blit(squeezed, flag ? 10 : 9 - w / 2 + 1, 4);
  c.outline(L.ink);
}

void gate(Image& c, const WorldLook& L, int world, int part, int stage) {
  // Barred gate: closed bars (stage 0), bars drawn apart (1), a free stub (2).
  Rgb bar = rgb(0x8a8f99), barLight = rgb(0xdfe4ee), barDark = rgb(0x4a4e58);
  if (L.name[0] == 'C') {
    bar = rgb(0x2a9a5a);
    barLight = rgb(0x9affc0);
    barDark = rgb(0x0a3a1a);
  }
  Rgb beam = L.doorFrame, beamLight = shade(L.doorFrame, 1.4f);
  if (stage == 2) {  // stub left after opening: top stub hangs, bottom stub stands
    int y = part == 0 ? 0 : 26;
    c.rect(0, y, 32, 6, beam);
    c.rect(0, y, 32, 1, beamLight);
    for (int x = 3; x < 32; x += 7) c.rect(x, part == 0 ? 6 : 22, 3, 4, bar);
    if (part == 0 && world == 5) {  // the opened top carries the hall's banner
      c.rect(9, 6, 14, 20, L.accent);
      c.rect(9, 6, 14, 2, shade(L.accent, 1.4f));
      c.triangle(9, 26, 23, 26, 16, 31, L.accent);
      c.rect(15, 12, 2, 8, rgb(0xffd040));
    }
    c.outline(L.ink);
    if (part == 0 && world == 7) {  // and in the haunted house, a cobweb
      Rgb web = rgb(0xb8b0c8);
      c.line(0, 6, 16, 22, web);
      c.line(31, 6, 16, 22, web);
      c.line(16, 6, 16, 22, web);
      c.line(6, 12, 26, 12, web);
      c.line(10, 16, 22, 16, web);
    }
    return;
  }
  int gap = stage == 1 ? 8 : 0;  // opening: bars slide apart from the middle
  for (int i = 0; i < 4; ++i) {
    int x = 3 + i * 7 + (i < 2 ? -gap / 2 : gap / 2);
    int y0 = 0, y1 = 32;
    if (stage == 1 && part == 1) {
      y0 = 4;
      y1 = 28;
    }
    c.rect(x, y0, 4, y1 - y0, bar);
    c.rect(x, y0, 1, y1 - y0, barLight);
    c.rect(x + 3, y0, 1, y1 - y0, barDark);
    if (part == 2 && stage == 0) c.triangle(x - 1, 28, x + 5, 28, x + 2, 32, barLight);
  }
  if (part == 0) {
    c.rect(0, 0, 32, 7, beam);
    c.rect(0, 0, 32, 2, beamLight);
    c.rect(14, 2, 4, 4, rgb(0xffd040));  // lock
  }
  if (part == 1) c.rect(0, 14, 32, 3, beam);
  if (part == 2) c.rect(0, 29, 32, 3, beam);
  c.outline(L.ink);
}

// Slope code 13 is free where fx + fy < 40: solid below the line rising to the right.
void slope(Image& c, const WorldLook& L, int world, bool upRight) {
  groundFill(c, L, world, 0, 0, 32, 32, 2);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      bool free = upRight ? (x + y < 40) : ((32 - x) + y < 40);
      if (free) c.erase(x, y);
    }
  // Lit surface along the diagonal.
  for (int x = 0; x < 32; ++x) {
    int ys = upRight ? 40 - x : 8 + x;
    for (int k = 0; k < 3; ++k)
      if (ys + k < 32) c.put(x, ys + k, k == 0 ? L.topLight : L.top);
  }
}

void halfBlock(Image& c, const WorldLook& L, int world, int variant) {
  // Solid in its top 16 rows: a roof slab, tiles in rows.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      int row = y / 5, off = (row % 2) * 4;
      Rgb col = ((x + off) % 8 == 7 || y % 5 == 4) ? L.g0 : (y % 5 == 0 ? L.g3 : L.g2);
      if (variant % 2)
        col = ((x + off) % 8 == 7 || y % 5 == 4) ? shade(L.deco0, 0.6f)
                                                 : (y % 5 == 0 ? L.topLight : L.top);
      c.put(x, y, col);
    }
  for (int x = 0; x < 32; ++x) c.put(x, 0, L.topLight);
  (void)world;
}

void oneWay(Image& c, const WorldLook& L, int world, int variant) {
  // Only the top two rows hold, so they are the brightest: a pale lip over a thin
  // body and a dark underside, clear against any backdrop.
  Rgb lip = rgb(0xfff0b8), ink = L.ink;
  if (world == 6) {  // a striped shop awning with a scalloped hem
    Rgb red = rgb(0xd0443a), cream = rgb(0xeadcbc);
    for (int x = 0; x < 32; ++x) {
      c.put(x, 0, lip);
      c.put(x, 1, shade(lip, 0.9f));
      int hem = 5 + ((x % 8) < 4 ? 1 : 0) + ((x % 8) == 2 ? 1 : 0);
      for (int y = 2; y < hem; ++y) c.put(x, y, (x / 4) % 2 ? cream : red);
      c.put(x, hem, ink);
    }
    if (variant != 1) c.line(variant == 0 ? 3 : 28, 7, variant == 0 ? 6 : 25, 9, ink);
    return;
  }
  Rgb wood = L.doorFrame, woodLight = shade(L.doorFrame, 1.5f), woodDark = shade(L.doorFrame, 0.6f);
  c.rect(0, 0, 32, 1, lip);
  c.rect(0, 1, 32, 1, woodLight);
  c.rect(0, 2, 32, 3, wood);
  c.rect(0, 5, 32, 1, ink);
  if (variant != 1) {
    c.line(4, 6, 8, 9, woodDark);
    c.line(27, 6, 23, 9, woodDark);
  }
  for (int x = 5; x < 32; x += 9) c.put(x, 3, woodDark);
}

void spikes(Image& c, const WorldLook& L, int world, int dirs, int flavour) {
  // flavour 0: spikes on a solid block; 1: block whose named sides are spiked (hazard
  // from those sides only); 2: floor spikes with nothing behind (free otherwise);
  // 3: desert thorns (all around hurt).
  // Every hazard is warm: red-orange blades with a hot tip, so they never pass for
  // the grey stone or green plants around them. The desert's cacti keep green
  // bodies, but their thorns are hazard red.
  Rgb blade = rgb(0xe8563a), bladeDark = rgb(0x96241a), tip = rgb(0xffe08a);
  Rgb cactus = rgb(0x6aa048), cactusDark = rgb(0x2f5a22);
  bool block = flavour != 2 && flavour != 3;
  if (world == 9 && flavour == 3 && (dirs & Up)) block = false;
  if (block) {
    if (world == 9 && flavour == 1) {  // cactus block: safe flat top, thorny elsewhere
      for (int y = 2; y < 32; ++y)
        for (int x = 3; x < 29; ++x) c.put(x, y, (x % 6 == 1) ? cactusDark : cactus);
      c.rect(3, 2, 26, 2, rgb(0xa8e070));
    } else {
      for (int y = 6; y < 26; ++y)
        for (int x = 6; x < 26; ++x) c.put(x, y, (x + y) % 6 == 0 ? L.g1 : L.g2);
      c.frame(6, 6, 20, 20, L.g0);
      for (int x = 7; x < 25; ++x) c.put(x, 7, L.g3);
    }
  }
  auto spikeRow = [&](int d) {
    for (int i = 0; i < 4; ++i) {
      float a = 2 + i * 7.5f, b = a + 7;
      switch (d) {
        case Up:
          c.triangle(a, block ? 7 : 31, b, block ? 7 : 31, (a + b) / 2, block ? 0 : 14, blade);
          c.triangle((a + b) / 2, block ? 0 : 14, b, block ? 7 : 31, (a + b) / 2 + 1,
                     block ? 7 : 31, bladeDark);
          c.put(int((a + b) / 2), block ? 0 : 14, tip);
          break;
        case Down:
          c.triangle(a, 25, b, 25, (a + b) / 2, 31, blade);
          c.put(int((a + b) / 2), 31, tip);
          break;
        case Left:
          c.triangle(7, a, 7, b, 0, (a + b) / 2, blade);
          c.put(0, int((a + b) / 2), tip);
          break;
        case Right:
          c.triangle(25, a, 25, b, 31, (a + b) / 2, blade);
          c.put(31, int((a + b) / 2), tip);
          break;
      }
    }
  };
  if (world == 9 && flavour == 3 && !(dirs & Up)) {  // tall cactus with side thorns
    for (int y = 0; y < 32; ++y)
      for (int x = 9; x < 23; ++x) c.put(x, y, (x % 4 == 1) ? cactusDark : cactus);
    for (int y = 3; y < 32; y += 6) {
      c.line(3, y, 8, y + 1, blade);
      c.line(23, y + 1, 28, y, blade);
      c.put(3, y, tip);
      c.put(28, y, tip);
    }
    c.outline(L.ink);
    return;
  }
  for (int d : {Up, Right, Down, Left})
    if (dirs & d) spikeRow(d);
  c.outline(L.ink);
}

void lava(Image& c, int phase) {
  // Six frames of one flowing surface: each is the next step of the same wave. The
  // flow repeats every 32 pixels both ways and the cell is opaque, so a lake of many
  // cells shows no seam between rows or columns; the wave crest rolls through it.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float t = phase / 6.0f;
      float n = valueNoise((x + phase * 5.333f) / 8.0f, y / 8.0f, 4, 31) * 0.6f +
                0.4f * (0.5f + 0.5f * std::sin((x / 32.0f + t + y / 32.0f) * 6.2832f * 2));
      Rgb col = n > 0.72f
                    ? rgb(0xffe07a)
                    : (n > 0.52f ? rgb(0xffa030) : (n > 0.3f ? rgb(0xe8501a) : rgb(0xa02410)));
      int surface = 3 + int(2 * std::sin((x / 32.0f + t) * 6.2832f));
      if (y < surface) col = mix(col, rgb(0x7a1a0e), 0.45f);
      if (y == surface) col = rgb(0xffc060);
      c.put(x, y, col);
    }
  // An ember rising with the cycle.
  int ey = 2 - phase % 3;
  c.put((phase * 11) % 32, ey + 1, rgb(0xffe6a0));
}

void transformer(Image& c, int frame, Rgb ink) {
  // A glowing crystal that pulses between two frames.
  Rgb dark = rgb(0x8a3ad0), mid = rgb(0xc27aff), light = rgb(0xf4d8ff);
  if (frame) {
    dark = rgb(0xb050ff);
    mid = rgb(0xe4b0ff);
    light = Rgb{255, 255, 255};
  }
  c.quad(16, 2, 25, 14, 16, 29, 7, 14, mid);
  c.triangle(16, 2, 16, 29, 25, 14, dark);
  c.triangle(16, 2, 7, 14, 12, 13, light);
  c.outline(ink);
  if (frame) {
    for (int k : {3, 28}) {
      c.put(k, 8, light);
      c.put(k, 20, light);
    }
  }
}

void updraft(Image& c, const WorldLook& L, int phase, int lane) {
  // Rising chevrons 16 pixels apart; each of the four frames lifts them by 4 pixels,
  // so cycling the ring makes a column of air flow upward without a jump.
  for (int k = 0; k < 2; ++k) {
    int y = (k * 16 - phase * 4 + 64 + lane * 8) % 32;
    for (int i = 0; i < 6; ++i)
      for (int w = 0; w < 2; ++w) {
        Rgb col = w == 0 ? L.top : shade(L.top, 0.6f);
        c.put(10 + i, (y + 5 - i + w + 32) % 32, col);
        c.put(21 - i, (y + 5 - i + w + 32) % 32, col);
      }
  }
  for (int y = 0; y < 32; ++y) {
    if ((y + phase * 4 + lane * 8) % 16 < 2) {
      c.put(4, y, L.topLight);
      c.put(27, y, L.topLight);
    }
  }
}

void zap(Image& c, const WorldLook& L, int v) {
  // Live current: passable but it hurts. A jagged bolt between two emitters, in
  // the warm hazard colours with a hot core and a dark edge, so it reads as danger
  // against the green board.
  Rgb bolt = rgb(0xe8563a), core = rgb(0xffe08a);
  int x = 16;
  Rng r(uint64_t(v) * 31 + 7);
  for (int y = 0; y < 32; y += 4) {
    int nx = 10 + r.range(0, 12);
    c.thickLine(x, y, nx, y + 4, 1.2f, bolt);
    c.line(x, y, nx, y + 4, core);
    x = nx;
  }
  c.outline(rgb(0x3a0a06));
  c.rect(12, 0, 8, 2, L.g2);
  c.rect(12, 30, 8, 2, L.g2);
}

void kicker(Image& c, const WorldLook& L) {
  // A springy catapult plate on a block: solid, and it kicks balloons loose.
  groundFill(c, L, 7, 0, 12, 32, 32, 3);
  c.rect(0, 12, 32, 1, L.topLight);
  c.rect(2, 2, 28, 4, L.accent);
  c.rect(2, 2, 28, 1, Rgb{230, 255, 235});
  for (int x = 4; x < 30; x += 6) c.line(x, 6, x + 3, 11, rgb(0xb0b0b8));
  c.outline(L.ink);
}

// Free decorations, darker and lower in contrast than anything solid.
// A teaching sign: a board on a post carrying a key cap with the key to press
// (5x5 glyph rows, drawn doubled) or, for booths, a small picture of the form.
void signBoard(Image& c, const WorldLook& L) {
  Rgb wood = L.doorFrame, post = shade(L.doorFrame, 0.7f);
  c.rect(14, 20, 4, 12, post);
  c.rect(2, 1, 28, 21, wood);
  c.rect(3, 2, 26, 1, shade(wood, 1.5f));
  c.rect(2, 21, 28, 1, shade(wood, 0.55f));
}

void keySign(Image& c, const WorldLook& L, const char* const glyph[5]) {
  signBoard(c, L);
  Rgb cap = rgb(0xf2eee2), capShade = rgb(0xb8b2a4), letter = rgb(0x1a1a22);
  c.rect(8, 4, 16, 15, capShade);  // key cap with its lower lip
  c.rect(8, 4, 16, 13, cap);
  for (int gy = 0; gy < 5; ++gy)
    for (int gx = 0; gx < 5; ++gx)
      if (glyph[gy][gx] == '1') c.rect(11 + gx * 2, 6 + gy * 2, 2, 2, letter);
  c.outline(L.ink);
}

const char* const kGlyphZ[5] = {"11111", "00010", "00100", "01000", "11111"};
const char* const kGlyphX[5] = {"10001", "01010", "00100", "01010", "10001"};
const char* const kGlyphUp[5] = {"00100", "01110", "10101", "00100", "00100"};

// A booth sign: the form the booth gives, drawn small on the board.
void boothSign(Image& c, const WorldLook& L, int form) {
  signBoard(c, L);
  Rgb body = rgb(0x3ec8a0), light = rgb(0x9af0d0), ink = rgb(0x101018);
  c.rect(6, 3, 20, 17, rgb(0xe8f4ee));
  switch (form) {
    case 0:  // spring: the blob on a coil
      c.shadedEllipse(16, 8, 6, 4, shade(body, 0.7f), body, light);
      for (int y = 12; y < 19; y += 2) c.rect(12, y, 9, 1, rgb(0x6a7080));
      break;
    case 1:  // ball: a striped ball
      c.shadedEllipse(16, 12, 7, 7, rgb(0xa03020), rgb(0xe05a3a), rgb(0xffb090));
      c.rect(9, 11, 15, 2, rgb(0xfff0d0));
      break;
    default:  // back to the base form: the blob itself
      c.shadedEllipse(16, 13, 7, 6, shade(body, 0.7f), body, light);
      c.rect(17, 10, 2, 3, Rgb{255, 255, 255});
      c.put(18, 11, ink);
      break;
  }
  c.outline(L.ink);
}

// Scenery and signs the level sources name, by world and value; false when the
// value has no named look.
bool namedScenery(Image& c, const WorldLook& L, int world, int v) {
  Rgb leaf = L.top, leafDark = shade(L.top, 0.65f);
  levelc::SignTiles signs = levelc::signTiles(world);
  if (v == signs.keyZ || v == signs.keyUp) {  // Z opens the gate ahead; Up at the door
    keySign(c, L, v == signs.keyZ ? kGlyphZ : kGlyphUp);
    return true;
  }
  switch (world * 100 + v) {
    case 125:  // tree: X changes back to the form before
      keySign(c, L, kGlyphX);
      return true;
    case 134:  // tree: the spring booth ahead
      boothSign(c, L, 0);
      return true;
    case 135:  // tree: the booth back to the base form
      boothSign(c, L, 3);
      return true;
    case 15:  // dirt: wild flowers
      plant(c, leafDark, leaf, 10, 10, v);
      plant(c, leafDark, leaf, 22, 8, v + 1);
      for (int i = 0; i < 3; ++i) {
        int fx = 7 + i * 8, fy = 20 + (i % 2) * 4;
        c.circle(float(fx), float(fy), 2.5f, i == 1 ? rgb(0xf0e0ff) : rgb(0xe86a8a));
        c.put(fx, fy, rgb(0xffe27a));
      }
      break;
    case 25:  // dirt: a round bush
    case 139:
      c.shadedEllipse(16, 24, 14, 8, leafDark, shade(L.top, 0.8f), leaf);
      c.shadedEllipse(10, 21, 7, 6, leafDark, shade(L.top, 0.8f), leaf);
      c.shadedEllipse(22, 20, 7, 6, leafDark, shade(L.top, 0.8f), shade(L.topLight, 0.9f));
      break;
    case 26:  // dirt: a mossy stone
    case 941:
      c.shadedEllipse(16, 25, 12, 7, shade(L.g1, 0.9f), L.g2, L.g3);
      c.rect(8, 19, 10, 2, leaf);
      break;
    case 27:  // dirt: a bit of fence
      c.rect(0, 16, 32, 3, L.doorFrame);
      c.rect(0, 24, 32, 3, L.doorFrame);
      c.rect(0, 16, 32, 1, shade(L.doorFrame, 1.5f));
      for (int x : {4, 24}) {
        c.rect(x, 11, 4, 21, L.doorFrame);
        c.rect(x, 11, 1, 21, shade(L.doorFrame, 1.5f));
      }
      break;
    case 140:  // tree: a red mushroom
    case 942:  // desert: a dry tuft
      if (world == 1) {
        c.rect(14, 22, 4, 10, rgb(0xe8dcc0));
        c.shadedEllipse(16, 21, 9, 5, rgb(0x8a1e1e), rgb(0xc83a30), rgb(0xff8a70));
        c.put(12, 19, Rgb{255, 255, 255});
        c.put(19, 20, Rgb{255, 255, 255});
      } else {
        plant(c, rgb(0x8a7a3a), rgb(0xc8b060), 16, 12, v);
      }
      break;
    case 141:  // tree: a hanging lantern
      c.rect(15, 0, 2, 10, rgb(0x3a2a1a));
      c.rect(11, 10, 10, 12, rgb(0x5a3a1c));
      c.rect(13, 12, 6, 8, rgb(0xffd060));
      c.rect(14, 13, 2, 4, rgb(0xfff4c0));
      break;
    case 143:  // tree: a bird's nest with eggs
      c.ellipse(16, 26, 12, 5, rgb(0x6a4a24));
      for (int x = 6; x < 27; x += 3) c.line(x, 22, x + 3, 30, rgb(0x8a6a3a));
      c.circle(12, 22, 3, rgb(0xd8f0f4));
      c.circle(19, 21, 3, rgb(0xc8e4ee));
      break;
    case 144:  // tree: ferns
      plant(c, leafDark, leaf, 8, 16, v);
      plant(c, leafDark, shade(L.topLight, 0.8f), 20, 20, v + 3);
      break;
    case 209:  // water: a branching coral with a shell at its foot
      c.thickLine(16, 31, 16, 12, 2, rgb(0xd8604a));
      c.thickLine(16, 22, 8, 12, 1.5f, rgb(0xd8604a));
      c.thickLine(16, 18, 24, 8, 1.5f, rgb(0xff9a7a));
      c.thickLine(8, 12, 6, 6, 1.2f, rgb(0xff9a7a));
      c.shadedEllipse(25, 28, 5, 3, rgb(0xb88a6a), rgb(0xe8c8a0), rgb(0xfff0d8));
      break;
    case 608:  // rooftops: a chimney stack
      c.rect(8, 8, 16, 24, rgb(0x7a3a2a));
      brickFill(c, L, 6, 9, 9, 23, 32);
      c.rect(6, 5, 20, 4, L.g0);
      c.rect(6, 5, 20, 1, L.g3);
      break;
    case 609:  // rooftops: a television aerial
      c.rect(15, 4, 2, 28, L.g1);
      c.rect(7, 8, 18, 2, L.g1);
      c.rect(10, 14, 12, 2, L.g1);
      c.rect(12, 20, 8, 2, L.g1);
      break;
    case 610:  // rooftops: washing on a line
      c.line(0, 8, 31, 11, rgb(0x8a8a9a));
      c.rect(4, 9, 7, 9, rgb(0xe8e0d0));
      c.rect(14, 10, 6, 7, rgb(0x6a8ac8));
      c.rect(23, 11, 6, 10, rgb(0xc85a5a));
      break;
    case 618:  // rooftops: a potted shrub
      c.rect(10, 22, 12, 10, rgb(0xa8583a));
      c.rect(9, 22, 14, 2, rgb(0xc8704a));
      c.shadedEllipse(16, 16, 9, 8, rgb(0x1e4a2a), rgb(0x2e6a3a), rgb(0x4a8a4a));
      break;
    case 619:  // rooftops: a water tank on legs
      c.rect(6, 4, 20, 18, rgb(0x6a4a30));
      for (int y = 6; y < 22; y += 5) c.rect(6, y, 20, 1, rgb(0x4a3220));
      c.rect(6, 4, 20, 1, rgb(0x8a6a48));
      c.rect(8, 22, 2, 10, L.g1);
      c.rect(22, 22, 2, 10, L.g1);
      break;
    case 908:  // desert: a small barrel cactus (free: it does not hurt)
      c.shadedEllipse(16, 25, 8, 7, rgb(0x2f5a22), rgb(0x4a8a3a), rgb(0x7ab85a));
      c.circle(16, 18, 2, rgb(0xff8ab0));
      break;
    case 909:  // desert: a half-buried pot
      c.shadedEllipse(16, 26, 9, 6, rgb(0x8a4a22), rgb(0xb86a3a), rgb(0xe09a60));
      c.rect(11, 19, 10, 3, rgb(0x8a4a22));
      break;
    default:
      return false;
  }
  c.outline(shade(L.deco0, 0.6f));
  return true;
}

void deco(Image& c, const WorldLook& L, int world, int v) {
  if (namedScenery(c, L, world, v)) return;
  int kind = int(hash3(v, world, 5) % 6);
  // Values the level sources name as scenery get the look they ask for.
  if (world == 0 && v == 21) kind = 3;               // signpost
  if (world == 1 && v == 21) kind = 0;               // leaves
  if (world == 2 && v == 8) kind = 0;                // kelp
  if (world == 9 && v == 24) kind = 1;               // bones
  if (world == 6 && v == 35) kind = 2;               // lit window
  if (world == 8 && (v == 32 || v == 33)) kind = 6;  // bobber tube
  Rgb d0 = L.deco0, d1 = L.deco1;
  switch (world) {
    case 0:
      if (kind == 0)
        plant(c, shade(L.top, 0.7f), L.top, 16, 12, v);
      else if (kind == 1) {
        plant(c, shade(L.top, 0.7f), L.top, 12, 10, v);
        c.circle(20, 22, 3, rgb(0xe86a8a));
        c.put(20, 22, rgb(0xffe27a));
      } else if (kind == 2) {
        c.shadedEllipse(16, 24, 13, 9, shade(L.top, 0.5f), shade(L.top, 0.7f), shade(L.top, 0.9f));
      } else if (kind == 3) {
        c.rect(14, 12, 4, 20, d1);
        c.rect(4, 8, 24, 10, L.doorFrame);
        c.rect(5, 9, 22, 1, shade(L.doorFrame, 1.4f));
        c.triangle(22, 10, 26, 13, 22, 16, shade(L.doorFrame, 0.6f));
      } else if (kind == 4) {
        c.rect(0, 14, 32, 3, L.doorFrame);
        c.rect(0, 24, 32, 3, L.doorFrame);
        c.rect(4, 10, 3, 22, L.doorFrame);
        c.rect(24, 10, 3, 22, L.doorFrame);
      } else
        decoBackground(c, L, 0, 0, 32, 32);
      break;
    case 1:
      if (kind == 0 || kind == 5) {
        for (int i = 0; i < 9; ++i)
          c.shadedEllipse(6 + (i * 7) % 22, 6 + (i * 11) % 20, 6, 5, shade(L.top, 0.45f),
                          shade(L.top, 0.65f), shade(L.top, 0.85f));
      } else if (kind == 1) {
        for (int y = 0; y < 32; ++y) c.put(16 + int(std::sin(y * 0.4f) * 2), y, shade(L.top, 0.7f));
        for (int y = 4; y < 32; y += 7) c.ellipse(18, y, 3, 2, shade(L.top, 0.8f));
      } else if (kind == 2) {
        c.rect(0, 12, 32, 3, rgb(0x8a6a3a));
        c.rect(0, 15, 32, 2, rgb(0x5a4020));
        for (int x = 2; x < 32; x += 6) c.line(x, 2, x, 12, rgb(0xc8a870));
      } else if (kind == 3) {
        for (int y = 0; y < 32; ++y)
          for (int x = 4; x < 28; ++x) c.put(x, y, (x % 5 == 0) ? shade(d0, 0.8f) : d1);
      } else {
        c.rect(15, 20, 3, 12, rgb(0xd8c8a0));
        c.ellipse(16, 20, 8, 5, rgb(0xb03030));
        c.put(13, 18, Rgb{255, 255, 255});
        c.put(18, 19, Rgb{255, 255, 255});
      }
      break;
    case 2:
      if (kind % 3 == 0) {
        for (int i = 0; i < 3; ++i)
          for (int y = 0; y < 32; ++y)
            c.put(8 + i * 8 + int(std::sin(y * 0.35f + i) * 2), y,
                  i == 1 ? rgb(0x3a8a4a) : rgb(0x2a6a3a));
      } else if (kind % 3 == 1) {
        c.thickLine(16, 31, 16, 14, 2, L.top);
        c.thickLine(16, 22, 8, 12, 1.5f, L.top);
        c.thickLine(16, 20, 25, 10, 1.5f, L.topLight);
      } else {
        c.ring(10, 20, 3, 3, 1, rgb(0xbff7ff));
        c.ring(20, 10, 2, 2, 1, rgb(0xbff7ff));
        c.ring(16, 26, 2, 2, 1, rgb(0x8fe7ef));
      }
      break;
    case 6:
      if (kind == 0) {
        c.rect(8, 6, 16, 26, rgb(0x7a3a2a));
        brickFill(c, L, 6, 9, 7, 23, 32);
        c.rect(6, 4, 20, 4, L.g0);
      } else if (kind == 1) {
        c.rect(15, 2, 2, 30, L.g1);
        c.rect(8, 6, 16, 2, L.g1);
        c.rect(10, 12, 12, 2, L.g1);
      } else if (kind == 2) {
        decoBackground(c, L, 0, 0, 32, 32);
        c.rect(8, 8, 16, 16, L.accent);
        c.rect(15, 8, 2, 16, d0);
        c.rect(8, 15, 16, 2, d0);
      } else if (kind == 3) {
        c.line(0, 6, 31, 10, rgb(0x8a8a8a));
        c.rect(6, 8, 6, 8, rgb(0xe8e0d0));
        c.rect(18, 9, 7, 9, rgb(0xc85a5a));
      } else
        decoBackground(c, L, 0, 0, 32, 32);
      break;
    case 8:
      if (kind == 6) {  // glass tube the bobbers ride in
        c.rect(6, 0, 20, 32, rgb(0x0c2a2a));
        c.rect(6, 0, 2, 32, L.accent);
        c.rect(24, 0, 2, 32, shade(L.accent, 0.5f));
        c.rect(10, 0, 1, 32, rgb(0x8afcff));
        break;
      }
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) c.put(x, y, (x % 8 == 3 || y % 8 == 3) ? d1 : d0);
      c.rect(12, 12, 8, 8, L.g1);
      c.put(15, 15, L.accent);
      break;
    case 9:
      if (kind % 3 == 0) {
        c.thickLine(16, 31, 16, 10, 3, rgb(0x4a8a3a));
        c.thickLine(16, 20, 9, 14, 2, rgb(0x4a8a3a));
        c.thickLine(9, 14, 9, 9, 2, rgb(0x4a8a3a));
      } else if (kind % 3 == 1) {
        c.ellipse(12, 28, 6, 3, rgb(0xf4ecd8));
        c.rect(16, 27, 10, 2, rgb(0xe8dcc0));
        c.circle(26, 28, 2, rgb(0xf4ecd8));
      } else
        decoBackground(c, L, 0, 0, 32, 32);
      break;
    default:
      decoBackground(c, L, 0, 0, 32, 32);
      break;
  }
  if (world != 8 && kind != 5) c.outline(shade(L.deco0, 0.6f));
}

// The store: shelves of goods, crates, tags, posters. Everything but the floor is free.
void storeDeco(Image& c, const WorldLook& L, int v) {
  int kind = v == 5 ? 0 : v % 8;  // 5: shelf goods, as the store's source uses it
  if (v == 36) {                  // the curtained way into the rival's den, at the room's right end
    c.rect(2, 0, 28, 32, rgb(0x1a0a0e));
    for (int x = 2; x < 30; ++x)
      for (int y = 0; y < 32; ++y)
        if ((x < 11 || x > 20) && (x + y / 6) % 4 != 0)
          c.put(x, y, x % 4 == 1 ? rgb(0xd03040) : rgb(0x9a1a28));
    c.rect(0, 0, 32, 3, rgb(0xc8a040));
    return;
  }
  Rng r(uint64_t(v) * 13 + 5);
  auto goods = [&](int y) {
    for (int x = 2; x < 30; x += 5) {
      Rgb col = rgb(r.next() | 0x404040);
      int hgt = r.range(5, 9);
      c.rect(x, y - hgt, 4, hgt, col);
      c.rect(x, y - hgt, 4, 1, shade(col, 1.4f));
    }
  };
  switch (kind) {
    case 0:
    case 1:
      decoBackground(c, L, 0, 0, 32, 32);
      c.rect(0, 14, 32, 2, L.doorFrame);
      c.rect(0, 30, 32, 2, L.doorFrame);
      goods(14);
      goods(30);
      break;
    case 2:
      c.rect(4, 10, 24, 22, rgb(0xc8a060));
      c.frame(4, 10, 24, 22, rgb(0x7a5a2a));
      c.line(4, 10, 27, 31, rgb(0x9a7a40));
      break;
    case 3:
      decoBackground(c, L, 0, 0, 32, 32);
      c.rect(8, 4, 16, 20, Rgb{250, 250, 240});
      c.rect(10, 7, 12, 5, L.top);
      c.rect(10, 14, 8, 2, L.g1);
      c.rect(10, 18, 10, 2, L.g1);
      break;
    case 4:
      c.rect(13, 18, 6, 14, rgb(0xb06a3a));
      c.shadedEllipse(16, 12, 10, 9, rgb(0x2a6a2a), rgb(0x3a9a3a), rgb(0x8ad07a));
      break;
    case 5:
      decoBackground(c, L, 0, 0, 32, 32);
      c.triangle(6, 6, 24, 6, 24, 18, L.top);
      c.circle(20, 9, 1.5f, Rgb{250, 250, 250});
      break;
    case 6:
      c.rect(0, 0, 32, 32, rgb(0x1a1c2a));
      c.rect(2, 2, 28, 28, rgb(0x2a3a6a));
      c.rect(15, 2, 2, 28, rgb(0x8a8a9a));
      c.put(8, 8, Rgb{255, 255, 200});
      c.put(22, 14, Rgb{255, 255, 200});
      break;
    default:
      decoBackground(c, L, 0, 0, 32, 32);
      break;
  }
}

void storeFloor(Image& c, const WorldLook& L, int variant) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Polished shop tiles: soft two-tone squares with grout lines.
      bool light = ((x / 16) + (y / 16) + variant) % 2 == 0;
      bool grout = x % 16 == 15 || y % 16 == 15;
      Rgb col = grout ? L.g1 : (light ? L.g3 : mix(L.g3, L.g2, 0.6f));
      if (!grout && (x % 16) + (y % 16) < 5) col = shade(col, 1.08f);
      c.put(x, y, col);
    }
  for (int x = 0; x < 32; ++x) {
    c.put(x, 0, Rgb{255, 255, 255});
    c.put(x, 1, L.g3);
    c.put(x, 31, L.g0);
  }
}

void paint(Image& c, int world, int v) {
  const WorldLook& L = look(world);
  TileRole r = roleOf(world, v);
  switch (r.role) {
    case Role::Empty:
      break;
    case Role::Coin:
      coin(c, r.a, L.ink);
      break;
    case Role::Deco:
      if (world >= 10)
        storeDeco(c, L, v);
      else
        deco(c, L, world, v);
      break;
    case Role::Solid:
      solidTile(c, L, world, r.a);
      break;
    case Role::Exit:
      door(c, L, r.a);
      break;
    case Role::Health:
      health(c, world, L.ink);
      break;
    case Role::Checkpoint:
      checkpoint(c, L, world, r.a);
      break;
    case Role::Gate:
      gate(c, L, world, r.a, r.b);
      break;
    case Role::SlopeUpRight:
      slope(c, L, world, true);
      break;
    case Role::SlopeUpLeft:
      slope(c, L, world, false);
      break;
    case Role::Half:
      halfBlock(c, L, world, r.a);
      break;
    case Role::Edge:
      groundEdge(c, L, world, r.a);
      break;
    case Role::OneWay:
      oneWay(c, L, world, r.a);
      break;
    case Role::Spikes:
      spikes(c, L, world, r.a, r.b);
      break;
    case Role::Lava:
      lava(c, r.a);
      break;
    case Role::Transformer:
      transformer(c, r.a, L.ink);
      break;
    case Role::Updraft:
      updraft(c, L, r.a, r.b);
      break;
    case Role::UpdraftBase:
      c.rect(2, 20, 28, 12, L.g2);
      c.rect(2, 20, 28, 1, L.g3);
      for (int x = 5; x < 28; x += 4) c.rect(x, 23, 2, 7, L.g0);
      updraft(c, L, 0, 0);
      break;
    case Role::Zap:
      zap(c, L, v);
      break;
    case Role::Kicker:
      kicker(c, L);
      break;
    case Role::Floor:
      storeFloor(c, L, r.a);
      break;
    case Role::Belt:
      storeFloor(c, L, 0);
      for (int x = 0; x < 32; ++x)
        if ((x + r.a * 5) % 8 < 3) {
          c.put(x, 1, L.accent);
          c.put(x, 2, L.accent);
        }
      break;
    case Role::Blink:
      c.rect(4, 8, 24, 14, rgb(0x202028));
      c.rect(6, 10, 20, 10, r.a ? L.accent : shade(L.accent, 0.4f));
      break;
    case Role::Fan: {
      float ang = r.a * 0.785f + r.b * 0.39f;
      c.circle(16, 16, 12, L.g1);
      for (int k = 0; k < 3; ++k) {
        float t = ang + k * 2.094f;
        c.thickLine(16, 16, 16 + std::cos(t) * 10, 16 + std::sin(t) * 10, 2, L.g3);
      }
      c.circle(16, 16, 2, L.accent);
      break;
    }
  }
}

}  // namespace

int tileValueFor(int world, TileUse use, int nth) {
  for (int v = 1; v < 64; ++v) {
    TileRole r = roleOf(world, v);
    bool hit = false;
    switch (use) {
      case TileUse::Surface:
        hit = r.role == Role::Solid && r.a == 0;
        break;
      case TileUse::Fill:
        hit = r.role == Role::Solid && r.a == 1;
        break;
      case TileUse::Coin:
        hit = r.role == Role::Coin;
        break;
      case TileUse::Deco:
        hit = r.role == Role::Deco;
        break;
      case TileUse::DoorTop:
        hit = r.role == Role::Exit && (r.a == 1 || r.a == 0);
        break;
      case TileUse::DoorBottom:
        hit = r.role == Role::Exit && (r.a == 2 || r.a == 0);
        break;
      case TileUse::Checkpoint:
        hit = r.role == Role::Checkpoint && r.a == 0;
        break;
      case TileUse::Health:
        hit = r.role == Role::Health;
        break;
    }
    if (world >= 10 && use == TileUse::Surface) hit = r.role == Role::Floor;
    if (world >= 10 && use == TileUse::Fill) hit = r.role == Role::Floor;
    if (hit && nth-- == 0) return v;
  }
  return 0;
}

Image tileCell(int world, int value) {
  Image c(32, 32);
  paint(c, world, value);
  return c;
}

Image tileSheet(int world) {
  Image sheet(128, 512);
  for (int v = 0; v < 64; ++v) sheet.blitOpaque(tileCell(world, v), (v % 4) * 32, (v / 4) * 32);
  return sheet;
}

}  // namespace assetgen

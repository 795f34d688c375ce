// Tile sheets: 128x512, cell value c at column c%4, row c/4. Each cell shows what the
// world's tile rule makes of that value: coins, doors, gates and their opening stages,
// checkpoints turning, slopes along the probe's diagonal, half blocks, one-way planks,
// spikes pointing where they hurt, lava and updraft cycles, the kicker.
//
// Solid cells (values the rule does not list) come in three looks so level sources can
// choose: value % 3 == 0 ground with a lit surface, 1 inner fill, 2 built block; the
// compiler's edge pieces and, in worlds with no free values to spare, the scenery and
// sign plaques set into the ground (levelc's world tables name them) look as named.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "gen.h"
#include "levels/world_cells.h"
#include "text.h"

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
  FalsePanel,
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
  Edge,
  GroundScenery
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
  if (v == levelc::hiddenPanel(world)) return {Role::FalsePanel};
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
  int base = levelc::groundSceneryBase(world, v);
  if (base >= 0) return {Role::GroundScenery, base};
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

// ---------------------------------------------------------------------------
// Undersides. A piece open below is the bottom of a ledge, bridge or deck; in the
// worlds where slabs hang in the air its lowest rows show what holds it: timber
// under the dirt's turf, reef growth under the sea's shelves, hull and thrusters
// under the station's decks. Ends differ from middles so a plate reads as one
// object. Only the picture changes: the cell is as solid as the surface it stands for.

void clearBelow(Image& c, int y) {
  for (; y < 32; ++y)
    for (int x = 0; x < 32; ++x) c.erase(x, y);
}

// A dark rim down each open side of the rows an underside repainted.
void sideRims(Image& c, const WorldLook& L, int y0, int y1, bool left, bool right) {
  for (int y = y0; y < y1; ++y) {
    if (left) {
      c.put(0, y, L.ink);
      c.put(1, y, shade(L.g0, 0.8f));
    }
    if (right) {
      c.put(31, y, L.ink);
      c.put(30, y, shade(L.g0, 0.8f));
    }
  }
}

// The end of a squared timber seen head on: pale end grain round a darker heart.
void beamEnd(Image& c, int x, int y, int size, Rgb wood) {
  c.rect(x, y, size, size, shade(wood, 1.7f));
  c.frame(x, y, size, size, shade(wood, 0.45f));
  c.frame(x + 2, y + 2, size - 4, size - 4, shade(wood, 1.2f));
  c.put(x + size / 2, y + size / 2, shade(wood, 0.8f));
}

// Dirt: the turf is laid on a plank; joists' ends show beneath it, the end ones
// strapped to the plank with iron, and roots hang through between them.
void timberUnderside(Image& c, const WorldLook& L, bool left, bool right) {
  Rgb wood = L.doorFrame, light = shade(wood, 1.5f), dark = shade(wood, 0.6f);
  const int top = 19, bottom = 27;  // the plank's rows, ink lines included
  clearBelow(c, top);
  for (int x = 0; x < 32; ++x) {
    c.put(x, top, L.ink);
    c.put(x, top + 1, light);
    for (int y = top + 2; y < bottom - 1; ++y)
      c.put(x, y, valueNoise(x / 7.0f, y * 0.8f, 0, 31) > 0.62f ? dark : wood);
    c.put(x, bottom - 1, dark);
    c.put(x, bottom, L.ink);
  }
  c.rect(21, top + 1, 1, bottom - top - 1, L.ink);               // a butt joint between two boards
  for (int x : {19, 23}) c.put(x, top + 3, shade(L.ink, 2.2f));  // nail heads
  auto root = [&](int x, int len) {
    for (int y = bottom + 1; y <= bottom + len && y < 32; ++y)
      c.put(x + int(noise01(x, y / 2, 47) * 2), y, y == bottom + len ? L.g1 : L.g0);
  };
  if (!left && !right) {
    beamEnd(c, 12, bottom - 3, 7, wood);
    for (auto [x, len] : {std::pair{4, 3}, {8, 2}, {24, 4}, {28, 2}}) root(x, len);
  }
  const Rgb iron = rgb(0x3a3430);
  if (left) {
    beamEnd(c, 2, bottom - 3, 8, wood);
    c.rect(10, top + 2, 2, 8, iron);  // strap over the plank's face and down the joist
    c.put(10, top + 4, shade(iron, 2.0f));
    root(16, 3);
    root(25, 2);
  }
  if (right) {
    beamEnd(c, 22, bottom - 3, 8, wood);
    c.rect(20, top + 2, 2, 8, iron);
    c.put(21, top + 4, shade(iron, 2.0f));
    if (!left) {
      root(6, 3);
      root(14, 2);
    }
  }
  sideRims(c, L, top + 1, bottom, left, right);
}

// Water: the shelf's rock ends in a crust of barnacles, kelp fronds hang from it
// with bubbles caught beneath, and coral grows out over each end.
void reefUnderside(Image& c, const WorldLook& L, bool left, bool right) {
  const Rgb kelp = rgb(0x1a4a2a), kelpLight = rgb(0x2a6e3c), shell = rgb(0xc8c0b0);
  const Rgb bubble = L.doorGlow;
  int lip[32];
  for (int x = 0; x < 32; ++x) lip[x] = 21 + int(noise01(x / 3, 5, 29) * 3);
  for (int x = 0; x < 32; ++x) {
    for (int y = lip[x] + 1; y < 32; ++y) c.erase(x, y);
    c.put(x, lip[x], L.ink);
    c.put(x, lip[x] - 1, shade(L.g0, 0.8f));
  }
  for (int x = 3; x < 30; x += 5) {  // barnacles crusting the underside
    int y = lip[x] - 2 - int(hash3(x, 2, 71) % 3);
    c.triangle(x - 2, y + 2, x + 2, y + 2, x, y - 1, shell);
    c.put(x, y + 1, L.ink);
  }
  auto frond = [&](int x, int len, float phase) {
    for (int y = lip[x] + 1; y < 32 && y <= lip[x] + len; ++y) {
      int dx = int(std::sin(y * 0.7f + phase) * 1.5f);
      c.put(x + dx, y, kelp);
      c.put(x + dx + 1, y, (y + x) % 3 ? kelp : kelpLight);  // a leaf every few rows
      if ((y + x) % 4 == 0) c.put(x + dx + (dx > 0 ? 2 : -1), y, kelpLight);
    }
  };
  auto coral = [&](int x, int dir) {  // a branching sea fan, its tips paler
    Rgb pink = L.top, tip = L.topLight;
    c.thickLine(x, 19, x + dir, 30, 0.9f, pink);
    c.thickLine(x, 23, x - dir * 2, 28, 0.7f, pink);
    c.thickLine(x + dir, 22, x + dir * 4, 25, 0.7f, pink);
    c.thickLine(x + dir * 4, 25, x + dir * 4, 29, 0.7f, pink);
    c.thickLine(x + dir * 2, 26, x + dir * 3, 30, 0.6f, pink);
    c.put(x + dir, 31, tip);
    c.put(x - dir * 2, 29, tip);
    c.put(x + dir * 4, 30, tip);
    c.put(x + dir * 3, 31, tip);
  };

  if (!left && !right) {
    frond(5, 10, 0.0f);
    frond(20, 9, 1.7f);
    frond(29, 6, 3.1f);
    for (int x : {10, 23}) {  // sprigs of coral growing down from the crust
      c.thickLine(x, lip[x], x + 2, 26, 0.7f, L.top);
      c.thickLine(x + 1, lip[x] + 2, x + 4, 25, 0.6f, L.top);
      c.put(x + 2, 26, L.topLight);
      c.put(x + 4, 25, L.topLight);
    }
    c.ring(16, 25, 1.5f, 1.5f, 1, bubble);  // bubbles risen to gather under the shelf
    c.put(18, 23, bubble);
  }
  if (left) {
    coral(3, 1);
    frond(15, 9, 0.9f);
    if (!right) frond(24, 6, 2.2f);
    c.ring(21, 25, 1.5f, 1.5f, 1, bubble);
  }
  if (right) {
    coral(28, -1);
    if (!left) {
      frond(7, 10, 2.5f);
      frond(16, 7, 0.4f);
    }
  }
  sideRims(c, L, 8, 23, left, right);
}

// Space: the deck is a hovering craft: a bolted girder under the plating, a hull
// belly, a thruster glowing under each middle; the ends taper over steering jets.
void hullUnderside(Image& c, const WorldLook& L, int y0, bool left, bool right) {
  const int belly = y0 + 7, keel = 27;
  clearBelow(c, y0);
  for (int x = 0; x < 32; ++x) {
    c.put(x, y0, L.ink);
    c.put(x, y0 + 1, L.g3);
    for (int y = y0 + 2; y < y0 + 5; ++y) c.put(x, y, L.g0);
    c.put(x, y0 + 5, L.g2);
    c.put(x, y0 + 6, L.ink);
    for (int y = belly; y < keel; ++y) c.put(x, y, x % 11 == 5 ? L.g0 : (y == belly ? L.g2 : L.g1));
    c.put(x, keel, L.ink);
  }
  for (int x = 0; x < 32; x += 8) {  // the girder's web, bolted at each node
    c.line(x, y0 + 2, x + 3, y0 + 4, L.g2);
    c.line(x + 4, y0 + 4, x + 7, y0 + 2, L.g2);
    c.put(x + 3, y0 + 5, L.topLight);
  }
  auto nozzle = [&](int cx, int half, Rgb glow) {
    for (int y = keel; y < 31; ++y) {
      int hw = half + (y - keel);
      c.rect(cx - hw, y, 2 * hw, 1, L.g1);
      c.put(cx - hw, y, L.ink);
      c.put(cx + hw - 1, y, L.ink);
      c.put(cx - hw + 1, y, L.g3);
    }
    c.rect(cx - half, 30, 2 * half, 1, glow);
    c.rect(cx - half - 1, 31, 2 * half + 2, 1, glow);
    c.rect(cx - 1, 30, 2, 2, L.doorGlow);
  };
  auto taper = [&](bool atLeft) {
    for (int y = belly; y <= keel; ++y) {
      int cut = std::max(0, y - (keel - 6));
      for (int k = 0; k < cut; ++k) c.erase(atLeft ? k : 31 - k, y);
      c.put(atLeft ? cut : 31 - cut, y, L.ink);
    }
    for (int k = 0; k < 3; ++k)  // vent slits glowing along the flank
      c.rect(atLeft ? 4 + k * 3 : 26 - k * 3, belly + 2, 2, 2, k ? L.top : L.accent);
  };
  if (!left && !right) nozzle(16, 4, L.top);
  if (left) taper(true);
  if (right) taper(false);
  if (left && right)
    nozzle(16, 3, L.accent);  // a lone block: one jet under its middle
  else if (left)
    nozzle(12, 2, L.accent);
  else if (right)
    nozzle(20, 2, L.accent);
  sideRims(c, L, y0, belly, left, right);
}

// Dirt, the lowest row of a deeper ledge: the turf rests on a timber truss, a deck
// beam over V braces and a bottom chord, with a post standing under each end.
void trussUnderside(Image& c, const WorldLook& L, bool left, bool right) {
  Rgb wood = L.doorFrame, light = shade(wood, 1.5f), dark = shade(wood, 0.6f);
  const int deck = 10, chord = 27;  // first rows of the deck beam and the bottom chord
  clearBelow(c, deck);
  auto beam = [&](int y0, int y1) {
    for (int x = 0; x < 32; ++x) {
      c.put(x, y0, L.ink);
      c.put(x, y0 + 1, light);
      for (int y = y0 + 2; y < y1; ++y) c.put(x, y, (x * 7 + y * 3) % 23 == 0 ? dark : wood);
      c.put(x, y1, L.ink);
    }
  };
  for (int x = 0; x < 32; ++x) {  // the V braces, meeting the chords every half cell
    float t = (x % 16) / 15.0f;
    int y = x < 16 ? int(deck + 7 + t * (chord - deck - 7)) : int(chord - t * (chord - deck - 7));
    for (int k = -2; k <= 2; ++k)
      c.put(x, y + k, std::abs(k) == 2 ? L.ink : (k < 0 ? light : wood));
  }
  beam(deck, deck + 7);
  beam(chord, 31);
  for (int x : {3, 19}) c.put(x, deck + 3, shade(L.ink, 2.2f));  // pegs through the beam
  auto post = [&](int x0) {
    c.rect(x0, deck + 7, 6, 32 - deck - 7, wood);
    c.rect(x0 + 1, deck + 7, 1, 32 - deck - 7, light);
    c.rect(x0 + 5, deck + 7, 1, 32 - deck - 7, dark);
  };
  if (left) post(1);
  if (right) post(25);
  sideRims(c, L, deck, 32, left, right);
}

// The other worlds' slabs are held by what they already draw (limbs, walls, chains).
void underside(Image& c, const WorldLook& L, int world, int sides) {
  bool up = sides & Up, left = sides & Left, right = sides & Right;
  switch (world) {
    case 0:
      if (up)
        timberUnderside(c, L, left, right);
      else
        trussUnderside(c, L, left, right);
      break;
    case 2:
      reefUnderside(c, L, left, right);
      break;
    case 4:
      hullUnderside(c, L, up ? 12 : 14, left, right);
      break;
    default:
      break;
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
  if (down) underside(c, L, world, sides);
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

// The walking keys: two caps side by side, a left and a right arrow.
void walkSign(Image& c, const WorldLook& L) {
  signBoard(c, L);
  Rgb cap = rgb(0xf2eee2), capShade = rgb(0xb8b2a4), letter = rgb(0x1a1a22);
  for (int k = 0; k < 2; ++k) {
    int x0 = 4 + k * 13;
    c.rect(x0, 4, 11, 15, capShade);
    c.rect(x0, 4, 11, 13, cap);
    int tip = k ? x0 + 8 : x0 + 2, dir = k ? -1 : 1;  // arrow point, then towards its tail
    for (int i = 0; i < 4; ++i) c.rect(tip + dir * i, 10 - i, 1, 1 + 2 * i, letter);
    c.rect(k ? x0 + 2 : x0 + 5, 9, 4, 3, letter);
  }
  c.outline(L.ink);
}

// The Space bar: one long cap with its name on it, in a 3x5 hand.
void jumpSign(Image& c, const WorldLook& L) {
  static const char* const kSpace[5] = {"111011101110111011100", "100010101010100010000",
                                        "111011101110100011100", "001010001010100010000",
                                        "111010001010111011100"};
  signBoard(c, L);
  Rgb cap = rgb(0xf2eee2), capShade = rgb(0xb8b2a4), letter = rgb(0x1a1a22);
  c.rect(3, 5, 26, 14, capShade);
  c.rect(3, 5, 26, 12, cap);
  for (int gy = 0; gy < 5; ++gy)
    for (int gx = 0; kSpace[gy][gx] != 0; ++gx)
      if (kSpace[gy][gx] == '1') c.put(6 + gx, 8 + gy, letter);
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
  if (v == signs.keyWalk || v == signs.keyJump) {  // the arrow keys walk, Space jumps
    v == signs.keyWalk ? walkSign(c, L) : jumpSign(c, L);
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
    case 941:  // desert: a stone
      c.shadedEllipse(16, 25, 12, 7, shade(L.g1, 0.9f), L.g2, L.g3);
      c.rect(8, 19, 10, 2, leaf);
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
    case 142: {  // tree: a limb in the shade behind, carrying a branch down to the ground
      Rgb dark = shade(L.g2, 0.55f), mid = shade(L.g2, 0.72f);
      c.rect(9, 0, 14, 32, dark);
      c.rect(11, 0, 4, 32, mid);
      c.rect(9, 0, 1, 32, shade(dark, 0.6f));
      c.rect(22, 0, 1, 32, shade(dark, 0.6f));
      for (int y = 2; y < 32; y += 7) c.rect(12 + (y % 3), y, 6, 1, shade(dark, 0.75f));
      break;
    }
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

// The store: a shop inside. Its rule makes only 28 and 32 solid, so they serve as
// floor, shelf and wall alike: both carry the same polished wooden lip on top (a
// row of them is a floor or a shelf board, the room alternates them along its
// floor), 28 over light oak boards, 32 over a dark walnut cabinet panel (stacked,
// a shelving unit or a wall). Every other value is free and drawn as the shop's
// things: goods, signs, lamps and fittings, lower in contrast than the wood, set
// back against the wall so nothing free looks like something to stand on.
const Rgb kOak = rgb(0xb07a48), kOakDark = rgb(0x7e522c), kOakLight = rgb(0xd0a068);
const Rgb kWalnut = rgb(0x5e3c22), kWalnutDark = rgb(0x3a2414), kWalnutLight = rgb(0x8a5e38);

void storeLip(Image& c) {
  c.rect(0, 0, 32, 1, rgb(0xf0d49a));
  c.rect(0, 1, 32, 3, rgb(0xc08a50));
  c.rect(0, 4, 32, 1, kWalnutDark);
}

void storeFloor(Image& c, const WorldLook& L, int variant) {
  (void)L;
  if (variant == 0) {  // oak boards
    for (int y = 5; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        int board = (y - 5) / 9;
        bool seam = (y - 5) % 9 == 8 || (x + board * 11) % 32 == 0;
        float grain = valueNoise(x / 9.0f, y * 0.8f, 0, 77 + board);
        c.put(x, y,
              seam ? kOakDark
                   : (grain > 0.62f ? kOakLight : (grain < 0.3f ? shade(kOak, 0.9f) : kOak)));
      }
  } else {  // walnut cabinet panel with a sunk centre
    c.rect(0, 5, 32, 27, kWalnut);
    c.rect(4, 8, 24, 20, kWalnutDark);
    c.rect(5, 9, 22, 18, shade(kWalnut, 0.9f));
    c.rect(4, 27, 24, 1, kWalnutLight);
    c.rect(27, 8, 1, 20, kWalnutLight);
    for (int y = 9; y < 27; ++y)
      for (int x = 5; x < 27; ++x)
        if (valueNoise(x / 7.0f, y * 0.5f, 0, 91) > 0.68f) c.put(x, y, kWalnut);
  }
  storeLip(c);
  c.rect(0, 31, 32, 1, kWalnutDark);
}

// A panel that gives way to the attic: the walnut wall, but hung a hair proud of
// its frame (a dark seam down both sides) with a small brass pull, so the eye
// that looks for it finds it and the eye that does not reads wall.
void storeFalsePanel(Image& c, const WorldLook& L) {
  storeFloor(c, L, 1);
  c.rect(0, 5, 1, 26, kWalnutDark);
  c.rect(31, 5, 1, 26, kWalnutDark);
  c.rect(15, 28, 2, 1, rgb(0xc8a050));
}

// Goods standing on a shelf board at row y: boxes, jars and bottles.
void shelfGoods(Image& c, Rng& r, int y, int kind) {
  for (int x = 2; x < 30;) {
    int w = kind == 2 ? 3 : r.range(4, 6), hgt = kind == 2 ? r.range(7, 10) : r.range(5, 9);
    Rgb col = rgb((r.next() & 0x7f7f7f) | 0x404040);
    c.rect(x, y - hgt, w, hgt, col);
    c.rect(x, y - hgt, w, 1, shade(col, 1.4f));
    if (kind == 1) c.rect(x, y - hgt + 2, w, 2, rgb(0xf0ece0));  // labels
    if (kind == 2) c.rect(x + 1, y - hgt - 2, 1, 2, col);        // bottle necks
    x += w + 1;
  }
}

// The shop's back wall, dim after closing time: a cool striped paper, quieter
// than the wood in front of it, behind every free thing but the curtain (the room
// behind it has its own backdrop) and the window's glass.
void storeWall(Image& c, int v) {
  if (v == 36) return;
  const Rgb paper = rgb(0x262e2e), stripe = rgb(0x2c3636), dot = rgb(0x334040);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (!c.clearAt(x, y)) continue;
      if (v == 19 && x >= 4 && x < 28 && y >= 4 && y < 28) continue;
      Rgb col = (x % 8 == 3 || x % 8 == 4) ? stripe : paper;
      if ((x % 16 == 11 && y % 16 == 7) || (x % 16 == 3 && y % 16 == 15)) col = dot;
      if (v == 26 && x >= 10 && x < 22)  // a flat pilaster, lit from the left
        col = x == 10 ? rgb(0x3c4846) : (x == 21 ? rgb(0x1c2222) : rgb(0x303a3a));
      c.put(x, y, col);
    }
}

// A board on the wall, with a word on it.
void storeSign(Image& c, Rgb board, Rgb ink, const char* word, int px) {
  c.rect(2, 8, 28, 16, shade(board, 0.6f));
  c.rect(3, 9, 26, 14, board);
  c.rect(8, 0, 1, 8, rgb(0x5a5a60));
  c.rect(23, 0, 1, 8, rgb(0x5a5a60));
  drawTextOutlined(c, word, Font::SansBold, px, 16, 20, ink, shade(board, 0.5f), 1);
}

void storeDeco(Image& c, const WorldLook& L, int v) {
  Rng r(uint64_t(v) * 13 + 5);
  if (v == 36) {  // the curtained way into the rival's den, at the room's right end
    c.rect(2, 0, 28, 32, rgb(0x1a0a0e));
    for (int x = 2; x < 30; ++x)
      for (int y = 0; y < 32; ++y)
        if ((x < 11 || x > 20) && (x + y / 6) % 4 != 0)
          c.put(x, y, x % 4 == 1 ? rgb(0xd03040) : rgb(0x9a1a28));
    c.rect(0, 0, 32, 3, rgb(0xc8a040));
    return;
  }
  switch (v) {
    case 2:  // a wooden crate against the wall
    case 21:
      c.rect(3, 8, 26, 24, rgb(0x8a6238));
      for (int y = 8; y < 32; y += 6) c.rect(3, y, 26, 1, rgb(0x5a3c20));
      c.frame(3, 8, 26, 24, rgb(0x4a3018));
      c.line(4, 9, 27, 30, rgb(0x6a4828));
      if (v == 21) c.rect(9, 16, 14, 6, rgb(0xe8dcc0));  // a shipping label
      break;
    case 3:  // a price tag hanging from the shelf above
      c.rect(15, 0, 1, 10, rgb(0x8a8a90));
      c.rect(7, 10, 18, 12, rgb(0xfff2c0));
      c.frame(7, 10, 18, 12, rgb(0xb08a40));
      drawText(c, "$9", Font::SansBold, 10, 10, 20, rgb(0xc02a2a), rgb(0xfff2c0));
      break;
    case 4:  // a potted plant
    case 24:
      c.rect(11, 22, 10, 10, rgb(0xb06a3a));
      c.rect(10, 21, 12, 2, rgb(0xd08a50));
      if (v == 4) {
        c.shadedEllipse(16, 14, 9, 9, rgb(0x1e5a2a), rgb(0x2e8a3a), rgb(0x6ac05a));
      } else {
        plant(c, rgb(0x1e5a2a), rgb(0x4aa04a), 16, 22, v);
      }
      break;
    case 5:  // shelf goods
    case 15:
    case 16:
    case 17:
      c.rect(0, 13, 32, 2, kWalnutLight);
      c.rect(0, 29, 32, 2, kWalnutLight);
      c.rect(0, 15, 32, 1, kWalnutDark);
      shelfGoods(c, r, 13, v == 16 ? 2 : (v == 17 ? 1 : 0));
      shelfGoods(c, r, 29, v == 15 ? 2 : (v == 5 ? 1 : 0));
      break;
    case 6:  // a lamp hanging from the ceiling
      c.rect(15, 0, 2, 12, rgb(0x3a3a40));
      c.triangle(6, 22, 26, 22, 16, 11, rgb(0x2a5a48));
      c.rect(6, 21, 20, 2, rgb(0x3a7a60));
      c.ellipse(16, 24, 5, 2, rgb(0xfff0b0));
      break;
    case 7:  // a sale poster
      c.rect(4, 2, 24, 28, rgb(0xe84a4a));
      c.rect(6, 4, 20, 24, rgb(0xfff0d8));
      drawText(c, "%", Font::SansBold, 16, 10, 20, rgb(0xe84a4a), rgb(0xfff0d8));
      drawText(c, "SALE", Font::SansBold, 7, 8, 26, rgb(0x2a2a30), rgb(0xfff0d8));
      break;
    case 8:  // the cash register on its counter
      c.rect(2, 16, 28, 16, kWalnut);
      c.rect(2, 16, 28, 2, rgb(0xc08a50));
      c.rect(6, 5, 20, 11, rgb(0x4a4e5a));
      c.rect(8, 7, 10, 4, rgb(0x6affb0));
      for (int k = 0; k < 3; ++k) c.rect(19, 6 + k * 3, 5, 2, rgb(0xd8d8e0));
      c.rect(4, 13, 24, 3, rgb(0x3a3e48));
      break;
    case 9:  // the checkout sign
      storeSign(c, rgb(0x2a8ae0), Rgb{255, 255, 255}, "PAY", 10);
      break;
    case 10:  // a sign for the aisle
      storeSign(c, rgb(0x3aa060), Rgb{255, 255, 255}, "FOOD", 9);
      break;
    case 12:  // a pile of cardboard boxes
      c.rect(2, 18, 16, 14, rgb(0xc8a060));
      c.rect(16, 12, 14, 20, rgb(0xb89050));
      c.rect(6, 6, 12, 12, rgb(0xd8b070));
      for (auto [x, y, w] : {std::tuple{2, 18, 16}, {16, 12, 14}, {6, 6, 12}}) {
        c.frame(x, y, w, 32 - y < w ? 32 - y : w, rgb(0x7a5a2a));
        c.rect(x + w / 2 - 1, y, 2, 4, rgb(0xe8dcb0));  // tape
      }
      break;
    case 13:  // a clock on the wall
      c.circle(16, 16, 11, rgb(0x3a3a44));
      c.circle(16, 16, 9, rgb(0xf4f0e4));
      c.line(16, 16, 16, 9, rgb(0x1a1a22));
      c.line(16, 16, 21, 18, rgb(0x1a1a22));
      break;
    case 44:  // a square station clock, dark face, twenty to four
      c.rect(5, 5, 22, 22, rgb(0x2a4a3a));
      c.rect(7, 7, 18, 18, rgb(0x1a1e24));
      for (int k = 0; k < 12; k += 3)
        c.rect(15 + int(std::cos(k * 0.5236f) * 7), 15 + int(std::sin(k * 0.5236f) * 7), 2, 2,
               rgb(0xe8e0c0));
      c.line(16, 16, 11, 22, rgb(0xf0e8d0));
      c.line(16, 16, 21, 17, rgb(0xf0c040));
      break;
    case 45:  // a pendulum clock in a walnut case, five past seven
      c.rect(10, 2, 12, 29, kWalnut);
      c.rect(10, 2, 12, 2, kWalnutLight);
      c.circle(16, 10, 5, rgb(0xe8dcc0));
      c.line(16, 10, 16, 6, rgb(0x1a1a22));
      c.line(16, 10, 13, 13, rgb(0x1a1a22));
      c.rect(12, 17, 8, 12, rgb(0x2a1a10));
      c.line(16, 17, 14, 25, rgb(0xc8a040));
      c.circle(14, 26, 2, rgb(0xe8c050));
      break;
    case 46:  // a brass-rimmed clock with hour dots, half past twelve
      c.circle(16, 16, 12, rgb(0xb08a30));
      c.circle(16, 16, 10, rgb(0xe8dcb8));
      for (int k = 0; k < 12; ++k)
        c.put(16 + int(std::cos(k * 0.5236f) * 8), 16 + int(std::sin(k * 0.5236f) * 8),
              rgb(0x5a4a30));
      c.line(16, 16, 16, 24, rgb(0x1a1a22));
      c.line(16, 16, 17, 10, rgb(0x1a1a22));
      c.put(16, 16, rgb(0xc83a3a));
      break;
    case 14:  // a crate of fruit
      c.rect(3, 18, 26, 14, rgb(0x8a6238));
      c.rect(3, 24, 26, 1, rgb(0x5a3c20));
      for (int k = 0; k < 6; ++k)
        c.shadedEllipse(6 + k * 4, 16 + (k % 2) * 2, 3, 3, rgb(0x8a1a1a), rgb(0xd83a2a),
                        rgb(0xff9a7a));
      break;
    case 18:  // a banner of little flags
      c.line(0, 4, 31, 4, rgb(0x8a8a90));
      for (int k = 0; k < 4; ++k) {
        Rgb col = k % 2 ? rgb(0xf0c030) : rgb(0xe04a4a);
        c.triangle(k * 8 + 1, 5, k * 8 + 7, 5, k * 8 + 4, 13, col);
      }
      break;
    case 19:  // a window onto the street at night: the glass stays clear, so the
              // towers of the backdrop show through it
      c.rect(2, 2, 28, 28, kWalnut);
      for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 28; ++x)
          if (x != 15 && x != 16 && y != 15 && y != 16) c.erase(x, y);
      break;
    case 25:  // the bare back wall, filling the shop between its things
    case 26:  // the back wall with a pilaster, to break the wallpaper's repeat
      break;
    case 20:  // a shopping trolley parked against the wall
      c.rect(6, 10, 20, 12, rgb(0x7a8a9a));
      for (int x = 8; x < 26; x += 3) c.rect(x, 11, 1, 10, rgb(0x4a5a6a));
      c.rect(4, 6, 3, 6, rgb(0x7a8a9a));
      c.circle(10, 28, 3, rgb(0x2a2a30));
      c.circle(23, 28, 3, rgb(0x2a2a30));
      break;
    case 22:  // the welcome mat's sign above the door
      storeSign(c, rgb(0xe8c060), rgb(0x3a2a1a), "OPEN", 9);
      break;
    case 23:  // a stack of cans
      for (int row = 0; row < 3; ++row)
        for (int k = 0; k <= row; ++k) {
          int x = 16 - row * 5 + k * 10 - 4, y = 8 + row * 8;
          c.rect(x, y, 8, 8, rgb(0xc83a3a));
          c.rect(x, y + 3, 8, 2, rgb(0xf0e8d8));
          c.rect(x, y, 8, 1, rgb(0xe8e8f0));
        }
      break;
    default:  // more shelves of goods, each value its own mix
      c.rect(0, 13, 32, 2, kWalnutLight);
      c.rect(0, 29, 32, 2, kWalnutLight);
      shelfGoods(c, r, 13, v % 3);
      shelfGoods(c, r, 29, (v + 1) % 3);
      break;
  }
  // Free things sit back against the wall: softened towards the wall's tone.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (!c.clearAt(x, y)) c.put(x, y, mix(c.get(x, y), L.deco0, 0.18f));
  if (v != 25 && v != 26) c.outline(shade(kWalnutDark, 0.8f));
  storeWall(c, v);
}

// ---------------------------------------------------------------------------
// Scenery set into the ground: the plain surface or fill, carrying a motif that
// stays inside the block (nothing pokes out into the air, so it never reads as a
// thing to walk through or stand on), and sign plaques let into the block face.

// A plaque recessed into the block below its lit top: dark rim, shaded face.
void plaque(Image& c, Rgb face, Rgb rim, int y0 = 8) {
  c.rect(3, y0, 26, 30 - y0, rim);
  c.rect(4, y0 + 1, 24, 28 - y0, face);
  c.rect(4, y0 + 1, 24, 1, shade(face, 1.3f));
  c.rect(4, 28, 24, 1, shade(face, 0.7f));
  for (int x : {5, 26}) {  // screws
    c.put(x, y0 + 2, shade(rim, 1.8f));
    c.put(x, 27, shade(rim, 1.8f));
  }
}

// A key cap on a plaque: Z before gates, Up at doors, X after a form change.
void keyPlaque(Image& c, const WorldLook& L, const char* const glyph[5]) {
  plaque(c, shade(L.doorFrame, 1.2f), L.ink);
  Rgb cap = rgb(0xf2eee2), capShade = rgb(0xa8a294), letter = rgb(0x1a1a22);
  c.rect(9, 10, 14, 16, capShade);
  c.rect(9, 10, 14, 14, cap);
  for (int gy = 0; gy < 5; ++gy)
    for (int gx = 0; gx < 5; ++gx)
      if (glyph[gy][gx] == '1') c.rect(11 + gx * 2, 12 + gy * 2, 2, 2, letter);
}

// A form plaque: what a booth (or the volcano's transformer) turns the player into.
// form: 0 spring, 1 ball, 2 swimming, 3 base, 6 low gravity, 9 the glowing form.
void formPlaque(Image& c, const WorldLook& L, int form) {
  plaque(c, rgb(0xe8f0ea), L.ink);
  Rgb body = rgb(0x3ec8a0), light = rgb(0x9af0d0), ink = rgb(0x101018);
  switch (form) {
    case 1:  // a striped ball
      c.shadedEllipse(16, 18, 7, 7, rgb(0xa03020), rgb(0xe05a3a), rgb(0xffb090));
      c.rect(9, 17, 15, 2, rgb(0xfff0d0));
      break;
    case 2:  // the blob swimming through waves
      for (int x = 5; x < 27; ++x) c.put(x, 12 + int(std::sin(x * 0.7f) * 1.5f), rgb(0x3a8ad0));
      c.shadedEllipse(15, 20, 8, 4, shade(body, 0.7f), body, light);
      c.triangle(22, 20, 27, 16, 27, 24, shade(body, 0.8f));
      c.put(11, 19, ink);
      break;
    case 6:  // the blob floating high over a low hill, arrows up
      c.rect(5, 25, 22, 2, rgb(0x8a8aa0));
      c.shadedEllipse(16, 15, 6, 5, shade(body, 0.7f), body, light);
      c.put(18, 14, ink);
      for (int x : {7, 25}) {
        c.line(x, 22, x, 12, rgb(0x6a70c0));
        c.line(x - 2, 14, x, 12, rgb(0x6a70c0));
        c.line(x + 2, 14, x, 12, rgb(0x6a70c0));
      }
      break;
    case 9:  // the glowing form wading through lava
      c.rect(4, 21, 24, 7, rgb(0xe0501a));
      for (int x = 4; x < 28; x += 3) c.put(x, 21, rgb(0xffc040));
      c.shadedEllipse(16, 17, 7, 6, rgb(0xc05010), rgb(0xffa030), rgb(0xfff0a0));
      c.put(18, 15, ink);
      break;
    default:  // back to the base form
      c.shadedEllipse(16, 18, 7, 6, shade(body, 0.7f), body, light);
      c.rect(17, 15, 2, 3, Rgb{255, 255, 255});
      c.put(18, 16, ink);
      break;
  }
}

// The motif a world's value carries; false when the value is no scenery.
bool groundMotif(Image& c, const WorldLook& L, int world, int v) {
  Rgb ink = L.ink;
  switch (world * 100 + v) {
    // ---- water: things of the sea floor
    case 203:  // a starfish lying on the sand
      for (int k = 0; k < 5; ++k) {
        float a = k * 1.2566f - 1.5708f;
        c.thickLine(16, 15, 16 + std::cos(a) * 9, 15 + std::sin(a) * 7, 1.6f, rgb(0xe8703a));
      }
      c.circle(16, 15, 3, rgb(0xffa060));
      c.put(16, 14, rgb(0xffe0b0));
      break;
    case 204:  // a clam half sunk in the surface
      c.shadedEllipse(16, 12, 10, 6, rgb(0x9a8aa8), rgb(0xd8c8e0), rgb(0xf8f0ff));
      for (int x = 9; x < 24; x += 3) c.line(16, 17, x, 7, rgb(0xa898b8));
      c.circle(20, 12, 1.5f, rgb(0xfff8f0));  // a pearl peeks out
      break;
    case 206:  // tube coral and barnacles growing on the ledge's face
      for (int i = 0; i < 4; ++i) {
        int x = 4 + i * 7, top = 7 + int(hash3(i, v, 2) % 6);
        Rgb tube = i % 2 ? rgb(0xff7a8a) : rgb(0xe85a4a);
        c.rect(x, top, 4, 26 - top, tube);
        c.rect(x, top, 1, 26 - top, shade(tube, 1.3f));
        c.rect(x, top, 4, 2, rgb(0x7a1a2a));  // the open mouth
      }
      for (int x : {9, 23}) c.triangle(x - 3, 30, x + 3, 30, x, 25, rgb(0xd8d0c0));
      break;
    case 207:  // an ammonite fossil in the rock
      for (float t = 0; t < 12.5f; t += 0.05f) {
        float r = 1.0f + t * 0.85f;
        c.put(16 + int(std::cos(t) * r), 16 + int(std::sin(t) * r), rgb(0xc8b890));
      }
      break;
    case 210:  // a pearl oyster open in a hollow
      c.ellipse(16, 17, 11, 8, shade(L.g0, 0.8f));
      c.shadedEllipse(16, 19, 9, 5, rgb(0x5a5a6a), rgb(0x9a9aaa), rgb(0xd0d0e0));
      c.circle(16, 16, 3, rgb(0xf8f4ff));
      c.put(15, 15, Rgb{255, 255, 255});
      break;
    case 212:  // a sunken amphora
      c.shadedEllipse(16, 19, 7, 9, rgb(0x7a3a20), rgb(0xb8603a), rgb(0xe09060));
      c.rect(13, 6, 6, 5, rgb(0x9a4a2a));
      c.rect(12, 5, 8, 2, rgb(0xb8603a));
      for (int x = 10; x < 23; x += 4) c.put(x, 19, rgb(0xe8c090));
      break;
    case 213:  // an anchor buried in the rock
      c.rect(15, 5, 3, 20, rgb(0x4a5058));
      c.ring(16, 6, 3, 3, 1, rgb(0x4a5058));
      c.rect(9, 10, 15, 2, rgb(0x4a5058));
      for (float t = 0; t < 3.1416f; t += 0.05f)
        c.rect(16 + int(std::cos(t) * 9), 22 + int(std::sin(t) * 5), 2, 2, rgb(0x5a6068));
      c.triangle(5, 20, 9, 21, 7, 25, rgb(0x5a6068));
      c.triangle(27, 20, 23, 21, 25, 25, rgb(0x5a6068));
      break;
    case 214:  // a glowing sea crystal
      c.quad(16, 5, 23, 16, 16, 27, 9, 16, rgb(0x2ab8c8));
      c.quad(16, 5, 23, 16, 16, 16, 16, 16, rgb(0x8af0f8));
      c.line(16, 5, 16, 27, rgb(0xd0ffff));
      break;
    // ---- volcano: fire and old bones in the basalt
    case 303:  // a lump of obsidian set in the basalt, glinting
      c.shadedEllipse(16, 19, 10, 7, rgb(0x08080c), rgb(0x18141e), rgb(0x3a3050));
      c.line(10, 16, 14, 14, rgb(0x9a8ab8));
      c.put(21, 22, rgb(0x6a5a8a));
      break;
    case 306:  // cracks glowing with embers
      c.line(4, 6, 12, 16, rgb(0xff7a1a));
      c.line(12, 16, 10, 28, rgb(0xff7a1a));
      c.line(12, 16, 24, 20, rgb(0xffb040));
      c.line(24, 20, 28, 8, rgb(0xff7a1a));
      c.line(24, 20, 27, 29, rgb(0xe05010));
      c.put(12, 16, rgb(0xfff0a0));
      break;
    case 307:  // a crust of yellow sulphur
      for (int i = 0; i < 7; ++i) {
        int x = 2 + i * 4 + int(hash3(i, 3, v) % 2), y = 5 + int(hash3(i, 4, v) % 6);
        c.circle(float(x), float(y), 2.2f, rgb(0xe8d040));
        c.put(x, y - 1, rgb(0xfff8a0));
      }
      break;
    case 310:  // a fossil fish
      c.line(5, 16, 25, 16, rgb(0xd8ccb0));
      for (int x = 8; x < 23; x += 3) c.line(x, 11, x + 1, 21, rgb(0xc8bca0));
      c.triangle(25, 16, 29, 11, 29, 21, rgb(0xd8ccb0));
      c.ring(7, 16, 3, 3, 1, rgb(0xe8dcc0));
      break;
    case 312:  // a skull and a bone
      c.shadedEllipse(12, 14, 6, 6, rgb(0xa89a80), rgb(0xd8ccb0), rgb(0xf4ecd8));
      c.rect(9, 19, 7, 3, rgb(0xd8ccb0));
      c.rect(9, 13, 2, 2, rgb(0x1a1010));
      c.rect(14, 13, 2, 2, rgb(0x1a1010));
      c.thickLine(18, 24, 28, 18, 1.2f, rgb(0xd8ccb0));
      c.circle(28, 18, 1.8f, rgb(0xe8dcc0));
      c.circle(18, 24, 1.8f, rgb(0xe8dcc0));
      break;
    case 313:  // a geode of purple crystal
      c.ellipse(16, 16, 11, 9, rgb(0x2a2430));
      for (int i = 0; i < 8; ++i) {
        float a = i * 0.785f;
        c.triangle(16 + std::cos(a) * 9, 16 + std::sin(a) * 7, 16 + std::cos(a + 0.4f) * 9,
                   16 + std::sin(a + 0.4f) * 7, 16, 16, i % 2 ? rgb(0x9a5ad0) : rgb(0xd0a0ff));
      }
      break;
    case 314:  // a pocket of magma glowing through the rock
      c.shadedEllipse(16, 17, 9, 7, rgb(0xb02a0a), rgb(0xff6a1a), rgb(0xffd060));
      c.circle(14, 15, 2, rgb(0xfff4b0));
      break;
    case 315:  // an ammonite in the basalt
      for (float t = 0; t < 12.5f; t += 0.05f) {
        float r = 1.0f + t * 0.85f;
        c.put(16 + int(std::cos(t) * r), 16 + int(std::sin(t) * r), rgb(0xb0a490));
      }
      break;
    // ---- space: fittings of the hull
    case 403:  // a floor grate
      c.rect(5, 9, 22, 16, rgb(0x14182a));
      for (int x = 6; x < 27; x += 3) c.rect(x, 10, 1, 14, L.g3);
      c.frame(5, 9, 22, 16, L.g0);
      break;
    case 404:  // guide lights set in the deck
      c.rect(3, 12, 26, 8, rgb(0x141a2c));
      for (int k = 0; k < 4; ++k) {
        int x = 5 + k * 6;
        c.triangle(x, 13, x + 4, 16, x, 19, shade(L.top, 0.6f + k * 0.13f));
      }
      c.frame(3, 12, 26, 8, L.g0);
      break;
    case 406:  // a hatch with a status light
      c.rect(6, 9, 20, 18, L.g1);
      c.frame(6, 9, 20, 18, L.g0);
      c.rect(8, 17, 16, 2, L.g0);
      c.circle(22, 12, 1.5f, rgb(0x40ff80));
      break;
    case 407:  // a porthole onto the stars
      c.circle(16, 16, 11, L.g0);
      c.circle(16, 16, 9, L.g3);
      c.circle(16, 16, 7, rgb(0x060820));
      for (auto [x, y] : {std::pair{13, 13}, {18, 15}, {15, 19}, {19, 11}})
        c.put(x, y, rgb(0xe8f0ff));
      c.line(11, 13, 13, 11, rgb(0x6a80c0));
      break;
    case 408:  // pipes running through the plating
      for (int y : {8, 18}) {
        c.rect(0, y, 32, 6, y == 8 ? rgb(0x6a5a48) : rgb(0x485a6a));
        c.rect(0, y + 1, 32, 1, y == 8 ? rgb(0xa89070) : rgb(0x8aa0b8));
        c.rect(14, y - 1, 4, 8, L.g0);
      }
      break;
    case 409:  // a control panel with lights
      c.rect(4, 6, 24, 20, rgb(0x1a1e30));
      c.frame(4, 6, 24, 20, L.g0);
      for (int i = 0; i < 8; ++i) {
        Rgb led = i % 3 == 0 ? rgb(0xff4060) : (i % 3 == 1 ? rgb(0x40ff90) : L.top);
        c.rect(7 + (i % 4) * 5, 9 + (i / 4) * 5, 3, 2, led);
      }
      c.rect(7, 20, 18, 3, rgb(0x2a6a90));
      break;
    case 410:  // a vent with a rivet ring
      c.rect(8, 8, 16, 16, L.g0);
      for (int y = 10; y < 23; y += 3) c.rect(9, y, 14, 1, L.g3);
      for (auto [x, y] : {std::pair{5, 5}, {26, 5}, {5, 26}, {26, 26}})
        c.circle(float(x), float(y), 1.2f, L.g3);
      break;
    case 412:  // a bundle of cables
      for (int k = 0; k < 4; ++k) {
        Rgb col = k == 0 ? rgb(0xd04040)
                         : (k == 1 ? rgb(0x40a0e0) : (k == 2 ? rgb(0xe0c040) : rgb(0x40c070)));
        for (int x = 0; x < 32; ++x)
          c.rect(x, 10 + k * 3 + int(std::sin(x * 0.3f + k) * 2), 1, 2, col);
      }
      break;
    // ---- sword: the castle's masonry
    case 526:  // a flagstone carved with a crest
      c.frame(7, 7, 18, 20, L.g0);
      c.triangle(10, 10, 22, 10, 16, 24, L.g1);
      c.line(16, 11, 16, 22, L.g3);
      c.line(12, 14, 20, 14, L.g3);
      break;
    case 531:  // a drain grate
      c.rect(8, 10, 16, 12, rgb(0x18161c));
      for (int x = 9; x < 24; x += 3) c.rect(x, 10, 1, 12, L.g2);
      break;
    case 532:  // moss between the flags
      for (int x = 0; x < 32; ++x)
        if (noise01(x, 9, v) > 0.3f) c.rect(x, 3, 1, 2 + int(noise01(x, 2, v) * 4), rgb(0x4a7a3a));
      c.rect(10, 14, 6, 3, rgb(0x5a8a4a));
      break;
    case 533:  // a banner hanging on the wall
      c.rect(8, 3, 16, 2, rgb(0x5c3a20));
      c.rect(9, 5, 14, 18, L.accent);
      c.triangle(9, 23, 23, 23, 16, 29, L.accent);
      c.rect(9, 5, 2, 18, shade(L.accent, 1.4f));
      c.triangle(13, 9, 19, 9, 16, 17, rgb(0xffe08a));
      break;
    case 534:  // a shield on crossed swords
      c.line(5, 5, 27, 27, rgb(0xd0d0e0));
      c.line(27, 5, 5, 27, rgb(0xd0d0e0));
      c.shadedEllipse(16, 14, 8, 7, rgb(0x1a3a8a), rgb(0x2a5ac0), rgb(0x6a9ae8));
      c.triangle(8, 15, 24, 15, 16, 26, rgb(0x2a5ac0));
      c.line(16, 8, 16, 24, rgb(0xffe08a));
      break;
    case 535:  // a torch in its sconce
      c.rect(14, 16, 4, 12, rgb(0x4a3020));
      c.rect(11, 26, 10, 2, rgb(0x2a2a30));
      c.ellipse(16, 11, 4, 6, rgb(0xff7a1a));
      c.ellipse(16, 12, 2, 3, rgb(0xffe070));
      for (int y = 4; y < 28; ++y)  // warm light on the stones
        for (int x = 6; x < 26; ++x)
          if (c.get(x, y) != rgb(0xff7a1a) && c.get(x, y) != rgb(0xffe070) && (x + y) % 3 == 0 &&
              std::abs(x - 16) + std::abs(y - 12) < 12)
            c.put(x, y, mix(c.get(x, y), rgb(0xffa040), 0.35f));
      break;
    case 536:  // an arrow slit
      c.rect(14, 4, 4, 24, rgb(0x101018));
      c.rect(10, 13, 12, 3, rgb(0x101018));
      c.rect(15, 5, 1, 22, rgb(0x3a3f60));
      break;
    case 537:  // chains hanging on the wall
      for (int x : {10, 22})
        for (int y = 2; y < 28; y += 5) c.ring(float(x), float(y + 2), 2, 3, 1, rgb(0x8a8a96));
      break;
    // ---- haunted: the house's walls and boards
    case 703:  // the edge of a worn rug on the boards: faded indigo, since red means harm
      c.rect(0, 4, 32, 12, rgb(0x24284a));
      for (int x = 0; x < 32; x += 4) c.rect(x, 6, 2, 8, rgb(0x3a4a6a));
      for (int x = 0; x < 32; ++x)  // threadbare patches show the weft
        if (noise01(x, 11, v) > 0.6f) c.put(x, 8 + int(noise01(x, 3, v) * 6), rgb(0x4a5070));
      c.rect(0, 4, 32, 1, rgb(0x9a8a60));
      c.rect(0, 15, 32, 1, rgb(0x9a8a60));
      break;
    case 704:  // a trapdoor with an iron ring
      c.frame(5, 4, 22, 22, rgb(0x1a1010));
      c.ring(16, 16, 3, 3, 1, rgb(0x7a7a80));
      break;
    case 707:  // a bookshelf built into the wall
      c.rect(2, 2, 28, 28, rgb(0x3b2414));
      for (int sh = 0; sh < 3; ++sh) {
        int y = 3 + sh * 9;
        for (int x = 4; x < 28; x += 3) {
          Rgb col = rgb(0x602020 + (hash3(x, sh, v) % 4) * 0x103010);
          c.rect(x, y + 1 + int(hash3(x, sh, 9) % 3), 2, 7 - int(hash3(x, sh, 9) % 3), col);
        }
        c.rect(3, y + 8, 26, 1, rgb(0x6a4a2a));
      }
      break;
    case 712:  // a portrait whose eyes follow the player
      c.rect(5, 3, 22, 26, rgb(0xb08a30));
      c.rect(7, 5, 18, 22, rgb(0x2a2030));
      c.shadedEllipse(16, 14, 5, 6, rgb(0x8a8070), rgb(0xb8ac98), rgb(0xd8ccb8));
      c.rect(11, 20, 10, 7, rgb(0x1a1420));
      c.put(14, 13, rgb(0x7dff9a));
      c.put(18, 13, rgb(0x7dff9a));
      break;
    case 716:  // a candle sconce
      c.rect(12, 20, 8, 2, rgb(0x8a7a50));
      c.rect(14, 22, 4, 5, rgb(0x8a7a50));
      c.rect(14, 10, 4, 10, rgb(0xe8e0c8));
      c.ellipse(16, 7, 2, 3, L.accent);
      c.put(16, 7, Rgb{240, 255, 240});
      break;
    case 720:  // a crack with a skull peering out
      c.line(4, 2, 10, 12, L.g0);
      c.line(10, 12, 8, 28, L.g0);
      c.shadedEllipse(20, 18, 6, 6, rgb(0x9a9080), rgb(0xc8c0a8), rgb(0xe8e0c8));
      c.rect(17, 17, 2, 2, rgb(0x100810));
      c.rect(22, 17, 2, 2, rgb(0x100810));
      c.rect(18, 22, 5, 2, rgb(0xc8c0a8));
      break;
    case 722:  // a window with the moon
      c.rect(6, 4, 20, 24, rgb(0x3b2a22));
      c.rect(8, 6, 16, 20, rgb(0x1e1640));
      c.circle(19, 11, 4, rgb(0xf0f0d0));
      c.circle(21, 10, 3, rgb(0x1e1640));
      c.rect(15, 6, 2, 20, rgb(0x3b2a22));
      c.rect(8, 15, 16, 2, rgb(0x3b2a22));
      break;
    case 731:  // a stopped clock
      c.circle(16, 15, 10, rgb(0x5a3a22));
      c.circle(16, 15, 8, rgb(0xd8d0b8));
      c.line(16, 15, 16, 9, rgb(0x1a1010));
      c.line(16, 15, 20, 17, rgb(0x1a1010));
      for (int k = 0; k < 12; ++k)
        c.put(16 + int(std::cos(k * 0.5236f) * 7), 15 + int(std::sin(k * 0.5236f) * 7),
              rgb(0x3a2a20));
      break;
    // ---- computer: parts on the board
    case 820:  // a row of status LEDs
      for (int x = 4; x < 29; x += 5) {
        Rgb led = x % 3 == 0 ? rgb(0xff4060) : (x % 3 == 1 ? L.top : L.accent);
        c.rect(x, 8, 3, 3, led);
        c.put(x + 1, 8, Rgb{255, 255, 255});
      }
      break;
    case 821:  // a vent grille
      c.rect(5, 8, 22, 16, rgb(0x040a06));
      for (int y = 9; y < 24; y += 3) c.rect(6, y, 20, 1, L.g3);
      break;
    case 822:  // a chip with its legs
      c.rect(8, 8, 16, 16, rgb(0x14141a));
      c.frame(8, 8, 16, 16, rgb(0x3a3a48));
      for (int k = 10; k < 23; k += 3) {
        c.rect(k, 5, 1, 3, rgb(0xc8c8d0));
        c.rect(k, 24, 1, 3, rgb(0xc8c8d0));
        c.rect(5, k, 3, 1, rgb(0xc8c8d0));
        c.rect(24, k, 3, 1, rgb(0xc8c8d0));
      }
      c.circle(11, 11, 1, rgb(0x5a5a68));
      break;
    case 823:  // capacitors
      for (int k = 0; k < 3; ++k) {
        int x = 5 + k * 9;
        c.rect(x, 9, 6, 16, k == 1 ? rgb(0x2a4ad0) : rgb(0x303038));
        c.rect(x, 9, 6, 2, rgb(0xa0a0b0));
        c.rect(x + 1, 12, 1, 11, shade(k == 1 ? rgb(0x2a4ad0) : rgb(0x303038), 1.8f));
      }
      break;
    case 824:  // a cooling fan
      c.rect(4, 4, 24, 24, rgb(0x181c20));
      c.circle(16, 16, 10, rgb(0x2a3038));
      for (int k = 0; k < 4; ++k) {
        float a = k * 1.5708f + 0.4f;
        c.thickLine(16, 16, 16 + std::cos(a) * 9, 16 + std::sin(a) * 9, 2, rgb(0x5a6a78));
      }
      c.circle(16, 16, 2, L.accent);
      break;
    case 825:  // ports on the board's edge
      for (int k = 0; k < 3; ++k) {
        c.rect(4 + k * 9, 10, 7, 12, rgb(0xa0a8b0));
        c.rect(5 + k * 9, 12, 5, 8, rgb(0x101418));
        c.rect(6 + k * 9, 14, 3, 1, L.accent);
      }
      break;
    case 826:  // a memory stick in its slot
      c.rect(2, 8, 28, 14, rgb(0x0a3a1a));
      c.frame(2, 8, 28, 14, rgb(0x000000));
      for (int k = 0; k < 4; ++k) c.rect(4 + k * 7, 10, 5, 7, rgb(0x14141a));
      for (int x = 3; x < 29; x += 2) c.rect(x, 19, 1, 3, rgb(0xe0c040));
      break;
    default:
      return false;
  }
  (void)ink;
  return true;
}

// A value set into the ground: the ground look its place shows, then its motif or
// plaque (base 1 shows the lit surface, 0 the ground beneath).
void groundScenery(Image& c, const WorldLook& L, int world, int v, int base) {
  solidTile(c, L, world, base ? 0 : 1);
  levelc::SignTiles s = levelc::signTiles(world);
  if (v == s.keyZ) return keyPlaque(c, L, kGlyphZ);
  if (v == s.keyUp) return keyPlaque(c, L, kGlyphUp);
  if (v == s.keyX) return keyPlaque(c, L, kGlyphX);
  if (v == s.transformer) return formPlaque(c, L, 9);
  const int forms[5] = {0, 1, 2, 3, 6};
  for (int k = 0; k < 5; ++k)
    if (v == s.booth[k]) return formPlaque(c, L, forms[k]);
  groundMotif(c, L, world, v);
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
    case Role::GroundScenery:
      groundScenery(c, L, world, v, r.a);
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
    case Role::FalsePanel:
      storeFalsePanel(c, L);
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
    if (world >= 10 && use == TileUse::Fill) hit = r.role == Role::Floor && r.a == 1;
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

// The per-world cell tables of world_cells.h: ground pieces, signs, scenery.
#include "levels/world_cells.h"

#include <initializer_list>

#include "world/tile_rules.h"

namespace levelc {

bool isRestingRoom(int code) {
  return isOneOf(code, {TileFree, TileExitDoor, TileCoin, TileHealth, TileUpdraft, TileUpdraftTop,
                        TileCheckpoint});
}

bool isGround(int code) {
  return isOneOf(code, {TileSolid, TileSpikes, TileClosedGate, TileSlopeUpRight, TileSlopeUpLeft,
                        TileHalfBlock, TileUnderUpdraft, TileOneWay, TileKicker});
}

GroundTiles groundTiles(int world) {
  // Worlds whose values 50..63 are all unlisted take them in order.
  constexpr GroundTiles kTail{
      2, 5, {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63}, {-1, -1}};
  GroundTiles g = kTail;
  switch (world) {
    case 0:
      g.slopes[0] = 44, g.slopes[1] = 43;
      return g;
    case 1:
      g.slopes[0] = 27, g.slopes[1] = 26;
      return g;
    case 2:
      g.slopes[0] = 39, g.slopes[1] = 35;
      return g;
    case 3:
      g.slopes[0] = 43, g.slopes[1] = 39;
      return g;
    case 4:
      return {2, 5, {36, 37, 38, 39, 40, 41, 55, 56, 57, 58, 59, 60, 61, 62}, {47, 43}};
    case 5:
      g.surface = 18, g.fill = 19, g.slopes[0] = 27, g.slopes[1] = 23;
      return g;
    case 6:
      return {20, 21, {24, 25, 46, 47, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63}, {53, 52}};
    case 7:
      g.slopes[0] = 29, g.slopes[1] = 28;
      return g;
    case 8:
      return {6, 12, {13, 14, 16, 17, 18, 55, 56, 57, 58, 59, 60, 61, 62, 63}, {47, 43}};
    case 9:
      return {2, 5, {12, 13, 14, 15, 16, 55, 56, 57, 58, 59, 60, 61, 62, 63}, {47, 43}};
    default:  // the store's rule has no solid value to spare
      return {-1, -1, {}, {-1, -1}};
  }
}

// By world, from its look. A mass begun on the top row goes on above the view
// where the world has trunks, ceilings or towers, and a ledge, branch, deck,
// bridge or storey floor is at most three deep: a lip, the surface and one row
// of fill or beams. Hills, sandstone and hull stand on the ground; the volcano's
// rock hangs only as a cave's roof, never as a pole.
HangingGround hangingGround(int world) {
  switch (world) {
    case 0:  // dirt hills
    case 4:  // the hull
    case 9:  // sandstone
      return {0, 3, {-1}};
    case 3:
      return {1, 3, {-1}, 8};
    case 5:  // the castle's roofs and vaults hang from the dark above the halls
    case 8:  // the cache's ceiling and the wall over the core's gate hang from the case
      return {3, 3, {-1}};
    case 7:  // kicker posts hang on their chains
      return {1, 3, {30, -1}};
    default:
      return {1, 3, {-1}};
  }
}

int hiddenPanel(int world) { return world == kStoreFileWorld ? 33 : -1; }

int groundPiece(const GroundTiles& g, int sides) {
  if (sides == 0) return g.fill;
  if (sides == kOpenUp) return g.surface;
  return g.pieces[sides - 2];
}

int groundPieceSides(const GroundTiles& g, int v) {
  for (int i = 0; i < 14; ++i)
    if (g.surface >= 0 && g.pieces[i] == v) return i + 2;
  return -1;
}

SignTiles signTiles(int world) {
  switch (world) {
    case 0:
      return {22, 23, -1, {-1, -1, -1, -1, -1}, -1, false, 26, 27};
    case 1:
      return {22, 24, 25, {34, -1, -1, 35, -1}, -1, false};
    case 2:
      return {15, 16, 17, {-1, -1, 18, -1, 19}, -1, true};
    case 3:
      return {16, 17, 18, {-1, -1, -1, 19, -1}, 20, true};
    case 4:
      return {13, 14, 15, {-1, 16, -1, -1, 17}, -1, true};
    case 5:
      return {38, 39, -1, {-1, -1, -1, -1, -1}, -1, true};
    case 6:
      return {2, 3, -1, {-1, -1, -1, -1, -1}, -1, false};
    case 7:
      return {32, 33, -1, {-1, -1, -1, -1, -1}, -1, true};
    case 8:
      return {50, 51, -1, {-1, -1, -1, -1, -1}, -1, true};
    case 9:
      return {3, 4, -1, {-1, -1, -1, -1, -1}, -1, false};
    default:
      return {-1, -1, -1, {-1, -1, -1, -1, -1}, -1, false};
  }
}

void signValues(int world, int out[12]) {
  SignTiles s = signTiles(world);
  int n = 0;
  for (int v : {s.keyZ, s.keyUp, s.keyX, s.booth[0], s.booth[1], s.booth[2], s.booth[3], s.booth[4],
                s.transformer, s.keyWalk, s.keyJump})
    if (v >= 0) out[n++] = v;
  out[n] = -1;
}

GroundScenery groundScenery(int world) {
  switch (world) {
    case 2:  // starfish, clam, coral crust; ammonite, oyster, amphora, anchor, geode
      return {{3, 4, 6, -1}, {7, 10, 12, 13, 14, -1}};
    case 3:  // obsidian, ember cracks, sulphur; fish fossil, skull, geode, magma, ammonite
      return {{3, 6, 7, -1}, {10, 12, 13, 14, 15, -1}};
    case 4:  // grate, guide lights, hatch; porthole, pipes, panel, vent, cables
      return {{3, 4, 6, -1}, {7, 8, 9, 10, 12, -1}};
    case 5:  // crest stone, drain, mossy flag; banner, shield, torch, arrow slit, chains
      return {{26, 31, 32, -1}, {33, 34, 35, 36, 37, -1}};
    case 7:  // rug, trapdoor; bookshelf, portrait, sconce, skull, moon window, clock
      return {{3, 4, -1}, {7, 12, 16, 20, 22, 31, -1}};
    case 8:  // LED strip, vent; chip, capacitors, fan, ports, memory
      return {{20, 21, -1}, {22, 23, 24, 25, 26, -1}};
    default:
      return {{-1}, {-1}};
  }
}

int groundSceneryBase(int world, int v) {
  if (v < 0) return -1;
  GroundScenery g = groundScenery(world);
  for (const int* p = g.onSurface; *p != -1; ++p)
    if (*p == v) return 1;
  for (const int* p = g.inFill; *p != -1; ++p)
    if (*p == v) return 0;
  if (signTiles(world).inGround) {
    int signs[12];
    signValues(world, signs);
    for (const int* p = signs; *p != -1; ++p)
      if (*p == v) return 1;
  }
  return -1;
}

}  // namespace levelc

// What every cell value means in each world, as far as the level compiler needs
// to know: the tile code a value gives a touching probe, the gate codes, the
// checkpoint code and the values the game collects into its animated list.
// All per-world knowledge of the compiler lives in this one file.
#pragma once
#include <cstring>
#include <initializer_list>

namespace levelc {

// Tile codes, numbered as the game's tile rules answer them.
enum TileCode {
  kSolid = 0,
  kFree = 1,
  kExitDoor = 2,
  kCoin = 3,
  kHealth = 4,
  kLava = 5,
  kSpikes = 6,
  kTransformer = 7,
  kUpdraft = 8,
  kUpdraftTop = 9,
  kCheckpoint = 10,
  kHazard = 11,
  kGate = 12,
  kSlopeUpRight = 13,
  kSlopeUpLeft = 14,
  kHalfBlock = 15,
  kAboveUpdraft = 16,
  kOneWay = 17,
  kKicker = 19,
};

// Probe kinds the compiler asks about (touching probes of the player).
enum ProbeKind { kProbeUp = 0, kProbeLeft = 1, kProbeDown = 2, kProbeRight = 3 };

constexpr int kWorldCount = 11;  // dirt .. desert, then the store
constexpr int kStoreWorld = 10;

struct WorldTable {
  const char* name;
  int checkpoint;  // resting checkpoint value B (B..B+3 are checkpoints); -1 none
  int gateTop, gateMiddle, gateBottom;  // -1 when the world has no gates
  int animated[16];                     // values collected into the animated list, ended by -1
};

inline const WorldTable& worldTable(int world) {
  static const WorldTable tables[kWorldCount] = {
      {"dirt", 16, 28, 32, 36, {1, 11, 28, 32, 36, -1}},
      {"tree", 16, 28, 32, 36, {1, 11, 28, 32, 36, -1}},
      {"water", 28, 32, 36, 40, {1, 11, 32, 36, 40, -1}},
      {"volcano", 32, 36, 40, 44, {1, 4, 8, 9, 11, 23, 24, 25, 26, 27, 36, 40, 44, -1}},
      {"space", 32, 44, 48, 52, {1, 11, 44, 48, 52, -1}},
      {"sword", 14, 20, 24, 28, {1, 11, 20, 24, 28, -1}},
      {"rooftops", 28, 40, 44, 48, {1, 11, 40, 44, 48, -1}},
      {"haunted", 24, 8, 17, 13, {1, 8, 11, 13, 17, -1}},
      {"computer", 39, 44, 48, 52, {1, 8, 9, 11, 27, 28, 29, 30, 31, 34, 35, 44, 48, 52, -1}},
      {"desert", 28, 44, 48, 52, {1, 11, 44, 48, 52, -1}},
      {"store", -1, -1, -1, -1, {-1}},
  };
  return tables[world];
}

// The world an exit door leads to: the space world's door skips the sword
// world, the store's leads to the rival's room (12).
constexpr int kRivalRoom = 12;
inline int nextWorldThroughDoor(int world) {
  if (world == 4) return 6;
  if (world == kStoreWorld) return kRivalRoom;
  return world + 1;
}

// Where a world comes on a game's way through the doors, from 1 for the dirt
// world; 0 for a world no door leads to (the sword world).
inline int journeyNumber(int world) {
  int n = 1;
  for (int w = 0; w < kWorldCount; w = nextWorldThroughDoor(w), ++n)
    if (w == world) return n;
  return 0;
}

// World number by name, -1 for an unknown name.
inline int worldByName(const char* name) {
  for (int w = 0; w < kWorldCount; ++w)
    if (std::strcmp(worldTable(w).name, name) == 0) return w;
  return -1;
}

inline bool isOneOf(int v, std::initializer_list<int> values) {
  for (int x : values)
    if (x == v) return true;
  return false;
}

inline bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The tile code a cell value gives, as the game's rule answers it, but
// without the rule's side effects. Coins count as coins for touching probes.
// The computer world's "top of a block under an updraft" depends on the cell
// above: `above` is that cell's value (pass 0 for the top row).
inline int tileCodeOf(int world, int v, int kind, int above = 0) {
  const WorldTable& t = worldTable(world);
  if (world == kStoreWorld) {
    if (v == 28 || v == 32) return kSolid;
    if (inRange(v, 37, 40)) return kExitDoor;
    return kFree;
  }
  if (v == 1 || v == 11) return (kind >= 0 && kind <= 3) ? kCoin : kFree;
  if (inRange(v, t.checkpoint, t.checkpoint + 3)) return kCheckpoint;
  if (v == t.gateTop || v == t.gateMiddle || v == t.gateBottom) return kGate;
  switch (world) {
    case 0:
      if (isOneOf(v, {0, 15, 21, 22, 23, 25, 26, 27, 30, 38})) return kFree;
      if (v == 3) return kExitDoor;
      if (v == 7) return kHealth;
      if (v == 20) return kOneWay;
      if (v == 44) return kSlopeUpRight;
      if (v == 43) return kSlopeUpLeft;
      return kSolid;
    case 1:
      if (isOneOf(v, {0, 21, 22, 24, 25, 30, 34, 35}) || inRange(v, 38, 44)) return kFree;
      if (v == 23 || v == 31) return kExitDoor;
      if (v == 20) return kHealth;
      if (v == 27) return kSlopeUpRight;
      if (v == 26) return kSlopeUpLeft;
      return kSolid;
    case 2:
      if (isOneOf(v, {0, 8, 9, 34, 42})) return kFree;
      if (v == 26 || v == 27) return kExitDoor;
      if (v == 23) return kHealth;
      if (v == 39) return kSlopeUpRight;
      if (v == 35) return kSlopeUpLeft;
      return kSolid;
    case 3:
      if (isOneOf(v, {0, 38, 46})) return kFree;
      if (isOneOf(v, {4, 23, 24, 25, 26, 27})) return kLava;
      if (v == 8 || v == 9) return kTransformer;
      if (v == 29 || v == 30) return kExitDoor;
      if (v == 31) return kHealth;
      if (v == 43) return kSlopeUpRight;
      if (v == 39) return kSlopeUpLeft;
      return kSolid;
    case 4:
      if (isOneOf(v, {0, 46, 54})) return kFree;
      if (v == 30 || v == 42) return kExitDoor;
      if (v == 31) return kHealth;
      if (v == 47) return kSlopeUpRight;
      if (v == 43) return kSlopeUpLeft;
      return kSolid;
    case 5:
      if (isOneOf(v, {0, 22, 30})) return kFree;
      if (v == 6) return kHealth;
      if (v == 13) return kExitDoor;
      if (v == 27) return kSlopeUpRight;
      if (v == 23) return kSlopeUpLeft;
      if (v == 2 || v == 7) return kind == kProbeDown ? kSpikes : kSolid;
      if (v == 3 || v == 8) return kind == kProbeLeft ? kSpikes : kSolid;
      if (v == 4 || v == 9) return kind == kProbeUp ? kSpikes : kSolid;
      if (v == 5 || v == 10) return kind == kProbeRight ? kSpikes : kSolid;
      if (v == 12) return kind == kProbeDown ? kSpikes : kFree;
      return kSolid;
    case 6:
      if (isOneOf(v, {0, 2, 3, 8, 9, 10, 18, 19, 23, 42, 50}) || inRange(v, 35, 39)) return kFree;
      if (isOneOf(v, {4, 5, 6}) || inRange(v, 12, 17)) return kHalfBlock;
      if (v == 7 || v == 27) return kHealth;
      if (v == 22 || v == 26) return kExitDoor;
      if (inRange(v, 32, 34)) return kOneWay;
      if (v == 53) return kSlopeUpRight;
      if (v == 52) return kSlopeUpLeft;
      return kSolid;
    case 7:
      if (isOneOf(v, {0, 10, 15})) return kFree;
      if (v == 19 || v == 21) return kExitDoor;
      if (v == 23) return kHealth;
      if (v == 29) return kSlopeUpRight;
      if (v == 28) return kSlopeUpLeft;
      if (v == 30) return kKicker;
      return kSolid;
    case 8:
      if (isOneOf(v, {0, 32, 33, 46, 54})) return kFree;
      if (isOneOf(v, {2, 5, 7, 10, 15, 19})) return kHazard;
      if (v == 3) return kind == kProbeUp ? kSpikes : kSolid;
      if (v == 4) return kind == kProbeDown ? kSpikes : kSolid;
      if (isOneOf(v, {8, 9, 28, 29, 30, 31, 34, 35})) return kUpdraft;
      if (v == 27) return kUpdraftTop;
      if (v == 36 || v == 37) return kExitDoor;
      if (v == 38) return kHealth;
      if (v == 47) return kSlopeUpRight;
      if (v == 43) return kSlopeUpLeft;
      return tileCodeOf(8, above, kind) == kUpdraft ? kAboveUpdraft : kSolid;
    case 9:
      if (isOneOf(v, {0, 3, 4, 8, 9, 24, 41, 42, 46, 54})) return kFree;
      if (v == 26 || v == 27) return kExitDoor;
      if (v == 23) return kHealth;
      if (inRange(v, 32, 39)) return kSpikes;
      if (v == 40) return (kind == kProbeDown || kind == -1) ? kSolid : kSpikes;
      if (v == 47) return kSlopeUpRight;
      if (v == 43) return kSlopeUpLeft;
      return kSolid;
  }
  return kSolid;
}

// A cell the 32x64 body may rest in without being blocked or hurt.
inline bool isRestingRoom(int code) {
  return isOneOf(code, {kFree, kExitDoor, kCoin, kHealth, kUpdraft, kUpdraftTop, kCheckpoint});
}

// A cell the feet stand on.
inline bool isGround(int code) {
  return isOneOf(code, {kSolid, kSpikes, kGate, kSlopeUpRight, kSlopeUpLeft, kHalfBlock,
                        kAboveUpdraft, kOneWay, kKicker});
}

// Ground auto-tiling. A source writes one value for the walkable surface and one
// for the ground below it; the compiler replaces each with the piece of edge that
// fits its neighbours, chosen by `sides`, the sum of the neighbours that are not
// ground (1 above, 2 right, 4 below, 8 left). Sides 0 and 1 keep the fill and the
// surface. Every piece is a value the world's rule leaves solid for every probe,
// like the two it replaces, so play is unchanged.
enum GroundSide { kOpenUp = 1, kOpenRight = 2, kOpenDown = 4, kOpenLeft = 8 };

struct GroundTiles {
  int surface, fill;  // -1: the world keeps its ground as written
  int pieces[14];     // the pieces for sides 2 .. 15
  int slopes[2];      // slopes continue the ground: no edge towards them
};

inline GroundTiles groundTiles(int world) {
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

// The value written for a ground cell whose open sides are `sides`.
inline int groundPiece(const GroundTiles& g, int sides) {
  if (sides == 0) return g.fill;
  if (sides == kOpenUp) return g.surface;
  return g.pieces[sides - 2];
}

// Which sides a value shows open, -1 when it is no edge piece of the world.
inline int groundPieceSides(const GroundTiles& g, int v) {
  for (int i = 0; i < 14; ++i)
    if (g.surface >= 0 && g.pieces[i] == v) return i + 2;
  return -1;
}

// Teaching signs: a Z key cap before every gate, an Up key cap beside every exit
// door, an X key cap after a form change (X brings the form before back), and
// before each booth (and the volcano's transformer) a picture of the form it gives.
// The dirt world, where play starts, also shows the arrow keys that walk and the
// Space bar that jumps on its first steps.
// Worlds with free values to spare stand the signs as boards on the ground; the
// others set them as plaques into the ground cell under the approach, on solid
// values the rule answers like the surface (`inGround`). -1 where a world has none.
struct SignTiles {
  int keyZ, keyUp, keyX;
  int booth[5];  // by booth kind: 0 spring, 1 ball, 2 swimming, 3 base, 4 low gravity
  int transformer;
  bool inGround;
  int keyWalk = -1, keyJump = -1;  // the arrow keys; the Space bar
};

inline SignTiles signTiles(int world) {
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

// Every sign value of a world, ended by -1.
inline void signValues(int world, int out[12]) {
  SignTiles s = signTiles(world);
  int n = 0;
  for (int v : {s.keyZ, s.keyUp, s.keyX, s.booth[0], s.booth[1], s.booth[2], s.booth[3], s.booth[4],
                s.transformer, s.keyWalk, s.keyJump})
    if (v >= 0) out[n++] = v;
  out[n] = -1;
}

// Scenery set into the ground, for worlds whose rules leave almost no free value:
// solid values the rule answers exactly like the surface, drawn as ground carrying
// a motif. `onSurface` values show the lit surface and go where only the top is
// open; `inFill` values show the ground beneath and go where no side is open.
// Lists end with -1.
struct GroundScenery {
  int onSurface[6];
  int inFill[8];
};

inline GroundScenery groundScenery(int world) {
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

// 1 for a value set into the ground that shows the surface, 0 for one that shows
// the fill (signs set into the ground show the surface), -1 for any other value.
inline int groundSceneryBase(int world, int v) {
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

inline bool isAnimated(int world, int v) {
  for (const int* a = worldTable(world).animated; *a != -1; ++a)
    if (*a == v) return true;
  return false;
}

inline bool isCheckpointValue(int world, int v) {
  int b = worldTable(world).checkpoint;
  return b >= 0 && v == b;  // the game only collects the resting value
}

}  // namespace levelc

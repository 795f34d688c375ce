// What every cell value means to the level compiler, the editor and the art
// generator beyond the tile rules (world/tile_rules.h): which cells the body
// may rest in and stand on, the ground's edge pieces, the teaching signs and the
// scenery set into the ground of each world.
#pragma once
#include <initializer_list>

namespace levelc {

inline bool isOneOf(int v, std::initializer_list<int> values) {
  for (int x : values)
    if (x == v) return true;
  return false;
}

// A cell the 32x64 body may rest in without being blocked or hurt.
bool isRestingRoom(int code);

// A cell the feet stand on.
bool isGround(int code);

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

GroundTiles groundTiles(int world);

// The value written for a ground cell whose open sides are `sides`.
int groundPiece(const GroundTiles& g, int sides);

// Which sides a value shows open, -1 when it is no edge piece of the world.
int groundPieceSides(const GroundTiles& g, int v);

// Ground that may hang. Ground drawn as standing (hills, rock, hull) must reach
// the map's floor or a side wall through solid cells once every gate is open;
// what a world draws hanging may float, picked out by its look: masses reaching
// up to the map's top rows go on above the view (trunks, ceilings and roofs,
// towers to the sky) where the world has such things, shallow masses are ledges, branches, decks or storey
// floors drawn with a ragged underside, and some solid values hang anywhere.
struct HangingGround {
  int roofRows;   // a mass whose top lies in the map's first roofRows rows hangs from above
  int ledgeRows;  // a mass no deeper than this many cells in any column is a ledge
  int values[4];  // solid values drawn hanging wherever they are, ended by -1
  int roofCols = 1;  // ... when at least this many columns wide: a ceiling, not a pole
};

HangingGround hangingGround(int world);

// The free value a world draws like its wall, for a way through that looks
// shut (the store's panel into its attic), or -1. The eye reads it as wall, so
// the standing check takes it as holding up what it touches.
int hiddenPanel(int world);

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

SignTiles signTiles(int world);

// Every sign value of a world, ended by -1.
void signValues(int world, int out[12]);

// Scenery set into the ground, for worlds whose rules leave almost no free value:
// solid values the rule answers exactly like the surface, drawn as ground carrying
// a motif. `onSurface` values show the lit surface and go where only the top is
// open; `inFill` values show the ground beneath and go where no side is open.
// Lists end with -1.
struct GroundScenery {
  int onSurface[6];
  int inFill[8];
};

GroundScenery groundScenery(int world);

// 1 for a value set into the ground that shows the surface, 0 for one that shows
// the fill (signs set into the ground show the surface), -1 for any other value.
int groundSceneryBase(int world, int v);

}  // namespace levelc

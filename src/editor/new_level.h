// A new level source: the smallest world that compiles at once (a floor, the
// start point on it and an exit door at the far end), in the compiler's
// format, for the editor to open on a file that does not exist yet.
#pragma once
#include <string>

constexpr int kNewLevelMinCols = 20, kNewLevelMaxCols = 500;
constexpr int kNewLevelMinRows = 15, kNewLevelMaxRows = 500;

// The exit door's two cells in each world (the compiler's world numbering).
struct DoorCells {
  int top, bottom;
};
DoorCells doorCells(int world);

// The source text of a new `cols` x `rows` level of `world`; sizes outside
// the compiler's 20..500 x 15..500 are brought inside it.
std::string newLevelText(int world, int cols, int rows);

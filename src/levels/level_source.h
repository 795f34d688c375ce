// Level sources: the hand-edited text form of a world, and its compilation into
// the game's three binary files (tile map, booths, entity placement). The game
// (a player's edited worlds), the editor, levelc and the tests share this library.
//
// A source is a list of directives, one a line; a line starting with '#' is a
// comment:
//   world NAME              which world's cell meanings apply (dirt .. store)
// A word starting with '#' after a directive's own words starts a comment.
//   cell C VALUE            map character C stands for cell VALUE
//   mark C [VALUE]          map character C marks a position; the cell holds VALUE (0)
//   map ... end             the grid, one line per row, every row as wide as the first
//   start @C | start X Y    player's start (top-left of the 32x64 body, level pixels)
//   booth KIND @C | booth KIND X Y     a booth at every C, or at level pixels
//   entity KIND @C | entity KIND COL ROW   an entity at every C, or at a cell
//   secret NAME COL ROW WIDTH HEIGHT   a secret area of cells, counted when entered
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "world/world_tally.h"

namespace levelc {

constexpr int kMaxMapSide = 500;
constexpr int kMinMapCols = 20;
constexpr int kMinMapRows = 15;
constexpr int kMaxBooths = 16;
constexpr int kMaxEntities = 512;
constexpr int kMaxAnimated = 999;
constexpr int kMaxCheckpoints = 49;
constexpr int kMaxSecrets = kMaxSecretAreas;  // the game reads at most this many
constexpr int kMaxSecretName = 24;  // letters, digits, '-' and '_'

// One error or warning: where in the source it is, and the map cell it is about
// when it is about one (the editor puts its cursor there). A warning leaves the
// source usable.
struct Diagnostic {
  std::string file;
  int line = 0;
  int column = 0;
  std::string message;
  int row = -1, col = -1;  // map cell, -1 when the error names none
  bool warning = false;
  std::string text() const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) +
           (warning ? ": warning: " : ": error: ") + message;
  }
};

struct Where {
  int line = 0, column = 0;
};

struct Placed {  // a booth or an entity record
  int kind = 0, x = 0, y = 0;
  Where where;
};

// A secret area in cells: the game counts it found when the player's body
// overlaps it. Its name is the source's own, for messages and for people.
struct SecretArea {
  std::string name;
  int col = 0, row = 0, width = 0, height = 0;
  Where where;
};

struct LevelSource {
  std::string file;
  int world = -1;
  Where worldWhere;
  int rows = 0, cols = 0;
  std::vector<int8_t> cells;     // rows x cols
  std::vector<Where> cellWhere;  // source position of every cell
  Where mapWhere;
  bool hasStart = false;
  int startX = 0, startY = 0;
  Where startWhere;
  std::vector<Placed> booths;
  std::vector<Placed> entities;  // x, y in level pixels
  std::vector<SecretArea> secrets;
  int cell(int row, int col) const { return cells[row * cols + col]; }
};

// The source reader (source_reader.cpp).
using Words = std::vector<std::pair<std::string, int>>;  // word, 1-based column
Words splitWords(const std::string& line);
// A decimal number of at most 11 characters, sign included.
bool parseInt(const std::string& s, int& out);
// Reads directives, legend and map into `src`; errors are appended.
void readSource(const std::string& text, LevelSource& src, std::vector<Diagnostic>& errors);

// The checks (level_checks.cpp).
// Parses and checks one source. Errors are appended; the result is usable
// for writing only when none were added. Given `warnings`, a source without
// errors also gets the checks that leave it usable (checkStanding).
LevelSource compileSource(const std::string& fileName, const std::string& text,
                          std::vector<Diagnostic>& errors,
                          std::vector<Diagnostic>* warnings = nullptr);
// The 32x64 body at the start point must stand in room it can occupy, on ground.
void checkStart(const LevelSource& s, std::vector<Diagnostic>& errors);
// Ground drawn as standing that reaches neither the map's floor nor a side wall
// through solid cells once every gate is open; one warning a floating mass.
void checkStanding(const LevelSource& s, std::vector<Diagnostic>& warnings);
// Whether an entity kind may be placed by a source.
bool placeableKind(int kind);

// Secret areas must lie inside the map, apart from one another.
void checkSecrets(const LevelSource& s, std::vector<Diagnostic>& errors);

// The writer (level_writer.cpp): the compiled files' bytes. The secrets file
// (.mws) is int32 count, then int32 col, row, width, height per area.
std::vector<uint8_t> tileMapBytes(const LevelSource& s);
std::vector<uint8_t> markerBytes(const LevelSource& s);
std::vector<uint8_t> placementBytes(const LevelSource& s);
std::vector<uint8_t> secretBytes(const LevelSource& s);
bool readText(const std::string& path, std::string& text);
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// "levels/dirt.txt" -> "dirt"
std::string stemOf(const std::string& path);

}  // namespace levelc

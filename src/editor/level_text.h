// The level editor's model: one level source as text, split into the part
// before the map rows (world, legend, comments), the map rows themselves and
// the part after them (placements, comments). Only map cells are edited, so
// a source saved without edits is written back byte for byte. Parsing and
// checking are the level compiler's own (tools/levelc), run on the current
// text after every change. No SDL here: the screen that draws and drives the
// model lives in the shell.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kEditMapSide = 500;    // the compiler's largest map side
constexpr int kEditUndoRing = 4096;  // cell changes kept for undo
constexpr int kEditLegendSize = 96;  // printable characters a legend can name

// One painted cell, as the undo ring keeps it.
// Changes made by one action (a rectangle, a stroke of the mouse, a move)
// share a group and are undone and redone together.
// `declared` marks the other kind of change: a new mark character `after` put
// in the legend with its booth or entity line (`kind`, `booth`), the lines at
// `headAt` and `tailAt`; `breakFirst` when the source ended without a line break.
// `declared` 2 is a new `cell C VALUE` line alone (`kind` the value).
struct CellChange {
  int16_t row = 0, col = 0;
  char before = 0, after = 0;
  int32_t group = 0;
  int8_t declared = 0, booth = 0, breakFirst = 0;
  int16_t kind = 0;
  int32_t headAt = 0, tailAt = 0;
};

// A booth, creature or cell kind the palette offers though the legend has
// none yet: `cell` says `kind` is a cell value of the world's rule.
struct NewKind {
  int16_t kind = 0;
  int8_t booth = 0;
  int8_t cell = 0;
  int8_t order = 0;  // its place among all the kinds the world offers
};
constexpr int kEditNewKinds = 64;

class LevelText {
 public:
  // Text of the source, split; fixed-size grid for the map rows.
  std::string head;             // every byte before the first map row
  std::string tail;             // every byte after the last map row's own characters
  std::string rowBreak = "\n";  // what separates map rows ("\n" or "\r\n")
  int rows = 0;
  int16_t rowLength[kEditMapSide] = {};
  char grid[kEditMapSide][kEditMapSide] = {};

  // The legend's characters in the order the source names them.
  char legend[kEditLegendSize] = {};
  int8_t legendValue[kEditLegendSize] = {};
  bool legendMark[kEditLegendSize] = {};
  int legendCount = 0;
  char emptyChar = '\0';  // the legend's first plain cell of value 0; 0: it has none
  int world = -1;

  // Undo ring: `undoDepth` changes can be undone, `redoDepth` redone.
  CellChange ring[kEditUndoRing];
  int ringTop = 0;  // index one past the newest change
  int undoDepth = 0;
  int redoDepth = 0;
  int32_t lastGroup = 0;
  int32_t openGroup = 0;  // non-zero between beginGroup and endGroup

  // Splits `text`; false with a message naming `name` when the source has no
  // map section the editor can hold (the compiler's errors are not refused:
  // a broken source opens so it can be mended).
  bool load(const std::string& name, const std::string& text, std::string* error);
  std::string text() const;

  char at(int row, int col) const;
  bool inside(int row, int col) const;
  int columns() const;  // the widest row
  // Sets a cell, kept for undo; false when nothing changed.
  bool paint(int row, int col, char c);
  // Paints between these two are one change for undo and redo.
  void beginGroup();
  void endGroup() { openGroup = 0; }
  // Undo and redo a whole group; *undone is its first cell change.
  bool undo(CellChange* undone = nullptr);
  bool redo(CellChange* redone = nullptr);
  int legendIndex(char c) const;  // -1 when not in the legend
  // Places a new booth or creature kind: a free character gets a `mark C`
  // legend line and a `booth KIND @C` or `entity KIND @C` line after the map,
  // one change for undo (in the open group, if any). '\0' when no character is free.
  char declareMark(int kind, bool booth);
  // Names a cell value: a free character gets a `cell C VALUE` legend line,
  // one change for undo like a mark's. '\0' when no character is free.
  char declareCell(int value);
  // Changes undo (or redo) would take back: whole strokes, rectangles, moves.
  int undoSteps() const;
  int redoSteps() const;

 private:
  void readLegend(const std::string& line);
  void readLegends();
  void applyDeclaration(const CellChange& ch, bool add);
  char declare(int kind, int declared, bool booth);
  int stepsIn(int from, int count, int dir) const;
};

// The booth kinds `world` takes, the creature kinds any world takes and the
// cell kinds the world's rule knows (one value each), less those the legend
// already has; the count written to `out`.
int newKinds(const LevelText& level, NewKind out[kEditNewKinds]);
// Every kind the palette of a `world` level can offer, in its order.
int allKinds(int world, NewKind out[kEditNewKinds]);
// What a kind places, as the palette names it: "booth: ball", "red beetle".
void kindRole(int kind, bool booth, char* out, int size);
// A new kind's name: kindRole's, or a cell kind's ("coin", "gate top").
void newKindRole(const NewKind& kind, int world, char* out, int size);

// What the world's rule makes of a cell value or a legend character:
// "solid", "coin", "gate top", ...
const char* cellRuleName(int world, int value);
const char* ruleName(const LevelText& level, char c);
// The cell kinds a world's rule knows besides ground, air and its doors, one
// value each (the first the rule gives that meaning), in the palette's order.
int cellKinds(int world, int16_t out[], int size);

// What a mark character places, from the lines after the map: "start",
// "booth: ball", "creature 13", or "mark" when no line names it.
void markRole(const LevelText& level, char c, char* out, int size);
// The kind a mark's booth or entity line gives it; -1 when it has none.
struct MarkUse {
  int booth = -1, entity = -1;
  bool start = false;
};
MarkUse markUse(const LevelText& level, char c);

// The compiler's view of the text being edited: its error count and first
// error, and the cell values it would write (auto-tiled ground), the start
// point, booths and entities, for drawing. Saving writes the source, and the
// compiled files beside it only when the source compiles.
#pragma once
#include <cstdint>
#include <string>

#include "editor/level_text.h"

constexpr int kEditMaxMarks = 600;  // booths, entities and the start drawn as marks

struct CompiledView {
  int errorCount = 0;
  char firstError[160] = {};
  int errorRow = -1, errorCol = -1;  // the map cell the first error is at, if it is one
  int rows = 0, cols = 0;
  int8_t cells[kEditMapSide][kEditMapSide] = {};  // as the compiler writes them
  int startRow = -1, startCol = -1;               // the start point's cell, when there is one
  int markCount = 0;
  int16_t markRow[kEditMaxMarks] = {}, markCol[kEditMaxMarks] = {};
};

// Compiles `level`'s current text under `name` (the name errors give).
void compileView(const LevelText& level, const std::string& name, CompiledView* view);

struct SaveResult {
  bool sourceWritten = false;
  bool compiledWritten = false;
  std::string message;
};

// Writes the source to `path` (through a temporary file and a rename), then
// <dir>/<stem>.mwl, .mwp and .mwe beside it when it compiles.
SaveResult saveLevel(const LevelText& level, const std::string& path);

// Compiles the text (errors named after `name`) and writes <base>.mwl, .mwp
// and .mwe; false with a message when it does not compile or cannot be written.
// With a start cell (row >= 0) the player starts there instead, its body's
// top in that cell, if the compiler's start checks allow it.
bool writeCompiled(const LevelText& level, const std::string& name, const std::string& base,
                   std::string* error, int startRow = -1, int startCol = -1);

// The compiler's view of the text being edited: its error count and first
// error, and the cell values it would write (auto-tiled ground), the start
// point, booths and entities, for drawing. Saving writes the source, and the
// compiled files beside it only when the source compiles.
#pragma once
#include <cstdint>
#include <string>

#include "editor/level_text.h"
#include "levels/level_source.h"
#include "world/level_files.h"

constexpr int kEditMaxMarks = 600;    // booths, entities and the start drawn as marks
constexpr int kEditMaxOverlaps = 32;  // booths and creatures in the ground, framed

struct CompiledView {
  int errorCount = 0;
  char firstError[160] = {};
  int errorRow = -1, errorCol = -1;  // the map cell the first error is at, if it is one
  int rows = 0, cols = 0;
  int8_t cells[kEditMapSide][kEditMapSide] = {};  // as the compiler writes them
  int startRow = -1, startCol = -1;               // the start point's cell, when there is one
  int markCount = 0;
  int16_t markRow[kEditMaxMarks] = {}, markCol[kEditMaxMarks] = {};
  // A booth's or creature's cell that is ground: counted among the errors
  // (play could not use it) and framed like one.
  int overlapCount = 0;
  int16_t overlapRow[kEditMaxOverlaps] = {}, overlapCol[kEditMaxOverlaps] = {};
  // With no error, the compiler's first warning (ground that floats), and its cell.
  int warningCount = 0;
  char firstWarning[160] = {};
  int warningRow = -1, warningCol = -1;
};

// Compiles `level`'s current text under `name` (the name errors give).
void compileView(const LevelText& level, const std::string& name, CompiledView* view);

// Puts the view's error cursor on the cell an error after the map is about:
// the cell the compiler names in its row and column, or else the start point,
// booth or creature of the error's line.
void showErrorCell(const levelc::Diagnostic& e, const levelc::LevelSource& src, CompiledView* view);

constexpr const char* kCompiledExts[4] = {".mwl", ".mwp", ".mwe", ".mws"};

// What a file on disk was when last seen: a save tells a change made behind
// the editor's back from its own.
struct DiskStamp {
  bool exists = false;
  int64_t mtimeNs = 0;
  int64_t size = 0;
  uint64_t inode = 0;
};
DiskStamp stampOf(const std::string& path);
bool sameStamp(const DiskStamp& a, const DiskStamp& b);

struct SaveResult {
  bool sourceWritten = false;
  bool compiledWritten = false;
  bool complete = false;       // all the save promised is on disk
  bool changedOnDisk = false;  // nothing written: the source is not as last seen
  DiskStamp stamp;             // the source as this save left it
  std::string message;
};

// Saves under the lock of the source's folder: <dir>/<stem>.mwl, .mwp, .mwe
// and .mws when the text compiles, then the source, each through a fresh
// temporary and a rename. With `expected`, a source that is no longer as
// stamped is left alone (changedOnDisk) so the player can be asked.
SaveResult saveLevel(const LevelText& level, const std::string& path,
                     const DiskStamp* expected = nullptr);

// Compiles the text (errors named after `name`) and writes <base>.mwl, .mwp,
// .mwe and .mws (its secrets, none when it has none); false with a message when it does not compile
// or cannot be written. With a start cell (row >= 0) the player starts there instead, its body's
// top in that cell, if the compiler's start checks allow it.
bool writeCompiled(const LevelText& level, const std::string& name, const std::string& base,
                   std::string* error, int startRow = -1, int startCol = -1);

// Tile map file (.mwl): int32 rows, int32 columns, then one signed byte per
// cell, row by row. Level files come from outside the program, so the loader
// checks every size against the map and the lists before using it.
#include <cstdio>
#include <cstring>

#include "world/level.h"
#include "world/level_files.h"
#include "world/world_tables.h"

namespace {

constexpr int kScreenCols = 20;
constexpr int kScreenRows = 15;

// One problem line per load, built up as the file is read.
struct LoadReport {
  char text[320] = {};
  void add(const char* what) {
    const size_t used = std::strlen(text);
    std::snprintf(text + used, sizeof text - used, "%s%s", used ? "; " : "", what);
  }
};

void setScrollLimits(Level& level, int rows, int cols) {
  level.maxScrollX = (cols - kScreenCols) * 32;
  level.maxScrollY = (rows - kScreenRows) * 32;
}

struct ListFill {
  int anim = 0;
  int checkpoints = 0;
  bool animFull = false;
  bool checkpointsFull = false;
};

void collectCell(Level& level, int row, int col, int value, int32_t checkpoint, ListFill& fill) {
  if (isAnimatedValue(level.world, value)) {
    if (fill.anim < kAnimCapacity - 1) {
      level.animRow[fill.anim] = row;
      level.animCol[fill.anim] = col;
      ++fill.anim;
    } else {
      fill.animFull = true;
    }
  } else if (value == checkpoint) {
    if (fill.checkpoints < kCheckpointCapacity - 1) {
      level.checkpointRow[fill.checkpoints] = row;
      level.checkpointCol[fill.checkpoints] = col;
      ++fill.checkpoints;
    } else {
      fill.checkpointsFull = true;
    }
  }
}

// Reads the cells of a map whose size is already checked. Rows or columns
// past 500 are skipped in the file; a short file leaves the rest empty.
void readCells(Level& level, FILE* file, int32_t rows, int32_t cols, ListFill& fill,
               LoadReport& report) {
  const int keepRows = rows < kMapSize ? rows : kMapSize;
  const int keepCols = cols < kMapSize ? cols : kMapSize;
  const int32_t checkpoint = checkpointRest(level.world);
  for (int row = 0; row < keepRows; ++row) {
    int8_t* line = &level.tiles[row * kMapSize];
    const size_t got = std::fread(line, 1, keepCols, file);
    for (size_t col = 0; col < got; ++col)
      collectCell(level, row, col, line[col], checkpoint, fill);
    const bool skipped = cols == keepCols || std::fseek(file, long(cols) - keepCols, SEEK_CUR) == 0;
    if (got < size_t(keepCols) || !skipped) {
      char what[96];
      std::snprintf(what, sizeof what, "ends in row %d of %d; the rest of the map is empty",
                    row + 1, rows);
      report.add(what);
      return;
    }
  }
}

void endLists(Level& level, const ListFill& fill, LoadReport& report) {
  level.animRow[fill.anim] = level.animCol[fill.anim] = -1;
  level.checkpointRow[fill.checkpoints] = level.checkpointCol[fill.checkpoints] = -1;
  if (fill.animFull) report.add("more than 999 animated cells; the rest stay still");
  if (fill.checkpointsFull) report.add("more than 49 checkpoint cells; the rest do not turn");
}

// Reads the world's file; a file that cannot be used leaves an empty screen.
void readTileMapFile(Level& level) {
  const std::string path = levelFilePath(level, level.world, TileMapFile);
  LoadReport report;
  ListFill fill;
  setScrollLimits(level, kScreenRows, kScreenCols);
  std::string why;
  FILE* file = openLevelFile(path.c_str(), &why);
  unsigned char header[8];
  if (file == nullptr) {
    char what[480];
    std::snprintf(what, sizeof what, "cannot be opened (%s); the world is an empty screen",
                  why.c_str());
    report.add(what);
  } else if (std::fread(header, 1, sizeof header, file) != sizeof header) {
    report.add("shorter than its 8-byte header; the world is an empty screen");
  } else {
    const int32_t rows = readInt32(header);
    const int32_t cols = readInt32(header + 4);
    char what[128];
    if (rows < 1 || cols < 1) {
      std::snprintf(what, sizeof what,
                    "declares %d rows and %d columns (1 to 500 each); the world is an empty "
                    "screen",
                    rows, cols);
      report.add(what);
    } else {
      if (rows > kMapSize || cols > kMapSize) {
        std::snprintf(what, sizeof what,
                      "declares %d rows and %d columns (1 to 500 each); only the first 500 "
                      "are read",
                      rows, cols);
        report.add(what);
      }
      readCells(level, file, rows, cols, fill, report);
      setScrollLimits(level, rows < kMapSize ? rows : kMapSize, cols < kMapSize ? cols : kMapSize);
    }
  }
  if (file != nullptr) std::fclose(file);
  endLists(level, fill, report);
  if (report.text[0]) reportLevelFile(level, level.world, TileMapFile, path.c_str(), report.text);
}

// The rival's room: one screen with a floor of alternating tiles and one
// cell above it at the right edge.
void buildRoom(Level& level) {
  for (int col = 0; col < kMapSize; ++col) level.cellRef(col, 14) = (col % 2 == 0) ? 28 : 32;
  level.cellRef(19, 12) = 36;
  level.maxScrollX = level.maxScrollY = 0;
  level.animRow[0] = level.animCol[0] = -1;
  level.checkpointRow[0] = level.checkpointCol[0] = -1;
}

}  // namespace

void Level::loadTileMap() {
  if (world == WorldCorridor) {
    // The room opens to its full width; cells, lists and maxScrollY stay.
    maxScrollX = (kMapSize - kScreenCols) * 32;
    return;
  }
  std::memset(tiles, 0, sizeof tiles);
  if (world == WorldRoom)
    buildRoom(*this);
  else
    readTileMapFile(*this);
}

// Runs the level compiler on the edited text. The editor calls it after each
// change, never while a game plays, so the compiler's own growing containers
// are acceptable here.
#include "editor/level_check.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "levels/level_source.h"
#include "platform/safe_file.h"
#include "world/tile_rules.h"

namespace {

bool addMark(CompiledView* view, int x, int y) {
  if (view->markCount >= kEditMaxMarks || x < 0 || y < 0) return false;
  int row = y / 32, col = x / 32;
  if (row >= view->rows || col >= view->cols) return false;
  view->markRow[view->markCount] = static_cast<int16_t>(row);
  view->markCol[view->markCount] = static_cast<int16_t>(col);
  ++view->markCount;
  return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  return replaceFile(path.c_str(), bytes.data(), bytes.size());
}

int64_t mtimeOf(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// Gives the source the time of the oldest compiled file just written, so the
// game takes the four as one (a source newer than any of them is compiled afresh).
void stampSourceAsCompiled(const std::string& path, const std::string& base) {
  int64_t oldest = -1;
  for (const char* ext : kCompiledExts) {
    int64_t t = mtimeOf(base + ext);
    if (t >= 0 && (oldest < 0 || t < oldest)) oldest = t;
  }
  if (oldest < 0) return;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(oldest / 1000000000);
  times[1].tv_nsec = static_cast<long>(oldest % 1000000000);
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Whether a compiled cell is ground a body cannot be in, as the rule answers
// a whole-cell question.
bool groundAt(const levelc::LevelSource& src, int world, int row, int col) {
  if (row < 0 || col < 0 || row >= src.rows || col >= src.cols) return false;
  int above = row > 0 ? src.cell(row - 1, col) : 0;
  return cellTileCode(world, src.cell(row, col), -1, above) == TileSolid;
}

void addOverlap(CompiledView* view, int row, int col, const char* what, int line) {
  if (view->overlapCount == 0 && view->errorCount == 0) {
    std::snprintf(view->firstError, sizeof view->firstError,
                  "%d: %s in the ground at row %d col %d", line, what, row, col);
    view->errorRow = row;
    view->errorCol = col;
  }
  if (view->overlapCount < kEditMaxOverlaps) {
    view->overlapRow[view->overlapCount] = static_cast<int16_t>(row);
    view->overlapCol[view->overlapCount] = static_cast<int16_t>(col);
  }
  ++view->overlapCount;
}

// Booths (the body standing in one, two cells tall) and creatures (their
// cell) placed in ground: the compiler takes them, play cannot use them.
void findOverlaps(const levelc::LevelSource& src, int world, CompiledView* view) {
  view->overlapCount = 0;
  if (world < 0 || src.cells.size() < static_cast<size_t>(src.rows) * src.cols) return;
  for (const levelc::Placed& b : src.booths) {
    int row = b.y / 32, col = b.x / 32;
    for (int r = row; r <= row + 1; ++r)
      if (groundAt(src, world, r, col)) {
        addOverlap(view, r, col, "booth", b.where.line);
        break;
      }
  }
  for (const levelc::Placed& p : src.entities)
    if (groundAt(src, world, p.y / 32, p.x / 32))
      addOverlap(view, p.y / 32, p.x / 32, "creature", p.where.line);
  view->errorCount += view->overlapCount;
}

int headLineCount(const LevelText& level) {
  int lines = 0;
  for (char c : level.head) lines += c == '\n' ? 1 : 0;
  return lines;
}

void noteWarning(const std::vector<levelc::Diagnostic>& warnings, const LevelText& level,
                 CompiledView* view) {
  view->warningCount = static_cast<int>(warnings.size());
  view->firstWarning[0] = '\0';
  view->warningRow = view->warningCol = -1;
  if (warnings.empty()) return;
  const levelc::Diagnostic& w = warnings[0];
  std::snprintf(view->firstWarning, sizeof view->firstWarning, "%s", w.message.c_str());
  int row = w.row >= 0 ? w.row : w.line - 1 - headLineCount(level);
  if (row >= 0 && row < level.rows) {
    view->warningRow = row;
    view->warningCol = w.row >= 0 ? w.col : w.column - 1;
  }
}

}  // namespace

void showErrorCell(const levelc::Diagnostic& e, const levelc::LevelSource& src,
                   CompiledView* view) {
  int row = e.row, col = e.col;
  if (row < 0) {
    auto placedAt = [&](int x, int y) {
      row = y / 32;
      col = x / 32;
    };
    if (src.hasStart && e.line == src.startWhere.line) placedAt(src.startX, src.startY);
    for (const levelc::Placed& b : src.booths)
      if (row < 0 && e.line == b.where.line) placedAt(b.x, b.y);
    for (const levelc::Placed& p : src.entities)
      if (row < 0 && e.line == p.where.line) placedAt(p.x, p.y);
  }
  if (row < 0 || col < 0 || row >= view->rows || col >= view->cols) return;
  view->errorRow = row;
  view->errorCol = col;
}

void compileView(const LevelText& level, const std::string& name, CompiledView* view) {
  std::vector<levelc::Diagnostic> errors, warnings;
  levelc::LevelSource src = levelc::compileSource(name, level.text(), errors, &warnings);
  view->errorCount = static_cast<int>(errors.size());
  view->firstError[0] = '\0';
  view->errorRow = view->errorCol = -1;
  if (!errors.empty()) {
    const levelc::Diagnostic& e = errors[0];
    std::snprintf(view->firstError, sizeof view->firstError, "%d:%d: %s", e.line, e.column,
                  e.message.c_str());
    // Errors point at source lines; those inside the map are cells.
    int row = e.line - 1 - headLineCount(level);
    if (row >= 0 && row < level.rows) {
      view->errorRow = row;
      view->errorCol = e.column - 1;
    }
  }
  view->rows = src.rows <= kEditMapSide ? src.rows : kEditMapSide;
  view->cols = src.cols <= kEditMapSide ? src.cols : kEditMapSide;
  if (!errors.empty() && view->errorRow < 0) showErrorCell(errors[0], src, view);
  if (src.cells.size() < static_cast<size_t>(src.rows) * src.cols) view->rows = view->cols = 0;
  for (int r = 0; r < view->rows; ++r)
    for (int c = 0; c < view->cols; ++c) view->cells[r][c] = src.cells[r * src.cols + c];
  view->markCount = 0;
  view->startRow = view->startCol = -1;
  if (src.hasStart && addMark(view, src.startX, src.startY)) {
    view->startRow = view->markRow[0];
    view->startCol = view->markCol[0];
  }
  for (const levelc::Placed& b : src.booths) addMark(view, b.x, b.y);
  for (const levelc::Placed& e : src.entities) addMark(view, e.x, e.y);
  findOverlaps(src, level.world, view);
  noteWarning(errors.empty() ? warnings : std::vector<levelc::Diagnostic>(), level, view);
}

bool writeCompiled(const LevelText& level, const std::string& name, const std::string& base,
                   std::string* error, int startRow, int startCol) {
  std::vector<levelc::Diagnostic> errors;
  levelc::LevelSource src = levelc::compileSource(name, level.text(), errors);
  if (!errors.empty()) {
    *error = "it does not compile";
    return false;
  }
  if (startRow >= 0) {
    src.hasStart = true;
    src.startX = startCol * 32;
    src.startY = startRow * 32;
    levelc::checkStart(src, errors);
    if (!errors.empty()) {
      *error = errors[0].message;
      return false;
    }
  }
  const std::vector<uint8_t> files[4] = {levelc::tileMapBytes(src), levelc::markerBytes(src),
                                         levelc::placementBytes(src), levelc::secretBytes(src)};
  for (int i = 0; i < 4; ++i) {
    if (!writeFile(base + kCompiledExts[i], files[i])) {
      *error = "cannot write " + base + kCompiledExts[i] + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

DiskStamp stampOf(const std::string& path) {
  DiskStamp stamp;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.mtimeNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  stamp.size = static_cast<int64_t>(info.st_size);
  stamp.inode = static_cast<uint64_t>(info.st_ino);
  return stamp;
}

bool sameStamp(const DiskStamp& a, const DiskStamp& b) {
  return a.exists == b.exists &&
         (!a.exists || (a.mtimeNs == b.mtimeNs && a.size == b.size && a.inode == b.inode));
}

SaveResult saveLevel(const LevelText& level, const std::string& path, const DiskStamp* expected) {
  SaveResult result;
  char dir[kSafePathSize];
  if (!folderOf(path.c_str(), dir, sizeof dir)) {
    result.message = "cannot write " + path + ": " + std::strerror(errno);
    return result;
  }
  // Two editors saving one world take turns; a save killed midway left its
  // temporaries, cleared here where no other save of this folder runs.
  FolderLock lock(dir);
  std::string base = std::string(dir) + "/" + levelc::stemOf(path);
  removeLeftTemporaries(path.c_str());
  for (const char* ext : kCompiledExts) removeLeftTemporaries((base + ext).c_str());
  if (expected != nullptr && !sameStamp(*expected, stampOf(path))) {
    result.changedOnDisk = true;
    result.message = "changed on disk since opened: F2 again to overwrite";
    return result;
  }
  std::vector<levelc::Diagnostic> errors;
  levelc::compileSource(path, level.text(), errors);
  bool compiles = errors.empty();
  std::string error;
  if (compiles) {
    // The old source is made newer than the old compiled files first: a save
    // killed among the compiled files then leaves a set the game compiles afresh.
    utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
    result.compiledWritten = writeCompiled(level, path, base, &error);
  }
  // The compiled files land before the source, so a source on disk always
  // has its compiled files at least as new as itself.
  const std::string text = level.text();
  if (!replaceFile(path.c_str(), text.data(), text.size())) {
    result.message = "cannot write " + path + ": " + std::strerror(errno);
    result.stamp = stampOf(path);
    return result;
  }
  result.sourceWritten = true;
  if (result.compiledWritten) stampSourceAsCompiled(path, base);
  result.stamp = stampOf(path);
  result.complete = !compiles || result.compiledWritten;
  if (!compiles) {
    result.message = "saved the source only: it does not compile";
  } else if (!result.compiledWritten) {
    result.message = "saved the source; " + error;
  } else {
    result.message = "saved " + levelc::stemOf(path) + " and its compiled files";
  }
  return result;
}

// Runs the level compiler on the edited text. The editor calls it after each
// change, never while a game plays, so the compiler's own growing containers
// are acceptable here.
#include "editor/level_check.h"

#include <cstdio>
#include <cstring>

#include "levelc/level_source.h"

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

// An error on a line after the map is shown at the cell it is about: the
// cell its words name, or the start point, booth or creature of its line.
void errorCell(const levelc::Diagnostic& e, const levelc::LevelSource& src, CompiledView* view) {
  int row = -1, col = -1;
  size_t at = e.message.find("(row ");
  if (at == std::string::npos ||
      std::sscanf(e.message.c_str() + at, "(row %d, col %d)", &row, &col) != 2) {
    row = col = -1;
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

bool writeFile(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".saving";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // namespace

void compileView(const LevelText& level, const std::string& name, CompiledView* view) {
  std::vector<levelc::Diagnostic> errors;
  levelc::LevelSource src = levelc::compileSource(name, level.text(), errors);
  view->errorCount = static_cast<int>(errors.size());
  view->firstError[0] = '\0';
  view->errorRow = view->errorCol = -1;
  if (!errors.empty()) {
    const levelc::Diagnostic& e = errors[0];
    std::snprintf(view->firstError, sizeof view->firstError, "%d:%d: %s", e.line, e.column,
                  e.message.c_str());
    // Errors point at source lines; those inside the map are cells.
    int headLines = 0;
    for (char c : level.head) headLines += c == '\n' ? 1 : 0;
    int row = e.line - 1 - headLines;
    if (row >= 0 && row < level.rows) {
      view->errorRow = row;
      view->errorCol = e.column - 1;
    }
  }
  view->rows = src.rows <= kEditMapSide ? src.rows : kEditMapSide;
  view->cols = src.cols <= kEditMapSide ? src.cols : kEditMapSide;
  if (!errors.empty() && view->errorRow < 0) errorCell(errors[0], src, view);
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
    levelc::detail::checkStart(src, errors);
    if (!errors.empty()) {
      *error = errors[0].message;
      return false;
    }
  }
  const char* exts[3] = {".mwl", ".mwp", ".mwe"};
  const std::vector<uint8_t> files[3] = {levelc::tileMapBytes(src), levelc::markerBytes(src),
                                         levelc::placementBytes(src)};
  for (int i = 0; i < 3; ++i) {
    if (!writeFile(base + exts[i], std::string(files[i].begin(), files[i].end()))) {
      *error = "cannot write " + base + exts[i];
      return false;
    }
  }
  return true;
}

SaveResult saveLevel(const LevelText& level, const std::string& path) {
  SaveResult result;
  if (!writeFile(path, level.text())) {
    result.message = "cannot write " + path;
    return result;
  }
  result.sourceWritten = true;
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  std::string error;
  if (!writeCompiled(level, path, dir + "/" + levelc::stemOf(path), &error)) {
    result.message = error == "it does not compile" ? "saved the source only: it does not compile"
                                                    : "saved the source; " + error;
    return result;
  }
  result.compiledWritten = true;
  result.message = "saved " + levelc::stemOf(path) + " and its compiled files";
  return result;
}

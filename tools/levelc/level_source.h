// Level sources: the hand-edited text form of a world, and its compilation into
// the game's three binary files (tile map, booths, entity placement).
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
// Header-only so that the tests can compile sources without running the tool.
#pragma once
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "world_tables.h"

namespace levelc {

constexpr int kMaxMapSide = 500;
constexpr int kMinMapCols = 20;
constexpr int kMinMapRows = 15;
constexpr int kMaxBooths = 16;
constexpr int kMaxEntities = 512;
constexpr int kMaxAnimated = 999;
constexpr int kMaxCheckpoints = 49;

struct Diagnostic {
  std::string file;
  int line = 0;
  int column = 0;
  std::string message;
  std::string text() const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": error: " + message;
  }
};

struct Where {
  int line = 0, column = 0;
};

struct Placed {  // a booth or an entity record
  int kind = 0, x = 0, y = 0;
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
  int cell(int row, int col) const { return cells[row * cols + col]; }
};

namespace detail {

struct Legend {
  int value[256];
  bool isMark[256];
  bool known[256];
  Legend() {
    for (int i = 0; i < 256; ++i) value[i] = 0, isMark[i] = false, known[i] = false;
  }
};

inline std::vector<std::pair<std::string, int>> splitWords(const std::string& line) {
  std::vector<std::pair<std::string, int>> words;  // word, 1-based column
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
  }
  return words;
}

inline bool parseInt(const std::string& s, int& out) {
  if (s.empty() || s.size() > 11) return false;
  size_t i = (s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = static_cast<int>(s[0] == '-' ? -v : v);
  return true;
}

class Parser {
 public:
  Parser(LevelSource& src, std::vector<Diagnostic>& errors) : src_(src), errors_(errors) {}

  void error(Where w, const std::string& message) {
    errors_.push_back({src_.file, w.line, w.column, message});
  }

  void parse(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      int lineNo = static_cast<int>(i) + 1;
      auto words = splitWords(lines[i]);
      if (words.empty() || words[0].first[0] == '#') continue;
      dropTrailingComment(words);
      if (words[0].first == "map") {
        i = readMap(lines, i);
        continue;
      }
      pending_.push_back({lineNo, words});
    }
    // The legend comes first and placements refer to map marks, so directives
    // run in two rounds whatever their order in the file.
    for (const auto& p : pending_)
      if (isLegend(p.words[0].first)) directive(p.line, p.words);
    buildGrid();
    for (const auto& p : pending_)
      if (!isLegend(p.words[0].first)) directive(p.line, p.words);
  }

 private:
  // "cell # 2  # rock": a later word starting with '#' begins a comment; the
  // legend's own character may itself be '#'.
  static void dropTrailingComment(std::vector<std::pair<std::string, int>>& words) {
    bool legend = words[0].first == "cell" || words[0].first == "mark";
    for (size_t k = 1; k < words.size(); ++k) {
      if (words[k].first[0] == '#' && !(legend && k == 1)) {
        words.resize(k);
        return;
      }
    }
  }

  static bool isLegend(const std::string& word) {
    return word == "world" || word == "cell" || word == "mark";
  }

  struct Pending {
    int line;
    std::vector<std::pair<std::string, int>> words;
  };

  size_t readMap(const std::vector<std::string>& lines, size_t mapLine) {
    src_.mapWhere = {static_cast<int>(mapLine) + 1, 1};
    if (mapSeen_) error(src_.mapWhere, "second map section");
    mapSeen_ = true;
    size_t i = mapLine + 1;
    std::vector<size_t> rowLines;
    for (; i < lines.size(); ++i) {
      auto words = splitWords(lines[i]);
      if (words.size() == 1 && words[0].first == "end" && words[0].second == 1) break;
      rowLines.push_back(i);
    }
    if (i == lines.size()) error(src_.mapWhere, "map section has no 'end' line");
    mapRows_.clear();
    for (size_t r : rowLines) mapRows_.push_back({static_cast<int>(r) + 1, lines[r]});
    return i;
  }

  void directive(int line, const std::vector<std::pair<std::string, int>>& w) {
    const std::string& name = w[0].first;
    Where at{line, w[0].second};
    if (name == "world") {
      if (w.size() != 2) return error(at, "expected: world NAME");
      src_.world = worldByName(w[1].first.c_str());
      src_.worldWhere = {line, w[1].second};
      if (src_.world < 0) error(src_.worldWhere, "unknown world '" + w[1].first + "'");
    } else if (name == "cell" || name == "mark") {
      legendEntry(line, w, name == "mark");
    } else if (name == "start") {
      start(line, w);
    } else if (name == "booth" || name == "entity") {
      placement(line, w, name == "booth");
    } else if (name == "end") {
      error(at, "'end' without a map section");
    } else {
      error(at, "unknown directive '" + name + "'");
    }
  }

  void legendEntry(int line, const std::vector<std::pair<std::string, int>>& w, bool mark) {
    Where at{line, w[0].second};
    size_t need = mark ? 2 : 3;
    if (w.size() < need || w.size() > 3 || w[1].first.size() != 1)
      return error(at, mark ? "expected: mark C [VALUE]" : "expected: cell C VALUE");
    int value = 0;
    if (w.size() == 3 && !parseInt(w[2].first, value))
      return error({line, w[2].second}, "cell value '" + w[2].first + "' is not a number");
    if (value < -128 || value > 127)
      return error({line, w[2].second},
                   "cell value " + std::to_string(value) + " is not a signed byte");
    unsigned char c = static_cast<unsigned char>(w[1].first[0]);
    if (legend_.known[c])
      return error({line, w[1].second}, "character '" + w[1].first + "' defined twice");
    legend_.known[c] = true;
    legend_.isMark[c] = mark;
    legend_.value[c] = value;
    gridDirty_ = true;
  }

  // Builds the grid once the whole legend is known.
  void buildGrid() {
    if (!gridDirty_) return;
    gridDirty_ = false;
    src_.rows = static_cast<int>(mapRows_.size());
    src_.cols = mapRows_.empty() ? 0 : static_cast<int>(mapRows_[0].second.size());
    src_.cells.assign(static_cast<size_t>(src_.rows) * src_.cols, 0);
    src_.cellWhere.assign(src_.cells.size(), Where{});
    marks_.clear();
    for (int r = 0; r < src_.rows; ++r) {
      const auto& [lineNo, text] = mapRows_[r];
      if (static_cast<int>(text.size()) != src_.cols) {
        error({lineNo, static_cast<int>(std::min(text.size(), static_cast<size_t>(src_.cols))) + 1},
              "map row is " + std::to_string(text.size()) + " wide, the first row " +
                  std::to_string(src_.cols));
      }
      for (int c = 0; c < src_.cols && c < static_cast<int>(text.size()); ++c) {
        unsigned char ch = static_cast<unsigned char>(text[c]);
        Where at{lineNo, c + 1};
        src_.cellWhere[r * src_.cols + c] = at;
        if (!legend_.known[ch]) {
          // One report per character is enough to find the legend's gap.
          if (!reportedUnknown_[ch])
            error(at, std::string("character '") + text[c] + "' is not in the legend");
          reportedUnknown_[ch] = true;
          continue;
        }
        src_.cells[r * src_.cols + c] = static_cast<int8_t>(legend_.value[ch]);
        if (legend_.isMark[ch]) marks_.push_back({ch, r, c});
      }
    }
  }

  struct Mark {
    unsigned char ch;
    int row, col;
  };

  // Positions of every occurrence of marker character `word` ("@C").
  bool markPositions(Where at, const std::string& word, std::vector<Mark>& out) {
    buildGrid();
    unsigned char ch = static_cast<unsigned char>(word[1]);
    if (word.size() != 2 || !legend_.known[ch] || !legend_.isMark[ch]) {
      error(at, "'" + word + "' does not name a mark character");
      return false;
    }
    for (const Mark& m : marks_)
      if (m.ch == ch) out.push_back(m);
    if (out.empty()) error(at, "mark '" + word.substr(1) + "' does not occur in the map");
    return !out.empty();
  }

  void start(int line, const std::vector<std::pair<std::string, int>>& w) {
    Where at{line, w[0].second};
    if (src_.hasStart) return error(at, "second start point");
    if (w.size() == 2 && w[1].first[0] == '@') {
      std::vector<Mark> marks;
      if (!markPositions({line, w[1].second}, w[1].first, marks)) return;
      if (marks.size() > 1) return error({line, w[1].second}, "start mark occurs more than once");
      src_.startX = marks[0].col * 32;
      src_.startY = marks[0].row * 32;
    } else if (w.size() != 3 || !parseInt(w[1].first, src_.startX) ||
               !parseInt(w[2].first, src_.startY)) {
      return error(at, "expected: start @C or start X Y");
    }
    src_.hasStart = true;
    src_.startWhere = at;
  }

  void placement(int line, const std::vector<std::pair<std::string, int>>& w, bool booth) {
    Where at{line, w[0].second};
    const char* usage = booth ? "expected: booth KIND @C or booth KIND X Y"
                              : "expected: entity KIND @C or entity KIND COL ROW";
    int kind = 0;
    if (w.size() < 3 || !parseInt(w[1].first, kind)) return error(at, usage);
    std::vector<Placed>& list = booth ? src_.booths : src_.entities;
    if (w.size() == 3 && w[2].first[0] == '@') {
      std::vector<Mark> marks;
      if (!markPositions({line, w[2].second}, w[2].first, marks)) return;
      for (const Mark& m : marks) list.push_back({kind, m.col * 32, m.row * 32, at});
      return;
    }
    int a = 0, b = 0;
    if (w.size() != 4 || !parseInt(w[2].first, a) || !parseInt(w[3].first, b))
      return error(at, usage);
    if (booth)
      list.push_back({kind, a, b, at});
    else
      list.push_back({kind, a * 32, b * 32, at});
  }

 public:
  void finish() { buildGrid(); }

 private:
  LevelSource& src_;
  std::vector<Diagnostic>& errors_;
  Legend legend_;
  std::vector<Pending> pending_;
  std::vector<std::pair<int, std::string>> mapRows_;
  std::vector<Mark> marks_;
  bool reportedUnknown_[256] = {};
  bool mapSeen_ = false;
  bool gridDirty_ = true;
};

inline void add(std::vector<Diagnostic>& errors, const LevelSource& s, Where w,
                const std::string& m) {
  errors.push_back({s.file, w.line, w.column, m});
}

inline std::string cellName(int row, int col) {
  return "(row " + std::to_string(row) + ", col " + std::to_string(col) + ")";
}

inline void checkSize(const LevelSource& s, std::vector<Diagnostic>& errors) {
  if (s.rows < kMinMapRows || s.cols < kMinMapCols || s.rows > kMaxMapSide || s.cols > kMaxMapSide)
    add(errors, s, s.mapWhere,
        "map is " + std::to_string(s.cols) + " x " + std::to_string(s.rows) +
            " cells; it must be 20..500 columns by 15..500 rows");
}

inline void checkCounts(const LevelSource& s, std::vector<Diagnostic>& errors) {
  if (static_cast<int>(s.booths.size()) > kMaxBooths)
    add(errors, s, s.booths[kMaxBooths].where, "more than 16 booths");
  if (static_cast<int>(s.entities.size()) > kMaxEntities)
    add(errors, s, s.entities[kMaxEntities].where, "more than 512 entities");
  int animated = 0, checkpoints = 0, exits = 0;
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.cols; ++c) {
      int v = s.cell(r, c);
      Where at = s.cellWhere[r * s.cols + c];
      if (isAnimated(s.world, v) && ++animated == kMaxAnimated + 1)
        add(errors, s, at, "more than 999 animated cells (coins, gates, lava ...)");
      if (isCheckpointValue(s.world, v) && ++checkpoints == kMaxCheckpoints + 1)
        add(errors, s, at, "more than 49 checkpoints");
      if (tileCodeOf(s.world, v, kProbeDown) == kExitDoor) ++exits;
    }
  if (exits == 0) add(errors, s, s.mapWhere, "the map has no exit door");
}

// Every gate is a top, any number of middles and a bottom, straight down one column.
inline void checkGates(const LevelSource& s, std::vector<Diagnostic>& errors) {
  const WorldTable& t = worldTable(s.world);
  if (t.gateTop < 0) return;
  for (int c = 0; c < s.cols; ++c) {
    int openTop = -1;
    for (int r = 0; r < s.rows; ++r) {
      int v = s.cell(r, c);
      Where at = s.cellWhere[r * s.cols + c];
      if (openTop >= 0 && v != t.gateMiddle && v != t.gateBottom) {
        add(errors, s, s.cellWhere[openTop * s.cols + c],
            "gate top at " + cellName(openTop, c) + " is not closed by a gate bottom below it");
        openTop = -1;
      }
      if (v == t.gateTop) {
        openTop = r;
      } else if ((v == t.gateMiddle || v == t.gateBottom) && openTop < 0) {
        add(errors, s, at,
            std::string("gate ") + (v == t.gateMiddle ? "middle" : "bottom") + " at " +
                cellName(r, c) + " has no gate top above it");
      } else if (v == t.gateBottom) {
        openTop = -1;
      }
    }
    if (openTop >= 0)
      add(errors, s, s.cellWhere[openTop * s.cols + c],
          "gate top at " + cellName(openTop, c) + " is not closed by a gate bottom below it");
  }
}

inline int codeAt(const LevelSource& s, int row, int col, int kind) {
  int above = row > 0 ? s.cell(row - 1, col) : 0;
  return tileCodeOf(s.world, s.cell(row, col), kind, above);
}

// The 32x64 body at the start point must stand in room it can occupy, on ground.
inline void checkStart(const LevelSource& s, std::vector<Diagnostic>& errors) {
  if (!s.hasStart) return add(errors, s, s.mapWhere, "no start point");
  int w = s.cols * 32, h = s.rows * 32;
  if (s.startX < 0 || s.startY < 0 || s.startX + 32 > w || s.startY + 64 > h)
    return add(errors, s, s.startWhere,
               "start point (" + std::to_string(s.startX) + ", " + std::to_string(s.startY) +
                   ") leaves the 32x64 body outside the map");
  for (int y = s.startY / 32; y <= (s.startY + 63) / 32; ++y)
    for (int x = s.startX / 32; x <= (s.startX + 31) / 32; ++x)
      if (!isRestingRoom(codeAt(s, y, x, kProbeUp)) || !isRestingRoom(codeAt(s, y, x, kProbeDown)))
        return add(errors, s, s.startWhere,
                   "start point body covers a cell that is not free " + cellName(y, x));
  int below = (s.startY + 64) / 32;
  bool ground = false;
  if (below < s.rows)
    for (int x = s.startX / 32; x <= (s.startX + 31) / 32; ++x)
      ground = ground || isGround(codeAt(s, below, x, kProbeDown));
  if (!ground) add(errors, s, s.startWhere, "start point has no ground below the body");
}

inline bool placeableKind(int kind) {
  if (kind > 0 && kind % 36 == 0) return true;  // tinted walkers
  return isOneOf(kind, {0, 1, 3, 4, 5, 6, 7, 10, 11, 12, 13});
}

inline bool nextToKicker(const LevelSource& s, int row, int col) {
  for (int dc : {-1, 1}) {
    int c = col + dc;
    if (c >= 0 && c < s.cols && codeAt(s, row, c, 42) == kKicker) return true;
  }
  return false;
}

inline void checkPlacements(const LevelSource& s, std::vector<Diagnostic>& errors) {
  int w = s.cols * 32, h = s.rows * 32;
  for (const Placed& b : s.booths) {
    if (b.kind < 0) add(errors, s, b.where, "booth kind must not be negative");
    // Where the base form turns into the low-gravity form at once, a booth back
    // to the base form takes the player in again and again.
    if (b.kind == 3 && (s.world == 2 || s.world == 4))
      add(errors, s, b.where, "a base-form booth (kind 3) traps the player here; use kind 4");
    if (b.x < 32 || b.y < 0 || b.x + 32 > w || b.y + 64 > h)
      add(errors, s, b.where, "booth (both halves, 64x64) lies outside the map");
  }
  for (const Placed& e : s.entities) {
    if (!placeableKind(e.kind)) {
      add(errors, s, e.where, "entity kind " + std::to_string(e.kind) + " cannot be placed");
      continue;
    }
    if (e.x < 0 || e.y < 0 || e.x + 32 > w || e.y + 32 > h) {
      add(errors, s, e.where, "entity lies outside the map");
      continue;
    }
    int row = e.y / 32, col = e.x / 32;
    if (e.kind == 3 && (row + 1 >= s.rows || !isOneOf(s.cell(row + 1, col), {32, 33})))
      add(errors, s, e.where, "bobber at " + cellName(row, col) + " needs cell 32 or 33 below it");
    if (e.kind == 7 && !nextToKicker(s, row, col))
      add(errors, s, e.where, "balloon at " + cellName(row, col) + " is not tied next to a kicker");
  }
}

inline void putInt(std::vector<uint8_t>& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// Which sides of a ground cell face something other than ground (1 above, 2 right,
// 4 below, 8 left). Ground is the surface and fill, the slopes continuing them and
// the scenery set into the ground; the map's border counts as ground, so nothing
// is capped against it.
inline int openSides(const LevelSource& s, const GroundTiles& g, int row, int col) {
  auto ground = [&](int r, int c) {
    if (r < 0 || c < 0 || r >= s.rows || c >= s.cols) return true;
    int v = s.cell(r, c);
    return v == g.surface || v == g.fill || v == g.slopes[0] || v == g.slopes[1] ||
           groundSceneryBase(s.world, v) >= 0;
  };
  return (ground(row - 1, col) ? 0 : kOpenUp) | (ground(row, col + 1) ? 0 : kOpenRight) |
         (ground(row + 1, col) ? 0 : kOpenDown) | (ground(row, col - 1) ? 0 : kOpenLeft);
}

// Scenery set into the ground has one picture, so it must sit where the plain
// ground would show that picture too: under open air only (the surface look) or
// buried on every side (the fill look); anywhere else an edge would be missing.
inline void checkGroundScenery(const LevelSource& s, std::vector<Diagnostic>& errors) {
  GroundTiles g = groundTiles(s.world);
  if (g.surface < 0) return;
  for (int row = 0; row < s.rows; ++row)
    for (int col = 0; col < s.cols; ++col) {
      int base = groundSceneryBase(s.world, s.cell(row, col));
      if (base < 0) continue;
      int sides = openSides(s, g, row, col);
      if (base == 1 && sides != kOpenUp)
        add(errors, s, s.cellWhere[row * s.cols + col],
            "scenery at " + cellName(row, col) +
                " shows the ground's top: it needs air above and ground left, right and below");
      if (base == 0 && sides != 0)
        add(errors, s, s.cellWhere[row * s.cols + col],
            "scenery at " + cellName(row, col) +
                " shows buried ground: it needs ground on all four sides");
    }
}

// Ground cells next to anything but ground get the edge, cap or underside piece
// that shows that side.
inline void autoTileGround(LevelSource& s) {
  GroundTiles g = groundTiles(s.world);
  if (g.surface < 0) return;
  LevelSource written = s;
  for (int row = 0; row < s.rows; ++row)
    for (int col = 0; col < s.cols; ++col) {
      int v = written.cell(row, col);
      if (v != g.surface && v != g.fill) continue;
      s.cells[row * s.cols + col] =
          static_cast<int8_t>(groundPiece(g, openSides(written, g, row, col)));
    }
}

}  // namespace detail

// Parses and checks one source. Errors are appended; the result is usable
// for writing only when none were added.
inline LevelSource compileSource(const std::string& fileName, const std::string& text,
                                 std::vector<Diagnostic>& errors) {
  LevelSource src;
  src.file = fileName;
  size_t before = errors.size();
  detail::Parser parser(src, errors);
  parser.parse(text);
  parser.finish();
  if (src.world < 0 && src.worldWhere.line == 0)
    detail::add(errors, src, {1, 1}, "no 'world NAME' line");
  if (src.mapWhere.line == 0) detail::add(errors, src, {1, 1}, "no map section");
  if (errors.size() != before) return src;
  detail::checkSize(src, errors);
  if (errors.size() != before) return src;
  detail::checkCounts(src, errors);
  detail::checkGates(src, errors);
  detail::checkStart(src, errors);
  detail::checkPlacements(src, errors);
  detail::checkGroundScenery(src, errors);
  if (errors.size() == before) detail::autoTileGround(src);
  return src;
}

inline std::vector<uint8_t> tileMapBytes(const LevelSource& s) {
  std::vector<uint8_t> out;
  detail::putInt(out, s.rows);
  detail::putInt(out, s.cols);
  for (int8_t c : s.cells) out.push_back(static_cast<uint8_t>(c));
  return out;
}

inline std::vector<uint8_t> markerBytes(const LevelSource& s) {
  std::vector<uint8_t> out;
  detail::putInt(out, static_cast<int32_t>(s.booths.size()));
  for (const Placed& b : s.booths) {
    detail::putInt(out, b.kind);
    detail::putInt(out, b.x);
    detail::putInt(out, b.y);
  }
  return out;
}

inline std::vector<uint8_t> placementBytes(const LevelSource& s) {
  std::vector<uint8_t> out;
  detail::putInt(out, static_cast<int32_t>(s.entities.size()));
  detail::putInt(out, s.startX);
  detail::putInt(out, s.startY);
  for (const Placed& e : s.entities) {  // records give y before x
    detail::putInt(out, e.kind);
    detail::putInt(out, e.y);
    detail::putInt(out, e.x);
  }
  return out;
}

inline bool readText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

inline bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// "levels/dirt.txt" -> "dirt"
inline std::string stemOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

}  // namespace levelc

// The source reader: splits a source into directives, reads the legend and
// the map, then the placements that refer to the map's marks.
#include <algorithm>
#include <cctype>
#include <sstream>

#include "levels/level_source.h"
#include "world/worlds.h"

namespace levelc {

// Splits at spaces and tabs and pairs each word with its 1-based column for error messages: "cell
// # 2" gives cell at 1, # at 6 and 2 at 8.
Words splitWords(const std::string& line) {
  Words words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of a line leave an empty run here, which must not become a word: callers
    // read first[0] of every word.
    if (i > start) words.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
  }
  return words;
}

// Takes an optional '-' and then digits only, so "+5", "-" and "3x" fail. On failure `out` keeps
// its old value.
bool parseInt(const std::string& s, int& out) {
  // Eleven characters are enough for -2147483648, and the cap keeps the sum in v far from the
  // limit of long long.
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

namespace {

// What each map character stands for, indexed by its unsigned byte value.
struct Legend {
  int value[256];
  bool isMark[256];
  bool known[256];
  Legend() {
    for (int i = 0; i < 256; ++i) value[i] = 0, isMark[i] = false, known[i] = false;
  }
};

// Parsing goes through the lines once, storing the map rows and queueing all other directives, and
// then runs the queue in two rounds with the grid built in between. Errors are collected and
// parsing goes on, so one run can report several.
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
      // Without this a row with a Windows line end would be one cell wider, and its '\r' would be
      // looked up in the legend.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      int lineNo = static_cast<int>(i) + 1;
      auto words = splitWords(lines[i]);
      // Map rows never get here, since readMap consumes them, so a row may start with '#'.
      if (words.empty() || words[0].first[0] == '#') continue;
      dropTrailingComment(words);
      if (words[0].first == "map") {
        // readMap returns the index of the 'end' line and the loop's ++i steps past it. With no
        // 'end' it returns lines.size(), which ends the loop.
        i = readMap(lines, i);
        continue;
      }
      pending_.push_back({lineNo, words});
    }
    // The legend comes first and placements refer to map marks, so directives
    // run in two rounds whatever their order in the file.
    for (const auto& p : pending_)
      if (isLegend(p.words[0].first)) directive(p.line, p.words);
    // Must stand between the rounds: it needs the full legend, and the second round looks up the
    // marks it collects.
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

  // Directives for the first round. "world" is among them, so the world is set before any
  // placement runs.
  static bool isLegend(const std::string& word) {
    return word == "world" || word == "cell" || word == "mark";
  }

  struct Pending {
    int line;
    std::vector<std::pair<std::string, int>> words;
  };

  // Keeps the rows as raw text, because spaces are cells too. A second map section is reported,
  // and its rows then replace the first ones.
  size_t readMap(const std::vector<std::string>& lines, size_t mapLine) {
    src_.mapWhere = {static_cast<int>(mapLine) + 1, 1};
    if (mapSeen_) error(src_.mapWhere, "second map section");
    mapSeen_ = true;
    size_t i = mapLine + 1;
    std::vector<size_t> rowLines;
    for (; i < lines.size(); ++i) {
      auto words = splitWords(lines[i]);
      // Only a lone "end" in column 1 closes the map; an indented one is taken as a row.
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
    } else if (name == "secret") {
      secret(line, w);
    } else if (name == "end") {
      error(at, "'end' without a map section");
    } else {
      error(at, "unknown directive '" + name + "'");
    }
  }

  void legendEntry(int line, const std::vector<std::pair<std::string, int>>& w, bool mark) {
    Where at{line, w[0].second};
    // A cell must have a value; a mark may leave it out and then puts 0 in the map.
    size_t need = mark ? 2 : 3;
    if (w.size() < need || w.size() > 3 || w[1].first.size() != 1)
      return error(at, mark ? "expected: mark C [VALUE]" : "expected: cell C VALUE");
    int value = 0;
    if (w.size() == 3 && !parseInt(w[2].first, value))
      return error({line, w[2].second}, "cell value '" + w[2].first + "' is not a number");
    // Each cell is stored as an int8_t. With the value left out it is 0 and passes, so w[2] is not
    // touched when it does not exist.
    if (value < -128 || value > 127)
      return error({line, w[2].second},
                   "cell value " + std::to_string(value) + " is not a signed byte");
    // Plain char may be signed; the cast keeps the index within 0..255 for bytes above 127.
    unsigned char c = static_cast<unsigned char>(w[1].first[0]);
    // The first definition stays in force; the repeated one is only reported.
    if (legend_.known[c])
      return error({line, w[1].second}, "character '" + w[1].first + "' defined twice");
    legend_.known[c] = true;
    legend_.isMark[c] = mark;
    legend_.value[c] = value;
    gridDirty_ = true;
  }

  // Builds the grid once the whole legend is known.
  void buildGrid() {
    // Later calls return here until another legend entry sets the flag, so errors are not reported
    // twice.
    if (!gridDirty_) return;
    gridDirty_ = false;
    src_.rows = static_cast<int>(mapRows_.size());
    // The first row sets the width that the others are measured against.
    src_.cols = mapRows_.empty() ? 0 : static_cast<int>(mapRows_[0].second.size());
    src_.cells.assign(static_cast<size_t>(src_.rows) * src_.cols, 0);
    src_.cellWhere.assign(src_.cells.size(), Where{});
    marks_.clear();
    for (int r = 0; r < src_.rows; ++r) {
      const auto& [lineNo, text] = mapRows_[r];
      // The error points at the first column where the widths part: against a first row of 8, a
      // row of 5 is reported at column 6 and a row of 10 at column 9.
      if (static_cast<int>(text.size()) != src_.cols) {
        error({lineNo, static_cast<int>(std::min(text.size(), static_cast<size_t>(src_.cols))) + 1},
              "map row is " + std::to_string(text.size()) + " wide, the first row " +
                  std::to_string(src_.cols));
      }
      // A long row is cut at the map's width; a short one leaves its missing cells at 0 with a
      // default position.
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
        // A mark gives its cell a value like any other character and also records the position, in
        // row order and then column order.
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
    // Makes sure marks_ is filled before it is searched.
    buildGrid();
    // For a bare "@" this reads the string's terminating zero, which is allowed; the size test
    // below then rejects the word.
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

  // Sets the start in pixels, either as given or from a mark: one at row 3, column 5 gives x 160,
  // y 96. hasStart is set only on success, so a start line that failed does not block a later one.
  void start(int line, const std::vector<std::pair<std::string, int>>& w) {
    Where at{line, w[0].second};
    if (src_.hasStart) return error(at, "second start point");
    if (w.size() == 2 && w[1].first[0] == '@') {
      std::vector<Mark> marks;
      if (!markPositions({line, w[1].second}, w[1].first, marks)) return;
      // A booth or entity mark may occur many times, but a start must be a single point.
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

  // Adds booths or entities, both stored in pixels. The list is touched only after the whole line
  // has been accepted.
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
      // One record for each occurrence of the mark, all carrying the directive's position rather
      // than the map cell's.
      for (const Mark& m : marks) list.push_back({kind, m.col * 32, m.row * 32, at});
      return;
    }
    int a = 0, b = 0;
    if (w.size() != 4 || !parseInt(w[2].first, a) || !parseInt(w[3].first, b))
      return error(at, usage);
    // Booth numbers are already pixels, while entity numbers are a column and row: "3 2" is stored
    // as (3, 2) for a booth and (96, 64) for an entity.
    if (booth)
      list.push_back({kind, a, b, at});
    else
      list.push_back({kind, a * 32, b * 32, at});
  }

  // The cast to unsigned char matters because isalnum is undefined for negative values other than
  // EOF.
  static bool goodName(const std::string& name) {
    if (name.empty() || name.size() > static_cast<size_t>(kMaxSecretName)) return false;
    for (char c : name)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
  }

  // "secret NAME COL ROW WIDTH HEIGHT"; the map checks come later.
  void secret(int line, const std::vector<std::pair<std::string, int>>& w) {
    Where at{line, w[0].second};
    if (w.size() != 6) return error(at, "expected: secret NAME COL ROW WIDTH HEIGHT");
    if (!goodName(w[1].first))
      return error({line, w[1].second},
                   "secret name '" + w[1].first + "' is not 1 to 24 letters, digits, '-' or '_'");
    // Column, row, width and height, in the order of words 2 to 5.
    int v[4];
    for (int k = 0; k < 4; ++k)
      if (!parseInt(w[k + 2].first, v[k]))
        return error({line, w[k + 2].second}, "'" + w[k + 2].first + "' is not a number");
    src_.secrets.push_back({w[1].first, v[0], v[1], v[2], v[3], at});
  }

 public:
  void finish() { buildGrid(); }

 private:
  LevelSource& src_;
  std::vector<Diagnostic>& errors_;
  Legend legend_;
  std::vector<Pending> pending_;
  // Source line number and raw text of each map row.
  std::vector<std::pair<int, std::string>> mapRows_;
  std::vector<Mark> marks_;
  bool reportedUnknown_[256] = {};
  bool mapSeen_ = false;
  // True from the start, so that the grid is built even when the source has no legend.
  bool gridDirty_ = true;
};

}  // namespace

// Adds to src without clearing its lists or its start flag, so src should be fresh; a start left
// from an earlier source would make this one's a second start. Diagnostics are appended to errors.
void readSource(const std::string& text, LevelSource& src, std::vector<Diagnostic>& errors) {
  Parser parser(src, errors);
  parser.parse(text);
  parser.finish();
}

}  // namespace levelc

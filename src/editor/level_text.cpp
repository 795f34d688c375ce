// Splitting a level source around its map rows, the edits and their undo.
// The map section is found the way the compiler finds it, with its own word
// splitter, so the editor and the compiler never disagree on where rows are.
#include "editor/level_text.h"

#include "levelc/level_source.h"

namespace {

struct Line {
  size_t begin, end;  // the line's characters, without its break
  size_t next;        // where the next line begins
};

std::vector<Line> splitLines(const std::string& text) {
  std::vector<Line> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    size_t end = nl == std::string::npos ? text.size() : nl;
    size_t next = nl == std::string::npos ? text.size() : nl + 1;
    if (end > at && text[end - 1] == '\r') --end;
    lines.push_back({at, end, next});
    at = next;
  }
  return lines;
}

}  // namespace

void LevelText::readLegend(const std::string& line) {
  auto words = levelc::detail::splitWords(line);
  if (words.empty()) return;
  const std::string& name = words[0].first;
  if (name == "world" && words.size() >= 2) {
    world = levelc::worldByName(words[1].first.c_str());
    return;
  }
  if ((name != "cell" && name != "mark") || words.size() < 2 || words[1].first.size() != 1) return;
  char c = words[1].first[0];
  if (c < 32 || c > 126 || legendIndex(c) >= 0 || legendCount >= kEditLegendSize) return;
  int value = 0;
  if (words.size() >= 3 && words[2].first[0] != '#' &&
      (!levelc::detail::parseInt(words[2].first, value) || value < -128 || value > 127))
    value = 0;  // the compiler reports it; the palette still offers the character
  legend[legendCount] = c;
  legendValue[legendCount] = static_cast<int8_t>(value);
  legendMark[legendCount] = name == "mark";
  if (!legendMark[legendCount] && value == 0 && emptyChar == '\0') emptyChar = c;
  ++legendCount;
}

bool LevelText::load(const std::string& name, const std::string& text, std::string* error) {
  std::vector<Line> lines = splitLines(text);
  size_t mapLine = lines.size();
  for (size_t i = 0; i < lines.size() && mapLine == lines.size(); ++i) {
    auto words =
        levelc::detail::splitWords(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
    if (!words.empty() && words[0].first == "map") mapLine = i;
  }
  if (mapLine == lines.size()) {
    *error = name + ": no map section to edit";
    return false;
  }
  size_t endLine = mapLine + 1;
  for (; endLine < lines.size(); ++endLine) {
    auto words = levelc::detail::splitWords(
        text.substr(lines[endLine].begin, lines[endLine].end - lines[endLine].begin));
    if (words.size() == 1 && words[0].first == "end" && words[0].second == 1) break;
  }
  if (endLine == lines.size()) {
    *error = name + ": the map section has no 'end' line";
    return false;
  }
  rows = static_cast<int>(endLine - mapLine - 1);
  if (rows == 0 || rows > kEditMapSide) {
    *error = name + ": the map has " + std::to_string(rows) + " rows; the editor holds 1..500";
    return false;
  }
  const Line& first = lines[mapLine + 1];
  rowBreak = text.substr(first.end, first.next - first.end);
  for (int r = 0; r < rows; ++r) {
    const Line& l = lines[mapLine + 1 + r];
    if (text.substr(l.end, l.next - l.end) != rowBreak) {
      *error = name + ":" + std::to_string(mapLine + 2 + r) +
               ": map rows end in different line breaks; the editor cannot keep them";
      return false;
    }
    if (l.end - l.begin > static_cast<size_t>(kEditMapSide)) {
      *error = name + ":" + std::to_string(mapLine + 2 + r) + ": map row wider than 500";
      return false;
    }
    rowLength[r] = static_cast<int16_t>(l.end - l.begin);
    for (int c = 0; c < rowLength[r]; ++c) grid[r][c] = text[l.begin + c];
  }
  head = text.substr(0, first.begin);
  tail = text.substr(lines[mapLine + rows].end);
  legendCount = 0;
  world = -1;
  emptyChar = '\0';
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > mapLine && i <= mapLine + rows) continue;
    readLegend(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
  }
  ringTop = undoDepth = redoDepth = 0;
  return true;
}

std::string LevelText::text() const {
  std::string out = head;
  for (int r = 0; r < rows; ++r) {
    out.append(grid[r], rowLength[r]);
    if (r + 1 < rows) out += rowBreak;
  }
  return out + tail;
}

bool LevelText::inside(int row, int col) const {
  return row >= 0 && row < rows && col >= 0 && col < rowLength[row];
}

char LevelText::at(int row, int col) const { return inside(row, col) ? grid[row][col] : ' '; }

int LevelText::columns() const {
  int widest = 0;
  for (int r = 0; r < rows; ++r) widest = rowLength[r] > widest ? rowLength[r] : widest;
  return widest;
}

int LevelText::legendIndex(char c) const {
  for (int i = 0; i < legendCount; ++i)
    if (legend[i] == c) return i;
  return -1;
}

bool LevelText::paint(int row, int col, char c) {
  if (!inside(row, col) || grid[row][col] == c) return false;
  ring[ringTop] = {static_cast<int16_t>(row), static_cast<int16_t>(col), grid[row][col], c};
  ringTop = (ringTop + 1) % kEditUndoRing;
  if (undoDepth < kEditUndoRing) ++undoDepth;
  redoDepth = 0;  // a new change ends the way forward
  grid[row][col] = c;
  return true;
}

bool LevelText::undo(CellChange* undone) {
  if (undoDepth == 0) return false;
  ringTop = (ringTop + kEditUndoRing - 1) % kEditUndoRing;
  const CellChange& ch = ring[ringTop];
  grid[ch.row][ch.col] = ch.before;
  --undoDepth;
  ++redoDepth;
  if (undone != nullptr) *undone = ch;
  return true;
}

bool LevelText::redo(CellChange* redone) {
  if (redoDepth == 0) return false;
  const CellChange& ch = ring[ringTop];
  grid[ch.row][ch.col] = ch.after;
  ringTop = (ringTop + 1) % kEditUndoRing;
  --redoDepth;
  ++undoDepth;
  if (redone != nullptr) *redone = ch;
  return true;
}

const char* ruleName(const LevelText& level, char c) {
  int i = level.legendIndex(c);
  if (i < 0) return "not in the legend";
  if (level.legendMark[i]) return "mark (start, booth or creature)";
  if (level.world < 0) return "unknown world";
  switch (levelc::tileCodeOf(level.world, level.legendValue[i], levelc::kProbeDown)) {
    case levelc::kSolid:
      return "solid";
    case levelc::kFree:
      return level.legendValue[i] == 0 ? "empty" : "scenery";
    case levelc::kExitDoor:
      return "exit door";
    case levelc::kCoin:
      return "coin";
    case levelc::kHealth:
      return "health";
    case levelc::kLava:
      return "lava";
    case levelc::kSpikes:
      return "spikes";
    case levelc::kTransformer:
      return "transformer";
    case levelc::kUpdraft:
      return "updraft";
    case levelc::kUpdraftTop:
      return "updraft top";
    case levelc::kCheckpoint:
      return "checkpoint";
    case levelc::kHazard:
      return "hazard";
    case levelc::kGate:
      return "gate part";
    case levelc::kSlopeUpRight:
      return "slope up right";
    case levelc::kSlopeUpLeft:
      return "slope up left";
    case levelc::kHalfBlock:
      return "half block";
    case levelc::kAboveUpdraft:
      return "solid over an updraft";
    case levelc::kOneWay:
      return "one-way platform";
    case levelc::kKicker:
      return "kicker post";
  }
  return "solid";
}

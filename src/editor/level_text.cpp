// Splitting a level source around its map rows, the edits and their undo.
// The map section is found the way the compiler finds it, with its own word
// splitter, so the editor and the compiler never disagree on where rows are.
#include "editor/level_text.h"

#include <cstdio>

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

void LevelText::beginGroup() { openGroup = ++lastGroup; }

bool LevelText::paint(int row, int col, char c) {
  if (!inside(row, col) || grid[row][col] == c) return false;
  int32_t group = openGroup != 0 ? openGroup : ++lastGroup;
  ring[ringTop] = {static_cast<int16_t>(row), static_cast<int16_t>(col), grid[row][col], c, group};
  ringTop = (ringTop + 1) % kEditUndoRing;
  if (undoDepth < kEditUndoRing) ++undoDepth;
  redoDepth = 0;  // a new change ends the way forward
  grid[row][col] = c;
  return true;
}

bool LevelText::undo(CellChange* undone) {
  if (undoDepth == 0) return false;
  openGroup = 0;
  int32_t group = ring[(ringTop + kEditUndoRing - 1) % kEditUndoRing].group;
  // Newest first, so a cell changed twice in the group ends as it began.
  while (undoDepth > 0 && ring[(ringTop + kEditUndoRing - 1) % kEditUndoRing].group == group) {
    ringTop = (ringTop + kEditUndoRing - 1) % kEditUndoRing;
    const CellChange& ch = ring[ringTop];
    grid[ch.row][ch.col] = ch.before;
    --undoDepth;
    ++redoDepth;
    if (undone != nullptr) *undone = ch;
  }
  return true;
}

bool LevelText::redo(CellChange* redone) {
  if (redoDepth == 0) return false;
  openGroup = 0;
  int32_t group = ring[ringTop].group;
  bool first = true;
  while (redoDepth > 0 && ring[ringTop].group == group) {
    const CellChange& ch = ring[ringTop];
    grid[ch.row][ch.col] = ch.after;
    if (first && redone != nullptr) *redone = ch;
    first = false;
    ringTop = (ringTop + 1) % kEditUndoRing;
    --redoDepth;
    ++undoDepth;
  }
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

MarkUse markUse(const LevelText& level, char c) {
  MarkUse use;
  std::string mark = std::string("@") + c;
  size_t at = 0;
  const std::string& tail = level.tail;
  while (at < tail.size()) {
    size_t nl = tail.find('\n', at);
    size_t end = nl == std::string::npos ? tail.size() : nl;
    auto words = levelc::detail::splitWords(tail.substr(at, end - at));
    at = end + 1;
    int kind = 0;
    if (words.size() >= 2 && words[0].first == "start" && words[1].first == mark) use.start = true;
    if (words.size() >= 3 && words[2].first == mark &&
        levelc::detail::parseInt(words[1].first, kind)) {
      if (words[0].first == "booth") use.booth = kind;
      if (words[0].first == "entity") use.entity = kind;
    }
  }
  return use;
}

const char* creatureName(int kind) {
  // A multiple of 36 is a walker whose kind is its tint.
  if (kind > 0 && kind % 36 == 0) return "walker";
  switch (kind) {
    case 0:
    case 13:
      return "walker";
    case 1:
      return "chaser";
    case 2:
    case 14:
    case 15:
    case 16:
    case 17:
      return "rival";
    case 3:
      return "bobber";
    case 4:
      return "flyer";
    case 5:
    case 6:
      return "climber";
    case 7:
      return "balloon";
    case 10:
    case 11:
      return "crawler";
    case 12:
      return "glider";
    case 19:
    case 20:
      return "drifter";
    default:
      return "creature";
  }
}

void markRole(const LevelText& level, char c, char* out, int size) {
  MarkUse use = markUse(level, c);
  static const char* const kBooths[4] = {"spring", "ball", "swimming", "base form"};
  if (use.start) {
    std::snprintf(out, size, "start");
  } else if (use.booth >= 0) {
    if (use.booth < 4) {
      std::snprintf(out, size, "booth: %s", kBooths[use.booth]);
    } else {
      std::snprintf(out, size, "booth: form %d", use.booth + 2);
    }
  } else if (use.entity >= 0) {
    std::snprintf(out, size, "%s %d", creatureName(use.entity), use.entity);
  } else {
    std::snprintf(out, size, "mark");
  }
}

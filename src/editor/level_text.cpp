// Splitting a level source around its map rows, the edits and their undo.
// The map section is found the way the compiler finds it, with its own word
// splitter, so the editor and the compiler never disagree on where rows are.
#include "editor/level_text.h"

#include <cstdio>
#include <cstring>

#include "entities/creature_kinds.h"
#include "levels/level_source.h"
#include "levels/world_cells.h"
#include "world/tile_rules.h"

namespace {

// Offsets into the split text. The bytes from end to next are the exact break, "\n", "\r\n" or
// nothing, so a caller can rebuild the source byte for byte. "ab\r\ncd" gives {0, 2, 4} and {4, 6,
// 6}.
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
    // On an empty line end equals at, and text[end - 1] would be the previous line's break or lie
    // before the text, hence the test first.
    if (end > at && text[end - 1] == '\r') --end;
    lines.push_back({at, end, next});
    at = next;
  }
  return lines;
}

}  // namespace

// Takes one line from around the map and ignores what is not a world, cell or mark line. A later
// world line replaces an earlier one, while the first declaration of a character stands.
void LevelText::readLegend(const std::string& line) {
  auto words = levelc::splitWords(line);
  if (words.empty()) return;
  const std::string& name = words[0].first;
  if (name == "world" && words.size() >= 2) {
    world = worldByName(words[1].first.c_str());
    return;
  }
  if ((name != "cell" && name != "mark") || words.size() < 2 || words[1].first.size() != 1) return;
  char c = words[1].first[0];
  if (c < 32 || c > 126 || legendIndex(c) >= 0 || legendCount >= kEditLegendSize) return;
  // Stays 0 when the line gives no number, or when the third word starts a comment with '#'.
  int value = 0;
  if (words.size() >= 3 && words[2].first[0] != '#' &&
      (!levelc::parseInt(words[2].first, value) || value < -128 || value > 127))
    value = 0;  // the compiler reports it; the palette still offers the character
  legend[legendCount] = c;
  legendValue[legendCount] = static_cast<int8_t>(value);
  legendMark[legendCount] = name == "mark";
  // Marks are kept out because they usually carry value 0 too; the first cell of value 0 is the
  // one that means empty.
  if (!legendMark[legendCount] && value == 0 && emptyChar == '\0') emptyChar = c;
  ++legendCount;
}

// Cuts the source into head (through the map line and its break), the rows in grid, and tail (from
// the last row's break on). text() joins the three again, so an unedited level comes back byte for
// byte.
bool LevelText::load(const std::string& name, const std::string& text, std::string* error) {
  std::vector<Line> lines = splitLines(text);
  size_t mapLine = lines.size();
  // mapLine equal to lines.size() means not found yet, which also stops the loop at the first map
  // line.
  for (size_t i = 0; i < lines.size() && mapLine == lines.size(); ++i) {
    auto words = levelc::splitWords(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
    if (!words.empty() && words[0].first == "map") mapLine = i;
  }
  if (mapLine == lines.size()) {
    *error = name + ": no map section to edit";
    return false;
  }
  size_t endLine = mapLine + 1;
  for (; endLine < lines.size(); ++endLine) {
    auto words = levelc::splitWords(
        text.substr(lines[endLine].begin, lines[endLine].end - lines[endLine].begin));
    // A line with further words beside end still counts as a map row.
    if (words.size() == 1 && words[0].first == "end" && words[0].second == 1) break;
  }
  if (endLine == lines.size()) {
    *error = name + ": the map section has no 'end' line";
    return false;
  }
  // With the map line at index 4 and the end line at index 10, rows 5 to 9 give 5.
  rows = static_cast<int>(endLine - mapLine - 1);
  if (rows == 0 || rows > kEditMapSide) {
    *error = name + ": the map has " + std::to_string(rows) + " rows; the editor holds 1..500";
    return false;
  }
  const Line& first = lines[mapLine + 1];
  // One break serves all rows, as text() puts this string between them and new declaration lines
  // use it too. It cannot be empty, since an end line follows the row.
  rowBreak = text.substr(first.end, first.next - first.end);
  for (int r = 0; r < rows; ++r) {
    const Line& l = lines[mapLine + 1 + r];
    // The message's line number counts from 1: row r is at index mapLine + 1 + r, so it is
    // reported as mapLine + 2 + r.
    if (text.substr(l.end, l.next - l.end) != rowBreak) {
      *error = name + ":" + std::to_string(mapLine + 2 + r) +
               ": map rows end in different line breaks; the editor cannot keep them";
      return false;
    }
    // Tested before the length is narrowed to 16 bits and the characters are copied into a fixed
    // grid row.
    if (l.end - l.begin > static_cast<size_t>(kEditMapSide)) {
      *error = name + ":" + std::to_string(mapLine + 2 + r) + ": map row wider than 500";
      return false;
    }
    rowLength[r] = static_cast<int16_t>(l.end - l.begin);
    for (int c = 0; c < rowLength[r]; ++c) grid[r][c] = text[l.begin + c];
  }
  head = text.substr(0, first.begin);
  // Index mapLine + rows is the last row. The tail starts at that row's break, which is why text()
  // adds no break after the last row.
  tail = text.substr(lines[mapLine + rows].end);
  readLegends();
  // Older undo entries hold cells and offsets of the text just replaced, so they are dropped.
  ringTop = undoDepth = redoDepth = 0;
  return true;
}

// The legend as the lines around the map now name it.
void LevelText::readLegends() {
  // Cleared first because readLegend skips characters already listed; without this, old values
  // would survive a changed line.
  legendCount = 0;
  world = -1;
  emptyChar = '\0';
  // The head goes first, so a character declared on both sides of the map keeps the head's
  // meaning.
  for (const std::string* part : {&head, &tail})
    for (const Line& l : splitLines(*part)) readLegend(part->substr(l.begin, l.end - l.begin));
}

std::string LevelText::text() const {
  std::string out = head;
  for (int r = 0; r < rows; ++r) {
    out.append(grid[r], rowLength[r]);
    if (r + 1 < rows) out += rowBreak;
  }
  return out + tail;
}

// Measured against the row's own length: a column within columns() can still be outside on a
// shorter row. Painting does not lengthen a row.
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

// Changes made from here on share one number and undo as one step, until the next beginGroup or a
// successful undo or redo. With openGroup at 0 each change takes a fresh number.
void LevelText::beginGroup() { openGroup = ++lastGroup; }

// Returns false and records nothing when the cell is outside or already holds c, so such a call
// costs no undo step and keeps the redo entries.
bool LevelText::paint(int row, int col, char c) {
  if (!inside(row, col) || grid[row][col] == c) return false;
  int32_t group = openGroup != 0 ? openGroup : ++lastGroup;
  ring[ringTop] = {static_cast<int16_t>(row), static_cast<int16_t>(col), grid[row][col], c, group};
  ringTop = (ringTop + 1) % kEditUndoRing;
  // Once the ring is full the depth stays put, and each new change overwrites the oldest entry.
  if (undoDepth < kEditUndoRing) ++undoDepth;
  redoDepth = 0;  // a new change ends the way forward
  grid[row][col] = c;
  return true;
}

namespace {

// The two lines a declaration adds: the legend's and the placement's.
void declarationLines(const CellChange& ch, const std::string& lineBreak, std::string* legendLine,
                      std::string* placeLine) {
  // declared is 2 for a cell, whose value is in kind: 'Q' with 7 gives "cell Q 7". It needs no
  // placement, and the empty placeLine makes the tail insert and erase do nothing.
  if (ch.declared == 2) {
    *legendLine = std::string("cell ") + ch.after + " " + std::to_string(ch.kind) + lineBreak;
    placeLine->clear();
    return;
  }
  *legendLine = std::string("mark ") + ch.after + lineBreak;
  // Kind 12 on 'B' gives "entity 12 @B". With breakFirst the break goes in front, so a tail
  // without a final break still ends without one.
  std::string place =
      std::string(ch.booth ? "booth " : "entity ") + std::to_string(ch.kind) + " @" + ch.after;
  *placeLine = ch.breakFirst ? lineBreak + place : place + lineBreak;
}

}  // namespace

// Rebuilds the same two lines from the entry both ways, so an erase removes exactly the length
// that was inserted. The offsets hold because undo runs newest first and redo oldest first, which
// brings head and tail back to the state the entry was made in.
void LevelText::applyDeclaration(const CellChange& ch, bool add) {
  std::string legendLine, placeLine;
  declarationLines(ch, rowBreak, &legendLine, &placeLine);
  // Undone newest first, so the lines are where they were put.
  if (add) {
    head.insert(static_cast<size_t>(ch.headAt), legendLine);
    tail.insert(static_cast<size_t>(ch.tailAt), placeLine);
  } else {
    tail.erase(static_cast<size_t>(ch.tailAt), placeLine.size());
    head.erase(static_cast<size_t>(ch.headAt), legendLine.size());
  }
  // The legend, world and empty character derive from head and tail, so they are read again after
  // either changes.
  readLegends();
}

char LevelText::declareMark(int kind, bool booth) { return declare(kind, 1, booth); }

char LevelText::declareCell(int value) { return declare(value, 2, false); }

// Counts groups among `count` ring entries from `from`, stepping by `dir`.
int LevelText::stepsIn(int from, int count, int dir) const {
  int steps = 0;
  int32_t group = 0;
  for (int i = 0; i < count; ++i) {
    // The remainder of a negative number is negative in C++, so the ring size is added before the
    // second remainder: from -1 the slot is the last one.
    const CellChange& ch = ring[((from + dir * i) % kEditUndoRing + kEditUndoRing) % kEditUndoRing];
    // Entries of a group lie side by side, so a step is counted wherever the number changes; the
    // first entry counts whatever its number is.
    if (i == 0 || ch.group != group) ++steps;
    group = ch.group;
  }
  return steps;
}

// Undoable entries lie below ringTop, the newest at ringTop - 1; undone ones wait from ringTop
// upwards, the next to redo first.
int LevelText::undoSteps() const { return stepsIn(ringTop - 1, undoDepth, -1); }
int LevelText::redoSteps() const { return stepsIn(ringTop, redoDepth, 1); }

// Picks a free character, records the declaration as one ring entry and applies it. Returns '\0'
// with nothing changed when the legend is full or no candidate is free. The map itself is not
// painted.
char LevelText::declare(int kind, int declared, bool booth) {
  if (legendCount >= kEditLegendSize) return '\0';
  // A character neither the legend nor the map uses (a stray one in the map
  // would turn into the new mark). Letters first, as level makers write them.
  bool used[128] = {};
  // The mask keeps bytes above 127 inside the table. Byte 0xC1 then marks 'A' as used, which
  // merely costs a candidate.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < rowLength[r]; ++c)
      used[static_cast<unsigned char>(grid[r][c]) & 127] = true;
  // '#' and '@' are absent: a third word starting with '#' reads as no value, and '@' leads the
  // mark's word in a placement.
  static const char kCandidates[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!$%&*+-/:;<>?^_|~";
  char free = '\0';
  for (const char* p = kCandidates; *p != '\0' && free == '\0'; ++p)
    if (!used[static_cast<unsigned char>(*p)] && legendIndex(*p) < 0) free = *p;
  if (free == '\0') return '\0';
  CellChange ch;
  ch.declared = static_cast<int8_t>(declared);
  ch.after = free;
  ch.kind = static_cast<int16_t>(kind);
  ch.booth = booth ? 1 : 0;
  // After the legend's last line before the map; else just before the map line.
  std::vector<Line> lines = splitLines(head);
  // The head's last line is the map line. In "cell . 0\n\nmap\n" this gives 10, and the loop below
  // then moves it to 9, right after the cell line.
  ch.headAt = lines.empty() ? 0 : static_cast<int32_t>(lines.back().begin);
  for (const Line& l : lines) {
    auto words = levelc::splitWords(head.substr(l.begin, l.end - l.begin));
    if (!words.empty() && (words[0].first == "cell" || words[0].first == "mark"))
      ch.headAt = static_cast<int32_t>(l.next);
  }
  // Worked out before the insert and kept in the entry, so undo and redo build the same bytes.
  // After "\nend" a mark adds "\nentity 5 @A"; after "\nend\n" it adds "entity 5 @A\n".
  ch.breakFirst = tail.empty() || tail.back() != '\n' ? 1 : 0;
  ch.tailAt = static_cast<int32_t>(tail.size());
  // Within an open group, a declaration and the cells painted with its character are undone
  // together.
  ch.group = openGroup != 0 ? openGroup : ++lastGroup;
  ring[ringTop] = ch;
  ringTop = (ringTop + 1) % kEditUndoRing;
  if (undoDepth < kEditUndoRing) ++undoDepth;
  redoDepth = 0;
  applyDeclaration(ch, true);
  return free;
}

// Takes back the whole newest group. *undone ends as the group's earliest cell change, and is left
// untouched when the group holds declarations alone.
bool LevelText::undo(CellChange* undone) {
  if (undoDepth == 0) return false;
  // Closes the open group, so a later change starts a step of its own.
  openGroup = 0;
  int32_t group = ring[(ringTop + kEditUndoRing - 1) % kEditUndoRing].group;
  // Newest first, so a cell changed twice in the group ends as it began.
  while (undoDepth > 0 && ring[(ringTop + kEditUndoRing - 1) % kEditUndoRing].group == group) {
    // The entry stays in the ring after the step back; redo finds it there until a new change
    // resets redoDepth.
    ringTop = (ringTop + kEditUndoRing - 1) % kEditUndoRing;
    const CellChange& ch = ring[ringTop];
    if (ch.declared) {
      applyDeclaration(ch, false);
    } else {
      grid[ch.row][ch.col] = ch.before;
      if (undone != nullptr) *undone = ch;
    }
    --undoDepth;
    ++redoDepth;
  }
  return true;
}

// Replays the next undone group oldest first, so a cell changed twice ends with its last
// character. *redone gets the group's first cell change.
bool LevelText::redo(CellChange* redone) {
  if (redoDepth == 0) return false;
  openGroup = 0;
  int32_t group = ring[ringTop].group;
  bool first = true;
  while (redoDepth > 0 && ring[ringTop].group == group) {
    const CellChange& ch = ring[ringTop];
    if (ch.declared) {
      applyDeclaration(ch, true);
    } else {
      grid[ch.row][ch.col] = ch.after;
      if (first && redone != nullptr) *redone = ch;
      first = false;
    }
    ringTop = (ringTop + 1) % kEditUndoRing;
    --redoDepth;
    ++undoDepth;
  }
  return true;
}

namespace {

// Every meaning a world's rule gives a cell value, with the palette's word for
// it; those `offered` are the cell kinds a new level's palette holds, in order.
struct CellMeaning {
  int rule;
  const char* name;
  bool offered;
};
// Order matters: cellRuleName takes the first row with a matching rule, and cellKinds lists the
// offered rows in this sequence.
constexpr CellMeaning kCellMeanings[] = {
    {RuleCoin, "coin", true},
    {TileHealth, "health", true},
    {RuleCheckpoint, "checkpoint", true},
    {RuleGateTop, "gate top", true},
    {RuleGateMiddle, "gate bar", true},
    {RuleGateBottom, "gate bottom", true},
    {TileOneWay, "one-way ledge", true},
    {TileSlopeUpRight, "slope up right", true},
    {TileSlopeUpLeft, "slope up left", true},
    {TileHalfBlock, "half block", true},
    {TileLava, "lava", true},
    {TileSpikes, "spikes", true},
    {RuleSpikeDown, "spikes pointing up", true},
    {RuleSpikeUp, "spikes pointing down", true},
    {RuleSpikeLeft, "spikes pointing right", true},
    {RuleSpikeRight, "spikes pointing left", true},
    {RuleSwordFloor, "blades in the floor", true},
    {RuleDesertSpike, "cactus", true},
    {TileHazard, "hazard", true},
    {TileTransformer, "transformer", true},
    {RuleTransformerOnce, "transformer, used up", true},
    {TileUpdraft, "updraft", true},
    {TileUpdraftTop, "updraft top", true},
    {TileKicker, "kicker post", true},
    {TileSolid, "solid", false},
    {TileExitDoor, "exit door", false},
    {TileCoin, "coin", false},
    {TileCheckpoint, "checkpoint", false},
    {TileClosedGate, "gate part", false},
    {TileUnderUpdraft, "solid over an updraft", false},
    {RuleUnderUpdraft, "solid", false},
};

}  // namespace

const char* cellRuleName(int world, int value) {
  int rule = tileRuleOf(world, value);
  // Asked before the free test, since a panel's rule is free and it would otherwise be called
  // scenery.
  if (value == levelc::hiddenPanel(world)) return "hidden panel";
  if (rule == TileFree) return value == 0 ? "empty" : "scenery";
  for (const CellMeaning& m : kCellMeanings)
    if (m.rule == rule) return m.name;
  // A rule with no row in the table is named solid.
  return "solid";
}

const char* ruleName(const LevelText& level, char c) {
  int i = level.legendIndex(c);
  if (i < 0) return "not in the legend";
  // Marks are answered before the world is looked at, so they have a name even when the world is
  // unknown.
  if (level.legendMark[i]) return "mark (start, booth or creature)";
  if (level.world < 0) return "unknown world";
  return cellRuleName(level.world, level.legendValue[i]);
}

// Gives one value for each offered meaning, the lowest from 1 up: if 5 and 9 share a rule, out
// gets 5. A meaning the world has no value for is left out. Returns the number written, at most
// size.
int cellKinds(int world, int16_t out[], int size) {
  int n = 0;
  for (const CellMeaning& m : kCellMeanings) {
    if (!m.offered) continue;
    for (int v = 1; v < RuleTable::kValues && n < size; ++v)
      if (tileRuleOf(world, v) == m.rule) {
        out[n++] = static_cast<int16_t>(v);
        break;
      }
  }
  // A world's panel drawn like its wall is free to the rule, but a kind of its own.
  const int panel = levelc::hiddenPanel(world);
  if (panel >= 0 && n < size) out[n++] = static_cast<int16_t>(panel);
  return n;
}

// Looks for "start @c", "booth N @c" and "entity N @c" in the lines after the map. When several
// lines of one sort name the mark, the last one counts.
MarkUse markUse(const LevelText& level, char c) {
  MarkUse use;
  std::string mark = std::string("@") + c;
  size_t at = 0;
  const std::string& tail = level.tail;
  while (at < tail.size()) {
    size_t nl = tail.find('\n', at);
    size_t end = nl == std::string::npos ? tail.size() : nl;
    size_t begin = at;
    // Set before the '\r' is trimmed from end, so the next line still begins past the '\n'.
    at = end + 1;
    if (end > begin && tail[end - 1] == '\r') --end;  // a CR LF source's lines end in '\r'
    auto words = levelc::splitWords(tail.substr(begin, end - begin));
    int kind = 0;
    if (words.size() >= 2 && words[0].first == "start" && words[1].first == mark) use.start = true;
    if (words.size() >= 3 && words[2].first == mark && levelc::parseInt(words[1].first, kind)) {
      if (words[0].first == "booth") use.booth = kind;
      if (words[0].first == "entity") use.entity = kind;
    }
  }
  return use;
}

void kindRole(int kind, bool booth, char* out, int size) {
  static const char* const kBooths[5] = {"spring", "ball", "swimming", "base form", "low gravity"};
  if (!booth) {
    // Walkers of tints the table has no word for keep their number apart.
    const char* label = creatureLabel(kind);
    // The number is added for a kind missing from the table as well, where the label alone would
    // not tell two kinds apart.
    if (std::strcmp(label, kTintedWalkerLabel) == 0 || findCreatureKind(kind) == nullptr) {
      std::snprintf(out, size, "%s %d", label, kind);
    } else {
      std::snprintf(out, size, "%s", label);
    }
  } else if (kind >= 0 && kind < 5) {
    std::snprintf(out, size, "booth: %s", kBooths[kind]);
  } else {
    // Kinds 0 to 4 have words above; kind 5 reads "booth: form 7".
    std::snprintf(out, size, "booth: form %d", kind + 2);
  }
}

// kind.kind is a cell value, a booth kind or a creature kind depending on the flags; the world
// matters for cells alone.
void newKindRole(const NewKind& kind, int world, char* out, int size) {
  if (kind.cell) {
    std::snprintf(out, size, "%s", cellRuleName(world, kind.kind));
  } else {
    kindRole(kind.kind, kind.booth != 0, out, size);
  }
}

// A mark used in several ways is named by the first that applies: start, then booth, then
// creature.
void markRole(const LevelText& level, char c, char* out, int size) {
  MarkUse use = markUse(level, c);
  if (use.start) {
    std::snprintf(out, size, "start");
  } else if (use.booth >= 0) {
    kindRole(use.booth, true, out, size);
  } else if (use.entity >= 0) {
    kindRole(use.entity, false, out, size);
  } else {
    std::snprintf(out, size, "mark");
  }
}

// Fills out in palette order: booths, walker shades, placeable creatures, cells. Entries past
// kEditNewKinds are dropped. In the braces the second value flags a booth and the third a cell.
int allKinds(int world, NewKind out[kEditNewKinds]) {
  int n = 0;
  for (int kind = 0; kind <= 4; ++kind) {
    // Where the base form turns into the low-gravity form at once, a base-form
    // booth would take the player in again and again: the compiler refuses it.
    if (kind == 3 && (world == 2 || world == 4)) continue;
    if (n < kEditNewKinds) out[n++] = {static_cast<int16_t>(kind), 1};
  }
  // Walkers in the table's offered shades, then every kind a source may place.
  for (const WalkerShade& shade : kWalkerShades)
    if (n < kEditNewKinds) out[n++] = {shade.kind, 0};
  for (const CreatureKind& row : kCreatureKinds)
    if (row.placeable && n < kEditNewKinds) out[n++] = {static_cast<int16_t>(row.kind), 0};
  // Then the cell kinds of the world's rule.
  int16_t cells[kEditNewKinds];
  // An unknown world is negative and has no rule to ask, so it offers no cells.
  int count = world >= 0 ? cellKinds(world, cells, kEditNewKinds) : 0;
  for (int k = 0; k < count && n < kEditNewKinds; ++k) out[n++] = {cells[k], 0, 1};
  // The place in the full list, which newKinds passes on unchanged: if entry 0 is left out there,
  // its first result has order 1.
  for (int i = 0; i < n; ++i) out[i].order = static_cast<int8_t>(i);
  return n;
}

// Lists the kinds of allKinds the level lacks. A booth or creature counts as present when a legend
// mark places it, a cell when the legend has one of the same rule.
int newKinds(const LevelText& level, NewKind out[kEditNewKinds]) {
  // First index 1 for booths and 0 for creatures, second the kind number.
  bool placed[2][8000] = {};
  bool named[64] = {};  // rule entries a legend cell has
  // Kept apart from named because the panel shares the free rule with empty cells and scenery,
  // which would make it look present.
  bool panelNamed = false;
  for (int i = 0; i < level.legendCount; ++i) {
    if (!level.legendMark[i]) {
      panelNamed = panelNamed || level.legendValue[i] == levelc::hiddenPanel(level.world);
      int rule = level.world >= 0 ? tileRuleOf(level.world, level.legendValue[i]) : -1;
      if (rule >= 0 && rule < 64) named[rule] = true;
      continue;
    }
    MarkUse use = markUse(level, level.legend[i]);
    // The number comes from the source text and may be any integer, so it is checked before it is
    // used as an index.
    if (use.booth >= 0 && use.booth < 8000) placed[1][use.booth] = true;
    if (use.entity >= 0 && use.entity < 8000) placed[0][use.entity] = true;
  }
  NewKind all[kEditNewKinds];
  int count = allKinds(level.world, all);
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const NewKind& k = all[i];
    const bool panel = k.cell && k.kind == levelc::hiddenPanel(level.world);
    // Cells compare by rule, not value: a legend cell of value 9 hides an offered 5 when both have
    // one rule.
    bool have = panel    ? panelNamed
                : k.cell ? named[tileRuleOf(level.world, k.kind)]
                         : placed[k.booth ? 1 : 0][k.kind];
    if (!have) out[n++] = k;
  }
  return n;
}

// The editor in the real binary, headless, driven by input scripts: edits,
// undo and redo, saving with and without a compiling source, and what the
// trace and the exit status say.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/editor_screen.h"
#include "editor/new_level.h"
#include "levels/level_source.h"
#include "support/file_text.h"
#include "support/level_files.h"
#include "world/worlds.h"

namespace {

bool exists(const std::string& path) { return std::ifstream(path).good(); }

std::vector<std::string> rowsOf(char door) {
  std::vector<std::string> rows;
  for (int r = 0; r < 15; ++r) {
    std::string row(20, '.');
    if (r == 10) row[2] = 'S';
    if (r == 11) row[17] = door;
    if (r == 12) row = std::string(20, '#');
    if (r > 12) row = std::string(20, '=');
    rows.push_back(row);
  }
  return rows;
}

std::string source(const std::vector<std::string>& rows) {
  std::string text =
      "# a tiny test world\nworld dirt\ncell . 0\ncell # 2  # surface\ncell = 5\n"
      "cell o 1\ncell D 3\nmark S\n\nmap\n";
  for (const std::string& row : rows) text += row + "\n";
  return text + "end\nstart @S\n";
}

// Presses: each key is held one pass and let go the next, so every press is one edge.
std::string presses(std::initializer_list<std::pair<int, const char*>> keys) {
  std::string script;
  for (const auto& [times, key] : keys)
    for (int i = 0; i < times; ++i) script += std::string("1 ") + key + "\n1\n";
  return script + "2\n";
}

// The value of "name":N (or the string "name":"...") on a trace line.
std::string field(const std::string& line, const std::string& name) {
  size_t at = line.find("\"" + name + "\":");
  if (at == std::string::npos) return "";
  at += name.size() + 3;
  if (line[at] == '"') return line.substr(at + 1, line.find('"', at + 1) - at - 1);
  return line.substr(at, line.find_first_of(",}", at) - at);
}

std::string lastLine(const std::string& text) {
  size_t end = text.find_last_not_of('\n');
  size_t begin = text.rfind('\n', end);
  return text.substr(begin == std::string::npos ? 0 : begin + 1, end - begin);
}

// The compiled files beside `stem`.txt are the compiler's own for `text`.
void expectCompiledFiles(const TempDir& out, const std::string& stem, const std::string& text) {
  std::vector<levelc::Diagnostic> errors;
  levelc::LevelSource src = levelc::compileSource(stem + ".txt", text, errors);
  ASSERT_TRUE(errors.empty()) << errors[0].message;
  struct File {
    const char* ext;
    std::vector<uint8_t> bytes;
  } files[] = {{".mwl", levelc::tileMapBytes(src)},
               {".mwp", levelc::markerBytes(src)},
               {".mwe", levelc::placementBytes(src)}};
  for (const File& f : files) {
    std::string got = slurp(out.file(stem + f.ext));
    EXPECT_EQ(got, std::string(f.bytes.begin(), f.bytes.end())) << stem << f.ext;
  }
}

class EditorRun : public ::testing::Test {
 protected:
  int run(const std::string& script, const std::string& extra = "") {
    std::ofstream(out.file("input.txt")) << script;
    std::string cmd = std::string(MIREWADE_TEST_BINARY) +
                      " --headless --data " MIREWADE_DATA_DIR " --save-dir " + out.file("save") +
                      " --edit " + out.file("level.txt") + " --input " + out.file("input.txt") +
                      " --trace " + out.file("trace.jsonl") + " " + extra + " >/dev/null 2>" +
                      out.file("stderr.txt");
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  // The game itself, from the title: the editor only as the settings screen opens it.
  int runGame(const std::string& script, const std::string& extra) {
    std::ofstream(out.file("input.txt")) << script;
    std::string cmd = std::string(MIREWADE_TEST_BINARY) + " --headless --data " MIREWADE_DATA_DIR
                      " --save-dir " + out.file("save") + " --input " + out.file("input.txt") +
                      " --trace " + out.file("trace.jsonl") + " " + extra + " >/dev/null 2>" +
                      out.file("stderr.txt");
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string last() { return lastLine(slurp(out.file("trace.jsonl"))); }
  TempDir out;
};

TEST_F(EditorRun, PaintUndoRedoEraseAndSave) {
  std::ofstream(out.file("level.txt")) << source(rowsOf('D'));
  // Legend . # = o D S: the palette starts on '#', two steps on is 'o'.
  // The cursor opens on the start point, (10, 2).
  std::string script = presses({{1, "KEY:Up"},
                                {3, "KEY:Right"},
                                {2, "KEY:Tab"},
                                {1, "KEY:Space"},  // o at (9, 5)
                                {1, "KEY:Right"},
                                {1, "KEY:Space"},   // o at (9, 6)
                                {1, "KEY:U"},       // (9, 6) empty again
                                {1, "KEY:R"},       // and o again
                                {2, "KEY:PageUp"},  // back to '#'
                                {1, "KEY:Right"},
                                {1, "KEY:Space"},            // # at (9, 7)
                                {1, "KEY:Left_Ctrl KEY:Z"},  // undone
                                {3, "KEY:Down"},
                                {1, "KEY:Delete"},  // a pit at (12, 7)
                                {1, "KEY:F2"}});
  ASSERT_EQ(run(script), 0) << slurp(out.file("stderr.txt"));
  std::vector<std::string> rows = rowsOf('D');
  rows[9][5] = rows[9][6] = 'o';
  rows[12][7] = '.';
  std::string expected = source(rows);
  EXPECT_EQ(slurp(out.file("level.txt")), expected);
  // The compiled files are the compiler's own for the expected text.
  expectCompiledFiles(out, "level", expected);
  std::string line = last();
  EXPECT_EQ(field(line, "editor"), "1");
  EXPECT_EQ(field(line, "row"), "12");
  EXPECT_EQ(field(line, "col"), "7");
  EXPECT_EQ(field(line, "palette"), "#");
  EXPECT_EQ(field(line, "rule"), "solid");
  EXPECT_EQ(field(line, "undo"), "3");
  EXPECT_EQ(field(line, "redo"), "0") << "the pit, a new change, dropped the undone '#'";
  EXPECT_EQ(field(line, "errors"), "0");
  EXPECT_EQ(field(line, "saves"), "1");
  EXPECT_EQ(field(line, "compiled"), "1");
}

TEST_F(EditorRun, ABrokenEditShowsItsErrorAndSavesTheSourceOnly) {
  std::ofstream(out.file("level.txt")) << source(rowsOf('D'));
  std::string script =
      presses({{1, "KEY:Down"}, {15, "KEY:Right"}, {1, "KEY:Delete"}, {1, "KEY:F2"}});
  ASSERT_EQ(run(script), 0) << slurp(out.file("stderr.txt"));
  std::string line = last();
  EXPECT_EQ(field(line, "errors"), "1");
  EXPECT_NE(field(line, "firstError").find("no exit door"), std::string::npos) << line;
  EXPECT_EQ(field(line, "saves"), "1");
  EXPECT_EQ(field(line, "compiled"), "0");
  EXPECT_EQ(slurp(out.file("level.txt")), source(rowsOf('.')));
  for (const char* ext : {".mwl", ".mwp", ".mwe"})
    EXPECT_FALSE(exists(out.file(std::string("level") + ext))) << ext;
}

TEST_F(EditorRun, PickTakesThePaletteCharacterFromTheCursorCell) {
  std::ofstream(out.file("level.txt")) << source(rowsOf('D'));
  struct Case {
    const char* keys;
    const char* palette;
    const char* rule;
  } cases[] = {
      {"", "#", "solid"},              // the legend's first character after the empty one
      {"1 KEY:P\n1\n", ".", "empty"},  // the start point's lower body cell
      {"1 KEY:Down\n1\n1 KEY:Down\n1\n1 KEY:Down\n1\n1 KEY:P\n1\n", "=", "solid"},
      {"1 KEY:Up\n1\n1 KEY:Tab\n1\n1 KEY:P\n1\n", "S", "mark (start, booth or creature)"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(std::string("1 KEY:Down\n1\n") + c.keys + "2\n"), 0) << c.keys;
    std::string line = last();
    EXPECT_EQ(field(line, "palette"), c.palette) << c.keys;
    EXPECT_EQ(field(line, "rule"), c.rule) << c.keys;
  }
}

TEST_F(EditorRun, ViewFollowsTheCursorAndUnsavedEscapeAsksTwice) {
  std::ofstream(out.file("level.txt")) << source(rowsOf('D'));
  // 25 presses right stop at the last column, 14 up at the top row.
  std::string script =
      "1\n" + presses({{25, "KEY:Right"}, {14, "KEY:Up"}, {1, "KEY:Space"}, {1, "KEY:Escape"}});
  ASSERT_EQ(run(script), 0);
  std::string trace = slurp(out.file("trace.jsonl"));
  std::string first = trace.substr(0, trace.find('\n'));
  EXPECT_EQ(field(first, "row"), "10") << "opens on the start point";
  EXPECT_EQ(field(first, "col"), "2");
  EXPECT_EQ(field(first, "scrollY"), "64") << "as near the middle as the 15-row map allows";
  std::string line = last();
  EXPECT_EQ(field(line, "col"), "19");
  EXPECT_EQ(field(line, "row"), "0");
  EXPECT_EQ(field(line, "scrollX"), "0") << "a 20-column map fits the view";
  EXPECT_EQ(field(line, "scrollY"), "0") << "the view followed the cursor up";
  size_t lines = 0;
  for (char c : slurp(out.file("trace.jsonl"))) lines += c == '\n';
  EXPECT_EQ(lines, 85u) << "one Escape with unsaved changes does not leave";
  // A second Escape leaves without saving.
  script = presses({{1, "KEY:Space"}, {2, "KEY:Escape"}, {5, "KEY:Down"}});
  ASSERT_EQ(run(script), 0);
  lines = 0;
  for (char c : slurp(out.file("trace.jsonl"))) lines += c == '\n';
  EXPECT_LT(lines, 18u) << "the run ends at the second Escape, before its script does";
  EXPECT_EQ(slurp(out.file("level.txt")), source(rowsOf('D')));
}

TEST_F(EditorRun, RefusesAnUnusableSource) {
  struct Case {
    const char* what;
    const char* text;   // null: no file at all
    const char* where;  // the file edited
    const char* extra;
    const char* message;
  } cases[] = {
      {"no folder for a new level", nullptr, "no/such/level.txt", "", "no folder"},
      {"no map", "world dirt\ncell . 0\n", "level.txt", "", "no map section"},
      {"unknown world", "world moon\ncell . 0\nmap\n..\nend\n", "level.txt", "",
       "no 'world NAME' line"},
      {"another world", nullptr, "level.txt", "--world tree", "not tree"},
      {"no such world", nullptr, "new.txt", "--world moon", "not a world's name"},
  };
  for (const Case& c : cases) {
    std::remove(out.file("level.txt").c_str());
    std::ofstream(out.file("level.txt")) << (c.text != nullptr ? c.text : source(rowsOf('D')));
    EXPECT_NE(run("1\n", std::string("--edit ") + out.file(c.where) + " " + c.extra), 0) << c.what;
    std::string err = slurp(out.file("stderr.txt"));
    EXPECT_NE(err.find(c.where), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
  }
}

TEST_F(EditorRun, ANewLevelFromTheCommandLineSavesAndCompilesAtOnce) {
  ASSERT_EQ(
      run("2\n1 KEY:F2\n2\n", "--edit " + out.file("pond.txt") + " --world water --size 30x16"), 0)
      << slurp(out.file("stderr.txt"));
  std::string first = slurp(out.file("trace.jsonl"));
  first = first.substr(0, first.find('\n'));
  EXPECT_EQ(field(first, "asking"), "0") << "nothing left to ask";
  EXPECT_EQ(field(first, "errors"), "0");
  std::string text = newLevelText(worldByName("water"), 30, 16);
  EXPECT_EQ(slurp(out.file("pond.txt")), text);
  expectCompiledFiles(out, "pond", text);
  EXPECT_EQ(field(last(), "compiled"), "1");
}

TEST_F(EditorRun, ANewLevelAsksItsWorldAndSizeOnTheScreen) {
  // World one on (tree), width up ten, height up one, then make it and save.
  std::string script = "1\n" + presses({{1, "KEY:Right"},
                                        {1, "KEY:Down"},
                                        {1, "KEY:PageDown"},
                                        {1, "KEY:Down"},
                                        {1, "KEY:Right"},
                                        {1, "KEY:Return"},
                                        {1, "KEY:F2"}});
  ASSERT_EQ(run(script, "--edit " + out.file("grove.txt")), 0) << slurp(out.file("stderr.txt"));
  std::string first = slurp(out.file("trace.jsonl"));
  first = first.substr(0, first.find('\n'));
  EXPECT_EQ(field(first, "asking"), "1");
  EXPECT_EQ(field(last(), "asking"), "0");
  std::string text = newLevelText(worldByName("tree"), 110, 16);
  EXPECT_EQ(slurp(out.file("grove.txt")), text);
  expectCompiledFiles(out, "grove", text);
  // Escape on the questions leaves, writing nothing.
  ASSERT_EQ(run("1\n1 KEY:Escape\n5\n", "--edit " + out.file("none.txt")), 0);
  EXPECT_FALSE(exists(out.file("none.txt")));
}

// The pointer at the middle of a cell of the tiny world, whose 15 rows the
// view shows from row 2 (the start point as near the middle as it can be).
std::string at(int row, int col) {
  return "MX=" + std::to_string(col * 32 + 16) + " MY=" + std::to_string((row - 2) * 32 + 16);
}

// The mouse and the tools on the tiny world: a rectangle, a stroke, undo of
// each whole, a booth and a creature from the palette panel, the start moved,
// a right-click pick; saved and compared with the expected source and files.
TEST_F(EditorRun, MouseToolsPaletteAndMovesSaveTheExpectedLevel) {
  std::string text = source(rowsOf('D'));
  text.replace(text.find("mark S\n"), 7, "mark S\nmark b\nmark w\n");
  text += "booth 1 @b\nentity 13 @w\n";
  std::ofstream(out.file("level.txt")) << text;
  // Legend . # = o D S b w; the palette starts on '#'.
  std::string script = "1\n" + presses({{2, "KEY:Tab"}, {1, "KEY:F"}}) +  // 'o', the rectangle
                       "1 " + at(3, 4) + " MB1\n1 " + at(5, 6) +
                       " MB1\n1\n" +                 // o over rows 3-5, cols 4-6
                       "1 KEY:U\n1\n1 KEY:R\n1\n" +  // undone and redone whole
                       presses({{1, "KEY:B"}}) +     // paint: a stroke of three
                       "1 " + at(2, 1) + " MB1\n1 " + at(2, 2) + " MB1\n1 " + at(2, 3) +
                       " MB1\n1\n" + "1 KEY:U\n1\n" +   // the stroke is one change
                       "1 " + at(2, 8) + " MB1\n1\n" +  // one 'o' at (2, 8)
                       presses({{1, "KEY:F3"}}) +       // the palette panel
                       "1 MX=520 MY=" + std::to_string(24 + 6 * 34 + 10) + " MB1\n1\n" +  // 'b'
                       "1 " + at(10, 8) + " MB1\n1\n" +  // a ball booth
                       "1 MX=520 MY=" + std::to_string(24 + 7 * 34 + 10) + " MB1\n1\n" +  // 'w'
                       "1 " + at(11, 11) + " MB1\n1\n" +  // a creature
                       presses({{1, "KEY:V"}}) +          // move the start
                       "1 " + at(10, 2) + " MB1\n1 " + at(10, 4) + " MB1\n1 " + at(10, 5) +
                       " MB1\n1\n" + "1 " + at(12, 0) + " MB3\n1\n" +  // pick the ground: '#'
                       presses({{1, "KEY:F2"}});
  ASSERT_EQ(run(script), 0) << slurp(out.file("stderr.txt"));
  std::vector<std::string> rows = rowsOf('D');
  for (int r = 3; r <= 5; ++r)
    for (int c = 4; c <= 6; ++c) rows[r][c] = 'o';
  rows[2][8] = 'o';
  rows[10][8] = 'b';
  rows[11][11] = 'w';
  rows[10][2] = '.';
  rows[10][5] = 'S';
  std::string expected = source(rows);
  expected.replace(expected.find("mark S\n"), 7, "mark S\nmark b\nmark w\n");
  expected += "booth 1 @b\nentity 13 @w\n";
  EXPECT_EQ(slurp(out.file("level.txt")), expected);
  expectCompiledFiles(out, "level", expected);
  std::string line = last();
  EXPECT_EQ(field(line, "palette"), "#");
  EXPECT_EQ(field(line, "row"), "12");
  EXPECT_EQ(field(line, "col"), "0");
  EXPECT_EQ(field(line, "tool"), "move");
  EXPECT_EQ(field(line, "undo"), "5") << "rectangle, cell, booth, creature, move: a step each";
  EXPECT_EQ(field(line, "errors"), "0");
  EXPECT_EQ(field(line, "saves"), "1");
}

// A legend longer than the panel: the panel moves only to keep the chosen
// entry in view, and a click takes the entry drawn where it lands.
TEST_F(EditorRun, AClickOnAScrolledPaletteTakesTheEntryShownThere) {
  std::string dirt = slurp(std::string(MIREWADE_SOURCE_DIR) + "/levels/dirt.txt");
  std::ofstream(out.file("level.txt")) << dirt;
  // dirt's legend: . # = o + k T I L - / \ ...; the palette opens on '#'.
  const struct {
    int tabs;
    int row;  // of the panel, from its top
    const char* palette;
  } cases[] = {{0, 0, "."},  {0, 3, "o"},  {10, 0, "."},
               {10, 6, "T"}, {14, 0, "+"}, {14, 7, "\\\\"}};  // the trace escapes it
  for (const auto& c : cases) {
    std::string script = "1\n" + presses({{1, "KEY:F3"}});
    for (int i = 0; i < c.tabs; ++i) script += "1 KEY:Tab\n1\n";
    script += "1 MX=520 MY=" + std::to_string(24 + c.row * 34 + 10) + " MB1\n2\n";
    ASSERT_EQ(run(script), 0) << slurp(out.file("stderr.txt"));
    EXPECT_EQ(field(last(), "palette"), c.palette) << c.tabs << " tabs, row " << c.row;
  }
}

// The same tools from the keyboard: Space at one corner and at the other, a
// held Space that does not fill twice, Escape letting go of a grabbed mark.
TEST_F(EditorRun, KeyboardRectangleAndMoveTakeTwoPresses) {
  std::ofstream(out.file("level.txt")) << source(rowsOf('D'));
  // The cursor opens on the start point (10, 2); the palette on '#'.
  std::string script = presses({{1, "KEY:F"}, {2, "KEY:Up"}, {1, "KEY:Space"}, {2, "KEY:Right"}}) +
                       "20 KEY:Space\n1\n" +  // held: one fill, no second anchor
                       presses({{1, "KEY:V"},
                                {2, "KEY:Left"},
                                {2, "KEY:Down"},  // back on the start point
                                {1, "KEY:Space"},
                                {1, "KEY:Escape"},  // let go: nothing moves
                                {1, "KEY:Space"},
                                {3, "KEY:Right"},
                                {1, "KEY:Space"},  // the start three cells right
                                {1, "KEY:U"},
                                {1, "KEY:R"},
                                {1, "KEY:F2"}});
  ASSERT_EQ(run(script), 0) << slurp(out.file("stderr.txt"));
  std::vector<std::string> rows = rowsOf('D');
  for (int c = 2; c <= 4; ++c) rows[8][c] = '#';
  rows[10][2] = '.';
  rows[10][5] = 'S';
  EXPECT_EQ(slurp(out.file("level.txt")), source(rows));
  std::string line = last();
  EXPECT_EQ(field(line, "undo"), "2") << "the rectangle and the move";
  EXPECT_EQ(field(line, "tool"), "move");
  EXPECT_EQ(field(line, "errors"), "0");
}

// A larger level: the wheel scrolls rows, Shift and the wheel columns, and
// the right button drags the view; the cursor stays where it was.
TEST_F(EditorRun, TheWheelAndARightDragScrollTheView) {
  std::string script =
      "1\n1 MX=300 MY=200 WHEEL=2\n1\n1 MX=300 MY=200 WHEEL=-1\n1\n"
      "1 MX=300 MY=200 KEY:Left_Shift WHEEL=-1\n1\n"
      "1 MX=400 MY=300 MB3\n1 MX=300 MY=300 MB3\n1 MX=200 MY=236 MB3\n2\n";
  ASSERT_EQ(run(script, "--edit " + out.file("wide.txt") + " --world dirt --size 200x60"), 0)
      << slurp(out.file("stderr.txt"));
  std::vector<std::string> lines;
  std::istringstream in(slurp(out.file("trace.jsonl")));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GE(lines.size(), 12u);
  // Opened on the start point (row 56, col 2), near the bottom: the view as low as it goes.
  int y0 = std::stoi(field(lines[0], "scrollY")), x0 = std::stoi(field(lines[0], "scrollX"));
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(y0, (60 - 13) * 32);
  EXPECT_EQ(std::stoi(field(lines[1], "scrollY")), y0 - 6 * 32) << "two notches away: up";
  EXPECT_EQ(std::stoi(field(lines[3], "scrollY")), y0 - 3 * 32) << "one notch back";
  EXPECT_EQ(std::stoi(field(lines[5], "scrollX")), 3 * 32) << "Shift: sideways";
  // Dragged 200 pixels left and 64 up: the view moves the other way, by whole cells.
  EXPECT_EQ(std::stoi(field(lines[8], "scrollX")), 3 * 32 + 3 * 32);
  EXPECT_EQ(std::stoi(field(lines[9], "scrollX")), 3 * 32 + 6 * 32);
  EXPECT_EQ(std::stoi(field(lines[9], "scrollY")), y0 - 3 * 32 + 2 * 32);
  EXPECT_EQ(field(lines[9], "row"), "56") << "a drag is no click: the cursor stays";
  EXPECT_EQ(field(lines[9], "col"), "2");
}

// Enter plays the level from its start point; Escape brings the editor back
// where it was, with the edit made before playing still there and saved after.
TEST_F(EditorRun, EnterPlaysTheLevelAndEscapeComesBackWithTheEditsKept) {
  std::ofstream(out.file("level.txt")) << source(rowsOf('D'));
  std::string script = presses({{1, "KEY:Up"}, {2, "KEY:Tab"}, {1, "KEY:Space"}}) +
                       "1 ENTER\n40 RIGHT\n1 ESC\n2\n" + presses({{1, "KEY:F2"}});
  ASSERT_EQ(run(script), 0) << slurp(out.file("stderr.txt"));
  std::vector<std::string> lines;
  std::istringstream in(slurp(out.file("trace.jsonl")));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  int played = 0, firstX = -1, lastX = -1;
  size_t back = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (field(lines[i], "playtest") != "1") {
      if (played > 0 && back == 0) back = i;
      continue;
    }
    ++played;
    EXPECT_EQ(field(lines[i], "world"), "0") << i;
    EXPECT_EQ(field(lines[i], "mode"), "0") << i;
    int x = std::stoi(field(lines[i], "x"));
    if (firstX < 0) firstX = x;
    lastX = x;
  }
  EXPECT_EQ(played, 40) << "every RIGHT pass was a pass of play";
  EXPECT_EQ(firstX / 32, 2) << "from the start point's column";
  EXPECT_GT(lastX, firstX + 64) << "Right walked the player on";
  ASSERT_GT(back, 0u);
  EXPECT_EQ(field(lines[back], "editor"), "1");
  EXPECT_EQ(field(lines[back], "row"), "9") << "the cursor where it was";
  EXPECT_EQ(field(lines[back], "col"), "2");
  EXPECT_EQ(field(lines[back], "playtests"), "1");
  EXPECT_EQ(field(lines[back], "undo"), "1");
  std::vector<std::string> rows = rowsOf('D');
  rows[9][2] = 'o';
  EXPECT_EQ(slurp(out.file("level.txt")), source(rows)) << "the edit made before playing";
  EXPECT_EQ(field(last(), "saves"), "1");
  // Shift+Enter plays from the cursor cell where the body can stand; in the
  // air or in the ground it is refused, as the compiler refuses a start there.
  const struct {
    const char* keys;
    int playtests;
    int x, y;
  } starts[] = {{"1 KEY:Right\n1\n1 KEY:Right\n1\n1 KEY:Right\n1\n", 1, 5 * 32, 10 * 32},
                {"1 KEY:Up\n1\n1 KEY:Up\n1\n", 0, 0, 0},
                {"1 KEY:Down\n1\n1 KEY:Down\n1\n", 0, 0, 0}};
  for (const auto& c : starts) {
    ASSERT_EQ(run(std::string(c.keys) + "1 KEY:Left_Shift KEY:Return\n3\n1 ESC\n2\n"), 0)
        << slurp(out.file("stderr.txt"));
    std::istringstream trace(slurp(out.file("trace.jsonl")));
    std::string first;
    for (std::string l; std::getline(trace, l);)
      if (first.empty() && field(l, "playtest") == "1") first = l;
    EXPECT_EQ(field(last(), "playtests"), std::to_string(c.playtests)) << c.keys;
    if (c.playtests == 0) continue;
    ASSERT_FALSE(first.empty()) << c.keys;
    EXPECT_EQ(field(first, "x"), std::to_string(c.x)) << c.keys;
    EXPECT_EQ(field(first, "y"), std::to_string(c.y)) << c.keys;
  }
  // A level that does not compile is not played.
  std::ofstream(out.file("level.txt")) << source(rowsOf('.'));
  ASSERT_EQ(run("1\n1 ENTER\n5 RIGHT\n"), 0);
  EXPECT_EQ(field(last(), "playtests"), "0");
  EXPECT_EQ(field(last(), "editor"), "1");
}

}  // namespace

// Kinds no mark places yet are on the palette after the legend; painting one
// makes its mark, legend line and placement line, undone and redone whole.
// `,` and `.` (with Shift six at a time) step a new walker through every
// tint, passing over those the palette offers already.
TEST_F(EditorRun, NewBoothAndCreatureKindsArePlacedFromThePalette) {
  std::ofstream(out.file("level.txt")) << source(rowsOf('D'));
  // Legend . # = o D S, then booths 0..4, then walkers 7740, 180, 1080, 1260,
  // 6480 and 0: from '#', six on is the ball booth; once placed its mark 'A'
  // keeps the booth's row, and five on from it is the red walker, 180 (tint step 5).
  auto place = [](const std::string& tint) {
    return presses({{6, "KEY:Right"},
                    {6, "KEY:Tab"},
                    {1, "KEY:Space"},  // a ball booth at (10, 8)
                    {4, "KEY:Right"},
                    {5, "KEY:Tab"}}) +
           tint + presses({{1, "KEY:Space"}});  // the walker at (10, 12)
  };
  std::string red = place("");
  struct Case {
    const char* name;
    std::string keys;
    int walker;  // the kind placed, 0: nothing placed
  } cases[] = {
      {"placed", red + presses({{1, "KEY:F2"}}), 180},
      {"undone", red + presses({{2, "KEY:U"}, {1, "KEY:F2"}}), 0},
      {"redone", red + presses({{2, "KEY:U"}, {2, "KEY:R"}, {1, "KEY:F2"}}), 180},
      {"one tint on", place(presses({{1, "KEY:."}})) + presses({{1, "KEY:F2"}}), 6 * 36},
      {"five greens on, past the blue walker's 35",
       place(presses({{5, "KEY:Left_Shift KEY:."}})) + presses({{1, "KEY:F2"}}), 41 * 36},
      {"five back, past black 0 and round past 215",
       place(presses({{5, "KEY:,"}})) + presses({{1, "KEY:F2"}}), 214 * 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(out.file("level.txt")) << source(rowsOf('D'));
    ASSERT_EQ(run(c.keys), 0) << slurp(out.file("stderr.txt"));
    std::vector<std::string> rows = rowsOf('D');
    std::string expected = source(rows);
    if (c.walker != 0) {
      rows[10][8] = 'A';
      rows[10][12] = 'B';
      expected = source(rows);
      expected.replace(expected.find("mark S\n"), 7, "mark S\nmark A\nmark B\n");
      expected += "booth 1 @A\nentity " + std::to_string(c.walker) + " @B\n";
    }
    EXPECT_EQ(slurp(out.file("level.txt")), expected);
    expectCompiledFiles(out, "level", expected);
    std::string line = last();
    EXPECT_EQ(field(line, "errors"), "0");
    EXPECT_EQ(field(line, "undo"), c.walker != 0 ? "2" : "0")
        << "two steps, a mark and a cell each";
    EXPECT_EQ(field(line, "palette"), c.walker != 0 ? "B" : "+") << "the new mark, or a new kind";
  }
}

// A chosen tint is named on the entry before it is placed; choosing on
// another walker gives the first its own back; keys elsewhere change nothing.
TEST_F(EditorRun, WalkerTintsAreChosenOnANewWalkerOnly) {
  // From '#', ten on is the walker in its own colours (7740, tint step 215),
  // eleven the red one (180, step 5), nine the low-gravity booth. One step on
  // from 215 comes round to 0, black, which the palette offers: 1 it is.
  std::string both = presses({{10, "KEY:Tab"}, {1, "KEY:."}, {1, "KEY:Tab"}, {1, "KEY:,"}});
  struct Case {
    const char* name;
    std::string keys;
    const char* rule;
  } cases[] = {
      {"named before it is placed", presses({{10, "KEY:Tab"}, {1, "KEY:."}}),
       "new tinted beetle 36"},
      {"a second walker tinted", both, "new tinted beetle 144"},
      {"the first gets its own back", both + presses({{1, "KEY:PageUp"}}), "new beetle"},
      {"a booth keeps its kind", presses({{9, "KEY:Tab"}, {1, "KEY:."}}), "new booth: low gravity"},
      {"a legend cell keeps its own", presses({{1, "KEY:,"}}), "solid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(out.file("level.txt")) << source(rowsOf('D'));
    ASSERT_EQ(run(c.keys + presses({{1, "KEY:F2"}})), 0) << slurp(out.file("stderr.txt"));
    EXPECT_EQ(slurp(out.file("level.txt")), source(rowsOf('D'))) << "nothing placed";
    EXPECT_EQ(field(last(), "rule"), c.rule);
  }
}

// A new kind clicked on the palette and painted in one stroke of the mouse:
// one mark for the whole stroke, and one undo takes the stroke and the mark.
TEST_F(EditorRun, AStrokeWithANewKindMakesOneMark) {
  // Legend . # = o D S, booths 0..4, then the walker in its own colours: the
  // twelfth entry, the last the panel shows while the palette is on '#'.
  std::string stroke = presses({{1, "KEY:F3"}}) +
                       "1 MX=520 MY=" + std::to_string(24 + 11 * 34 + 10) + " MB1\n1\n" + "1 " +
                       at(2, 1) + " MB1\n1 " + at(2, 2) + " MB1\n1 " + at(2, 3) + " MB1\n1\n";
  struct Case {
    const char* name;
    std::string script;
    bool kept;
  } cases[] = {
      {"kept", stroke + presses({{1, "KEY:F2"}}), true},
      {"undone", stroke + presses({{1, "KEY:U"}, {1, "KEY:F2"}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(out.file("level.txt")) << source(rowsOf('D'));
    ASSERT_EQ(run(c.script), 0) << slurp(out.file("stderr.txt"));
    std::vector<std::string> rows = rowsOf('D');
    std::string expected = source(rows);
    if (c.kept) {
      rows[2][1] = rows[2][2] = rows[2][3] = 'A';
      expected = source(rows);
      expected.replace(expected.find("mark S\n"), 7, "mark S\nmark A\n");
      expected += "entity 7740 @A\n";
    }
    EXPECT_EQ(slurp(out.file("level.txt")), expected);
    expectCompiledFiles(out, "level", expected);
    EXPECT_EQ(field(last(), "undo"), c.kept ? "1" : "0") << "a mark and three cells, one step";
  }
}

// A first level made from the palette alone: coins, a checkpoint, a gate
// part by part and a bat, each kind's legend line made at its first use.
TEST_F(EditorRun, ANewLevelIsPaintedFromThePaletteAlone) {
  // Legend . # = D E S, then booths 0..4, five beetle shades, the eleven
  // creatures (the bat the third), then the dirt rule's cells: coin,
  // health, checkpoint, gate top, bar and bottom. The palette opens on '#'.
  // The cursor opens on the start point, (11, 2).
  std::string script =
      presses({{26, "KEY:Tab"},                                                           // coin
               {3, "KEY:Up"},    {2, "KEY:Right"}, {1, "KEY:Space"},                      // (8, 4)
               {1, "KEY:Right"}, {1, "KEY:Space"}, {1, "KEY:Right"},   {1, "KEY:Space"},  // (8, 6)
               {2, "KEY:Tab"},                                          // checkpoint
               {4, "KEY:Down"},  {4, "KEY:Right"}, {1, "KEY:Space"},    // (12, 10)
               {1, "KEY:Tab"},                                          // gate top
               {5, "KEY:Right"}, {2, "KEY:Up"},    {1, "KEY:Space"},    // (10, 15)
               {1, "KEY:Tab"},                                          // gate bar
               {1, "KEY:Down"},  {1, "KEY:Space"}, {1, "KEY:Tab"},      // gate bottom
               {1, "KEY:Down"},  {1, "KEY:Space"}, {14, "KEY:PageUp"},  // the bat
               {7, "KEY:Up"},    {5, "KEY:Right"}, {1, "KEY:Space"},    // (5, 20)
               {1, "KEY:F2"}});
  ASSERT_EQ(run(script, "--edit " + out.file("first.txt") + " --world dirt --size 30x15"), 0)
      << slurp(out.file("stderr.txt"));
  std::string text = slurp(out.file("first.txt"));
  std::vector<levelc::Diagnostic> errors;
  levelc::LevelSource src = levelc::compileSource("first.txt", text, errors);
  ASSERT_TRUE(errors.empty()) << errors[0].message << "\n" << text;
  for (int col = 4; col <= 6; ++col) EXPECT_EQ(src.cell(8, col), 1) << "coin at col " << col;
  EXPECT_EQ(src.cell(12, 10), 16) << "checkpoint";
  EXPECT_EQ(src.cell(10, 15), 28) << "gate top";
  EXPECT_EQ(src.cell(11, 15), 32) << "gate bar";
  EXPECT_EQ(src.cell(12, 15), 36) << "gate bottom";
  ASSERT_EQ(src.entities.size(), 1u) << text;
  EXPECT_EQ(src.entities[0].kind, 1) << "a bat";
  EXPECT_EQ(src.entities[0].x, 20 * 32);
  EXPECT_EQ(src.entities[0].y, 5 * 32);
  for (const char* line :
       {"cell A 1\n", "cell B 16\n", "cell C 28\n", "cell F 32\n", "cell G 36\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  std::string traced = last();
  EXPECT_EQ(field(traced, "errors"), "0");
  EXPECT_EQ(field(traced, "compiled"), "1");
  EXPECT_EQ(field(traced, "undo"), "8") << "one step a cell painted";
}

// A drag faster than a cell a pass paints every cell it crossed, and the
// stroke is one step of undo.
TEST_F(EditorRun, AFastStrokeLeavesNoGaps) {
  struct Case {
    const char* name;
    int row0, col0, row1, col1;
    std::vector<std::pair<int, int>> cells;
  } cases[] = {
      {"across", 4, 1, 4, 7, {{4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}}},
      {"down", 2, 10, 7, 10, {{2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}}},
      {"slanting", 3, 1, 7, 5, {{3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string stroke = "1 " + at(c.row0, c.col0) + " MB1\n1 " + at(c.row1, c.col1) + " MB1\n1\n";
    std::vector<std::string> rows = rowsOf('D');
    for (const auto& [r, col] : c.cells) rows[r][col] = '#';
    for (bool undone : {false, true}) {
      std::ofstream(out.file("level.txt")) << source(rowsOf('D'));
      std::string script =
          stroke + (undone ? presses({{1, "KEY:U"}}) : "") + presses({{1, "KEY:F2"}});
      ASSERT_EQ(run(script), 0) << slurp(out.file("stderr.txt"));
      EXPECT_EQ(slurp(out.file("level.txt")), source(undone ? rowsOf('D') : rows)) << undone;
      EXPECT_EQ(field(last(), "undo"), undone ? "0" : "1");
      EXPECT_EQ(field(last(), "redo"), undone ? "1" : "0");
    }
  }
}

// A new kind painted from the panel keeps its row: clicked again at the
// same place, the panel gives the same entry, now a legend mark.
TEST_F(EditorRun, ThePaletteEntryUnderThePointerStaysAfterPaintingANewKind) {
  std::ofstream(out.file("level.txt")) << source(rowsOf('D'));
  std::string entry = "1 MX=520 MY=" + std::to_string(24 + 11 * 34 + 10) + " MB1\n1\n";
  std::string script = presses({{1, "KEY:F3"}}) + entry + "1 " + at(2, 1) + " MB1\n1\n" + entry +
                       "1 " + at(2, 5) + " MB1\n1\n" + presses({{1, "KEY:F2"}});
  ASSERT_EQ(run(script), 0) << slurp(out.file("stderr.txt"));
  std::vector<std::string> rows = rowsOf('D');
  rows[2][1] = rows[2][5] = 'A';
  std::string expected = source(rows);
  expected.replace(expected.find("mark S\n"), 7, "mark S\nmark A\n");
  expected += "entity 7740 @A\n";
  EXPECT_EQ(slurp(out.file("level.txt")), expected);
  EXPECT_EQ(field(last(), "palette"), "A");
}

// F1 (or ?) shows the keys; the next key only puts the help away.
TEST_F(EditorRun, TheHelpIsPutAwayByTheNextKey) {
  struct Case {
    const char* name;
    const char* opens;
  } cases[] = {{"F1", "KEY:F1"}, {"?", "KEY:Left_Shift KEY:/"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(out.file("level.txt")) << source(rowsOf('D'));
    // From the start point (10, 2): up, the help, Right puts it away, Space paints.
    ASSERT_EQ(
        run(presses(
            {{1, "KEY:Up"}, {1, c.opens}, {1, "KEY:Right"}, {1, "KEY:Space"}, {1, "KEY:F2"}})),
        0)
        << slurp(out.file("stderr.txt"));
    std::vector<std::string> rows = rowsOf('D');
    rows[9][2] = '#';
    EXPECT_EQ(slurp(out.file("level.txt")), source(rows));
  }
}

// Every tool from a controller alone: the stick moves, the shoulders step
// the palette, A paints, Y undoes, X picks; with Back held A saves, X
// erases, Y redoes and a shoulder changes the tool.
TEST_F(EditorRun, AControllerReachesEveryTool) {
  std::ofstream(out.file("level.txt")) << source(rowsOf('D'));
  // Legend . # = o D S, the palette on '#'; the cursor on the start point (10, 2).
  std::string script = presses({{1, "JY=-256"},            // (9, 2)
                                {2, "PAD:rightshoulder"},  // 'o'
                                {1, "PAD:a"},              // o at (9, 2)
                                {1, "JX=256"},
                                {1, "PAD:a"},             // o at (9, 3)
                                {1, "PAD:y"},             // undone
                                {1, "PAD:back PAD:y"},    // redone
                                {1, "JX=256"},            // (9, 4)
                                {2, "PAD:leftshoulder"},  // '#'
                                {1, "PAD:a"},             // # at (9, 4)
                                {1, "JX=-256"},           // (9, 3)
                                {1, "PAD:x"},             // pick 'o'
                                {1, "JX=256"},
                                {1, "JX=256"},                      // (9, 5)
                                {1, "PAD:a"},                       // o at (9, 5)
                                {3, "JX=-256"},                     // (9, 2)
                                {1, "PAD:back PAD:x"},              // erased
                                {1, "PAD:back PAD:rightshoulder"},  // the rectangle tool
                                {1, "PAD:back PAD:a"}});            // saved
  ASSERT_EQ(run(script), 0) << slurp(out.file("stderr.txt"));
  std::vector<std::string> rows = rowsOf('D');
  rows[9][3] = rows[9][5] = 'o';
  rows[9][4] = '#';
  EXPECT_EQ(slurp(out.file("level.txt")), source(rows));
  std::string line = last();
  EXPECT_EQ(field(line, "tool"), "rectangle");
  EXPECT_EQ(field(line, "saves"), "1");
  EXPECT_EQ(field(line, "col"), "2");
}

namespace {

// The trace line of the editor's first pass of its own, the one after the
// settings screen's pass that opened it (empty when it never opened).
std::string firstEditorLine(const std::string& trace) {
  std::istringstream in(trace);
  std::string line;
  while (std::getline(in, line))
    if (field(line, "editor") == "1") return std::getline(in, line) ? line : "";
  return "";
}

// The trace line of one pass (empty when the run ended before it).
std::string passLine(const std::string& trace, int pass) {
  std::istringstream in(trace);
  std::string line;
  while (std::getline(in, line))
    if (field(line, "pass") == std::to_string(pass)) return line;
  return "";
}

}  // namespace

// Unsaved changes are copied beside the source a while after the first of
// them; a run that ends without saving (as a crash would) leaves the copy and
// the source untouched, and the next opening asks what to do with it.
TEST_F(EditorRun, UnsavedChangesAreCopiedAsideAndOfferedAfterACrash) {
  namespace fs = std::filesystem;
  const std::string original = source(rowsOf('D'));
  std::ofstream(out.file("level.txt")) << original;
  std::vector<std::string> rows = rowsOf('D');
  rows[9][2] = '#';
  const std::string painted = source(rows);
  const std::string copy = out.file("level.txt.recover");
  // Up, then Space paints '#' at pass 3: the copy is due kRecoveryPasses later.
  std::string script = presses({{1, "KEY:Up"}, {1, "KEY:Space"}}) + "5000\n";
  int due = 3 + kRecoveryPasses;
  ASSERT_EQ(run(script, "--frames " + std::to_string(due + 5)), 0)
      << slurp(out.file("stderr.txt"));
  std::string trace = slurp(out.file("trace.jsonl"));
  EXPECT_EQ(field(passLine(trace, due - 1), "recoveries"), "0");
  EXPECT_EQ(field(passLine(trace, due), "recoveries"), "1");
  EXPECT_EQ(slurp(copy), painted);
  EXPECT_EQ(slurp(out.file("level.txt")), original) << "the source is never written behind";
  EXPECT_FALSE(exists(out.file("level.mwl")));

  // Opened again from the command line, or as the player's own world from
  // the settings screen's Worlds page (over the title: Tab to the page, Down
  // to "Open it in the level editor", Enter).
  const std::string fromPage = "20\n1 F1\n" + presses({{4, "KEY:Tab"}, {3, "DOWN"}, {1, "ENTER"}});
  const std::string mine = out.file("save/worlds/dirt.txt");
  fs::create_directories(out.file("save/worlds"));
  struct Case {
    const char* name;
    bool page;
    const char* keys;
    bool stale;  // the copy is older than the source
    const char* recovering;
    std::string source;
    bool copyLeft;
  } cases[] = {
      {"yes, then save", false, "1 KEY:Y\n1\n1 KEY:F2\n1\n", false, "1", painted, false},
      {"no", false, "1 KEY:N\n1\n", false, "1", original, false},
      {"yes, then leave without saving", false, "1 KEY:Y\n1\n1 KEY:Escape\n1\n1 KEY:Escape\n1\n",
       false, "1", original, false},
      {"a copy older than the source", false, "1 KEY:Y\n1\n", true, "0", original, true},
      {"from the Worlds page: yes, then save", true, "1 KEY:Y\n1\n1 KEY:F2\n1\n", false, "1",
       painted, false},
      {"from the Worlds page: no", true, "1 KEY:N\n1\n", false, "1", original, false},
  };
  for (const Case& c : cases) {
    const std::string file = c.page ? mine : out.file("level.txt");
    std::ofstream(file) << original;
    std::ofstream(file + ".recover") << painted;
    auto now = fs::file_time_type::clock::now();
    fs::last_write_time(file, now - std::chrono::hours(c.stale ? 0 : 1));
    fs::last_write_time(file + ".recover", now - std::chrono::hours(c.stale ? 1 : 0));
    // The editor's first pass waits, so its trace line shows the question still open.
    std::string script = (c.page ? fromPage : "") + "1\n" + c.keys + "3\n";
    ASSERT_EQ(c.page ? runGame(script, "--frames 100") : run(script, "--frames 30"), 0) << c.name;
    trace = slurp(out.file("trace.jsonl"));
    std::string opened = c.page ? firstEditorLine(trace) : passLine(trace, 1);
    ASSERT_FALSE(opened.empty()) << c.name << ": the editor never opened";
    EXPECT_EQ(field(opened, "recovering"), c.recovering) << c.name;
    EXPECT_EQ(field(last(), "recovering"), "0") << c.name << ": answered";
    EXPECT_EQ(slurp(file), c.source) << c.name;
    EXPECT_EQ(exists(file + ".recover"), c.copyLeft) << c.name;
    if (c.copyLeft) {
      EXPECT_EQ(slurp(file + ".recover"), painted) << c.name;
    }
  }
}

// The editor in the real binary, headless, driven by input scripts: edits,
// undo and redo, saving with and without a compiling source, and what the
// trace and the exit status say.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "support/file_text.h"
#include "support/level_files.h"
#include "tools/levelc/level_source.h"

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
                                {1, "KEY:Return"},  // o at (9, 6)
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
  std::vector<levelc::Diagnostic> errors;
  levelc::LevelSource src = levelc::compileSource("level.txt", expected, errors);
  ASSERT_TRUE(errors.empty());
  struct File {
    const char* ext;
    std::vector<uint8_t> bytes;
  } files[] = {{".mwl", levelc::tileMapBytes(src)},
               {".mwp", levelc::markerBytes(src)},
               {".mwe", levelc::placementBytes(src)}};
  for (const File& f : files) {
    std::string got = slurp(out.file(std::string("level") + f.ext));
    EXPECT_EQ(got, std::string(f.bytes.begin(), f.bytes.end())) << f.ext;
  }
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

TEST_F(EditorRun, RefusesAMissingOrUnusableSource) {
  struct Case {
    const char* what;
    const char* text;  // null: no file at all
    const char* message;
  } cases[] = {
      {"missing", nullptr, "cannot open the level source"},
      {"no map", "world dirt\ncell . 0\n", "no map section"},
      {"unknown world", "world moon\ncell . 0\nmap\n..\nend\n", "no 'world NAME' line"},
  };
  for (const Case& c : cases) {
    std::remove(out.file("level.txt").c_str());
    if (c.text != nullptr) std::ofstream(out.file("level.txt")) << c.text;
    EXPECT_NE(run("1\n"), 0) << c.what;
    std::string err = slurp(out.file("stderr.txt"));
    EXPECT_NE(err.find("level.txt"), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
  }
}

}  // namespace

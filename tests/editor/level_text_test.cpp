// The editor's model: sources split around their map and written back byte
// for byte, painting with undo and redo, and the sources it refuses.
#include "editor/level_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "editor/level_check.h"
#include "editor/new_level.h"
#include "levels/level_source.h"
#include "support/file_text.h"
#include "support/level_files.h"
#include "world/tile_rules.h"

namespace {

// A 20 x 15 dirt level: start on the left, the door on the right.
std::string fixture(const std::string& rowBreak = "\n") {
  std::string rows;
  for (int r = 0; r < 15; ++r) {
    std::string row(20, '.');
    if (r == 10) row[2] = 'S';
    if (r == 11) row[17] = 'D';
    if (r == 12) row = std::string(20, '#');
    if (r > 12) row = std::string(20, '=');
    rows += row + rowBreak;
  }
  return "# a tiny test world\nworld dirt\ncell . 0\ncell #  2   # surface\ncell = 5\ncell o 1\n"
         "cell D 3\nmark S\n\nmap" +
         rowBreak + rows + "end" + rowBreak + "start @S  # here\n";
}

TEST(LevelText, EveryShippedWorldSavesByteForByte) {
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(MIREWADE_SOURCE_DIR "/levels")) {
    if (entry.path().extension() != ".txt") continue;
    ++seen;
    std::string name = entry.path().string();
    std::string original = slurp(name);
    auto level = std::make_unique<LevelText>();
    std::string error;
    ASSERT_TRUE(level->load(name, original, &error)) << error;
    EXPECT_EQ(level->text(), original) << name;
    EXPECT_GE(level->world, 0) << name;
    // Through the save path too: the file written is the file read.
    TempDir out;
    std::string copy = out.file(entry.path().filename().string());
    SaveResult saved = saveLevel(*level, copy);
    EXPECT_TRUE(saved.sourceWritten && saved.compiledWritten) << name << ": " << saved.message;
    EXPECT_EQ(slurp(copy), original) << name;
  }
  EXPECT_GT(seen, 0) << "no level sources found";
}

TEST(LevelText, KeepsCommentsLegendAndLineBreaks) {
  for (const char* rowBreak : {"\n", "\r\n"}) {
    auto level = std::make_unique<LevelText>();
    std::string error, text = fixture(rowBreak);
    ASSERT_TRUE(level->load("t.txt", text, &error)) << error;
    EXPECT_EQ(level->text(), text);
    EXPECT_EQ(level->rows, 15);
    EXPECT_EQ(level->columns(), 20);
    EXPECT_EQ(std::string(level->legend, level->legendCount), ".#=oDS");
    EXPECT_EQ(level->emptyChar, '.');
    EXPECT_EQ(level->at(11, 17), 'D');
  }
}

TEST(LevelText, ErasesToTheFirstPlainCellOfValueZero) {
  struct Case {
    const char* legend;
    char empty;
  } cases[] = {
      {"cell . 0\ncell _ 0\n", '.'},
      {"cell . 5\nmark S\ncell _ 0\n", '_'},  // '.' is not empty here, a mark is no cell
      {"cell . 5\n", '\0'},
  };
  for (const Case& c : cases) {
    auto level = std::make_unique<LevelText>();
    std::string error;
    ASSERT_TRUE(
        level->load("t.txt", std::string("world dirt\n") + c.legend + "map\n..\nend\n", &error));
    EXPECT_EQ(level->emptyChar, c.empty) << c.legend;
  }
}

TEST(LevelText, PaintUndoRedo) {
  auto level = std::make_unique<LevelText>();
  std::string error, text = fixture();
  ASSERT_TRUE(level->load("t.txt", text, &error)) << error;
  EXPECT_TRUE(level->paint(9, 5, 'o'));
  EXPECT_TRUE(level->paint(9, 6, 'o'));
  EXPECT_FALSE(level->paint(9, 6, 'o')) << "painting the same character is no change";
  EXPECT_FALSE(level->paint(15, 0, 'o')) << "outside the map";
  EXPECT_EQ(level->undoDepth, 2);
  CellChange ch;
  ASSERT_TRUE(level->undo(&ch));
  EXPECT_EQ(ch.row, 9);
  EXPECT_EQ(ch.col, 6);
  EXPECT_EQ(level->at(9, 6), '.');
  ASSERT_TRUE(level->redo());
  EXPECT_EQ(level->at(9, 6), 'o');
  EXPECT_FALSE(level->redo());
  ASSERT_TRUE(level->undo());
  ASSERT_TRUE(level->undo());
  EXPECT_FALSE(level->undo());
  EXPECT_EQ(level->text(), text) << "undoing everything gives the source back";
  // A new change after an undo drops the way forward.
  ASSERT_TRUE(level->redo());
  ASSERT_TRUE(level->paint(0, 0, '#'));
  EXPECT_EQ(level->redoDepth, 0);
}

// A rectangle or a stroke of the mouse is one change: undone and redone
// whole, with a cell it changed twice ending as it began.
TEST(LevelText, AGroupOfChangesUndoesAndRedoesWhole) {
  auto level = std::make_unique<LevelText>();
  std::string error, text = fixture();
  ASSERT_TRUE(level->load("t.txt", text, &error)) << error;
  ASSERT_TRUE(level->paint(1, 1, '#'));  // a change of its own before the group
  level->beginGroup();
  for (int c = 3; c <= 5; ++c) ASSERT_TRUE(level->paint(2, c, 'o'));
  ASSERT_TRUE(level->paint(2, 3, '#'));  // the same cell again
  level->endGroup();
  ASSERT_TRUE(level->paint(4, 4, 'o'));  // and one after
  EXPECT_EQ(level->undoDepth, 6);
  ASSERT_TRUE(level->undo());
  EXPECT_EQ(level->at(4, 4), '.');
  EXPECT_EQ(level->at(2, 3), '#');
  CellChange first;
  ASSERT_TRUE(level->undo(&first));
  for (int c = 3; c <= 5; ++c) EXPECT_EQ(level->at(2, c), '.') << c;
  EXPECT_EQ(level->at(1, 1), '#') << "the change before the group stays";
  EXPECT_EQ(level->undoDepth, 1);
  EXPECT_EQ(level->redoDepth, 5);
  EXPECT_EQ(first.row, 2);
  EXPECT_EQ(first.col, 3);
  ASSERT_TRUE(level->redo());
  EXPECT_EQ(level->at(2, 3), '#') << "redone in order: the second paint wins";
  EXPECT_EQ(level->at(2, 5), 'o');
  EXPECT_EQ(level->at(4, 4), '.') << "the change after the group waits for its own redo";
  ASSERT_TRUE(level->redo());
  EXPECT_EQ(level->at(4, 4), 'o');
}

// A new level of every world compiles as it is, at the smallest and largest
// sizes: the floor under the start, the world's own exit door.
TEST(NewLevel, EveryWorldsNewLevelCompilesAtOnce) {
  const int sizes[][2] = {{20, 15}, {500, 500}, {137, 23}};
  for (int world = 0; world < kWorldsWithFiles; ++world) {
    DoorCells door = doorCells(world);
    for (int v : {door.top, door.bottom})
      EXPECT_EQ(cellTileCode(world, v, ProbeDown), TileExitDoor)
          << worldInfo(world).name << " " << v;
    for (const auto& size : sizes) {
      std::string text = newLevelText(world, size[0], size[1]);
      std::vector<levelc::Diagnostic> errors;
      levelc::LevelSource src = levelc::compileSource("new.txt", text, errors);
      ASSERT_TRUE(errors.empty()) << worldInfo(world).name << " " << size[0] << "x" << size[1]
                                  << ": " << errors[0].message << "\n"
                                  << text;
      EXPECT_EQ(src.cols, size[0]);
      EXPECT_EQ(src.rows, size[1]);
      auto level = std::make_unique<LevelText>();
      std::string error;
      ASSERT_TRUE(level->load("new.txt", text, &error)) << error;
      EXPECT_EQ(level->world, world);
      EXPECT_EQ(level->emptyChar, '.');
    }
  }
  // Sizes outside the compiler's are brought inside them.
  std::vector<levelc::Diagnostic> errors;
  levelc::LevelSource src = levelc::compileSource("n.txt", newLevelText(0, 5, 900), errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(src.cols, 20);
  EXPECT_EQ(src.rows, 500);
}

// The palette's words for marks come from the lines after the map.
TEST(LevelText, MarksAreNamedByTheLinesThatUseThem) {
  auto level = std::make_unique<LevelText>();
  std::string error;
  std::string text = fixture() +
                     "mark b\nmark w\nmark q\nmark t\nmark g\nbooth 1 @b\nentity 7200 @w\n"
                     "entity 3 @q  # a bobber\nbooth 5 @t\nbooth 4 @g\n";
  ASSERT_TRUE(level->load("t.txt", text, &error)) << error;
  const struct {
    char mark;
    const char* role;
  } cases[] = {{'S', "start"},
               {'b', "booth: ball"},
               {'w', "tinted beetle 7200"},
               {'q', "drop in a tube"},
               {'t', "booth: form 7"},
               {'g', "booth: low gravity"},
               {'o', "mark"}};
  for (const auto& c : cases) {
    char role[40];
    markRole(*level, c.mark, role, sizeof role);
    EXPECT_STREQ(role, c.role) << c.mark;
  }
}

TEST(LevelText, UndoRingKeepsTheNewestChanges) {
  auto level = std::make_unique<LevelText>();
  std::string error;
  ASSERT_TRUE(level->load("t.txt", fixture(), &error));
  // More changes than the ring holds: the oldest fall out, the newest undo.
  for (int i = 0; i < kEditUndoRing + 10; ++i) ASSERT_TRUE(level->paint(0, 0, i % 2 ? 'o' : '#'));
  EXPECT_EQ(level->undoDepth, kEditUndoRing);
  int undone = 0;
  while (level->undo()) ++undone;
  EXPECT_EQ(undone, kEditUndoRing);
  EXPECT_EQ(level->at(0, 0), 'o') << "back to the tenth change, the oldest one kept";
  int redone = 0;
  while (level->redo()) ++redone;
  EXPECT_EQ(redone, kEditUndoRing);
  EXPECT_EQ(level->at(0, 0), 'o');
}

TEST(LevelText, RefusesWhatItCannotHold) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"no map", "world dirt\ncell . 0\n", "no map section"},
      {"no end", "world dirt\ncell . 0\nmap\n....\n", "no 'end' line"},
      {"mixed breaks", "world dirt\ncell . 0\nmap\n..\r\n..\n..\nend\n", "different line breaks"},
      {"empty map", "world dirt\nmap\nend\n", "rows"},
      {"row too wide", "world dirt\nmap\n" + std::string(501, '.') + "\nend\n", "wider than 500"},
  };
  for (const Case& c : cases) {
    auto level = std::make_unique<LevelText>();
    std::string error;
    EXPECT_FALSE(level->load("bad.txt", c.text, &error)) << c.what;
    EXPECT_NE(error.find("bad.txt"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

TEST(LevelText, RuleNamesFollowTheWorld) {
  auto level = std::make_unique<LevelText>();
  std::string error;
  ASSERT_TRUE(level->load("t.txt", fixture(), &error));
  struct Case {
    char c;
    const char* rule;
  } cases[] = {{'.', "empty"},
               {'#', "solid"},
               {'o', "coin"},
               {'D', "exit door"},
               {'S', "mark (start, booth or creature)"},
               {'x', "not in the legend"}};
  for (const Case& c : cases) EXPECT_STREQ(ruleName(*level, c.c), c.rule) << c.c;
}

TEST(CompiledView, ShowsAutoTilingMarksAndTheFirstError) {
  auto level = std::make_unique<LevelText>();
  auto view = std::make_unique<CompiledView>();
  std::string error;
  ASSERT_TRUE(level->load("t.txt", fixture(), &error));
  compileView(*level, "t.txt", view.get());
  EXPECT_EQ(view->errorCount, 0) << view->firstError;
  // The surface row under open air keeps the surface value; a pit's edge gets a cap.
  EXPECT_EQ(view->cells[12][5], 2);
  ASSERT_TRUE(level->paint(12, 6, '.'));
  compileView(*level, "t.txt", view.get());
  EXPECT_NE(view->cells[12][5], 2) << "the ledge beside the new pit is capped";
  ASSERT_EQ(view->markCount, 1);
  EXPECT_EQ(view->markRow[0], 10);
  EXPECT_EQ(view->markCol[0], 2);
  // Erasing the only door: the compiler's error, at the map.
  ASSERT_TRUE(level->paint(11, 17, '.'));
  compileView(*level, "t.txt", view.get());
  EXPECT_GE(view->errorCount, 1);
  EXPECT_NE(std::string(view->firstError).find("no exit door"), std::string::npos)
      << view->firstError;
  EXPECT_EQ(view->errorRow, -1) << "the whole map's error has no cell";
}

// Errors of the lines after the map are shown at the cell they are about.
TEST(CompiledView, ErrorsOfPlacementsAreShownAtTheirCell) {
  const struct {
    const char* what;
    std::string tail;  // lines after the map
    int paintRow, paintCol;
    char paint;
    int row, col;  // where the error is shown
  } cases[] = {
      {"the start over a pit", "", 12, 2, '.', 10, 2},
      {"a bobber with no tube below", "mark b\nentity 3 @b\n", 9, 9, 'b', 9, 9},
      {"a booth outside the map", "mark b\nbooth 1 @b\n", 0, 0, 'b', 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto level = std::make_unique<LevelText>();
    auto view = std::make_unique<CompiledView>();
    std::string error;
    ASSERT_TRUE(level->load("t.txt", fixture() + c.tail, &error)) << error;
    ASSERT_TRUE(level->paint(c.paintRow, c.paintCol, c.paint));
    compileView(*level, "t.txt", view.get());
    ASSERT_GE(view->errorCount, 1);
    EXPECT_EQ(view->errorRow, c.row) << view->firstError;
    EXPECT_EQ(view->errorCol, c.col) << view->firstError;
  }
}

// The cursor follows the cell the compiler gives in an error's fields, so a
// message may be worded any way, with or without the cell in its text.
TEST(CompiledView, TheErrorCursorGoesToTheErrorsCellWhateverItsWording) {
  auto level = std::make_unique<LevelText>();
  auto view = std::make_unique<CompiledView>();
  std::string error;
  ASSERT_TRUE(level->load("t.txt", fixture(), &error)) << error;
  compileView(*level, "t.txt", view.get());
  ASSERT_EQ(view->errorCount, 0) << view->firstError;
  std::vector<levelc::Diagnostic> none;
  const levelc::LevelSource src = levelc::compileSource("t.txt", level->text(), none);
  const int lineAfterMap = src.startWhere.line + 1;  // a line no placement is on
  const struct {
    const char* message;
    int row, col;  // the error's fields
    int cursorRow, cursorCol;
  } cases[] = {
      {"this cell is wrong", 3, 4, 3, 4},
      {"wrong at (row 1, col 1)", 6, 7, 6, 7},
      {"wrong at (row 1, col 1)", -1, -1, -1, -1},
      {"outside the map", 40, 2, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    view->errorRow = view->errorCol = -1;
    levelc::Diagnostic e{"t.txt", lineAfterMap, 1, c.message, c.row, c.col};
    showErrorCell(e, src, view.get());
    EXPECT_EQ(view->errorRow, c.cursorRow);
    EXPECT_EQ(view->errorCol, c.cursorCol);
  }
}

}  // namespace

namespace {

// Places a new kind's mark at (row, col) as the editor does: the mark and
// the cell in one group.
std::string withLine(std::string text, const std::string& line) {
  return text.insert(text.find("cell . 0"), line);
}

char place(LevelText& level, int kind, bool booth, int row, int col) {
  level.beginGroup();
  char c = level.declareMark(kind, booth);
  if (c != '\0') level.paint(row, col, c);
  level.endGroup();
  return c;
}

}  // namespace

TEST(LevelText, ANewKindsMarkIsDeclaredAndUndoneWithItsCell) {
  struct Case {
    const char* name;
    std::string text;
    char expected;
  } cases[] = {
      {"line breaks", fixture("\n"), 'A'},
      {"CR LF", fixture("\r\n"), 'A'},
      {"no break at the end", fixture().substr(0, fixture().size() - 1), 'A'},
      {"A named by the legend", withLine(fixture(), "cell A 1\n"), 'B'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto level = std::make_unique<LevelText>();
    std::string error;
    ASSERT_TRUE(level->load("t.txt", c.text, &error)) << error;
    std::string before = level->text();
    char mark = place(*level, 180, false, 10, 8);
    ASSERT_EQ(mark, c.expected);
    char booth = place(*level, 1, true, 10, 12);
    std::string placed = level->text();
    // The compiler reads both back: a red walker and a ball booth where painted.
    std::vector<levelc::Diagnostic> errors;
    levelc::LevelSource src = levelc::compileSource("t.txt", placed, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].message);
    ASSERT_EQ(src.entities.size(), 1u);
    EXPECT_EQ(src.entities[0].kind, 180);
    EXPECT_EQ(src.entities[0].x, 8 * 32);
    ASSERT_EQ(src.booths.size(), 1u);
    EXPECT_EQ(src.booths[0].kind, 1);
    EXPECT_EQ(src.booths[0].x, 12 * 32);
    char role[40];
    markRole(*level, mark, role, sizeof role);
    EXPECT_STREQ(role, "red beetle");
    markRole(*level, booth, role, sizeof role);
    EXPECT_STREQ(role, "booth: ball");
    // Each placement undoes whole: cell, legend line and placement line.
    ASSERT_TRUE(level->undo());
    ASSERT_TRUE(level->undo());
    EXPECT_EQ(level->text(), before);
    EXPECT_LT(level->legendIndex(mark), 0);
    EXPECT_EQ(level->at(10, 8), '.');
    ASSERT_TRUE(level->redo());
    ASSERT_TRUE(level->redo());
    EXPECT_EQ(level->text(), placed);
    EXPECT_GE(level->legendIndex(booth), 0);
  }
  // A character the map already uses, though the legend does not name it, is
  // not free: the new mark would take over those cells.
  auto level = std::make_unique<LevelText>();
  std::string error;
  ASSERT_TRUE(level->load("t.txt", fixture(), &error)) << error;
  level->grid[0][0] = 'A';
  EXPECT_EQ(level->declareMark(13, false), 'B');
}

TEST(LevelText, ThePaletteOffersTheKindsNoMarkPlacesYet) {
  auto has = [](const NewKind* kinds, int n, int kind, int booth) {
    for (int i = 0; i < n; ++i)
      if (kinds[i].kind == kind && kinds[i].booth == booth) return true;
    return false;
  };
  auto level = std::make_unique<LevelText>();
  std::string error;
  ASSERT_TRUE(level->load("t.txt", fixture(), &error)) << error;
  NewKind kinds[kEditNewKinds];
  int n = newKinds(*level, kinds);
  for (int booth = 0; booth <= 4; ++booth) EXPECT_TRUE(has(kinds, n, booth, 1)) << booth;
  for (int kind = 0; kind < 8000; ++kind) {
    if (levelc::placeableKind(kind) && kind % 36 != 0) {
      EXPECT_TRUE(has(kinds, n, kind, 0)) << "creature " << kind;
    }
  }
  EXPECT_TRUE(has(kinds, n, 7740, 0)) << "a walker in its own colours";
  for (int i = 0; i < n; ++i) {
    if (!kinds[i].booth && !kinds[i].cell) {
      EXPECT_TRUE(levelc::placeableKind(kinds[i].kind)) << kinds[i].kind;
    }
  }
  // Placed kinds leave the list; a world that refuses base-form booths lacks them.
  place(*level, 13, false, 10, 8);
  place(*level, 1, true, 10, 12);
  n = newKinds(*level, kinds);
  EXPECT_FALSE(has(kinds, n, 13, 0));
  EXPECT_FALSE(has(kinds, n, 1, 1));
  EXPECT_TRUE(has(kinds, n, 0, 1));
  std::string water = fixture();
  water.replace(water.find("world dirt"), 10, "world water");
  ASSERT_TRUE(level->load("t.txt", water, &error)) << error;
  n = newKinds(*level, kinds);
  EXPECT_FALSE(has(kinds, n, 3, 1));
  EXPECT_TRUE(has(kinds, n, 4, 1));
}

namespace {

std::unique_ptr<LevelText> loaded(const std::string& text) {
  auto level = std::make_unique<LevelText>();
  std::string error;
  EXPECT_TRUE(level->load("t.txt", text, &error)) << error;
  return level;
}

bool offersCell(const LevelText& level, int value) {
  NewKind kinds[kEditNewKinds];
  int n = newKinds(level, kinds);
  for (int i = 0; i < n; ++i)
    if (kinds[i].cell && kinds[i].kind == value) return true;
  return false;
}

}  // namespace

// A new level's legend has ground, air and a door: the palette offers the
// rest of what the world's rule knows, each by the value play draws it with
// and by its own name.
TEST(LevelText, ThePaletteOffersEveryCellKindOfTheWorldsRule) {
  struct Case {
    const char* world;
    int value;
    const char* name;
  } cases[] = {
      {"dirt", 1, "coin"},
      {"dirt", 7, "health"},
      {"dirt", 16, "checkpoint"},
      {"dirt", 28, "gate top"},
      {"dirt", 32, "gate bar"},
      {"dirt", 36, "gate bottom"},
      {"dirt", 20, "one-way ledge"},
      {"dirt", 44, "slope up right"},
      {"dirt", 43, "slope up left"},
      {"volcano", 4, "lava"},
      {"volcano", 8, "transformer, used up"},
      {"sword", 2, "spikes pointing up"},
      {"sword", 12, "blades in the floor"},
      {"computer", 2, "hazard"},
      {"computer", 8, "updraft"},
      {"computer", 27, "updraft top"},
      {"haunted", 30, "kicker post"},
      {"desert", 32, "spikes"},
      {"desert", 40, "cactus"},
      {"rooftops", 4, "half block"},
      {"haunted", 8, "gate top"},
      {"haunted", 17, "gate bar"},
      {"store", 33, "hidden panel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.world) + " " + std::to_string(c.value));
    int world = worldByName(c.world);
    auto level = loaded(newLevelText(world, 30, 15));
    EXPECT_TRUE(offersCell(*level, c.value));
    EXPECT_STREQ(cellRuleName(world, c.value), c.name);
  }
  // Ground, air, doors and scenery are not offered again; a kind the legend
  // names already (the fixture's coin) is not offered twice.
  auto dirt = loaded(newLevelText(0, 30, 15));
  for (int value : {0, 2, 3, 5, 15}) EXPECT_FALSE(offersCell(*dirt, value)) << value;
  EXPECT_FALSE(offersCell(*loaded(fixture()), 1));
  EXPECT_TRUE(offersCell(*loaded(fixture()), 7));
  // The store's rule knows ground and its door only; its panel into the attic
  // is offered besides.
  int16_t values[kEditNewKinds];
  ASSERT_EQ(cellKinds(kStoreFileWorld, values, kEditNewKinds), 1);
  EXPECT_EQ(values[0], 33);
  EXPECT_GE(cellKinds(0, values, kEditNewKinds), 9);
}

TEST(LevelText, ACellKindsLegendLineComesWithItsFirstUse) {
  auto level = loaded(fixture());
  std::string before = level->text();
  level->beginGroup();
  char c = level->declareCell(7);
  ASSERT_EQ(c, 'A');
  ASSERT_TRUE(level->paint(9, 4, c));
  ASSERT_TRUE(level->paint(9, 5, c));
  level->endGroup();
  EXPECT_NE(level->head.find("cell A 7\n"), std::string::npos) << level->head;
  EXPECT_STREQ(ruleName(*level, c), "health");
  std::vector<levelc::Diagnostic> errors;
  levelc::LevelSource src = levelc::compileSource("t.txt", level->text(), errors);
  ASSERT_TRUE(errors.empty()) << errors[0].message;
  EXPECT_EQ(src.cell(9, 4), 7);
  EXPECT_EQ(level->undoSteps(), 1) << "the line and both cells are one step";
  ASSERT_TRUE(level->undo());
  EXPECT_EQ(level->text(), before);
  EXPECT_EQ(level->undoSteps(), 0);
  EXPECT_EQ(level->redoSteps(), 1);
}

TEST(LevelText, UndoCountsStepsNotCells) {
  auto level = loaded(fixture());
  level->beginGroup();
  for (int col = 3; col < 9; ++col) level->paint(5, col, '#');
  level->endGroup();
  level->paint(6, 3, 'o');
  EXPECT_EQ(level->undoDepth, 7);
  EXPECT_EQ(level->undoSteps(), 2);
  ASSERT_TRUE(level->undo());
  ASSERT_TRUE(level->undo());
  EXPECT_EQ(level->redoSteps(), 2);
  for (int col = 3; col < 9; ++col) EXPECT_EQ(level->at(5, col), '.') << col;
}

// Booths and creatures placed in ground count as errors and are framed.
TEST(CompiledView, FlagsBoothsAndCreaturesInTheGround) {
  struct Case {
    const char* what;
    std::string lines;
    int overlaps, row, col;
  } cases[] = {
      {"a creature in the air", "entity 13 5 5\n", 0, -1, -1},
      {"a creature in the ground", "entity 13 5 13\n", 1, 13, 5},
      {"a booth standing on the floor", "booth 1 320 320\n", 0, -1, -1},
      {"a booth sunk in the floor", "booth 1 320 352\n", 1, 12, 10},
      {"two creatures in the ground", "entity 13 5 13\nentity 1 6 12\n", 2, 13, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto level = loaded(fixture() + c.lines);
    auto view = std::make_unique<CompiledView>();
    compileView(*level, "t.txt", view.get());
    EXPECT_EQ(view->overlapCount, c.overlaps);
    EXPECT_EQ(view->errorCount, c.overlaps);
    if (c.overlaps > 0) {
      EXPECT_EQ(view->errorRow, c.row);
      EXPECT_EQ(view->errorCol, c.col);
      EXPECT_NE(std::string(view->firstError).find("in the ground"), std::string::npos);
    }
  }
  // The shipped worlds place none in the ground.
  for (const WorldInfo& info : kWorlds) {
    auto level = loaded(slurp(std::string(MIREWADE_SOURCE_DIR "/levels/") + info.name + ".txt"));
    auto view = std::make_unique<CompiledView>();
    compileView(*level, info.name, view.get());
    EXPECT_EQ(view->overlapCount, 0) << info.name << ": " << view->firstError;
  }
}

TEST(CompiledView, ShowsTheFirstWarningWhenThereIsNoError) {
  std::string text = fixture();
  // A block of ground floating in the air, six rows deep.
  size_t map = text.find("map\n") + 4;
  for (int r = 1; r <= 6; ++r) text[map + r * 21 + 10] = '=';
  auto level = loaded(text);
  auto view = std::make_unique<CompiledView>();
  compileView(*level, "t.txt", view.get());
  EXPECT_EQ(view->errorCount, 0) << view->firstError;
  EXPECT_GE(view->warningCount, 1);
  EXPECT_NE(std::string(view->firstWarning).find("floats"), std::string::npos)
      << view->firstWarning;
  EXPECT_EQ(view->warningCol, 10);
  // With an error the warning waits.
  level->paint(0, 0, 'x');
  compileView(*level, "t.txt", view.get());
  EXPECT_GT(view->errorCount, 0);
  EXPECT_EQ(view->warningCount, 0);
}

// The real binary, headless, playing a level under a name of its own: named on
// the command line or dropped in the levels folder, it is played as the world
// its source says; a world with no files at all is refused at start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/generated_data.h"
#include "support/level_files.h"

namespace {

constexpr int kStartCol = 7, kStartRow = 10;  // the player's start in the level below

// A dirt level named pond: ground, the start and an exit door (at the start
// when doorCol is kStartCol: Up there leaves at once).
std::string pondSource(int doorCol = 36) {
  std::string text = "world dirt\ncell . 0\ncell # 2\ncell D 3\nmark S\n\nmap\n";
  for (int r = 0; r < 15; ++r) {
    std::string row(40, '.');
    if (r == kStartRow) row[kStartCol] = 'S';
    if (r == 11) row[doorCol] = 'D';
    if (r >= 12) row = std::string(40, '#');
    text += row + "\n";
  }
  return text + "end\nstart @S\n";
}

long field(const std::string& line, const char* name) {
  std::string key = std::string("\"") + name + "\":";
  size_t at = line.find(key);
  return at == std::string::npos ? -99999
                                 : std::strtol(line.c_str() + at + key.size(), nullptr, 10);
}

struct Outcome {
  int status = -1;
  std::string err;
  std::string firstPlayLine;  // the trace's first line in play
  std::vector<std::string> trace;
};

class OwnLevelRun : public ::testing::Test {
 protected:
  OwnLevelRun() { mkdir(levels().c_str(), 0755); }
  std::string levels() const { return out.file("levels"); }

  Outcome run(const std::string& args, const std::string& script = "") {
    std::string trace = out.file("trace.jsonl"), err = out.file("stderr.txt");
    std::remove(trace.c_str());
    std::string cmd = std::string(MIREWADE_TEST_BINARY) + " --headless --data " +
                      MIREWADE_BUILD_DATA_DIR + " --save-dir " + out.file("save") + " --trace " +
                      trace + " " + args + " >/dev/null 2>" + err;
    if (script.empty()) {
      cmd += " --frames 40";
    } else {
      std::ofstream(out.file("input.txt")) << script;
      cmd += " --input " + out.file("input.txt");
    }
    int raw = std::system(cmd.c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = slurp(err);
    std::istringstream lines(slurp(trace));
    std::string line;
    while (std::getline(lines, line)) {
      if (field(line, "mode") == 0 && r.firstPlayLine.empty()) r.firstPlayLine = line;
      r.trace.push_back(line);
    }
    return r;
  }

  TempDir out;
};

TEST_F(OwnLevelRun, ASourceUnderItsOwnNameIsPlayedAsItsWorldFromItsStart) {
  ASSERT_TRUE(generatedDataIn(MIREWADE_BUILD_DATA_DIR));
  std::ofstream(levels() + "/pond.txt") << pondSource();
  const std::string pond = levels() + "/pond.txt";
  struct Case {
    const char* how;
    std::string args;
  } cases[] = {
      {"the README's way: the folder and the world", "--levels " + levels() + " --world 0"},
      {"the source named on the command line", pond},
      {"the source given with --level", "--level " + pond},
      {"--level with the world it says", "--level " + pond + " --world 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Outcome r = run(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.firstPlayLine.empty()) << "never in play\n" << r.err;
    EXPECT_EQ(field(r.firstPlayLine, "world"), 0);
    EXPECT_EQ(field(r.firstPlayLine, "x") + field(r.firstPlayLine, "scrollX"), kStartCol * 32);
    EXPECT_EQ(field(r.firstPlayLine, "y") + field(r.firstPlayLine, "scrollY"), kStartRow * 32);
    EXPECT_EQ(r.err.find("cannot"), std::string::npos) << r.err;
  }
}

TEST_F(OwnLevelRun, UnplayableStartsAreRefusedWithTheirReason) {
  ASSERT_TRUE(generatedDataIn(MIREWADE_BUILD_DATA_DIR));
  std::ofstream(levels() + "/pond.txt") << pondSource();
  std::ofstream(levels() + "/broken.txt") << "world dirt\ncell . 0\n";
  std::ofstream(levels() + "/tree.txt") << "world tree\ncell . 0\n";
  struct Case {
    const char* what;
    std::string args, line;
  } cases[] = {
      {"a world with no files in the folder", "--levels " + levels() + " --world 2",
       "world 2 (water) has no level files: neither " + levels() + "/water.mwl nor " + levels() +
           "/water.txt is there"},
      {"a level that is not there", "--level " + levels() + "/lake.txt",
       levels() + "/lake.txt: no such level"},
      {"a level that does not compile", levels() + "/broken.txt", levels() + "/broken.txt:"},
      {"a level of another world", "--level " + levels() + "/pond.txt --world 3",
       "is a dirt level, not world 3 (volcano)"},
      {"a broken source dropped in the folder", "--levels " + levels() + " --world 1",
       levels() + "/tree.txt:1:1: error: no map section"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome r = run(c.args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    EXPECT_TRUE(r.firstPlayLine.empty()) << "played anyway";
  }
}

std::string tap(const std::string& tokens, int times = 1) {
  std::string out;
  for (int i = 0; i < times; ++i) out += "1 " + tokens + "\n1\n";
  return out;
}

// The worlds page's last row plays the player's dirt world as a game from
// the title: three lives, the dirt tune, its own start, and its door leads
// on to the game's own tree world. Nothing is saved. One of theirs that does
// not compile is refused on the page.
TEST_F(OwnLevelRun, TheWorldsPagePlaysAWorldOfYoursToItsDoor) {
  ASSERT_TRUE(generatedDataIn(MIREWADE_BUILD_DATA_DIR));
  std::string worlds = out.file("save") + "/worlds";
  ASSERT_EQ(std::system(("mkdir -p '" + worlds + "'").c_str()), 0);
  std::ofstream(worlds + "/dirt.txt") << pondSource(kStartCol);
  std::string script =
      "20\n1 F1\n" + tap("KEY:Tab", 4) + tap("DOWN", 4) + tap("ENTER") + "60\n4 UP\n120\n";
  Outcome r = run("", script);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.firstPlayLine.empty()) << "never in play\n" << r.err;
  EXPECT_EQ(field(r.firstPlayLine, "world"), 0);
  EXPECT_EQ(field(r.firstPlayLine, "lives"), 3);
  EXPECT_EQ(field(r.firstPlayLine, "music"), 1) << "the dirt world's tune";
  EXPECT_EQ(field(r.firstPlayLine, "x") + field(r.firstPlayLine, "scrollX"), kStartCol * 32);
  EXPECT_EQ(field(r.firstPlayLine, "y") + field(r.firstPlayLine, "scrollY"), kStartRow * 32);
  bool through = false;
  for (const std::string& line : r.trace) through = through || field(line, "world") == 1;
  EXPECT_TRUE(through) << "never through the door\n" << r.trace.back();
  // Never saved: no slot of the progress file reached the tree world.
  std::string progress = slurp(out.file("save") + "/data.mwv");
  for (size_t at = 0; at < progress.size(); at += 3)
    EXPECT_NE(progress[at], 1) << "slot " << at / 3;

  std::ofstream(worlds + "/dirt.txt") << "world dirt\ncell . 0\n";
  r = run("", script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.firstPlayLine.empty()) << "played anyway";
  EXPECT_NE(r.err.find(worlds + "/dirt.txt:"), std::string::npos) << r.err;
}

// --your-worlds: a world of the player's stands in for the game's own, and
// the progress file is the worlds folder's, never the main one.
TEST_F(OwnLevelRun, YourWorldsStandInAndKeepTheirOwnProgress) {
  ASSERT_TRUE(generatedDataIn(MIREWADE_BUILD_DATA_DIR));
  std::string save = out.file("save");
  ASSERT_EQ(std::system(("mkdir -p '" + save + "/worlds'").c_str()), 0);
  std::ofstream(save + "/worlds/dirt.txt") << pondSource();
  Outcome r = run("--your-worlds --world 0");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.firstPlayLine.empty()) << r.err;
  EXPECT_EQ(field(r.firstPlayLine, "x") + field(r.firstPlayLine, "scrollX"), kStartCol * 32);
  EXPECT_EQ(field(r.firstPlayLine, "y") + field(r.firstPlayLine, "scrollY"), kStartRow * 32);

  r = run("--your-worlds");  // the title reads, and makes, its progress file
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::ifstream(save + "/worlds/data.mwv").good());
  EXPECT_FALSE(std::ifstream(save + "/data.mwv").good()) << "the main saves untouched";
}

// Through a door into a world whose files are missing, or whose own source
// of the player's does not compile: the window and the terminal say why, as
// at start, and the game goes back to the title instead of an empty sky.
TEST_F(OwnLevelRun, ADoorIntoAWorldWithoutFilesLeadsBackToTheTitle) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(generatedDataIn(MIREWADE_BUILD_DATA_DIR));
  // A levels folder with the dirt world only; its replay ends at its door.
  for (const char* ext : {".mwl", ".mwp", ".mwe", ".mws"})
    fs::copy_file(std::string(MIREWADE_BUILD_DATA_DIR) + "/dirt" + ext, levels() + "/dirt" + ext);
  const std::string replay = slurp(std::string(MIREWADE_SOURCE_DIR) + "/levels/dirt.replay");
  std::string worlds = out.file("save") + "/worlds";
  fs::create_directories(worlds);
  std::ofstream(worlds + "/dirt.txt") << pondSource(kStartCol);
  std::ofstream(worlds + "/tree.txt") << "world tree\ncell . 0\n";
  // The same pond with no tree world of the player's: the game's own follows it.
  const std::string plainSave = out.file("plain");
  fs::create_directories(plainSave + "/worlds");
  fs::copy_file(worlds + "/dirt.txt", plainSave + "/worlds/dirt.txt");
  struct Case {
    const char* what;
    std::string args, plainArgs;  // plainArgs: the same game, every world there
    std::string script, line;
  } cases[] = {
      {"the game's own tree world missing", "--levels " + levels() + " --world 0", "--world 0",
       replay,
       "Error: world 1 (tree) has no level files: neither " + levels() + "/tree.mwl nor " +
           levels() + "/tree.txt is there"},
      {"a tree world of the player's that does not compile", "--your-worlds --world 0",
       "--your-worlds --world 0 --save-dir " + plainSave, "20\n4 UP\n20\n",
       "Error: " + worlds + "/tree.txt:1:1: error: no map section"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pass the door is passed, where the world's files are there.
    Outcome r = run(c.plainArgs, c.script);
    size_t door = 0;
    while (door < r.trace.size() && field(r.trace[door], "world") == 0) ++door;
    ASSERT_LT(door, r.trace.size()) << "the run never reached the door\n" << r.err;

    r = run(c.args + " --frames " + std::to_string(door + 20), c.script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    ASSERT_EQ(r.trace.size(), door + 20);
    EXPECT_EQ(field(r.trace[door - 1], "mode"), 0) << "in play up to the door";
    EXPECT_EQ(field(r.trace.back(), "mode"), 1) << "the title";
    for (const std::string& line : r.trace) EXPECT_EQ(field(line, "world"), 0) << line;
  }
}

}  // namespace

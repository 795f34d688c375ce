// The command line of play and automation.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs parseOptions on a command line given without the program name, which is put in front here
// as argv[0]. args is a copy, so the insertion leaves the caller's list as it was.
bool parse(std::vector<const char*> args, Options* options, std::string* error = nullptr) {
  args.insert(args.begin(), "mirewade");
  std::string why;
  bool ok = parseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), options,
                         &why);
  if (error != nullptr) *error = why;
  return ok;
}

TEST(Options, ReadsEveryFlag) {
  static Options o;
  ASSERT_TRUE(parse({"--windowed", "--data",       "/d",       "--levels",     "/l",
                     "--save-dir", "/s",           "--world",  "12",           "--headless",
                     "--frames",   "500",          "--input",  "in.txt",       "--trace",
                     "t.jsonl",    "--screenshot", "10:a.png", "--screenshot", "20:dir/b:c.png"},
                    &o));
  EXPECT_TRUE(o.windowed);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/d");
  EXPECT_EQ(o.levelDir, "/l");
  EXPECT_EQ(o.saveDir, "/s");
  EXPECT_EQ(o.world, 12);
  EXPECT_EQ(o.frames, 500);
  EXPECT_EQ(o.inputPath, "in.txt");
  EXPECT_EQ(o.tracePath, "t.jsonl");
  ASSERT_EQ(o.shotCount, 2);
  // The first colon ends the pass number and later ones belong to the path: 20:dir/b:c.png gives
  // pass 20 and dir/b:c.png.
  EXPECT_EQ(o.shots[1].pass, 20);
  EXPECT_EQ(o.shots[1].path, "dir/b:c.png");
}

TEST(Options, RejectsBadCommandLines) {
  // Besides world numbers that can't be started, these cover a frame count of zero or not a
  // number, a screenshot lacking a valid pass or a path, an option missing its value, and an
  // unknown option.
  const std::vector<std::vector<const char*>> bad = {
      {"--world", "14"},         {"--world", "-1"},
      {"--world", "13"},  // the corridor: only ever reached from the room
      {"--frames", "0"},         {"--frames", "ten"},
      {"--screenshot", "x.png"}, {"--screenshot", "0:x.png"},
      {"--screenshot", "5:"},    {"--data"},
      {"--fullscreen"},
  };
  for (const auto& args : bad) {
    static Options o;
    // The static object is built once and outlives each round, so it is reset here; otherwise
    // values from an earlier refused line could carry over.
    o = Options();
    std::string error;
    EXPECT_FALSE(parse(args, &o, &error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
  static Options o;
  std::string error;
  ASSERT_FALSE(parse({"--world", "13"}, &o, &error));
  // Refusing the corridor isn't enough: the message has to point the player to world 12, which can
  // be started.
  EXPECT_NE(error.find("--world 12"), std::string::npos) << error;
}

// Files and folders are taken whole, however deep they lie.
TEST(Options, LongPathsAreKeptWhole) {
  // 1 + 3000 + 2 = 3003 characters, enough to expose a fixed buffer that cuts paths. deep and shot
  // stay alive through the parse because the arguments point into them.
  const std::string deep = "/" + std::string(3000, 'd') + "/x";
  const std::string shot = "7:" + deep + ".png";
  static Options o;
  o = Options();
  std::string error;
  ASSERT_TRUE(parse({"--data", deep.c_str(), "--trace", deep.c_str(), "--screenshot", shot.c_str(),
                     deep.c_str()},
                    &o, &error))
      << error;
  EXPECT_EQ(o.dataDir, deep);
  EXPECT_EQ(o.tracePath, deep);
  EXPECT_EQ(o.levelPath, deep);
  ASSERT_EQ(o.shotCount, 1);
  EXPECT_EQ(o.shots[0].path, deep + ".png");
  // A world's name is no path: one too long for any world is still refused.
  o = Options();
  const std::string name(100, 'w');
  EXPECT_FALSE(parse({"--edit", "a.txt", "--world", name.c_str()}, &o, &error));
  EXPECT_EQ(error, "bad value for --world: " + name);
}

TEST(Options, RecordOnlyForAPlayedGame) {
  static Options o;
  o = Options();
  ASSERT_TRUE(parse({"--record", "run.txt", "--world", "2"}, &o));
  EXPECT_EQ(o.recordPath, "run.txt");
  for (const char* other : {"--headless", "--input"}) {
    o = Options();
    std::string error;
    std::vector<const char*> args = {"--record", "run.txt", other};
    // --input needs its value here, or the line could be refused for the missing file name instead
    // of the clash with --record.
    if (std::string(other) == "--input") args.push_back("in.txt");
    EXPECT_FALSE(parse(args, &o, &error)) << other;
    EXPECT_NE(error.find("--record"), std::string::npos) << error;
  }
}

TEST(Options, EditTakesASourceAndNoGameToPlay) {
  static Options o;
  o = Options();
  // Unlike --record, --edit goes together with --headless and --input.
  ASSERT_TRUE(parse({"--edit", "levels/dirt.txt", "--headless", "--input", "in.txt"}, &o));
  EXPECT_EQ(o.editPath, "levels/dirt.txt");
  // A new level's world by name and its size.
  o = Options();
  ASSERT_TRUE(parse({"--edit", "new.txt", "--world", "space", "--size", "120x30"}, &o));
  EXPECT_STREQ(o.editWorld, "space");
  EXPECT_EQ(o.editCols, 120);
  EXPECT_EQ(o.editRows, 30);
  const std::vector<std::vector<const char*>> bad = {
      {"--edit", "a.txt", "--world", "2"},
      {"--edit", "a.txt", "--record", "r.txt"},
      {"--edit"},
      {"--world", "dirt"},   // a name plays nothing
      {"--size", "100x20"},  // nor does a size
  };
  for (const auto& args : bad) {
    o = Options();
    std::string error;
    EXPECT_FALSE(parse(args, &o, &error)) << args.back();
    // The message must name --edit even for the last two lines, which don't contain it, since that
    // is the option they would need.
    EXPECT_NE(error.find("--edit"), std::string::npos) << error;
  }
  // Sizes outside what the compiler takes, or not WxH.
  for (const char* size : {"19x15", "20x14", "501x20", "100x501", "100", "100x20x3", "x"}) {
    o = Options();
    std::string error;
    // The first four sizes lie outside one limit each: 19 columns, 14 rows, 501 columns, 501 rows.
    // The others have one number, three numbers or none.
    EXPECT_FALSE(parse({"--edit", "a.txt", "--size", size}, &o, &error)) << size;
    EXPECT_NE(error.find("--size"), std::string::npos) << error;
  }
}

TEST(Options, HelpNamesEveryOptionAndTheKeys) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  printUsage(file);
  std::rewind(file);
  char text[8192] = {};
  // One byte is held back for the terminating zero, so at most 8191 are read; help words beyond
  // that would count as missing.
  text[std::fread(text, 1, sizeof text - 1, file)] = '\0';
  std::fclose(file);
  std::string help = text;
  // Z and X carry a trailing space so that they match a letter followed by a gap, not one inside a
  // word.
  for (const char* word :
       {"--windowed", "--data",  "--levels",  "--save-dir",   "--world",  "--headless",
        "--frames",   "--input", "--trace",   "--screenshot", "--record", "--edit",
        "--size",     "--help",  "--version", "Left",         "Space",    "Z ",
        "X ",         "Enter",   "Escape",    "Tab",          "F11",      "Start"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

TEST(Options, DefaultDirectories) {
  static Options o;
  o = Options();
  setenv("XDG_DATA_HOME", "/xdg", 1);
  resolveDefaultDirs(&o);
  EXPECT_EQ(o.dataDir, MIREWADE_BUILD_DATA_DIR);  // no installed data beside a test binary
  EXPECT_EQ(o.levelDir, o.dataDir);
  EXPECT_EQ(o.saveDir, "/xdg/mirewade");
  o = Options();
  // XDG_DATA_HOME takes precedence, so it has to go before the HOME fallback can be seen.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/player", 1);
  // The level folder follows a data folder set beforehand instead of the built-in one.
  o.dataDir = "/given";
  resolveDefaultDirs(&o);
  EXPECT_EQ(o.levelDir, "/given");
  EXPECT_EQ(o.saveDir, "/home/player/.local/share/mirewade");
}

}  // namespace

namespace {

// A level to play: by --level or a bare file name, with the world number a
// compiled one needs; never with the editor, the room or a second file.
TEST(Options, ALevelToPlayByNameOrBareFile) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    // level and world are compared only when ok is true; world -1 means no number was given.
    const char* level;
    int world;
  } cases[] = {
      {{"pond.txt"}, true, "pond.txt", -1},
      {{"--level", "pond.mwl", "--world", "2"}, true, "pond.mwl", 2},
      {{"--your-worlds", "pond.txt"}, true, "pond.txt", -1},
      {{"pond.txt", "lake.txt"}, false, "", -1},
      {{"--level", "pond.txt", "--edit", "pond.txt"}, false, "", -1},
      {{"--level", "pond.txt", "--world", "12"}, false, "", -1},
  };
  for (const Case& c : cases) {
    static Options o;
    o = Options();
    std::string error;
    SCOPED_TRACE(c.args.back());
    ASSERT_EQ(parse(c.args, &o, &error), c.ok) << error;
    if (!c.ok) continue;
    EXPECT_EQ(o.levelPath, c.level);
    EXPECT_EQ(o.world, c.world);
  }
  static Options o;
  // --your-worlds takes no value: alone it is accepted, and in the table above the name after it
  // is read as the level file.
  ASSERT_TRUE(parse({"--your-worlds"}, &o));
  EXPECT_TRUE(o.yourWorlds);
}

}  // namespace

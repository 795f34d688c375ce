// The settings screen driven headless by input scripts, in the real game on
// the generated data: a key rebound there is the key that plays; volumes
// reach the file, which reads back; damaged files give their message and the
// defaults; and a run with the screen opened and closed in the middle is the
// same run as without it, pass for pass, apart from the screen's own passes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/level_files.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines(const std::string& path) {
  std::vector<std::string> out;
  std::istringstream in(slurp(path));
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

int field(const std::string& line, const char* name) {
  std::string key = std::string("\"") + name + "\":";
  size_t at = line.find(key);
  return at == std::string::npos ? -99999 : std::atoi(line.c_str() + at + key.size());
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Press a screen key for one pass and let it go for one.
std::string tap(const std::string& tokens, int times = 1) {
  std::string out;
  for (int i = 0; i < times; ++i) out += "1 " + tokens + "\n1\n";
  return out;
}

struct Outcome {
  int status = -1;
  std::string err;
};

class SettingsScreenRun : public ::testing::Test {
 protected:
  Outcome run(const std::string& args, const std::string& scriptText, const std::string& env = "") {
    std::string script = dir.file("script" + std::to_string(++runs) + ".txt");
    std::ofstream(script) << scriptText;
    std::string errPath = dir.file("stderr.txt");
    std::string cmd = (env.empty() ? "" : "env " + env + " ") + std::string(MIREWADE_TEST_BINARY) +
                      " --headless --data " + MIREWADE_DATA_DIR + " --save-dir " + dir.path +
                      " --input " + script + " " + args + " >/dev/null 2>" + errPath;
    Outcome r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = slurp(errPath);
    return r;
  }
  TempDir dir;
  int runs = 0;
};

// The Worlds page: F1 over play, then Tab to it.
const std::string kToWorldsPage = "40\n1 F1\n" + tap("KEY:Tab", 4);

// A world exported from the page in one game is dropped on the page of
// another (a friend's, with saves of their own): it is theirs now, byte for
// byte, with its compiled files; a file that is no level is refused with the
// compiler's reason and nothing is written.
TEST_F(SettingsScreenRun, AnExportedWorldDroppedOnThePageIsTakenInAndJunkIsRefused) {
  std::string mine = slurp((fs::path(MIREWADE_SOURCE_DIR) / "levels" / "dirt.txt").string()) +
                     "# my own dirt, changed since\n";
  fs::create_directories(dir.file("worlds"));
  std::ofstream(dir.file("worlds/dirt.txt"), std::ios::binary) << mine;
  Outcome exported = run("--world 0 --frames 80",
                         kToWorldsPage + tap("DOWN", 5) + tap("ENTER") + "10\n");
  ASSERT_EQ(exported.status, 0) << exported.err;
  std::string file = dir.file("exports/dirt.txt");
  ASSERT_EQ(slurp(file), mine) << exported.err;

  std::string friendSaves = dir.file("friend");
  fs::create_directories(friendSaves);
  std::ofstream(dir.file("junk.txt")) << "hello, this is no level\n";
  struct Case {
    const char* what;
    std::string dropped, said;
    bool taken;
  } cases[] = {
      {"the export", file, file + " is your dirt world now", true},
      {"junk", dir.file("junk.txt"), "not taken: " + dir.file("junk.txt") + ":", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(friendSaves + "/worlds");
    std::string shot = dir.file(std::string("page-") + (c.taken ? "taken" : "refused") + ".png");
    Outcome dropped = run("--world 0 --frames 70 --screenshot 60:" + shot +
                              " --save-dir " + friendSaves,
                          kToWorldsPage + "1 DROP " + c.dropped + "\n30\n");
    ASSERT_EQ(dropped.status, 0) << dropped.err;
    EXPECT_NE(dropped.err.find(c.said), std::string::npos) << dropped.err;
    EXPECT_EQ(slurp(friendSaves + "/worlds/dirt.txt"), c.taken ? mine : "");
    EXPECT_EQ(fs::exists(friendSaves + "/worlds/dirt.mwl"), c.taken);
  }
}

// Keys page: rows 1.. are left, right, up, down, jump...
const std::string kToJump = tap("DOWN", 5);

TEST_F(SettingsScreenRun, JumpReboundToWJumpsWithWAndNoLongerWithSpace) {
  std::string config = dir.file("settings.ini");
  std::string trace = dir.file("t.jsonl");
  Outcome r = run("--world 0 --config " + config + " --trace " + trace,
                  "40\n1 F1\n" + kToJump + tap("ENTER") + tap("KEY:W") + tap("ESC") +
                      "20\n15 KEY:W\n40\n15 KEY:Space\n30\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(slurp(config).find("key.jump = W\n"), std::string::npos) << slurp(config);
  // The player stands at one height; W lifts it, Space then does not.
  std::vector<std::string> t = lines(trace);
  auto rise = [&](int fromPass, int toPass) {
    int ground = field(t[fromPass - 2], "y"), top = ground;
    for (int p = fromPass; p <= toPass; ++p) top = std::min(top, field(t[p - 1], "y"));
    return ground - top;
  };
  // The screen took passes 42..56 (F1 at 41, Escape at 56); play runs on
  // from pass 57, where Escape is let go.
  ASSERT_EQ(field(t[40], "settings"), -99999);
  ASSERT_EQ(field(t[41], "settings"), 1);
  ASSERT_EQ(field(t[55], "settings"), 1);
  ASSERT_EQ(field(t[56], "settings"), -99999);
  EXPECT_GT(rise(78, 110), 60) << "W jumps";
  EXPECT_EQ(rise(126, 170), 0) << "Space no longer jumps";
  // The next run reads the file: W jumps again without the screen.
  Outcome again = run("--world 0 --config " + config + " --trace " + trace, "40\n15 KEY:W\n30\n");
  ASSERT_EQ(again.status, 0) << again.err;
  t = lines(trace);
  EXPECT_GT(rise(41, 80), 60);
}

// The pad likewise: the game's button 1 (jump) moved from b to x on the pad
// page; x then jumps, b no longer does.
TEST_F(SettingsScreenRun, PadJumpMovedToXJumpsWithXAndNoLongerWithB) {
  std::string config = dir.file("settings.ini");
  std::string trace = dir.file("t.jsonl");
  Outcome r = run("--world 0 --config " + config + " --trace " + trace,
                  "40\n1 F1\n" + tap("RIGHT") + tap("DOWN", 2) + tap("ENTER") + tap("PAD:x") +
                      "1 ESC\n20\n15 PAD:x\n40\n15 PAD:b\n30\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string text = slurp(config);
  EXPECT_NE(text.find("pad.button-1 = x\n"), std::string::npos) << text;
  EXPECT_NE(text.find("pad.button-2 = none\n"), std::string::npos) << "x was button 2's";
  std::vector<std::string> t = lines(trace);
  int screen = 0;
  for (const std::string& line : t) screen += field(line, "settings") == 1;
  int resumed = 42 + screen;  // the first pass of play after the screen (F1 at 41)
  auto rise = [&](int from, int to) {
    int ground = field(t[from - 2], "y"), top = ground;
    for (int p = from; p <= to; ++p) top = std::min(top, field(t[p - 1], "y"));
    return ground - top;
  };
  EXPECT_GT(rise(resumed + 20, resumed + 50), 60) << "x jumps";
  EXPECT_EQ(rise(resumed + 75, resumed + 110), 0) << "b no longer does";
}

// A player with only a pad: Back opens the screen over the title and over
// play, B or Guide closes it, and the game goes on where it was.
TEST_F(SettingsScreenRun, ThePadsBackButtonOpensTheScreenOverTheTitleAndOverPlay) {
  const struct {
    const char* what;
    const char* args;
    int mode;  // the front end's mode before and after
  } cases[] = {{"title", "", 1}, {"play", "--world 0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string trace = dir.file("t.jsonl");
    Outcome r = run(std::string(c.args) + " --trace " + trace,
                    "40\n1 PAD:back\n" + tap("PAD:dpdown") + "1 PAD:guide\n10\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> t = lines(trace);
    ASSERT_EQ(t.size(), 54u);
    EXPECT_EQ(field(t[40], "settings"), -99999) << "the pass Back is pressed is the game's";
    for (int pass = 42; pass <= 44; ++pass) EXPECT_EQ(field(t[pass - 1], "settings"), 1) << pass;
    EXPECT_EQ(field(t[44], "settings"), -99999) << "Guide let go: the game has the pass";
    EXPECT_EQ(field(t[39], "mode"), c.mode);
    EXPECT_EQ(field(t[53], "mode"), c.mode);
  }
}

// Sound page: the tabs row, then music, effects, mute.
const std::string kToSound = tap("RIGHT", 2);

TEST_F(SettingsScreenRun, VolumesReachTheFileAndReadBack) {
  std::string config = dir.file("settings.ini");
  Outcome first = run("--config " + config, "5\n1 F1\n" + kToSound + tap("DOWN") + tap("LEFT", 3) +
                                                tap("DOWN") + tap("LEFT", 5) + tap("ESC") + "5\n");
  ASSERT_EQ(first.status, 0) << first.err;
  std::string text = slurp(config);
  EXPECT_NE(text.find("music.volume = 70\n"), std::string::npos) << text;
  EXPECT_NE(text.find("effects.volume = 50\n"), std::string::npos) << text;
  EXPECT_NE(text.find("mute = no\n"), std::string::npos) << text;
  // The second run starts from what the first wrote: mute added, volumes kept.
  Outcome second = run("--config " + config,
                       "5\n1 F1\n" + kToSound + tap("DOWN", 3) + tap("ENTER") + tap("F1") + "5\n");
  ASSERT_EQ(second.status, 0) << second.err;
  std::string after = slurp(config);
  EXPECT_NE(after.find("music.volume = 70\n"), std::string::npos) << after;
  EXPECT_NE(after.find("effects.volume = 50\n"), std::string::npos) << after;
  EXPECT_NE(after.find("mute = yes\n"), std::string::npos) << after;
  // Apart from the one line the file is what the first run wrote: a round trip.
  std::string expected = text;
  expected.replace(expected.find("mute = no"), 9, "mute = yes");
  EXPECT_EQ(after, expected);
  // Opened and closed with nothing changed, the file is left alone.
  fs::file_time_type written = fs::last_write_time(config);
  Outcome third = run("--config " + config, "5\n1 F1\n" + tap("ESC") + "5\n");
  ASSERT_EQ(third.status, 0) << third.err;
  EXPECT_EQ(slurp(config), after);
  EXPECT_EQ(fs::last_write_time(config), written);
}

// Command-line choices are this run's only: a --windowed run that turns the
// music down writes the music, and the file keeps its own full screen.
TEST_F(SettingsScreenRun, WindowedRunWritesOnlyWhatThePlayerChanged) {
  std::string config = dir.file("settings.ini");
  std::ofstream(config) << "display.full-screen = yes\nmusic.volume = 100\n";
  Outcome r = run("--windowed --config " + config,
                  "5\n1 F1\n" + kToSound + tap("DOWN") + tap("LEFT") + tap("ESC") + "5\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(slurp(config), "display.full-screen = yes\nmusic.volume = 90\n");
}

// A read-only settings file is the owner's: said in one line, never replaced.
TEST_F(SettingsScreenRun, ReadOnlyFileIsSaidAndLeftAsItIs) {
  std::string config = dir.file("settings.ini");
  std::ofstream(config) << "music.volume = 100\n";
  fs::permissions(config, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Outcome r = run("--config " + config,
                  "5\n1 F1\n" + kToSound + tap("DOWN") + tap("LEFT") + tap("ESC") + "5\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count(r.err, "is read-only"), 1u) << r.err;
  EXPECT_EQ(slurp(config), "music.volume = 100\n");
  EXPECT_EQ(fs::status(config).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// Without --config a headless run neither reads nor writes the player's file.
TEST_F(SettingsScreenRun, HeadlessRunsWithoutConfigLeaveTheUsersFileAlone) {
  std::string home = dir.file("config");
  fs::create_directories(home + "/mirewade");
  std::ofstream(home + "/mirewade/settings.ini") << "key.jump = W\n";
  std::string trace = dir.file("t.jsonl");
  Outcome r =
      run("--world 0 --trace " + trace,
          "40\n1 F1\n" + kToSound + tap("DOWN") + tap("LEFT") + tap("ESC") + "15 KEY:Space\n20\n",
          "XDG_CONFIG_HOME=" + home);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(slurp(home + "/mirewade/settings.ini"), "key.jump = W\n");
  // The player's W is not this run's jump: Space, the default, is.
  std::vector<std::string> t = lines(trace);
  int ground = field(t[40], "y"), top = ground;
  for (const std::string& line : t) top = std::min(top, field(line, "y"));
  EXPECT_GT(ground - top, 60);
}

TEST_F(SettingsScreenRun, DamagedFilesGiveTheirMessageOnceAndTheDefaults) {
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"bad values", "music.volume = 300\nkey.jump = Nowhere\n", "settings.ini:1:"},
      {"unknown keys", "key.fly = W\nvolume = 3\n", "settings.ini:2:"},
      {"binary junk",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0\xff\xfe\n\x01\x02",
                   15),
       "settings.ini:1:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string config = dir.file("settings.ini");
    std::ofstream(config, std::ios::binary) << c.text;
    // Open, change the music volume, close: the file is written afresh.
    Outcome r = run("--world 0 --config " + config,
                    "5\n1 F1\n" + kToSound + tap("DOWN") + tap("LEFT") + tap("ESC") + "10\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count(r.err, c.message), 1u) << r.err;
    // The defaults stood in: the file now holds the change over the default
    // music volume; every other line is the player's and stays as written.
    std::string text = slurp(config);
    EXPECT_NE(text.find("music.volume = 90\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("music.volume = 300"), std::string::npos) << text;
    std::string rest = c.text.substr(c.text.find('\n') + 1);
    EXPECT_NE(text.find(rest), std::string::npos) << text;
    fs::remove(config);
  }
  // A directory where the file should be: said once, defaults, no crash; the
  // save on closing cannot replace it and says so.
  std::string folder = dir.file("folder.ini");
  fs::create_directory(folder);
  Outcome r = run("--config " + folder,
                  "5\n1 F1\n" + kToSound + tap("DOWN") + tap("LEFT") + tap("ESC") + "5\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count(r.err, "is not a file"), 1u) << r.err;
  EXPECT_EQ(count(r.err, "cannot write the settings file"), 1u) << r.err;
  EXPECT_TRUE(fs::is_directory(folder));
}

// The lines of a trace without the screen's own, each without its pass
// number: what the game did, in order.
std::vector<std::string> gamePasses(const std::vector<std::string>& trace) {
  std::vector<std::string> out;
  for (const std::string& line : trace) {
    if (line.find("\"settings\":1") != std::string::npos) continue;
    out.push_back(line.substr(line.find(",\"mode\"")));
  }
  return out;
}

// The replay's own lines, with the settings screen opened on pass `at` (a
// pass of the game, holding F1 beside the replay's keys) and driven through
// every page before Escape closes it.
std::string withScreen(const std::string& replay, int at, const std::string& screen) {
  std::istringstream in(slurp(replay));
  std::string line, out;
  int pass = 1;
  bool done = false;
  while (std::getline(in, line)) {
    std::string body = line.substr(0, line.find('#'));
    std::istringstream words(body);
    int n = 0;
    if (!(words >> n) || done || pass + n <= at) {
      out += line + "\n";
      pass += n;
      continue;
    }
    std::string keys;
    std::getline(words, keys);
    int before = at - pass;
    if (before > 0) out += std::to_string(before) + keys + "\n";
    out += "1" + keys + " F1\n" + screen;
    if (n - before - 1 > 0) out += std::to_string(n - before - 1) + keys + "\n";
    pass += n;
    done = true;
  }
  return out;
}

// Every page visited; jump moved to W, the volumes changed and the counter
// taken round to off again (it would draw over the picture), then Escape.
const std::string kBusyScreen = tap("DOWN", 5) + tap("ENTER") + tap("KEY:W") + tap("RIGHT") +
                                tap("UP", 5) + tap("RIGHT") + tap("RIGHT") + tap("DOWN") +
                                tap("LEFT", 4) + tap("DOWN") + tap("LEFT", 2) + tap("UP", 2) +
                                tap("RIGHT") + tap("DOWN", 3) + tap("RIGHT", 3) + "1 ESC\n";

void expectSameGame(const std::string& args, const std::string& replay, int at, int passes,
                    const TempDir& dir, const std::string& screen = kBusyScreen) {
  std::string plain = dir.file("plain.jsonl"), opened = dir.file("opened.jsonl");
  std::string script = dir.file("opened.txt");
  std::ofstream(script) << withScreen(replay, at, screen);
  // Every pass of the screen's keys is a pass of the screen; Escape is let go
  // in the next, the replay's own, where play runs again.
  int screenPasses = 0;
  std::istringstream screenLines(screen);
  for (int n = 0; screenLines >> n; screenLines.ignore(1 << 20, '\n')) screenPasses += n;
  auto cmd = [&](const std::string& input, const std::string& trace, int frames,
                 const std::string& shot) {
    return std::string(MIREWADE_TEST_BINARY) + " --headless --data " + MIREWADE_DATA_DIR + " " +
           args + " --input " + input + " --trace " + trace + " --frames " +
           std::to_string(frames) + " --screenshot " + std::to_string(frames) + ":" + shot +
           " >/dev/null 2>&1";
  };
  ASSERT_EQ(std::system(cmd(replay, plain, passes, dir.file("plain.png")).c_str()), 0);
  ASSERT_EQ(std::system(cmd(script, opened, passes + screenPasses, dir.file("opened.png")).c_str()),
            0);
  std::vector<std::string> withIt = lines(opened);
  size_t own = 0;
  for (const std::string& line : withIt) own += line.find("\"settings\":1") != std::string::npos;
  EXPECT_EQ(own, static_cast<size_t>(screenPasses)) << "the screen's passes are marked";
  // The screen's passes repeat the state the game was left in.
  std::vector<std::string> plainGame = gamePasses(lines(plain));
  std::vector<std::string> openedGame = gamePasses(withIt);
  ASSERT_EQ(plainGame.size(), openedGame.size());
  for (size_t i = 0; i < plainGame.size(); ++i) {
    ASSERT_EQ(plainGame[i], openedGame[i]) << "game pass " << i + 1;
  }
  EXPECT_EQ(slurp(dir.file("plain.png")), slurp(dir.file("opened.png")))
      << "the last picture is the same";
}

TEST(SettingsScreenReplay, OpeningItInThePlayOfTheDirtReplayChangesNothingOfTheGame) {
  TempDir dir;
  fs::path replay = fs::path(MIREWADE_SOURCE_DIR) / "levels" / "dirt.replay";
  expectSameGame("--world 0", replay.string(), 300, 700, dir);
}

// On the title menu with Down held (its key-repeat count running), and on
// the first picture before a new game (its frame count running).
TEST(SettingsScreenReplay, OpeningItOverTheFrontEndChangesNothingOfIt) {
  TempDir dir;
  std::string title = dir.file("title.txt");
  std::ofstream(title) << "2\n20 DOWN\n3\n1 UP\n30\n";
  expectSameGame("", title, 9, 56, dir);
  fs::path replay = fs::path(MIREWADE_SOURCE_DIR) / "levels" / "game.replay";
  expectSameGame("", replay.string(), 100, 500, dir);
}

}  // namespace

// The worlds page's level editor over the game: a copy of the game's own
// world opened, a cell painted, the level played for a while (its own
// pictures, tune and records in use), saved, and left. The game behind goes
// on as if none of it had happened.
const std::string kEditorDetour = tap("KEY:Tab", 4) + tap("DOWN", 3) + tap("ENTER") +
                                  tap("RIGHT", 3) + tap("KEY:Space") + "3 ENTER\n" + "40 RIGHT\n" +
                                  "20 RIGHT SPACE\n" + tap("ESC") + tap("KEY:F2") + tap("ESC") +
                                  "1 ESC\n";

TEST(SettingsScreenReplay, TheLevelEditorOpenedFromItChangesNothingOfTheGame) {
  TempDir dir;
  fs::path replay = fs::path(MIREWADE_SOURCE_DIR) / "levels" / "dirt.replay";
  std::string saves = dir.file("saves");
  fs::create_directories(saves);
  expectSameGame("--world 0 --save-dir " + saves, replay.string(), 300, 700, dir, kEditorDetour);
  std::vector<std::string> trace = lines(dir.file("opened.jsonl"));
  size_t editing = 0, playing = 0, paused = 0;
  for (const std::string& line : trace) {
    editing += line.find("\"editor\":1") != std::string::npos;
    bool play = line.find("\"playtest\":1") != std::string::npos;
    playing += play;
    paused += play && line.find("\"paused\":1") != std::string::npos;
  }
  EXPECT_GT(editing, 10u);
  // Enter's first pass is the editor's; its other two and the 60 after are play.
  EXPECT_EQ(playing, 62u) << "every pass of the play-test is play";
  EXPECT_EQ(paused, 0u) << "the Enter that started the test, still held, is not the pause";

  // The world saved as the player's own: the shipped source with the one
  // painted cell, and its compiled files beside it.
  std::string shipped = slurp((fs::path(MIREWADE_SOURCE_DIR) / "levels" / "dirt.txt").string());
  std::string mine = slurp(saves + "/worlds/dirt.txt");
  ASSERT_EQ(mine.size(), shipped.size());
  size_t differ = 0;
  for (size_t i = 0; i < mine.size(); ++i) differ += mine[i] != shipped[i];
  EXPECT_EQ(differ, 1u);
  for (const char* ext : {".mwl", ".mwp", ".mwe"})
    EXPECT_TRUE(fs::exists(saves + "/worlds/dirt" + ext)) << ext;
}

// Over the title menu, with the front end's music and pictures behind: the
// second visit opens the saved world (the page says it is the player's now).
TEST(SettingsScreenReplay, TheLevelEditorOverTheFrontEndChangesNothingOfIt) {
  TempDir dir;
  std::string saves = dir.file("saves");
  fs::create_directories(saves);
  fs::path replay = fs::path(MIREWADE_SOURCE_DIR) / "levels" / "game.replay";
  std::string twice = kEditorDetour.substr(0, kEditorDetour.size() - 6) + tap("ENTER") +
                      tap("RIGHT", 3) + tap("KEY:Delete") + tap("KEY:F2") + tap("ESC") + "1 ESC\n";
  expectSameGame("--save-dir " + saves, replay.string(), 100, 500, dir, twice);
  std::string mine = slurp(saves + "/worlds/dirt.txt");
  std::string shipped = slurp((fs::path(MIREWADE_SOURCE_DIR) / "levels" / "dirt.txt").string());
  EXPECT_EQ(mine, shipped) << "the cell painted in the first visit was erased in the second";
}

// A world of the player's that is not a level any more (junk written over
// it): the page says so, the terminal names the file, and the game goes on.
TEST(SettingsScreenReplay, AnUnreadableWorldOfTheirsIsReportedAndTheGameGoesOn) {
  TempDir dir;
  std::string saves = dir.file("saves");
  fs::create_directories(saves + "/worlds");
  std::ofstream(saves + "/worlds/dirt.txt") << std::string("\x01\xff junk\n", 9);
  std::string script = dir.file("junk.txt");
  std::ofstream(script) << "40\n1 F1\n" + tap("KEY:Tab", 4) + tap("DOWN", 3) + tap("ENTER") +
                               "5\n" + tap("ESC") + "20 RIGHT\n";
  std::string trace = dir.file("junk.jsonl"), err = dir.file("junk.err");
  std::string cmd = std::string(MIREWADE_TEST_BINARY) + " --headless --data " + MIREWADE_DATA_DIR +
                    " --world 0 --save-dir " + saves + " --input " + script + " --trace " + trace +
                    " --screenshot 60:" + dir.file("page.png") + " 2>" + err;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_NE(slurp(err).find("worlds/dirt.txt"), std::string::npos) << slurp(err);
  std::vector<std::string> all = lines(trace);
  for (const std::string& line : all) EXPECT_EQ(line.find("\"editor\":1"), std::string::npos);
  ASSERT_FALSE(all.empty());
  EXPECT_GT(field(all.back(), "x"), field(all[39], "x")) << "play goes on after the screen";
}

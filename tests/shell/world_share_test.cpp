// Sharing a world as one file: exported as its source, taken in again byte
// for byte; files the compiler refuses, and worlds of the player's that are
// never replaced without asking.
#include "shell/world_share.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "support/file_text.h"
#include "support/level_files.h"

namespace {

// A small dirt world with a comment and Windows line ends, so a copy that
// rewrites anything shows.
std::string worldText(char mark = '.') {
  // The text depends only on the mark, so a test can call this again to get the exact bytes it
  // expects.
  std::string text =
      "# a pond\r\nworld dirt\r\ncell . 0\r\ncell # 2\r\ncell D 3\r\nmark S\r\nmap\r\n";
  for (int r = 0; r < 15; ++r) {
    std::string row(30, '.');
    if (r == 10) row[4] = 'S';
    if (r == 11) row[25] = 'D';
    // The default mark leaves this cell as it was; '#' gives a second valid world of equal length
    // that differs in one byte.
    if (r == 5) row[10] = mark;
    if (r >= 12) row = std::string(30, '#');
    text += row + "\r\n";
  }
  return text + "end\r\nstart @S\r\n";
}

// Each test gets its own fixture and so its own temporary directory, in which save("a") and
// save("b") stand for separate players.
class WorldShare : public ::testing::Test {
 protected:
  // The path needs a slash, since all before the last one is made as a directory. A failed
  // assertion here ends only this helper, not the calling test.
  void put(const std::string& path, const std::string& text) {
    std::string dir = path.substr(0, path.find_last_of('/'));
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string mine(const std::string& save) const { return dir.file(save + "/worlds/dirt.txt"); }
  std::string save(const std::string& name) const { return dir.file(name); }
  TempDir dir;
};

TEST_F(WorldShare, AnExportedWorldIsImportedAgainByteForByte) {
  put(mine("a"), worldText());
  std::string written, why;
  ASSERT_TRUE(exportWorld(save("a").c_str(), 0, &written, &why)) << why;
  EXPECT_EQ(written, save("a") + "/exports/dirt.txt");
  EXPECT_EQ(slurp(written), worldText());

  // Nothing has created save "b" yet, so the import has to make its directories too.
  ImportResult r = importWorld(save("b").c_str(), written.c_str(), false);
  ASSERT_EQ(r.outcome, ImportOutcome::Imported) << r.message;
  EXPECT_EQ(r.world, 0);
  EXPECT_EQ(slurp(mine("b")), worldText());
  // Taking a world in also compiles it: these four files must stand beside the copied source.
  for (const char* ext : {".mwl", ".mwp", ".mwe", ".mws"}) {
    struct stat info;
    EXPECT_EQ(stat((save("b") + "/worlds/dirt" + ext).c_str(), &info), 0) << ext;
  }
  // Identical content is reported as Same even without leave to replace, so the player is not
  // asked needlessly.
  EXPECT_EQ(importWorld(save("b").c_str(), written.c_str(), false).outcome, ImportOutcome::Same);
}

TEST_F(WorldShare, FilesTheCompilerRefusesAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    std::string file, text, reason;
  } cases[] = {
      {"an unknown world", "lake.txt", "world lake\n", "unknown world 'lake'"},
      {"no map", "bare.txt", "world dirt\ncell . 0\n", "bare.txt:"},
      {"binary junk", "junk.txt", std::string("\x01\xff\x00junk", 7), "junk.txt:"},
      {"not there", "gone.txt", "", "gone.txt: cannot be read"},
  };
  // The junk text is given its length, 7, because a plain C string would end at its zero byte
  // after two characters.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir.file("drop/" + c.file);
    // An empty text means the file is never written, which makes the "not there" case.
    if (!c.text.empty()) put(path, c.text);
    // Replacing is allowed here, so a refusal can only come from the file itself.
    ImportResult r = importWorld(save("b").c_str(), path.c_str(), true);
    EXPECT_EQ(r.outcome, ImportOutcome::Refused);
    EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
    EXPECT_FALSE(std::ifstream(mine("b")).good()) << "nothing taken in";
  }
}

TEST_F(WorldShare, AWorldOfYoursIsNeverReplacedWithoutAsking) {
  put(mine("b"), worldText('#'));
  // The file is called pond.txt but still lands on dirt.txt: the world line inside decides, not
  // the file name.
  put(dir.file("drop/pond.txt"), worldText());
  ImportResult r = importWorld(save("b").c_str(), dir.file("drop/pond.txt").c_str(), false);
  EXPECT_EQ(r.outcome, ImportOutcome::AskFirst);
  EXPECT_NE(r.message.find("drop it again"), std::string::npos) << r.message;
  EXPECT_EQ(slurp(mine("b")), worldText('#'));
  r = importWorld(save("b").c_str(), dir.file("drop/pond.txt").c_str(), true);
  EXPECT_EQ(r.outcome, ImportOutcome::Imported) << r.message;
  EXPECT_EQ(slurp(mine("b")), worldText());

  // An export under a name already taken by another file goes beside it.
  std::string first, second, why;
  ASSERT_TRUE(exportWorld(save("b").c_str(), 0, &first, &why)) << why;
  // The world now differs from the one exported as dirt.txt, so the next export must pick
  // dirt-2.txt and leave the first intact.
  put(mine("b"), worldText('#'));
  ASSERT_TRUE(exportWorld(save("b").c_str(), 0, &second, &why)) << why;
  EXPECT_EQ(second, save("b") + "/exports/dirt-2.txt");
  EXPECT_EQ(slurp(first), worldText());
  EXPECT_EQ(slurp(second), worldText('#'));
}

}  // namespace

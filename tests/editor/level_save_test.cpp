// Saving a world from the editor: what another editor, a kill or a planted
// link can do to the source and its compiled files, and what the game then
// plays from them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "editor/level_check.h"
#include "levels/level_source.h"
#include "support/file_text.h"
#include "support/level_files.h"
#include "world/level_files.h"

namespace {

// A small dirt level; `width` columns, so versions differ in length too.
std::string sourceText(int width, char coin = '.') {
  std::string text = "world dirt\ncell . 0\ncell # 2\ncell o 1\ncell D 3\nmark S\n\nmap\n";
  for (int r = 0; r < 15; ++r) {
    std::string row(width, '.');
    if (r == 10) row[2] = 'S';
    if (r == 9) row[5] = coin;
    if (r == 11) row[width - 3] = 'D';
    if (r >= 12) row = std::string(width, '#');
    text += row + "\n";
  }
  return text + "end\nstart @S\n";
}

LevelText levelOf(const std::string& path, const std::string& text) {
  LevelText level;
  std::string error;
  EXPECT_TRUE(level.load(path, text, &error)) << error;
  return level;
}

std::string compiledBytes(const std::string& text, int kind) {
  std::vector<levelc::Diagnostic> errors;
  levelc::LevelSource src = levelc::compileSource("level.txt", text, errors);
  std::vector<uint8_t> bytes = kind == 0   ? levelc::tileMapBytes(src)
                               : kind == 1 ? levelc::markerBytes(src)
                               : kind == 2 ? levelc::placementBytes(src)
                                           : levelc::secretBytes(src);
  return std::string(bytes.begin(), bytes.end());
}

// What the game reads for a compiled file (kind 0..2) of `stem`.
std::string played(const std::string& stem, int kind, std::string* why = nullptr) {
  std::string reason;
  std::FILE* f = openLevelFile((stem + kCompiledExts[kind]).c_str(), &reason);
  if (why != nullptr) *why = reason;
  if (f == nullptr) return "";
  std::string bytes;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

void setMtime(const std::string& path, int secondsAgo) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct timespec times[2] = {now, now};
  times[1].tv_sec -= secondsAgo;
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

class LevelSave : public ::testing::Test {
 protected:
  std::string src() const { return dir.file("level.txt"); }
  std::string stem() const { return dir.file("level"); }
  TempDir dir;
};

// Two editors saving one world over and over: a reader never sees the
// source empty or half written, and the last save's files are whole.
TEST_F(LevelSave, TwoEditorsSavingOneWorldNeverTearIt) {
  const std::string texts[2] = {sourceText(20), sourceText(90, 'o')};
  ASSERT_TRUE(saveLevel(levelOf(src(), texts[0]), src()).complete);
  pid_t pids[2];
  for (int i = 0; i < 2; ++i) {
    pids[i] = fork();
    ASSERT_GE(pids[i], 0);
    if (pids[i] == 0) {
      LevelText level = levelOf(src(), texts[i]);
      for (int n = 0; n < 40; ++n)
        if (!saveLevel(level, src()).complete) _exit(1);
      _exit(0);
    }
  }
  int reads = 0, bad = 0;
  for (;;) {
    std::string now = slurp(src());
    ++reads;
    if (now != texts[0] && now != texts[1]) ++bad;
    if (waitpid(pids[0], nullptr, WNOHANG) != 0 && waitpid(pids[1], nullptr, WNOHANG) != 0) break;
  }
  EXPECT_EQ(bad, 0) << "of " << reads << " reads";
  std::string last = slurp(src());
  for (int kind = 0; kind < 3; ++kind)
    EXPECT_EQ(played(stem(), kind), compiledBytes(last, kind)) << kCompiledExts[kind];
  EXPECT_NE(std::system(("ls -a '" + dir.path + "' | grep -q tmp-").c_str()), 0)
      << "no temporary left";
}

// A world's secrets are saved with it, and a save without them leaves no old
// secrets behind for the game to count.
TEST_F(LevelSave, SecretsAreSavedWithTheWorldAndGoWithThem) {
  const std::string withSecret = sourceText(30) + "secret ledge 4 5 3 2\n";
  const std::string secretsPath = stem() + ".mws";
  ASSERT_TRUE(saveLevel(levelOf(src(), withSecret), src()).complete);
  const std::string saved = slurp(secretsPath);
  EXPECT_EQ(saved, compiledBytes(withSecret, 3));
  EXPECT_GT(saved.size(), 4u) << "one area after the count";
  EXPECT_EQ(played(stem(), 3), saved);
  ASSERT_TRUE(saveLevel(levelOf(src(), sourceText(30)), src()).complete);
  EXPECT_EQ(slurp(secretsPath), std::string(4, '\0')) << "no areas";
}

// A link planted where an old save put its temporaries is never written through.
TEST_F(LevelSave, PlantedLinksAtOldTemporaryNamesAreNotFollowed) {
  std::string victim = dir.file("victim");
  std::ofstream(victim) << "precious";
  for (const char* name : {"level.txt.saving", "level.mwl.saving", "level.mwp.saving",
                           "level.mwe.saving", "level.txt.tmp-XXXXXX"})
    ASSERT_EQ(symlink(victim.c_str(), dir.file(name).c_str()), 0) << name;
  std::string text = sourceText(20);
  EXPECT_TRUE(saveLevel(levelOf(src(), text), src()).complete);
  EXPECT_EQ(slurp(victim), "precious");
  EXPECT_EQ(slurp(src()), text);
}

// A source changed behind the editor's back is left alone at the first
// save, which says so; a second save overwrites it.
TEST_F(LevelSave, ASourceChangedOnDiskSinceOpenedIsOverwrittenOnlyWhenAskedAgain) {
  std::string mine = sourceText(20, 'o'), theirs = sourceText(20);
  std::ofstream(src()) << sourceText(20);
  DiskStamp opened = stampOf(src());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ofstream(src()) << theirs;  // the same size: only its time and contents differ
  LevelText level = levelOf(src(), mine);
  SaveResult first = saveLevel(level, src(), &opened);
  EXPECT_TRUE(first.changedOnDisk);
  EXPECT_FALSE(first.sourceWritten);
  EXPECT_NE(first.message.find("changed on disk"), std::string::npos) << first.message;
  EXPECT_EQ(slurp(src()), theirs);
  SaveResult again = saveLevel(level, src(), nullptr);
  EXPECT_TRUE(again.complete);
  EXPECT_EQ(slurp(src()), mine);
  // The editor's own save is no change behind its back.
  SaveResult third = saveLevel(level, src(), &again.stamp);
  EXPECT_FALSE(third.changedOnDisk);
  EXPECT_TRUE(third.complete);
}

// When the compiled files cannot be written the source still is, the save
// says it is incomplete (the editor keeps its unsaved mark), and the game
// plays the source rather than compiled files older than it.
TEST_F(LevelSave, CompiledFilesThatCannotBeWrittenLeaveTheSaveIncomplete) {
  std::string old = sourceText(20), text = sourceText(30, 'o');
  ASSERT_TRUE(saveLevel(levelOf(src(), old), src()).complete);
  ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
  ASSERT_EQ(chmod((stem() + ".mwp").c_str(), 0444), 0);  // read-only: refused
  SaveResult result = saveLevel(levelOf(src(), text), src());
  EXPECT_TRUE(result.sourceWritten);
  EXPECT_FALSE(result.compiledWritten);
  EXPECT_FALSE(result.complete);
  EXPECT_NE(result.message.find("level.mwp"), std::string::npos) << result.message;
  EXPECT_EQ(slurp(src()), text);
  for (int kind = 0; kind < 3; ++kind)
    EXPECT_EQ(played(stem(), kind), compiledBytes(text, kind)) << kCompiledExts[kind];
}

// Saves killed at any moment: whatever is on disk, the game plays one whole
// version, never compiled files older than the source beside them.
TEST_F(LevelSave, AKilledSaveNeverLeavesTheGameOlderOrMixedCompiledFiles) {
  const std::string texts[2] = {sourceText(20), sourceText(300, 'o')};
  std::mt19937 random(7);
  int mixed = 0, older = 0;
  for (int round = 0; round < 60; ++round) {
    const std::string& before = texts[round % 2];
    const std::string& after = texts[1 - round % 2];
    ASSERT_TRUE(saveLevel(levelOf(src(), before), src()).complete);
    LevelText next = levelOf(src(), after);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      saveLevel(next, src());
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::string source = slurp(src());
    ASSERT_TRUE(source == before || source == after) << "round " << round;
    std::string got[3];
    for (int kind = 0; kind < 3; ++kind) got[kind] = played(stem(), kind);
    bool allBefore = true, allAfter = true;
    for (int kind = 0; kind < 3; ++kind) {
      allBefore = allBefore && got[kind] == compiledBytes(before, kind);
      allAfter = allAfter && got[kind] == compiledBytes(after, kind);
    }
    if (!allBefore && !allAfter) ++mixed;
    if (source == after && !allAfter) ++older;
  }
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(older, 0);
}

// What the game opens for a world's compiled file, by what is beside it.
TEST_F(LevelSave, TheGamePlaysASourceNewerThanItsCompiledFiles) {
  std::string old = sourceText(20), fresh = sourceText(40, 'o');
  struct Case {
    const char* what;
    std::string source;  // empty: none beside the compiled files
    int sourceAge;       // seconds before now, against compiled files of 5 s ago
    std::string plays;   // the source whose compiled bytes are read; empty: nothing
    const char* why;
  } cases[] = {
      {"no source", "", 0, old, ""},
      {"an older source", fresh, 10, old, ""},
      {"a newer source", fresh, 0, fresh, ""},
      {"a newer source that does not compile", "world dirt\n", 0, "", "does not compile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(src().c_str());
    for (int kind = 0; kind < 3; ++kind) {
      std::string path = stem() + kCompiledExts[kind];
      std::ofstream(path, std::ios::binary) << compiledBytes(old, kind);
      setMtime(path, 5);
    }
    if (!c.source.empty()) {
      std::ofstream(src(), std::ios::binary) << c.source;
      setMtime(src(), c.sourceAge);
    }
    for (int kind = 0; kind < 3; ++kind) {
      std::string why;
      std::string got = played(stem(), kind, &why);
      EXPECT_EQ(got, c.plays.empty() ? "" : compiledBytes(c.plays, kind)) << kCompiledExts[kind];
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }
}

}  // namespace

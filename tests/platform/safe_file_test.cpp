// The file helper every writer and reader of the player's files goes
// through: links written through, modes kept, read-only files and
// non-files refused, nothing torn, no read that blocks or swallows memory.
#include "platform/safe_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the file helpers against real files, links and FIFOs in a temporary folder made for each
// test. A replacement is written to a temporary beside the target and then renamed over it, so the
// tests look at the target's content and mode and also count the folder's entries to find
// leftovers. Reading is checked against a small buffer and against things that are not regular
// files. The last test covers folders named after a process, which are swept once that process is
// gone.
class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/mirewade-safefile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  static void put(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string get(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Follows links, so for a link this is the mode of the file it names. The mask drops the file
  // type bits, and a file that cannot be examined gives 0.
  static mode_t modeOf(const std::string& file) {
    struct stat info;
    return stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }
  // Uses lstat, since stat would follow the link and report on its target.
  static bool isLink(const std::string& file) {
    struct stat info;
    return lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  }
  // Counts the top level only and skips names that start with a dot, which leaves out the folder's
  // own two entries. Temporaries are counted because their names begin with the target's name.
  int entries() const {
    int n = 0;
    if (DIR* d = opendir(dir_.c_str())) {
      while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
      closedir(d);
    }
    return n;
  }
  bool replace(const std::string& file, const std::string& text,
               const ReplaceOptions& options = ReplaceOptions()) {
    return replaceFile(file.c_str(), text.data(), text.size(), options);
  }

  std::string dir_;
};

TEST_F(SafeFileTest, ReplacingWritesThroughLinksAndKeepsTheMode) {
  put(path("real.ini"), "old");
  // 0600 differs from the 0644 expected of a new file below, so a replacement that lost the old
  // mode would show.
  chmod(path("real.ini").c_str(), 0600);
  // The target is a relative name, which counts from the link's own folder and not from the
  // current directory.
  ASSERT_EQ(symlink("real.ini", path("link.ini").c_str()), 0);
  ASSERT_TRUE(replace(path("link.ini"), "new"));
  EXPECT_TRUE(isLink(path("link.ini")));
  EXPECT_EQ(get(path("real.ini")), "new");
  EXPECT_EQ(modeOf(path("real.ini")), 0600u);
  EXPECT_EQ(entries(), 2) << "no temporary is left behind";

  // A dangling link is given the file it names, and stays a link.
  ASSERT_EQ(symlink("later.ini", path("dangling.ini").c_str()), 0);
  ASSERT_TRUE(replace(path("dangling.ini"), "made"));
  EXPECT_TRUE(isLink(path("dangling.ini")));
  EXPECT_EQ(get(path("later.ini")), "made");
  EXPECT_EQ(modeOf(path("later.ini")), 0644u);
}

TEST_F(SafeFileTest, NewFilesGetTheirFolders) {
  std::string deep = path("a/b/c/settings.ini");
  ASSERT_TRUE(replace(deep, "x = 1\n"));
  EXPECT_EQ(get(deep), "x = 1\n");
}

TEST_F(SafeFileTest, ReadOnlyFilesAndNonFilesAreRefusedAndLeftAlone) {
  put(path("locked.txt"), "keep");
  // A rename needs write permission on the folder, not on the file it replaces, so a read-only
  // target is protected only if replaceFile checks for it.
  chmod(path("locked.txt").c_str(), 0440);
  errno = 0;
  EXPECT_FALSE(replace(path("locked.txt"), "lost"));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(get(path("locked.txt")), "keep");
  EXPECT_EQ(modeOf(path("locked.txt")), 0440u);

  // A rename would put a regular file in the FIFO's place, and opening it for writing with no
  // reader could block, so it has to be refused by its type.
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0644), 0);
  EXPECT_FALSE(replace(path("pipe"), "data"));
  struct stat info;
  ASSERT_EQ(lstat(path("pipe").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "a FIFO at the target is never removed or replaced";
  EXPECT_EQ(entries(), 2);
}

TEST_F(SafeFileTest, AWriteStoppedBeforeTheRenameLeavesTheOldFileWhole) {
  put(path("save"), "before");
  ReplaceOptions crash;
  // Returning false stops the replacement after the temporary is written but before the rename,
  // and the temporary stays behind as it would after a crash.
  crash.beforeRename = [](const char*) { return false; };
  EXPECT_FALSE(replace(path("save"), "after", crash));
  EXPECT_EQ(get(path("save")), "before");
  EXPECT_EQ(entries(), 2) << "what a crash leaves: the old file and a temporary";
  removeLeftTemporaries(path("save").c_str());
  ASSERT_TRUE(replace(path("save"), "after"));
  EXPECT_EQ(get(path("save")), "after");
  EXPECT_EQ(entries(), 1);
}

TEST_F(SafeFileTest, LeftTemporariesOfOneFileAreSweptAndNothingElse) {
  put(path("dirt.txt"), "level");
  put(path("dirt.txt.tmp-a1B2c3"), "");
  put(path("dirt.txt.tmp-zzzzzz"), "");
  // A temporary's suffix has six characters after the dash and this one has five, so it stays.
  // With the level file and the other file's temporary that makes three entries.
  put(path("dirt.txt.tmp-short"), "");   // not one of ours
  put(path("tree.txt.tmp-a1B2c3"), "");  // another file's
  removeLeftTemporaries(path("dirt.txt").c_str());
  EXPECT_EQ(entries(), 3);
  EXPECT_EQ(access(path("dirt.txt.tmp-short").c_str(), F_OK), 0);
  EXPECT_EQ(access(path("tree.txt.tmp-a1B2c3").c_str(), F_OK), 0);
}

TEST_F(SafeFileTest, ReadingTakesOnlyRegularFilesUpToTheCap) {
  put(path("small"), "abc");
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", path("zero").c_str()), 0);
  // Four bytes hold the three of the small file but not the five of the big one, which must fail
  // with EFBIG instead of being cut short.
  char buffer[4];
  // Starts at a wrong value, so the length of 3 used below can only come from the call.
  size_t size = 99;

  EXPECT_TRUE(readRegularFile(path("small").c_str(), buffer, sizeof buffer, &size));
  EXPECT_EQ(std::string(buffer, size), "abc");

  put(path("big"), "abcde");
  errno = 0;
  EXPECT_FALSE(readRegularFile(path("big").c_str(), buffer, sizeof buffer, &size));
  EXPECT_EQ(errno, EFBIG);

  struct Case {
    const char* name;
    int error;
  } cases[] = {{"fifo", EINVAL}, {"zero", EINVAL}, {"missing", ENOENT}};
  for (const Case& c : cases) {
    // Opening a FIFO to read normally waits for a writer, and /dev/zero never ends, so the refusal
    // must come promptly and without reading.
    auto start = std::chrono::steady_clock::now();
    errno = 0;
    EXPECT_FALSE(readRegularFile(path(c.name).c_str(), buffer, sizeof buffer, &size)) << c.name;
    EXPECT_EQ(errno, c.error) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
  }
}

// A run's private folder names its process: a later run removes the folders
// of runs that were killed, with everything in them, and no other folder.
TEST_F(SafeFileTest, RunFoldersOfKilledRunsAreSweptAtTheNextStart) {
  // The child exits at once and is waited for, which gives a process id that was real but no
  // longer runs. Before the wait it would still exist as a zombie and could pass for alive.
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  struct Case {
    std::string name;
    bool swept;
  } cases[] = {
      {"mirewade-replay-" + std::to_string(gone) + "-abc123", true},
      {"mirewade-replay-" + std::to_string(getpid()) + "-def456", false},  // alive
      {"mirewade-replay-notapid", false},
      {"mirewade-playtest-" + std::to_string(gone) + "-abc123", false},  // another kind
  };
  for (const Case& c : cases) {
    ASSERT_EQ(mkdir(path(c.name).c_str(), 0700), 0);
    // Each folder gets a nested folder with a file in it, so removing it takes a recursive sweep.
    ASSERT_EQ(mkdir(path(c.name + "/worlds").c_str(), 0700), 0);
    put(path(c.name + "/worlds/any-name.txt"), "x");
  }
  put(path("kept.txt"), "mine");
  // This link sits in the folder to be swept and points outside it; the sweep must remove the link
  // without following it.
  ASSERT_EQ(symlink(path("kept.txt").c_str(), path(cases[0].name + "/link").c_str()), 0);
  // Points makeRunFolder, and the sweep it does, at the test's folder. The variable is unset
  // before the result is asserted, so a failure cannot leave it set for later tests.
  setenv("TMPDIR", dir_.c_str(), 1);
  std::filesystem::path made;
  bool ok = makeRunFolder("mirewade-replay", &made);
  unsetenv("TMPDIR");
  ASSERT_TRUE(ok);
  // rfind from position 0 gives 0 only when the path starts with this text, so it checks the
  // prefix and leaves the random ending open.
  EXPECT_EQ(made.string().rfind(path("mirewade-replay-" + std::to_string(getpid()) + "-"), 0),
            0u)
      << made;
  for (const Case& c : cases) {
    struct stat info;
    EXPECT_EQ(stat(path(c.name).c_str(), &info) != 0, c.swept) << c.name;
  }
  EXPECT_EQ(get(path("kept.txt")), "mine") << "a link's target is never removed";
  // The run's own folder goes whole, whatever it holds.
  put(made.string() + "/unexpected.bin", "x");
  ASSERT_EQ(mkdir((made / "deeper").c_str(), 0700), 0);
  removeRunFolder(made);
  struct stat info;
  EXPECT_NE(stat(made.c_str(), &info), 0);
}

}  // namespace

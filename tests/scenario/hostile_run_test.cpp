// The real binary where things go wrong around it: outputs that cannot be
// written, a stop signal mid-run, and input holding terminal escapes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/media_files.h"
#include "support/file_text.h"
#include "world/level.h"

extern char** environ;

namespace {

struct RunResult {
  int status = -1;
  std::string err;
};

class HostileRun : public ::testing::Test {
 protected:
  // prefix: shell commands and variables before the binary (ulimit, env);
  // the run is headless unless the prefix names a video driver. Stderr comes
  // back through a pipe, which no file size limit applies to.
  RunResult run(const std::string& args, const std::string& prefix = "") {
    bool windowed = prefix.find("SDL_VIDEODRIVER") != std::string::npos;
    std::string cmd = "(" + prefix + " exec " + MIREWADE_TEST_BINARY +
                      (windowed ? "" : " --headless") + " --data " + data.path() + " --save-dir " +
                      out.file("save") + " " + args + " 2>&1 >/dev/null)";
    RunResult result;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return result;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, p)) > 0;) result.err.append(chunk, n);
    int raw = pclose(p);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
  }
  std::string file(const std::string& name, const std::string& text) {
    std::string path = out.file(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  DataDir data{true};
  TempDir out;
};

}  // namespace

// Every output asked for that cannot be written is named on stderr and the
// run ends with status 2, never 0 with an empty or missing file.
TEST_F(HostileRun, OutputsThatCannotBeWrittenEndTheRunInError) {
  struct Case {
    const char* what;
    std::string args, prefix, message;
  };
  const std::string trace = out.file("t.jsonl");
  const std::string noRoom = "ulimit -f 0;";
  const std::string shot = out.file("shot.png");
  std::vector<Case> cases = {
      {"trace with no room", "--frames 5 --trace " + trace, noRoom,
       "could not write the trace " + trace + " (File too large)"},
      {"trace past the file size limit", "--frames 300 --trace " + trace, "ulimit -f 2;",
       "could not write the trace " + trace + " (File too large)"},
      {"screenshot with no room", "--frames 5 --screenshot 3:" + shot, noRoom,
       "could not save screenshot " + shot + " (File too large)"},
      {"screenshot in no directory", "--frames 5 --screenshot 3:" + out.file("none/a.png"), "",
       "could not save screenshot " + out.file("none/a.png") + " (No such file or directory)"},
      {"screenshot after the last pass", "--frames 5 --screenshot 9:" + out.file("late.png"), "",
       "screenshot " + out.file("late.png") + " of pass 9 not taken: the run ended after pass 5"},
      {"recording with no room", "--frames 5 --windowed --record " + out.file("run.txt"),
       noRoom + " export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy;",
       "could not write the recording " + out.file("run.txt") + " (File too large)"},
  };
  // A real full disk, where the machine has one to offer.
  struct stat full;
  if (stat("/dev/full", &full) == 0 && S_ISCHR(full.st_mode)) {
    cases.push_back({"trace on a full disk", "--frames 5 --trace /dev/full", "",
                     "could not write the trace /dev/full (No space left on device)"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult r = run(c.args, c.prefix);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("mirewade: " + c.message + "\n"), std::string::npos) << r.err;
  }
  // The same runs with somewhere to write succeed.
  RunResult good = run("--frames 5 --trace " + trace + " --screenshot 3:" + out.file("a.png"));
  EXPECT_EQ(good.status, 0) << good.err;
  std::string lines = slurp(trace);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 5);
  EXPECT_EQ(slurp(out.file("a.png")).substr(1, 3), "PNG");
  EXPECT_FALSE(std::ifstream(shot).good()) << "no empty picture left behind";
}

// A screenshot that cannot be written leaves whatever is at its path as it
// was (a device behind a link, a FIFO, a read-only picture): the run says
// so and ends in error, removing nothing it did not make.
TEST_F(HostileRun, AScreenshotThatCannotBeWrittenLeavesItsPathAlone) {
  std::string fifo = out.file("shot.fifo"), link = out.file("full.png"),
              readOnly = out.file("old.png");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/full", link.c_str()), 0);
  file("old.png", "an old picture");
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  struct Case {
    std::string path, message;
    mode_t type;
  } cases[] = {
      {fifo, "not a regular file", S_IFIFO},
      {link, "not a regular file", S_IFLNK},
      {readOnly, "Permission denied", S_IFREG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto start = std::chrono::steady_clock::now();
    RunResult r = run("--frames 5 --screenshot 3:" + c.path);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("could not save screenshot " + c.path + " (" + c.message + ")"),
              std::string::npos)
        << r.err;
    struct stat info;
    ASSERT_EQ(lstat(c.path.c_str(), &info), 0) << "the path is still there";
    EXPECT_EQ(info.st_mode & S_IFMT, c.type);
  }
  EXPECT_EQ(slurp(readOnly), "an old picture");
  EXPECT_NE(std::system(("ls -a '" + out.path + "' | grep -q tmp-").c_str()), 0);
}

// A level source or compiled level that is a FIFO or endless never blocks
// the run or eats its memory: one line names the file and the run goes on
// (the editor ends, the game plays an empty world).
// AddressSanitizer reserves terabytes of address space at start, so under it
// the run cannot have a memory limit; the time limit still catches a read
// that never ends.
#ifdef __SANITIZE_ADDRESS__
const char* const kMemoryLimit = "";
#else
const char* const kMemoryLimit = "ulimit -v 4000000;";
#endif

TEST_F(HostileRun, LevelFilesThatAreNoRegularFilesNeverHang) {
  std::string levels = out.file("levels");
  ASSERT_EQ(mkdir(levels.c_str(), 0755), 0);
  struct Case {
    const char* what;
    std::string path, args;
    bool fifo;
    int status;
  } cases[] = {
      {"editing a FIFO", out.file("fifo.txt"), "--edit " + out.file("fifo.txt"), true, 2},
      {"editing endless zeros", out.file("zero.txt"), "--edit " + out.file("zero.txt"), false, 2},
      {"a compiled FIFO", levels + "/dirt.mwl", "--levels " + levels + " --world 0 --frames 3",
       true, 0},
      {"compiled endless zeros", levels + "/dirt.mwp",
       "--levels " + levels + " --world 0 --frames 3", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(c.path.c_str());
    // A world is played only with a tile map: the booths file beside a real one.
    std::remove((levels + "/dirt.mwl").c_str());
    if (c.path == levels + "/dirt.mwp")
      ASSERT_EQ(
          std::system(("cp '" MIREWADE_BUILD_DATA_DIR "/dirt.mwl' '" + levels + "/'").c_str()), 0);
    if (c.fifo)
      ASSERT_EQ(mkfifo(c.path.c_str(), 0644), 0);
    else
      ASSERT_EQ(symlink("/dev/zero", c.path.c_str()), 0);
    auto start = std::chrono::steady_clock::now();
    RunResult r = run("--input " + file("wait.txt", "3\n") + " " + c.args, kMemoryLimit);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(r.status, c.status) << r.err;
    size_t named = 0;
    for (size_t at = 0; (at = r.err.find(c.path, at)) != std::string::npos; ++at) ++named;
    EXPECT_EQ(named, 1u) << r.err;
    EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
    std::remove(c.path.c_str());
  }
}

// A replay keeps the progress it began with in a private directory; a stop
// signal mid-run still removes it.
TEST_F(HostileRun, StopSignalsLeaveNoTemporaryDirectory) {
  std::string tmp = out.file("tmp");
  ASSERT_EQ(mkdir(tmp.c_str(), 0755), 0);
  // A floor to run along for as long as the run lasts.
  MapBuilder map(15, 400);
  map.fillRow(14, 2);
  std::string base = data.path() + "/" + worldFileName(0);
  writeBytes(base + ".mwl", map.bytes());
  writeBytes(base + ".mwp", markerBytes({}));
  writeBytes(base + ".mwe", placementBytes(64, 320, {}));
  std::string progress(108, '0');
  std::string script =
      file("replay.txt", "#@ world 0\n#@ progress " + progress + "\n1000000000 RIGHT\n");
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    std::string tmpEnv = "TMPDIR=" + tmp;
    std::vector<std::string> words = {MIREWADE_TEST_BINARY, "--headless", "--data",  data.path(),
                                      "--levels",           data.path(),  "--input", script,
                                      "--frames",           "2000000000"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<char*> envp = {tmpEnv.data(), nullptr};
    std::string audio = "SDL_AUDIODRIVER=dummy", video = "SDL_VIDEODRIVER=dummy";
    envp.insert(envp.begin(), {audio.data(), video.data()});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, out.file("stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Wait until the run has made its directory, and a little into play.
    auto start = std::chrono::steady_clock::now();
    bool made = false;
    while (!made && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      made = std::system(("ls '" + tmp + "' | grep -q mirewade-replay").c_str()) == 0;
    }
    EXPECT_TRUE(made) << slurp(out.file("stderr.txt"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_NE(std::system(("ls -A '" + tmp + "' | grep -q .").c_str()), 0)
        << "left in TMPDIR: " << slurp(out.file("stderr.txt"));
  }
}

// Input quoted in an error shows its control bytes escaped, so a shared
// script cannot retitle or clear the terminal of whoever runs it.
TEST_F(HostileRun, ControlBytesInQuotedInputAreEscaped) {
  struct Case {
    const char* what;
    std::string args;
    std::string shown;
  };
  std::string script = file("evil.txt", "5 RIGHT\n3 \x1b]0;owned\x07\x1b[2J\n");
  const Case cases[] = {
      {"input script", "--input " + script, "unknown input '\\x1B]0;owned\\x07\\x1B[2J'"},
      {"command line", "--world '\x1b[2J'", "bad value for --world: \\x1B[2J"},
      {"file name", "--frames 2 --trace '" + out.file("none/\x1b[2J.jsonl") + "'",
       "cannot write the trace " + out.file("none/\\x1B[2J.jsonl")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.err.find('\x07'), std::string::npos);
  }
}

// A headless run from a script is a test or a replay: without --save-dir it
// saves in a private folder it removes, never in the player's own saves.
TEST_F(HostileRun, ScriptedHeadlessRunKeepsOffThePlayersSaves) {
  std::string xdg = out.file("xdg"), tmp = out.file("tmp");
  ASSERT_EQ(mkdir(tmp.c_str(), 0755), 0);
  std::string script = file("wait.txt", "3\n");
  struct Case {
    std::string args;
    bool playersSaves;
  };
  for (const Case& c : {Case{"--input " + script, false}, Case{"--frames 3", true}}) {
    SCOPED_TRACE(c.args);
    std::string cmd = "env XDG_DATA_HOME='" + xdg + "' TMPDIR='" + tmp + "' " +
                      MIREWADE_TEST_BINARY + " --headless --data " + data.path() + " " + c.args +
                      " >/dev/null 2>&1";
    int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    EXPECT_EQ(std::ifstream(xdg + "/mirewade/data.mwv").good(), c.playersSaves);
    EXPECT_NE(std::system(("ls -A '" + tmp + "' | grep -q .").c_str()), 0) << "left in TMPDIR";
  }
}

// The real binary, run headless: exit statuses, the pass limit, the trace,
// the sound failure and byte-identical repeat runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/media_files.h"
#include "support/file_text.h"

namespace {

struct RunResult {
  // Stays -1 when the run did not exit by itself, for example when a signal killed it, so it
  // cannot pass for a real exit status.
  int status = -1;
  std::string err;
};

// googletest builds a new fixture for each test, so the data and output directories are set up
// afresh and a test may delete a file from its data.
class HeadlessRun : public ::testing::Test {
 protected:
  HeadlessRun() {
    // Title and pause pictures so screenshots have something to show.
    writeBytes(data.picture(157), bmpBytes(64, 32, [](int x, int y) -> uint32_t {
                 return (x / 8 + y / 8) % 2 ? 0x0000FF : 0x10C040 + x * 3;
               }));
    writeBytes(data.picture(178), bmpBytes(16, 16, [](int, int) { return 0xFFFF00u; }));
  }
  // env: variables set for the run; without it the run is headless.
  RunResult run(const std::string& args, const std::string& env = "") {
    // Each run truncates this file, so err holds the messages of that run alone.
    std::string errPath = out.file("stderr.txt");
    // A non-empty env also drops --headless, so a caller that sets variables gets the window path.
    std::string cmd = (env.empty() ? "" : "env " + env + " ") + MIREWADE_TEST_BINARY +
                      (env.empty() ? " --headless" : "") + " --data " + data.path() +
                      " --save-dir " + out.file("save") + " " + args + " >/dev/null 2>" + errPath;
    RunResult result;
    int raw = std::system(cmd.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.err = slurp(errPath);
    return result;
  }
  // Every call writes the same input.txt, replacing the script before it. The stream is a
  // temporary, closed at the end of its statement, so the text is on disk before a run reads it.
  std::string script(const std::string& text) {
    std::string path = out.file("input.txt");
    std::ofstream(path) << text;
    return path;
  }

  DataDir data{true};
  TempDir out;
};

TEST_F(HeadlessRun, FramesEndTheRunWithStatusZeroAfterThatPass) {
  RunResult r = run("--frames 5 --trace " + out.file("t.jsonl"));
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream lines(slurp(out.file("t.jsonl")));
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    // rfind from position 0 can match only at the start of the line, so this checks the prefix and
    // that passes are numbered 1, 2, 3 without a gap.
    EXPECT_EQ(line.rfind("{\"pass\":" + std::to_string(count) + ",\"mode\":", 0), 0u) << line;
    EXPECT_EQ(line.back(), '}');
  }
  EXPECT_EQ(count, 5);
}

TEST_F(HeadlessRun, MissingWaveShowsTheMessageAndEndsNonZero) {
  // The wave has to go before the run starts, as it is the load that must fail.
  std::remove(data.sound(226).c_str());
  RunResult r = run("--frames 100 --trace " + out.file("t.jsonl"));
  EXPECT_EQ(r.status, 18);
  EXPECT_NE(r.err.find("Could not load wave file."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("sounds/226.wav"), std::string::npos) << r.err;
  EXPECT_EQ(slurp(out.file("t.jsonl")), "");  // the quit is taken in the first pass
}

TEST_F(HeadlessRun, TwoRunsWithTheSameInputsAreByteIdentical) {
  // The script covers 115 of the 150 passes. Pass 60 falls in the 30 idle passes after ESC (44 to
  // 73), where the screenshot is taken.
  std::string input =
      script("10\n2 DOWN\n3\n2 ENTER\n20\n1 UP B0 JX=200\n5 ESC\n30\n2 ENTER\n40 RIGHT SPACE\n");
  std::string traces[2], shots[2];
  for (int i = 0; i < 2; ++i) {
    std::string trace = out.file("t" + std::to_string(i) + ".jsonl");
    std::string shot = out.file("s" + std::to_string(i) + ".png");
    RunResult r =
        run("--frames 150 --input " + input + " --trace " + trace + " --screenshot 60:" + shot);
    ASSERT_EQ(r.status, 0) << r.err;
    traces[i] = slurp(trace);
    shots[i] = slurp(shot);
  }
  // Two missing outputs would compare equal, so both must hold something first.
  EXPECT_FALSE(traces[0].empty());
  EXPECT_FALSE(shots[0].empty());
  EXPECT_TRUE(traces[0] == traces[1]);
  EXPECT_TRUE(shots[0] == shots[1]);
}

TEST_F(HeadlessRun, BadCommandLinesAndScriptsFailClearly) {
  // The bad word is on the second line, and the message must name that line.
  RunResult r = run("--frames 1 --input " + script("5 UP\n1 JUMP\n"));
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("input.txt:2: unknown input 'JUMP'"), std::string::npos) << r.err;
  r = run("--frames 1 --bogus");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--bogus"), std::string::npos);
  EXPECT_NE(r.err.find("usage:"), std::string::npos);
}

TEST_F(HeadlessRun, TitleQuitItemEndsTheRunWithStatusZero) {
  // The cursor starts on the second item; two steps down is Quit.
  std::string input = script("5\n1 DOWN\n10\n1 DOWN\n10\n1 ENTER\n");
  RunResult r = run("--frames 500 --input " + input + " --trace " + out.file("t.jsonl"));
  EXPECT_EQ(r.status, 0) << r.err;
  std::string trace = slurp(out.file("t.jsonl"));
  // The script lasts 5 + 1 + 10 + 1 + 10 + 1 = 28 passes, with ENTER in the last. The comma in the
  // key keeps 29 from matching 290.
  EXPECT_EQ(trace.find("\"pass\":29,"), std::string::npos);  // quit taken in the next pass
  EXPECT_NE(trace.find("\"pass\":28,"), std::string::npos);
}

TEST_F(HeadlessRun, WindowRunWithoutAudioDeviceIsSilentAndSaysSoOnce) {
  RunResult r = run("--frames 3", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=nosuchdriver");
  EXPECT_EQ(r.status, 0) << r.err;
  size_t first = r.err.find("no audio device");
  ASSERT_NE(first, std::string::npos) << r.err;
  // Searching on from just after the first match proves the message came once.
  EXPECT_EQ(r.err.find("no audio device", first + 1), std::string::npos);
}

TEST(Binary, HelpAndVersion) {
  EXPECT_EQ(std::system((std::string(MIREWADE_TEST_BINARY) + " --help >/dev/null").c_str()), 0);
  std::string cmd = std::string(MIREWADE_TEST_BINARY) + " --version";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  // Must hold the whole version line: fgets stops at the newline or when the buffer is full, and
  // the comparison below includes the newline.
  char buffer[64] = {};
  ASSERT_NE(std::fgets(buffer, sizeof buffer, p), nullptr);
  EXPECT_EQ(pclose(p), 0);
  EXPECT_EQ(std::string(buffer), std::string("mirewade ") + MIREWADE_VERSION + "\n");
}

}  // namespace

// With no --frames and no recorded length a headless run stops when its
// script does, rather than running on with nobody to press a key.
TEST_F(HeadlessRun, ScriptEndEndsAHeadlessRunWithoutFrames) {
  struct Case {
    std::string text, extra;
    int passes;
  };
  // The first script runs 3 + 2 passes and its comment adds none. In the others an explicit length
  // outlasts the script: --frames gives 8 after 3 scripted passes, the recorded length 6 after 2.
  for (const Case& c : {Case{"3 RIGHT\n2\n# nothing after\n", "", 5},
                        Case{"3 RIGHT\n", "--frames 8", 8}, Case{"#@ passes 6\n2 UP\n", "", 6}}) {
    SCOPED_TRACE(c.text + c.extra);
    RunResult r =
        run("--input " + script(c.text) + " " + c.extra + " --trace " + out.file("t.jsonl"));
    EXPECT_EQ(r.status, 0) << r.err;
    std::string trace = slurp(out.file("t.jsonl"));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), c.passes);
  }
}

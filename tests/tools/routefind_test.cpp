// The replay finder on a small world built here: it must find a way over a
// pit, a step and through a gate (Z) to the door, and the script it writes
// must take the real game out of the world when played headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/level_files.h"

namespace {

const char* const kSource = R"(world dirt
cell . 0
cell # 2
cell = 5
cell T 28
cell I 32
cell L 36
cell D 3
cell E 3
mark S 0
map
=...................................=
=...................................=
=...................................=
=...................................=
=...................................=
=...................................=
=...................................=
=...................................=
=...................................=
=...................................=
=...................................=
=..........................T........=
=S.........................I.......D=
=..........###.............L.......E=
=###############..##################=
================..===================
end
start @S
)";

int run(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()); }

// Compiles the small world (with extra source lines) into dir, with the tree
// world its door leads into.
void buildWorld(const TempDir& dir, const std::string& extra = "") {
  std::ofstream(dir.file("dirt.txt")) << kSource << extra;
  for (const char* ext : {".mwl", ".mwp", ".mwe"}) {
    std::filesystem::copy_file(std::string(MIREWADE_DATA_DIR) + "/tree" + ext,
                               dir.file(std::string("tree") + ext));
  }
  ASSERT_EQ(run(std::string(MIREWADE_LEVELC) + " --out '" + dir.path + "' '" +
                dir.file("dirt.txt") + "'"),
            0);
}

// Finds a script with routefind's extra options and plays it; the trace lines.
std::vector<std::string> findAndPlay(const TempDir& dir, const std::string& options) {
  const std::string script = dir.file("out.replay");
  std::vector<std::string> lines;
  if (run(std::string(MIREWADE_ROUTEFIND) + " --data '" + MIREWADE_DATA_DIR + "' --levels '" +
          dir.path + "' --world 0 --no-hits " + options + " --out '" + script + "'") != 0)
    return lines;
  const std::string trace = dir.file("trace.jsonl");
  run(std::string(MIREWADE_TEST_BINARY) + " --headless --world 0 --data '" + MIREWADE_DATA_DIR +
      "' --levels '" + dir.path + "' --save-dir '" + dir.path + "' --input '" + script +
      "' --trace '" + trace + "' --frames 3000");
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool anyLineHas(const std::vector<std::string>& lines, const char* text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(RouteFind, FindsAWayOutThatTheGameFollows) {
  TempDir dir;
  buildWorld(dir);
  const std::vector<std::string> trace = findAndPlay(dir, "");
  ASSERT_FALSE(trace.empty()) << "no script found or played";
  EXPECT_TRUE(anyLineHas(trace, "\"world\":1,"))
      << "the found script does not take the game through the door";
}

// A world's replay is a first-timer's way, so with --no-secrets the search
// keeps out of a secret area on the floor it would otherwise walk through
// (one column wide: a hop clears it).
TEST(RouteFind, KeepsOutOfSecretAreasWhenAsked) {
  for (bool keepOut : {false, true}) {
    SCOPED_TRACE(keepOut ? "--no-secrets" : "secrets allowed");
    TempDir dir;
    buildWorld(dir, "secret on-the-floor 22 12 1 2\n");
    const std::vector<std::string> trace = findAndPlay(dir, keepOut ? "--no-secrets" : "");
    ASSERT_FALSE(trace.empty()) << "no script found or played";
    EXPECT_TRUE(anyLineHas(trace, "\"world\":1,")) << "not through the door";
    EXPECT_EQ(anyLineHas(trace, "\"secrets\":1"), !keepOut);
  }
}

}  // namespace

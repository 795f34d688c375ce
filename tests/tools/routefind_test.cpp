// The replay finder on a small world built here: it must find a way over a
// pit, a step and through a gate (Z) to the door, and the script it writes
// must take the real game out of the world when played headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

TEST(RouteFind, FindsAWayOutThatTheGameFollows) {
  TempDir dir;
  std::ofstream(dir.file("dirt.txt")) << kSource;
  // The door leads into the tree world, which must be there to be entered.
  for (const char* ext : {".mwl", ".mwp", ".mwe"}) {
    std::filesystem::copy_file(std::string(MIREWADE_DATA_DIR) + "/tree" + ext,
                               dir.file(std::string("tree") + ext));
  }
  ASSERT_EQ(run(std::string(MIREWADE_LEVELC) + " --out '" + dir.path + "' '" +
                dir.file("dirt.txt") + "'"),
            0);
  const std::string script = dir.file("out.replay");
  ASSERT_EQ(run(std::string(MIREWADE_ROUTEFIND) + " --data '" + MIREWADE_DATA_DIR + "' --levels '" +
                dir.path + "' --world 0 --no-hits --out '" + script + "'"),
            0);
  const std::string trace = dir.file("trace.jsonl");
  ASSERT_EQ(run(std::string(MIREWADE_TEST_BINARY) + " --headless --world 0 --data '" +
                MIREWADE_DATA_DIR + "' --levels '" + dir.path + "' --save-dir '" + dir.path +
                "' --input '" + script + "' --trace '" + trace + "' --frames 3000"),
            0);
  std::ifstream in(trace);
  bool left = false;
  for (std::string line; std::getline(in, line) && !left;) {
    left = line.find("\"world\":1,") != std::string::npos;
  }
  EXPECT_TRUE(left) << "the found script does not take the game through the door";
}

}  // namespace

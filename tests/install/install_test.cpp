// make install's layout, checked on a real install into a temporary prefix:
// the files where desktops look for them, the validators' verdicts, the
// installed game finding its data beside itself and saving under the XDG data
// directory, and make uninstall taking every file away again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "install/temporary_install.h"
#include "support/file_text.h"
#include "support/level_files.h"

namespace {

int run(const std::string& command) { return runCommand(command); }

bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

bool have(const char* tool) { return run(std::string("command -v ") + tool + " >/dev/null") == 0; }

uint32_t bigEndian(const std::string& bytes, size_t at) {
  return (static_cast<uint8_t>(bytes[at]) << 24) | (static_cast<uint8_t>(bytes[at + 1]) << 16) |
         (static_cast<uint8_t>(bytes[at + 2]) << 8) | static_cast<uint8_t>(bytes[at + 3]);
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix = dir.file("prefix");
    // The manifest of this install, where make uninstall looks for it.
    ASSERT_EQ(run("mkdir -p '" + dir.file("build") + "'"), 0);
    ASSERT_TRUE(
        installInto(prefix, dir.file("build/install_manifest.txt"), dir.file("install.log")))
        << slurp(dir.file("install.log"));
  }
  std::string at(const std::string& relative) const { return prefix + "/" + relative; }

  TempDir dir;
  std::string prefix;
};

TEST_F(Installed, FilesWhereDesktopsLookForThem) {
  for (const char* path :
       {"bin/mirewade", "share/mirewade/pictures/157.bmp", "share/mirewade/sounds/223.wav",
        "share/mirewade/music/179.mid", "share/mirewade/dirt.mwl", "share/mirewade/store.mwe",
        "share/applications/mirewade.desktop", "share/icons/hicolor/256x256/apps/mirewade.png",
        "share/metainfo/io.github.mirewade.Mirewade.metainfo.xml", "share/man/man6/mirewade.6"}) {
    EXPECT_TRUE(exists(at(path))) << path;
  }
  EXPECT_FALSE(exists(at("share/mirewade/.assets-stamp")));  // build bookkeeping stays behind

  std::string icon = slurp(at("share/icons/hicolor/256x256/apps/mirewade.png"));
  ASSERT_GT(icon.size(), 33u);
  EXPECT_EQ(icon.substr(1, 3), "PNG");
  EXPECT_EQ(bigEndian(icon, 16), 256u);
  EXPECT_EQ(bigEndian(icon, 20), 256u);
  EXPECT_EQ(icon[25], 6);  // colour type 6: RGBA

  std::string desktop = slurp(at("share/applications/mirewade.desktop"));
  EXPECT_NE(desktop.find("\nExec=mirewade\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nIcon=mirewade\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nCategories=Game;ArcadeGame;\n"), std::string::npos) << desktop;
  std::string metainfo = slurp(at("share/metainfo/io.github.mirewade.Mirewade.metainfo.xml"));
  EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">mirewade.desktop</launchable>"),
            std::string::npos);
  EXPECT_NE(metainfo.find("<screenshot type=\"default\">"), std::string::npos);
}

TEST_F(Installed, ValidatorsAcceptTheDesktopEntryAndTheMetainfo) {
  if (!have("desktop-file-validate") || !have("appstreamcli")) {
    GTEST_SKIP() << "desktop-file-validate or appstreamcli missing (scripts/install-deps)";
  }
  std::string log = dir.file("validate.log");
  EXPECT_EQ(run("desktop-file-validate '" + at("share/applications/mirewade.desktop") + "' >" +
                log + " 2>&1"),
            0)
      << slurp(log);
  EXPECT_EQ(
      run("appstreamcli validate --no-net '" +
          at("share/metainfo/io.github.mirewade.Mirewade.metainfo.xml") + "' >" + log + " 2>&1"),
      0)
      << slurp(log);
}

TEST_F(Installed, ManualPageRendersWithoutWarnings) {
  if (!have("man")) GTEST_SKIP() << "man missing (scripts/install-deps)";
  std::string page = dir.file("page.txt"), log = dir.file("man.log");
  ASSERT_EQ(run("MANWIDTH=80 man --warnings -l '" + at("share/man/man6/mirewade.6") + "' >" + page +
                " 2>" + log),
            0)
      << slurp(log);
  EXPECT_EQ(slurp(log), "");  // groff's warnings: a broken macro, a line that cannot be set
  std::string text = slurp(page);
  for (const char* section : {"OPTIONS", "KEYS", "FILES", "ENVIRONMENT", "EXIT STATUS"}) {
    EXPECT_NE(text.find(std::string("\n") + section + "\n"), std::string::npos) << section;
  }
}

TEST_F(Installed, GameFindsItsDataBesideItselfAndSavesUnderXdgData) {
  // Started from elsewhere with no --data: the data comes from ../share/mirewade.
  std::string xdg = dir.file("xdg"), trace = dir.file("run.jsonl");
  std::string log = dir.file("run.log");
  ASSERT_EQ(run("cd / && env XDG_DATA_HOME='" + xdg + "' '" + at("bin/mirewade") +
                "' --headless --world 0 --frames 3 --trace '" + trace + "' >" + log + " 2>&1"),
            0)
      << slurp(log);
  EXPECT_EQ(slurp(log), "");  // no missing picture, sound or level reported
  // The real dirt map was read: a missing one leaves a one-screen world that cannot scroll.
  std::string first = slurp(trace);
  auto field = [&](const std::string& name) {
    size_t pos = first.find("\"" + name + "\":");
    return pos == std::string::npos ? -1 : std::atoi(first.c_str() + pos + name.size() + 3);
  };
  EXPECT_EQ(field("world"), 0);
  EXPECT_GT(field("scrollY"), 0);  // the start sits low in a map taller than the screen
  EXPECT_GT(field("maxScrollX"), 0);
  EXPECT_EQ(slurp(xdg + "/mirewade/data.mwv").size(), 54u);  // the front end made the file

  // And it is the installed copy that is read: take a level file away from it.
  ASSERT_EQ(std::remove(at("share/mirewade/dirt.mwe").c_str()), 0);
  run("cd / && env XDG_DATA_HOME='" + xdg + "' '" + at("bin/mirewade") +
      "' --headless --world 0 --frames 1 >" + log + " 2>&1");
  std::string report = slurp(log);
  EXPECT_NE(report.find(prefix + "/bin/../share/mirewade/dirt.mwe"), std::string::npos) << report;
}

TEST_F(Installed, UninstallRemovesEveryInstalledFile) {
  std::string log = dir.file("uninstall.log");
  ASSERT_EQ(run(std::string("make -s -C '") + MIREWADE_SOURCE_DIR + "' uninstall BUILD='" +
                dir.file("build") + "' >" + log + " 2>&1"),
            0)
      << slurp(log);
  EXPECT_FALSE(exists(at("bin/mirewade")));
  EXPECT_FALSE(exists(at("share/mirewade")));  // emptied directories go too
  EXPECT_FALSE(exists(at("share/applications/mirewade.desktop")));
  EXPECT_FALSE(exists(at("share/icons/hicolor/256x256/apps/mirewade.png")));
  EXPECT_FALSE(exists(at("share/metainfo/io.github.mirewade.Mirewade.metainfo.xml")));
  EXPECT_FALSE(exists(at("share/man/man6/mirewade.6")));
}

}  // namespace

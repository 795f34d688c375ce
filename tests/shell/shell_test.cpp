// Focus and destroy handling and the display toggle of the shell, and the
// worlds page's sharing where files go through the page (the browser).
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/renderer.h"
#include "settings/settings_screen.h"
#include "shell/headless_system.h"
#include "support/fakes.h"
#include "support/file_text.h"
#include "support/level_files.h"

namespace {

class WindowLog : public HeadlessSystem {
 public:
  int shown = 0, hidden = 0;
  std::vector<bool> cursor;
  void showWindow() override { ++shown; }
  void hideWindow() override { ++hidden; }
  void showCursor(bool visible) override { cursor.push_back(visible); }
};

class DeviceLog : public NullDevice {
 public:
  std::vector<int32_t> createdWith;
  bool createDevice(int32_t windowed) override {
    createdWith.push_back(windowed);
    return true;
  }
};

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    ShellParts parts;
    parts.system = &system;
    parts.renderHost = &host;
    parts.device = &device;
    shell = new Shell(parts);
    host.takeWindow(&device);
    host.renderer.initDevice(0);
  }
  ~ShellTest() override { delete shell; }
  void focus() { shell->handleMessage({ShellMessageKind::SetFocus, 0}); }

  WindowLog system;
  DeviceLog device;
  RenderHost host;
  Shell* shell;
};

TEST_F(ShellTest, FirstFocusInFullScreenIsSwallowed) {
  focus();
  EXPECT_EQ(shell->firstFocus, 0);
  EXPECT_EQ(shell->windowed, 0);
  EXPECT_EQ(device.createdWith.size(), 1u);  // no toggle
  focus();                                   // came back after switching away: window mode
  EXPECT_EQ(shell->windowed, 1);
  EXPECT_EQ(device.createdWith.back(), 1);
  EXPECT_EQ(system.hidden, 1);
  EXPECT_EQ(system.shown, 1);
  ASSERT_FALSE(system.cursor.empty());
  EXPECT_TRUE(system.cursor.back());
  focus();  // in window mode focus does nothing
  EXPECT_EQ(shell->windowed, 1);
  EXPECT_EQ(device.createdWith.size(), 2u);
}

TEST_F(ShellTest, ToggleTwiceReturnsWithEverySlot) {
  host.renderer.loadTexture(157, 1024, 512);
  host.renderer.loadTexture(178, 256, 256);
  shell->toggleDisplayMode();
  EXPECT_EQ(shell->windowed, 1);
  shell->toggleDisplayMode();
  EXPECT_EQ(shell->windowed, 0);
  EXPECT_EQ(device.createdWith, (std::vector<int32_t>{0, 1, 0}));
  EXPECT_FALSE(system.cursor.back());
  EXPECT_EQ(host.renderer.textureCount, 2);
  ASSERT_EQ(device.loads.size(), 6u);
  EXPECT_EQ(device.loads[5].slot, 1);
  EXPECT_EQ(device.loads[5].pictureId, 178);
  EXPECT_EQ(host.renderer.loadTexture(178, 256, 256), 1);
}

TEST_F(ShellTest, GameLogicReachesTheToggleThroughSystem) {
  System& forGame = system;
  forGame.toggleDisplayMode();
  EXPECT_EQ(shell->windowed, 1);
}

TEST_F(ShellTest, DestroyPostsQuitZeroAndTheFirstQuitCodeStands) {
  shell->handleMessage({ShellMessageKind::Destroy, 0});
  system.postQuit(18);
  ShellMessage message;
  ASSERT_TRUE(system.nextMessage(&message));
  EXPECT_EQ(message.kind, ShellMessageKind::Quit);
  EXPECT_EQ(message.exitCode, 0);
}

TEST_F(ShellTest, FullScreenKeyTogglesBothWaysLikeTab) {
  shell->handleMessage({ShellMessageKind::ToggleDisplay, 0});
  EXPECT_EQ(shell->windowed, 1);
  EXPECT_EQ(device.createdWith.back(), 1);
  shell->handleMessage({ShellMessageKind::ToggleDisplay, 0});
  EXPECT_EQ(shell->windowed, 0);
  EXPECT_EQ(device.createdWith.back(), 0);
  EXPECT_EQ(system.quitPosted, 0);
}

TEST_F(ShellTest, PaintAndOtherMessagesChangeNothing) {
  shell->handleMessage({ShellMessageKind::Paint, 0});
  shell->handleMessage({ShellMessageKind::Other, 0});
  EXPECT_EQ(shell->windowed, 0);
  EXPECT_EQ(shell->firstFocus, 1);
  EXPECT_EQ(system.quitPosted, 0);
}

// A platform whose files go through the page: it notes what it was asked.
class PageLog : public HeadlessSystem {
 public:
  std::vector<std::string> names, texts, offeredPaths;
  int picks = 0;
  bool filesThroughPage() const override { return true; }
  void offerDownload(const char* path, const char* name) override {
    offeredPaths.push_back(path);
    names.push_back(name);
    texts.push_back(slurp(path));
  }
  void pickFile() override { ++picks; }
};

// In the browser the player reaches no folder of ours: each export is a
// download of the source under the world's own name, with nothing left
// behind; "take one in" opens the page's picker, and the file picked is
// taken in as a dropped one.
TEST(ShellInTheBrowser, ExportsAreDownloadsAndAPickedFileIsTakenIn) {
  namespace fs = std::filesystem;
  TempDir dir;
  const std::string source =
      slurp(std::string(MIREWADE_SOURCE_DIR) + "/levels/dirt.txt") + "# mine\n";
  fs::create_directories(dir.file("worlds"));
  std::ofstream(dir.file("worlds/dirt.txt"), std::ios::binary) << source;
  PageLog system;
  system.paths.saveDir = dir.path;
  NullDevice device;
  RenderHost host;
  SettingsScreen settings;
  ShellParts parts;
  parts.system = &system;
  parts.renderHost = &host;
  parts.device = &device;
  parts.settings = &settings;
  Shell shell(parts);

  for (int i = 0; i < 2; ++i) {
    settings.exportRequested = 1;
    shell.exportFromPage();
    EXPECT_EQ(settings.exportRequested, 0);
  }
  EXPECT_EQ(system.names, (std::vector<std::string>{"dirt.txt", "dirt.txt"})) << "never dirt-2.txt";
  for (size_t i = 0; i < system.texts.size(); ++i) {
    EXPECT_EQ(system.texts[i], source);
    EXPECT_FALSE(fs::exists(system.offeredPaths[i])) << "the copy is gone once handed over";
  }
  EXPECT_FALSE(fs::exists(dir.file("exports"))) << "no exports folder in the browser's storage";

  settings.importRequested = 1;
  shell.importFromPage();
  EXPECT_EQ(system.picks, 1);
  EXPECT_EQ(settings.importRequested, 0);
  fs::remove_all(dir.file("worlds"));
  fs::create_directories(dir.file("picked"));
  std::ofstream(dir.file("picked/dirt.txt"), std::ios::binary) << system.texts[0];
  ShellMessage picked;
  picked.kind = ShellMessageKind::DropFile;
  std::snprintf(picked.path, sizeof picked.path, "%s", dir.file("picked/dirt.txt").c_str());
  shell.handleMessage(picked);
  EXPECT_EQ(slurp(dir.file("worlds/dirt.txt")), source);
}

TEST(HeadlessClock, ReadsInsideAPassAdvanceAndPassesTake30Ms) {
  HeadlessSystem clock;
  uint32_t start = clock.ticks();
  EXPECT_EQ(clock.ticks(), start + 1);
  uint32_t next = clock.waitFrame(start, 30);
  EXPECT_EQ(next, start + 30);
  clock.now += 100;  // a blocking wait read the clock a hundred times
  next = clock.waitFrame(next, 30);
  EXPECT_EQ(next, start + 130);
  // The settings screen's passes take no virtual time: music lengths and the
  // game's waits find none gone by when play resumes.
  for (int pass = 0; pass < 50; ++pass) EXPECT_EQ(clock.waitStill(next, 30), next);
  EXPECT_EQ(clock.now, start + 130);
  EXPECT_EQ(clock.waitFrame(next, 30), next + 30);
}

}  // namespace

// The installed game on a real X desktop (Xvfb with openbox): started by its
// desktop entry's command and played through the title menu with xdotool key
// presses, closed with the window manager's close key from full screen; and a
// window that opens at twice 640x480 on a 1280x1024 desktop, goes full screen
// and back with F11, and keeps its picture 4:3 when resized. Skipped where xvfb-run, xdotool,
// openbox or ImageMagick's import are missing. tests/install/desktop_session.sh drives each
// session. A third session puts the game under a player's load: full screen
// on the title, a flood of mouse moves before the close key, a loading picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "install/temporary_install.h"
#include "support/file_text.h"
#include "support/level_files.h"

namespace {

int run(const std::string& command) { return runCommand(command); }

// A screenshot as 32-bit ARGB pixels; null if it cannot be read.
SDL_Surface* loadShot(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return nullptr;
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return shot;
}

int field(const std::string& line, const std::string& name) {
  size_t at = line.find("\"" + name + "\":");
  return at == std::string::npos ? -99999 : std::atoi(line.c_str() + at + name.size() + 3);
}

class DesktopSession : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* tool : {"xvfb-run", "xdotool", "openbox", "import"}) {
      if (run(std::string("command -v ") + tool + " >/dev/null") != 0) missing = tool;
    }
    if (missing != nullptr) return;
    installRoot = new TempDir;
    installed = installInto(installRoot->file("prefix"), installRoot->file("manifest"),
                            installRoot->file("install.log"));
  }
  static void TearDownTestSuite() {
    delete installRoot;
    installRoot = nullptr;
  }
  void SetUp() override {
    if (missing != nullptr) GTEST_SKIP() << missing << " is missing (scripts/install-deps)";
    ASSERT_TRUE(installed);
  }
  void session(const char* mode) {
    std::string command = std::string("xvfb-run -a -s '-screen 0 1280x1024x24' '") +
                          MIREWADE_SOURCE_DIR + "/tests/install/desktop_session.sh' " + mode +
                          " '" + installRoot->file("prefix") + "' '" + out.path + "'";
    ASSERT_EQ(run(command), 0) << command;
  }

  static inline const char* missing = nullptr;
  static inline bool installed = false;
  static inline TempDir* installRoot = nullptr;
  TempDir out;
};

TEST_F(DesktopSession, DesktopEntryStartsTheGameKeysLeadIntoPlayCloseQuits) {
  session("play");
  EXPECT_EQ(slurp(out.file("status")), "0\n") << slurp(out.file("game.log"));
  std::vector<std::string> trace;
  std::ifstream in(out.file("play.jsonl"));
  for (std::string line; std::getline(in, line);) trace.push_back(line);
  ASSERT_FALSE(trace.empty()) << slurp(out.file("game.log"));
  // Title, then the slot screen, the new-game pictures and world 0 in play.
  size_t slots = 0, play = 0;
  for (size_t i = 0; i < trace.size(); ++i) {
    if (slots == 0 && field(trace[i], "mode") == 3) slots = i;
    if (play == 0 && field(trace[i], "mode") == 0) play = i;
  }
  EXPECT_EQ(field(trace.front(), "mode"), 1);
  ASSERT_GT(slots, 0u) << "Enter on the title never reached the slot screen";
  ASSERT_GT(play, slots) << "the new game never started";
  EXPECT_EQ(field(trace[play], "world"), 0);
  // Right held in play moved the player on.
  int start = field(trace[play], "x") + field(trace[play], "scrollX");
  int end = field(trace.back(), "x") + field(trace.back(), "scrollX");
  EXPECT_GT(end, start + 64);
  EXPECT_EQ(field(trace.back(), "mode"), 0);
}

TEST_F(DesktopSession, WindowOpensAtTwiceTheSizeTogglesWithF11AndResizesLetterboxed) {
  session("resize");
  EXPECT_EQ(slurp(out.file("status")), "0\n") << slurp(out.file("game.log"));
  EXPECT_NE(slurp(out.file("geometry")).find("Geometry: 1280x960"), std::string::npos)
      << slurp(out.file("geometry"));
  // Placed on the desktop whole (a frame's pixel of slack at the sides).
  std::string placement = slurp(out.file("placement"));
  if (!placement.empty()) {
    int x = -1, y = -1;
    size_t atX = placement.find("Absolute upper-left X:"),
           atY = placement.find("Absolute upper-left Y:");
    ASSERT_NE(atX, std::string::npos) << placement;
    ASSERT_NE(atY, std::string::npos) << placement;
    std::sscanf(placement.c_str() + atX, "Absolute upper-left X: %d", &x);
    std::sscanf(placement.c_str() + atY, "Absolute upper-left Y: %d", &y);
    EXPECT_GE(x, 0) << placement;
    EXPECT_GE(y, 0) << placement;
    EXPECT_LE(x + 1280, 1282) << placement;
    EXPECT_LE(y + 960, 1024) << placement;
  }
  // F11 covers the whole desktop, and F11 again brings the same window back.
  EXPECT_NE(slurp(out.file("geometry-full-screen")).find("Geometry: 1280x1024"), std::string::npos)
      << slurp(out.file("geometry-full-screen"));
  EXPECT_NE(slurp(out.file("geometry-window-again")).find("Geometry: 1280x960"), std::string::npos)
      << slurp(out.file("geometry-window-again"));
  ASSERT_NE(slurp(out.file("geometry-resized")).find("Geometry: 1000x500"), std::string::npos)
      << slurp(out.file("geometry-resized"));

  // The title picture in a 1000x500 window: 500 high, so 666 or 667 wide,
  // centred between black bars.
  SDL_Surface* shot = loadShot(out.file("resized.png"));
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  ASSERT_EQ(shot->w, 1000);
  ASSERT_EQ(shot->h, 500);
  auto columnHasPicture = [&](int x) {
    for (int y = 0; y < shot->h; ++y) {
      uint32_t pixel = static_cast<uint32_t*>(shot->pixels)[y * shot->pitch / 4 + x];
      if ((pixel & 0xFFFFFF) != 0) return true;
    }
    return false;
  };
  int left = 0, right = shot->w - 1;
  while (left < shot->w && !columnHasPicture(left)) ++left;
  while (right >= 0 && !columnHasPicture(right)) --right;
  SDL_FreeSurface(shot);
  int width = right - left + 1;
  EXPECT_NEAR(width, 500 * 4 / 3, 2);
  EXPECT_NEAR(left, (1000 - width) / 2, 2);
}

// At a size that is no whole multiple of the game's, the picture is the
// game's own scaled as one: every window pixel shows one of the 3x3 game
// pixels around where it maps (rounding moves edges by one), so no line of
// background shows between tiles.
TEST_F(DesktopSession, AWindowOfAnySizeShowsNoSeamsBetweenTiles) {
  session("seams");
  EXPECT_EQ(slurp(out.file("status")), "0\n") << slurp(out.file("game.log"));
  SDL_Surface* shot = loadShot(out.file("scaled.png"));
  SDL_Surface* reference = loadShot(out.file("reference.png"));
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  ASSERT_NE(reference, nullptr) << IMG_GetError();
  ASSERT_EQ(reference->w, 640);
  auto at = [](SDL_Surface* s, int x, int y) {
    return static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF;
  };
  double scale = std::min(shot->w / 640.0, shot->h / 480.0);
  ASSERT_GT(scale, 1.5) << shot->w << "x" << shot->h;
  ASSERT_NE(scale, static_cast<int>(scale));
  int left = static_cast<int>((shot->w - 640 * scale) / 2),
      top = static_cast<int>((shot->h - 480 * scale) / 2);
  long strays = 0, pixels = 0;
  for (int y = top + 2; y < top + 480 * scale - 2; ++y) {
    for (int x = left + 2; x < left + 640 * scale - 2; ++x) {
      int gx = static_cast<int>((x - left) / scale), gy = static_cast<int>((y - top) / scale);
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          int rx = std::clamp(gx + dx, 0, 639), ry = std::clamp(gy + dy, 0, 479);
          found = at(shot, x, y) == at(reference, rx, ry);
        }
      }
      strays += !found;
      ++pixels;
    }
  }
  SDL_FreeSurface(shot);
  SDL_FreeSurface(reference);
  EXPECT_LT(strays, pixels / 1000) << strays << " of " << pixels << " window pixels show no game pixel near them";
}

// A player's desktop under load: the bars around the full-screen title are
// black, a flood of mouse moves does not hold up the close key, and holding a
// loading picture does not keep a core busy.
TEST_F(DesktopSession, BlackBarsPromptCloseAndIdleWaits) {
  session("busy");
  EXPECT_EQ(slurp(out.file("status")), "0\n") << slurp(out.file("game.log"));
  EXPECT_LT(std::atoi(slurp(out.file("close-ms")).c_str()), 3000) << "the close waited";
  int cpu = std::atoi(slurp(out.file("hold-cpu-percent")).c_str());
  EXPECT_LT(cpu, 50) << "% of a core while the loading picture is held";

  // 1280x1024 shows the 4:3 picture 1280x960 with 32-pixel bars above and below.
  SDL_Surface* shot = loadShot(out.file("full-screen.png"));
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  ASSERT_EQ(shot->w, 1280);
  auto pixel = [&](int x, int y) {
    return static_cast<uint32_t*>(shot->pixels)[y * shot->pitch / 4 + x] & 0xFFFFFF;
  };
  for (int y : {4, 28, 996, 1019}) {
    for (int x : {0, 640, 1279}) EXPECT_EQ(pixel(x, y), 0u) << x << "," << y;
  }
  int pictureRows = 0;
  for (int y = 32; y < 992; y += 40) pictureRows += pixel(640, y) != 0;
  EXPECT_GT(pictureRows, 12) << "the title itself shows between the bars";
  SDL_FreeSurface(shot);
}

// Return pressed on the loading picture in a real window hurries it, and the
// same press, still held as play begins, does not pause the world.
TEST_F(DesktopSession, ReturnOnTheLoadingPictureDoesNotPause) {
  session("loading");
  EXPECT_EQ(slurp(out.file("status")), "0\n") << slurp(out.file("game.log"));
  std::vector<std::string> trace;
  std::ifstream in(out.file("loading.jsonl"));
  for (std::string line; std::getline(in, line);) trace.push_back(line);
  ASSERT_EQ(trace.size(), 120u) << slurp(out.file("game.log"));
  for (size_t i = 0; i < trace.size(); ++i) {
    ASSERT_EQ(field(trace[i], "mode"), 0) << i;
    ASSERT_EQ(field(trace[i], "paused"), 0) << "pass " << i + 1 << " is paused";
  }
}

}  // namespace

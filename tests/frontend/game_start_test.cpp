#include <algorithm>
#include <cstdio>
#include <string>

#include "front_end_rig.h"

namespace {
constexpr int kPictureModes[3] = {5, 6, 7};
}

class GameStartTest : public FrontEndTest {
 protected:
  // Runs frames with `held` until the mode changes (or `limit` frames); answers how many.
  int runMode(std::initializer_list<int> held, int limit = 1000) {
    int32_t start = mode;
    int n = 0;
    while (mode == start && n < limit) {
      frame(held);
      ++n;
    }
    return n;
  }
};

TEST_F(GameStartTest, PicturesLast250FramesAndRightHurriesThem) {
  build();
  const int hurried[3] = {84, 50, 28};
  for (int i = 0; i < 3; ++i) {
    mode = kPictureModes[i];
    fe.cursor = 0;
    EXPECT_EQ(runMode({}), 250) << "picture " << i + 1;
    EXPECT_EQ(mode, kPictureModes[i] + 1);
    EXPECT_EQ(fe.cursor, 0);
    mode = kPictureModes[i];
    EXPECT_EQ(runMode({DIK_RIGHT}), hurried[i]) << "picture " << i + 1;
  }
}

TEST_F(GameStartTest, LeftFreezesAPicture) {
  build();
  mode = 6;
  fe.cursor = 0;
  EXPECT_EQ(runMode({DIK_LEFT}, 600), 600);
  EXPECT_EQ(fe.cursor, 0);
  std::vector<SpriteCall> shown = spritesOf(fe.introPictures);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].frame, 1);
  EXPECT_EQ(shown[0].framesPerRow, 3);
  EXPECT_EQ(shown[0].width, 640);
}

TEST_F(GameStartTest, EndingPicturesLeadBackToTheTitle) {
  build();
  mode = 10;
  fe.cursor = 0;
  EXPECT_EQ(runMode({}), 250);
  EXPECT_EQ(spritesOf(fe.endingPictures)[0].frame, 1);
  EXPECT_EQ(runMode({DIK_DOWN}), 28);
  EXPECT_EQ(mode, 12);
  frame();
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(fe.cursor, 1) << "the title comes back on Load game: there is nothing to resume";
}

// "New game" plays exactly as choosing the first empty slot the grid shows
// would; only when every slot holds a game does it play unsaved.
TEST_F(GameStartTest, NewGameItemRunsPicturesAndStartsWorld0InTheFirstEmptySlot) {
  const struct {
    std::vector<int> takenSlots;  // slots holding world 4
    int32_t expected;
  } cases[] = {
      {{}, 0},
      {{0, 1, 2}, 3},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 14},  // slot 13 has no cell
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    std::vector<uint8_t> file;
    for (int s = 0; s < 18; ++s) {
      bool taken = std::find(c.takenSlots.begin(), c.takenSlots.end(), s) != c.takenSlots.end();
      file.insert(file.end(), {static_cast<uint8_t>(taken ? 4 : 0), 3, 0});
    }
    writeSave(file);
    build();
    onSlotScreen(0);
    frame({DIK_RETURN});
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(fe.chosenSlot, c.expected);
    frame();
    EXPECT_EQ(mode, 5);
    for (int picture : kPictureModes) {
      ASSERT_EQ(mode, picture);
      EXPECT_EQ(runMode({}), 250);
    }
    EXPECT_EQ(mode, 8);
    frame();
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(level.world, 0);
    EXPECT_EQ(play.slot, c.expected);
    EXPECT_EQ(play.lives, 3);
    EXPECT_EQ(play.coins, 0);
    EXPECT_EQ(play.level, &level);
    EXPECT_EQ(play.frontEndMode, &mode);

    // Finishing a world saves it in that slot; with no slot the file stays.
    level.world = 1;
    level.recordProgress(play.slot, 2, 30);
    std::vector<uint8_t> after = readBytes(savePath());
    if (c.expected < 0) {
      EXPECT_EQ(after, file);
    } else {
      ASSERT_EQ(after.size(), 54u);
      EXPECT_EQ(after[c.expected * 3], 1);
    }
  }
}

TEST_F(GameStartTest, EmptySlotStartsWorld0InThatSlot) {
  build();
  onSlotScreen(9);  // slot 7
  frame({DIK_RETURN});
  EXPECT_EQ(mode, 4);
  EXPECT_EQ(fe.chosenSlot, 7);
  frame();
  for (int i = 0; i < 3; ++i) runMode({DIK_RETURN});
  frame();
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(level.world, 0);
  EXPECT_EQ(play.slot, 7);
  EXPECT_EQ(play.lives, 3);
  EXPECT_EQ(play.coins, 0);
}

TEST_F(GameStartTest, ContinueKeepsLivesAndCoinsOnFirstAndLaterGames) {
  std::vector<uint8_t> bytes = defaultFileBytes();
  bytes[3 * 3] = 3;  // slot 3, item 5: world 3, lives 5, coins 42
  bytes[3 * 3 + 1] = 5;
  bytes[3 * 3 + 2] = 42;
  bytes[3 * 12] = 2;  // slot 12, item 14: world 2, lives 7, coins 9
  bytes[3 * 12 + 1] = 7;
  bytes[3 * 12 + 2] = 9;
  writeSave(bytes);
  build();
  onSlotScreen(5);
  frame({DIK_RETURN});
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(fe.firstStart, 0);
  EXPECT_EQ(level.world, 3);
  EXPECT_EQ(play.slot, 3);
  EXPECT_EQ(play.lives, 5);
  EXPECT_EQ(play.coins, 42);

  // Escape from play: back to the title, then continue another slot.
  play.lives = 1;
  play.coins = 77;
  mode = 2;
  frame();
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(fe.cursor, 0);
  onSlotScreen(14);
  frame({DIK_RETURN});
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(level.world, 2);
  EXPECT_EQ(play.slot, 12);
  EXPECT_EQ(play.lives, 7);
  EXPECT_EQ(play.coins, 9);
  EXPECT_EQ(readBytes(savePath()), bytes) << "starting a game rewrites the same table";
}

// A saved game in a world whose files have gone says why and stays at the
// title; the game left there with Escape can still be resumed, as it was.
TEST_F(GameStartTest, ContinuingInAWorldWithoutFilesStaysAtTheTitle) {
  std::vector<uint8_t> bytes = defaultFileBytes();
  bytes[3 * 3] = 3;   // slot 3, item 5: world 3
  bytes[3 * 12] = 2;  // slot 12, item 14: world 2
  writeSave(bytes);
  std::remove(dir.file("volcano.mwl").c_str());
  build();
  onSlotScreen(5);
  frame({DIK_RETURN});
  EXPECT_EQ(mode, ModeBackToTitle);
  EXPECT_EQ(fe.firstStart, 1) << "no game was started";
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_NE(system.messages[0].find("world 3 (volcano) has no level files"), std::string::npos)
      << system.messages[0];
  frame();
  EXPECT_EQ(mode, ModeTitleMenu);

  onSlotScreen(14);
  frame({DIK_RETURN});
  ASSERT_EQ(mode, ModePlay);
  mode = ModeBackToTitle;  // Escape
  frame();
  onSlotScreen(5);
  frame({DIK_RETURN});
  frame();
  EXPECT_EQ(mode, ModeTitleMenu);
  EXPECT_EQ(level.world, 2);
  EXPECT_EQ(play.slot, 12);
  EXPECT_TRUE(fe.resumeAvailable());
}

TEST_F(GameStartTest, ReturnToTitleRereadsWhatPlayRecorded) {
  build();
  fe.firstStart = 0;
  level.system = &system;
  level.world = 4;
  level.recordProgress(0, 6, 12);
  mode = 2;
  fe.cursor = 7;
  frame();
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(fe.progressWorld[0], 4);
  EXPECT_EQ(fe.progressLives[0], 6);
  EXPECT_EQ(fe.progressCoins[0], 12);
  EXPECT_EQ(fe.cursor, 0);

  mode = 13;  // never set by play; handled like 2
  frame();
  EXPECT_EQ(mode, 1);
}

// A tap of Enter, Space or the pad's choose buttons moves a picture, intro or
// ending, on to the next at once; a key already down when the picture came up
// (the one that chose the new game, or moved the last picture on) only hurries
// it until it is let go and pressed again.
TEST_F(GameStartTest, ATapMovesEachPictureOn) {
  struct Press {
    const char* name;
    int key;        // -1: the pad button instead
    int padButton;  // -1: none
  };
  const Press presses[] = {
      {"Enter", DIK_RETURN, -1}, {"Space", DIK_SPACE, -1}, {"pad A", -1, 0}, {"pad Start", -1, 9}};
  const int32_t screens[][2] = {{5, 6}, {6, 7}, {7, 8}, {10, 11}, {11, 12}};
  keys.hasJoystick = true;
  build();
  input.openJoystick(-256, 256, -256, 256, 10);
  for (const Press& press : presses) {
    for (const auto& screen : screens) {
      SCOPED_TRACE(std::string(press.name) + " on the picture of mode " +
                   std::to_string(screen[0]));
      auto tap = [&](bool down) {
        keys.releaseAll();
        keys.joy = {};
        if (down && press.key >= 0) keys.press(press.key);
        if (down && press.padButton >= 0) keys.joy.rgbButtons[press.padButton] = 0x80;
        sprites.calls.clear();
        fe.frontEndFrame();
      };
      mode = screen[0];
      fe.cursor = 0;
      tap(true);  // held as the picture comes up: it only hurries
      tap(true);
      EXPECT_EQ(mode, screen[0]) << "a key held from before moved the picture on";
      tap(false);
      tap(true);
      EXPECT_EQ(mode, screen[1]) << "the press did not move the picture on";
      EXPECT_EQ(fe.cursor, 0);
    }
  }
}

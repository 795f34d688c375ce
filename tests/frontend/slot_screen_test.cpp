/*
 * Drives the slot screen (mode 3), a grid of five columns by four rows, through the shared fixture
 * and checks its drawing, its cursor and its erase, copy, new game and back commands. The cursor
 * counts grid items while the progress arrays count slots, so each test depends on the mapping
 * from item to slot. A command is armed on one item and carried out by Enter on a slot, with
 * eraseMode and copyMode holding the state between the two presses. Progress is set after build().
 */
#include "front_end_rig.h"

namespace {
// Cells step 126 across and 106 down, so item 6 (column 1, row 1) lies at (134, 160).
int32_t cellX(int32_t item) { return 8 + 126 * (item % 5); }
int32_t cellY(int32_t item) { return 54 + 106 * (item / 5); }
}  // namespace

// Items 0, 4, 15 and 19 are commands and give -1. Slots trail items by one in the first row and by
// two from item 5 on, so items 15 and 19 sit where slots 13 and 17 would fall.
TEST(SlotItems, SixteenItemsShowSlotsAndSlots13And17AreNeverShown) {
  std::vector<int32_t> shown;
  for (int32_t item = 0; item < kSlotItems; ++item) shown.push_back(slotOfItem(item));
  EXPECT_EQ(shown, (std::vector<int32_t>{-1, 0, 1,  2,  -1, 3,  4,  5,  6,  7,
                                         8,  9, 10, 11, 12, -1, 14, 15, 16, -1}));
}

TEST_F(FrontEndTest, NavigationStopsAtTheGridEdges) {
  build();
  struct Case {
    int32_t from, key, to;
  };
  // Left and right must not wrap between rows: 4 stays 4 instead of going to 5, and 10 does not go
  // back to 9. Up and down move by five.
  for (const Case& c : {Case{4, DIK_RIGHT, 4}, Case{15, DIK_DOWN, 15}, Case{3, DIK_UP, 3},
                        Case{10, DIK_LEFT, 10}, Case{19, DIK_RIGHT, 19}, Case{7, DIK_RIGHT, 8},
                        Case{7, DIK_LEFT, 6}, Case{7, DIK_UP, 2}, Case{7, DIK_DOWN, 12}}) {
    onSlotScreen(c.from);
    frame({c.key});
    EXPECT_EQ(fe.cursor, c.to) << "from " << c.from << " key " << c.key;
    EXPECT_EQ(mode, 3);
  }
}

TEST_F(FrontEndTest, GridShowsWorldsCommandsAndDimsUnselectedItems) {
  writeSave(defaultFileBytes());
  build();
  fe.progressWorld[4] = 7;  // item 6
  fe.progressLives[4] = 5;
  fe.progressCoins[4] = 42;
  fe.copyMode = 9;  // item 9 is the copy source
  onSlotScreen(7);
  frame();
  ASSERT_FALSE(sprites.calls.empty());
  EXPECT_EQ(sprites.calls[0].slot, fe.slotBackdrop);

  std::vector<SpriteCall> cells = spritesOf(fe.slotCells);
  ASSERT_EQ(cells.size(), 20u);
  for (int32_t item = 0; item < 20; ++item) {
    EXPECT_EQ(cells[item].x, cellX(item));
    EXPECT_EQ(cells[item].y, cellY(item));
    EXPECT_EQ(cells[item].framesPerRow, 3);
  }
  // The four command items have pictures of their own; a slot's frame is its world number, 0 when
  // empty.
  EXPECT_EQ(cells[0].frame, 11);
  EXPECT_EQ(cells[4].frame, 12);
  EXPECT_EQ(cells[15].frame, 13);
  EXPECT_EQ(cells[19].frame, 14);
  EXPECT_EQ(cells[6].frame, 7);
  EXPECT_EQ(cells[5].frame, 0);

  // Overlays (frame 0, 120 x 100) on every item but the cursor, the copy source and the copy item.
  std::vector<int32_t> dimmed;
  // Digits come from the same texture with frames from 200, so only frame 0 is a dimming overlay.
  // The division undoes cellX and cellY: (134, 160) gives 1 + 5 * 1 = 6.
  for (const SpriteCall& c : spritesOf(fe.cellOverlay)) {
    if (c.frame != 0) continue;
    EXPECT_EQ(c.width, 120);
    dimmed.push_back((c.x - 8) / 126 + 5 * ((c.y - 54) / 106));
  }
  std::vector<int32_t> expected;
  for (int32_t item = 0; item < 20; ++item)
    if (item != 7 && item != 9 && item != 15) expected.push_back(item);
  EXPECT_EQ(dimmed, expected);
}

TEST_F(FrontEndTest, DigitsAreOneForUnitsAndTwoFromTen) {
  build();
  struct Case {
    int32_t value;
    std::vector<std::vector<int32_t>> digits;  // frame, x
  };
  // The units digit is drawn first at the given x and the tens digit 7 to its left: 42 gives frame
  // 202 at 50, then 204 at 43.
  for (const Case& c :
       {Case{0, {{200, 50}}}, Case{9, {{209, 50}}}, Case{10, {{200, 50}, {201, 43}}},
        Case{42, {{202, 50}, {204, 43}}}, Case{99, {{209, 50}, {209, 43}}}}) {
    sprites.calls.clear();
    fe.drawNumber(c.value, 50, 60);
    ASSERT_EQ(sprites.calls.size(), c.digits.size()) << c.value;
    for (size_t i = 0; i < c.digits.size(); ++i) {
      const SpriteCall& s = sprites.calls[i];
      EXPECT_EQ(s.frame, c.digits[i][0]) << c.value;
      EXPECT_EQ(s.x, c.digits[i][1]) << c.value;
      EXPECT_EQ(s.y, 60);
      EXPECT_EQ(s.framesPerRow, 20);
      EXPECT_EQ(s.width, 6);
      EXPECT_EQ(s.height, 10);
      EXPECT_EQ(s.slot, fe.cellOverlay);
    }
  }
}

TEST_F(FrontEndTest, SlotShowsLivesBelowCoins) {
  build();
  fe.progressLives[4] = 5;  // item 6, cell (134, 160)
  fe.progressCoins[4] = 42;
  onSlotScreen(0);
  frame();
  std::vector<SpriteCall> digits;
  for (const SpriteCall& c : spritesOf(fe.cellOverlay))
    if (c.frame >= 200 && c.x >= 134 && c.x < 134 + 120 && c.y >= 160 && c.y < 160 + 100)
      digits.push_back(c);
  ASSERT_EQ(digits.size(), 3u);
  EXPECT_EQ(std::vector<int32_t>({digits[0].frame, digits[0].x, digits[0].y}),
            std::vector<int32_t>({205, 175, 224}));
  EXPECT_EQ(std::vector<int32_t>({digits[1].frame, digits[1].x, digits[1].y}),
            std::vector<int32_t>({202, 175, 211}));
  EXPECT_EQ(std::vector<int32_t>({digits[2].frame, digits[2].x, digits[2].y}),
            std::vector<int32_t>({204, 168, 211}));
}

TEST_F(FrontEndTest, EraseEmptiesTheSlotAndRewritesTheFile) {
  build();
  fe.progressWorld[8] = 5;  // item 10
  fe.progressLives[8] = 7;
  fe.progressCoins[8] = 42;
  onSlotScreen(4);
  frame({DIK_RETURN});
  EXPECT_EQ(fe.eraseMode, 1);
  onSlotScreen(10);
  frame({DIK_SPACE});  // Space counts as Enter here
  EXPECT_EQ(fe.eraseMode, 0);
  EXPECT_EQ(fe.progressWorld[8], 0);
  EXPECT_EQ(fe.progressLives[8], 3);
  EXPECT_EQ(fe.progressCoins[8], 0);
  // Erasing writes 0, 3, 0 for the slot, and no other slot was changed, so the whole file equals
  // the default one.
  EXPECT_EQ(readBytes(savePath()), defaultFileBytes());
  EXPECT_EQ(mode, 3);

  onSlotScreen(0);
  frame();
  EXPECT_EQ(spritesOf(fe.slotCells)[10].frame, 0);
}

// copyMode is 0 when off, -1 while waiting for a source, then the source's item number. Item 0 is
// a command, so 0 cannot be mistaken for a source.
TEST_F(FrontEndTest, EraseAndCopyDisarmEachOther) {
  build();
  onSlotScreen(4);
  frame({DIK_RETURN});
  EXPECT_EQ(fe.eraseMode, 1);
  onSlotScreen(4);
  frame({DIK_RETURN});
  EXPECT_EQ(fe.eraseMode, 0) << "erase pressed twice disarms";
  onSlotScreen(4);
  frame({DIK_RETURN});
  onSlotScreen(15);
  frame({DIK_RETURN});
  EXPECT_EQ(fe.copyMode, -1);
  EXPECT_EQ(fe.eraseMode, 0);
  onSlotScreen(4);
  frame({DIK_RETURN});
  EXPECT_EQ(fe.eraseMode, 1);
  EXPECT_EQ(fe.copyMode, 0);
}

TEST_F(FrontEndTest, CopyCopiesSourceIntoTargetAndLeavesSourceAlone) {
  build();
  fe.progressWorld[1] = 6;  // item 2
  fe.progressLives[1] = 4;
  fe.progressCoins[1] = 17;
  onSlotScreen(15);
  frame({DIK_RETURN});
  onSlotScreen(2);
  frame({DIK_RETURN});
  EXPECT_EQ(fe.copyMode, 2);
  onSlotScreen(18);  // slot 16
  frame({DIK_RETURN});
  EXPECT_EQ(fe.copyMode, 0);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(
      std::vector<int32_t>({fe.progressWorld[16], fe.progressLives[16], fe.progressCoins[16]}),
      std::vector<int32_t>({6, 4, 17}));
  EXPECT_EQ(std::vector<int32_t>({fe.progressWorld[1], fe.progressLives[1], fe.progressCoins[1]}),
            std::vector<int32_t>({6, 4, 17}));
  std::vector<uint8_t> bytes = readBytes(savePath());
  ASSERT_EQ(bytes.size(), 54u);
  // Each slot takes three bytes, world, lives and coins, so slot 16 starts at byte 48.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 48, bytes.begin() + 51),
            std::vector<uint8_t>({6, 4, 17}));
}

TEST_F(FrontEndTest, CopyPressedTwiceDisarmsWithoutCopying) {
  build();
  fe.progressWorld[1] = 6;
  onSlotScreen(15);
  frame({DIK_RETURN});
  onSlotScreen(15);
  frame({DIK_RETURN});
  EXPECT_EQ(fe.copyMode, 0);
  onSlotScreen(3);  // an empty slot: a new game, not a copy source
  frame({DIK_RETURN});
  EXPECT_EQ(mode, 4);
  EXPECT_EQ(fe.chosenSlot, 2);
  // Still 0, so slot 1's world 6 was not copied here.
  EXPECT_EQ(fe.progressWorld[2], 0);
}

TEST_F(FrontEndTest, BackItemReturnsToTheTitle) {
  build();
  onSlotScreen(19);
  frame({DIK_RETURN});
  EXPECT_EQ(mode, 1);
  // The title has just four items, so a cursor left at 19 would point past them.
  EXPECT_EQ(fe.cursor, 0);
}

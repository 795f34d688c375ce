/*
 * Checks the saved progress at three levels: the file functions, the front end that loads the
 * table when built, and the level that records a finished world. The file is 54 bytes, three for
 * each of 18 slots in the order world, lives, coins, so slot s starts at byte 3 * s. A test's file
 * must be written before build(), because building reads it and writes back a full table. Tests
 * that call recordProgress without starting a game set level.system themselves first.
 */
#include "front_end_rig.h"

namespace {

// Reads the front end's table in memory, so the values are those left after clamping and may
// differ from the bytes on disk.
std::vector<int32_t> slotOf(const FrontEnd& fe, int s) {
  return {fe.progressWorld[s], fe.progressLives[s], fe.progressCoins[s]};
}

// Set by refuseRename, so that the test can look for the temporary file after the write has
// returned.
std::string leftTemporary;
// Stops the write just before the rename, as a crash there would.
bool refuseRename(const char* tempPath) {
  leftTemporary = tempPath;
  // The false makes writeProgressFile report failure and leave the temporary file where it is.
  return false;
}

}  // namespace

TEST_F(FrontEndTest, NoFileAtStartUpCreatesTheDefaults) {
  EXPECT_FALSE(fileExists(savePath()));
  build();  // the save directory does not exist yet either
  EXPECT_EQ(readBytes(savePath()), defaultFileBytes());
}

// Ten bytes cover slots 0 to 2 and only the world of slot 3, whose lives and coins therefore stay
// at 3 and 0.
TEST_F(FrontEndTest, TenByteFileKeepsDefaultsForTheRestAndGrows) {
  writeSave({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  build();
  EXPECT_EQ(slotOf(fe, 0), std::vector<int32_t>({1, 2, 3}));
  EXPECT_EQ(slotOf(fe, 2), std::vector<int32_t>({7, 8, 9}));
  EXPECT_EQ(slotOf(fe, 3), std::vector<int32_t>({10, 3, 0}));
  EXPECT_EQ(slotOf(fe, 17), std::vector<int32_t>({0, 3, 0}));
  std::vector<uint8_t> expected = defaultFileBytes();
  for (int i = 0; i < 10; ++i) expected[i] = static_cast<uint8_t>(i + 1);
  EXPECT_EQ(readBytes(savePath()), expected);
}

TEST_F(FrontEndTest, EndMarkAtTheFifthByteStopsTheRead) {
  std::vector<uint8_t> bytes = defaultFileBytes();
  bytes[0] = 2;
  bytes[1] = 5;
  bytes[2] = 7;
  bytes[3] = 4;
  // Byte 4 is the lives of slot 1. The world before it, 4, is kept, while lives and coins fall
  // back to the defaults.
  bytes[4] = 0xFF;
  bytes[5] = 60;  // never read
  writeSave(bytes);
  build();
  EXPECT_EQ(slotOf(fe, 0), std::vector<int32_t>({2, 5, 7}));
  EXPECT_EQ(slotOf(fe, 1), std::vector<int32_t>({4, 3, 0}));
  // The rewrite keeps the four bytes read and replaces the mark and the 60 after it with defaults.
  std::vector<uint8_t> expected = defaultFileBytes();
  for (int i = 0; i < 4; ++i) expected[i] = bytes[i];
  EXPECT_EQ(readBytes(savePath()), expected);
}

// The file layer gives bytes back sign-extended; the front end then makes each
// slot usable: a world outside 0..10 empties the slot, lives and coins clamp to 0..99.
TEST_F(FrontEndTest, BytesAreSignExtendedThenClampedByTheFrontEnd) {
  ProgressTable written = defaultTable();
  // 200 is stored as 0xC8 and comes back as 200 - 256 = -56; 128 comes back as -128.
  written.lives[0] = 200;
  written.coins[0] = 128;
  written.world[1] = 200;
  written.lives[1] = 9;
  written.world[2] = 11;
  // 120 fits a signed byte and reads back unchanged, so it is the front end's upper limit that
  // turns it into 99.
  written.lives[3] = 120;
  written.coins[3] = 5;
  written.world[3] = 10;
  ASSERT_TRUE(writeProgressFile(system.paths.saveDir, written));
  EXPECT_EQ(readBytes(savePath())[1], 0xC8);

  ProgressTable read = defaultTable();
  EXPECT_EQ(readProgressFile(system.paths.saveDir, &read), ProgressRead::Complete);
  EXPECT_EQ(read.lives[0], -56);
  EXPECT_EQ(read.coins[0], -128);
  EXPECT_EQ(read.world[1], -56);
  EXPECT_EQ(read.lives[3], 120);

  build();
  EXPECT_EQ(slotOf(fe, 0), std::vector<int32_t>({0, 0, 0}));
  // Emptying a slot resets all of it: the valid 9 lives go too.
  EXPECT_EQ(slotOf(fe, 1), std::vector<int32_t>({0, 3, 0})) << "world -56 is an empty slot";
  EXPECT_EQ(slotOf(fe, 2), std::vector<int32_t>({0, 3, 0})) << "world 11 is never saved";
  EXPECT_EQ(slotOf(fe, 3), std::vector<int32_t>({10, 99, 5}));
}

TEST_F(FrontEndTest, DamagedWorldShowsEmptyAndStartsANewGame) {
  std::vector<uint8_t> bytes = defaultFileBytes();
  // 0x7F stays positive when sign-extended, so 127 has to be caught by the upper end of the world
  // range.
  bytes[3 * 5] = 0x7F;  // slot 5, item 7
  bytes[3 * 5 + 1] = 8;
  writeSave(bytes);
  build();
  onSlotScreen(7);
  frame({DIK_RETURN});
  EXPECT_EQ(spritesOf(fe.slotCells)[7].frame, 0);
  // Mode 4 prepares a new game; a slot with a usable world would have gone straight to play.
  EXPECT_EQ(mode, 4);
  EXPECT_EQ(fe.chosenSlot, 5);
  frame();
  while (mode >= 5 && mode <= 7) frame({DIK_RIGHT});
  frame();
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(level.world, 0);
  EXPECT_EQ(play.lives, 3);
  EXPECT_EQ(play.coins, 0);
}

TEST_F(FrontEndTest, ExitOfWorld4InSlot7RecordsWorld6) {
  // A game in another slot shows that recording changes only the three bytes of its own slot.
  std::vector<uint8_t> bytes = defaultFileBytes();
  bytes[0] = 9;
  writeSave(bytes);
  level.system = &system;
  level.world = WorldRooftops;  // the exit of world 4 has already entered world 6
  level.recordProgress(7, 2, 30);
  // Slot 7 starts at byte 3 * 7 = 21.
  std::vector<uint8_t> expected = bytes;
  expected[21] = 0x06;
  expected[22] = 0x02;
  expected[23] = 0x1E;
  EXPECT_EQ(readBytes(savePath()), expected);
  EXPECT_EQ(level.world, WorldRooftops);
}

TEST_F(FrontEndTest, RecordProgressLeavesTheFileAloneWithoutASlotOrPastWorld10) {
  writeSave(defaultFileBytes());
  level.system = &system;
  struct Case {
    int32_t slot, world;
  };
  // Slots -1 and 18 lie just outside 0..17 and are paired with a valid world; slot 3 is valid, so
  // there the world alone is the reason.
  for (const Case& c : {Case{-1, 6}, Case{18, 6}, Case{3, 11}, Case{3, 12}, Case{3, 13}}) {
    level.world = c.world;
    level.recordProgress(c.slot, 2, 30);
    EXPECT_EQ(readBytes(savePath()), defaultFileBytes()) << c.slot << " " << c.world;
  }
}

TEST_F(FrontEndTest, RecordedLivesAreCappedSoTheyReadBackIntact) {
  writeSave(defaultFileBytes());
  level.system = &system;
  level.world = 3;
  // Uncapped, 255 would be stored as 0xFF, the end mark, and 200 and 128 would read back negative;
  // 100 is the first value over the cap.
  for (int32_t lives : {255, 200, 128, 100}) {
    level.recordProgress(0, lives, 99);
    std::vector<uint8_t> bytes = readBytes(savePath());
    ASSERT_EQ(bytes.size(), 54u);
    EXPECT_EQ(bytes[1], 99) << lives;
    ProgressTable read = defaultTable();
    EXPECT_EQ(readProgressFile(system.paths.saveDir, &read), ProgressRead::Complete) << lives;
    EXPECT_EQ(read.lives[0], 99);
  }
}

// Unlike building the front end, recording neither creates nor repairs a file: anything but a
// complete table is left byte for byte as it was.
TEST_F(FrontEndTest, RecordProgressWithMissingOrShortFileRecordsNothing) {
  level.system = &system;
  level.world = 6;
  level.recordProgress(2, 4, 10);
  EXPECT_FALSE(fileExists(savePath()));
  EXPECT_EQ(level.world, 6) << "the level stays in the world it entered";

  std::vector<uint8_t> shortFile = {1, 2, 3, 4, 5};
  writeSave(shortFile);
  level.recordProgress(2, 4, 10);
  EXPECT_EQ(readBytes(savePath()), shortFile);
  EXPECT_EQ(level.world, 6);

  std::vector<uint8_t> marked = defaultFileBytes();
  // Byte 40 is the lives of slot 13, well after slot 2 at bytes 6 to 8, yet the mark still stops
  // the recording.
  marked[40] = 0xFF;
  writeSave(marked);
  level.recordProgress(2, 4, 10);
  EXPECT_EQ(readBytes(savePath()), marked);
  EXPECT_EQ(level.world, 6);
}

TEST_F(FrontEndTest, WriteInterruptedBeforeRenameLeavesTheOldFile) {
  ProgressTable old = defaultTable();
  old.world[0] = 4;
  ASSERT_TRUE(writeProgressFile(system.paths.saveDir, old));
  std::vector<uint8_t> oldBytes = readBytes(savePath());

  ProgressTable changed = defaultTable();
  changed.world[0] = 8;
  // The new table goes to a temporary file first, so a stop before the rename cannot touch the old
  // save.
  EXPECT_FALSE(writeProgressFile(system.paths.saveDir, changed, refuseRename));
  EXPECT_EQ(readBytes(savePath()), oldBytes);
  EXPECT_EQ(readBytes(leftTemporary).size(), 54u) << "what a crash would leave behind";

  build();  // the next start reads the old save and the next write replaces it
  EXPECT_EQ(fe.progressWorld[0], 4);
  writeBytes(savePath() + ".tmp-mine", {1});  // not a name a save makes
  ASSERT_TRUE(writeProgressFile(system.paths.saveDir, changed));
  EXPECT_EQ(readBytes(savePath())[0], 8);
  EXPECT_FALSE(fileExists(leftTemporary)) << "the next save clears what the crash left";
  EXPECT_TRUE(fileExists(savePath() + ".tmp-mine"));
}

TEST_F(FrontEndTest, UnwritableSaveIsReportedOnceAndPlayGoesOn) {
  // The save directory lies under a regular file, so it can never be created.
  writeBytes(dir.file("blocker"), {1});
  system.paths.saveDir = dir.path + "/blocker/save";
  // Capturing starts before build() because building already tries to write the missing file.
  testing::internal::CaptureStderr();
  build();
  fe.progressWorld[8] = 5;
  onSlotScreen(4);
  frame({DIK_RETURN});
  onSlotScreen(10);
  frame({DIK_RETURN});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fe.progressWorld[8], 0) << "the table in memory still changes";
  size_t first = err.find("cannot save progress");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_NE(err.find("blocker/save/data.mwv"), std::string::npos) << err;
  // The search resumes one character past the first match, so a second report anywhere later fails
  // the test.
  EXPECT_EQ(err.find("cannot save progress", first + 1), std::string::npos) << err;
}

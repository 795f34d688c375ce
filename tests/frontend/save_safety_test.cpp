// Saves that are never lost: two games sharing one save directory, a save
// file this game may not read, and symbolic links in the save directory.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>

#include "front_end_rig.h"

namespace {

// Every name in a directory except . and ..
std::set<std::string> namesIn(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(d);
  }
  return names;
}

bool isLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// What a game in `slot` would write at its n-th world exit.
uint8_t worldAt(int n) { return static_cast<uint8_t>(1 + n % 10); }
uint8_t livesAt(int slot, int n) { return static_cast<uint8_t>((n + slot) % 99); }

}  // namespace

// Two games on one save directory, each finishing worlds in slots of its own
// as fast as it can (one through the exit door's record, one through the slot
// screen's write), while this process reads the file throughout.
TEST_F(FrontEndTest, TwoGamesSavingAtOnceNeverTearTheFileNorLoseASlot) {
  writeSave(defaultFileBytes());
  constexpr int kSaves = 60;
  const int firstSlot[2] = {0, 9};
  pid_t games[2];
  for (int g = 0; g < 2; ++g) {
    games[g] = fork();
    if (games[g] != 0) continue;
    Level mine;
    mine.system = &system;
    ProgressTable table = defaultTable();
    for (int n = 0; n < kSaves; ++n) {
      int slot = firstSlot[g] + n % 9;
      if (g == 0) {
        mine.world = worldAt(n);
        mine.recordProgress(slot, livesAt(slot, n), n % 100);
      } else {
        bool slots[18] = {};
        slots[slot] = true;
        table.world[slot] = worldAt(n);
        table.lives[slot] = livesAt(slot, n);
        table.coins[slot] = n % 100;
        if (mergeProgressFile(system.paths.saveDir, table, slots, false, nullptr) !=
            ProgressMerge::Saved)
          _exit(1);
      }
    }
    _exit(0);
  }
  int samples = 0, torn = 0;
  bool done[2] = {false, false};
  int status[2] = {-1, -1};
  while (!done[0] || !done[1]) {
    std::vector<uint8_t> bytes = readBytes(savePath());
    ++samples;
    bool valid = bytes.size() == 54;
    for (size_t i = 0; valid && i < bytes.size(); ++i) valid = bytes[i] != 0xFF;
    if (!valid) ++torn;
    for (int g = 0; g < 2; ++g)
      if (!done[g]) done[g] = waitpid(games[g], &status[g], WNOHANG) == games[g];
  }
  EXPECT_EQ(status[0], 0);
  EXPECT_EQ(status[1], 0);
  RecordProperty("reads", samples);
  EXPECT_EQ(torn, 0) << "of " << samples << " reads";
  std::vector<uint8_t> bytes = readBytes(savePath());
  ASSERT_EQ(bytes.size(), 54u);
  // The last save of each slot is the one the file holds.
  for (int g = 0; g < 2; ++g) {
    for (int k = 0; k < 9; ++k) {
      int slot = firstSlot[g] + k;
      int last = kSaves - 1 - ((kSaves - 1 - k) % 9);
      EXPECT_EQ(bytes[3 * slot], worldAt(last)) << "slot " << slot;
      EXPECT_EQ(bytes[3 * slot + 1], livesAt(slot, last)) << "slot " << slot;
      EXPECT_EQ(bytes[3 * slot + 2], last % 100) << "slot " << slot;
    }
  }
  EXPECT_EQ(namesIn(dir.path + "/save"), std::set<std::string>{"data.mwv"}) << "no temporary left";
}

// A slot screen opened before another game finished a world: erasing a
// different slot keeps that world, and the screen then shows it.
TEST_F(FrontEndTest, StaleSlotScreenKeepsWhatAnotherGameSavedMeanwhile) {
  std::vector<uint8_t> bytes = defaultFileBytes();
  bytes[3 * 2] = 4;
  writeSave(bytes);
  build();
  Level other;
  other.system = &system;
  other.world = 7;
  onSlotScreen(4);  // erase, then slot 2 (item 3)
  frame({DIK_RETURN});
  other.recordProgress(5, 6, 40);
  onSlotScreen(3);
  frame({DIK_RETURN});
  std::vector<uint8_t> expected = defaultFileBytes();
  expected[15] = 7;
  expected[16] = 6;
  expected[17] = 40;
  EXPECT_EQ(readBytes(savePath()), expected);
  EXPECT_EQ(fe.progressWorld[5], 7);
  EXPECT_EQ(fe.progressWorld[2], 0);
}

// A save file that is there but cannot be read is reported once, never
// replaced, and the game plays on without saving.
TEST_F(FrontEndTest, UnreadableSaveIsLeftUntouched) {
  struct Case {
    const char* what;
    bool needsPermissions;  // root reads any file whatever its mode
    std::function<void(const std::string&)> make;
    std::function<std::vector<uint8_t>(const std::string&)> contents;
  };
  std::vector<uint8_t> saved = defaultFileBytes();
  saved[0] = 5;
  saved[1] = 7;
  saved[2] = 99;
  const Case cases[] = {
      {"mode 000", true,
       [&](const std::string& path) {
         writeBytes(path, saved);
         chmod(path.c_str(), 0);
       },
       [](const std::string& path) {
         chmod(path.c_str(), 0600);
         std::vector<uint8_t> b = readBytes(path);
         chmod(path.c_str(), 0);
         return b;
       }},
      {"a directory", false, [](const std::string& path) { mkdir(path.c_str(), 0755); },
       [](const std::string& path) {
         return std::vector<uint8_t>{static_cast<uint8_t>(namesIn(path).size())};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsPermissions && geteuid() == 0) continue;
    std::string cmd = "rm -rf '" + dir.path + "/save' && mkdir '" + dir.path + "/save'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    c.make(savePath());
    std::vector<uint8_t> before = c.contents(savePath());
    testing::internal::CaptureStderr();
    build();
    onSlotScreen(4);  // erase slot 0 (item 1): a write
    frame({DIK_RETURN});
    onSlotScreen(1);
    frame({DIK_RETURN});
    level.system = &system;
    level.world = 3;
    level.recordProgress(0, 2, 2);
    fe.returnToTitle();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.contents(savePath()), before);
    EXPECT_EQ(namesIn(dir.path + "/save"), std::set<std::string>{"data.mwv"});
    size_t first = err.find("cannot read saved progress in " + savePath());
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_NE(err.find("playing on without saving"), std::string::npos) << err;
    EXPECT_EQ(err.find("cannot read saved progress", first + 1), std::string::npos) << err;
    chmod(savePath().c_str(), 0600);
  }
}

TEST_F(FrontEndTest, SaveFollowsALinkToItsTargetAndNeverAPlantedTemporary) {
  std::string save = dir.path + "/save";
  std::string synced = dir.path + "/synced";
  ASSERT_EQ(std::system(("mkdir -p '" + save + "' '" + synced + "'").c_str()), 0);
  std::vector<uint8_t> victim = {'k', 'e', 'e', 'p'};
  writeBytes(dir.path + "/victim", victim);
  // A link where a careless writer would put its temporary file.
  ASSERT_EQ(symlink((dir.path + "/victim").c_str(), (savePath() + ".tmp").c_str()), 0);
  struct Case {
    const char* what;
    std::string linkText;  // what data.mwv points to
    std::string target;    // the file that must receive the save
  };
  const Case cases[] = {
      {"absolute link", synced + "/data.mwv", synced + "/data.mwv"},
      {"relative link", "../synced/rel.mwv", synced + "/rel.mwv"},
      {"link to a link", save + "/hop", synced + "/data.mwv"},
  };
  ASSERT_EQ(symlink((synced + "/data.mwv").c_str(), (save + "/hop").c_str()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unlink(savePath().c_str());
    unlink(c.target.c_str());
    ASSERT_EQ(symlink(c.linkText.c_str(), savePath().c_str()), 0);
    build();  // a dangling link: the save is created at its target
    EXPECT_EQ(readBytes(c.target), defaultFileBytes());
    level.system = &system;
    level.world = 6;
    level.recordProgress(1, 4, 12);
    EXPECT_TRUE(isLink(savePath())) << "the link stays a link";
    std::vector<uint8_t> expected = defaultFileBytes();
    expected[3] = 6;
    expected[4] = 4;
    expected[5] = 12;
    EXPECT_EQ(readBytes(c.target), expected);
    EXPECT_EQ(readBytes(dir.path + "/victim"), victim);
  }
  EXPECT_EQ(namesIn(save), (std::set<std::string>{"data.mwv", "data.mwv.tmp", "hop"}));
  EXPECT_EQ(namesIn(synced), (std::set<std::string>{"data.mwv", "rel.mwv"}));
}

// Two copies choosing New game at once on one save folder: each takes a slot
// of its own at once (not at its first exit door), so neither's progress
// overwrites the other's.
TEST_F(FrontEndTest, TwoCopiesChoosingNewGameTogetherTakeDifferentSlots) {
  writeSave(defaultFileBytes());
  int chosen[2], go[2];
  ASSERT_EQ(pipe(chosen), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t copies[2];
  for (int g = 0; g < 2; ++g) {
    copies[g] = fork();
    if (copies[g] != 0) continue;
    close(go[1]);
    build();
    onSlotScreen(0);
    frame({DIK_RETURN});
    int32_t slot = fe.chosenSlot;
    if (write(chosen[1], &slot, sizeof slot) != sizeof slot) _exit(1);
    char wait;
    if (read(go[0], &wait, 1) != 0) _exit(1);  // both have chosen: now play
    level.system = &system;
    level.world = static_cast<int32_t>(2 + g);
    level.recordProgress(slot, 3, 10 + g);
    _exit(0);
  }
  close(go[0]);
  int32_t slots[2] = {-1, -1};
  for (int32_t& slot : slots) ASSERT_EQ(read(chosen[0], &slot, sizeof slot), sizeof slot);
  close(go[1]);
  for (pid_t copy : copies) {
    int status = -1;
    waitpid(copy, &status, 0);
    EXPECT_EQ(status, 0);
  }
  EXPECT_NE(slots[0], slots[1]);
  EXPECT_EQ(std::set<int32_t>(slots, slots + 2), (std::set<int32_t>{0, 1}));
  std::vector<uint8_t> bytes = readBytes(savePath());
  ASSERT_EQ(bytes.size(), 54u);
  std::set<int> worlds = {bytes[0], bytes[3]};
  EXPECT_EQ(worlds, (std::set<int>{2, 3})) << "each copy's first world is kept";
  // Both copies ended: their claims are left behind but hold nothing, and the
  // next New game sweeps them away.
  build();
  onSlotScreen(0);
  frame({DIK_RETURN});
  EXPECT_EQ(fe.chosenSlot, 2);
  EXPECT_EQ(namesIn(dir.path + "/save"), (std::set<std::string>{"data.mwv", "slot-2.claim"}));
}

// A claim lasts while its copy holds it: a copy that ended (its claim file
// left, no lock on it) hides nothing; a running copy's claim moves the next
// New game on, also from an empty slot chosen on the grid; continuing a
// saved game gives the claim up.
TEST_F(FrontEndTest, NewGameClaimsHideASlotOnlyWhileTheirCopyHoldsThem) {
  writeSave(defaultFileBytes());
  std::ofstream(dir.path + "/save/slot-0.claim") << "99999\n";  // its copy ended long ago
  build();
  onSlotScreen(0);
  frame({DIK_RETURN});
  EXPECT_EQ(fe.chosenSlot, 0) << "a claim nobody holds counts for nothing";
  FrontEnd other(&play, &level, &host, &sounds, &music, &mode, &input, &paused, &system);
  EXPECT_EQ(other.claimNewGameSlot(-1), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(other.claimNewGameSlot(0), 1) << "slot 0 is this copy's: the next empty one";
  EXPECT_NE(testing::internal::GetCapturedStderr().find("another copy of the game"),
            std::string::npos);
  EXPECT_EQ(namesIn(dir.path + "/save"),
            (std::set<std::string>{"data.mwv", "slot-0.claim", "slot-1.claim"}));
  // A saved game continued: the new game's claim is given up.
  std::vector<uint8_t> bytes = defaultFileBytes();
  bytes[3 * 5] = 4;
  writeSave(bytes);
  fe.readProgress();
  onSlotScreen(7);  // slot 5
  frame({DIK_RETURN});
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(other.claimNewGameSlot(-1), 0);
  EXPECT_EQ(readBytes(savePath()), bytes) << "claims never touch the progress file";
}

// Progress readers: readProgressFile, FrontEnd::readProgress and
// Level::recordProgress on the input as data.mwv. Whatever the file holds,
// the front end's table must end up in range, the slot screen must draw it
// and a recorded slot must read back as written.
#include "frontend/front_end.h"
#include "frontend/progress_file.h"
#include "fuzz/fuzz_game.h"

namespace {

struct ProgressRig {
  FuzzGame game;
  FrontEnd* frontEnd = new FrontEnd();
  std::string savePath;

  ProgressRig() {
    for (int world = 0; world <= kLastSavedWorld; ++world) game.writePlainFiles(world);
    savePath = game.dir + "/data.mwv";
  }

  void checkTable() const {
    for (int s = 0; s < kProgressSlots; ++s) {
      FUZZ_CHECK(frontEnd->progressWorld[s] >= 0 && frontEnd->progressWorld[s] <= kLastSavedWorld);
      FUZZ_CHECK(frontEnd->progressLives[s] >= 0 && frontEnd->progressLives[s] <= kMaxSlotValue);
      FUZZ_CHECK(frontEnd->progressCoins[s] >= 0 && frontEnd->progressCoins[s] <= kMaxSlotValue);
    }
  }

  // Slot screen passes with the pattern keys (which also start games).
  void slotScreen(int passes) {
    game.mode = 3;
    for (int pass = 0; pass < passes && game.mode != 0; ++pass) {
      game.keys.pass = pass;
      frontEnd->frontEndFrame();
      game.host.endFrame();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ProgressRig rig;
  FuzzGame& game = rig.game;

  FuzzGame::writeFile(rig.savePath, data, size);
  ProgressTable table = {};
  const ProgressRead read = readProgressFile(game.dir.c_str(), &table);
  FUZZ_CHECK(read == ProgressRead::Complete || size < kProgressFileSize ||
             std::memchr(data, kEndMark, kProgressFileSize) != nullptr);

  FuzzGame::writeFile(rig.savePath, data, size);
  game.system.now = 0;
  game.system.random.seed(fuzzSeed(data, size));
  game.mode = 1;
  *rig.frontEnd = FrontEnd(game.play, game.level, &game.host, &game.sounds, &game.music,
                           &game.mode, &game.input, &game.paused, &game.system);
  rig.checkTable();
  rig.slotScreen(30);

  // The exit door of a game in some slot, on whatever the file now holds.
  FuzzGame::writeFile(rig.savePath, data, size);
  const int32_t slot = size > 0 ? data[0] % kProgressSlots : 0;
  const int32_t lives = size > 1 ? static_cast<int8_t>(data[1]) : 3;
  game.level->world = size > 2 ? data[2] % 14 : 0;
  game.level->system = &game.system;
  game.level->recordProgress(slot, lives, 1000);
  if (read == ProgressRead::Complete && game.level->world <= kLastSavedWorld) {
    ProgressTable after = {};
    FUZZ_CHECK(readProgressFile(game.dir.c_str(), &after) == ProgressRead::Complete);
    FUZZ_CHECK(after.world[slot] == game.level->world);
    FUZZ_CHECK(after.lives[slot] == clampSlotValue(lives));
    FUZZ_CHECK(after.coins[slot] == kMaxSlotValue);
  }
  return 0;
}

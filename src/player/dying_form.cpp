// Form 5: the dying creature stands where it fell, plays its four frames and
// at the 21st frame takes a life (or ends the game).
#include "platform/sound_bank.h"
#include "player/play_state.h"
#include "world/level.h"

namespace {
constexpr int32_t kFirstFrameStep = 1;
constexpr int32_t kLifeTakenStep = 21;
constexpr int32_t kGameOverWorld = WorldRoom;
}  // namespace

void PlayState::moveDying() {
  // 1.
  hurtTimer = 0;
  stepCount += 1;
  // 2.
  if (stepCount == kFirstFrameStep) {
    frame = standingFrame(frame);
    sounds->playSound(7);
  }
  // 3.
  if (stepCount == 6 || stepCount == 11 || stepCount == 16) frame += 1;
  // 4.
  if (stepCount == kLifeTakenStep) {
    if (lives > 0) {
      lives -= 1;
      coins = 0;
      health = 4;
      restartAfterDeath();
    } else {
      level->world = kGameOverWorld;
      *frontEndMode = ModeBackToTitle;
      gameEnded = 1;
    }
  }
}

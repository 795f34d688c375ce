// The frame of play as the main loop runs it: input and the global keys, the
// entity pass, the form's movement, booths, contacts and the vertical view.
// Also damage (hurtPlayer).
#include "entities/entity.h"
#include "platform/input_state.h"
#include "platform/keys.h"
#include "platform/sound_bank.h"
#include "platform/system.h"
#include "player/play_state.h"
#include "world/level.h"

namespace {
constexpr int32_t kHurtFrames = 50;
constexpr int32_t kInvincibleFrames = 450;
constexpr int32_t kSpawnCap = 65;
constexpr int32_t kSpawnRing = 64;
constexpr int32_t kSpawnY = 416;
constexpr float kFastContact = 6.0f;  // fast when vx > 6 or vx <= -6
constexpr float kFallingSlowdown = 2.0f;
constexpr int kLookDelay = 15;
constexpr int kBandTop = 144;
constexpr int kBandBottom = 272;

}  // namespace

void PlayState::updatePlayer() {
  // 1. Ending.
  if (entities[0].kind == RivalGone) {
    level->world = WorldStoreAgain;
    *frontEndMode = ModeEndingFirst;
    entities[0].kind = HurtDrifter;
    gameEnded = 1;
  }
  // 2. Falling out.
  if (y > 479 && form != FormDying) setForm(FormDying);
  // 3. End of the room.
  if (x > 599 && level->world == WorldRoom && y > 320) setForm(FormInvincible);
  // 4, 5. Input and the play fold.
  input->pollKeyboard();
  input->pollJoystick();
  applyPlayFold(*input);
  dropHeldOver(*input);  // a press from the loading picture is not play's
  // 6. Form 10 clock.
  if (form == FormInvincible) {
    xLatch = 1;
    form10Timer += 1;
    if (form10Timer >= kInvincibleFrames) setForm(FormBase);
  }
  // 7. Latches, in this order. Dying and the rival's worlds swallow X
  // without touching its latch: only letting go of X clears it, so holding
  // X swaps once.
  latchKey(xLatch != 0, DIK_X, xLatch);
  if (form == FormDying || level->world > 11) input->keys[DIK_X] = 0;
  latchKey(zLatch != 0, DIK_Z, zLatch);
  latchKey(enterLatch != 0, DIK_RETURN, enterLatch);
  // 8. Tab: one switch per press, however long it is held, so a tap never
  // switches twice or lands back where it started.
  if (keyDown(DIK_TAB)) {
    if (tabLatch == 0) system->toggleDisplayMode();
    tabLatch = 1;
  } else {
    tabLatch = 0;
  }
  // 9. Pause.
  if (keyDown(DIK_RETURN)) {
    enterLatch = 1;
    *paused = *paused == 0 ? 1 : 0;
  }
  // 10. Escape.
  if (keyDown(DIK_ESCAPE)) *frontEndMode = ModeBackToTitle;
  // 11.
  if (*paused == 1) return;
  // 12. Ground test: 1 when nothing solid is under the feet.
  int g = probeTile(levelX(), levelY() + 64, 2);
  if (levelX() % 32 > 1) g &= probeTile(levelX() + 32, levelY() + 64, 2);
  // 13. Z action in the air (the spring's kick, the ball's stretch).
  if ((form == FormSpring || form == FormBall) && previousForm == 0 && keyDown(DIK_Z) && g == 1) {
    zLatch = 1;
    if (frame < 8 || (frame >= 16 && frame % 2 == 0)) {
      subState = ActionRight;
      frame = 18;
    } else {
      subState = ActionLeft;
      frame = 19;
    }
  }
  // 14. Forced morph.
  forcedMorph();
  // 15. Entity pass.
  runEntities();
  // 16. Forced form 6.
  if ((level->world == WorldWater || level->world == WorldSpace) && form == FormBase) {
    setForm(FormLowGravity);
  }
  // 17. Lift; this frame's probes set inLift again.
  if (inLift == 0) lift = 0;
  inLift = 0;
  // 18. Body probes fire the triggers of the tiles the body covers.
  if (form != FormDying && subState != InBooth) {
    probeTile(levelX(), levelY(), 0);
    probeTile(levelX(), levelY() + 32, 0);
    probeTile(levelX() + 31, levelY(), 0);
    probeTile(levelX() + 31, levelY() + 32, 0);
    probeTile(levelX(), levelY() + 64, 2);
  }
  // 19. X swap.
  swapByX();
  // 20. Movement.
  if (morphTimer == 0 && morphPending == 0) moveByForm();
  // 21. Booths.
  if (!handleBooths()) return;
  // 22. Contacts.
  contactPass();
  // 23, 24. Looking up and down, then the vertical scroll band.
  lookAround();
  if (lookCounter == 0) {
    if (y < kBandTop) {
      viewUp();
      viewUp();
    } else if (y > kBandBottom) {
      viewDown();
      viewDown();
    }
  }
  // 25. Top clamp.
  if (y < 0 && level->scrollY == 0) {
    y = 0;
    vy = 0;
  }
  // 26. Lift hold.
  if (inLift != 0 && frame % 8 == 3) frame -= 1;
}

void PlayState::forcedMorph() {
  if (morphPending == 0) return;
  if (form == FormBase || form == FormInvincible) {
    morphWithPause(FormSpring);
  } else if (form == FormSpring) {
    morphWithPause(FormBall);
    level->world = WorldCorridor;
    level->loadTileMap();
    if (x > 240) {
      // Entities are not moved by this scroll.
      for (int k = 0, n = x - 240; k < n; ++k) level->scrollLevel(1, 0);
      x = 240;
    }
  }
  morphPending = 0;
}

void PlayState::morphPose() {
  if (frame < 8 || frame == 18) {
    frame = 16;
  } else if (frame < 16) {
    frame = 17;
  }
}

// Rows added during the pass are updated in the same pass: the count is
// re-read at every row.
void PlayState::runEntities() {
  int n = 0;
  for (int i = 0; i < entityCount && i < kEntityRows; ++i) {
    int32_t r = entities[i].updateEntity(x, y, subState, form);
    if (r % 2 == 1) visibleList[n++] = i;
    switch (r / 2) {
      case 1:
        hurtPlayer(1);
        break;
      case 2:
        morphPending = 1;
        morphPose();
        break;
      case 3: {
        const int32_t spawnX = entities[i].x;
        Entity& row = entities[spawnIndex + 1];
        if (entityCount < kSpawnCap) {
          entityCount += 1;
          row = Entity();
          row.bind(renderHost, level, sounds);
        }
        int32_t kind = system->random.next() % 36 == 0 ? HurtDrifter : Drifter;
        row.initEntity(kind, spawnX, kSpawnY);
        spawnIndex = (spawnIndex + 1) % kSpawnRing;
        break;
      }
      default:
        break;
    }
  }
  // A full table of visible rows leaves no room for the end mark; readers
  // stop at the table's size too.
  if (n < kEntityRows) visibleList[n] = -1;
}

void PlayState::swapByX() {
  switch (morphTimer) {
    case 1:
      morphWithPause(previousForm);
      break;
    case 7:
      morphTimer = 0;
      break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
      morphTimer += 1;
      break;
    case 0:
      if (keyDown(DIK_X)) {
        xLatch = 1;
        morphTimer = 1;
        if (form == FormSpin) {
          morphTimer = 0;
        } else {
          morphPose();
        }
      }
      break;
    default:
      break;
  }
}

void PlayState::moveByForm() {
  switch (form) {
    case FormSpring:
      moveSpringForm();
      break;
    case FormBall:
      moveBallForm();
      break;
    case FormSwimming:
      moveSwimmingForm();
      break;
    case FormDying:
      moveDying();
      break;
    case FormLowGravity:
      moveLowGravityForm();
      break;
    case FormSpin:
      moveSpin();
      break;
    case FormStretched:
      moveStretched();
      break;
    default:
      moveBaseForm();
      break;  // 0, 1, 9, 10 and anything else
  }
}

// False when the update ends here (dying in a booth).
bool PlayState::handleBooths() {
  auto under = [this](const LevelMarker& m) {
    int dx = levelX() - m.x, dy = levelY() - m.y;
    return dx >= -7 && dx <= 7 && dy >= -7 && dy <= 7;
  };
  if (subState == InBooth) {
    if (form == FormDying) return false;
    for (int k = 0; k < level->markerCount; ++k) {
      LevelMarker& m = level->markers[k];
      if (!under(m)) continue;
      m.operateMarker();
      stepCount += 1;
      if (stepCount == 16) {
        sounds->playSound(7);
        setForm(m.kind == 3 ? FormBase : m.kind + 2);
      }
      if (m.open == 0) {
        subState = GroundRight;
        stepCount = 0;
        vx = vy = 0;
      }
    }
    return true;
  }
  for (int k = 0; k < level->markerCount; ++k) {
    LevelMarker& m = level->markers[k];
    if (!under(m)) continue;
    bool applies = m.kind != 3 ? form != m.kind + 2 : (form != FormBase && form != FormSwimming);
    if (!applies) continue;
    x = m.x - level->scrollX;
    y = m.y - level->scrollY;
    subState = InBooth;
    stepCount = 0;
    sounds->playSound(6);
    break;
  }
  return true;
}

void PlayState::contactPass() {
  for (int n = 0; n < kEntityRows && visibleList[n] >= 0; ++n) {
    Entity& e = entities[visibleList[n]];
    // Earlier contacts may have changed the speed and the hurt timer.
    const bool fast = vx > kFastContact || vx <= -kFastContact;
    const bool overlapX = e.x + 31 >= x && x + 31 >= e.x;
    const bool guarded =
        e.kind != RivalSpring && form != FormDying && e.active != 0 && e.shield == 0;
    const bool canHurtSound = hurtTimer == 0 && health != 0;
    if (guarded && subState < CrouchRight && overlapX && e.y + 31 >= y && y + 50 >= e.y) {
      // 1. Upper contact.
      if (fast) {
        e.killEntity();
        if (e.kind == RivalBall) {
          vx = 0;
          sounds->playSound(5);
        }
      } else {
        if (canHurtSound) sounds->playSound(5);
        if (form == FormInvincible) {
          e.killEntity();
          form = FormBase;  // the sheet stays
        } else if (e.kind == RivalChase) {
          hurtPlayer(1);
          e.kind = RivalRun;
        } else if (e.kind != RivalRun) {
          hurtPlayer(1);
        }
      }
    } else if (guarded && subState < SqueezeRight && overlapX && e.y + 31 >= y + 32 &&
               y + 63 >= e.y) {
      // 2. Lower contact.
      if (fast) {
        e.killEntity();
        if (e.kind == RivalBall) {
          vx = 0;
          sounds->playSound(5);
          hurtTimer = 2;
        }
      } else {
        if (canHurtSound && e.kind != RivalRun) sounds->playSound(5);
        hurtPlayer(1);
      }
    } else if (guarded && e.kind == RivalChase && subState < SqueezeRight && overlapX &&
               e.y + 64 >= y + 32 && y + 63 >= e.y + 32) {
      // 3. Tall contact, the lower half of kind 15.
      if (form == FormInvincible) {
        e.killEntity();
        form = FormBase;
      } else if (canHurtSound) {
        sounds->playSound(5);
        hurtPlayer(1);
      }
    } else if (slowsPlayerOnTouch(e.kind) && subState < CrouchRight && form != FormDying && overlapX &&
               e.y + 31 >= y && y + 50 >= e.y) {
      // 4. Falling objects slow the player down.
      if (e.kind == HurtDrifter) hurtPlayer(1);
      if (vx > kFallingSlowdown) vx = kFallingSlowdown;
    }
  }
}

void PlayState::lookAround() {
  if (vx != 0 || vy != 0) {
    lookCounter = 0;
    return;
  }
  if (keyDown(DIK_UP)) {
    lookCounter = lookCounter > 0 ? 0 : lookCounter - 1;
    if (lookCounter < -kLookDelay && y + 64 < 480) {
      viewUp();
      viewUp();
    }
  } else if (keyDown(DIK_DOWN)) {
    lookCounter = lookCounter < 0 ? 0 : lookCounter + 1;
    if (lookCounter > kLookDelay && y + 32 > 0) {
      viewDown();
      viewDown();
    }
  } else {
    lookCounter = 0;
  }
}

// The view moves, the level positions of player and entities stay.
void PlayState::viewUp() {
  if (level->scrollLevel(0, -1) < 0) {
    level->scrollLevel(0, 1);
    return;
  }
  y += 1;
  shiftEntities(0, 1);
}

void PlayState::viewDown() {
  if (level->scrollLevel(0, 1) > level->maxScrollY) {
    level->scrollLevel(0, -1);
    return;
  }
  y -= 1;
  shiftEntities(0, -1);
}

void PlayState::hurtPlayer(int32_t amount) {
  if (form == FormInvincible || health <= 0 || amount == 0 || hurtTimer != 0) return;
  hurtTimer = kHurtFrames;
  health -= 1;
  if (health < 1) {
    setForm(FormDying);
    if (level->world == WorldCorridor) level->world = WorldRoom;
  }
}

// Immediate form changes (setForm) and the X-key / forced morph with its
// 300 ms pause (morphWithPause).
#include "platform/input_state.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "player/play_state.h"
#include "world/level.h"

namespace {
constexpr uint32_t kMorphPauseMs = 300;
}  // namespace

// Sheet of a form as the constructor and morphWithPause load it (256x256).
void PlayState::loadSheetFor(int32_t f) {
  int32_t picture = 109;
  switch (f) {
    case FormSpring:
      picture = 119;
      break;
    case FormBall:
      picture = 118;
      break;
    case FormSwimming:
      picture = 120;
      break;
    case FormDying:
      picture = 121;
      break;
    default:
      break;
  }
  sheet = renderHost->renderer.loadTexture(picture, 256, 256);
}

void PlayState::setForm(int32_t f) {
  Renderer& r = renderHost->renderer;
  switch (f) {
    case FormStretched:
      sheet = r.loadTexture(217, 256, 64);
      form = FormStretched;
      return;
    case FormBallNarrow:
      sheet = r.loadTexture(118, 128, 256);
      form = FormBall;
      return;
    case FormInvincible:
      if (entities[0].kind == RivalChase || entities[0].kind == Rival || form != FormBase) return;
      sheet = r.loadTexture(109, 256, 256);
      form = FormInvincible;
      form10Timer = 0;
      return;
    case FormDying:
      loadSheetFor(f);
      stepCount = 0;
      vx = vy = 0;
      break;
    default:
      loadSheetFor(f);
      break;
  }
  // Common tail.
  if (f != FormDying) frame = 0;
  if (form != f) {
    previousForm = form;
    form = f;
  }
}

// Swallows a held key for the rest of the frame.

void PlayState::morphWithPause(int32_t f) {
  // 1.
  morphTimer = 2;
  // 2. Nothing is drawn meanwhile.
  uint32_t start = system->ticks();
  while (system->ticks() - start < kMorphPauseMs) system->idleInWait();
  // 3.
  loadSheetFor(f);
  if (f == FormDying) {
    stepCount = 0;
    vx = vy = 0;
  }
  // 4. The morph pose ends facing the same way.
  if (frame == 16) {
    frame = 0;
  } else if (frame == 17) {
    frame = 8;
  }
  // 5.
  if (form != f) {
    previousForm = form;
    form = f;
  }
  // 6. Input again, and the latches.
  input->pollKeyboard();
  input->pollJoystick();
  applyPlayFold(*input, false);
  dropHeldOver(*input);
  if (level->world >= 12) {
    input->keys[DIK_X] = 0;  // no swapping in the room or the corridor
  } else {
    latchKey(xLatch != 0, DIK_X, xLatch);
  }
  latchKey(zLatch != 0, DIK_Z, zLatch);
  latchKey(enterLatch != 0, DIK_RETURN, enterLatch);
  // 7, 8. A still spring springs up with its speed; a still glowing ball spins.
  const bool moving = vy != 0 || subState == Airborne;
  if (keyDown(DIK_SPACE) && form == FormSpring && previousForm == FormBall && !moving) {
    vy = vx > 0 ? -vx : vx;
  } else if (form == FormBall && previousForm == FormGlowing && !moving) {
    form = FormSpin;
    frame = facesLeft(frame) ? 4 : 0;
    sheet = renderHost->renderer.loadTexture(203, 128, 256);
  }
  // 9. Input once more, with the simple latches.
  input->pollKeyboard();
  input->pollJoystick();
  applyPlayFold(*input, false);
  dropHeldOver(*input);
  applyLatches();
}

// The three latches in their simple form: swallowed while latched and down.
void PlayState::applyLatches() {
  latchKey(xLatch != 0, DIK_X, xLatch);
  latchKey(zLatch != 0, DIK_Z, zLatch);
  latchKey(enterLatch != 0, DIK_RETURN, enterLatch);
}

// A latched key is swallowed (zeroed for the rest of the frame) while it is
// down; once it is up, or the reason to hold it is gone, the latch clears.
void PlayState::latchKey(bool swallowWhenDown, int key, int32_t& latch) {
  if (swallowWhenDown && keyDown(key)) {
    input->keys[key] = 0;
  } else {
    latch = 0;
  }
}

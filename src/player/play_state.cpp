// Construction and reset of the running game, and the key test every form uses.
#include "player/play_state.h"

#include "platform/input_state.h"
#include "world/level.h"

PlayState::PlayState() { visibleList[0] = -1; }

PlayState::PlayState(int32_t initialForm, RenderHost* rh, SoundBank* s, Level* l, int32_t* mode,
                     InputState* in, int32_t sl, int32_t* p, System* sys) {
  // 1. Every row empty.
  for (Entity& e : entities) e.kind = KindEmpty;
  // 2. Slot and services.
  slot = sl;
  renderHost = rh;
  sounds = s;
  level = l;
  frontEndMode = mode;
  input = in;
  paused = p;
  system = sys;
  // 3, 4. Sheet by the initial form, then the glow and the health gauge.
  loadSheetFor(initialForm);
  auraPicture = renderHost->renderer.loadTexture(202, 256, 256);
  healthPicture = renderHost->renderer.loadTexture(126, 32, 32);
  // 5. Field values.
  visibleList[0] = -1;
  entityCount = 0;
  x = y = frame = 0;
  lives = 3;
  coins = 0;
  vx = vy = lift = 0;
  subState = GroundRight;
  stepCount = inLift = 0;
  form = initialForm;
  previousForm = 0;
  digitsPicture = labelsPicture = 0;
  health = 4;
  hurtTimer = restartX = restartY = restartFacing = 0;
  lookCounter = morphTimer = form10Timer = morphPending = spawnIndex = 0;
  xLatch = zLatch = enterLatch = tabLatch = 0;
  // 6. Entities and the start point.
  loadPlacement(true);
}

void PlayState::resetForWorld(int32_t sl) {
  setForm(FormBase);
  previousForm = 0;
  x = y = 0;
  loadPlacement(true);
  subState = GroundRight;
  stepCount = 0;
  slot = sl;
  inLift = 0;
  lift = 0;
  spawnIndex = 0;
  hurtTimer = 0;
  health = 4;
  gameEnded = 0;
  doorRefused = 0;
  *frontEndMode = ModePlay;
}

bool PlayState::keyDown(int key) const { return input->keys[key] != 0; }

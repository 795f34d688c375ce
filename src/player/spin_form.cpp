// Form 7: the creature turns on the spot and gathers speed, twice as fast to
// the right as to the left; Z releases it as a ball with that speed.
#include "player/form_parts.h"
#include "player/play_state.h"

namespace {
constexpr double kSpinRight = 1.0 / 3.0;
constexpr double kSpinLeft = -1.0 / 6.0;
}  // namespace

void PlayState::moveSpin() {
  if (subState == InBooth) return;
  // 1.
  if (frame < 4) {
    vx = addTo(vx, kSpinRight);
    frame = (frame + 1) % 4;
  } else {
    vx = addTo(vx, kSpinLeft);
    frame = (frame + 1) % 4 + 4;
  }
  // 2. The spin itself does not move the creature.
  vy = 0;
  // 3. A later X swap returns to the glowing form.
  if (keyDown(DIK_Z)) {
    zLatch = 1;
    setForm(FormBall);
    previousForm = FormGlowing;
  }
}

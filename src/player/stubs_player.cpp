// Placeholder bodies; replaced file by file as the player lands.
#include "player/play_state.h"
#include "world/level.h"

PlayState::PlayState() {}
// The starting form goes straight into the field; setForm is not called.
PlayState::PlayState(int32_t initialForm, RenderHost* rh, SoundBank* s, Level* l, int32_t* mode,
                     InputState* in, int32_t sl, int32_t* p, System* sys)
    : renderHost(rh), sounds(s), level(l), input(in), frontEndMode(mode), paused(p),
      form(initialForm), slot(sl), system(sys) {}
void PlayState::resetForWorld(int32_t sl) { slot = sl; }
void PlayState::updatePlayer() {}
void PlayState::hurtPlayer(int32_t) {}
// Only the form number changes; frame, position and speed keep their values.
void PlayState::setForm(int32_t f) { form = f; }
// Switches at once, leaving morphTimer and morphPending as they are.
void PlayState::morphWithPause(int32_t f) { form = f; }
// The four steps change only the screen position: y 144 becomes 143 with no band check and no
// scroll.
void PlayState::stepUp() { --y; }
void PlayState::stepDown() { ++y; }
void PlayState::stepLeft() { --x; }
void PlayState::stepRight() { ++x; }
void PlayState::shiftEntities(int, int) {}
void PlayState::moveBaseForm() {}
void PlayState::moveSpringForm() {}
void PlayState::moveBallForm() {}
void PlayState::moveSwimmingForm() {}
void PlayState::moveLowGravityForm() {}
void PlayState::moveDying() {}
void PlayState::moveSpin() {}
void PlayState::moveStretched() {}
void PlayState::drawPlayOverlay() {}
void PlayState::drawEntity(const Entity&) {}
// Every key reads as released, whatever the input state holds.
bool PlayState::keyDown(int) const { return false; }
void LevelMarker::drawBoothOverlay(int, int) {}

// Placeholder bodies; replaced file by file as the entities land.
#include "entities/entity.h"
#include "player/play_state.h"

// Gives the entity and placement methods minimal bodies so that callers can link: binding and
// placing store their arguments, and the rest do nothing or return 0. These are ordinary
// definitions, so a program can link either this body or the real one for a given method, not
// both.
void Entity::bind(RenderHost* rh, Level* l, SoundBank* s) { renderHost = rh; level = l; sounds = s; }
void Entity::initEntity(int32_t k, int32_t nx, int32_t ny) { kind = k; x = nx; y = ny; active = 1; }
// Zero decodes as no answer and off screen.
int32_t Entity::updateEntity(int32_t, int32_t, int32_t, int32_t) { return 0; }
void Entity::killEntity() {}
// Zero reads as blocked for whatever tile is asked about.
int Entity::pass(int, int, int) const { return 0; }
void Entity::walkerStep() {}
void Entity::walkerDyingStep() {}
void Entity::chaserStep(int32_t, int32_t) {}
void Entity::chaserDyingStep() {}
void Entity::bobberStep() {}
void Entity::waveFlyerStep() {}
void Entity::gliderStep() {}
void Entity::wallClimberStep() {}
void Entity::balloonStep(int32_t, int32_t) {}
void Entity::crawlerStep() {}
void Entity::drifterStep() {}
int32_t Entity::rivalStep(int32_t, int32_t, int32_t) { return 0; }
int32_t Entity::rivalRunStep(int32_t, int32_t, int32_t) { return 0; }
int32_t Entity::rivalChaseStep(int32_t, int32_t, int32_t) { return 0; }
int32_t Entity::rivalSpringStep(int32_t, int32_t) { return 0; }
int32_t Entity::rivalBallStep(int32_t, int32_t) { return 0; }
void Entity::rivalDyingStep() {}
void PlayState::loadPlacement(bool) {}
void PlayState::restartAfterDeath() {}

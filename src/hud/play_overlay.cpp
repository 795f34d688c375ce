// Everything drawn in front of the level during play: the player, the
// visible entities, the booth animation, the status display and the glow. Also
// counts down the invulnerability after a hit.
#include "entities/entity.h"
#include "hud/status_area.h"
#include "player/play_state.h"
#include "world/level.h"

namespace {
constexpr uint32_t kNoTint = 0xFFFFFFFF;
constexpr uint32_t kInvincibleGlow = 0xFF77FF00;
constexpr int kTensX = 606;
constexpr int kUnitsX = 614;  // covers the right half of the tens digit
constexpr int kGaugeX = 610;

int glowFrame(const Level& level) { return (level.frameCount % 16) / 4; }
}  // namespace

void PlayState::drawPlayOverlay() {
  RenderHost& host = *renderHost;
  const bool running = *paused == 0;
  // 1. Player, blinking 4 frames shown and 4 hidden while invulnerable.
  if (!((hurtTimer / 4) % 2 == 1 && running)) {
    switch (form) {
      case FormStretched:
        host.drawSprite(frame, 4, x, y, sheet, 64, 32, kNoTint);
        break;
      case FormSpin:
        host.drawSprite(frame, 2, x - 16, y, sheet, 64, 64, kNoTint);
        break;
      default:
        host.drawSprite(frame, 5, x, y, sheet, 32, 64, kNoTint);
        break;
    }
  }
  // 2. The blink freezes during a pause.
  if (hurtTimer != 0 && running) hurtTimer -= 1;
  // 3. Entities listed as on screen by the update; the room's corridor
  // always shows row 0.
  for (int n = 0; n < kEntityRows && visibleList[n] >= 0; ++n) drawEntity(entities[visibleList[n]]);
  if (level->world == WorldCorridor) drawEntity(entities[0]);
  // 4. Booth animation.
  if (subState == InBooth) {
    const int lx = x + level->scrollX, ly = y + level->scrollY;
    for (int k = 0; k < level->markerCount; ++k) {
      LevelMarker& m = level->markers[k];
      int dx = m.x - lx, dy = m.y - ly;
      if (dx >= -7 && dx <= 7 && dy >= -7 && dy <= 7)
        m.drawBoothOverlay(level->scrollX, level->scrollY);
    }
  }
  // 5. Status display, after the creatures and the booth so none of them
  // can hide the lives, health or coins.
  host.drawSprite(0, 1, kStatusLabelX, 0, labelsPicture, 64, 16, kNoTint);
  host.drawSprite(1, 1, kStatusLabelX, 17, labelsPicture, 64, 16, kNoTint);
  host.drawSprite(2, 1, kStatusLabelX, 34, labelsPicture, 64, 16, kNoTint);
  host.drawSprite(lives / 10, 4, kTensX, 0, digitsPicture, 16, 16, kNoTint);
  host.drawSprite(lives % 10, 4, kUnitsX, 0, digitsPicture, 16, 16, kNoTint);
  if (health != 0) host.drawSprite(4 - health, 2, kGaugeX, 17, healthPicture, 16, 16, kNoTint);
  host.drawSprite(coins / 10, 4, kTensX, 34, digitsPicture, 16, 16, kNoTint);
  host.drawSprite(coins % 10, 4, kUnitsX, 34, digitsPicture, 16, 16, kNoTint);
  // 6. Glow over everything.
  if (form == FormGlowing || form == FormSpin) {
    host.drawSprite(glowFrame(*level), 2, x - 32, y - 16, auraPicture, 96, 96, kNoTint);
  } else if (form == FormInvincible) {
    host.drawSprite(glowFrame(*level), 2, x - 32, y - 16, auraPicture, 96, 96, kInvincibleGlow);
  }
}

void PlayState::drawEntity(const Entity& e) {
  RenderHost& host = *renderHost;
  const int f = e.state;
  const CreatureKind* row = findCreatureKind(e.kind);
  switch (row ? row->draw : CreatureDraw::Cells) {
    case CreatureDraw::Rival:
      // Rivals blink while their shield runs and show their gauge.
      if ((e.shield / 4) % 2 != 1) host.drawSprite(f, 5, e.x, e.y, e.picture, 32, 64, e.tint);
      if (e.hitPoints != 0)
        host.drawSprite(4 - e.hitPoints, 2, 64, 0, e.gaugePicture, 16, 16, kNoTint);
      host.drawSprite(1, 1, 0, 0, e.labelPicture, 64, 16, kNoTint);
      if (e.kind == RivalChase) {
        host.drawSprite(glowFrame(*level), 2, e.x - 32, e.y - 16, e.glowPicture, 96, 96,
                        kInvincibleGlow);
      }
      break;
    case CreatureDraw::Balloon:
      // Drawn from 32x32 tiles: the body and the piece below, plus side pieces.
      host.drawSprite(f, 4, e.x, e.y, e.picture, 32, 32, e.tint);
      host.drawSprite(f == 7 ? f + 7 : f + 4, 4, e.x, e.y + 32, e.picture, 32, 32, e.tint);
      if (f == 2) {
        host.drawSprite(3, 4, e.x + 32, e.y, e.picture, 32, 32, e.tint);
      } else if (f == 7) {
        host.drawSprite(10, 4, e.x - 32, e.y, e.picture, 32, 32, e.tint);
        host.drawSprite(3, 4, e.x + 32, e.y, e.picture, 32, 32, e.tint);
      } else if (f == 11) {
        host.drawSprite(10, 4, e.x - 32, e.y, e.picture, 32, 32, e.tint);
      }
      break;
    case CreatureDraw::Cells:
      host.drawSprite(f, 4, e.x, e.y, e.picture, 32, 32, e.tint);
      break;
  }
}

// The entity row itself: binding to the services, initialisation for a kind
// (pictures, tints, the balloon's ties), the per-frame dispatch with its
// answer encoding, and killing.
#include "entities/entity.h"

#include "platform/renderer.h"
#include "platform/sound_bank.h"
#include "player/sub_state.h"
#include "world/level.h"

namespace {

// The kicker answer of entityPassable for the balloon's tie test.
constexpr int kKickerTest = 42;
constexpr int kKicker = 2;

TextureSlot loadPicture(RenderHost* host, int32_t picture, int32_t width, int32_t height) {
  return host ? host->renderer.loadTexture(picture, width, height) : 0;
}

// Walkers placed as a multiple of 36 carry their colour in the kind number:
// red, green and blue in steps of 51.
uint32_t walkerTint(int32_t kind) {
  int32_t k = kind / 36;
  uint32_t red = static_cast<uint32_t>(k % 6) * 0x330000u;
  uint32_t green = static_cast<uint32_t>((k / 6) % 6) * 0x3300u;
  uint32_t blue = static_cast<uint32_t>(k / 36) * 0x33u;
  return 0xFF000000u + red + green + blue;
}

bool onScreen(int32_t x, int32_t y) {
  return x >= -32 && x <= kScreenWidth && y >= -32 && y <= kScreenHeight;
}

}  // namespace

void Entity::bind(RenderHost* host, Level* lvl, SoundBank* bank) {
  renderHost = host;
  level = lvl;
  sounds = bank;
}

int Entity::pass(int col, int row, int probeKind) const {
  return entityPassable(*this, col, row, probeKind);
}

// Which of the kicker cells beside it the balloon is tied to; the HUD draws
// the ties from this state until it is released.
static int32_t balloonTies(const Entity& e) {
  int col = (e.x + e.level->scrollX) / 32;
  int row = (e.y + e.level->scrollY) / 32;
  bool right = e.pass(col + 1, row, kKickerTest) == kKicker;
  bool left = e.pass(col - 1, row, kKickerTest) == kKicker;
  if (right && left) return 7;
  if (right) return 2;
  if (left) return 11;
  return 0;
}

void Entity::initEntity(int32_t newKind, int32_t newX, int32_t newY) {
  x = newX;
  y = newY;
  vx = 0;
  vy = newKind == Bobber ? 1.0f : 0.0f;
  shield = 0;
  kind = newKind;
  state = 0;
  active = 1;

  if (newKind % 36 == 0) {
    picture = loadPicture(renderHost, 159, 128, 256);
    tint = walkerTint(newKind);
    kind = Walker;
    return;
  }
  switch (newKind) {
    case Chaser:
      picture = loadPicture(renderHost, 160, 128, 128);
      break;
    case Rival:
      picture = loadPicture(renderHost, 237, 256, 256);
      glowPicture = loadPicture(renderHost, 202, 256, 256);
      // Its own label, so the gauge reads as the rival's beside the player's HEALTH.
      labelPicture = loadPicture(renderHost, 247, 64, 64);
      gaugePicture = loadPicture(renderHost, 240, 32, 32);
      hitPoints = 4;
      shield = 0;
      break;
    case Bobber:
      picture = loadPicture(renderHost, 162, 128, 32);
      break;
    case WaveFlyer:
      picture = loadPicture(renderHost, 163, 128, 32);
      break;
    case WallClimberRight:
      picture = loadPicture(renderHost, 233, 128, 128);
      kind = WallClimber;
      vx = 1.0f;
      break;
    case WallClimber:
      picture = loadPicture(renderHost, 233, 128, 128);
      break;
    case Balloon:
      picture = loadPicture(renderHost, 161, 128, 128);
      active = 0;
      counter = 0;
      state = balloonTies(*this);
      break;
    case Crawler:
      picture = loadPicture(renderHost, 165, 128, 128);
      break;
    case CrawlerB:
      picture = loadPicture(renderHost, 166, 128, 128);
      break;
    case Glider:
      picture = loadPicture(renderHost, 167, 128, 128);
      break;
    case WalkerB:
      picture = loadPicture(renderHost, 168, 128, 128);
      break;
    case RivalDying:
      picture = loadPicture(renderHost, 168, 128, 128);
      shield = 1;
      break;
    case Drifter:
      picture = loadPicture(renderHost, 244, 128, 32);
      tint = 0xCFFFFFFF;
      shield = 1;
      break;
    case HurtDrifter:
      picture = loadPicture(renderHost, 243, 128, 32);
      tint = 0xCFFFFFFF;
      shield = 1;
      break;
    default:
      // 8, 9, the rival's later phases and unknown kinds keep the row's picture.
      return;
  }
  if (newKind != Drifter && newKind != HurtDrifter) tint = 0xFFFFFFFF;
}

int32_t Entity::updateEntity(int32_t playerX, int32_t playerY, int32_t playerSubState,
                             int32_t playerForm) {
  int32_t answer = 0;
  // A player standing in a booth freezes the whole table.
  if (playerSubState != InBooth) answer = dispatch(playerX, playerY, playerForm);
  return answer * 2 + (onScreen(x, y) ? 1 : 0);
}

int32_t Entity::dispatch(int32_t playerX, int32_t playerY, int32_t playerForm) {
  switch (kind) {
    case Chaser:
      if (active)
        chaserStep(playerX, playerY);
      else
        chaserDyingStep();
      return 0;
    case Rival:
      return rivalStep(playerX, playerY, playerForm);
    case Bobber:
      if (active) bobberStep();
      return 0;
    case WaveFlyer:
      // A killed wave flyer comes straight back from the far right.
      if (!active) {
        active = 1;
        x = level->maxScrollX - 640;
      }
      waveFlyerStep();
      return 0;
    case WallClimber:
      if (active)
        wallClimberStep();
      else
        active = 1;
      return 0;
    case Balloon:
      balloonStep(playerX, playerY);
      return 0;
    case Crawler:
    case CrawlerB:
      crawlerStep();
      return 0;
    case Glider:
      gliderStep();
      return 0;
    case RivalRun:
      return rivalRunStep(playerX, playerY, playerForm);
    case RivalChase:
      return rivalChaseStep(playerX, playerY, playerForm);
    case RivalSpring:
      return rivalSpringStep(playerX, playerY);
    case RivalBall:
      return rivalBallStep(playerX, playerY);
    case RivalDying:
      rivalDyingStep();
      return 0;
    case Drifter:
    case HurtDrifter:
      drifterStep();
      return 0;
    default:
      // 0, 13, 5, 8, 9, the empty kind and everything above 20 walk.
      if (active)
        walkerStep();
      else
        walkerDyingStep();
      return 0;
  }
}

void Entity::killEntity() {
  if (!active || kind == Balloon) return;
  active = 0;
  vy = 0;  // from now on the dying clock
}

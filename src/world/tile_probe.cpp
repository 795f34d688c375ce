// The player's tile probe: whether a level pixel may be entered, firing the
// touched cell's trigger on the way (coins, hazards, checkpoints, doors...).
#include "platform/input_state.h"
#include "platform/keys.h"
#include "platform/sound_bank.h"
#include "player/play_state.h"
#include "world/level.h"
#include "world/tile_rules.h"
#include "world/world_sources.h"
#include "world/worlds.h"

namespace {

// Touching probes may round off the top corners of a cell, so that a walker
// slips past its edge; a probe asking for whole cells never does.
bool inRoundedCorner(int fx, int fy, int kind, bool wholeCells) {
  return !wholeCells && kind < 5 && (fx + fy < 8 || (32 - fx) + fy < 8);
}

void playEffect(PlayState& p, int effect) {
  if (p.sounds != nullptr) p.sounds->playSound(effect);
}

// The door is taken from its own column, in its row or the row above, with
// the player's point (x + 7, y + 7) in the first 15 pixels of a cell.
bool atExitDoor(const PlayState& p, int col, int row) {
  const int px = p.x + p.level->scrollX + 7;
  const int py = p.y + p.level->scrollY + 7;
  if (px % 32 > 14 || py % 32 > 14 || px / 32 != col) return false;
  if (py / 32 != row && (py + 32) / 32 != row) return false;
  return p.input != nullptr && p.input->down(DIK_UP);
}

void collectCoin(PlayState& p) {
  playEffect(p, 1);
  p.level->tally.coinsTaken += 1;
  p.coins += 1;
  if (p.coins > 99) {
    p.coins -= 100;
    p.lives += 1;
  }
}

void touchHazard(PlayState& p, int effect) {
  if (p.hurtTimer == 0 && p.health != 0) playEffect(p, effect);
  p.hurtPlayer(1);
}

// Balloons standing directly left or right of the kicker on its row start.
void kickBalloons(PlayState& p, int col, int row) {
  const int rows = p.entityCount < kEntityRows ? p.entityCount : kEntityRows;
  for (int k = 0; k < rows; ++k) {
    Entity& e = p.entities[k];
    if (e.kind != Balloon || e.y + p.level->scrollY != row * 32) continue;
    const int ex = e.x + p.level->scrollX;
    if (ex == col * 32 + 32 || ex == col * 32 - 32) e.active = 1;
  }
}

int tileTrigger(PlayState& p, int code, int col, int row, int fx, int fy, int kind,
                bool wholeCells) {
  switch (code) {
    case TileSolid:
      return inRoundedCorner(fx, fy, kind, wholeCells) ? 1 : 0;
    case TileFree:
      return 1;
    case TileExitDoor:
      if (kind < 4 && atExitDoor(p, col, row)) p.leaveWorld();
      return 1;
    case TileCoin:
      collectCoin(p);
      return 1;
    case TileHealth:
      if (inRoundedCorner(fx, fy, kind, wholeCells)) return 1;
      if (kind < 4 && p.health < 4) {
        playEffect(p, 1);
        p.level->cellRef(col, row) = 0;
        p.health += 1;
      }
      return 1;
    case TileLava:
      if (kind < 4 && p.form != 1 && p.form != 7) touchHazard(p, 5);
      return 1;
    case TileSpikes:
      if (inRoundedCorner(fx, fy, kind, wholeCells)) return 1;
      if (kind < 4) touchHazard(p, 5);
      return 0;
    case TileTransformer:
      if (kind < 4) {
        playEffect(p, 4);
        p.setForm(1);
      }
      return 1;
    case TileUpdraft:
    case TileUpdraftTop:
      if (kind == 2) {
        p.lift = static_cast<float>(static_cast<double>(p.lift) + 0.00045);
        p.vy = static_cast<float>(static_cast<double>(p.vy) - static_cast<double>(p.lift));
        p.inLift = 1;
      }
      return 1;
    case TileCheckpoint:
      p.restartX = p.x + p.level->scrollX;
      p.restartY = p.y + p.level->scrollY;
      p.restartFacing = facesLeft(p.frame) ? 1 : 0;
      return 1;
    case TileHazard:
      if (inRoundedCorner(fx, fy, kind, wholeCells)) return 1;
      if (kind < 4) touchHazard(p, 0);
      return 1;
    case TileClosedGate:
      return kind > 9 ? 12 : 0;
    case TileSlopeUpRight:
      return fx + fy < 40 ? 1 : 0;
    case TileSlopeUpLeft:
      return (32 - fx) + fy < 40 ? 1 : 0;
    case TileHalfBlock:
      return fy < 16 ? 0 : 1;
    case TileUnderUpdraft:
      return (fy < 2 && (kind == 2 || kind == -1)) ? 1 : 0;
    case TileOneWay:
      return (fy < 2 && kind != 0 && kind != 1 && kind != 3) ? 0 : 1;
    case TileKicker:
      if (kind == 2) kickBalloons(p, col, row);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int PlayState::probeTile(int px, int py, int kind, bool wholeCells) {
  if (px < 0 || py < 0) return 0;
  if ((kind == 0 && y == 0) || (kind == 1 && x == 0)) return 0;
  const int col = px / 32;
  const int row = py / 32;
  if (col >= level->maxScrollX / 32 + 20) return 0;
  if (row >= level->maxScrollY / 32 + 15) return 1;  // falling out is the player update's
  const int code = level->tileCode(col, row, kind);
  return tileTrigger(*this, code, col, row, px % 32, py % 32, kind, wholeCells);
}

void PlayState::leaveWorld() {
  if (level->world >= WorldRoom) {
    // Leaving the rival's room or corridor completes the game.
    level->world = WorldStoreAgain;
    if (frontEndMode != nullptr) *frontEndMode = ModeEndingFirst;
    entities[0].kind = creatureLeftAs(entities[0].kind);
    return;
  }
  if (doorRefused != 0) return;
  level->finished = level->tally;  // for the next world's loading picture
  const int32_t next = nextWorldThroughDoor(level->world);
  if (system != nullptr && !worldPlayable(*system, next)) return stopBeforeMissingWorld(next);
  if (level->world == WorldSpace) level->world = WorldSword;
  if (level->world == WorldStore) level->world = WorldStoreAgain;
  level->enterWorld(level->world + 1);
  x = 0;
  y = 0;
  loadPlacement(true);
  vx = vy = lift = 0;
  subState = GroundRight;
  stepCount = 0;
  inLift = 0;
  level->recordProgress(slot, lives, coins);
  setForm(0);
  previousForm = 0;
  health = 4;
}

void PlayState::stopBeforeMissingWorld(int32_t next) {
  // The door was passed: the slot keeps the world reached, to be played once
  // its files are there. Nothing of this game is left to resume.
  const WorldId was = level->world;
  level->world = next;
  level->recordProgress(slot, lives, coins);
  level->world = was;
  if (frontEndMode != nullptr) *frontEndMode = ModeBackToTitle;
  gameEnded = 1;
  doorRefused = 1;
}

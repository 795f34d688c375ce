// Starting a game. The first game builds the long-lived Level and PlayState
// in place (the Level is far too large for the stack); later games reuse them.
#include <new>

#include "frontend/front_end.h"
#include "player/play_state.h"
#include "world/level.h"
#include "world/world_sources.h"

void FrontEnd::startNewGame() {
  int32_t world = 0;
  int32_t lives = 3;
  int32_t coins = 0;
  if (chosenSlot >= 0 && chosenSlot < kProgressSlots) {
    world = progressWorld[chosenSlot];
    lives = progressLives[chosenSlot];
    coins = progressCoins[chosenSlot];
  }
  startGame(world, chosenSlot, lives, coins);
}

void FrontEnd::startGame(int32_t world, int32_t slot, int32_t lives, int32_t coins) {
  // A saved game or a new one in a world without playable files says why
  // and stays at the title; the game left there, if any, is untouched.
  if (system != nullptr && !worldPlayable(*system, world)) {
    *mode = ModeBackToTitle;
    return;
  }
  if (firstStart == 1) {
    level->~Level();
    new (level) Level(world, renderHost, music, input, system);
    playState->~PlayState();
    new (playState) PlayState(0, renderHost, sounds, level, mode, input, slot, paused, system);
    firstStart = 0;
    *mode = ModePlay;
    playState->lives = lives;
    playState->coins = coins;
  } else {
    level->enterWorld(world);
    playState->lives = lives;
    playState->coins = coins;
    playState->resetForWorld(slot);
    *mode = ModePlay;
  }
}

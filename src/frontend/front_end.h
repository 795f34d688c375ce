// Every screen that is not play: title menu, slot screen, picture screens;
// starts and resumes games and mirrors the progress file.
#pragma once
#include <cstdint>

#include "frontend/front_end_mode.h"
#include "frontend/progress_file.h"
#include "frontend/slot_claim.h"
#include "platform/renderer.h"

class PlayState;
class Level;
class SoundBank;
class MusicPlayer;
class InputState;
class System;

constexpr int kProgressSlots = 18;
constexpr int kSlotItems = 20;  // the slot screen's 5 x 4 grid

// Progress slot shown by a slot-screen item, or -1 for the four command items.
int32_t slotOfItem(int32_t item);

class FrontEnd {
 public:
  RenderHost* renderHost = nullptr;
  SoundBank* sounds = nullptr;
  MusicPlayer* music = nullptr;
  InputState* input = nullptr;
  PlayState* playState = nullptr;
  Level* level = nullptr;
  int32_t* mode = nullptr;  // a FrontEndMode, stored as its traced number
  int32_t* paused = nullptr;
  int32_t progressWorld[kProgressSlots] = {};
  int32_t progressLives[kProgressSlots] = {};
  int32_t progressCoins[kProgressSlots] = {};
  TextureSlot titlePicture = 0;
  TextureSlot slotBackdrop = 0;
  TextureSlot slotCells = 0;
  TextureSlot cellOverlay = 0;
  TextureSlot menuLabels = 0;
  TextureSlot introPictures = 0;
  TextureSlot endingPictures = 0;
  int32_t firstStart = 1;
  int32_t cursor = 0;
  int32_t eraseMode = 0;
  int32_t copyMode = 0;
  int32_t repeatDelay = 0;
  int32_t chosenSlot = -1;
  System* system = nullptr;
  int32_t saveErrorShown = 0;    // a failing save is reported on stderr only once
  ProgressTable fileTable = {};  // the slots as this game last read or wrote them
  SlotClaim slotClaim;           // the empty slot this copy's New game holds
  // The screen (mode) of the previous front-end frame, and whether Enter or
  // Space was down on the picture screen's last look: a picture moves on
  // only for a press made on it, never for a key still held from before.
  int32_t lastScreen = 0;
  int32_t screenIsNew = 0;
  int32_t chooseHeld = 0;

  FrontEnd() = default;
  FrontEnd(PlayState* playState, Level* level, RenderHost* renderHost, SoundBank* sounds,
           MusicPlayer* music, int32_t* frontEndMode, InputState* input, int32_t* paused,
           System* system);

  void frontEndFrame();
  void titleMenu();
  // Whether the title's first item can be chosen: a game is in progress, it
  // is not over and it is not in the corridor.
  bool resumeAvailable() const;
  void slotScreen();
  void pictureScreen();
  void returnToTitle();
  void prepareNewGame();           // ModeNewGame
  int32_t firstEmptySlot() const;  // -1 when every slot shown holds a game
  // A New game's slot, claimed at once so no other copy of the game takes
  // it: `wanted` (-1: any) or else the first empty one; -1 when none is free.
  int32_t claimNewGameSlot(int32_t wanted);
  void startNewGame();  // ModeStartNewGame
  void startGame(int32_t world, int32_t slot, int32_t lives, int32_t coins);
  void drawNumber(int32_t value, int32_t x, int32_t y);
  void actOnSlotItem();
  // Clears Enter, Space and the four arrows in the key array.
  void clearMenuKeys();

  void readProgress();
  void writeProgress();
  // Shows a table read from the file (made safe to use) and remembers it as the file's.
  void showTable(const ProgressTable& table);
  void reportSaveProblem(const char* what, int reason);
};

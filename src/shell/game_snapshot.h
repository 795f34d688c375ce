// The game as the settings screen's level editor found it: every record of
// it is plain data, so a copy taken as the editor opens and put back as it
// closes gives the player their game again as if the editor had never run.
#pragma once
#include <cstdint>

#include "frontend/front_end.h"
#include "platform/input_state.h"
#include "platform/music_player.h"
#include "platform/renderer.h"
#include "platform/sound_bank.h"
#include "platform/system.h"
#include "player/play_state.h"
#include "world/level.h"

struct ShellParts;

// The shell's own values that belong to the game behind the editor.
struct ShellGameValues {
  int32_t frontEndMode = 0;
  int32_t paused = 0;
  int32_t lastMode = 0;
  int64_t runFrames = 0;
};

class GameSnapshot {
 public:
  // Copies the game's records and the shell's values of it.
  void take(const ShellParts& parts, const ShellGameValues& values);
  // Puts them back; the pictures loaded since are let go. Returns the
  // shell's values as they were.
  ShellGameValues restore(const ShellParts& parts) const;

 private:
  PlayState playState_;
  SoundBank sounds_;
  MusicPlayer music_;
  Renderer renderer_;
  Level level_;
  FrontEnd frontEnd_;
  InputState input_;
  Random random_;
  DataPaths paths_;
  ShellGameValues values_;
};

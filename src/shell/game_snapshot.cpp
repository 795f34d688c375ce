// Taking and giving back the game behind the settings screen's level editor.
#include "shell/game_snapshot.h"

#include <type_traits>

#include "shell/shell.h"

static_assert(std::is_trivially_copyable<PlayState>::value &&
                  std::is_trivially_copyable<Level>::value &&
                  std::is_trivially_copyable<FrontEnd>::value &&
                  std::is_trivially_copyable<Renderer>::value,
              "the game's records are copied whole while the level editor is open");

void GameSnapshot::take(const ShellParts& parts, const ShellGameValues& values) {
  playState_ = *parts.playState;
  sounds_ = *parts.sounds;
  music_ = *parts.music;
  renderer_ = parts.renderHost->renderer;
  level_ = *parts.level;
  frontEnd_ = *parts.frontEnd;
  input_ = *parts.input;
  random_ = parts.system->random;
  paths_ = parts.system->paths;
  values_ = values;
}

ShellGameValues GameSnapshot::restore(const ShellParts& parts) const {
  *parts.playState = playState_;
  *parts.sounds = sounds_;
  *parts.music = music_;
  *parts.level = level_;
  *parts.frontEnd = frontEnd_;
  *parts.input = input_;
  parts.system->random = random_;
  parts.system->paths = paths_;
  // The pictures the editor and its play-tests loaded go; the game's slots
  // hold the game's pictures again.
  parts.renderHost->renderer.rollBack(renderer_);
  return values_;
}

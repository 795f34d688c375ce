/*
 * Resets the settings to their defaults, reads a settings file over them when one applies, and
 * passes the volumes to the sound and music outputs. Mute is sent as volume 0, so the stored
 * volumes survive it.
 */
#include "shell/player_settings.h"

#include <cstdio>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"

void loadPlayerSettings(const Options& options, Settings* settings) {
  *settings = Settings();
  char path[1024];
  if (options.configPath[0] != '\0') {
    std::snprintf(path, sizeof path, "%s", options.configPath);
  } else if (options.headless || !defaultSettingsPath(path, sizeof path)) {
    return;
  }
  loadSettingsFile(path, sdlKeyNames(), stderr, settings);
}

void applySoundSettings(const Settings& settings, SdlSoundOutput* sound, SdlMusicOutput* music) {
  sound->setVolume(settings.mute ? 0 : settings.effectsVolume);
  music->setVolume(settings.mute ? 0 : settings.musicVolume);
}

#include "settings/player_settings.h"

#include <cstdio>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"

void loadPlayerSettings(const Options& options, Settings* settings, char* path, int pathSize) {
  *settings = Settings();
  path[0] = '\0';
  if (options.configPath[0] != '\0') {
    std::snprintf(path, pathSize, "%s", options.configPath);
  } else if (options.headless || !defaultSettingsPath(path, pathSize)) {
    path[0] = '\0';
    return;
  }
  loadSettingsFile(path, sdlKeyNames(), stderr, settings);
}

SettingsOverrides overridesOf(const Options& options) {
  SettingsOverrides overrides;
  if (options.windowed) {
    overrides.values.fullScreen = 0;
    overrides.fields |= settingBit(FieldFullScreen);
  }
  return overrides;
}

Settings settingsInEffect(const Settings& stored, const SettingsOverrides& overrides) {
  Settings settings = stored;
  copySettings(overrides.values, overrides.fields, &settings);
  return settings;
}

void applySoundSettings(const Settings& settings, SdlSoundOutput* sound, SdlMusicOutput* music) {
  sound->setVolume(settings.mute ? 0 : settings.effectsVolume);
  music->setVolume(settings.mute ? 0 : settings.musicVolume);
}

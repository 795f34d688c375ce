/*
 * Loads a run's settings over the defaults, lays command-line values over a copy, and hands the
 * volumes to the audio outputs.
 */
#include "settings/player_settings.h"

#include <cstdio>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"

void loadPlayerSettings(const Options& options, Settings* settings, std::filesystem::path* path) {
  *settings = Settings();
  path->clear();
  if (!options.configPath.empty()) {
    *path = options.configPath;
  } else if (options.headless || !defaultSettingsPath(path)) {
    path->clear();
    return;
  }
  // The defaults set above must come first, since a bad or absent line leaves its field as it was.
  loadSettingsFile(path->c_str(), sdlKeyNames(), stderr, settings);
}

SettingsOverrides overridesOf(const Options& options) {
  SettingsOverrides overrides;
  if (options.windowed) {
    overrides.values.fullScreen = 0;
    // Without this bit copySettings would skip the 0.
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
  // Mute sends 0 but keeps the stored volume, so a 70 is sent again by the next call with mute
  // off.
  sound->setVolume(settings.mute ? 0 : settings.effectsVolume);
  music->setVolume(settings.mute ? 0 : settings.musicVolume);
}

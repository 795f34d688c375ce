// The player's settings file as the shell uses it: found, read and applied
// to the SDL side (keys, volumes, window). Headless runs use the defaults
// unless --config names a file, so tests and replays never depend on it.
#pragma once
#include "settings/settings.h"
#include "shell/options.h"

// What the command line sets for this run only (--windowed), over the file's
// settings. Kept apart from them in this one place, so it is never written:
// the file holds only what the player chose.
struct SettingsOverrides {
  Settings values;
  SettingsMask fields = 0;
};

class SdlSoundOutput;
class SdlMusicOutput;

// Fills *settings from --config, else from the user's file (played runs
// only); *path gets the file the run reads and writes, empty for none.
void loadPlayerSettings(const Options& options, Settings* settings, std::filesystem::path* path);
// Every option that stands in for a setting, as overrides.
SettingsOverrides overridesOf(const Options& options);
// The settings the run plays with: the file's, with the overrides over them.
Settings settingsInEffect(const Settings& stored, const SettingsOverrides& overrides);
// Volumes take effect once the mixer is open.
void applySoundSettings(const Settings& settings, SdlSoundOutput* sound, SdlMusicOutput* music);

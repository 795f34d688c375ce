// The player's settings file as the shell uses it: found, read and applied
// to the SDL side (keys, volumes, window). Headless runs use the defaults
// unless --config names a file, so tests and replays never depend on it.
#pragma once
#include "platform/settings.h"
#include "shell/options.h"

class SdlSoundOutput;
class SdlMusicOutput;

// Fills *settings from --config, else from the user's file (played runs
// only); path gets the file the run reads and writes, "" for none.
void loadPlayerSettings(const Options& options, Settings* settings, char* path, int pathSize);
// Volumes take effect once the mixer is open.
void applySoundSettings(const Settings& settings, SdlSoundOutput* sound, SdlMusicOutput* music);

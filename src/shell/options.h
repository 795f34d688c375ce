// The command line: play options and the automation interface.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "automation/automation.h"

struct Options {
  bool windowed = false;
  bool headless = false;
  bool help = false;
  bool version = false;
  bool yourWorlds = false;  // --your-worlds: the player's own worlds stand in
  std::filesystem::path dataDir;
  std::filesystem::path levelDir;
  std::filesystem::path saveDir;
  bool saveDirGiven = false;  // --save-dir on the command line, not the default
  int32_t world = -1;
  int64_t frames = 0;
  std::filesystem::path inputPath;
  std::filesystem::path tracePath;
  std::filesystem::path recordPath;
  std::filesystem::path configPath;    // --config: the settings file
  std::filesystem::path editPath;      // --edit: the level source to edit
  std::filesystem::path levelPath;     // --level FILE or a bare FILE: a level to play
  char editWorld[32] = {};             // --world NAME with --edit: a new level's world
  int32_t editCols = 0, editRows = 0;  // --size WxH: a new level's size
  ScreenshotRequest shots[kMaxScreenshots];
  int shotCount = 0;
};

// Parses argv; false with one line in *why on a bad command line.
bool parseOptions(int argc, char** argv, Options* options, std::string* why);
// Fills the directories not given: data beside the binary or the build's,
// levels = data, saves under the XDG data home.
void resolveDefaultDirs(Options* options);
void printUsage(std::FILE* out);

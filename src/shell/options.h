// The command line: play options and the automation interface.
#pragma once
#include <cstdint>
#include <cstdio>

#include "automation/automation.h"

struct Options {
  bool windowed = false;
  bool headless = false;
  bool help = false;
  bool version = false;
  bool yourWorlds = false;  // --your-worlds: the player's own worlds stand in
  char dataDir[1024] = {};
  char levelDir[1024] = {};
  char saveDir[1024] = {};
  bool saveDirGiven = false;  // --save-dir on the command line, not the default
  int32_t world = -1;
  int64_t frames = 0;
  char inputPath[1024] = {};
  char tracePath[1024] = {};
  char recordPath[1024] = {};
  char configPath[1024] = {};          // --config: the settings file
  char editPath[1024] = {};            // --edit: the level source to edit
  char levelPath[1024] = {};           // --level FILE or a bare FILE: a level to play
  char editWorld[32] = {};             // --world NAME with --edit: a new level's world
  int32_t editCols = 0, editRows = 0;  // --size WxH: a new level's size
  ScreenshotRequest shots[kMaxScreenshots];
  int shotCount = 0;
};

// Parses argv; false with a message in error on a bad command line.
bool parseOptions(int argc, char** argv, Options* options, char* error, int errorSize);
// Fills the directories not given: data beside the binary or the build's,
// levels = data, saves under the XDG data home.
void resolveDefaultDirs(Options* options);
void printUsage(std::FILE* out);

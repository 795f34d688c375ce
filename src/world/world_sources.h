// Where each world's level files are read from when they are not
// <levels folder>/<world name>.*: a level named on the command line, a source
// in the levels folder under a name of its own, or a player's own world
// standing in for the game's. A stem is the files' path without extension.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "world/worlds.h"

struct DataPaths;
class System;

struct WorldSources {
  std::filesystem::path stem[kWorldsWithFiles];
};

// The stem a world's files are read from: its stand-in, else
// "<levelDir>/<name>".
std::filesystem::path worldFileStem(const DataPaths& paths, int32_t world);

// The world a level source says it is (its `world` line), -1 when it names
// none it could be read for; why says what went wrong.
int32_t sourceWorld(const char* path, std::string* why);

// The stem of the player's own world: <saveDir>/worlds/<name>, where the
// level editor saves it (its source is the stem and .txt).
std::string ownWorldStem(const std::filesystem::path& saveDir, int32_t world);

// A stand-in for every world the player has made their own of (its source
// is in their worlds folder); the others are left as they were.
void useYourWorlds(const std::filesystem::path& saveDir, WorldSources* sources);

// For every world of the game with no stand-in yet and neither <name>.mwl nor <name>.txt in dir,
// the first source in dir (by name) whose world line names it stands in.
void findSourcesInFolder(const std::filesystem::path& dir, WorldSources* sources);

// Empty when the world can be played from its files; else the one line
// saying which files are missing, or why the source alone does not compile.
std::string missingWorldFiles(const DataPaths& paths, int32_t world);

// Whether `world` can be played from its files. When not, the window and the
// terminal say why, as for a world refused at start-up: a world is never
// entered as an empty sky.
bool worldPlayable(System& system, int32_t world);
// The refusal itself: the one line in a message box and on the terminal.
void showRefusal(System& system, const std::string& why);

// The stem of a level named on the command line (its path without .txt,
// .mwl, .mwp, .mwe or .mws); empty when the name is none of those.
std::string namedLevelStem(const std::string& path);

// A digest of the level at stem as the game plays it: each compiled file as
// it is read for play (from a source newer than them, compiled afresh). 0
// when not even its tile map can be read.
uint64_t levelDigest(const std::string& stem);

// A level named on the command line (a .txt source or a compiled .mwl, .mwp,
// .mwe or .mws file): sets its stand-in and its world. worldGiven is the
// --world number given with it (-1: none), needed for compiled files with no
// source beside them. False with why when the file cannot be played.
bool standInNamedLevel(const char* path, int32_t worldGiven, WorldSources* sources, int32_t* world,
                       std::string* why);

// The world being played: its map, view, animated and checkpoint cells,
// booths and the two pictures it is drawn with. One long-lived instance.
#pragma once
#include <cstdint>

#include "platform/renderer.h"
#include "world/level_marker.h"
#include "world/world_tally.h"

class MusicPlayer;
class InputState;
class System;
struct Entity;

using WorldId = int32_t;

enum : WorldId {
  WorldDirt = 0,
  WorldTree = 1,
  WorldWater = 2,
  WorldVolcano = 3,
  WorldSpace = 4,
  WorldSword = 5,
  WorldRooftops = 6,
  WorldHaunted = 7,
  WorldComputer = 8,
  WorldDesert = 9,
  WorldStore = 10,
  WorldStoreAgain = 11,
  WorldRoom = 12,
  WorldCorridor = 13,
};

constexpr int kMapSize = 500;
constexpr int kMaxMarkers = 16;
constexpr int kAnimCapacity = 1000;      // 999 cells and the -1 end mark
constexpr int kCheckpointCapacity = 50;  // 49 cells and the -1 end mark

// Base name of a world's level files ("dirt", ..., "store").
const char* worldFileName(WorldId world);

class Level {
 public:
  RenderHost* renderHost = nullptr;
  MusicPlayer* music = nullptr;
  InputState* input = nullptr;
  int32_t scrollX = 0;
  int32_t scrollY = 0;
  int32_t frameCount = 0;
  int32_t maxScrollX = 0;
  int32_t maxScrollY = 0;
  WorldId world = 0;
  int32_t markerCount = 0;
  LevelMarker markers[kMaxMarkers];
  int8_t tiles[kMapSize * kMapSize];
  TextureSlot tileSheet = 0;
  TextureSlot backdrop = 0;
  int32_t checkpointAnim = 0;
  int32_t animRow[kAnimCapacity];
  int32_t animCol[kAnimCapacity];
  int32_t checkpointRow[kCheckpointCapacity];
  int32_t checkpointCol[kCheckpointCapacity];
  int32_t backdropHeight = 0;
  int32_t backdropWidth = 0;
  System* system = nullptr;    // clock, file locations
  uint32_t reportedFiles = 0;  // level files whose problems were already reported, one bit each
  WorldId drawnAs = -1;        // whose tables the last frame's static cells were drawn with
  // The tally of the world being played, and of the world just left (shown on
  // the next loading picture, then cleared). Play never reads them.
  int32_t secretCount = 0;
  SecretArea secretAreas[kMaxSecretAreas];
  uint8_t secretFound[kMaxSecretAreas] = {};
  WorldTally tally;
  WorldTally finished;
  uint32_t reportedSecrets = 0;  // worlds whose secrets file was already reported

  Level();
  // Sets up `world` and holds its loading picture (see waitLoadingPicture).
  Level(WorldId world, RenderHost* renderHost, MusicPlayer* music, InputState* input,
        System* system);

  void enterWorld(WorldId world);
  void showLoadingPicture(WorldId world);
  void waitLoadingPicture(uint32_t startTime, uint32_t holdMs);
  int scrollLevel(int dx, int dy);

  void loadTileMap();
  void loadMarkers(WorldId world);
  // Reads the world's secret areas and counts its coins (after loadTileMap).
  void startTally();
  // One unpaused pass of play with the player's body at (x, y) in level pixels.
  void tallyPass(int32_t x, int32_t y, int32_t width, int32_t height);

  int tileCode(int col, int row, int kind);
  int8_t cell(int col, int row) const { return tiles[row * kMapSize + col]; }
  int8_t& cellRef(int col, int row) { return tiles[row * kMapSize + col]; }

  void levelTick();
  void drawLevel();
  void drawBackdrop();
  void drawStaticCells(WorldId looks);
  void drawAnimatedCells();
  void drawTile(int value, int col, int row);

  // Records (current world, lives, coins) into a progress slot of the save file.
  void recordProgress(int32_t slot, int32_t lives, int32_t coins);
};

// 1 the entity may enter the cell, 0 it may not, 2 the cell is a kicker.
int entityPassable(const Entity& entity, int col, int row, int kind);

// The template of a new level: empty air, two rows of ground, the start on
// the left and the door on the right, with the world's own cell values.
#include "editor/new_level.h"

#include <cstdio>

#include "levels/world_cells.h"
#include "world/worlds.h"

DoorCells doorCells(int world) {
  // dirt, tree, water, volcano, space, sword, rooftops, haunted, computer, desert, store
  static const DoorCells kDoors[kWorldsWithFiles] = {{3, 3},   {23, 31}, {26, 27}, {29, 30},
                                                     {30, 42}, {13, 13}, {22, 26}, {19, 21},
                                                     {36, 37}, {26, 27}, {37, 38}};
  return world >= 0 && world < kWorldsWithFiles ? kDoors[world] : DoorCells{-1, -1};
}

std::string newLevelText(int world, int cols, int rows) {
  cols = cols < kNewLevelMinCols   ? kNewLevelMinCols
         : cols > kNewLevelMaxCols ? kNewLevelMaxCols
                                   : cols;
  rows = rows < kNewLevelMinRows   ? kNewLevelMinRows
         : rows > kNewLevelMaxRows ? kNewLevelMaxRows
                                   : rows;
  if (world < 0 || world >= kWorldsWithFiles) world = 0;
  levelc::GroundTiles g = levelc::groundTiles(world);
  // The store keeps its ground as written: its boards and panels.
  int surface = g.surface >= 0 ? g.surface : 28;
  int fill = g.fill >= 0 ? g.fill : 32;
  DoorCells door = doorCells(world);
  char head[512];
  std::snprintf(head, sizeof head,
                "# A new %s level, made in the editor.\n"
                "world %s\n"
                "cell . 0      # empty\n"
                "cell # %-6d # ground surface\n"
                "cell = %-6d # ground below\n"
                "cell D %-6d # exit door, top\n"
                "cell E %-6d # exit door, bottom\n"
                "mark S 0      # start\n"
                "\n"
                "map\n",
                worldInfo(world).name, worldInfo(world).name, surface, fill, door.top, door.bottom);
  std::string text = head;
  // The player's body is two cells tall and stands on the floor's top row.
  int floorRow = rows - 2;
  for (int r = 0; r < rows; ++r) {
    std::string row(static_cast<size_t>(cols), r < floorRow ? '.' : r == floorRow ? '#' : '=');
    if (r == floorRow - 2) row[2] = 'S';
    if (r == floorRow - 2) row[static_cast<size_t>(cols - 3)] = 'D';
    if (r == floorRow - 1) row[static_cast<size_t>(cols - 3)] = 'E';
    text += row + "\n";
  }
  return text + "end\nstart @S\n";
}

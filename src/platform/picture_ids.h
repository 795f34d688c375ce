// Numbers of the pictures the shell, the settings screen and the editor load
// by name, as the art catalogue numbers them (tools/assetgen/catalogue.h):
// pictures/NNN.bmp in the data folder. Creatures' are in their table
// (entities/creature_kinds.h).
#pragma once
#include <cstdint>

enum PictureId : int32_t {
  PicturePause = 178,    // centred over play while paused
  PictureLetters = 900,  // the settings screen's and editor's letters
  PicturePanel = 901,    // their panel and selection plates
};

// Picture, sound and tune generators, one family per source file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue.h"
#include "image.h"

namespace assetgen {

// ---- world looks (palette.cpp) ----
struct WorldLook {
  const char* name;    // as shown on loading pictures and slot cells
  Rgb skyTop, skyLow;  // backdrop gradient
  Rgb g0, g1, g2, g3;  // ground: darkest .. lightest
  Rgb top, topLight;   // lit top edge (grass, moss, rim)
  Rgb deco0, deco1;    // free decoration: darker, low contrast
  Rgb accent;          // world highlight (banners, neon, candles)
  Rgb doorFrame, doorGlow;
  Rgb ink;  // outline colour of objects in this world
};
const WorldLook& look(int world);

// ---- the creature (creature.cpp) ----
struct BlobPalette {
  Rgb ink, dark, mid, light, belly, cheek;
  bool angry;  // the rival's brows
};
BlobPalette playerPalette();
BlobPalette rivalPalette();
// Draws base-form frame f (0..19, 8..15 mirrored) into a 32x64 cell, outlined.
Image blobFrame(int frame, const BlobPalette& pal);
Image formSheet(int id);   // 109, 119, 118, 120, 121, 203, 217
Image rivalSheet(int id);  // 237, 241, 242, 246
Image glowPicture();       // 202
Image iconPicture();       // 101
// A large, clean portrait of the creature for screens (size ~ scale * 32 wide).
Image blobPortrait(const BlobPalette& pal, int scale, int mood);

// ---- tiles (tiles.cpp) ----
Image tileSheet(int world);
Image tileCell(int world, int value);  // one 32x32 cell of a world's sheet

// ---- creatures, booths, status display (sprites.cpp) ----
Image entitySheet(int id);
Image boothPicture(int id);
Image hudPicture(int id, int world);
Image pausePicture();

// ---- screens (screens.cpp, backdrops.cpp) ----
// One repeat of a world's backdrop: it joins itself at every edge.
Image backdropTile(int world, int tw, int th);
Image backdropPicture(int id, int world, int w, int h);
Image loadingPicture(int world);
Image screenPicture(int id);
Image slotCells();
Image overlayPicture();
Image menuLabels();
Image settingsFont();   // 900
Image settingsPanel();  // 901

// ---- sound and music (sound.cpp, music.cpp) ----
std::vector<uint8_t> waveFile(const WaveEntry& e);
std::vector<uint8_t> tuneFile(const TuneEntry& e);

Image makePicture(const PictureEntry& e);

}  // namespace assetgen

namespace assetgen {
// 5x7 pixel digits stretched to `tall` rows, top rows in `light`.
void pixelDigit(Image& img, int d, int x, int y, int tall, Rgb fill, Rgb light);
}  // namespace assetgen

namespace assetgen {
// Tile values of a world that show a given thing, for composing scenes.
enum class TileUse { Surface, Fill, Coin, Deco, DoorTop, DoorBottom, Checkpoint, Health };
int tileValueFor(int world, TileUse use, int nth = 0);
}  // namespace assetgen

// The one list of every numbered picture, sound effect and tune the game loads, with
// the texture size each picture is requested at (so the renderer never rescales) and
// what it is for. The generator walks these tables; the asset tests read them too.
#pragma once

#include <cstdint>

namespace assetgen {

enum class PicKind : uint8_t {
  TileSheet,    // 128x512, 4x16 cells of 32x32; cell value c at column c%4, row c/4
  Backdrop,     // tiled behind the level; only the top-left backdrop tile is drawn
  Loading,      // 1024x512, top-left 640x480 shown while a world loads
  FormSheet,    // player sheets
  RivalSheet,   // the red twin, 32x64 frames 5 per row
  EntitySheet,  // 32x32 frames, 4 per row
  Hud,          // status labels, digits, gauges
  Glow,         // 96x96 frames, 2 per row
  Booth,        // 256x64, 32x64 frames 7 per row
  Screen,       // full-screen front-end pictures
  SlotCells,    // 120x100 slot-screen cells, 3 per row
  Overlay,      // slot checkerboard and 6x10 digits at (6*d, 100)
  MenuLabels,   // sixteen 512x32 labels
  Pause,        // 256x256 centred over play
  Icon,         // window icon
  Letters,      // the settings screen's letters and gauge pieces
  Panel,        // the settings screen's panel and selection plates
};

// Whether the picture must show the colour key somewhere, must never, or either.
enum class Keyed : uint8_t { Must, Never, Either };

struct PictureEntry {
  int id;
  int width, height;
  PicKind kind;
  int world;  // WorldId the picture belongs to, -1 for none
  Keyed keyed;
  const char* what;
};

// clang-format off
inline constexpr PictureEntry kPictures[] = {
  // Tile sheets, one per world (store again and room share the store's look).
  {198, 128, 512, PicKind::TileSheet, 0, Keyed::Must, "dirt tiles"},
  {200, 128, 512, PicKind::TileSheet, 1, Keyed::Must, "tree tiles"},
  {124, 128, 512, PicKind::TileSheet, 2, Keyed::Must, "water tiles"},
  {104, 128, 512, PicKind::TileSheet, 3, Keyed::Must, "volcano tiles"},
  {194, 128, 512, PicKind::TileSheet, 4, Keyed::Must, "space tiles"},
  {125, 128, 512, PicKind::TileSheet, 5, Keyed::Must, "sword tiles"},
  {222, 128, 512, PicKind::TileSheet, 6, Keyed::Must, "rooftops tiles"},
  {220, 128, 512, PicKind::TileSheet, 7, Keyed::Must, "haunted tiles"},
  {122, 128, 512, PicKind::TileSheet, 8, Keyed::Must, "computer tiles"},
  {215, 128, 512, PicKind::TileSheet, 9, Keyed::Must, "desert tiles"},
  {164, 128, 512, PicKind::TileSheet, 10, Keyed::Must, "store tiles (also the room)"},
  {213, 128, 512, PicKind::TileSheet, 11, Keyed::Must, "store-after-hours tiles"},
  // Backdrops: loaded size; the tile drawn repeatedly is given in the world table.
  {199, 128, 128, PicKind::Backdrop, 0, Keyed::Never, "dirt: afternoon sky with drifting clouds"},
  {201, 512, 512, PicKind::Backdrop, 1, Keyed::Never, "tree: layered trunks (512x480 tile)"},
  {155, 1024, 512, PicKind::Backdrop, 2, Keyed::Never, "water: deep water, light shafts, bubbles (640x480 tile)"},
  {153, 128, 128, PicKind::Backdrop, 3, Keyed::Never, "volcano: smoke lit red from below"},
  {195, 64, 64, PicKind::Backdrop, 4, Keyed::Never, "space: starfield"},
  {156, 64, 64, PicKind::Backdrop, 5, Keyed::Never, "sword: castle wall"},
  {214, 512, 512, PicKind::Backdrop, 6, Keyed::Never, "towers at night, rooftops and store (384x384 tile)"},
  {221, 128, 64, PicKind::Backdrop, 7, Keyed::Never, "haunted: wallpaper"},
  {154, 64, 64, PicKind::Backdrop, 8, Keyed::Never, "computer: chip pattern"},
  {216, 64, 256, PicKind::Backdrop, 9, Keyed::Never, "desert: hazy sky, high cloud (48x144 tile)"},
  {245, 128, 120, PicKind::Backdrop, 12, Keyed::Never, "room: the rival's den wallpaper"},
  // Loading pictures: world name over a scene.
  {187, 1024, 512, PicKind::Loading, 0, Keyed::Never, "loading dirt"},
  {188, 1024, 512, PicKind::Loading, 1, Keyed::Never, "loading tree"},
  {135, 1024, 512, PicKind::Loading, 2, Keyed::Never, "loading water"},
  {133, 1024, 512, PicKind::Loading, 3, Keyed::Never, "loading volcano"},
  {189, 1024, 512, PicKind::Loading, 4, Keyed::Never, "loading space"},
  {136, 1024, 512, PicKind::Loading, 5, Keyed::Never, "loading sword"},
  {190, 1024, 512, PicKind::Loading, 6, Keyed::Never, "loading rooftops"},
  {191, 1024, 512, PicKind::Loading, 7, Keyed::Never, "loading haunted"},
  {134, 1024, 512, PicKind::Loading, 8, Keyed::Never, "loading computer"},
  {192, 1024, 512, PicKind::Loading, 9, Keyed::Never, "loading desert"},
  {193, 1024, 512, PicKind::Loading, 10, Keyed::Never, "loading store"},
  // Player forms: 32x64 frames 5 per row unless noted.
  {109, 256, 256, PicKind::FormSheet, -1, Keyed::Must, "base form"},
  {119, 256, 256, PicKind::FormSheet, -1, Keyed::Must, "spring form"},
  {118, 256, 256, PicKind::FormSheet, -1, Keyed::Must, "ball form"},
  {120, 256, 256, PicKind::FormSheet, -1, Keyed::Must, "swimming form"},
  {121, 256, 256, PicKind::FormSheet, -1, Keyed::Must, "dying form"},
  {203, 128, 256, PicKind::FormSheet, -1, Keyed::Must, "spin, 64x64 frames 2 per row"},
  {217, 256, 64, PicKind::FormSheet, -1, Keyed::Must, "stretched, 64x32 frames 4 per row"},
  // The rival.
  {237, 256, 256, PicKind::RivalSheet, -1, Keyed::Must, "rival base form"},
  {241, 256, 256, PicKind::RivalSheet, -1, Keyed::Must, "rival spring form"},
  {242, 256, 256, PicKind::RivalSheet, -1, Keyed::Must, "rival ball form"},
  {246, 256, 256, PicKind::RivalSheet, -1, Keyed::Must, "rival dying"},
  // Creatures.
  {159, 128, 256, PicKind::EntitySheet, -1, Keyed::Must, "walker beetle (tinted)"},
  {160, 128, 128, PicKind::EntitySheet, -1, Keyed::Must, "chaser bat"},
  {161, 128, 128, PicKind::EntitySheet, -1, Keyed::Must, "balloon with ties"},
  {162, 128, 32, PicKind::EntitySheet, -1, Keyed::Must, "bobber drop"},
  {163, 128, 32, PicKind::EntitySheet, -1, Keyed::Must, "wave flyer bird"},
  {165, 128, 128, PicKind::EntitySheet, -1, Keyed::Must, "crawler crab"},
  {166, 128, 128, PicKind::EntitySheet, -1, Keyed::Must, "crawler scorpion"},
  {167, 128, 128, PicKind::EntitySheet, -1, Keyed::Must, "glider manta ray"},
  {168, 128, 128, PicKind::EntitySheet, -1, Keyed::Must, "walker hedgehog"},
  {233, 128, 128, PicKind::EntitySheet, -1, Keyed::Must, "wall climber snail"},
  {243, 128, 32, PicKind::EntitySheet, -1, Keyed::Must, "hurting drifter burr"},
  {244, 128, 32, PicKind::EntitySheet, -1, Keyed::Must, "drifter barrel"},
  // Status display and glow.
  {126, 32, 32, PicKind::Hud, -1, Keyed::Must, "health gauge, 16x16 frames"},
  {240, 32, 32, PicKind::Hud, -1, Keyed::Must, "rival hit gauge, 16x16 frames"},
  {247, 64, 64, PicKind::Hud, 12, Keyed::Must, "the rival's label over its gauge (frame 1)"},
  {196, 64, 64, PicKind::Hud, -1, Keyed::Must, "labels: lives, health, coins"},
  {197, 64, 64, PicKind::Hud, -1, Keyed::Must, "digits 16x16, 4 per row"},
  {173, 64, 64, PicKind::Hud, 8, Keyed::Must, "computer labels"},
  {174, 64, 64, PicKind::Hud, 3, Keyed::Must, "volcano labels"},
  {175, 64, 64, PicKind::Hud, 2, Keyed::Must, "water labels"},
  {176, 64, 64, PicKind::Hud, 5, Keyed::Must, "sword labels"},
  {169, 64, 64, PicKind::Hud, 8, Keyed::Must, "computer digits"},
  {170, 64, 64, PicKind::Hud, 5, Keyed::Must, "sword digits"},
  {171, 64, 64, PicKind::Hud, 3, Keyed::Must, "volcano digits"},
  {172, 64, 64, PicKind::Hud, 2, Keyed::Must, "water digits"},
  {202, 256, 256, PicKind::Glow, -1, Keyed::Must, "golden glow, 4 frames"},
  // Transformation booths by kind.
  {141, 256, 64, PicKind::Booth, -1, Keyed::Must, "booth to the spring form"},
  {142, 256, 64, PicKind::Booth, -1, Keyed::Must, "booth to the ball form"},
  {143, 256, 64, PicKind::Booth, -1, Keyed::Must, "booth to the swimming form"},
  {218, 256, 64, PicKind::Booth, -1, Keyed::Must, "booth back to the base form"},
  // Front end.
  {157, 1024, 512, PicKind::Screen, -1, Keyed::Never, "title"},
  {184, 1024, 512, PicKind::Screen, -1, Keyed::Never, "slot screen backdrop"},
  {185, 512, 512, PicKind::SlotCells, -1, Keyed::Never, "slot cells: worlds, commands"},
  {186, 128, 128, PicKind::Overlay, -1, Keyed::Must, "checkerboard and small digits"},
  {231, 512, 512, PicKind::MenuLabels, -1, Keyed::Must, "title menu labels"},
  {232, 2048, 512, PicKind::Screen, -1, Keyed::Never, "intro pictures"},
  {236, 2048, 512, PicKind::Screen, -1, Keyed::Never, "ending pictures"},
  {178, 256, 256, PicKind::Pause, -1, Keyed::Must, "pause"},
  {101, 256, 256, PicKind::Icon, -1, Keyed::Either, "window icon"},
  // The settings screen (the shell's, outside the game's own numbers).
  {900, 512, 512, PicKind::Letters, -1, Keyed::Must, "settings: letters 12x20 and 20x32, gauge"},
  {901, 1024, 512, PicKind::Panel, -1, Keyed::Must, "settings: panel and plates"},
};
// clang-format on

struct WaveEntry {
  int id;
  int effect;
  int bytes;  // length of the data chunk the table of effects gives
  const char* what;
};

inline constexpr WaveEntry kWaves[] = {
    {223, 0, 3878, "hazard buzz"},
    {224, 1, 1010, "coin blip"},
    {225, 2, 5684, "crash thud"},
    {226, 3, 2658, "jump boing"},
    {227, 4, 2243, "transformer sparkle"},
    {228, 5, 3979, "hurt"},
    {229, 6, 34367, "booth whirr and chime"},
    {230, 7, 13234, "transformation shimmer"},
};

struct TuneEntry {
  int id;
  int division;  // ticks per quarter note
  const char* what;
};

inline constexpr TuneEntry kTunes[] = {
    {179, 120, "title theme"},
    {204, 120, "dirt"},
    {205, 120, "tree"},
    {210, 120, "water"},
    {180, 120, "volcano"},
    {206, 120, "space"},
    {183, 120, "sword"},
    {209, 120, "rooftops"},
    {208, 120, "haunted"},
    {181, 120, "computer"},
    {211, 120, "desert"},
    {212, 960, "store"},
    {238, 120, "the rival's room"},
    {239, 120, "corridor chase"},
};

inline constexpr int kSampleRate = 22050;

}  // namespace assetgen

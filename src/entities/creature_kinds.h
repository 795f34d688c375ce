// The table of creature kinds: one record per kind with its code, family,
// pictures, routine and the words the editor names it by. The game, the level
// compiler, the editor and the tests all read it from here; it is header-only
// data so the compiler library and the build tools use it without the game.
#pragma once
#include <cstdint>

enum EntityKind : int32_t {
  KindEmpty = -1,
  Walker = 0,
  Chaser = 1,
  Rival = 2,
  Bobber = 3,
  WaveFlyer = 4,
  WallClimberRight = 5,
  WallClimber = 6,
  Balloon = 7,
  Crawler = 10,
  CrawlerB = 11,
  Glider = 12,
  WalkerB = 13,
  RivalRun = 14,
  RivalChase = 15,
  RivalSpring = 16,
  RivalBall = 17,
  RivalDying = 18,
  Drifter = 19,
  HurtDrifter = 20,
  RivalGone = 21,
};

// Walkers placed as a multiple of this carry their colour in the kind number.
constexpr int32_t kWalkerTintStep = 36;

// The editor's family word for a kind ("walker 180", "bobber 3").
enum class CreatureFamily : uint8_t {
  Walker,
  Chaser,
  Rival,
  Bobber,
  Flyer,
  Climber,
  Balloon,
  Crawler,
  Glider,
  Drifter
};
inline constexpr const char* kCreatureFamilyNames[] = {"walker", "chaser",  "rival",   "bobber",
                                                       "flyer",  "climber", "balloon", "crawler",
                                                       "glider", "drifter"};

// The routine a kind runs each frame; the game gives each its code
// (entities/creature_steps.cpp). Kinds the table does not know walk.
enum class CreatureStep : uint8_t {
  Walks,
  Chases,
  Bobs,
  WaveFlies,
  Climbs,
  Floats,
  Crawls,
  Glides,
  Drifts,
  RivalFights,
  RivalRuns,
  RivalChases,
  RivalSprings,
  RivalBalls,
  RivalDies,
  kCount
};

// How play lays out a kind's frames: 32x32 cells four to a row, the rival's
// player-tall frames five to a row, or the balloon's body with its ties.
enum class CreatureDraw : uint8_t { Cells, Rival, Balloon };

// A picture as the kind loads it: number and the size it is loaded at; id 0
// means the kind keeps whatever picture (and tint) its row had.
struct CreaturePicture {
  int32_t id = 0, width = 0, height = 0;
};

struct CreatureKind {
  EntityKind kind;
  CreatureFamily family;
  // What a player sees in its world, for the editor's palette.
  const char* label;
  CreaturePicture picture = {};
  CreatureStep step = CreatureStep::Walks;
  CreatureDraw draw = CreatureDraw::Cells;
  bool placeable = false;  // a level source may place it
  // The kind it runs as once placed, when not its own (KindEmpty: its own).
  EntityKind runsAs = KindEmpty;
  float startVx = 0, startVy = 0;
  int32_t shield = 0;  // drifters and the dying rival cannot be hurt
  uint32_t tint = 0xFFFFFFFF;
  bool tintByKind = false;  // the walker: the kind number is its colour
  // The rival's sheet loaded when the fight turns it into this phase.
  CreaturePicture phaseSheet = {};
  // Touching it slows the player down (the burr also hurts).
  bool slowsOnTouch = false;
  // The rival's record once the player walks out of its room or corridor:
  // one phase back, so the gone rival reads as spent and the ending is not
  // started twice (KindEmpty: the record is left alone).
  EntityKind leftAs = KindEmpty;
};

// Placeable kinds first, in the order the editor's palette offers them.
// clang-format off
inline constexpr CreatureKind kCreatureKinds[] = {
  {.kind = Walker, .family = CreatureFamily::Walker, .label = "black beetle",
   .picture = {159, 128, 256}, .placeable = true, .runsAs = Walker, .tintByKind = true},
  {.kind = WalkerB, .family = CreatureFamily::Walker, .label = "hedgehog",
   .picture = {168, 128, 128}, .placeable = true},
  {.kind = Chaser, .family = CreatureFamily::Chaser, .label = "bat",
   .picture = {160, 128, 128}, .step = CreatureStep::Chases, .placeable = true},
  {.kind = Bobber, .family = CreatureFamily::Bobber, .label = "drop in a tube",
   .picture = {162, 128, 32}, .step = CreatureStep::Bobs, .placeable = true, .startVy = 1.0f},
  {.kind = WaveFlyer, .family = CreatureFamily::Flyer, .label = "bird",
   .picture = {163, 128, 32}, .step = CreatureStep::WaveFlies, .placeable = true},
  {.kind = WallClimberRight, .family = CreatureFamily::Climber, .label = "snail heading right",
   .picture = {233, 128, 128}, .step = CreatureStep::Climbs, .placeable = true,
   .runsAs = WallClimber, .startVx = 1.0f},
  {.kind = WallClimber, .family = CreatureFamily::Climber, .label = "snail",
   .picture = {233, 128, 128}, .step = CreatureStep::Climbs, .placeable = true},
  {.kind = Balloon, .family = CreatureFamily::Balloon, .label = "balloon",
   .picture = {161, 128, 128}, .step = CreatureStep::Floats, .draw = CreatureDraw::Balloon,
   .placeable = true},
  {.kind = Crawler, .family = CreatureFamily::Crawler, .label = "crab",
   .picture = {165, 128, 128}, .step = CreatureStep::Crawls, .placeable = true},
  {.kind = CrawlerB, .family = CreatureFamily::Crawler, .label = "scorpion",
   .picture = {166, 128, 128}, .step = CreatureStep::Crawls, .placeable = true},
  {.kind = Glider, .family = CreatureFamily::Glider, .label = "manta ray",
   .picture = {167, 128, 128}, .step = CreatureStep::Glides, .placeable = true},
  // The rival and its phases: the room places it, no source may.
  {.kind = Rival, .family = CreatureFamily::Rival, .label = "red twin",
   .picture = {237, 256, 256}, .step = CreatureStep::RivalFights, .draw = CreatureDraw::Rival,
   .leftAs = Chaser},
  {.kind = RivalRun, .family = CreatureFamily::Rival, .label = "red twin running",
   .step = CreatureStep::RivalRuns, .draw = CreatureDraw::Rival, .leftAs = WalkerB},
  {.kind = RivalChase, .family = CreatureFamily::Rival, .label = "red twin glowing",
   .step = CreatureStep::RivalChases, .draw = CreatureDraw::Rival, .leftAs = RivalRun},
  {.kind = RivalSpring, .family = CreatureFamily::Rival, .label = "red twin springing",
   .step = CreatureStep::RivalSprings, .draw = CreatureDraw::Rival,
   .phaseSheet = {241, 256, 256}, .leftAs = RivalChase},
  {.kind = RivalBall, .family = CreatureFamily::Rival, .label = "red twin rolling",
   .step = CreatureStep::RivalBalls, .draw = CreatureDraw::Rival,
   .phaseSheet = {242, 256, 256}, .leftAs = RivalSpring},
  {.kind = RivalDying, .family = CreatureFamily::Rival, .label = "red twin falling",
   .picture = {168, 128, 128}, .step = CreatureStep::RivalDies, .draw = CreatureDraw::Rival,
   .shield = 1, .phaseSheet = {246, 256, 256}, .leftAs = RivalBall},
  // Dropped by the rival's ball; they cannot be killed for good.
  {.kind = Drifter, .family = CreatureFamily::Drifter, .label = "barrel",
   .picture = {244, 128, 32}, .step = CreatureStep::Drifts, .shield = 1, .tint = 0xCFFFFFFF,
   .slowsOnTouch = true},
  {.kind = HurtDrifter, .family = CreatureFamily::Drifter, .label = "burr",
   .picture = {243, 128, 32}, .step = CreatureStep::Drifts, .shield = 1, .tint = 0xCFFFFFFF,
   .slowsOnTouch = true},
  {.kind = RivalGone, .family = CreatureFamily::Rival, .label = "red twin gone",
   .slowsOnTouch = true, .leftAs = HurtDrifter},
};
// clang-format on

// The walker shades the editor's palette offers besides the table's kinds,
// in its order: a walker in its own colours, then red, green, yellow and blue.
struct WalkerShade {
  int16_t kind;
  const char* label;
};
inline constexpr WalkerShade kWalkerShades[] = {
    {7740, "beetle"},        {180, "red beetle"},   {1080, "green beetle"},
    {1260, "yellow beetle"}, {6480, "blue beetle"},
};
inline constexpr const char* kTintedWalkerLabel = "tinted beetle";

// The record of a kind; every multiple of the tint step is the walker's.
// Null for kinds the table does not know (8, 9, the empty kind ...).
constexpr const CreatureKind* findCreatureKind(int32_t kind) {
  if (kind % kWalkerTintStep == 0) kind = Walker;
  for (const CreatureKind& row : kCreatureKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

// Whether a level source may place the kind; walker tints are positive.
constexpr bool creatureKindPlaceable(int32_t kind) {
  const CreatureKind* row = findCreatureKind(kind);
  return row != nullptr && row->placeable && kind >= 0;
}

// The highest code with a row of its own.
constexpr int32_t lastListedKind() {
  int32_t last = KindEmpty;
  for (const CreatureKind& row : kCreatureKinds)
    if (row.kind > last) last = row.kind;
  return last;
}

// Whether touching the kind slows the player. Tinted walkers and codes no row
// knows slow it when numbered past every row, as play has always had it.
constexpr bool slowsPlayerOnTouch(int32_t kind) {
  const CreatureKind* row = findCreatureKind(kind);
  if (row == nullptr || (row->tintByKind && kind != row->kind)) return kind > lastListedKind();
  return row->slowsOnTouch;
}

// The kind the rival's record becomes when the player walks out of its room
// or corridor; any other kind stays as it is.
constexpr int32_t creatureLeftAs(int32_t kind) {
  const CreatureKind* row = findCreatureKind(kind);
  return row != nullptr && row->leftAs != KindEmpty ? row->leftAs : kind;
}

// A walker's tint from its kind number: red, green and blue in steps of 51.
constexpr uint32_t walkerTint(int32_t kind) {
  int32_t k = kind / kWalkerTintStep;
  uint32_t red = static_cast<uint32_t>(k % 6) * 0x330000u;
  uint32_t green = static_cast<uint32_t>((k / 6) % 6) * 0x3300u;
  uint32_t blue = static_cast<uint32_t>(k / 36) * 0x33u;
  return 0xFF000000u + red + green + blue;
}

// The tint a kind is drawn with once placed.
constexpr uint32_t creatureTint(const CreatureKind& row, int32_t kind) {
  return row.tintByKind ? walkerTint(kind) : row.tint;
}

// The editor's family word; "creature" for kinds the table does not know.
constexpr const char* creatureFamilyName(int32_t kind) {
  const CreatureKind* row = findCreatureKind(kind);
  return row ? kCreatureFamilyNames[static_cast<int>(row->family)] : "creature";
}

// What a player would call the kind: "bat", "crab", "green beetle".
constexpr const char* creatureLabel(int32_t kind) {
  for (const WalkerShade& shade : kWalkerShades)
    if (shade.kind == kind) return shade.label;
  const CreatureKind* row = findCreatureKind(kind);
  if (row == nullptr) return "creature";
  if (row->tintByKind && kind != row->kind) return kTintedWalkerLabel;
  return row->label;
}

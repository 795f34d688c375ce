// What the shell writes about the keys over the game's pictures: over a
// world's loading picture the key that starts it and, on the first world's,
// the keys of play; under the pause picture's word, how to play on. All as
// the player's settings have them now, so a rebound key is shown as it is.
#pragma once
#include <cstdint>

#include "platform/renderer.h"
#include "settings/settings.h"
#include "world/world_tally.h"

constexpr int kCaptionLines = 4;
constexpr int kCaptionChars = 58;  // 58 small letters fill the 640-pixel width
constexpr int kTallyLines = 4;
constexpr int kTallyChars = 32;

struct LoadingCaption {
  // The keys of play, one line each; `keyLines` of them (0 on later worlds).
  char keys[kCaptionLines][kCaptionChars + 1] = {};
  int32_t keyLines = 0;
  char start[kCaptionChars + 1] = {};  // "Press Space to start", or "" without a key
  // The world just finished, one line each: coins, secrets, time; `tallyLines`
  // of them (0 when no world was finished just before).
  char tally[kTallyLines][kTallyChars + 1] = {};
  int32_t tallyLines = 0;
};

// The keys of one control as shown: "Space", "Space/W", or "none".
void controlKeysText(const Settings& settings, const KeyNames& names, int32_t action, char* out,
                     int size);
void composeLoadingCaption(const Settings& settings, const KeyNames& names, int32_t world,
                           LoadingCaption* out);
// "Coins 12/40", "Secrets 1/2", "Time 3:25" of a finished world whose play
// took tally.playPasses passes of passMs each; nothing when none was finished.
void composeTallyLines(const WorldTally& tally, uint32_t passMs, LoadingCaption* out);
// The pause picture's two lines: the pause key, and the way to the settings.
constexpr int kPauseLines = 2;
constexpr int kPauseChars = 21;  // what the picture's panel holds
void composePauseLines(const Settings& settings, const KeyNames& names,
                       char lines[kPauseLines][kPauseChars + 1]);
// Centred under the word of the pause picture drawn at (192, 112).
void drawPauseLines(RenderHost* host, TextureSlot font,
                    const char lines[kPauseLines][kPauseChars + 1]);

// On a dark band each, over the picture's ground; font and panel are the
// settings screen's pictures.
void drawLoadingCaption(RenderHost* host, TextureSlot font, TextureSlot panel,
                        const LoadingCaption& caption);

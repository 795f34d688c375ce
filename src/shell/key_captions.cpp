// The loading picture's caption: composed from the settings and the tally of
// the world just finished, then drawn on dark bands over the picture.
#include "shell/key_captions.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/screen_text.h"
#include "world/worlds.h"

namespace {

constexpr int32_t kFirstWorld = 0;  // the keys are shown where a game begins
constexpr uint32_t kBand = 0xC0101018;
constexpr uint32_t kLabel = 0xFFC8D0E8;
constexpr uint32_t kStartText = 0xFFFFF6D0;
constexpr int32_t kLineHeight = 21;
constexpr int32_t kStartY = 452;  // the start line's top, near the bottom edge
constexpr int32_t kLeft = 22;
constexpr int32_t kTallyTop = 190;  // under the picture's title and world number

// Copies text into out, cut to `width` letters and padded with spaces to it.
void column(char* out, const char* text, int width) {
  int n = 0;
  for (; n < width && text[n] != '\0'; ++n) out[n] = text[n];
  for (; n < width; ++n) out[n] = ' ';
  out[n] = '\0';
}

// No trailing blanks: the band is sized to the longest line.
void trimEnd(char* text) {
  for (int n = static_cast<int>(std::strlen(text)); n > 0 && text[n - 1] == ' '; --n)
    text[n - 1] = '\0';
}

// "label value" pairs in fixed columns: the font's letters are all one width.
void pairLine(char* out, const char* label1, const char* value1, const char* label2,
              const char* value2) {
  char a[8], b[16], c[13], d[20];
  column(a, label1, 7);
  column(b, value1, 15);
  column(c, label2, 12);
  column(d, value2, 19);
  std::snprintf(out, kCaptionChars + 1, "%s%s%s%s", a, b, c, d);
  trimEnd(out);
}

}  // namespace

void controlKeysText(const Settings& settings, const KeyNames& names, int32_t action, char* out,
                     int size) {
  out[0] = '\0';
  int used = 0;
  for (int k = 0; k < kKeysPerAction; ++k) {
    int32_t code = settings.keys[action][k];
    const char* name = code != 0 && names.name != nullptr ? names.name(code) : "";
    if (name == nullptr || name[0] == '\0') continue;
    used += std::snprintf(out + used, size - used, used == 0 ? "%s" : "/%s", name);
    if (used >= size) break;
  }
  if (out[0] == '\0') std::snprintf(out, size, "none");
}

void composeLoadingCaption(const Settings& settings, const KeyNames& names, int32_t world,
                           LoadingCaption* out) {
  *out = LoadingCaption();
  char keys[kControlActions][32];
  for (int32_t a = 0; a < kControlActions; ++a) controlKeysText(settings, names, a, keys[a], 32);
  // The jump key starts the world (the pause key too); say the first one that has a key.
  int32_t starter = settings.keys[ControlJump][0] != 0 || settings.keys[ControlJump][1] != 0
                        ? ControlJump
                        : ControlPause;
  if (std::strcmp(keys[starter], "none") != 0)
    std::snprintf(out->start, sizeof out->start, "Press %s to start", keys[starter]);
  if (world != kFirstWorld) return;
  char move[160];  // four controls of up to 31 letters: cut to the line below
  std::snprintf(move, sizeof move, "Move   %s %s %s %s", keys[ControlLeft], keys[ControlRight],
                keys[ControlUp], keys[ControlDown]);
  column(out->keys[0], move, kCaptionChars);
  trimEnd(out->keys[0]);
  pairLine(out->keys[1], "Jump", keys[ControlJump], "Act", keys[ControlAct]);
  pairLine(out->keys[2], "Pause", keys[ControlPause], "Change back", keys[ControlChangeBack]);
  std::snprintf(out->keys[3], sizeof out->keys[3], "Settings  F1 or the pad's Back");
  out->keyLines = 4;
}

void composeTallyLines(const WorldTally& tally, uint32_t passMs, LoadingCaption* out) {
  out->tallyLines = 0;
  if (tally.world < 0) return;
  const int64_t seconds = static_cast<int64_t>(tally.playPasses) * passMs / 1000;
  char time[24];
  if (seconds >= 3600)
    std::snprintf(time, sizeof time, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  else
    std::snprintf(time, sizeof time, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
  // The picture shows the world coming; the heading says which one these counts are of.
  const char* name = worldInfo(tally.world).name;
  std::snprintf(out->tally[0], sizeof out->tally[0], "Finished: %c%s",
                std::toupper(static_cast<unsigned char>(name[0])), name + 1);
  std::snprintf(out->tally[1], sizeof out->tally[1], "Coins   %d/%d", tally.coinsTaken,
                tally.coinsTotal);
  std::snprintf(out->tally[2], sizeof out->tally[2], "Secrets %d/%d", tally.secretsFound,
                tally.secretsTotal);
  std::snprintf(out->tally[3], sizeof out->tally[3], "Time    %s", time);
  out->tallyLines = kTallyLines;
}

void composePauseLines(const Settings& settings, const KeyNames& names,
                       char lines[kPauseLines][kPauseChars + 1]) {
  char keys[32];
  controlKeysText(settings, names, ControlPause, keys, sizeof keys);
  char line[64];
  std::snprintf(line, sizeof line, "%s: play on", keys);  // cut to the panel's width
  column(lines[0], line, kPauseChars);
  column(lines[1], "F1 or Back: settings", kPauseChars);
  for (int i = 0; i < kPauseLines; ++i) trimEnd(lines[i]);
}

void drawPauseLines(RenderHost* host, TextureSlot font,
                    const char lines[kPauseLines][kPauseChars + 1]) {
  for (int i = 0; i < kPauseLines; ++i) {
    int32_t w = screenTextWidth(lines[i]);
    drawScreenText(host, font, 320 - w / 2, 248 + i * 24, lines[i], i == 0 ? kStartText : kLabel);
  }
}

void drawLoadingCaption(RenderHost* host, TextureSlot font, TextureSlot panel,
                        const LoadingCaption& caption) {
  if (caption.tallyLines > 0) {
    int32_t widest = 0;
    for (int i = 0; i < caption.tallyLines; ++i) {
      int32_t w = screenTextWidth(caption.tally[i]);
      if (w > widest) widest = w;
    }
    // Left, between the title and the ground, clear of the key lines below.
    const int32_t left = kLeft;
    fillScreenBox(host, panel, left - 10, kTallyTop - 6, widest + 20,
                  caption.tallyLines * kLineHeight + 10, kBand);
    for (int i = 0; i < caption.tallyLines; ++i)
      drawScreenText(host, font, left, kTallyTop + i * kLineHeight, caption.tally[i],
                     i == 0 ? kStartText : kLabel);
  }
  if (caption.keyLines > 0) {
    int32_t widest = 0;
    for (int i = 0; i < caption.keyLines; ++i) {
      int32_t w = screenTextWidth(caption.keys[i]);
      if (w > widest) widest = w;
    }
    // The band's top on the pictures' ground line (y 352), clear of the creature.
    const int32_t top = kStartY - caption.keyLines * kLineHeight - 10;
    fillScreenBox(host, panel, kLeft - 10, top - 6, widest + 20,
                  caption.keyLines * kLineHeight + 10, kBand);
    for (int i = 0; i < caption.keyLines; ++i)
      drawScreenText(host, font, kLeft, top + i * kLineHeight, caption.keys[i], kLabel);
  }
  if (caption.start[0] != '\0') {
    int32_t w = screenTextWidth(caption.start);
    fillScreenBox(host, panel, 320 - w / 2 - 8, kStartY - 3, w + 16, 26, kBand);
    drawScreenText(host, font, 320 - w / 2, kStartY, caption.start, kStartText);
  }
}

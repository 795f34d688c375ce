// One JSON object per main-loop pass, read straight from the long-lived
// objects. Floats use %.9g, which round-trips every 32-bit float.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "automation/automation.h"
#include "frontend/front_end.h"
#include "platform/music_player.h"
#include "platform/sound_bank.h"
#include "platform/system.h"
#include "player/play_state.h"
#include "world/level.h"

namespace {

void writeShell(std::FILE* f, int64_t pass, const TraceSources& s) {
  std::fprintf(f, "{\"pass\":%" PRId64 ",\"mode\":%d,\"paused\":%d,\"cursor\":%d", pass,
               s.frontEndMode != nullptr ? *s.frontEndMode : 0, s.paused != nullptr ? *s.paused : 0,
               s.frontEnd != nullptr ? s.frontEnd->cursor : 0);
}

// The secret areas entered on this visit of the world, bit i for the i-th
// area of its secrets file, so a replay can tell which ones it walked into.
unsigned secretsEntered(const Level& l) {
  unsigned bits = 0;
  for (int i = 0; i < l.secretCount && i < kMaxSecretAreas; ++i)
    if (l.secretFound[i]) bits |= 1u << i;
  return bits;
}

void writeLevel(std::FILE* f, const Level& l) {
  std::fprintf(f,
               ",\"world\":%d,\"scrollX\":%d,\"scrollY\":%d,\"maxScrollX\":%d,\"maxScrollY\":%d,"
               "\"frameCount\":%d,\"secrets\":%u",
               l.world, l.scrollX, l.scrollY, l.maxScrollX, l.maxScrollY, l.frameCount,
               secretsEntered(l));
}

void writePlayer(std::FILE* f, const PlayState& p) {
  std::fprintf(f,
               ",\"x\":%d,\"y\":%d,\"vx\":%.9g,\"vy\":%.9g,\"lift\":%.9g,\"inLift\":%d,\"form\":%d,"
               "\"previousForm\":%d,\"subState\":%d,\"stepCount\":%d,\"frame\":%d,\"health\":%d,"
               "\"hurtTimer\":%d,\"lives\":%d,\"coins\":%d,\"restartX\":%d,\"restartY\":%d,"
               "\"restartFacing\":%d,\"morphTimer\":%d",
               p.x, p.y, static_cast<double>(p.vx), static_cast<double>(p.vy),
               static_cast<double>(p.lift), p.inLift, p.form, p.previousForm, p.subState,
               p.stepCount, p.frame, p.health, p.hurtTimer, p.lives, p.coins, p.restartX,
               p.restartY, p.restartFacing, p.morphTimer);
}

void writeSounds(std::FILE* f, const SoundBank* sounds) {
  std::fputs(",\"sounds\":[", f);
  if (sounds != nullptr) {
    for (int i = 0; i < sounds->startedCount; ++i) {
      std::fprintf(f, i == 0 ? "%d" : ",%d", sounds->started[i]);
    }
  }
  std::fputc(']', f);
}

void writeEntities(std::FILE* f, const PlayState& p) {
  int count = p.entityCount;
  if (count < 0) count = 0;
  if (count > kEntityRows) count = kEntityRows;
  std::fprintf(f, ",\"entityCount\":%d,\"entities\":[", p.entityCount);
  for (int i = 0; i < count; ++i) {
    const Entity& e = p.entities[i];
    std::fprintf(f, i == 0 ? "[%d,%d,%d,%d,%d,%d,%d]" : ",[%d,%d,%d,%d,%d,%d,%d]", e.kind, e.x, e.y,
                 e.state, e.active, e.hitPoints, e.shield);
  }
  std::fputc(']', f);
}

// A JSON string: quotes, backslashes and C0 and C1 controls escaped; a byte
// that is no UTF-8 (a source's raw bytes quoted in an error) is written as
// the character of the same number, so the line stays valid JSON.
void writeString(std::FILE* f, const char* text, size_t length) {
  std::fputc('"', f);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < length;) {
    unsigned char c = bytes[i];
    // A copy ending in 0 keeps utf8Length from reading past the string.
    unsigned char at[5] = {};
    std::memcpy(at, bytes + i, length - i < 4 ? length - i : 4);
    int n = utf8Length(at);
    if (c == '"' || c == '\\') {
      std::fprintf(f, "\\%c", c);
    } else if (c < 32 || c == 0x7F || n == 0) {
      std::fprintf(f, "\\u%04x", c);
    } else if (isC1Control(at)) {
      std::fprintf(f, "\\u%04x", at[1]);
      n = 2;
    } else {
      std::fwrite(bytes + i, 1, static_cast<size_t>(n), f);
    }
    i += n > 0 ? static_cast<size_t>(n) : 1;
  }
  std::fputc('"', f);
}

void writeEditor(std::FILE* f, int64_t pass, const EditorTrace& e, bool overGame) {
  std::fprintf(f, "{\"pass\":%" PRId64 ",\"editor\":1,\"row\":%d,\"col\":%d,\"palette\":", pass,
               e.row, e.col);
  writeString(f, &e.palette, 1);
  std::fputs(",\"rule\":", f);
  writeString(f, e.rule, std::strlen(e.rule));
  std::fprintf(f, ",\"undo\":%d,\"redo\":%d,\"errors\":%d,\"firstError\":", e.undo, e.redo,
               e.errors);
  writeString(f, e.firstError, std::strlen(e.firstError));
  std::fprintf(f,
               ",\"scrollX\":%d,\"scrollY\":%d,\"saves\":%d,\"compiled\":%d,\"tool\":", e.scrollX,
               e.scrollY, e.saves, e.compiled);
  writeString(f, e.tool, std::strlen(e.tool));
  std::fprintf(f, ",\"asking\":%d,\"playtests\":%d,\"recovering\":%d,\"recoveries\":%d",
               e.asking, e.playTests, e.recovering, e.recoveries);
  // Opened from the settings screen: the line is the screen's, not the game's.
  std::fputs(overGame ? ",\"settings\":1}\n" : "}\n", f);
}

}  // namespace

void writeTraceLine(std::FILE* f, int64_t pass, const TraceSources& s) {
  bool overGame = s.settingsOpen != nullptr && *s.settingsOpen != 0;
  if (s.editor != nullptr && !s.editor->playing) return writeEditor(f, pass, *s.editor, overGame);
  static const Level emptyLevel;
  static const PlayState emptyPlay;
  writeShell(f, pass, s);
  writeLevel(f, s.level != nullptr ? *s.level : emptyLevel);
  const PlayState& play = s.playState != nullptr ? *s.playState : emptyPlay;
  writePlayer(f, play);
  writeSounds(f, s.sounds);
  std::fprintf(f, ",\"music\":%d", s.music != nullptr ? s.music->currentTrack : -1);
  writeEntities(f, play);
  if (s.settingsOpen != nullptr && *s.settingsOpen != 0) std::fputs(",\"settings\":1", f);
  if (s.editor != nullptr) std::fputs(",\"playtest\":1", f);
  std::fputs("}\n", f);
}

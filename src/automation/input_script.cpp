// Parser of the input-script format and the lookup of a pass's inputs.
#include "automation/input_script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_bytes.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "settings/settings.h"

namespace {

// Turns script text into steps, each covering a stretch of consecutive passes, and turns steps
// back into text. loadInputScript reads a file and passes its text to parseInputScript, which
// works line by line: "#@" lines go to applyDirective, other lines give a count and then tokens
// that applyToken or takeDrop put into a step. Steps are laid end to end from pass 1, and
// stepForPass relies on that order for its search. In the other direction, sampleScriptInputs
// fills a step from held inputs and formatScriptInputs writes its tokens.
constexpr const char* kScriptKeyNames[ScriptKeyCount] = {"ESC", "TAB", "ENTER", "SPACE", "Z",
                                                         "X",   "UP",  "DOWN",  "LEFT",  "RIGHT"};
// Must keep the order of ScriptKey, as the names above do: bit 8 of ScriptStep::keys is both
// "LEFT" and DIK_LEFT.
constexpr int kScriptKeyCodes[ScriptKeyCount] = {DIK_ESCAPE, DIK_TAB,  DIK_RETURN, DIK_SPACE,
                                                 DIK_Z,      DIK_X,    DIK_UP,     DIK_DOWN,
                                                 DIK_LEFT,   DIK_RIGHT};
constexpr uint32_t kMaxScriptFile = 64u << 20;

// Parses a whole decimal integer in [min, max].
bool parseNumber(const char* text, long min, long max, long* value) {
  // strtol would turn an empty text into 0 with end at the terminator, which the check below would
  // let through.
  if (*text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  // Any character left after the digits fails the whole text, so "12a" is refused and not read as
  // 12. *value is written on success alone.
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  *value = v;
  return true;
}

// Fills the step's slots from the front, with 0 marking a free one, which is why code 0 is
// refused. A key named twice uses one slot; a fifth different key fails.
bool addRawKey(int32_t code, ScriptStep* step) {
  if (code <= 0 || code > 511) return false;
  for (uint16_t& slot : step->rawKeys) {
    if (slot == code) return true;
    if (slot == 0) {
      slot = static_cast<uint16_t>(code);
      return true;
    }
  }
  return false;  // more physical keys at once than a step holds
}

// "KEY:Left_Shift" names SDL's "Left Shift": underscores stand for spaces.
bool applyRawToken(const char* token, ScriptStep* step, bool* joystick, const KeyNames* names) {
  if (std::strcmp(token, "F1") == 0) return addRawKey(kScancodeF1, step);
  bool key = std::strncmp(token, "KEY:", 4) == 0;
  bool pad = std::strncmp(token, "PAD:", 4) == 0;
  // False here also means "not a raw token", and applyToken then tries the other kinds. Without
  // names, F1 is the one raw token that works.
  if ((!key && !pad) || names == nullptr) return false;
  char name[64];
  std::snprintf(name, sizeof name, "%s", token + 4);
  for (char* c = name; *c != '\0'; ++c)
    if (*c == '_') *c = ' ';
  if (name[0] == '\0') return false;
  if (key) return names->code != nullptr && addRawKey(names->code(name), step);
  int32_t button = names->button != nullptr ? names->button(name) : -1;
  // The range keeps the shift below within the 32 bits of rawPad.
  if (button < 0 || button > 31) return false;
  step->rawPad |= 1u << button;
  *joystick = true;
  return true;
}

bool applyPointerToken(const char* token, ScriptStep* step) {
  // A value out of range fails its test and falls through to the final false, so "MX=640" ends up
  // reported as an unknown input.
  long value;
  if (std::strcmp(token, "MB1") == 0 || std::strcmp(token, "MB3") == 0) {
    step->pointerButtons |= token[2] == '1' ? kPointerLeft : kPointerRight;
    return true;
  }
  if (std::strncmp(token, "MX=", 3) == 0 && parseNumber(token + 3, 0, 639, &value)) {
    step->pointerX = static_cast<int16_t>(value);
    return true;
  }
  if (std::strncmp(token, "MY=", 3) == 0 && parseNumber(token + 3, 0, 479, &value)) {
    step->pointerY = static_cast<int16_t>(value);
    return true;
  }
  if (std::strncmp(token, "WHEEL=", 6) == 0 && parseNumber(token + 6, -100, 100, &value)) {
    step->wheel = static_cast<int8_t>(value);
    return true;
  }
  return false;
}

// Applies one token to the step; false if it is not a token of the format.
bool applyToken(const char* token, ScriptStep* step, bool* joystick, const KeyNames* names) {
  if (applyRawToken(token, step, joystick, names)) return true;
  if (applyPointerToken(token, step)) return true;
  for (int k = 0; k < ScriptKeyCount; ++k) {
    if (std::strcmp(token, kScriptKeyNames[k]) == 0) {
      step->keys |= static_cast<uint16_t>(1u << k);
      return true;
    }
  }
  long value;
  // parseNumber takes the whole rest of the token, so "B31" sets the top bit while "B32" and "B1x"
  // are refused.
  if (token[0] == 'B' && parseNumber(token + 1, 0, 31, &value)) {
    step->buttons |= 1u << value;
    *joystick = true;
    return true;
  }
  bool isX = std::strncmp(token, "JX=", 3) == 0;
  bool isY = std::strncmp(token, "JY=", 3) == 0;
  if ((isX || isY) && parseNumber(token + 3, -256, 256, &value)) {
    (isX ? step->joyX : step->joyY) = static_cast<int32_t>(value);
    *joystick = true;
    return true;
  }
  return false;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "none", or the bytes of the progress file in hex (at most its 54 bytes).
bool parseProgress(const char* text, InputScript* script) {
  // Set even for "none", which sets a run that began without a progress file apart from a script
  // that has no progress line.
  script->hasProgress = true;
  script->progressSize = 0;
  if (std::strcmp(text, "none") == 0) return true;
  size_t length = std::strlen(text);
  if (length == 0 || length % 2 != 0 || length > 2 * kRecordedProgressSize) return false;
  for (size_t i = 0; i < length / 2; ++i) {
    int high = hexDigit(text[2 * i]), low = hexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    // Two digits make a byte, high one first: "3f" gives 3 * 16 + 15 = 63.
    script->progress[i] = static_cast<uint8_t>(high * 16 + low);
  }
  script->progressSize = static_cast<int32_t>(length / 2);
  return true;
}

// "level DIGEST PATH": the path is the rest of the line, spaces and all.
bool applyLevel(char* text, InputScript* script) {
  while (*text == ' ' || *text == '\t') ++text;
  // Sixteen hex digits are exactly 64 bits. The terminator is no hex digit, so a short text fails
  // before the loop can read past its end, and a sign or "0x" that strtoull would accept is
  // refused.
  for (int i = 0; i < 16; ++i)
    if (hexDigit(text[i]) < 0) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long digest = std::strtoull(text, &end, 16);
  // A seventeenth digit moves end beyond 16 and fails. Zero is refused because levelDigest has
  // that value when there is no level line.
  if (errno != 0 || end - text != 16 || (*end != ' ' && *end != '\t') || digest == 0) return false;
  while (*end == ' ' || *end == '\t') ++end;
  size_t length = std::strlen(end);
  while (length > 0 && (end[length - 1] == ' ' || end[length - 1] == '\r')) --length;
  if (length == 0 || length >= kDropPathSize) return false;
  script->levelPath.assign(end, length);
  script->levelDigest = digest;
  return true;
}

// "#@ NAME VALUE..." lines of recorded runs; false if malformed or unknown.
bool applyDirective(char* text, InputScript* script) {
  // Tested before strtok_r, which would cut a path at its first space. The leading space is the
  // one after "#@".
  if (std::strncmp(text, " level ", 7) == 0) return applyLevel(text + 7, script);
  char* save = nullptr;
  const char* name = strtok_r(text, " \t\r", &save);
  const char* first = strtok_r(nullptr, " \t\r", &save);
  const char* second = strtok_r(nullptr, " \t\r", &save);
  if (name == nullptr || first == nullptr || strtok_r(nullptr, " \t\r", &save) != nullptr) {
    return false;
  }
  long value, seconds;
  if (std::strcmp(name, "time-of-day") == 0) {
    // Takes a pass and a second of the day: "time-of-day 12 3600" is a reading of 01:00:00 during
    // pass 12, and 86399 is the day's last second.
    if (second == nullptr || !parseNumber(first, 0, 2000000000L, &value) ||
        !parseNumber(second, 0, 86399, &seconds)) {
      return false;
    }
    script->timeReadings.push_back({value, static_cast<uint32_t>(seconds)});
    return true;
  }
  if (second != nullptr) return false;
  if (std::strcmp(name, "world") == 0 && parseNumber(first, 0, 13, &value)) {
    script->startWorld = static_cast<int32_t>(value);
    return true;
  }
  if (std::strcmp(name, "passes") == 0 && parseNumber(first, 1, 2000000000L, &value)) {
    script->passes = value;
    return true;
  }
  // Unknown names end here as false, and so do "world" and "passes" with a value out of range.
  return std::strcmp(name, "progress") == 0 && parseProgress(first, script);
}

// DROP takes the rest of the line as the path, so a path may hold spaces;
// a path as long as the window's own messages allow, no more.
bool takeDrop(char* rest, ScriptStep* step, InputScript* script) {
  if (rest == nullptr) return false;
  while (*rest == ' ' || *rest == '\t') ++rest;
  size_t length = std::strlen(rest);
  while (length > 0 &&
         (rest[length - 1] == ' ' || rest[length - 1] == '\t' || rest[length - 1] == '\r'))
    --length;
  if (length == 0 || length >= kDropPathSize) return false;
  // The index is taken before the path is appended, so the first drop gets 0.
  step->drop = static_cast<int32_t>(script->drops.size());
  script->drops.emplace_back(rest, length);
  return true;
}

}  // namespace

int scriptKeyCode(int scriptKey) { return kScriptKeyCodes[scriptKey]; }

const ScriptStep* InputScript::stepForPass(int64_t pass) const {
  // Steps are in pass order: binary search for the last one starting at or before pass.
  size_t low = 0, high = steps.size();
  // With counts 5 and 3 the steps start at passes 1 and 6. For pass 7 the search ends with low =
  // 2, so steps[1] is chosen, and 7 < 6 + 3 confirms it; pass 9 gives null.
  while (low < high) {
    size_t mid = (low + high) / 2;
    if (steps[mid].firstPass <= pass) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  if (low == 0) return nullptr;
  const ScriptStep& step = steps[low - 1];
  return pass < step.firstPass + step.count ? &step : nullptr;
}

bool parseInputScript(const char* text, const char* name, InputScript* script, std::string* why,
                      const KeyNames* keyNames) {
  *script = InputScript();
  int64_t nextPass = 1;
  int lineNumber = 0;
  const char* p = text;
  char line[4096];
  while (*p != '\0') {
    ++lineNumber;
    const char* eol = std::strchr(p, '\n');
    size_t length = eol != nullptr ? static_cast<size_t>(eol - p) : std::strlen(p);
    // At most 4095 characters fit, as the buffer also takes the terminator. The line is copied
    // because strtok_r writes into the text it splits.
    if (length >= sizeof line) {
      *why = formatLine("%s:%d: line too long", name, lineNumber);
      return false;
    }
    std::memcpy(line, p, length);
    line[length] = '\0';
    p += length + (eol != nullptr ? 1 : 0);
    // Must come before the comment is cut, or every "#@" line would be dropped as a comment.
    if (line[0] == '#' && line[1] == '@') {
      if (!applyDirective(line + 2, script)) {
        *why = formatLine(
                      "%s:%d: bad recording line (expected #@ world N, #@ passes N, "
                      "#@ progress HEX|none, #@ time-of-day PASS SECONDS or "
                      "#@ level DIGEST PATH)",
                      name, lineNumber);
        return false;
      }
      continue;
    }
    // Cut before any token is read, so a '#' also ends a DROP path.
    if (char* comment = std::strchr(line, '#')) *comment = '\0';
    char* save = nullptr;
    char* token = strtok_r(line, " \t\r", &save);
    if (token == nullptr) continue;  // blank or comment-only line
    long count;
    if (!parseNumber(token, 1, 1000000000L, &count)) {
      *why = formatLine("%s:%d: expected a pass count (1 or more), got '%s'", name,
                    lineNumber, token);
      return false;
    }
    ScriptStep step;
    // The pointer stays where the last line put it.
    if (!script->steps.empty()) {
      step.pointerX = script->steps.back().pointerX;
      step.pointerY = script->steps.back().pointerY;
    }
    step.firstPass = nextPass;
    step.count = static_cast<int32_t>(count);
    while ((token = strtok_r(nullptr, " \t\r", &save)) != nullptr) {
      // Handled here and not in applyToken because it needs the untokenized rest of the line. It
      // therefore has to be the last token; those before it still apply.
      if (std::strcmp(token, "DROP") == 0) {
        if (!takeDrop(save, &step, script)) {
          *why = formatLine("%s:%d: DROP needs a file's path (under %d bytes) after it", name,
                        lineNumber, kDropPathSize);
          return false;
        }
        break;
      }
      if (!applyToken(token, &step, &script->usesJoystick, keyNames)) {
        *why = formatLine(
                      "%s:%d: unknown input '%s' (expected ESC TAB ENTER SPACE Z X UP DOWN LEFT "
                      "RIGHT, B0..B31, JX=n or JY=n with n in -256..256, F1, KEY:name or "
                      "PAD:name, MX=0..639, MY=0..479, MB1, MB3, WHEEL=-100..100 or DROP path; "
                      "at most 4 physical keys a line)",
                      name, lineNumber, token);
        return false;
      }
    }
    // Reached by complete lines alone. After an error the script still holds what earlier lines
    // gave, so callers must go by the result.
    script->steps.push_back(step);
    // Keeps the steps free of gaps and overlaps: after a line of 5 passes, the next one starts at
    // pass 6.
    nextPass += count;
  }
  return true;
}

bool loadInputScript(const char* path, InputScript* script, std::string* why,
                     const KeyNames* keyNames) {
  FileBytes file;
  if (!file.load(path, kMaxScriptFile)) {
    *why = formatLine("%s: cannot read the input script", path);
    return false;
  }
  std::vector<char> text(file.data, file.data + file.size);
  // A zero byte would end the parse early and silently lose the rest. The check has to precede the
  // terminator added below, which it would otherwise find.
  if (std::memchr(text.data(), '\0', text.size()) != nullptr) {
    *why = formatLine("%s: not a text file", path);
    return false;
  }
  text.push_back('\0');
  return parseInputScript(text.data(), path, script, why, keyNames);
}

bool formatScriptInputs(const ScriptStep& step, char* out, int size) {
  if (size <= 0) return false;
  int used = 0;
  out[0] = '\0';
  auto add = [&](const char* token) {
    if (used < 0) return;
    int n = std::snprintf(out + used, size - used, "%s%s", used == 0 ? "" : " ", token);
    // A length that reaches the space left means the token was cut. used then stays -1, later
    // tokens are ignored and the result is false. With size 6, "LEFT" leaves 2 bytes, and " Z"
    // needs 3 with its terminator.
    used = n < 0 || n >= size - used ? -1 : used + n;
  };
  char token[16];
  for (int k = 0; k < ScriptKeyCount; ++k) {
    if (step.keys & (1u << k)) add(kScriptKeyNames[k]);
  }
  // A centred axis is left out, since a parsed step starts with both axes at 0.
  if (step.joyX != 0) {
    std::snprintf(token, sizeof token, "JX=%d", step.joyX);
    add(token);
  }
  if (step.joyY != 0) {
    std::snprintf(token, sizeof token, "JY=%d", step.joyY);
    add(token);
  }
  for (int b = 0; b < 32; ++b) {
    if (step.buttons & (1u << b)) {
      std::snprintf(token, sizeof token, "B%d", b);
      add(token);
    }
  }
  return used >= 0;
}

void sampleScriptInputs(const uint8_t keys[256], const JoyState* joy, ScriptStep* step) {
  step->keys = 0;
  for (int k = 0; k < ScriptKeyCount; ++k) {
    // Any non-zero value counts as held, and keys outside the script's ten are lost.
    if (keys[kScriptKeyCodes[k]] != 0) step->keys |= static_cast<uint16_t>(1u << k);
  }
  step->buttons = 0;
  step->joyX = step->joyY = 0;
  // With no joystick state, the step keeps the centred stick and released buttons set above.
  if (joy == nullptr) return;
  step->joyX = joy->lX;
  step->joyY = joy->lY;
  for (int b = 0; b < 32; ++b) {
    if (joy->rgbButtons[b] != 0) step->buttons |= 1u << b;
  }
}

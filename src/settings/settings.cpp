// settings.ini: one "name = value" a line, "#" starts a comment. Unknown
// names and bad values are reported with their line and leave that setting
// as it was, so a damaged file never costs more than the lines it damaged.
#include "settings/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/keys.h"
#include "platform/safe_file.h"
#include "platform/system.h"

namespace {

struct ActionInfo {
  const char* name;
  int32_t keyCode;     // the game's own key it stands for
  int32_t defaultKey;  // physical key, USB usage number
};

// USB usage numbers: the arrows 79..82, Space 44, Z 29, X 27, Return 40,
// Escape 41, Tab 43.
constexpr ActionInfo kActions[kControlActions] = {
    {"left", DIK_LEFT, 80},     {"right", DIK_RIGHT, 79},  {"up", DIK_UP, 82},
    {"down", DIK_DOWN, 81},     {"jump", DIK_SPACE, 44},   {"act", DIK_Z, 29},
    {"change-back", DIK_X, 27}, {"pause", DIK_RETURN, 40}, {"title", DIK_ESCAPE, 41},
    {"display", DIK_TAB, 43},
};

constexpr const char* kStickNames[kStickSources] = {"left-x",  "-left-x",  "left-y",  "-left-y",
                                                    "right-x", "-right-x", "right-y", "-right-y"};
constexpr const char* kStickSettings[kStickDirections] = {"pad.stick-horizontal",
                                                          "pad.stick-vertical"};

constexpr uint32_t kMaxFileBytes = 64 * 1024;
constexpr int32_t kMaxKeyCode = 511;

// Trims spaces at both ends of [begin, end) in place; returns the new begin.
char* trim(char* begin, char** end) {
  while (begin < *end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  while (*end > begin && std::isspace(static_cast<unsigned char>((*end)[-1]))) --*end;
  **end = '\0';
  return begin;
}

bool parseInt(const char* text, int32_t low, int32_t high, int32_t* out) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || value < low || value > high) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

bool parseBool(const char* text, int32_t* out) {
  if (std::strcmp(text, "yes") == 0 || std::strcmp(text, "on") == 0) {
    *out = 1;
  } else if (std::strcmp(text, "no") == 0 || std::strcmp(text, "off") == 0) {
    *out = 0;
  } else {
    return false;
  }
  return true;
}

// "Left" or "Space, W": one or two key names; "none" for a control the
// player left without a key.
bool parseKeys(char* text, const KeyNames& names, int32_t out[kKeysPerAction]) {
  int32_t keys[kKeysPerAction] = {};
  if (std::strcmp(text, "none") == 0) {
    std::memcpy(out, keys, sizeof keys);
    return true;
  }
  int count = 0;
  for (char* part = text; part != nullptr;) {
    char* comma = std::strchr(part, ',');
    char* end = comma != nullptr ? comma : part + std::strlen(part);
    char* name = trim(part, &end);
    if (count == kKeysPerAction || names.code == nullptr) return false;
    int32_t code = names.code(name);
    // F1 opens the settings screen: a control on it would act as the screen opens.
    if (code <= 0 || code > kMaxKeyCode || code == kSettingsScreenKey) return false;
    keys[count++] = code;
    part = comma != nullptr ? comma + 1 : nullptr;
  }
  std::memcpy(out, keys, sizeof keys);
  return true;
}

// The line is quoted exactly as it stands, NULs and control characters
// escaped (never sent to the terminal); a very long one is cut with "...".
void reportLine(std::FILE* report, const char* file, int line, const char* what, const char* text,
                uint32_t length) {
  if (report == nullptr) return;
  constexpr uint32_t kQuoted = 120;
  std::fprintf(report, "mirewade: %s:%d: %s: \"", file, line, what);
  // The terminal's own escaping, piece by piece between NULs (it stops at one).
  uint32_t shown = length < kQuoted ? length : kQuoted;
  for (uint32_t i = 0; i < shown;) {
    char piece[kQuoted + 1];
    uint32_t n = 0;
    while (i + n < shown && text[i + n] != '\0') ++n;
    std::memcpy(piece, text + i, n);
    piece[n] = '\0';
    char escaped[4 * kQuoted + 1];
    std::fputs(escapeControls(piece, escaped, sizeof escaped), report);
    i += n;
    if (i < shown) {
      std::fputs("\\x00", report);
      ++i;
    }
  }
  std::fprintf(report, "%s\" (the default is used)\n", length > kQuoted ? "..." : "");
}

const char* const kCounterNames[kCounterKinds] = {"off", "frames", "timer"};

// How a number setting is written: as it is, yes/no, or one of names.
enum NumberForm : int32_t { FormNumber, FormYesNo, FormNames };

// The settings that are one number each, as the file reads and writes them:
// the one list of their names, values and ranges.
struct NumberSetting {
  int32_t field;
  const char* name;
  int32_t Settings::*value;
  int32_t form;
  int32_t low, high;
  const char* const* names;  // FormNames: one a value, low..high
};
constexpr NumberSetting kNumberSettings[] = {
    {FieldMusicVolume, "music.volume", &Settings::musicVolume, FormNumber, 0, 100, nullptr},
    {FieldEffectsVolume, "effects.volume", &Settings::effectsVolume, FormNumber, 0, 100, nullptr},
    {FieldMute, "mute", &Settings::mute, FormYesNo, 0, 1, nullptr},
    {FieldFullScreen, "display.full-screen", &Settings::fullScreen, FormYesNo, 0, 1, nullptr},
    {FieldWindowScale, "display.window-scale", &Settings::windowScale, FormNumber, 0, 16, nullptr},
    {FieldCounter, "display.counter", &Settings::counter, FormNames, 0, kCounterKinds - 1,
     kCounterNames},
};
static_assert(sizeof kNumberSettings / sizeof kNumberSettings[0] ==
                  kSettingFields - FieldMusicVolume,
              "every number setting has its line");

const NumberSetting& numberSetting(int32_t field) {
  return kNumberSettings[field - FieldMusicVolume];
}

// The setting a line's name sets, or -1 for a name the file does not know.
int32_t fieldOfName(const char* name) {
  char known[32];
  for (int32_t field = 0; field < kSettingFields; ++field) {
    settingName(field, known, sizeof known);
    if (std::strcmp(name, known) == 0) return field;
  }
  return -1;
}

// The choice among names that value is; false when it is none of them.
bool pickName(const char* value, const char* const* choices, int count, int32_t* out) {
  for (int k = 0; k < count; ++k) {
    if (std::strcmp(value, choices[k]) != 0) continue;
    *out = k;
    return true;
  }
  return false;
}

// Applies one line's value to its setting; false when the value is bad.
bool applyValue(int32_t field, char* value, const KeyNames& names, Settings* s) {
  if (field < FieldPadButton0) return parseKeys(value, names, s->keys[field - FieldKey0]);
  if (field < FieldStick0) {
    bool none = std::strcmp(value, "none") == 0;
    int32_t button = none || names.button == nullptr ? -1 : names.button(value);
    if (button < 0 && !none) return false;
    s->padButtons[field - FieldPadButton0] = button;
    return true;
  }
  if (field < FieldMusicVolume)
    return pickName(value, kStickNames, kStickSources, &s->stick[field - FieldStick0]);
  const NumberSetting& n = numberSetting(field);
  int32_t* number = &(s->*n.value);
  switch (n.form) {
    case FormNames:
      return pickName(value, n.names, n.high - n.low + 1, number);
    case FormYesNo:
      return parseBool(value, number);
    default:
      return parseInt(value, n.low, n.high, number);
  }
}

// A setting's value as the file writes it, into out.
void formatValue(int32_t field, const Settings& s, const KeyNames& names, char* out, int size) {
  out[0] = '\0';
  if (field < FieldPadButton0) {
    const int32_t* keys = s.keys[field - FieldKey0];
    if (keys[0] == 0) std::snprintf(out, size, "none");
    int used = 0;
    for (int k = 0; k < kKeysPerAction && keys[k] != 0 && used < size; ++k) {
      const char* name = names.name != nullptr ? names.name(keys[k]) : "";
      int n = std::snprintf(out + used, size - used, k == 0 ? "%s" : ", %s", name);
      used = n < 0 ? size : used + n;
    }
  } else if (field < FieldStick0) {
    int32_t button = s.padButtons[field - FieldPadButton0];
    const char* name = names.buttonName != nullptr ? names.buttonName(button) : "";
    std::snprintf(out, size, "%s", button < 0 ? "none" : name);
  } else if (field < FieldMusicVolume) {
    std::snprintf(out, size, "%s", stickSourceName(s.stick[field - FieldStick0]));
  } else {
    const NumberSetting& n = numberSetting(field);
    int32_t number = s.*n.value;
    if (n.form == FormYesNo) {
      std::snprintf(out, size, "%s", number ? "yes" : "no");
    } else if (n.form == FormNames) {
      bool known = number >= n.low && number <= n.high;
      std::snprintf(out, size, "%s", n.names[known ? number - n.low : 0]);
    } else {
      std::snprintf(out, size, "%d", number);
    }
  }
}

// Splits a line into name and value in place; false when it is not "name = value".
bool splitLine(char* content, char** name, char** value) {
  char* equals = std::strchr(content, '=');
  if (equals == nullptr) return false;
  char* nameEnd = equals;
  *name = trim(content, &nameEnd);
  char* valueEnd = equals + 1 + std::strlen(equals + 1);
  *value = trim(equals + 1, &valueEnd);
  return true;
}

// The setting a raw line of the file sets (-1 for none): its name only.
int32_t fieldOfLine(const char* text, uint32_t length) {
  char line[512];
  if (length >= sizeof line || std::memchr(text, '\0', length) != nullptr) return -1;
  std::memcpy(line, text, length);
  line[length] = '\0';
  char* stop = line + length;
  if (char* hash = std::strchr(line, '#')) stop = hash;
  char* content = trim(line, &stop);
  char *name, *value;
  return splitLine(content, &name, &value) ? fieldOfName(name) : -1;
}

}  // namespace

Settings::Settings() {
  for (int a = 0; a < kControlActions; ++a) keys[a][0] = kActions[a].defaultKey;
  // A, B, X, Y, the shoulders, Back and Start, as the game has always counted them.
  for (int32_t& b : padButtons) b = -1;
  const int32_t controller[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 9}, {5, 10}, {8, 4}, {9, 6}};
  for (const auto& pair : controller) padButtons[pair[0]] = pair[1];
}

const char* actionName(int32_t action) {
  return action >= 0 && action < kControlActions ? kActions[action].name : "";
}

int32_t actionKeyCode(int32_t action) {
  return action >= 0 && action < kControlActions ? kActions[action].keyCode : 0;
}

const char* stickSourceName(int32_t source) {
  return source >= 0 && source < kStickSources ? kStickNames[source] : "";
}

void settingName(int32_t field, char* out, int size) {
  if (field < 0 || field >= kSettingFields) {
    std::snprintf(out, size, "%s", "");
  } else if (field < FieldPadButton0) {
    std::snprintf(out, size, "key.%s", kActions[field - FieldKey0].name);
  } else if (field < FieldStick0) {
    std::snprintf(out, size, "pad.button-%d", field - FieldPadButton0);
  } else if (field < FieldMusicVolume) {
    std::snprintf(out, size, "%s", kStickSettings[field - FieldStick0]);
  } else {
    std::snprintf(out, size, "%s", numberSetting(field).name);
  }
}

int32_t* settingValues(int32_t field, Settings* s, int* count) {
  *count = 1;
  if (field < FieldPadButton0) {
    *count = kKeysPerAction;
    return s->keys[field - FieldKey0];
  }
  if (field < FieldStick0) return &s->padButtons[field - FieldPadButton0];
  if (field < FieldMusicVolume) return &s->stick[field - FieldStick0];
  return &(s->*numberSetting(field).value);
}

bool settingRange(int32_t field, int32_t* low, int32_t* high) {
  if (field < FieldPadButton0 || field >= kSettingFields) return false;
  if (field < FieldStick0) {
    *low = -1;
    *high = kPadButtons - 1;
  } else if (field < FieldMusicVolume) {
    *low = 0;
    *high = kStickSources - 1;
  } else {
    *low = numberSetting(field).low;
    *high = numberSetting(field).high;
  }
  return true;
}

SettingsMask settingsThatDiffer(const Settings& a, const Settings& b) {
  Settings left = a, right = b;
  SettingsMask differ = 0;
  for (int32_t field = 0; field < kSettingFields; ++field) {
    int count = 0;
    int32_t* mine = settingValues(field, &left, &count);
    int32_t* theirs = settingValues(field, &right, &count);
    if (std::memcmp(mine, theirs, sizeof(int32_t) * count) != 0) differ |= settingBit(field);
  }
  return differ;
}

void copySettings(const Settings& from, SettingsMask mask, Settings* to) {
  Settings source = from;
  for (int32_t field = 0; field < kSettingFields; ++field) {
    if ((mask & settingBit(field)) == 0) continue;
    int count = 0;
    int32_t* values = settingValues(field, &source, &count);
    std::memcpy(settingValues(field, to, &count), values, sizeof(int32_t) * count);
  }
}

int parseSettings(const char* text, uint32_t size, const KeyNames& names, const char* fileName,
                  std::FILE* report, Settings* settings) {
  int reported = 0;
  int lineNumber = 0;
  char line[512];
  for (uint32_t at = 0; at < size;) {
    ++lineNumber;
    uint32_t end = at;
    while (end < size && text[end] != '\n') ++end;
    const char* raw = text + at;
    uint32_t rawLength = end - at;
    at = end + 1;
    uint32_t length = rawLength;
    bool tooLong = length >= sizeof line;
    if (tooLong) length = sizeof line - 1;
    std::memcpy(line, raw, length);
    line[length] = '\0';
    // A NUL inside the line is damage, not its end.
    bool binary = std::memchr(line, '\0', length) != nullptr;
    char* stop = line + length;
    if (char* hash = std::strchr(line, '#')) stop = hash;
    char* content = trim(line, &stop);
    if (content[0] == '\0' && !binary && !tooLong) continue;
    char *name = nullptr, *value = nullptr;
    bool ok = !binary && !tooLong && splitLine(content, &name, &value);
    int32_t field = ok ? fieldOfName(name) : -1;
    ok = field >= 0 && applyValue(field, value, names, settings);
    if (!ok) {
      reportLine(report, fileName, lineNumber, "unknown setting or bad value", raw, rawLength);
      ++reported;
    }
  }
  return reported;
}

namespace {

// Appends text to out at *used; false (and *used past size) when it does not fit.
struct TextOut {
  char* out;
  uint32_t size;
  uint32_t used = 0;
  void put(const char* text, uint32_t length) {
    if (used + length >= size) {
      used = size;
      return;
    }
    std::memcpy(out + used, text, length);
    used += length;
    out[used] = '\0';
  }
  void put(const char* text) { put(text, static_cast<uint32_t>(std::strlen(text))); }
  void putSetting(int32_t field, const Settings& s, const KeyNames& names) {
    char name[32], value[128];
    settingName(field, name, sizeof name);
    formatValue(field, s, names, value, sizeof value);
    put(name);
    put(" = ");
    put(value);
    put("\n");
  }
  bool fits() const { return used < size; }
};

}  // namespace

bool formatSettings(const Settings& s, const KeyNames& names, char* out, uint32_t size) {
  TextOut text{out, size};
  text.put(
      "# Mirewade settings. Keys are named as SDL names them (Left, Space, W,\n"
      "# Return, Keypad 8...); up to two a control, separated by a comma.\n");
  for (int a = 0; a < kControlActions; ++a) text.putSetting(FieldKey0 + a, s, names);
  text.put(
      "# A game controller's buttons as the game numbers them: 0 acts (Z) and chooses,\n"
      "# 1 and 3 jump (Space), 2 changes back (X), 9 pauses (Enter); each names a\n"
      "# controller button (a, b, x, y, leftshoulder, rightshoulder, back, start...).\n");
  const Settings defaults;
  for (int b = 0; b < kPadButtons; ++b) {
    // A button with none, as it is by default, needs no line.
    if (s.padButtons[b] < 0 && defaults.padButtons[b] < 0) continue;
    text.putSetting(FieldPadButton0 + b, s, names);
  }
  text.put(
      "# The pad's left/right and up/down: left-x, left-y, right-x or right-y, with a\n"
      "# minus to turn it round (-left-y: pushing the stick up goes down).\n");
  for (int d = 0; d < kStickDirections; ++d) text.putSetting(FieldStick0 + d, s, names);
  for (int32_t f = FieldMusicVolume; f <= FieldFullScreen; ++f) text.putSetting(f, s, names);
  text.put("# 0: the largest whole multiple of 640x480 that fits the desktop\n");
  text.putSetting(FieldWindowScale, s, names);
  text.put(
      "# Over play: off, frames (passes of play since the game began) or timer (the same as "
      "time)\n");
  text.putSetting(FieldCounter, s, names);
  return text.fits();
}

bool updateSettingsText(const char* old, uint32_t oldSize, const Settings& settings,
                        SettingsMask changed, const KeyNames& names, char* out, uint32_t size,
                        uint32_t* used) {
  *used = 0;
  if (old == nullptr || oldSize == 0) {
    Settings fresh;
    copySettings(settings, changed, &fresh);
    if (!formatSettings(fresh, names, out, size)) return false;
    *used = static_cast<uint32_t>(std::strlen(out));
    return true;
  }
  TextOut text{out, size};
  SettingsMask written = 0;
  for (uint32_t at = 0; at < oldSize;) {
    uint32_t end = at;
    while (end < oldSize && old[end] != '\n') ++end;
    int32_t field = fieldOfLine(old + at, end - at);
    if (field < 0 || (changed & settingBit(field)) == 0) {
      text.put(old + at, end - at);
      text.put("\n");
    } else if ((written & settingBit(field)) == 0) {
      text.putSetting(field, settings, names);  // in place of the old line; a repeat is dropped
      written |= settingBit(field);
    }
    at = end + 1;
  }
  for (int32_t field = 0; field < kSettingFields; ++field) {
    if ((changed & settingBit(field)) == 0 || (written & settingBit(field)) != 0) continue;
    text.putSetting(field, settings, names);
  }
  *used = text.used;
  return text.fits();
}

bool loadSettingsFile(const char* path, const KeyNames& names, std::FILE* report,
                      Settings* settings) {
  struct stat info;
  if (stat(path, &info) != 0) {
    // First run (or a link to a file not made yet): write the defaults.
    if (errno == ENOENT) saveSettingsFile(path, *settings, 0, names);
    return true;
  }
  if (!S_ISREG(info.st_mode)) {
    if (report != nullptr)
      std::fprintf(report, "mirewade: %s is not a file: the default settings are used\n", path);
    return false;
  }
  static char text[kMaxFileBytes];
  size_t size = 0;
  if (!readRegularFile(path, text, sizeof text, &size)) {
    if (errno == EFBIG) {
      if (report != nullptr)
        std::fprintf(report, "mirewade: %s: only its first %u bytes are read\n", path,
                     kMaxFileBytes);
    } else {
      if (report != nullptr)
        std::fprintf(report, "mirewade: cannot read %s: %s: the default settings are used\n", path,
                     std::strerror(errno));
      return true;
    }
  }
  parseSettings(text, static_cast<uint32_t>(size), names, path, report, settings);
  return true;
}

namespace {

// The write itself, the caller holding the folder's lock.
bool saveLocked(const char* path, const Settings& settings, SettingsMask changed,
                const KeyNames& names) {
  char target[kSafePathSize];
  if (!resolveLinkTarget(path, target, sizeof target)) return false;
  // Through a link the target's folder may hold files this lock does not cover.
  if (std::strcmp(path, target) == 0) removeLeftTemporaries(path);
  static char old[kMaxFileBytes];
  size_t oldSize = 0;
  bool exists = readRegularFile(path, old, sizeof old, &oldSize);
  // A file that is there but cannot be read whole is someone's: never overwritten.
  if (!exists && errno != ENOENT) return false;
  if (exists && changed == 0) return true;
  static char text[kMaxFileBytes + 8192];
  uint32_t length = 0;
  if (!updateSettingsText(exists ? old : nullptr, static_cast<uint32_t>(oldSize), settings, changed,
                          names, text, sizeof text, &length)) {
    errno = EFBIG;
    return false;
  }
  // An existing file keeps its mode; a read-only one is refused (EACCES).
  if (!replaceFile(path, text, length)) return false;
  savedFilesChanged();
  return true;
}

}  // namespace

bool saveSettingsFile(const char* path, const Settings& settings, SettingsMask changed,
                      const KeyNames& names) {
  char folder[kSafePathSize];
  if (!folderOf(path, folder, sizeof folder)) return false;
  if (!makeFolders(folder)) return false;
  FolderLock lock(folder);
  return saveLocked(path, settings, changed, names);
}

bool defaultSettingsPath(std::filesystem::path* out) {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    *out = std::filesystem::path(xdg) / "mirewade/settings.ini";
  } else if (home != nullptr && home[0] != '\0') {
    *out = std::filesystem::path(home) / ".config/mirewade/settings.ini";
  } else {
    return false;
  }
  return true;
}

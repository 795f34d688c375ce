// settings.ini: one "name = value" a line, "#" starts a comment. Unknown
// names and bad values are reported with their line and leave that setting
// as it was, so a damaged file never costs more than the lines it damaged.
#include "platform/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/keys.h"
#include "platform/system.h"

namespace {

// Turns settings text into a Settings object and back, and moves that text between memory and
// disk. Loading reads the file into a buffer, parseSettings cuts it into lines, and applyLine
// hands each name and value to the parser for that kind of setting. Saving runs the other way:
// formatSettings builds the whole text and saveSettingsFile puts it in place with a rename. The
// name tables serve both directions and are indexed by the header's enum values, so a table and
// its enum must change together. Key and button names go through KeyNames, whose pointers may be
// null.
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

// Indexed by StickSource, which is axis * 2 + turned: "-left-y" is axis 1 turned round, so 1 * 2 +
// 1 = 3.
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
  // The end byte has just been overwritten with a NUL, so the range must lie in writable memory
  // with a byte to spare; an all-blank range comes back as an empty string.
  return begin;
}

bool parseInt(const char* text, int32_t low, int32_t high, int32_t* out) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  // In order: no digits at all, something left over (as in "80%"), a number too large for long,
  // and a number out of range. *out is untouched in each case, so a bad line leaves its setting
  // alone.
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
  // Names are collected here and copied out only once all are good, so a bad second name cannot
  // leave a half-changed control. Slots not filled stay 0, so "Space" alone also clears the second
  // key.
  int32_t keys[kKeysPerAction] = {};
  if (std::strcmp(text, "none") == 0) {
    std::memcpy(out, keys, sizeof keys);
    return true;
  }
  int count = 0;
  for (char* part = text; part != nullptr;) {
    char* comma = std::strchr(part, ',');
    char* end = comma != nullptr ? comma : part + std::strlen(part);
    // trim may overwrite the comma with its NUL, but the comma pointer still marks where the next
    // name starts.
    char* name = trim(part, &end);
    // A third name arrives with count already 2, so "Left, A, D" is refused whole rather than cut
    // to two keys.
    if (count == kKeysPerAction || names.code == nullptr) return false;
    int32_t code = names.code(name);
    if (code <= 0 || code > kMaxKeyCode) return false;
    keys[count++] = code;
    part = comma != nullptr ? comma + 1 : nullptr;
  }
  std::memcpy(out, keys, sizeof keys);
  return true;
}

// Control characters in a quoted line are shown escaped, never sent to the terminal.
void reportLine(std::FILE* report, const char* file, int line, const char* what, const char* text) {
  if (report == nullptr) return;
  std::fprintf(report, "mirewade: %s:%d: %s: \"", file, line, what);
  for (const char* p = text; *p != '\0' && p - text < 80; ++p) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would compare as less than
    // 0x20 and be escaped as control characters.
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) {
      std::fprintf(report, "\\x%02X", c);
    } else {
      std::fputc(c, report);
    }
  }
  std::fprintf(report, "\" (the default is used)\n");
}

// Applies one "name = value" line; false when the name is unknown or the value bad.
bool applyLine(const char* name, char* value, const KeyNames& names, Settings* s) {
  if (std::strncmp(name, "pad.button-", 11) == 0) {
    int32_t number = -1;
    // The digits after the prefix are the game's button number: "pad.button-9" gives 9, while
    // "pad.button-32" is out of range and refused.
    if (!parseInt(name + 11, 0, kPadButtons - 1, &number) || names.button == nullptr) return false;
    if (std::strcmp(value, "none") == 0) {
      s->padButtons[number] = -1;
      return true;
    }
    int32_t button = names.button(value);
    if (button < 0) return false;
    s->padButtons[number] = button;
    return true;
  }
  for (int d = 0; d < kStickDirections; ++d) {
    if (std::strcmp(name, kStickSettings[d]) != 0) continue;
    for (int source = 0; source < kStickSources; ++source) {
      if (std::strcmp(value, kStickNames[source]) != 0) continue;
      s->stick[d] = source;
      return true;
    }
    // The name matched but the value did not, and no later branch takes this name.
    return false;
  }
  if (std::strncmp(name, "key.", 4) == 0) {
    for (int a = 0; a < kControlActions; ++a) {
      if (std::strcmp(name + 4, kActions[a].name) == 0) return parseKeys(value, names, s->keys[a]);
    }
    return false;
  }
  struct Number {
    const char* name;
    int32_t* field;
    int32_t low, high;
    bool boolean;
  };
  // Built anew on each call because the entries point into the Settings being filled. low and high
  // count only for numbers; a boolean row goes to parseBool, which ignores them.
  const Number numbers[] = {
      {"music.volume", &s->musicVolume, 0, 100, false},
      {"effects.volume", &s->effectsVolume, 0, 100, false},
      {"mute", &s->mute, 0, 1, true},
      {"display.full-screen", &s->fullScreen, 0, 1, true},
      {"display.window-scale", &s->windowScale, 0, 16, false},
  };
  if (std::strcmp(name, "display.counter") == 0) {
    // A word's position is its CounterKind value; formatSettings has the same list, and the two
    // must stay in step.
    const char* kinds[kCounterKinds] = {"off", "frames", "timer"};
    for (int k = 0; k < kCounterKinds; ++k) {
      if (std::strcmp(value, kinds[k]) != 0) continue;
      s->counter = k;
      return true;
    }
    return false;
  }
  for (const Number& n : numbers) {
    if (std::strcmp(name, n.name) != 0) continue;
    return n.boolean ? parseBool(value, n.field) : parseInt(value, n.low, n.high, n.field);
  }
  return false;
}

}  // namespace

Settings::Settings() {
  for (int a = 0; a < kControlActions; ++a) keys[a][0] = kActions[a].defaultKey;
  // A, B, X, Y, the shoulders, Back and Start, as the game has always counted them.
  for (int32_t& b : padButtons) b = -1;
  // Each pair is {game button, controller button}: {9, 6} makes game button 9 read controller
  // button 6. The rest keep the -1 set above, since 0 is a real button and cannot mean "none".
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

// Settings are changed in place as lines are read, so when a name appears twice the last good line
// wins.
int parseSettings(const char* text, uint32_t size, const KeyNames& names, const char* fileName,
                  std::FILE* report, Settings* settings) {
  int reported = 0;
  int lineNumber = 0;
  char line[512];
  for (uint32_t at = 0; at < size;) {
    ++lineNumber;
    uint32_t end = at;
    while (end < size && text[end] != '\n') ++end;
    uint32_t length = end - at;
    // One byte of the buffer is kept for the NUL, so 511 bytes is the longest line accepted.
    bool tooLong = length >= sizeof line;
    if (tooLong) length = sizeof line - 1;
    std::memcpy(line, text + at, length);
    line[length] = '\0';
    // Uses the uncut end, so the rest of an overlong line is skipped instead of being read as a
    // line of its own.
    at = end + 1;
    // A NUL inside the line is damage, not its end.
    bool binary = std::memchr(line, '\0', length) != nullptr;
    char* stop = line + length;
    if (char* hash = std::strchr(line, '#')) stop = hash;
    char* content = trim(line, &stop);
    // Blank and comment-only lines pass silently, but not if they hold a NUL or are too long.
    if (content[0] == '\0' && !binary && !tooLong) continue;
    // The first "=" splits the line, so a later one belongs to the value: "key.jump = =" asks for
    // the key named "=".
    char* equals = std::strchr(content, '=');
    bool ok = !binary && !tooLong && equals != nullptr;
    if (ok) {
      char* nameEnd = equals;
      char* name = trim(content, &nameEnd);
      char* valueEnd = equals + 1 + std::strlen(equals + 1);
      char* value = trim(equals + 1, &valueEnd);
      ok = applyLine(name, value, names, settings);
      if (!ok) *nameEnd = '=';  // report the line as written
    }
    if (!ok) {
      reportLine(report, fileName, lineNumber, "unknown setting or bad value", content);
      ++reported;
    }
  }
  return reported;
}

bool formatSettings(const Settings& s, const KeyNames& names, char* out, uint32_t size) {
  uint32_t used = 0;
  // snprintf returns the length it wanted, so used passes size as soon as something is cut. With
  // size 10 and used 8, a 5-byte text makes used 13: later calls then write nothing and the final
  // test fails.
  auto put = [&](const char* format, auto... values) {
    if (used >= size) return;
    int n = std::snprintf(out + used, size - used, format, values...);
    used = n < 0 ? size : used + static_cast<uint32_t>(n);
  };
  put("# Mirewade settings. Keys are named as SDL names them (Left, Space, W,\n"
      "# Return, Keypad 8...); up to two a control, separated by a comma.\n");
  for (int a = 0; a < kControlActions; ++a) {
    put("key.%s = ", kActions[a].name);
    // A 0 in the first slot means no key; the loop below then stops at once and adds nothing.
    if (s.keys[a][0] == 0) put("none");
    for (int k = 0; k < kKeysPerAction && s.keys[a][k] != 0; ++k) {
      const char* name = names.name != nullptr ? names.name(s.keys[a][k]) : "";
      put(k == 0 ? "%s" : ", %s", name);
    }
    put("\n");
  }
  put("# A game controller's buttons as the game numbers them: 0 acts (Z) and chooses,\n"
      "# 1 and 3 jump (Space), 2 changes back (X), 9 pauses (Enter); each names a\n"
      "# controller button (a, b, x, y, leftshoulder, rightshoulder, back, start...).\n");
  // Loading starts from these defaults, so a button without a source needs a line only if it has
  // one by default: clearing button 9 writes "none", while an unused button 12 is left out.
  const Settings defaults;
  for (int b = 0; b < kPadButtons; ++b) {
    if (s.padButtons[b] < 0) {
      if (defaults.padButtons[b] >= 0) put("pad.button-%d = none\n", b);
      continue;
    }
    const char* name = names.buttonName != nullptr ? names.buttonName(s.padButtons[b]) : "";
    put("pad.button-%d = %s\n", b, name);
  }
  put("# The pad's left/right and up/down: left-x, left-y, right-x or right-y, with a\n"
      "# minus to turn it round (-left-y: pushing the stick up goes down).\n");
  for (int d = 0; d < kStickDirections; ++d)
    put("%s = %s\n", kStickSettings[d], stickSourceName(s.stick[d]));
  put("music.volume = %d\neffects.volume = %d\nmute = %s\n", s.musicVolume, s.effectsVolume,
      s.mute ? "yes" : "no");
  put("display.full-screen = %s\n", s.fullScreen ? "yes" : "no");
  put("# 0: the largest whole multiple of 640x480 that fits the desktop\n");
  put("display.window-scale = %d\n", s.windowScale);
  put("# Over play: off, frames (passes of play since the game began) or timer (the same as "
      "time)\n");
  const char* kinds[kCounterKinds] = {"off", "frames", "timer"};
  // A counter outside the enum is written as "off" instead of indexing past the list.
  put("display.counter = %s\n", kinds[s.counter >= 0 && s.counter < kCounterKinds ? s.counter : 0]);
  return used < size;
}

bool loadSettingsFile(const char* path, const KeyNames& names, std::FILE* report,
                      Settings* settings) {
  struct stat info;
  if (stat(path, &info) != 0) {
    // Writes whatever the caller passed in, which is the defaults only if it has not been changed.
    // A failed save is ignored, as the settings in memory are still usable.
    if (errno == ENOENT) saveSettingsFile(path, *settings, names);  // first run: write the defaults
    return true;
  }
  // Tested before fopen, because opening something like a named pipe for reading could block.
  if (!S_ISREG(info.st_mode)) {
    if (report != nullptr)
      std::fprintf(report, "mirewade: %s is not a file: the default settings are used\n", path);
    return false;
  }
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) {
    if (report != nullptr)
      std::fprintf(report, "mirewade: cannot read %s: %s: the default settings are used\n", path,
                   std::strerror(errno));
    return true;
  }
  // Static, to keep 64 KB off the stack; calls share it and so must not overlap.
  static char text[kMaxFileBytes];
  size_t size = std::fread(text, 1, sizeof text, f);
  // Tries one byte past the buffer, so a file of exactly 65536 bytes still counts as whole.
  bool whole = std::fgetc(f) == EOF;
  std::fclose(f);
  if (!whole && report != nullptr)
    std::fprintf(report, "mirewade: %s: only its first %u bytes are read\n", path, kMaxFileBytes);
  parseSettings(text, static_cast<uint32_t>(size), names, path, report, settings);
  return true;
}

bool saveSettingsFile(const char* path, const Settings& settings, const KeyNames& names) {
  char text[8192];
  // The text is complete before the disk is touched, so one that does not fit leaves the old file
  // as it was.
  if (!formatSettings(settings, names, text, sizeof text)) return false;
  // Make the folder (and its parent, ~/.config itself on a new account).
  char dir[1024];
  std::snprintf(dir, sizeof dir, "%s", path);
  char* slash = std::strrchr(dir, '/');
  if (slash != nullptr && slash != dir) {
    *slash = '\0';
    char* parent = std::strrchr(dir, '/');
    if (parent != nullptr && parent != dir) {
      *parent = '\0';
      // Results of both mkdir calls are ignored: the folder usually exists already, and if it
      // could not be made, mkstemp fails below.
      mkdir(dir, 0755);
      *parent = '/';
    }
    mkdir(dir, 0755);
  }
  char temporary[1100];
  // Same folder as the target, so the rename stays within one file system and replaces the file in
  // one step.
  std::snprintf(temporary, sizeof temporary, "%s.XXXXXX", path);
  int fd = mkstemp(temporary);  // a fresh name, created exclusively: never a link's target
  if (fd < 0) return false;
  size_t length = std::strlen(text);
  // A short write counts as failure. mkstemp creates the file with owner-only access, hence
  // fchmod; fsync comes before the rename so that the final name is not given to data still
  // unwritten.
  bool ok = write(fd, text, length) == static_cast<ssize_t>(length) && fchmod(fd, 0644) == 0 &&
            fsync(fd) == 0;
  // close stands first so that it runs even after an earlier failure; the other way round, the
  // descriptor would leak.
  ok = close(fd) == 0 && ok;
  if (ok) ok = std::rename(temporary, path) == 0;
  if (!ok) unlink(temporary);
  if (ok) savedFilesChanged();
  return ok;
}

bool defaultSettingsPath(char* out, int size) {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  int n;
  // A relative XDG_CONFIG_HOME is ignored and HOME is tried instead.
  if (xdg != nullptr && xdg[0] == '/') {
    n = std::snprintf(out, size, "%s/mirewade/settings.ini", xdg);
  } else if (home != nullptr && home[0] != '\0') {
    n = std::snprintf(out, size, "%s/.config/mirewade/settings.ini", home);
  } else {
    return false;
  }
  // n is the full length wanted, so n >= size means the path was cut; out must not be used when
  // this returns false.
  return n > 0 && n < size;
}

/*
 * Turns the command line into one Options record, or gives the reason a bad one is refused. The
 * parser goes through the arguments once, trying switches, then a bare level file, then options
 * that take a value. Combinations are checked only after the last argument, so the order of the
 * options does not matter to those checks. Folders left out stay empty until resolveDefaultDirs
 * fills them, so it has to run after parsing and before the folders are used.
 */
#include "shell/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace {

constexpr int kLastFileWorld = 10;  // the store: the last world with files of its own

// Copies the text with its terminator only if both fit; a longer text leaves out as it was. The 32
// bytes of editWorld thus take a name of up to 31 characters.
bool copyText(char* out, size_t size, const char* text) {
  size_t length = std::strlen(text);
  if (length >= size) return false;
  std::memcpy(out, text, length + 1);
  return true;
}

// Accepts a whole decimal number within min..max, both included, and writes *value only then.
// errno is cleared first because strtoll reports overflow there and never resets an earlier error;
// the test of *end turns down trailing text, so "12x" fails.
bool parseInteger(const char* text, long long min, long long max, long long* value) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  if (text[0] == '\0' || errno != 0 || *end != '\0' || v < min || v > max) return false;
  *value = v;
  return true;
}

bool isDirectory(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// The installed data beside the running binary, if it exists: ../share/mirewade
// from bin/, ../share/games/mirewade from the Debian package's games/ (set by CMake).
bool installedDataDir(std::filesystem::path* out) {
  // With an error_code a missing /proc link is a plain failure here instead of an exception, and
  // resolveDefaultDirs then falls back to the build's data folder.
  std::error_code failed;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed || !exe.has_parent_path()) return false;
  std::filesystem::path candidate = exe.parent_path() / MIREWADE_DATA_FROM_BINARY;
  if (!isDirectory(candidate.c_str())) return false;
  *out = std::move(candidate);
  return true;
}

}  // namespace

// The ranges in this text repeat the checks in parseOptions (worlds 0..12, sizes 20..500 x
// 15..500), so a change to either belongs in both.
void printUsage(std::FILE* out) {
  std::fputs(
      "usage: mirewade [--windowed] [--data DIR] [--levels DIR] [--save-dir DIR]\n"
      "                [--world N] [--level FILE | FILE] [--headless]\n"
      "                [--your-worlds] [--frames N] [--input FILE]\n"
      "                [--trace FILE] [--screenshot N:FILE.png]... [--record FILE]\n"
      "                [--config FILE] [--edit FILE.txt [--world NAME] [--size WxH]]\n"
      "                [--help] [--version]\n"
      "\n"
      "  --windowed         start in a window instead of full screen\n"
      "  --data DIR         pictures/, sounds/, music/ and level files\n"
      "  --levels DIR       where the level files are read (default: the data dir)\n"
      "  --save-dir DIR     where data.mwv is kept (default: $XDG_DATA_HOME/mirewade)\n"
      "  --world N          skip the front end and start world N (0..12)\n"
      "  --level FILE       play a level: a source (pond.txt) as the world its `world`\n"
      "                     line says, or compiled files (pond.mwl) with --world N;\n"
      "                     a bare FILE on the command line does the same\n"
      "  --your-worlds      the worlds you made in the level editor stand in for the\n"
      "                     game's own; progress is kept in your worlds folder\n"
      "  --headless         no window, no audio device, virtual clock\n"
      "  --frames N         end the run after main-loop pass N (exit status 0)\n"
      "  --input FILE       take keys and joystick from an input script\n"
      "  --trace FILE       write one JSON line of game state per pass\n"
      "  --screenshot N:FILE  save the back buffer as PNG after pass N (repeatable)\n"
      "  --record FILE      record the game you play as an input script; replay it\n"
      "                     with: mirewade --headless --input FILE --trace OUT\n"
      "  --config FILE      settings file (default: $XDG_CONFIG_HOME/mirewade/settings.ini;\n"
      "                     headless runs use none unless this is given)\n"
      "  --edit FILE.txt    open the level editor on a level source (see README); a\n"
      "                     file not there yet is a new level: --world NAME (dirt, tree,\n"
      "                     ...) and --size WxH (20..500 x 15..500) answer its questions\n"
      "  --help             show this text\n"
      "  --version          show the version\n"
      "\n"
      "keys:\n"
      "  Left, Right        walk (hold to run)\n"
      "  Up, Down           Up at an exit door leaves the world; Down crouches;\n"
      "                     held while standing still, they look up and down\n"
      "  Space              jump (and each form's own move)\n"
      "  Z                  act\n"
      "  X                  change back to the previous form\n"
      "  Enter              pause and resume; choose in the menus\n"
      "  Escape             back to the title menu\n"
      "  Tab, F11           switch between full screen and a window\n"
      "  F1                 the settings screen (keys, pad, sound, display)\n"
      "\n"
      "game controller: stick or d-pad = arrow keys; in play A = Z, B = Space, X = X,\n"
      "  Y = Space, Start = Enter; in the menus A, X, Start = Enter, B, Y = Space;\n"
      "  Back or Guide opens the settings screen, as F1 does\n",
      out);
}

namespace {

bool refuse(std::string* why, std::string line) {
  *why = std::move(line);
  return false;
}

// Options that only switch something on; false when arg is none of them.
bool takeSwitch(const char* arg, Options* o) {
  // Each return sets its flag and yields the value just assigned, true.
  if (std::strcmp(arg, "--windowed") == 0) return o->windowed = true;
  if (std::strcmp(arg, "--headless") == 0) return o->headless = true;
  if (std::strcmp(arg, "--help") == 0) return o->help = true;
  if (std::strcmp(arg, "--your-worlds") == 0) return o->yourWorlds = true;
  if (std::strcmp(arg, "--version") == 0) return o->version = true;
  return false;
}

// The option naming a file or folder, or null when arg names none.
std::filesystem::path* pathOption(const char* arg, Options* o) {
  // Pairs an option's name with the member it fills, so a new path option needs only a row here.
  // The address returned points into the caller's Options; an option given twice overwrites, and
  // the last one counts.
  static constexpr struct {
    const char* name;
    std::filesystem::path Options::*field;
  } kPaths[] = {
      {"--data", &Options::dataDir},       {"--levels", &Options::levelDir},
      {"--save-dir", &Options::saveDir},   {"--input", &Options::inputPath},
      {"--record", &Options::recordPath},  {"--config", &Options::configPath},
      {"--level", &Options::levelPath},    {"--edit", &Options::editPath},
      {"--trace", &Options::tracePath},
  };
  for (const auto& option : kPaths)
    if (std::strcmp(arg, option.name) == 0) return &(o->*option.field);
  return nullptr;
}

// The combinations that make no run, said in one line.
bool checkCombinations(const Options* o, std::string* why) {
  if (!o->recordPath.empty() && (o->headless || !o->inputPath.empty()))
    return refuse(why,
                  "--record records a game played at the keyboard or pad; it cannot be "
                  "combined with --headless or --input");
  if (!o->editPath.empty() && (!o->recordPath.empty() || o->world >= 0))
    return refuse(why,
                  "--edit cannot be combined with --record or a world number (--world NAME "
                  "names a new level's world)");
  // Worlds 11 and 12 pass the parser but are refused here with a level file; -1, no world given,
  // passes.
  if (!o->levelPath.empty() && (!o->editPath.empty() || o->world > kLastFileWorld))
    return refuse(why,
                  "a level to play (--level FILE) cannot be combined with --edit, and its "
                  "world is one of 0.." +
                      std::to_string(kLastFileWorld));
  // An accepted size has at least 20 columns, so editCols > 0 tells that --size was given.
  if (o->editPath.empty() && (o->editWorld[0] != '\0' || o->editCols > 0))
    return refuse(why,
                  "--size and --world NAME are for a new level: use them with --edit "
                  "(to play a world, --world takes its number)");
  return true;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options* o, std::string* why) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    bool ok = true;
    long long number = 0;
    if (takeSwitch(arg, o)) continue;
    // Only the first bare name is taken: once levelPath is filled, here or by --level, another one
    // falls through to the refusals below.
    if (arg[0] != '-' && o->levelPath.empty()) {
      // A bare file name is a level to play, as --level FILE.
      o->levelPath = arg;
      continue;
    }
    // From here on an option needs a value, so a last argument is refused before its name is
    // looked up. The value is taken as it stands: in "--data --headless" the folder is named
    // --headless and the switch stays off.
    if (value == nullptr) return refuse(why, std::string("unknown option or missing value: ") + arg);
    if (std::filesystem::path* path = pathOption(arg, o)) {
      *path = value;
      // resolveDefaultDirs fills saveDir too, so later a non-empty saveDir no longer shows that
      // the player chose it.
      if (std::strcmp(arg, "--save-dir") == 0) o->saveDirGiven = true;
    } else if (std::strcmp(arg, "--size") == 0) {
      int cols = 0, rows = 0;
      char tail = 0;
      // The trailing %c must find nothing: "40x30" converts two items and passes, "40x30a"
      // converts three and fails.
      ok = std::sscanf(value, "%dx%d%c", &cols, &rows, &tail) == 2 && cols >= 20 && cols <= 500 &&
           rows >= 15 && rows <= 500;
      o->editCols = cols;
      o->editRows = rows;
    } else if (std::strcmp(arg, "--world") == 0 && value[0] >= 'a' && value[0] <= 'z') {
      // A world by name: the world of a new level in the editor.
      ok = copyText(o->editWorld, sizeof o->editWorld, value);
    } else if (std::strcmp(arg, "--world") == 0) {
      // The corridor (13) only exists as the second half of the rival's room:
      // started on its own it was an empty level that cost three lives.
      if (parseInteger(value, 13, 13, &number))
        return refuse(why,
                      "--world 13: the corridor is reached from the rival's room; "
                      "start there with --world 12");
      ok = parseInteger(value, 0, 12, &number);
      o->world = static_cast<int32_t>(number);
    } else if (std::strcmp(arg, "--frames") == 0) {
      // At least 1, so the default 0 keeps meaning that --frames was not given.
      ok = parseInteger(value, 1, 1LL << 40, &number);
      o->frames = number;
    } else if (std::strcmp(arg, "--screenshot") == 0) {
      // The count is tested first, since with kMaxScreenshots requests stored shots[shotCount]
      // would lie past the array. A request that fails to parse does not raise the count.
      ok = o->shotCount < kMaxScreenshots && parseScreenshotRequest(value, &o->shots[o->shotCount]);
      if (ok) ++o->shotCount;
    } else {
      return refuse(why, std::string("unknown option: ") + arg);
    }
    if (!ok) return refuse(why, std::string("bad value for ") + arg + ": " + value);
    // Steps over the value; switches and bare names have gone on to the next argument before this.
    ++i;
  }
  return checkCombinations(o, why);
}

void resolveDefaultDirs(Options* o) {
  if (o->dataDir.empty() && !installedDataDir(&o->dataDir)) o->dataDir = MIREWADE_BUILD_DATA_DIR;
  // Has to follow the line above, as it copies the data folder just settled there.
  if (o->levelDir.empty()) o->levelDir = o->dataDir;
  if (o->saveDir.empty()) {
    // Created when the progress file is first written.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Only an absolute XDG_DATA_HOME counts: /srv/data gives /srv/data/mirewade. Unset, empty or
    // relative, it gives way to HOME, and without HOME to the current folder.
    if (xdg != nullptr && xdg[0] == '/') {
      o->saveDir = std::filesystem::path(xdg) / "mirewade";
    } else {
      o->saveDir = std::filesystem::path(home != nullptr ? home : ".") / ".local/share/mirewade";
    }
  }
}

// The settings file: what it reads, what it refuses (with the file and line
// named, the default kept), that what it writes reads back the same, and the
// keyboard read through the player's keys.
#include "settings/settings.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/sdl/sdl_input.h"
#include "support/level_files.h"

namespace {

struct Parsed {
  Settings settings;
  int reported = 0;
  std::string messages;
};

Parsed parse(const std::string& text) {
  Parsed p;
  char buffer[4096] = {};
  std::FILE* report = fmemopen(buffer, sizeof buffer - 1, "w");
  p.reported = parseSettings(text.data(), static_cast<uint32_t>(text.size()), sdlKeyNames(),
                             "settings.ini", report, &p.settings);
  std::fclose(report);
  p.messages = buffer;
  return p;
}

TEST(SettingsFile, ReadsKeysVolumesAndDisplay) {
  Parsed p = parse(
      "# mine\n"
      "key.jump = W, Space   # two keys\n"
      "key.left=A\n"
      "music.volume = 40\n"
      "effects.volume = 0\n"
      "mute = yes\n"
      "display.full-screen = no\n"
      "display.window-scale = 2\n"
      "pad.button-0 = b\n"
      "pad.button-1 = a\n"
      "pad.button-9 = none\n"
      "pad.stick-horizontal = right-x\n"
      "pad.stick-vertical = -left-y\n");
  EXPECT_EQ(p.reported, 0) << p.messages;
  EXPECT_EQ(p.settings.keys[ControlJump][0], SDL_SCANCODE_W);
  EXPECT_EQ(p.settings.keys[ControlJump][1], SDL_SCANCODE_SPACE);
  EXPECT_EQ(p.settings.keys[ControlLeft][0], SDL_SCANCODE_A);
  EXPECT_EQ(p.settings.keys[ControlLeft][1], 0);
  EXPECT_EQ(p.settings.keys[ControlRight][0], SDL_SCANCODE_RIGHT) << "untouched: the default";
  EXPECT_EQ(p.settings.musicVolume, 40);
  EXPECT_EQ(p.settings.effectsVolume, 0);
  EXPECT_EQ(p.settings.mute, 1);
  EXPECT_EQ(p.settings.fullScreen, 0);
  EXPECT_EQ(p.settings.windowScale, 2);
  EXPECT_EQ(p.settings.padButtons[0], SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(p.settings.padButtons[1], SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(p.settings.padButtons[9], -1);
  EXPECT_EQ(p.settings.padButtons[2], SDL_CONTROLLER_BUTTON_X) << "untouched: the default";
  EXPECT_EQ(p.settings.stick[StickHorizontal], StickRightX);
  EXPECT_EQ(p.settings.stick[StickVertical], StickLeftYTurned);
}

// Untouched, a controller reads as the game has always numbered it.
TEST(SettingsFile, DefaultPadButtonsAreTheGamesOwnNumbering) {
  const Settings s;
  for (int physical = 0; physical < SDL_CONTROLLER_BUTTON_MAX; ++physical) {
    int number = joystickButtonForController(physical);
    if (number >= 0) {
      EXPECT_EQ(s.padButtons[number], physical) << physical;
    }
  }
}

TEST(SettingsFile, BadLinesAreNamedAndKeepTheirDefaults) {
  const struct {
    std::string line;
  } cases[] = {
      {"music.volume = 101"},
      {"music.volume = loud"},
      {"effects.volume = -1"},
      {"mute = maybe"},
      {"key.jump = NoSuchKey"},
      {"key.jump = A, B, C"},
      {"key.fly = A"},
      {"colour = blue"},
      {"just words"},
      {"display.window-scale = 99"},
      {"display.counter = sometimes"},
      {"pad.button-0 = trigger"},
      {"pad.button-32 = a"},
      {"pad.stick-vertical = up"},
      {"pad.stick-horizontal = left-x, left-y"},
      {"pad.stick-diagonal = left-x"},
      {std::string("key.jump = \x1b]0;owned\x07")},
      // F1 opens the settings screen: refused in the file as on the screen.
      {"key.jump = F1"},
      {"key.left = Left, F1"},
  };
  const Settings defaults;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Parsed p = parse(std::string("music.volume = 70\n") + c.line + "\n");
    EXPECT_EQ(p.reported, 1);
    EXPECT_NE(p.messages.find("settings.ini:2:"), std::string::npos) << p.messages;
    EXPECT_EQ(p.messages.find('\x1b'), std::string::npos) << "control bytes are escaped";
    EXPECT_EQ(std::memcmp(p.settings.keys, defaults.keys, sizeof defaults.keys), 0);
    EXPECT_EQ(p.settings.mute, 0);
    EXPECT_EQ(p.settings.windowScale, 0);
    EXPECT_EQ(std::memcmp(p.settings.stick, defaults.stick, sizeof defaults.stick), 0);
  }
  // Binary junk: every damaged line reported, nothing crashes, good lines hold.
  std::string junk = "effects.volume = 30\n";
  for (int i = 0; i < 3000; ++i) junk += static_cast<char>((i * 37) % 256);
  Parsed p = parse(junk);
  EXPECT_GE(p.reported, 1);
  EXPECT_EQ(p.settings.effectsVolume, 30);
}

// A bad line is quoted exactly as it stands, NULs and control bytes escaped.
TEST(SettingsFile, BadLinesAreQuotedAsTheyStand) {
  const struct {
    std::string line;
    std::string quoted;
  } cases[] = {
      {"key.left = -1", "\"key.left = -1\""},
      {"  mute =maybe  # hmm", "\"  mute =maybe  # hmm\""},
      {std::string("key.left = L\0eft", 16), "\"key.left = L\\x00eft\""},
      {"mute\t= maybe", "\"mute\\x09= maybe\""},
      {"mute = \xc2\x9b" "2J", "\"mute = \\xC2\\x9B2J\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quoted);
    Parsed p = parse(c.line + "\n");
    EXPECT_EQ(p.reported, 1);
    EXPECT_NE(p.messages.find("settings.ini:1: unknown setting or bad value: " + c.quoted),
              std::string::npos)
        << p.messages;
  }
}

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
  Settings s;
  s.keys[ControlJump][0] = SDL_SCANCODE_W;
  s.keys[ControlJump][1] = SDL_SCANCODE_KP_8;
  s.keys[ControlPause][0] = SDL_SCANCODE_P;
  s.keys[ControlDisplay][0] = 0;  // left without a key on the settings screen
  s.musicVolume = 35;
  s.counter = CounterTimer;
  s.effectsVolume = 80;
  s.mute = 1;
  s.fullScreen = 0;
  s.windowScale = 3;
  s.padButtons[0] = SDL_CONTROLLER_BUTTON_Y;
  s.padButtons[3] = -1;
  s.padButtons[12] = SDL_CONTROLLER_BUTTON_RIGHTSTICK;
  s.stick[StickHorizontal] = StickLeftYTurned;
  s.stick[StickVertical] = StickRightX;
  char text[4096];
  ASSERT_TRUE(formatSettings(s, sdlKeyNames(), text, sizeof text));
  Parsed p = parse(text);
  EXPECT_EQ(p.reported, 0) << p.messages << text;
  EXPECT_EQ(std::memcmp(&p.settings, &s, sizeof s), 0) << text;
}

TEST(SettingsFile, FilesOnDisk) {
  TempDir dir;
  const KeyNames names = sdlKeyNames();
  // Missing: the defaults, written out for the player to find (folders made).
  std::string fresh = dir.file("config/mirewade/settings.ini");
  Settings s;
  s.musicVolume = 12;
  EXPECT_TRUE(loadSettingsFile(fresh.c_str(), names, nullptr, &s));
  std::ifstream written(fresh);
  std::stringstream text;
  text << written.rdbuf();
  EXPECT_NE(text.str().find("key.jump = Space"), std::string::npos) << text.str();
  // A saved change survives; no temporary is left beside it.
  s.effectsVolume = 55;
  ASSERT_TRUE(saveSettingsFile(fresh.c_str(), s, settingBit(FieldEffectsVolume), names));
  Settings back;
  EXPECT_TRUE(loadSettingsFile(fresh.c_str(), names, nullptr, &back));
  EXPECT_EQ(back.effectsVolume, 55);
  EXPECT_EQ(std::system(("test $(ls '" + dir.file("config/mirewade") + "' | wc -l) = 1").c_str()),
            0);
  // A directory in the file's place: said, and the defaults.
  std::string folder = dir.file("folder.ini");
  ASSERT_EQ(std::system(("mkdir '" + folder + "'").c_str()), 0);
  Settings odd;
  odd.musicVolume = 100;
  EXPECT_FALSE(loadSettingsFile(folder.c_str(), names, nullptr, &odd));
  EXPECT_EQ(odd.musicVolume, 100);
}

// The keyboard through the player's keys: jump moved to W, Space no longer jumps.
TEST(SettingsKeys, TheGameKeyComesOnlyFromTheKeysBoundToIt) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  SdlInputSource input;
  Settings s;
  s.keys[ControlJump][0] = SDL_SCANCODE_W;
  input.useBindings(s);
  auto read = [&](SDL_Scancode pressed) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = pressed;
    input.noteEvent(event);  // a tap latched between two polls
    uint8_t keys[256];
    input.readKeyboard(keys);
    return std::vector<uint8_t>(keys, keys + 256);
  };
  EXPECT_EQ(read(SDL_SCANCODE_W)[DIK_SPACE], 0x80);
  EXPECT_EQ(read(SDL_SCANCODE_SPACE)[DIK_SPACE], 0);
  EXPECT_EQ(read(SDL_SCANCODE_Z)[DIK_Z], 0x80) << "the other game keys keep their defaults";
  input.useBindings(Settings());
  EXPECT_EQ(read(SDL_SCANCODE_SPACE)[DIK_SPACE], 0x80);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Settings readBack(const std::string& path) {
  Settings s;
  loadSettingsFile(path.c_str(), sdlKeyNames(), nullptr, &s);
  return s;
}

// The music turned down to 30, as the settings screen hands it over.
bool saveMusic(const std::string& path, int32_t volume = 30) {
  Settings s;
  s.musicVolume = volume;
  s.fullScreen = 0;  // as --windowed or F11 left it: not the player's change
  return saveSettingsFile(path.c_str(), s, settingBit(FieldMusicVolume), sdlKeyNames());
}

mode_t modeOf(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool isLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

// The file where it lives: through links, with its mode, in folders not yet
// made; a read-only file is refused and left exactly as it was.
TEST(SettingsFile, SavingKeepsLinksModesAndTheOwnersReadOnly) {
  const std::string mine = "# my own\nmusic.volume = 80\ndisplay.full-screen = yes\n";
  struct Case {
    const char* what;
    std::function<std::string(const std::string& dir)> make;  // answers the path to save
    bool saves;
    std::function<void(const std::string& dir, const std::string& path)> check;
  };
  const Case cases[] = {
      {"a link to a synced file",
       [&](const std::string& dir) {
         std::ofstream(dir + "/synced.ini") << mine;
         EXPECT_EQ(symlink("synced.ini", (dir + "/settings.ini").c_str()), 0);
         return dir + "/settings.ini";
       },
       true,
       [](const std::string& dir, const std::string& path) {
         EXPECT_TRUE(isLink(path)) << "the link stays a link";
         EXPECT_EQ(readBack(dir + "/synced.ini").musicVolume, 30) << "its target has the change";
       }},
      {"a dangling link",
       [](const std::string& dir) {
         EXPECT_EQ(symlink("elsewhere/new.ini", (dir + "/settings.ini").c_str()), 0);
         return dir + "/settings.ini";
       },
       true,
       [](const std::string& dir, const std::string& path) {
         EXPECT_TRUE(isLink(path));
         EXPECT_EQ(readBack(dir + "/elsewhere/new.ini").musicVolume, 30);
       }},
      {"a private file",
       [&](const std::string& dir) {
         std::ofstream(dir + "/settings.ini") << mine;
         chmod((dir + "/settings.ini").c_str(), 0600);
         return dir + "/settings.ini";
       },
       true, [](const std::string&, const std::string& path) { EXPECT_EQ(modeOf(path), 0600u); }},
      {"a read-only file",
       [&](const std::string& dir) {
         std::ofstream(dir + "/settings.ini") << mine;
         chmod((dir + "/settings.ini").c_str(), 0444);
         return dir + "/settings.ini";
       },
       false,
       [&](const std::string&, const std::string& path) {
         EXPECT_EQ(errno, EACCES);
         EXPECT_EQ(modeOf(path), 0444u);
         EXPECT_EQ(slurp(path), mine);
       }},
      {"folders not made yet", [](const std::string& dir) { return dir + "/a/b/c/d/settings.ini"; },
       true,
       [](const std::string&, const std::string& path) {
         EXPECT_EQ(modeOf(path), 0644u);
         EXPECT_NE(slurp(path).find("key.jump = Space\n"), std::string::npos) << "a whole file";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string path = c.make(dir.path);
    EXPECT_EQ(saveMusic(path), c.saves);
    c.check(dir.path, path);
    if (c.saves) {
      Settings back = readBack(path);
      EXPECT_EQ(back.musicVolume, 30);
      EXPECT_EQ(back.fullScreen, 1) << "only the changed setting is written";
    }
    EXPECT_EQ(std::system(("test -z \"$(find '" + dir.path + "' -name '*.tmp-*')\"").c_str()), 0)
        << "no temporary left";
  }
}

// Only the settings a copy changed are written, into the file as it is now:
// comments, lines the game cannot read and the other settings stay as they stand.
TEST(SettingsFile, OnlyTheChangedLinesAreRewritten) {
  const struct {
    const char* what;
    std::string old;
    std::string expected;  // after the music goes to 30 and jump to W
  } cases[] = {
      {"lines in place", "# mine\nkey.jump = Space # here\nmusic.volume = 80\nmute = yes\n",
       "# mine\nkey.jump = W\nmusic.volume = 30\nmute = yes\n"},
      {"a repeated line goes, a missing one is added",
       "music.volume = 80\nkey.fly = W\nmusic.volume = 70\n",
       "music.volume = 30\nkey.fly = W\nkey.jump = W\n"},
      {"no newline at the end", "mute = yes", "mute = yes\nkey.jump = W\nmusic.volume = 30\n"},
  };
  Settings s;
  s.musicVolume = 30;
  s.keys[ControlJump][0] = SDL_SCANCODE_W;
  s.mute = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    char out[4096];
    uint32_t used = 0;
    ASSERT_TRUE(updateSettingsText(
        c.old.data(), static_cast<uint32_t>(c.old.size()), s,
        settingBit(FieldMusicVolume) | settingBit(static_cast<int32_t>(FieldKey0) + ControlJump),
        sdlKeyNames(), out, sizeof out, &used));
    EXPECT_EQ(std::string(out, used), c.expected);
  }
}

// Two copies of the game on one settings file, one turning the music down
// and the other the effects, each from what it read at its start: both
// changes are kept, however their saves interleave.
TEST(SettingsFile, TwoCopiesSavingKeepEachOthersChanges) {
  TempDir dir;
  std::string path = dir.file("settings.ini");
  Settings start;
  ASSERT_TRUE(loadSettingsFile(path.c_str(), sdlKeyNames(), nullptr, &start));
  constexpr int kSaves = 40;
  pid_t copies[2];
  for (int g = 0; g < 2; ++g) {
    copies[g] = fork();
    if (copies[g] != 0) continue;
    Settings mine = start;
    for (int n = 0; n <= kSaves; ++n) {
      int32_t& volume = g == 0 ? mine.musicVolume : mine.effectsVolume;
      volume = 100 - n * 100 / kSaves;
      SettingsMask changed = settingBit(g == 0 ? FieldMusicVolume : FieldEffectsVolume);
      if (!saveSettingsFile(path.c_str(), mine, changed, sdlKeyNames())) _exit(1);
    }
    _exit(0);
  }
  for (pid_t copy : copies) {
    int status = -1;
    waitpid(copy, &status, 0);
    EXPECT_EQ(status, 0);
  }
  Settings back = readBack(path);
  EXPECT_EQ(back.musicVolume, 0);
  EXPECT_EQ(back.effectsVolume, 0);
}

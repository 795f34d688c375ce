// What the front end is showing, the shell-wide frontEndMode: play, or one
// of the screens around it. The front end, play and the shell all read and
// set it; traces write it as its number, so the numbers never change.
#pragma once
#include <cstdint>

enum FrontEndMode : int32_t {
  ModePlay = 0,
  ModeTitleMenu = 1,
  ModeBackToTitle = 2,  // leaving play (Escape, the last life): the title next
  ModeSlotScreen = 3,
  ModeNewGame = 4,  // the first picture before a new game comes next
  ModeIntroFirst = 5,
  ModeIntroSecond = 6,
  ModeIntroThird = 7,
  ModeStartNewGame = 8,
  ModeEndingFirst = 10,
  ModeEndingSecond = 11,
  ModeEndingDone = 12,  // after the ending's pictures: the title next
};

// The title menu's items, top to bottom: the front end's cursor while it shows
// the title menu.
enum TitleItem : int32_t {
  TitleResume = 0,
  TitleSlotScreen = 1,
  TitleDisplayMode = 2,
  TitleQuit = 3,
  kTitleItems
};

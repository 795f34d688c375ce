// The front end's construction and the part of every front-end frame that is
// the same on all screens: polling, key repeat, the title music keep-alive,
// then the screen of the current mode.
#include "frontend/front_end.h"

#include "platform/input_state.h"
#include "platform/keys.h"
#include "platform/music_player.h"

namespace {

constexpr int kTitleTrack = 0;
constexpr int kMusicStopped = 3;
constexpr int32_t kRepeatFrames = 5;  // a held key acts once every 6 frames

struct PictureLoad {
  int32_t picture, width, height;
};
// In load order: title, slot backdrop, slot cells, cell overlay, labels, intro, ending.
constexpr PictureLoad kPictures[7] = {{157, 1024, 512}, {184, 1024, 512}, {185, 512, 512},
                                      {186, 128, 128},  {231, 512, 512},  {232, 2048, 512},
                                      {236, 2048, 512}};

}  // namespace

FrontEnd::FrontEnd(PlayState* playState, Level* level, RenderHost* renderHost, SoundBank* sounds,
                   MusicPlayer* music, int32_t* frontEndMode, InputState* input, int32_t* paused,
                   System* system)
    : renderHost(renderHost),
      sounds(sounds),
      music(music),
      input(input),
      playState(playState),
      level(level),
      mode(frontEndMode),
      paused(paused),
      system(system) {
  repeatDelay = 0;
  renderHost->beginFrame();
  music->playMusic(kTitleTrack);
  TextureSlot* slots[7] = {&titlePicture, &slotBackdrop,  &slotCells,     &cellOverlay,
                           &menuLabels,   &introPictures, &endingPictures};
  // The intro's and the ending's pictures (the largest by far) wait for
  // their first draw: the title comes up without them.
  for (int i = 0; i < 7; ++i) {
    bool sequence = slots[i] == &introPictures || slots[i] == &endingPictures;
    *slots[i] = sequence ? renderHost->renderer.loadTextureWhenDrawn(
                               kPictures[i].picture, kPictures[i].width, kPictures[i].height)
                         : renderHost->renderer.loadTexture(kPictures[i].picture,
                                                            kPictures[i].width, kPictures[i].height);
  }
  firstStart = 1;
  eraseMode = 0;
  copyMode = 0;
  cursor = 0;
  for (int s = 0; s < kProgressSlots; ++s) {
    progressWorld[s] = 0;
    progressLives[s] = 3;
    progressCoins[s] = 0;
  }
  readProgress();
}

void FrontEnd::clearMenuKeys() {
  input->keys[DIK_RETURN] = 0;
  input->keys[DIK_SPACE] = 0;
  input->keys[DIK_DOWN] = 0;
  input->keys[DIK_UP] = 0;
  input->keys[DIK_RIGHT] = 0;
  input->keys[DIK_LEFT] = 0;
}

void FrontEnd::frontEndFrame() {
  input->pollKeyboard();
  input->pollJoystick();
  applyMenuFold(*input);
  if (*mode == ModeSlotScreen && input->down(DIK_SPACE)) input->keys[DIK_RETURN] = 1;
  // Key repeat: a key acts in the frame it is first seen, then is ignored for five frames.
  if (repeatDelay != 0) {
    repeatDelay = repeatDelay >= kRepeatFrames ? 0 : repeatDelay + 1;
    clearMenuKeys();
  } else if (input->down(DIK_RETURN) || input->down(DIK_SPACE) || input->down(DIK_DOWN) ||
             input->down(DIK_UP) || input->down(DIK_LEFT) || input->down(DIK_RIGHT)) {
    repeatDelay = 1;
  }
  if (music->musicState(kTitleTrack) == kMusicStopped) music->playMusic(kTitleTrack);
  screenIsNew = *mode != lastScreen ? 1 : 0;
  lastScreen = *mode;
  switch (*mode) {
    case ModeTitleMenu:
      titleMenu();
      break;
    case ModeSlotScreen:
      slotScreen();
      break;
    case ModeNewGame:
      prepareNewGame();
      break;
    case ModeIntroFirst:
    case ModeIntroSecond:
    case ModeIntroThird:
    case ModeEndingFirst:
    case ModeEndingSecond:
      pictureScreen();
      break;
    case ModeStartNewGame:
      startNewGame();
      break;
    default:  // back to title, ending done; any other value is treated alike
      returnToTitle();
      break;
  }
}

void FrontEnd::returnToTitle() {
  music->playMusic(kTitleTrack);
  readProgress();  // play may have recorded a slot
  // The selection starts on Resume only when there is something to resume.
  cursor = resumeAvailable() ? TitleResume : TitleSlotScreen;
  *mode = ModeTitleMenu;
}

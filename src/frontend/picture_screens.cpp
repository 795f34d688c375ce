// The picture screens: three before a new game, two after the ending. Each
// stays 250 frames; keys hurry it, Left holds it back, and a press of Enter or
// Space (the pad's choose buttons) moves on to the next picture at once.
#include "frontend/front_end.h"
#include "platform/input_state.h"
#include "platform/keys.h"

namespace {

constexpr uint32_t kOpaque = 0xFFFFFFFF;
constexpr int32_t kPictureFrames = 250;

struct PictureScreen {
  int32_t ending;  // 1: endingPictures, 0: introPictures
  int32_t frame;
  int32_t hurryStep;
  int32_t nextMode;
};

PictureScreen screenOf(int32_t mode) {
  switch (mode) {
    case ModeIntroFirst:
      return {0, 0, 2, ModeIntroSecond};
    case ModeIntroSecond:
      return {0, 1, 4, ModeIntroThird};
    case ModeIntroThird:
      return {0, 2, 8, ModeStartNewGame};
    case ModeEndingFirst:
      return {1, 1, 4, ModeEndingSecond};
    default:  // ModeEndingSecond
      return {1, 2, 8, ModeEndingDone};
  }
}

}  // namespace

void FrontEnd::prepareNewGame() {
  cursor = 0;
  *mode = ModeIntroFirst;
}

void FrontEnd::pictureScreen() {
  PictureScreen screen = screenOf(*mode);
  ++cursor;
  // Polled again without key repeat: holding a key keeps hurrying.
  clearMenuKeys();
  input->pollKeyboard();
  input->pollJoystick();
  applyMenuFold(*input);
  // Only a press made on this picture moves it on: the key that chose the new
  // game, or moved the previous picture on, must be let go first.
  const bool choose = input->down(DIK_RETURN) || input->down(DIK_SPACE);
  const bool pressed = choose && chooseHeld == 0 && screenIsNew == 0;
  chooseHeld = choose ? 1 : 0;
  if (input->down(DIK_DOWN) || input->down(DIK_UP) || input->down(DIK_RIGHT) ||
      input->down(DIK_RETURN) || input->down(DIK_SPACE)) {
    cursor += screen.hurryStep;
  } else if (input->down(DIK_LEFT)) {
    --cursor;
  }
  renderHost->drawSprite(screen.frame, 3, 0, 0, screen.ending ? endingPictures : introPictures,
                         kScreenWidth, kScreenHeight, kOpaque);
  if (cursor >= kPictureFrames || pressed) {
    *mode = screen.nextMode;
    cursor = 0;
  }
}

// The title menu: resume, slot screen, display mode, quit.
#include "frontend/front_end.h"
#include "platform/input_state.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "player/play_state.h"
#include "world/level.h"

namespace {

constexpr uint32_t kOpaque = 0xFFFFFFFF;
constexpr uint32_t kUnavailable = 0xFF6A6A6A;  // the label's colours at about 40 %
constexpr int kQuitExitCode = 18;

// Label rows of picture 231 for each item, selected and not.
int32_t itemLabel(int32_t item, bool selected, int32_t windowed) {
  switch (item) {
    case TitleResume:
      return selected ? 0 : 1;
    case TitleSlotScreen:
      return selected ? 2 : 3;
    case TitleDisplayMode:
      if (windowed) return selected ? 12 : 15;
      return selected ? 13 : 14;
    default:
      return selected ? 10 : 11;
  }
}

}  // namespace

bool FrontEnd::resumeAvailable() const {
  // Resuming needs a game in progress, and world 13 cannot be resumed. A game
  // over or the ending leaves nothing to resume either: the creature would
  // lie dying for good, or stand in an empty corridor.
  return firstStart == 0 && level->world != WorldCorridor && playState->gameEnded == 0;
}

void FrontEnd::titleMenu() {
  const bool resumable = resumeAvailable();
  // Corrected before drawing too, so an unavailable Resume is never shown
  // chosen, not even on the title's first frame.
  if (cursor == TitleResume && !resumable) cursor = TitleSlotScreen;
  renderHost->drawSprite(0, 1, 0, 0, titlePicture, kScreenWidth, kScreenHeight, kOpaque);
  int32_t windowed = renderHost->renderer.windowed;
  for (int32_t item = 0; item < kTitleItems; ++item) {
    // Resume with nothing to resume is drawn greyed out.
    uint32_t tint = item == TitleResume && !resumable ? kUnavailable : kOpaque;
    renderHost->drawSprite(itemLabel(item, item == cursor, windowed), 1, 32, 320 + 32 * item,
                           menuLabels, 512, 32, tint);
  }
  if (input->down(DIK_UP) && cursor > 0) --cursor;
  if (input->down(DIK_DOWN) && cursor < kTitleItems - 1) ++cursor;
  if (cursor == TitleResume && !resumable) cursor = TitleSlotScreen;
  if (!input->down(DIK_RETURN) && !input->down(DIK_SPACE)) return;
  switch (cursor) {
    case TitleResume:
      *paused = 1;
      *mode = ModePlay;
      break;
    case TitleSlotScreen:
      *mode = ModeSlotScreen;
      cursor = 0;  // the slot screen's own first slot
      break;
    case TitleDisplayMode:
      system->toggleDisplayMode();
      break;
    case TitleQuit:
      system->postQuit(kQuitExitCode);
      break;
  }
}

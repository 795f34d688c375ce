// The slot screen: a 5 x 4 grid of four commands (new game, erase, copy,
// back) and sixteen progress slots with their world, lives and coins.
#include <cerrno>
#include <cstdio>

#include "frontend/front_end.h"
#include "platform/input_state.h"
#include "platform/keys.h"
#include "platform/system.h"

namespace {

constexpr uint32_t kOpaque = 0xFFFFFFFF;
constexpr int32_t kCellWidth = 120;
constexpr int32_t kCellHeight = 100;

enum SlotItem : int32_t {
  ItemNewGame = 0,
  ItemErase = 4,
  ItemCopy = 15,
  ItemBack = 19,
};

int32_t cellX(int32_t item) { return 8 + 126 * (item % 5); }
int32_t cellY(int32_t item) { return 54 + 106 * (item / 5); }

// Cell of picture 185 for a command item; slot items show their world.
int32_t commandCell(int32_t item) {
  switch (item) {
    case ItemNewGame:
      return 11;
    case ItemErase:
      return 12;
    case ItemCopy:
      return 13;
    default:
      return 14;
  }
}

}  // namespace

int32_t slotOfItem(int32_t item) {
  if (item >= 1 && item <= 3) return item - 1;
  if ((item >= 5 && item <= 14) || (item >= 16 && item <= 18)) return item - 2;
  return -1;
}

// In the order the grid shows them, so the game can be continued from the
// cell it was saved in.
int32_t FrontEnd::firstEmptySlot() const {
  for (int32_t item = 0; item < kSlotItems; ++item) {
    int32_t slot = slotOfItem(item);
    if (slot >= 0 && progressWorld[slot] == 0) return slot;
  }
  return -1;
}

void FrontEnd::drawNumber(int32_t value, int32_t x, int32_t y) {
  renderHost->drawSprite(200 + value % 10, 20, x, y, cellOverlay, 6, 10, kOpaque);
  if (value > 9)
    renderHost->drawSprite(200 + value / 10, 20, x - 7, y, cellOverlay, 6, 10, kOpaque);
}

void FrontEnd::slotScreen() {
  renderHost->drawSprite(0, 1, 0, 0, slotBackdrop, kScreenWidth, kScreenHeight, kOpaque);
  for (int32_t item = 0; item < kSlotItems; ++item) {
    int32_t slot = slotOfItem(item);
    int32_t cell = slot < 0 ? commandCell(item) : progressWorld[slot];
    renderHost->drawSprite(cell, 3, cellX(item), cellY(item), slotCells, kCellWidth, kCellHeight,
                           kOpaque);
  }
  for (int32_t item = 0; item < kSlotItems; ++item)
    if (slotOfItem(item) >= 0)
      drawNumber(progressLives[slotOfItem(item)], cellX(item) + 41, cellY(item) + 64);
  for (int32_t item = 0; item < kSlotItems; ++item)
    if (slotOfItem(item) >= 0)
      drawNumber(progressCoins[slotOfItem(item)], cellX(item) + 41, cellY(item) + 51);
  // The overlay dims every item that is not selected (the texture path).
  for (int32_t item = 0; item < kSlotItems; ++item) {
    bool selected = item == cursor || (copyMode > 0 && copyMode == item) ||
                    (item == ItemErase && eraseMode == 1) || (item == ItemCopy && copyMode != 0);
    if (!selected)
      renderHost->drawSprite(0, 1, cellX(item), cellY(item), cellOverlay, kCellWidth, kCellHeight,
                             kOpaque);
  }
  if (input->down(DIK_RIGHT) && cursor % 5 != 4) ++cursor;
  if (input->down(DIK_LEFT) && cursor % 5 > 0) --cursor;
  if (input->down(DIK_UP) && cursor > 4) cursor -= 5;
  if (input->down(DIK_DOWN) && cursor < 15) cursor += 5;
  if (!input->down(DIK_RETURN)) return;
  actOnSlotItem();
  writeProgress();
}

// Enter on item `cursor`: the first rule that applies.
void FrontEnd::actOnSlotItem() {
  int32_t slot = slotOfItem(cursor);
  if (cursor == ItemErase) {
    if (eraseMode == 1) {
      eraseMode = 0;
    } else {
      eraseMode = 1;
      copyMode = 0;
    }
  } else if (cursor == ItemCopy) {
    if (copyMode != 0) {
      copyMode = 0;
    } else {
      copyMode = -1;
      eraseMode = 0;
    }
  } else if (cursor == ItemBack) {
    *mode = ModeTitleMenu;
    cursor = 0;
  } else if (cursor == ItemNewGame) {
    // A new game is saved in the first empty slot, as if the player had
    // chosen it: a game started here used to be lost world by world.
    *mode = ModeNewGame;
    chosenSlot = claimNewGameSlot(-1);
  } else if (slot < 0) {
    return;  // the cursor never leaves the grid; nothing else to act on
  } else if (eraseMode == 1) {
    eraseMode = 0;
    progressWorld[slot] = 0;
    progressLives[slot] = 3;
    progressCoins[slot] = 0;
  } else if (copyMode == -1) {
    copyMode = cursor;
  } else if (copyMode >= 1) {
    int32_t source = slotOfItem(copyMode);
    if (source >= 0) {
      progressWorld[slot] = progressWorld[source];
      progressLives[slot] = progressLives[source];
      progressCoins[slot] = progressCoins[source];
    }
    copyMode = 0;
  } else if (progressWorld[slot] == 0) {
    *mode = ModeNewGame;
    chosenSlot = claimNewGameSlot(slot);
  } else {
    releaseSlotClaim(progressFolder(system->paths), &slotClaim);
    startGame(progressWorld[slot], slot, progressLives[slot], progressCoins[slot]);
  }
}

int32_t FrontEnd::claimNewGameSlot(int32_t wanted) {
  // The file is read again under the lock: another copy of the game may have
  // filled a slot, or be starting a New game in one, since this screen showed it.
  ProgressTable table = fileTable;
  ProgressRead read = ProgressRead::Unreadable;
  int32_t slot = claimEmptySlot(progressFolder(system->paths), wanted, &slotClaim, &table, &read);
  if (read == ProgressRead::Unreadable) {
    reportSaveProblem("cannot read saved progress in", errno);
    return wanted >= 0 ? wanted : firstEmptySlot();  // played unsaved: nothing can be written
  }
  showTable(table);
  if (slot < 0) {
    reportLine("every progress slot is in use: this game is not saved");
  } else if (wanted >= 0 && slot != wanted) {
    reportLine(
        "another copy of the game has just taken that slot: this game is saved in the "
        "next empty one");
  }
  return slot;
}

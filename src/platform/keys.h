// Key codes of the key array: the scan-code numbering the game logic indexes
// InputState::keys with, whatever the input backend.
#pragma once

enum KeyCode : int {
  DIK_ESCAPE = 0x01,
  DIK_TAB = 0x0F,
  DIK_RETURN = 0x1C,
  DIK_Z = 0x2C,
  DIK_X = 0x2D,
  DIK_SPACE = 0x39,
  DIK_UP = 0xC8,
  DIK_LEFT = 0xCB,
  DIK_RIGHT = 0xCD,
  DIK_DOWN = 0xD0,
};

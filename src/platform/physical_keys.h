// Physical keys by their USB usage numbers, which is how SDL counts its
// scancodes: the keys screens answer to whatever the player has bound.
#pragma once

constexpr int kKeyB = 5, kKeyF = 9, kKeyG = 10, kKeyM = 16, kKeyN = 17, kKeyP = 19, kKeyR = 21, kKeyS = 22,
              kKeyU = 24, kKeyV = 25, kKeyY = 28, kKeyZ = 29;
constexpr int kKeyReturn = 40, kKeyEscape = 41, kKeyBackspace = 42, kKeyTab = 43, kKeySpace = 44,
              kKeyComma = 54, kKeyPeriod = 55;
constexpr int kKeyF1 = 58, kKeyF2 = 59, kKeyF3 = 60;
constexpr int kKeyPageUp = 75, kKeyDelete = 76, kKeyPageDown = 78, kKeyRight = 79, kKeyLeft = 80,
              kKeyDown = 81, kKeyUp = 82, kKeyKeypadEnter = 88;
constexpr int kKeyLeftCtrl = 224, kKeyLeftShift = 225, kKeyRightCtrl = 228, kKeyRightShift = 229;

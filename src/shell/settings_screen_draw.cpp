// The settings screen's picture: the interrupted game dimmed behind a panel,
// the page tabs, every row with its current value, the last message and what
// the keys do here. Letters come from the screen's own font picture.
#include <cstdio>
#include <cstring>

#include "shell/settings_screen.h"
#include "world/worlds.h"

namespace {

constexpr uint32_t kText = 0xFFC8D0E8;  // rows
// Text on the chosen row's amber plate comes from the font's own letters for
// it (dark ink smoothed into the amber), drawn as they are.
constexpr uint32_t kOnPlate = 0x01FFFFFF;
// Cell of the first dark letter: row 13 of a font picture with 32 small cells a row, so 416.
// Adding a letter's distance from the space gives its cell: 'A' is 416 + 33 = 449.
constexpr int32_t kPlateLetters = 13 * 32;
constexpr uint32_t kValue = 0xFFFFE27A;  // values
constexpr uint32_t kDim = 0xFF7A84A8;    // nothing set
constexpr uint32_t kWarn = 0xFFFF8A66;
constexpr uint32_t kNote = 0xFFA8F0A0;
constexpr uint32_t kTitle = 0xFFFFF6D0;
constexpr uint32_t kBehind = 0xFF505868;  // the game behind, dimmed

// Panel picture cells: 512x24 plates two a row, 128x24 plates eight a row.
constexpr int32_t kRowPlate = 38, kCaptureRowPlate = 39;
// Cells are counted along a row and then down, in units of the plate's own size: 160 at eight a
// row is row 20, 480 pixels down, just below the row plates at 38 / 2 = row 19, 456 pixels down.
constexpr int32_t kKeyPlate = 160, kCaptureKeyPlate = 161;
// 104x24 tab plates, nine a row: five tabs fit the panel.
constexpr int32_t kTabPlate = 185, kOtherTabPlate = 186, kTabWidth = 104, kTabStep = 110;

constexpr int32_t kPanelX = 32, kPanelY = 16;
// The ten actions labelled below and the reset row end at 106 + 11 * 24 = 370, just clear of the
// message at 376.
constexpr int32_t kRowsY = 106, kRowHeight = 24, kRowX = 64;
// The first key has 464 - 320 = 144 pixels, room for 13 small letters of 11, before the second key
// starts.
constexpr int32_t kValueX = 320, kSecondKeyX = 464;

// Indexed by page number, so the order must be that of the page constants.
const char* const kPageNames[kSettingsPages] = {"Keys", "Pad", "Sound", "Display", "Worlds"};
// Row r shows label r - 1 beside keys[r - 1], so this order must match the order of the controls
// in the settings.
const char* const kActionLabels[kControlActions] = {
    "Left", "Right",       "Up",    "Down",          "Jump",
    "Act",  "Change back", "Pause", "Back to title", "Display switch"};
const char* const kPadLabels[kPadRows] = {"Act, choose", "Jump", "Change back, choose",
                                          "Jump (second)", "Pause"};
// Indexed by the counter setting itself, which has to stay below kCounterKinds.
const char* const kCounterNames[kCounterKinds] = {"off", "frames", "run timer"};

}  // namespace

// Draws one cell per byte, 11 pixels apart, or 19 when large. Bytes outside the printable ASCII
// range draw nothing but still advance, so a text is exactly strlen times the step wide; the
// centring and right-aligning sums in the callers rely on that. Nothing is wrapped or clipped
// here.
void SettingsScreen::drawText(int32_t x, int32_t y, const char* text, uint32_t colour, bool large) {
  // The cells are a little wider than the letters' outlines: a pixel of
  // overlap keeps words together.
  int32_t w = large ? 19 : 11;
  for (const char* c = text; *c != '\0'; ++c, x += w) {
    unsigned char ch = static_cast<unsigned char>(*c);
    if (ch <= 32 || ch >= 127) continue;
    if (large) {
      // The first 32 cells are skipped, which makes the cell equal the character code: 'S' is 83,
      // row 5 and column 3 at sixteen a row.
      host_->drawSprite(32 + (ch - 32), 16, x, y, font_, 20, 32, colour);
    } else if (colour == kOnPlate) {
      // kOnPlate only selects these letters and is not passed on as a tint. The large branch is
      // tested first, so the marker works for small text only.
      host_->drawSprite(kPlateLetters + ch - 32, 32, x, y, font_, 12, 20, 0xFFFFFFFF);
    } else {
      host_->drawSprite(ch - 32, 32, x, y, font_, 12, 20, colour);
    }
  }
}

// Paints from back to front: the held game picture, the panel, the tabs, the rows, then the
// message and hints, so moving a step up would let a later sprite cover it. The host and both
// pictures must be in place beforehand, as nothing here loads them.
void SettingsScreen::draw() {
  host_->beginFrame();
  host_->drawHeldFrame(kBehind);
  host_->drawSprite(0, 1, kPanelX, kPanelY, panel_, 576, 448, 0xFFFFFFFF);
  drawText(320 - 4 * 19, kPanelY + 7, "Settings", kTitle, true);
  for (int p = 0; p < kSettingsPages; ++p) {
    int32_t x = 48 + p * kTabStep;
    bool chosen = p == page;
    host_->drawSprite(chosen ? kTabPlate : kOtherTabPlate, 9, x, 66, panel_, kTabWidth, 24,
                      0xFFFFFFFF);
    char tab[24];
    // Item 0 is the tab line itself, and the angle brackets show that it is the chosen row. They
    // add two letters: "<Display>" is 9 * 11 = 99 pixels wide and still fits the 104 of a plate.
    std::snprintf(tab, sizeof tab, chosen && item == 0 ? "<%s>" : "%s", kPageNames[p]);
    int32_t length = static_cast<int32_t>(std::strlen(tab));
    drawText(x + kTabWidth / 2 - length * 11 / 2, 68, tab, chosen ? kOnPlate : kText);
  }
  drawRows();
  if (page == PageWorlds) {
    // What becomes of the world: said once here, so the editor needs no manual.
    static const char* const kAbout[4] = {"Your world is kept beside your saves, in the",
                                          "folder worlds. In the editor Enter plays it,",
                                          "Escape comes back here. The game's own worlds",
                                          "stay as they are."};
    for (int i = 0; i < 4; ++i) drawText(kRowX + 12, 204 + i * 24, kAbout[i], kDim);
  }
  drawText(kRowX, 376, message, warning ? kWarn : kNote);
  const char* hint = capture == CaptureKey   ? "Press the new key now.  Escape: keep the old"
                     : capture == CapturePad ? "Press a pad button now.  Escape: keep the old"
                     : page == PageKeys      ? "Enter: new key  Left/Right: first/second"
                                             : "Left/Right: change   Enter: choose";
  drawText(320 - static_cast<int32_t>(std::strlen(hint)) * 11 / 2, 414, hint, kText);
  const char* keys = page == PageKeys && capture == CaptureNone
                         ? "Delete: remove a key   Escape or F1: close"
                         : "Up/Down: row  Tab: page  Escape or F1: close";
  // While a new key or button is awaited, only the first hint is shown.
  if (capture == CaptureNone)
    drawText(320 - static_cast<int32_t>(std::strlen(keys)) * 11 / 2, 436, keys, kDim);
}

// Starts at row 1 because row 0 is the tabs, drawn by draw(). Each case sets the name and either
// leaves its value in the buffer, to be drawn after the switch, or draws the value itself and
// leaves the buffer empty.
void SettingsScreen::drawRows() {
  const Settings& s = settings;
  char value[48];
  for (int32_t row = 1; row < rowCount(); ++row) {
    int32_t y = kRowsY + (row - 1) * kRowHeight;
    bool chosen = row == item;
    bool waiting = chosen && capture != CaptureNone;
    if (chosen) {
      host_->drawSprite(waiting ? kCaptureRowPlate : kRowPlate, 2, kRowX, y, panel_, 512, 24,
                        0xFFFFFFFF);
    }
    uint32_t label = chosen ? kOnPlate : kText;
    uint32_t shown = chosen ? kOnPlate : kValue;
    const char* name = "";
    value[0] = '\0';
    switch (page) {
      case PageKeys:
        if (row > kControlActions) {
          name = "Reset every key to the game's own";
          break;
        }
        name = kActionLabels[row - 1];
        for (int k = 0; k < kKeysPerAction; ++k) {
          int32_t x = k == 0 ? kValueX : kSecondKeyX;
          bool here = chosen && column == k;
          if (here) {
            host_->drawSprite(waiting ? kCaptureKeyPlate : kKeyPlate, 8, x - 6, y, panel_, 128, 24,
                              0xFFFFFFFF);
          }
          int32_t code = s.keys[row - 1][k];
          // Code 0 means no key. That, a missing name function and an empty or null name all end
          // up as "none" in the first column and "-" in the second.
          const char* keyName = code != 0 && names_.name != nullptr ? names_.name(code) : "";
          if (waiting && here) keyName = "...";
          bool none = keyName == nullptr || keyName[0] == '\0';
          // The slot under the cursor has its own plate, so it takes the value colour, not the
          // dark letters. Next comes an empty slot: a missing first key warns, a missing second is
          // merely dim, even on the chosen row.
          uint32_t colour = here ? kValue : none ? (k == 0 ? kWarn : kDim) : shown;
          drawText(x, y + 2, none ? (k == 0 ? "none" : "-") : keyName, colour);
        }
        break;
      case PagePad: {
        // Tested before the stick rows because their >= test would also take any row after them
        // and use it as an index into the stick settings.
        if (row == kPadResetRow) {
          name = "Reset every button and the stick";
          break;
        }
        if (row >= kPadStickRow) {
          name = row == kPadStickRow ? "Stick left/right" : "Stick up/down";
          static const char* const kSources[kStickSources] = {
              "left stick x",  "left stick x, turned",  "left stick y",  "left stick y, turned",
              "right stick x", "right stick x, turned", "right stick y", "right stick y, turned"};
          int32_t source = s.stick[row - kPadStickRow];
          std::snprintf(value, sizeof value, "%s",
                        source >= 0 && source < kStickSources ? kSources[source] : "?");
          break;
        }
        name = kPadLabels[row - 1];
        // A negative number means no button; unlike a key code, 0 is a real button here.
        int32_t physical = s.padButtons[kPadRowButtons[row - 1]];
        const char* buttonName =
            physical >= 0 && names_.buttonName != nullptr ? names_.buttonName(physical) : "";
        std::snprintf(value, sizeof value, "%s",
                      waiting                 ? "..."
                      : buttonName[0] != '\0' ? buttonName
                                              : "none");
        break;
      }
      case PageSound:
        if (row == 3) {
          name = "Mute";
          std::snprintf(value, sizeof value, "%s", s.mute ? "on" : "off");
          break;
        }
        {
          name = row == 1 ? "Music volume" : "Effects volume";
          int32_t volume = row == 1 ? s.musicVolume : s.effectsVolume;
          for (int i = 0; i < 10; ++i) {
            // Lamp i lights from (i + 1) * 10 upwards, so a volume of 45 lights four and anything
            // below 10 lights none.
            bool lit = volume >= (i + 1) * 10;
            // The chosen row's tint comes before the grey of mute, so a muted volume looks the
            // same as any other while it is chosen.
            uint32_t tint = chosen ? 0xFF704020 : s.mute ? 0xFF909090 : 0xFFFFFFFF;
            host_->drawSprite(lit ? 24 : 25, 32, kValueX + i * 16, y + 4, font_, 16, 16, tint);
          }
          std::snprintf(value, sizeof value, "%3d %%", volume);
          drawText(kValueX + 172, y + 2, value, shown);
          // Emptied because the number is already drawn beside the lamps; otherwise the code after
          // the switch would draw it again on top of them.
          value[0] = '\0';
        }
        break;
      case PageDisplay:
        if (row == 1) {
          name = "Full screen";
          std::snprintf(value, sizeof value, "%s", s.fullScreen ? "on" : "off (window)");
        } else if (row == 2) {
          name = "Window size";
          if (s.windowScale == 0) {
            std::snprintf(value, sizeof value, "fit the desktop");
          } else {
            std::snprintf(value, sizeof value, "%dx  %dx%d", s.windowScale, 640 * s.windowScale,
                          480 * s.windowScale);
          }
        } else {
          name = "Counter in play";
          std::snprintf(value, sizeof value, "%s", kCounterNames[s.counter]);
        }
        break;
      case PageWorlds:
        if (row == 1) {
          name = "World";
          std::snprintf(value, sizeof value, "%s  (%s)", worldInfo(editWorld).name,
                        editWorldMade ? "yours" : "not made yet");
        } else if (row == 2) {
          name = "A new one starts as";
          std::snprintf(value, sizeof value, "%s",
                        editFromEmpty ? "an empty level" : "the game's own");
          // Yours opens as you saved it: the choice waits for a world not made.
          if (editWorldMade && !chosen) shown = kDim;
        } else {
          name = "Open it in the level editor";
        }
        break;
      default:
        break;
    }
    drawText(kRowX + 12, y + 2, name, label);
    if (value[0] != '\0') drawText(kValueX, y + 2, value, shown);
  }
}

// Adds the counter to a picture already being drawn, so it begins no frame of its own. It loads
// the pictures itself, which spares the caller from having opened the settings screen first.
void SettingsScreen::drawCounter(int64_t runFrames) {
  if (settings.counter == CounterOff || host_ == nullptr) return;
  loadPictures();
  char text[32];
  if (settings.counter == CounterFrames) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(runFrames));
  } else {
    // 30 ms a pass: the game's own clock, whatever the machine.
    int64_t ms = runFrames * 30;
    // After 4321 passes ms is 129630, shown as 2:09.63. Minutes have no upper limit, so an hour
    // reads 60:00.00.
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms / 10 % 100));
  }
  // Keeps the right end 8 pixels from the edge whatever the length: seven letters start at 632 -
  // 77 = 555.
  drawText(640 - 8 - static_cast<int32_t>(std::strlen(text)) * 11, 456, text, kTitle);
}

// The settings screen's picture: the interrupted game dimmed behind a panel,
// the page tabs, every row with its current value, the last message and what
// the keys do here. Letters come from the screen's own font picture.
#include <cstdio>
#include <cstring>

#include "platform/screen_text.h"
#include "settings/settings_screen.h"
#include "world/worlds.h"

namespace {

constexpr uint32_t kText = 0xFFC8D0E8;   // rows
constexpr uint32_t kValue = 0xFFFFE27A;  // values
constexpr uint32_t kDim = 0xFF7A84A8;    // nothing set
constexpr uint32_t kWarn = 0xFFFF8A66;
constexpr uint32_t kNote = 0xFFA8F0A0;
constexpr uint32_t kTitle = 0xFFFFF6D0;
constexpr uint32_t kBehind = 0xFF505868;  // the game behind, dimmed

// Panel picture cells: 512x24 plates two a row, 128x24 plates eight a row.
constexpr int32_t kRowPlate = 38, kCaptureRowPlate = 39;
// Cells are counted along a row and then down, so 160 on the eight-a-row plates is row 20, y 480,
// and 38 on the two-a-row plates is row 19, y 456.
constexpr int32_t kKeyPlate = 160, kCaptureKeyPlate = 161;
// 104x24 tab plates, nine a row: five tabs fit the panel.
constexpr int32_t kTabPlate = 185, kOtherTabPlate = 186, kTabWidth = 104, kTabStep = 110;

constexpr int32_t kPanelX = 32, kPanelY = 16;
constexpr int32_t kRowsY = 106, kRowHeight = 24, kRowX = 64;
constexpr int32_t kValueX = 320, kSecondKeyX = 464;

// Indexed by page, so the order must stay that of SettingsPage. A new page needs a name here, or
// its entry is null when draw() formats it.
const char* const kPageNames[kSettingsPages] = {"Keys", "Pad", "Sound", "Display", "Worlds"};

}  // namespace

void SettingsScreen::drawText(int32_t x, int32_t y, const char* text, uint32_t colour, bool large) {
  drawScreenText(host_, font_, x, y, text, colour, large);
}

// Paints back to front, since later sprites cover earlier ones: the held picture of the game, the
// panel, the tabs, the rows, then the message and the hints.
void SettingsScreen::draw() {
  host_->beginFrame();
  host_->drawHeldFrame(kBehind);
  host_->drawSprite(0, 1, kPanelX, kPanelY, panel_, 576, 448, 0xFFFFFFFF);
  drawText(320 - 4 * 19, kPanelY + 7, "Settings", kTitle, true);
  for (int p = 0; p < kSettingsPages; ++p) {
    // The fifth tab runs from 488 to 592, inside the panel's edge at 608; a sixth would not fit.
    int32_t x = 48 + p * kTabStep;
    bool chosen = p == page;
    host_->drawSprite(chosen ? kTabPlate : kOtherTabPlate, 9, x, 66, panel_, kTabWidth, 24,
                      0xFFFFFFFF);
    char tab[24];
    // The brackets show that the cursor is on the row of tabs. They are in the text before its
    // length is taken, so they count in the centring: "<Keys>" is 6 letters, 66 pixels, and starts
    // 33 left of the tab's middle.
    std::snprintf(tab, sizeof tab, chosen && item == 0 ? "<%s>" : "%s", kPageNames[p]);
    int32_t length = static_cast<int32_t>(std::strlen(tab));
    drawText(x + kTabWidth / 2 - length * 11 / 2, 68, tab, chosen ? kTextOnPlate : kText);
  }
  drawRows();
  if (page == PageWorlds) {
    // What becomes of the world: said once here, so the editor needs no manual.
    // The browser's player has no folder to look in: files come and go there.
    static const char* const kAbout[2][4] = {
        {"Your world is kept beside your saves, in the",
         "folder worlds. In the editor Enter plays it,",
         "Escape comes back here. The game's own worlds",
         "stay as they are. Drop a .txt on the window."},
        {"Your world is kept in this browser. In the",
         "editor Enter plays it, Escape comes back here.",
         "Export downloads its .txt; a .txt picked or", "dropped on the game becomes your world."}};
    // Below the page's rows, whatever their number.
    int32_t top = kRowsY + settingsPageRows(page, picksFiles).count * kRowHeight + 2;
    // Seven rows put the last of these lines at 348, clear of the message at 376; an eighth would
    // push it to 372, into the message.
    for (int i = 0; i < 4; ++i)
      drawText(kRowX + 12, top + i * 24, kAbout[picksFiles ? 1 : 0][i], kDim);
  }
  drawText(kRowX, 376, message, warning ? kWarn : kNote);
  // A capture is asked about before the page, because the next press is then the new binding and
  // the page's usual keys do not apply.
  const char* hint = capture == CaptureKey   ? "Press the new key now.  Escape: keep the old"
                     : capture == CapturePad ? "Press a pad button now.  Escape: keep the old"
                     : page == PageKeys      ? "Enter: new key  Left/Right: first/second"
                                             : "Left/Right: change   Enter: choose";
  drawText(320 - static_cast<int32_t>(std::strlen(hint)) * 11 / 2, 414, hint, kText);
  const char* keys = page == PageKeys && capture == CaptureNone
                         ? "Delete: remove a key   Escape or F1: close"
                         : "Up/Down: row  Tab: page  Escape or F1: close";
  if (capture == CaptureNone)
    drawText(320 - static_cast<int32_t>(std::strlen(keys)) * 11 / 2, 436, keys, kDim);
}

void SettingsScreen::drawRows() {
  const SettingsPageRows& rows = settingsPageRows(page, picksFiles);
  char value[48];
  // Row 0 is the tabs, so the table's first entry is row 1: row 3 reads rows.rows[2] and lies at
  // 106 + 2 * 24 = 154.
  for (int32_t row = 1; row <= rows.count; ++row) {
    const SettingsRow& r = rows.rows[row - 1];
    int32_t y = kRowsY + (row - 1) * kRowHeight;
    bool chosen = row == item;
    bool waiting = chosen && capture != CaptureNone;
    if (chosen) {
      host_->drawSprite(waiting ? kCaptureRowPlate : kRowPlate, 2, kRowX, y, panel_, 512, 24,
                        0xFFFFFFFF);
    }
    uint32_t label = chosen ? kTextOnPlate : kText;
    uint32_t shown = chosen ? kTextOnPlate : kValue;
    // Stays empty for key and slider rows, which draw their own value, and for action rows, which
    // have none.
    value[0] = '\0';
    if (r.kind == RowKey) {
      drawKeyColumns(r, y, chosen, shown);
    } else if (r.kind == RowSlider) {
      drawGauge(*valueOf(r), y, chosen, shown);
    } else if (r.kind == RowPadButton) {
      int32_t physical = settings.padButtons[r.field - FieldPadButton0];
      const char* buttonName =
          physical >= 0 && names_.buttonName != nullptr ? names_.buttonName(physical) : "";
      std::snprintf(value, sizeof value, "%s",
                    waiting                 ? "..."
                    : buttonName[0] != '\0' ? buttonName
                                            : "none");
    } else if (r.kind == RowCycle) {
      rowValueText(r, value, sizeof value);
    }
    // Yours opens as you saved it: how a new one starts waits for a world not made.
    if (r.field == ScreenFromEmpty && editWorldMade && !chosen) shown = kDim;
    drawText(kRowX + 12, y + 2, r.label, label);
    if (value[0] != '\0') drawText(kValueX, y + 2, value, shown);
  }
}

void SettingsScreen::rowValueText(const SettingsRow& row, char* out, int size) {
  int32_t value = *valueOf(row);
  if (row.field == FieldWindowScale) {
    if (value == 0) {
      std::snprintf(out, size, "fit the desktop");
    } else {
      std::snprintf(out, size, "%dx  %dx%d", value, 640 * value, 480 * value);
    }
  } else if (row.field == ScreenWorld) {
    std::snprintf(out, size, "%s  (%s)", worldInfo(value).name,
                  editWorldMade ? "yours" : "not made yet");
  } else {
    // 0 to 1 serves the page's own values, which are numbered past kSettingFields and so are not
    // looked up in settingRange(). The words start at the lowest value: with a range of 1 to 3,
    // value 2 takes words[1]. A row without words, or a value out of range, shows "?" instead of
    // reading outside the table.
    int32_t low = 0, high = 1;
    if (row.field < kSettingFields) settingRange(row.field, &low, &high);
    bool known = row.words != nullptr && value >= low && value <= high;
    std::snprintf(out, size, "%s", known ? row.words[value - low] : "?");
  }
}

void SettingsScreen::drawKeyColumns(const SettingsRow& row, int32_t y, bool chosen,
                                    uint32_t shown) {
  bool waiting = chosen && capture != CaptureNone;
  for (int k = 0; k < kKeysPerAction; ++k) {
    int32_t x = k == 0 ? kValueX : kSecondKeyX;
    bool here = chosen && column == k;
    if (here) {
      host_->drawSprite(waiting ? kCaptureKeyPlate : kKeyPlate, 8, x - 6, y, panel_, 128, 24,
                        0xFFFFFFFF);
    }
    // Code 0 is an empty slot. The field minus FieldKey0 is the control, and k its first or second
    // key.
    int32_t code = settings.keys[row.field - FieldKey0][k];
    const char* keyName = code != 0 && names_.name != nullptr ? names_.name(code) : "";
    if (waiting && here) keyName = "...";
    bool none = keyName == nullptr || keyName[0] == '\0';
    // A control without its first key is a warning, without its second just a dim dash. The column
    // under the cursor keeps the value colour on its plate in both cases.
    uint32_t colour = here ? kValue : none ? (k == 0 ? kWarn : kDim) : shown;
    drawText(x, y + 2, none ? (k == 0 ? "none" : "-") : keyName, colour);
  }
}

void SettingsScreen::drawGauge(int32_t volume, int32_t y, bool chosen, uint32_t shown) {
  for (int i = 0; i < 10; ++i) {
    // A segment lights once its full ten is reached: 57 lights five and 9 lights none, and the
    // number beside the gauge gives the rest.
    bool lit = volume >= (i + 1) * 10;
    // The chosen row's tint comes before the muted grey, so mute shows on the gauge only while the
    // cursor is elsewhere.
    uint32_t tint = chosen ? 0xFF704020 : settings.mute ? 0xFF909090 : 0xFFFFFFFF;
    host_->drawSprite(lit ? 24 : 25, 32, kValueX + i * 16, y + 4, font_, 16, 16, tint);
  }
  char value[16];
  std::snprintf(value, sizeof value, "%3d %%", volume);
  drawText(kValueX + 172, y + 2, value, shown);
}

void SettingsScreen::drawCounter(int64_t runFrames) {
  if (settings.counter == CounterOff || host_ == nullptr) return;
  // The counter can be wanted in play before the settings screen was ever opened, so the pictures
  // are loaded from here too.
  loadPictures();
  char text[32];
  if (settings.counter == CounterFrames) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(runFrames));
  } else {
    // 30 ms a pass: the game's own clock, whatever the machine.
    int64_t ms = runFrames * 30;
    // Pass 2501 is 75030 ms and reads "1:15.03". Minutes are not wrapped into hours.
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms / 10 % 100));
  }
  // Right-aligned 8 pixels from the edge, near the bottom: 7 letters take 77, so "1:15.03" starts
  // at 555.
  drawText(640 - 8 - static_cast<int32_t>(std::strlen(text)) * 11, 456, text, kTitle);
}

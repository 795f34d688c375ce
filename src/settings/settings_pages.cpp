// The settings screen's pages as data: one table of rows a page, read by the
// screen's keys and its picture alike, so a new setting is a row here.
#include "settings/settings_screen.h"

namespace {

constexpr int kStep = 1, kVolumeStep = 10;

const char* const kStickWords[kStickSources] = {
    "left stick x",  "left stick x, turned",  "left stick y",  "left stick y, turned",
    "right stick x", "right stick x, turned", "right stick y", "right stick y, turned"};
const char* const kOnOff[2] = {"off", "on"};
const char* const kFullScreenWords[2] = {"off (window)", "on"};
const char* const kCounterWords[kCounterKinds] = {"off", "frames", "run timer"};
const char* const kStartWords[2] = {"the game's own", "an empty level"};

constexpr SettingsRow key(const char* label, int32_t action) {
  return {label, RowKey, FieldKey0 + action, 0, DeedApplyKeys, nullptr};
}
constexpr SettingsRow padButton(const char* label, int32_t gameButton) {
  return {label, RowPadButton, FieldPadButton0 + gameButton, 0, DeedApplyKeys, nullptr};
}
constexpr SettingsRow action(const char* label, int32_t deed) {
  return {label, RowAction, -1, 0, deed, nullptr};
}

const SettingsRow kKeyRows[] = {
    key("Left", ControlLeft),
    key("Right", ControlRight),
    key("Up", ControlUp),
    key("Down", ControlDown),
    key("Jump", ControlJump),
    key("Act", ControlAct),
    key("Change back", ControlChangeBack),
    key("Pause", ControlPause),
    key("Back to title", ControlTitle),
    key("Display switch", ControlDisplay),
    action("Reset every key to the game's own", DeedResetKeys),
};

// The game buttons a player can move on a pad: 0 acts and chooses, 1 and 3
// jump, 2 changes back, 9 pauses.
const SettingsRow kPadRows[] = {
    padButton("Act, choose", 0),
    padButton("Jump", 1),
    padButton("Change back, choose", 2),
    padButton("Jump (second)", 3),
    padButton("Pause", 9),
    {"Stick left/right", RowCycle, FieldStick0 + int32_t{StickHorizontal}, kStep, DeedApplyStick,
     kStickWords},
    {"Stick up/down", RowCycle, FieldStick0 + int32_t{StickVertical}, kStep, DeedApplyStick,
     kStickWords},
    action("Reset every button and the stick", DeedResetPad),
};

const SettingsRow kSoundRows[] = {
    {"Music volume", RowSlider, FieldMusicVolume, kVolumeStep, DeedApplySound, nullptr},
    {"Effects volume", RowSlider, FieldEffectsVolume, kVolumeStep, DeedSoundTest, nullptr},
    {"Mute", RowCycle, FieldMute, kStep, DeedApplySound, kOnOff},
};

const SettingsRow kDisplayRows[] = {
    {"Full screen", RowCycle, FieldFullScreen, kStep, DeedApplyDisplay, kFullScreenWords},
    // Its words are the scale itself: fit, or 1x, 2x... (the screen writes them).
    {"Window size", RowCycle, FieldWindowScale, kStep, DeedApplyDisplay, nullptr},
    {"Counter in play", RowCycle, FieldCounter, kStep, DeedNone, kCounterWords},
};

const SettingsRow kWorldRows[] = {
    {"World", RowCycle, ScreenWorld, kStep, DeedChooseWorld, nullptr},
    {"A new one starts as", RowCycle, ScreenFromEmpty, kStep, DeedNone, kStartWords},
    action("Open it in the level editor", DeedOpenEditor),
    action("Play your worlds from this one", DeedPlayYours),
    action("Export it as one file", DeedExportWorld),
    action("Take one in from a file", DeedImportWorld),  // last: where files are picked
};

template <int N>
constexpr SettingsPageRows page(const SettingsRow (&rows)[N]) {
  return {rows, N};
}

// Without a file picker the worlds page ends before its last row.
const SettingsPageRows kPages[kSettingsPages] = {page(kKeyRows),
                                                 page(kPadRows),
                                                 page(kSoundRows),
                                                 page(kDisplayRows),
                                                 {kWorldRows, page(kWorldRows).count - 1}};
const SettingsPageRows kPickingWorlds = page(kWorldRows);

}  // namespace

const SettingsPageRows& settingsPageRows(int32_t page, bool picksFiles) {
  static const SettingsPageRows kNone = {nullptr, 0};
  if (picksFiles && page == PageWorlds) return kPickingWorlds;
  return page >= 0 && page < kSettingsPages ? kPages[page] : kNone;
}

// The settings screen's keys and rules: pages, rows, capturing a new key or
// button with its conflicts, and the changes handed to the target at once.
#include "settings/settings_screen.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/picture_ids.h"

namespace {

// Physical keys (USB usage numbers) the screen always answers to, whatever
// the bindings, so a player can never lock themselves out of it.
constexpr int kKeyReturn = 40, kKeyEscape = 41, kKeyBackspace = 42, kKeyTab = 43, kKeySpace = 44,
              kKeyF1 = kSettingsScreenKey, kKeyPageUp = 75, kKeyDelete = 76, kKeyPageDown = 78,
              kKeyRight = 79, kKeyLeft = 80, kKeyDown = 81, kKeyUp = 82, kKeyKeypadEnter = 88;
// Controller buttons in SDL's numbering.
constexpr int kPadA = 0, kPadB = 1, kPadX = 2, kPadBack = 4, kPadGuide = 5, kPadStart = 6,
              kPadLeftShoulder = 9, kPadRightShoulder = 10, kPadUp = 11, kPadDown = 12,
              kPadLeft = 13, kPadRight = 14;

// A held direction acts at once, then after 10 passes every 3 (300 ms, then 90 ms).
constexpr int kRepeatDelay = 10, kRepeatEvery = 3;
constexpr int kVolumeStep = 10;
constexpr int32_t kHeldAtOpening = -1000000000;

bool key(const RawInput& raw, int code) { return code > 0 && code < 512 && raw.keys[code] != 0; }
bool pad(const RawInput& raw, int button) { return (raw.padButtons & (1u << button)) != 0; }
// The pad's way to the screen, as F1 is the keyboard's: never a game button.
bool padOpens(const RawInput& raw) { return pad(raw, kPadBack) || pad(raw, kPadGuide); }

bool bound(const RawInput& raw, const Settings& s, int action) {
  for (int k = 0; k < kKeysPerAction; ++k)
    if (key(raw, s.keys[action][k])) return true;
  return false;
}

}  // namespace

void SettingsScreen::start(RenderHost* host, InputSource* input, SettingsTarget* target,
                           const KeyNames& names, const Settings& current) {
  host_ = host;
  input_ = input;
  target_ = target;
  names_ = names;
  settings = current;
}

bool SettingsScreen::checkOpen() {
  if (input_ == nullptr || open) return false;
  RawInput raw;
  input_->readRaw(&raw);
  bool f1 = key(raw, kKeyF1) && !key(last_, kKeyF1);
  bool back = padOpens(raw) && !padOpens(last_);
  last_ = raw;
  if (!f1 && !back) return false;
  loadPictures();
  host_->holdFrame();
  // The display row shows the display as it is, whichever way it got so.
  settings.fullScreen = target_->fullScreenNow();
  open = 1;
  closing = 0;
  opened_ = settings;
  capture = CaptureNone;
  item = 0;
  column = 0;
  editWorldMade = target_->worldMade(editWorld);
  say(false, "%s", "");
  // Whatever is down as the screen opens must be let go before it acts here.
  bool pressed[kSettingsNavs];
  std::memset(held_, 0, sizeof held_);
  readNavigation(raw, pressed);
  for (int32_t& passes : held_)
    if (passes != 0) passes = kHeldAtOpening;
  return true;
}

// The pictures come with the first use: a run that never opens the screen
// or shows the counter never needs them.
void SettingsScreen::loadPictures() {
  if (font_ >= 0) return;
  font_ = host_->renderer.loadTexture(PictureLetters, 512, 512);
  panel_ = host_->renderer.loadTexture(PicturePanel, 1024, 512);
}

void SettingsScreen::comeBack(const char* why) {
  editRequested = 0;
  editWorldMade = target_->worldMade(editWorld);
  page = PageWorlds;
  capture = CaptureNone;
  RawInput raw;
  input_->readRaw(&raw);
  bool pressed[kSettingsNavs];
  std::memset(held_, 0, sizeof held_);
  readNavigation(raw, pressed);
  for (int32_t& passes : held_)
    if (passes != 0) passes = kHeldAtOpening;
  last_ = raw;
  say(false, "%s", why);
}

bool SettingsScreen::takesPass() {
  if (!open) return false;
  if (!closing) return true;
  RawInput raw;
  input_->readRaw(&raw);
  last_ = raw;
  if (key(raw, kKeyEscape) || key(raw, kKeyF1) || pad(raw, kPadB) || pad(raw, kPadStart) ||
      padOpens(raw))
    return true;
  // Whatever was pressed while the screen was open stays with the screen.
  input_->dropPending();
  open = 0;
  closing = 0;
  return false;
}

int32_t SettingsScreen::rowCount() const {
  switch (page) {
    case PageKeys:
      return 1 + kControlActions + 1;
    case PagePad:
      return kPadResetRow + 1;
    case PageSound:
    case PageDisplay:
    case PageWorlds:
      return 4;
    default:
      return 1;
  }
}

void SettingsScreen::readNavigation(const RawInput& raw, bool pressed[kSettingsNavs]) {
  const Settings& s = settings;
  bool down[kSettingsNavs] = {};
  down[NavUp] =
      key(raw, kKeyUp) || bound(raw, s, ControlUp) || pad(raw, kPadUp) || raw.stickY < -128;
  down[NavDown] =
      key(raw, kKeyDown) || bound(raw, s, ControlDown) || pad(raw, kPadDown) || raw.stickY > 128;
  down[NavLeft] =
      key(raw, kKeyLeft) || bound(raw, s, ControlLeft) || pad(raw, kPadLeft) || raw.stickX < -128;
  down[NavRight] =
      key(raw, kKeyRight) || bound(raw, s, ControlRight) || pad(raw, kPadRight) || raw.stickX > 128;
  down[NavChoose] = key(raw, kKeyReturn) || key(raw, kKeyKeypadEnter) || key(raw, kKeySpace) ||
                    bound(raw, s, ControlJump) || bound(raw, s, ControlPause) || pad(raw, kPadA);
  down[NavBack] = key(raw, kKeyEscape) || pad(raw, kPadB);
  down[NavClose] = key(raw, kKeyF1) || pad(raw, kPadStart) || padOpens(raw);
  down[NavClear] = key(raw, kKeyDelete) || key(raw, kKeyBackspace) || pad(raw, kPadX);
  down[NavPrevPage] = key(raw, kKeyPageUp) || pad(raw, kPadLeftShoulder);
  down[NavNextPage] = key(raw, kKeyPageDown) || key(raw, kKeyTab) || pad(raw, kPadRightShoulder);
  for (int n = 0; n < kSettingsNavs; ++n) {
    if (!down[n]) {
      held_[n] = 0;
      pressed[n] = false;
      continue;
    }
    int32_t passes = held_[n]++;
    bool repeats =
        n <= NavRight && passes >= kRepeatDelay && (passes - kRepeatDelay) % kRepeatEvery == 0;
    pressed[n] = passes == 0 || repeats;
  }
}

void SettingsScreen::runPass() {
  RawInput raw;
  input_->readRaw(&raw);
  bool pressed[kSettingsNavs];
  readNavigation(raw, pressed);
  handle(raw, pressed);
  last_ = raw;
  draw();
}

void SettingsScreen::handle(const RawInput& raw, const bool pressed[kSettingsNavs]) {
  if (capture != CaptureNone) {
    takeCapture(raw);
    return;
  }
  if (pressed[NavBack] || pressed[NavClose]) {
    close();
    return;
  }
  if (pressed[NavPrevPage] || pressed[NavNextPage]) {
    page = (page + (pressed[NavNextPage] ? 1 : kSettingsPages - 1)) % kSettingsPages;
    item = 0;
    column = 0;
    message[0] = '\0';
    return;
  }
  if (pressed[NavUp] && item > 0) --item;
  if (pressed[NavDown] && item < rowCount() - 1) ++item;
  if (pressed[NavLeft]) change(-1);
  if (pressed[NavRight]) change(1);
  if (pressed[NavChoose]) choose();
  if (pressed[NavClear]) clearKey();
}

void SettingsScreen::change(int32_t step) {
  if (item == 0) {
    page = (page + step + kSettingsPages) % kSettingsPages;
    message[0] = '\0';  // it spoke of the page left behind
    return;
  }
  Settings& s = settings;
  switch (page) {
    case PageKeys:
      if (item <= kControlActions) column = step < 0 ? 0 : 1;
      return;
    case PagePad:
      if (item >= kPadStickRow && item < kPadResetRow) {
        int32_t& source = s.stick[item - kPadStickRow];
        source = (source + step + kStickSources) % kStickSources;
        target_->applyKeys(s);
        say(false, "The stick's %s is now %s", item == kPadStickRow ? "left/right" : "up/down",
            stickSourceName(source));
      }
      return;
    case PageSound: {
      int32_t* volume = item == 1 ? &s.musicVolume : item == 2 ? &s.effectsVolume : nullptr;
      if (volume == nullptr) {
        s.mute = s.mute ? 0 : 1;
      } else {
        int32_t next = *volume + step * kVolumeStep;
        next = next < 0 ? 0 : next > 100 ? 100 : next;
        if (next == *volume) return;
        *volume = next;
      }
      target_->applySound(s);
      if (item == 2 && !s.mute) target_->playTestSound();
      return;
    }
    case PageDisplay:
      if (item == 1) {
        s.fullScreen = s.fullScreen ? 0 : 1;
      } else if (item == 2) {
        // 0 is "fit": the largest that fits; then 1x, 2x... up to that.
        int32_t largest = target_->largestWindowScale();
        if (largest < 1) largest = 1;
        s.windowScale = (s.windowScale + step + largest + 1) % (largest + 1);
      } else {
        s.counter = (s.counter + step + kCounterKinds) % kCounterKinds;
      }
      if (item != 3) target_->applyDisplay(s);
      return;
    case PageWorlds:
      if (item == 1) {
        editWorld = (editWorld + step + kEditableWorlds) % kEditableWorlds;
        editWorldMade = target_->worldMade(editWorld);
      } else if (item == 2) {
        editFromEmpty = editFromEmpty ? 0 : 1;
      }
      message[0] = '\0';
      return;
    default:
      return;
  }
}

void SettingsScreen::choose() {
  if (item == 0) return;
  switch (page) {
    case PageKeys:
      if (item == kControlActions + 1) {
        std::memcpy(settings.keys, Settings().keys, sizeof settings.keys);
        target_->applyKeys(settings);
        say(false, "Every key is back to the game's own");
        return;
      }
      capture = CaptureKey;
      say(false, "Press the new key for %s (Escape: keep it)", actionName(item - 1));
      return;
    case PagePad:
      if (item == kPadResetRow) {
        std::memcpy(settings.padButtons, Settings().padButtons, sizeof settings.padButtons);
        std::memcpy(settings.stick, Settings().stick, sizeof settings.stick);
        target_->applyKeys(settings);
        say(false, "Every pad button and the stick are back to the game's own");
        return;
      }
      if (item >= kPadStickRow) {
        change(1);
        return;
      }
      capture = CapturePad;
      say(false, "Press the pad button for button %d (Escape: keep it)", kPadRowButtons[item - 1]);
      return;
    case PageSound:
      if (item == 3) change(1);
      return;
    case PageDisplay:
      change(1);
      return;
    case PageWorlds:
      if (item == 3) {
        editRequested = 1;
      } else {
        change(1);
      }
      return;
    default:
      return;
  }
}

void SettingsScreen::clearKey() {
  if (page == PagePad && item >= 1 && item <= kPadRows) {
    settings.padButtons[kPadRowButtons[item - 1]] = -1;
    target_->applyKeys(settings);
    say(false, "Button %d has no pad button now", kPadRowButtons[item - 1]);
    return;
  }
  if (page != PageKeys || item < 1 || item > kControlActions) return;
  int32_t* keys = settings.keys[item - 1];
  if (column == 1 || keys[1] != 0) {
    if (column == 0) keys[0] = keys[1];
    keys[1] = 0;
    target_->applyKeys(settings);
    say(false, "%s keeps one key", actionName(item - 1));
  } else {
    say(true, "%s needs a key", actionName(item - 1));
  }
}

void SettingsScreen::takeCapture(const RawInput& raw) {
  if (key(raw, kKeyEscape) && !key(last_, kKeyEscape)) {
    capture = CaptureNone;
    say(false, "Nothing changed");
    return;
  }
  if (capture == CaptureKey) {
    for (int code = 1; code < 512; ++code) {
      if (!key(raw, code) || key(last_, code)) continue;
      if (code == kKeyF1) {
        say(true, "F1 opens this screen: choose another key");
        return;
      }
      const char* name = names_.name != nullptr ? names_.name(code) : "";
      if (name == nullptr || name[0] == '\0') continue;  // a key the file could not name
      capture = CaptureNone;
      bindKey(item - 1, column, code);
      return;
    }
    return;
  }
  for (int b = 0; b < 32; ++b) {
    if (!pad(raw, b) || pad(last_, b)) continue;
    if (b == kPadBack || b == kPadGuide) {
      say(true, "%s opens this screen: choose another button", b == kPadBack ? "Back" : "Guide");
      return;
    }
    const char* name = names_.buttonName != nullptr ? names_.buttonName(b) : "";
    if (name == nullptr || name[0] == '\0') continue;
    capture = CaptureNone;
    bindPadButton(kPadRowButtons[item - 1], b);
    return;
  }
}

void SettingsScreen::bindKey(int32_t action, int32_t slot, int32_t code) {
  Settings& s = settings;
  const char* name = names_.name(code);
  int32_t* mine = s.keys[action];
  if (slot == 1 && mine[0] == 0) slot = 0;
  if (mine[1 - slot] == code) mine[1 - slot] = 0;  // no key twice in one control
  mine[slot] = code;
  if (mine[0] == 0) {
    mine[0] = mine[1];
    mine[1] = 0;
  }
  // Another control with that key loses it: a key does one thing.
  char taken[48] = {};
  bool bare = false;
  for (int a = 0; a < kControlActions; ++a) {
    if (a == action) continue;
    int32_t* keys = s.keys[a];
    if (keys[0] != code && keys[1] != code) continue;
    if (keys[0] == code) keys[0] = keys[1];
    keys[1] = 0;
    std::snprintf(taken, sizeof taken, "%s", actionName(a));
    bare = keys[0] == 0;
  }
  target_->applyKeys(s);
  if (taken[0] == '\0') {
    say(false, "%s is now %s", actionName(action), name);
  } else if (bare) {
    say(true, "%s is now %s; %s has no key left", actionName(action), name, taken);
  } else {
    say(false, "%s is now %s, taken from %s", actionName(action), name, taken);
  }
}

void SettingsScreen::bindPadButton(int32_t gameButton, int32_t physical) {
  Settings& s = settings;
  int32_t taken = -1;
  for (int b = 0; b < kPadButtons; ++b) {
    if (b != gameButton && s.padButtons[b] == physical) {
      s.padButtons[b] = -1;
      taken = b;
    }
  }
  s.padButtons[gameButton] = physical;
  target_->applyKeys(s);
  const char* name = names_.buttonName(physical);
  if (taken >= 0) {
    say(true, "Button %d is now %s; button %d lost it", gameButton, name, taken);
  } else {
    say(false, "Button %d is now %s", gameButton, name);
  }
}

void SettingsScreen::close() {
  // What the screen shows but the player did not change here (a display
  // switched with F11, --windowed) is never written.
  unsaved_ |= settingsThatDiffer(settings, opened_);
  if (unsaved_ != 0 && target_->save(settings, unsaved_)) unsaved_ = 0;
  if (unsaved_ != 0) say(true, "The settings could not be saved");
  closing = 1;
  capture = CaptureNone;
}

void SettingsScreen::say(bool warn, const char* format, ...) {
  warning = warn ? 1 : 0;
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
}

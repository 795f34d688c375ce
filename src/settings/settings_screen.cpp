// The settings screen's keys and rules: pages, rows, capturing a new key or
// button with its conflicts, and the changes handed to the target at once.
#include "settings/settings_screen.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/physical_keys.h"
#include "platform/picture_ids.h"
#include "platform/screen_text.h"

namespace {

// The screen answers to its physical keys (platform/physical_keys.h) whatever
// the bindings, so a player can never lock themselves out of it.
// Controller buttons in SDL's numbering.
constexpr int kPadA = 0, kPadB = 1, kPadX = 2, kPadBack = 4, kPadGuide = 5, kPadStart = 6,
              kPadLeftShoulder = 9, kPadRightShoulder = 10, kPadUp = 11, kPadDown = 12,
              kPadLeft = 13, kPadRight = 14;

// A held direction acts at once, then after 10 passes every 3 (300 ms, then 90 ms).
constexpr int kRepeatDelay = 10, kRepeatEvery = 3;
// Far below zero, so a count started here reaches neither 0 nor kRepeatDelay in ordinary use;
// letting go puts it back to 0, and only the next press acts.
constexpr int32_t kHeldAtOpening = -1000000000;

// An empty slot holds 0, which is refused here, so callers can pass a binding without testing it
// first; the upper limit keeps the index inside 512 key codes.
bool key(const RawInput& raw, int code) { return code > 0 && code < 512 && raw.keys[code] != 0; }
// The button must be 0..31, as the shift is done on 32 bits; an unset binding of -1 must not be
// passed.
bool pad(const RawInput& raw, int button) { return (raw.padButtons & (1u << button)) != 0; }
// The pad's way to the screen, as F1 is the keyboard's: never a game button.
bool padOpens(const RawInput& raw) { return pad(raw, kPadBack) || pad(raw, kPadGuide); }

bool bound(const RawInput& raw, const Settings& s, int action) {
  for (int k = 0; k < kKeysPerAction; ++k)
    if (key(raw, s.keys[action][k])) return true;
  return false;
}

}  // namespace

// The host, input and target pointers are kept as given, so they must stay valid as long as the
// screen is used. The names and the settings go into the screen's own members.
void SettingsScreen::start(RenderHost* host, InputSource* input, SettingsTarget* target,
                           const KeyNames& names, const Settings& current) {
  host_ = host;
  input_ = input;
  target_ = target;
  names_ = names;
  settings = current;
}

// Looks for a fresh press of an opening key by comparing this reading with last_, which is stored
// even when nothing opens. A key held over many calls therefore opens the screen once.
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
  // Taken after fullScreen is brought up to date, so a display switched outside the screen does
  // not count as a change when close() compares the two.
  opened_ = settings;
  capture = CaptureNone;
  item = 0;
  column = 0;
  editWorldMade = target_->worldMade(editWorld);
  say(false, "%s", "");
  // Whatever is down as the screen opens must be let go before it acts here.
  bool pressed[kSettingsNavs];
  // With the counts cleared, readNavigation leaves 1 in each entry that is down now and 0 in the
  // rest, which is how the loop below tells which ones to silence. The pressed results are thrown
  // away.
  std::memset(held_, 0, sizeof held_);
  readNavigation(raw, pressed);
  for (int32_t& passes : held_)
    if (passes != 0) passes = kHeldAtOpening;
  return true;
}

// The pictures come with the first use: a run that never opens the screen
// or shows the counter never needs them.
void SettingsScreen::loadPictures() {
  // A font id of 0 or more means both pictures were already asked for, so later openings do no
  // loading.
  if (font_ >= 0) return;
  font_ = host_->renderer.loadTexture(PictureLetters, 512, 512);
  panel_ = host_->renderer.loadTexture(PicturePanel, 1024, 512);
}

// Puts the screen back on the worlds page with a message. The world may have been made in the
// meantime, so that is asked again, and whatever is down now is silenced as at opening.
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

// Tells whether the screen still owns this pass. After close() it goes on owning passes until
// every key and button that can close it is up; otherwise the F1 or Escape that closed the screen
// would still be down when play resumes.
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

// The extra one is item 0, the page's own heading, where left and right turn the page.
int32_t SettingsScreen::rowCount() const { return 1 + settingsPageRows(page, picksFiles).count; }

// Item 0 has no row and gives null, so callers must test for it; item 1 is rows[0].
const SettingsRow* SettingsScreen::currentRow() const {
  const SettingsPageRows& rows = settingsPageRows(page, picksFiles);
  return item >= 1 && item <= rows.count ? &rows.rows[item - 1] : nullptr;
}

// Turns what is down into single presses. held_ counts the passes each entry has been down, so
// this must run once a pass: a second call would count the same press twice.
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
    // The count before this pass: 0 is a new press, and a held direction acts again at 10, 13, 16
    // and so on. The test against NavRight lets only the directions repeat, and relies on their
    // coming first in the numbering.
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
  // Stored only after handle(), because takeCapture needs the previous pass's reading to tell a
  // new press from a held one.
  last_ = raw;
  draw();
}

void SettingsScreen::handle(const RawInput& raw, const bool pressed[kSettingsNavs]) {
  // A capture takes the whole pass, so rows and pages cannot move under it. Navigation has still
  // been counted by then, so the Escape that ends a capture is already held on the next pass and
  // does not close the screen too.
  if (capture != CaptureNone) {
    takeCapture(raw);
    return;
  }
  if (pressed[NavBack] || pressed[NavClose]) {
    close();
    return;
  }
  if (pressed[NavPrevPage] || pressed[NavNextPage]) {
    // Adding kSettingsPages - 1 is one step back without a negative remainder: page 0 goes to the
    // last page.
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

// Step is -1 or 1. Sliders stop at their ends and cycles wrap round; a key row only moves between
// its two slots, and the other kinds ignore it.
void SettingsScreen::change(int32_t step) {
  if (item == 0) {
    page = (page + step + kSettingsPages) % kSettingsPages;
    message[0] = '\0';  // it spoke of the page left behind
    return;
  }
  // The worlds page's message speaks of the world chosen.
  if (page == PageWorlds) message[0] = '\0';
  const SettingsRow* row = currentRow();
  if (row == nullptr) return;
  if (row->kind == RowKey) column = step < 0 ? 0 : 1;
  if (row->kind != RowCycle && row->kind != RowSlider) return;
  int32_t* value = valueOf(*row);
  int32_t low = 0, high = 0;
  rangeOf(*row, &low, &high);
  if (row->kind == RowSlider) {
    int32_t next = *value + step * row->step;
    next = next < low ? low : next > high ? high : next;
    // At the end of a slider nothing is applied: 100 + 10 is held to 100, equals the old value,
    // and no test sound is played.
    if (next == *value) return;
    *value = next;
  } else {
    // The remainder can be negative in C++, hence the second addition below. With low 0 and high
    // 3, count is 4: stepping back from 0 gives -1, then 3.
    int32_t count = high - low + 1;
    *value = low + ((*value - low + step * row->step) % count + count) % count;
  }
  afterChange(*row);
}

// The world and its starting form belong to the screen rather than to Settings, so they never
// enter the mask that is saved. Action rows carry field -1 and must not be passed here.
int32_t* SettingsScreen::valueOf(const SettingsRow& row) {
  if (row.field == ScreenWorld) return &editWorld;
  if (row.field == ScreenFromEmpty) return &editFromEmpty;
  int count = 0;
  return settingValues(row.field, &settings, &count);
}

void SettingsScreen::rangeOf(const SettingsRow& row, int32_t* low, int32_t* high) {
  *low = 0;
  *high = 1;
  if (row.field == ScreenWorld) *high = kEditableWorlds - 1;
  // The screen's own fields are numbered from kSettingFields up and skip this, keeping the range
  // set above.
  if (row.field < kSettingFields) settingRange(row.field, low, high);
  // 0 is "fit": the largest that fits; then 1x, 2x... up to that.
  if (row.field == FieldWindowScale) {
    int32_t largest = target_->largestWindowScale();
    *high = largest < 1 ? 1 : largest;
  }
}

void SettingsScreen::afterChange(const SettingsRow& row) {
  Settings& s = settings;
  switch (row.deed) {
    case DeedApplyKeys:
      target_->applyKeys(s);
      return;
    case DeedApplyStick:
      target_->applyKeys(s);
      say(false, "The stick's %s is now %s",
          row.field == FieldStick0 + int32_t{StickHorizontal} ? "left/right" : "up/down",
          stickSourceName(*valueOf(row)));
      return;
    case DeedApplySound:
      target_->applySound(s);
      return;
    case DeedSoundTest:
      // The new volume goes in before the sound is played, so the player hears the level just
      // chosen.
      target_->applySound(s);
      if (!s.mute) target_->playTestSound();
      return;
    case DeedApplyDisplay:
      target_->applyDisplay(s);
      return;
    case DeedChooseWorld:
      editWorldMade = target_->worldMade(editWorld);
      return;
    default:
      return;
  }
}

void SettingsScreen::choose() {
  const SettingsRow* row = currentRow();
  if (row == nullptr) return;
  switch (row->kind) {
    case RowKey:
      // The key that chose this row is probably still down; takeCapture passes over it because
      // last_ already has it.
      capture = CaptureKey;
      say(false, "Press the new key for %s (Escape: keep it)", actionName(row->field - FieldKey0));
      return;
    case RowPadButton:
      capture = CapturePad;
      say(false, "Press the pad button for button %d (Escape: keep it)",
          row->field - FieldPadButton0);
      return;
    case RowCycle:
      change(1);
      return;
    case RowAction:
      doDeed(row->deed);
      return;
    default:
      return;
  }
}

// The resets act at once, while the editor, play, export and import only raise a flag. The test
// for a world not yet made must come before the play and export branches, or they would raise
// theirs for it.
void SettingsScreen::doDeed(int32_t deed) {
  if (deed == DeedResetKeys) {
    // Only the keys are copied from a fresh set of defaults; volumes, display and pad stay as the
    // player has them.
    std::memcpy(settings.keys, Settings().keys, sizeof settings.keys);
    target_->applyKeys(settings);
    say(false, "Every key is back to the game's own");
  } else if (deed == DeedResetPad) {
    std::memcpy(settings.padButtons, Settings().padButtons, sizeof settings.padButtons);
    std::memcpy(settings.stick, Settings().stick, sizeof settings.stick);
    target_->applyKeys(settings);
    say(false, "Every pad button and the stick are back to the game's own");
  } else if (deed == DeedOpenEditor) {
    editRequested = 1;
  } else if ((deed == DeedPlayYours || deed == DeedExportWorld) && editWorldMade == 0) {
    say(true, "You have not made this world: open it in the editor first");
  } else if (deed == DeedExportWorld) {
    exportRequested = 1;
  } else if (deed == DeedImportWorld) {
    importRequested = 1;
  } else if (deed == DeedPlayYours) {
    playRequested = 1;
  }
}

void SettingsScreen::clearKey() {
  const SettingsRow* row = currentRow();
  if (row != nullptr && row->kind == RowPadButton) {
    int32_t gameButton = row->field - FieldPadButton0;
    settings.padButtons[gameButton] = -1;
    target_->applyKeys(settings);
    say(false, "Button %d has no pad button now", gameButton);
    return;
  }
  if (row == nullptr || row->kind != RowKey) return;
  int32_t action = row->field - FieldKey0;
  int32_t* keys = settings.keys[action];
  // A control must keep at least one key, and it sits in the first slot. With keys {A, B},
  // clearing column 0 gives {B, 0} and clearing column 1 gives {A, 0}; with {A, 0}, column 0 is
  // refused.
  if (column == 1 || keys[1] != 0) {
    if (column == 0) keys[0] = keys[1];
    keys[1] = 0;
    target_->applyKeys(settings);
    say(false, "%s keeps one key", actionName(action));
  } else {
    say(true, "%s needs a key", actionName(action));
  }
}

// Waits for one new press, judged against last_. Escape is looked at first, so it always cancels
// and can never be bound. A refused or nameless key leaves the capture running for another try.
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
      // The row is still the one the capture began on, since handle() moves nothing while
      // capturing, so currentRow() is not null here.
      bindKey(currentRow()->field - FieldKey0, column, code);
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
    bindPadButton(currentRow()->field - FieldPadButton0, b);
    return;
  }
}

// Puts the key in the slot, then tidies both this control and the others so that a first slot is
// empty only when the control has no key. The caller has already found a name for the code, so
// names_.name is set.
void SettingsScreen::bindKey(int32_t action, int32_t slot, int32_t code) {
  Settings& s = settings;
  const char* name = names_.name(code);
  int32_t* mine = s.keys[action];
  if (slot == 1 && mine[0] == 0) slot = 0;
  if (mine[1 - slot] == code) mine[1 - slot] = 0;  // no key twice in one control
  mine[slot] = code;
  // Happens when the first key is chosen again for the second slot: {A, 0} becomes {0, A} above
  // and is moved back to {A, 0} here.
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
    // The other control's second key moves up: {code, B} becomes {B, 0}. With {code, 0} nothing is
    // left, and the message warns of it.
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

// A controller button serves one game button. The previous holder is set to -1 rather than given
// the old button in exchange, so the message is a warning.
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
  // The mask is cleared only when the save succeeds; after a failure it stays and is joined with
  // the next closing's changes, so the same settings are tried again. Closing goes ahead either
  // way, and takesPass() finishes it.
  if (unsaved_ != 0 && target_->save(settings, unsaved_)) unsaved_ = 0;
  if (unsaved_ != 0) say(true, "The settings could not be saved");
  closing = 1;
  capture = CaptureNone;
}

// Replaces the last message, cutting a long one to the size of the buffer. Text that is not a
// fixed format goes in through "%s", so a percent sign in it is not read as a format.
void SettingsScreen::say(bool warn, const char* format, ...) {
  warning = warn ? 1 : 0;
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
}

// The level editor's keys, mouse and tools. Every change recompiles the
// text, so what is drawn is what the compiler would write: ground edges
// auto-tiled, the start point, booths and creatures where the compiler puts them.
#include "editor/editor_screen.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "editor/new_level.h"
#include "entities/creature_kinds.h"
#include "platform/physical_keys.h"
#include "platform/picture_ids.h"
#include "platform/safe_file.h"
#include "platform/system.h"
#include "world/level_marker.h"
#include "world/world_tables.h"
#include "world/worlds.h"

namespace {

// A held key acts at once, then after 10 passes every 3, like the settings screen.
constexpr int kRepeatDelay = 10, kRepeatEvery = 3;

constexpr int32_t kDragStart = 6;  // pixels the right button moves before it drags
constexpr int32_t kWheelRows = 3;  // rows (or columns) a notch of the wheel scrolls
constexpr int kKeySlash = 56;      // the / and ? key

bool key(const RawInput& raw, int code) { return raw.keys[code] != 0; }

int32_t clampInt(int32_t v, int32_t low, int32_t high) {
  return v < low ? low : v > high ? high : v;
}

}  // namespace

const char* toolName(int32_t tool) {
  switch (tool) {
    case ToolRect:
      return "rectangle";
    case ToolMove:
      return "move";
    default:
      return "paint";
  }
}

bool EditorScreen::open(const char* file, const char* world, int32_t cols, int32_t rows,
                        std::string* error) {
  path = file;
  int32_t wanted = -1;
  if (world != nullptr && world[0] != '\0') {
    wanted = worldByName(world);
    if (wanted < 0) {
      *error = path + ": --world " + world +
               ": not a world's name (dirt, tree, water, volcano, space, sword, rooftops, "
               "haunted, computer, desert, store)";
      return false;
    }
  }
  std::string text;
  bool readOk = readRegularText(file, kMaxSourceBytes, &text);
  if (!readOk && errno == ENOENT) {
    // A new level: the folder must be there to save it in.
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat info;
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      *error = path + ": cannot make a new level: no folder " + dir;
      return false;
    }
    askWorld = wanted >= 0 ? wanted : 0;
    if (cols > 0) askCols = clampInt(cols, kNewLevelMinCols, kNewLevelMaxCols);
    if (rows > 0) askRows = clampInt(rows, kNewLevelMinRows, kNewLevelMaxRows);
    asking = 1;
    noteOnDisk();
    if (wanted >= 0 && cols > 0 && rows > 0) createLevel();
    offerRecovery();
    return true;
  }
  if (!readOk) {
    *error = path + ": cannot read the level source: " + readFailure(errno, kMaxSourceBytes);
    return false;
  }
  noteOnDisk();
  if (!level.load(path, text, error)) return false;
  if (level.world < 0) {
    *error = path + ": no 'world NAME' line naming a known world";
    return false;
  }
  if (wanted >= 0 && wanted != level.world) {
    *error = path + ": a " + worldInfo(level.world).name + " level, not " + worldInfo(wanted).name +
             " (--world names the world of a new level)";
    return false;
  }
  if (level.legendCount == 0) {
    *error = path + ": the legend names no characters";
    return false;
  }
  offerRecovery();
  return true;
}

bool EditorScreen::openCopy(const char* file, const std::string& seed, const char* seedName,
                            std::string* error) {
  path = seedName;
  if (!level.load(path, seed, error)) return false;
  if (level.world < 0 || level.legendCount == 0) {
    *error = path + ": not a level source with a world and a legend";
    return false;
  }
  // Saved under its new name at the first save; left unedited, nothing is
  // lost (the game's own is still there), so one Escape leaves.
  path = file;
  noteOnDisk();
  std::snprintf(message, sizeof message, "%s", "A copy of the game's own: F2 saves it as yours");
  offerRecovery();
  return true;
}

void EditorScreen::noteOnDisk() {
  onDisk = stampOf(path);
  overwriteArmed = 0;
}

// A source changed on disk since it was opened or last saved (another
// editor, a text editor) is overwritten only at a second F2.
void EditorScreen::save() {
  SaveResult result = saveLevel(level, path, overwriteArmed ? nullptr : &onDisk);
  messageWarn = result.complete ? 0 : 1;
  std::snprintf(message, sizeof message, "%s", result.message.c_str());
  if (result.changedOnDisk) {
    overwriteArmed = 1;
    return;
  }
  overwriteArmed = 0;
  onDisk = result.stamp;
  if (result.sourceWritten) {
    ++saves;
    dropRecovery();       // the source holds all the copy did
    savedFilesChanged();  // the browser keeps a player's worlds like their saves
  }
  // The unsaved mark stays until all the save promised is on disk.
  if (result.complete) unsaved = 0;
  compiledSaved = result.compiledWritten ? 1 : 0;
}

void EditorScreen::createLevel() {
  std::string error;
  if (!level.load(path, newLevelText(askWorld, askCols, askRows), &error)) {
    messageWarn = 1;
    std::snprintf(message, sizeof message, "%s", error.c_str());
    return;
  }
  asking = 0;
  unsaved = 1;  // nothing is on disk until the first save
  messageWarn = 0;
  std::snprintf(message, sizeof message, "A new %s level, %dx%d: F2 saves it",
                worldInfo(askWorld).name, askCols, askRows);
  if (host_ != nullptr) start(host_, input_, system_);
}

void EditorScreen::start(RenderHost* host, InputSource* input, System* system) {
  host_ = host;
  input_ = input;
  system_ = system;
  Renderer& r = host_->renderer;
  font_ = r.loadTexture(PictureLetters, 512, 512);
  panel_ = r.loadTexture(PicturePanel, 1024, 512);
  // Keys already down as the editor opens must be let go before they act.
  resume(nullptr);
  if (asking) return;
  const WorldLook& p = worldLook(level.world);
  tiles_ = r.loadTexture(p.tileSheet, 128, 512);
  backdrop_ = r.loadTexture(p.backdrop, p.loadWidth, p.loadHeight);
  backdropW_ = p.tileWidth;
  backdropH_ = p.tileHeight;
  int first = level.legendIndex(level.emptyChar);
  palette = first >= 0 && first + 1 < level.legendCount ? first + 1 : 0;
  recompile();
  // The editor opens where play starts, the start point in the middle of the view.
  if (view.startRow >= 0) centreOn(view.startRow, view.startCol);
}

void EditorScreen::resume(const char* why) {
  if (input_ == nullptr) return;
  RawInput raw;
  input_->readRaw(&raw);
  bool down[kEditorKeys];
  readKeys(raw, down);
  for (int k = 0; k < kEditorKeys; ++k) held_[k] = down[k] ? kRepeatDelay + 1 : 0;
  buttons_ = raw.pointerButtons;  // a button still down from play waits too
  strokeRow_ = -1;
  dragging_ = -1;
  if (why != nullptr) {
    messageWarn = std::strncmp(why, "Cannot", 6) == 0 || std::strncmp(why, "Not", 3) == 0 ? 1 : 0;
    std::snprintf(message, sizeof message, "%s", why);
  }
}

int32_t EditorScreen::viewCols() const {
  return (kScreenWidth - (showPalette ? kEditPaletteWidth : 0)) / 32;
}

int32_t EditorScreen::paletteFirst() const {
  int32_t row = paletteRowOf(palette);
  if (row < paletteTop_) paletteTop_ = row;
  if (row >= paletteTop_ + kEditPaletteRows) paletteTop_ = row - kEditPaletteRows + 1;
  int32_t last = paletteCount() > kEditPaletteRows ? paletteCount() - kEditPaletteRows : 0;
  paletteTop_ = clampInt(paletteTop_, 0, last);
  return paletteTop_;
}

int32_t EditorScreen::paletteAt(int32_t row) const {
  return row >= 0 && row < paletteCount() ? paletteRows_[row] : -1;
}

int32_t EditorScreen::paletteRowOf(int32_t entry) const {
  for (int32_t row = 0; row < paletteCount(); ++row)
    if (paletteRows_[row] == entry) return row;
  return 0;
}

void EditorScreen::orderPalette() {
  // Ranks: a legend entry its index, a kind (offered or first painted here)
  // past the legend by its order; a stable insertion sort keeps ties in place.
  int32_t rank[kPaletteMax];
  int32_t count = paletteCount();
  for (int32_t i = 0; i < count; ++i) {
    if (i < level.legendCount) {
      int16_t r = sessionRank_[static_cast<unsigned char>(level.legend[i]) & 127];
      rank[i] = r > 0 ? kEditLegendSize + r - 1 : i;
    } else {
      rank[i] = kEditLegendSize + newKinds_[i - level.legendCount].order;
    }
    int32_t row = i;
    while (row > 0 && rank[paletteRows_[row - 1]] > rank[i]) {
      paletteRows_[row] = paletteRows_[row - 1];
      --row;
    }
    paletteRows_[row] = static_cast<int16_t>(i);
  }
}

void EditorScreen::centreOn(int32_t row, int32_t col) {
  cursorRow = row;
  cursorCol = col;
  setScroll((col - viewCols() / 2) * 32, (row - kEditViewRows / 2) * 32);
}

void EditorScreen::setScroll(int32_t x, int32_t y) {
  int32_t maxCol0 = level.columns() > viewCols() ? level.columns() - viewCols() : 0;
  int32_t maxRow0 = level.rows > kEditViewRows ? level.rows - kEditViewRows : 0;
  // Whole cells, nearest first.
  int32_t col0 = clampInt((x + (x >= 0 ? 16 : -16)) / 32, 0, maxCol0);
  int32_t row0 = clampInt((y + (y >= 0 ? 16 : -16)) / 32, 0, maxRow0);
  scrollX = col0 * 32;
  scrollY = row0 * 32;
}

void EditorScreen::readKeys(const RawInput& raw, bool down[kEditorKeys]) {
  bool ctrl = key(raw, kKeyLeftCtrl) || key(raw, kKeyRightCtrl);
  shiftDown_ = key(raw, kKeyLeftShift) || key(raw, kKeyRightShift) ? 1 : 0;
  down[EditLeft] = key(raw, kKeyLeft);
  down[EditRight] = key(raw, kKeyRight);
  down[EditUp] = key(raw, kKeyUp);
  down[EditDown] = key(raw, kKeyDown);
  down[EditPrevChar] = key(raw, kKeyPageUp);
  down[EditNextChar] = key(raw, kKeyPageDown) || key(raw, kKeyTab);
  down[EditPrevTint] = !ctrl && key(raw, kKeyComma);
  down[EditNextTint] = !ctrl && key(raw, kKeyPeriod);
  down[EditPaint] = key(raw, kKeySpace);
  down[EditErase] = key(raw, kKeyDelete) || key(raw, kKeyBackspace);
  down[EditUndo] = (ctrl && key(raw, kKeyZ)) || (!ctrl && key(raw, kKeyU));
  down[EditRedo] = (ctrl && key(raw, kKeyY)) || (!ctrl && key(raw, kKeyR));
  down[EditPick] = !ctrl && key(raw, kKeyP);
  down[EditSave] = (ctrl && key(raw, kKeyS)) || key(raw, kKeyF2);
  down[EditLeave] = key(raw, kKeyEscape);
  down[EditPlay] = key(raw, kKeyReturn) || key(raw, kKeyKeypadEnter);
  down[EditToolPaint] = !ctrl && key(raw, kKeyB);
  down[EditToolRect] = !ctrl && key(raw, kKeyF);
  down[EditToolMove] = !ctrl && key(raw, kKeyV);
  down[EditGrid] = !ctrl && key(raw, kKeyG);
  down[EditMinimap] = !ctrl && key(raw, kKeyM);
  down[EditPalette] = key(raw, kKeyF3);
  down[EditHelp] = key(raw, kKeyF1) || (shiftDown_ && !ctrl && key(raw, kKeySlash));
  down[EditYes] = !ctrl && key(raw, kKeyY);
  down[EditNo] = !ctrl && key(raw, kKeyN);
  readPad(raw, down);
}

// A controller reaches every tool: the stick or d-pad moves the cursor, A
// uses the tool, X picks, Y undoes, the shoulders step the palette, Start
// plays, B leaves (so a pad alone never strands a player here); with Back
// held, A saves, X erases, Y redoes, the shoulders change the tool. The
// left stick's press opens the palette, the right stick's the help.
void EditorScreen::readPad(const RawInput& raw, bool down[kEditorKeys]) {
  enum : int { PadA = 0, PadB = 1, PadX = 2, PadY = 3, PadBack = 4, PadStart = 6 };
  enum : int { PadLeftStick = 7, PadRightStick = 8, PadLeftShoulder = 9, PadRightShoulder = 10 };
  constexpr int32_t kStickAt = 128;  // half way over
  auto held = [&raw](int b) { return (raw.padButtons >> b & 1u) != 0; };
  bool back = held(PadBack);
  down[EditLeft] = down[EditLeft] || raw.stickX <= -kStickAt;
  down[EditRight] = down[EditRight] || raw.stickX >= kStickAt;
  down[EditUp] = down[EditUp] || raw.stickY <= -kStickAt;
  down[EditDown] = down[EditDown] || raw.stickY >= kStickAt;
  down[EditPaint] = down[EditPaint] || (!back && held(PadA));
  down[EditSave] = down[EditSave] || (back && held(PadA));
  down[EditPick] = down[EditPick] || (!back && held(PadX));
  down[EditErase] = down[EditErase] || (back && held(PadX));
  down[EditUndo] = down[EditUndo] || (!back && held(PadY));
  down[EditRedo] = down[EditRedo] || (back && held(PadY));
  down[EditPrevChar] = down[EditPrevChar] || (!back && held(PadLeftShoulder));
  down[EditNextChar] = down[EditNextChar] || (!back && held(PadRightShoulder));
  down[EditPlay] = down[EditPlay] || held(PadStart);
  down[EditLeave] = down[EditLeave] || held(PadB);
  down[EditPalette] = down[EditPalette] || held(PadLeftStick);
  down[EditHelp] = down[EditHelp] || held(PadRightStick);
  // The tool after or before, as B, F and V choose it: chosen once a press.
  int32_t step = back && held(PadRightShoulder) ? 1 : back && held(PadLeftShoulder) ? -1 : 0;
  if (step == 0) padToolKey_ = -1;
  if (step != 0 && padToolKey_ < 0) {
    int32_t next = (tool + step + kEditorTools) % kEditorTools;
    padToolKey_ = next == ToolPaint  ? EditToolPaint
                  : next == ToolRect ? EditToolRect
                                     : EditToolMove;
  }
  if (padToolKey_ >= 0) down[padToolKey_] = true;
}

void EditorScreen::runPass() {
  ++passes_;
  if (recoveryDue_ >= 0 && passes_ >= recoveryDue_ && unsaved) {
    std::string why;
    if (!writeRecovery(&why)) {
      messageWarn = 1;
      std::snprintf(message, sizeof message, "%s", why.c_str());
    }
  }
  RawInput raw;
  input_->readRaw(&raw);
  bool down[kEditorKeys];
  readKeys(raw, down);
  handle(down);
  if (!asking && !showHelp) handlePointer(raw);
  draw();
  fillTrace();
}

void EditorScreen::handle(const bool down[kEditorKeys]) {
  for (int k = 0; k < kEditorKeys; ++k) {
    held_[k] = down[k] ? held_[k] + 1 : 0;
    if (held_[k] == 0) continue;
    // Moving, choosing and painting repeat while held; the rest act once.
    // (Space only paints again: a rectangle's or a move's second press is a choice.)
    bool repeats = k <= EditErase && !(k == EditPaint && tool != ToolPaint);
    bool acts = held_[k] == 1 || (repeats && held_[k] > kRepeatDelay &&
                                  (held_[k] - kRepeatDelay) % kRepeatEvery == 0);
    if (acts) act(k);
  }
}

// The new level's questions: Up and Down choose, Left and Right change (Page
// Up and Down by ten), Space or Enter makes the level, Escape leaves.
void EditorScreen::handleAsk(const bool pressed[kEditorKeys]) {
  int32_t step = pressed[EditLeft]       ? -1
                 : pressed[EditRight]    ? 1
                 : pressed[EditPrevChar] ? -10
                 : pressed[EditNextChar] ? 10
                                         : 0;
  if (pressed[EditUp] && askItem > 0) --askItem;
  if (pressed[EditDown] && askItem < 3) ++askItem;
  if (step != 0) {
    if (askItem == 0 && !askWorldFixed) {
      int32_t one = step > 0 ? 1 : -1;
      askWorld = (askWorld + one + kWorldsWithFiles) % kWorldsWithFiles;
    } else if (askItem == 1) {
      askCols = clampInt(askCols + step, kNewLevelMinCols, kNewLevelMaxCols);
    } else if (askItem == 2) {
      askRows = clampInt(askRows + step, kNewLevelMinRows, kNewLevelMaxRows);
    }
  }
  if (pressed[EditPaint] || pressed[EditPlay]) createLevel();
  if (pressed[EditLeave]) leave();
}

void EditorScreen::leave() {
  if (inGame) {
    left = 1;
  } else if (system_ != nullptr) {
    system_->postQuit(0);
  }
}

void EditorScreen::act(int32_t k) {
  if (recoverAsked) return answerRecovery(k);
  if (asking) {
    bool pressed[kEditorKeys] = {};
    pressed[k] = true;
    return handleAsk(pressed);
  }
  // The help is read, not worked through: any key puts it away.
  if (showHelp || k == EditHelp) {
    showHelp = !showHelp;
    return;
  }
  if (k != EditLeave) leaveArmed = 0;
  switch (k) {
    case EditLeft:
      return moveCursor(0, -1);
    case EditRight:
      return moveCursor(0, 1);
    case EditUp:
      return moveCursor(-1, 0);
    case EditDown:
      return moveCursor(1, 0);
    case EditPrevChar:
      palette = paletteAt((paletteRowOf(palette) + paletteCount() - 1) % paletteCount());
      return;
    case EditNextChar:
      palette = paletteAt((paletteRowOf(palette) + 1) % paletteCount());
      return;
    case EditPrevTint:
    case EditNextTint:
      // Shift steps a whole green shade (six kinds of 36) at a time.
      return stepWalkerTint((k == EditNextTint ? 1 : -1) * (shiftDown_ ? 6 : 1));
    case EditPaint:
      if (anchorRow >= 0) return finishTool(cursorRow, cursorCol);
      return useTool(cursorRow, cursorCol, false);
    case EditErase:
      if (level.emptyChar == '\0') {
        messageWarn = 1;
        std::snprintf(message, sizeof message, "%s", "The legend has no empty cell (value 0)");
        return;
      }
      if (level.paint(cursorRow, cursorCol, level.emptyChar)) edited();
      return;
    case EditUndo:
    case EditRedo: {
      CellChange ch;
      anchorRow = anchorCol = -1;
      if (!(k == EditUndo ? level.undo(&ch) : level.redo(&ch))) return;
      // The view goes to the cell that changed back, so an undo is never unseen.
      moveCursor(ch.row - cursorRow, ch.col - cursorCol);
      return edited();
    }
    case EditPick: {
      // The eyedropper: paint with what is under the cursor.
      int i = level.legendIndex(level.at(cursorRow, cursorCol));
      if (i >= 0) palette = i;
      return;
    }
    case EditSave:
      return save();
    case EditLeave:
      if (anchorRow >= 0) {
        anchorRow = anchorCol = -1;
        messageWarn = 0;
        std::snprintf(message, sizeof message, "%s", "Let go");
        return;
      }
      if (unsaved && !leaveArmed) {
        leaveArmed = 1;
        messageWarn = 1;
        std::snprintf(message, sizeof message, "%s", "Unsaved changes: Escape again to leave");
        return;
      }
      if (unsaved) dropRecovery();  // the player chose to throw the changes away
      return leave();
    case EditPlay:
      if (view.errorCount > 0) {
        messageWarn = 1;
        std::snprintf(message, sizeof message, "%s", "Mend the errors first, then Enter plays");
      } else {
        playRequested = shiftDown_ ? 2 : 1;
      }
      return;
    case EditToolPaint:
    case EditToolRect:
    case EditToolMove:
      tool = k == EditToolPaint ? ToolPaint : k == EditToolRect ? ToolRect : ToolMove;
      anchorRow = anchorCol = -1;
      return;
    case EditGrid:
      showGrid = !showGrid;
      return;
    case EditMinimap:
      showMinimap = !showMinimap;
      return;
    case EditPalette:
      showPalette = !showPalette;
      // Fewer columns with the palette open: keep the cursor in view.
      return moveCursor(0, 0);
  }
}

// The first touch of the tool at a cell: Space, or the left button going down.
void EditorScreen::useTool(int32_t row, int32_t col, bool press) {
  switch (tool) {
    case ToolPaint: {
      // One stroke of the mouse is one change, a new kind's mark with it.
      level.beginGroup();
      char c = brush();
      if (c != '\0' && level.paint(row, col, c)) edited();
      if (!press) level.endGroup();
      return;
    }
    case ToolRect:
      anchorRow = row;
      anchorCol = col;
      messageWarn = 0;
      std::snprintf(message, sizeof message, "Rectangle from row %d col %d: %s", row, col,
                    press ? "let go at the far corner" : "Space at the far corner");
      return;
    case ToolMove: {
      int i = level.legendIndex(level.at(row, col));
      if (i < 0 || !level.legendMark[i]) {
        messageWarn = 1;
        std::snprintf(message, sizeof message, "%s",
                      "Nothing to move here: start, booths, creatures");
        return;
      }
      anchorRow = row;
      anchorCol = col;
      messageWarn = 0;
      std::snprintf(message, sizeof message, "Moving '%c': %s", level.at(row, col),
                    press ? "let go where it goes" : "Space where it goes");
      return;
    }
  }
}

// The second: Space again, or the left button let go.
void EditorScreen::finishTool(int32_t row, int32_t col) {
  level.endGroup();
  if (anchorRow < 0) return;
  int32_t fromRow = anchorRow, fromCol = anchorCol;
  anchorRow = anchorCol = -1;
  message[0] = '\0';
  if (tool == ToolRect) fillRect(fromRow, fromCol, row, col);
  if (tool == ToolMove) moveMark(fromRow, fromCol, row, col);
}

// A fast drag skips cells between two passes: every cell of the line from
// the last one to this is painted (Bresenham), the first already was.
void EditorScreen::paintLine(int32_t row0, int32_t col0, int32_t row1, int32_t col1) {
  char c = brush();
  if (c == '\0') return;
  int32_t dc = col1 > col0 ? col1 - col0 : col0 - col1, sc = col0 < col1 ? 1 : -1;
  int32_t dr = row1 > row0 ? row0 - row1 : row1 - row0, sr = row0 < row1 ? 1 : -1;
  int32_t err = dc + dr;
  bool changed = false;
  for (int32_t r = row0, k = col0;;) {
    if (r != row0 || k != col0) changed = level.paint(r, k, c) || changed;
    if (r == row1 && k == col1) break;
    int32_t e2 = 2 * err;
    if (e2 >= dr) {
      err += dr;
      k += sc;
    }
    if (e2 <= dc) {
      err += dc;
      r += sr;
    }
  }
  if (changed) edited();
}

void EditorScreen::fillRect(int32_t row0, int32_t col0, int32_t row1, int32_t col1) {
  if (row0 > row1) std::swap(row0, row1);
  if (col0 > col1) std::swap(col0, col1);
  bool changed = false;
  level.beginGroup();
  char paint = brush();
  if (paint == '\0') return level.endGroup();
  for (int32_t r = row0; r <= row1; ++r)
    for (int32_t c = col0; c <= col1; ++c) changed = level.paint(r, c, paint) || changed;
  level.endGroup();
  if (changed) edited();
}

bool EditorScreen::moveMark(int32_t fromRow, int32_t fromCol, int32_t row, int32_t col) {
  if ((fromRow == row && fromCol == col) || !level.inside(row, col)) return false;
  if (level.emptyChar == '\0') {
    messageWarn = 1;
    std::snprintf(message, sizeof message, "%s", "The legend has no empty cell (value 0)");
    return false;
  }
  char mark = level.at(fromRow, fromCol);
  level.beginGroup();
  level.paint(row, col, mark);
  level.paint(fromRow, fromCol, level.emptyChar);
  level.endGroup();
  edited();
  return true;
}

void EditorScreen::edited() {
  unsaved = 1;
  if (recoveryDue_ < 0) recoveryDue_ = passes_ + kRecoveryPasses;
  leaveArmed = 0;
  if (anchorRow < 0) message[0] = '\0';
  recompile();
}

bool EditorScreen::overPalette(int32_t x, int32_t y) const {
  return showPalette && x >= kScreenWidth - kEditPaletteWidth && y < kEditBandY;
}

void EditorScreen::handlePointer(const RawInput& raw) {
  int32_t px = raw.pointerX, py = raw.pointerY;
  bool on = px >= 0 && py >= 0;
  uint32_t was = buttons_;
  buttons_ = raw.pointerButtons;
  bool leftDown = (buttons_ & kPointerLeft) != 0, rightDown = (buttons_ & kPointerRight) != 0;
  bool leftWas = (was & kPointerLeft) != 0, rightWas = (was & kPointerRight) != 0;
  if (raw.wheel != 0 && on) {
    // Turned away from the player the view goes up; with Shift, left.
    int32_t by = -raw.wheel * kWheelRows * 32;
    if (shiftDown_) {
      setScroll(scrollX + by, scrollY);
    } else {
      setScroll(scrollX, scrollY + by);
    }
  }
  int32_t mx = 0, my = 0, mw = 0, mh = 0, step = 1;
  bool overMinimap = minimapBox(&mx, &my, &mw, &mh, &step) && on && px >= mx && px < mx + mw &&
                     py >= my && py < my + mh;
  bool overMap = on && py < kEditBandY && px < viewCols() * 32 && !overMinimap;
  int32_t row = clampInt((scrollY + py) / 32, 0, level.rows - 1);
  int32_t col = clampInt((scrollX + px) / 32, 0, level.columns() - 1);
  if (leftDown && !leftWas && on) {
    leaveArmed = 0;
    if (overPalette(px, py)) {
      int32_t entry = paletteAt(paletteFirst() + (py - kEditPaletteTop) / kEditPaletteRow);
      if (py >= kEditPaletteTop && entry >= 0) palette = entry;
    } else if (overMinimap) {
      centreOn(clampInt((py - my) / 2 * step, 0, level.rows - 1),
               clampInt((px - mx) / 2 * step, 0, level.columns() - 1));
    } else if (overMap) {
      cursorRow = row;
      cursorCol = col;
      strokeRow_ = row;
      strokeCol_ = col;
      useTool(row, col, true);
    }
  } else if (leftDown && strokeRow_ >= 0 && overMap && (row != strokeRow_ || col != strokeCol_)) {
    if (tool == ToolPaint) paintLine(strokeRow_, strokeCol_, row, col);
    cursorRow = strokeRow_ = row;
    cursorCol = strokeCol_ = col;
  }
  if (!leftDown && leftWas && strokeRow_ >= 0) {
    strokeRow_ = -1;
    finishTool(cursorRow, cursorCol);
  }
  // The right button: a click picks what is under it; a drag carries the view.
  if (rightDown && !rightWas && on) {
    dragX_ = px;
    dragY_ = py;
    dragScrollX_ = scrollX;
    dragScrollY_ = scrollY;
    dragging_ = overMap ? 0 : -1;
  } else if (rightDown && dragging_ >= 0 && on) {
    int32_t dx = px - dragX_, dy = py - dragY_;
    if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) >= kDragStart) dragging_ = 1;
    if (dragging_ == 1) setScroll(dragScrollX_ - dx, dragScrollY_ - dy);
  }
  if (!rightDown && rightWas) {
    if (dragging_ == 0 && overMap) {
      cursorRow = row;
      cursorCol = col;
      int i = level.legendIndex(level.at(row, col));
      if (i >= 0) palette = i;
    }
    dragging_ = -1;
  }
}

void EditorScreen::moveCursor(int32_t dRow, int32_t dCol) {
  cursorRow = clampInt(cursorRow + dRow, 0, level.rows - 1);
  cursorCol = clampInt(cursorCol + dCol, 0, level.columns() - 1);
  // The view follows the cursor, whole cells at a time.
  int32_t col0 = scrollX / 32, row0 = scrollY / 32;
  if (cursorCol < col0) col0 = cursorCol;
  if (cursorCol >= col0 + viewCols()) col0 = cursorCol - viewCols() + 1;
  if (cursorRow < row0) row0 = cursorRow;
  if (cursorRow >= row0 + kEditViewRows) row0 = cursorRow - kEditViewRows + 1;
  setScroll(col0 * 32, row0 * 32);
}

void EditorScreen::recompile() {
  compileView(level, path, &view);
  findMarkPictures();
  newKindCount_ = newKinds(level, newKinds_);
  applyWalkerPick();
  // An undone mark leaves the palette shorter.
  if (palette >= paletteCount()) palette = paletteCount() - 1;
  orderPalette();
  findNewPictures();
}

void EditorScreen::findNewPictures() {
  for (int32_t i = 0; i < newKindCount_; ++i) {
    newPicture_[i] = -1;
    newLook_[i] = CreatureLook();
    if (host_ == nullptr) continue;
    Renderer& r = host_->renderer;
    if (newKinds_[i].cell) {
      continue;  // drawn from the world's tile sheet
    } else if (newKinds_[i].booth) {
      newPicture_[i] = r.loadTexture(boothPicture(newKinds_[i].kind), 256, 64);
    } else if (creatureLook(newKinds_[i].kind, &newLook_[i])) {
      newPicture_[i] = r.loadTexture(newLook_[i].picture, newLook_[i].width, newLook_[i].height);
    }
  }
}

namespace {

// Kinds 0, 36, ... 7740: six shades of each colour.
constexpr int32_t kWalkerTints = 216;
constexpr int32_t kStep = kWalkerTintStep;

bool isWalker(const NewKind& kind) {
  return !kind.booth && !kind.cell && kind.kind >= 0 && kind.kind % kStep == 0;
}

// The walker kind a legend mark places, or -1.
int32_t markedWalker(const LevelText& level, int32_t i) {
  if (!level.legendMark[i]) return -1;
  int32_t kind = markUse(level, level.legend[i]).entity;
  return kind >= 0 && kind % kStep == 0 && kind / kStep < kWalkerTints ? kind : -1;
}

}  // namespace

// The chosen tint replaces its entry's own kind until it is placed, or until
// an undone or redone mark places it already.
void EditorScreen::applyWalkerPick() {
  if (walkerPick_ < 0) return;
  for (int32_t i = 0; i < level.legendCount; ++i)
    if (markedWalker(level, i) == walkerPick_) walkerPick_ = -1;
  for (int32_t i = 0; i < newKindCount_ && walkerPick_ >= 0; ++i)
    if (isWalker(newKinds_[i]) && newKinds_[i].kind == walkerFrom_) {
      newKinds_[i].kind = walkerPick_;
      return;
    }
  walkerPick_ = -1;
}

void EditorScreen::stepWalkerTint(int32_t step) {
  int32_t n = palette - level.legendCount;
  if (n < 0 || !isWalker(newKinds_[n])) {
    messageWarn = 1;
    std::snprintf(message, sizeof message, "%s", "Choose a new walker (+) first: , and . tint it");
    return;
  }
  int32_t k = newKinds_[n].kind / kStep % kWalkerTints;
  // Another entry's chosen tint goes back to its own; tints the palette
  // offers are passed over, so no two entries place the same.
  newKindCount_ = newKinds(level, newKinds_);
  int32_t own = newKinds_[n].kind;
  bool taken[kWalkerTints] = {};
  for (int32_t i = 0; i < level.legendCount; ++i) {
    int32_t kind = markedWalker(level, i);
    if (kind >= 0) taken[kind / kStep] = true;
  }
  for (int32_t i = 0; i < newKindCount_; ++i)
    if (i != n && isWalker(newKinds_[i]) && newKinds_[i].kind / kStep < kWalkerTints)
      taken[newKinds_[i].kind / kStep] = true;
  int32_t was = k;
  for (int32_t tries = 0; tries < kWalkerTints; ++tries) {
    k = ((k + step) % kWalkerTints + kWalkerTints) % kWalkerTints;
    if (!taken[k]) break;
  }
  if (taken[k]) k = was;
  walkerPick_ = k * kStep == own ? -1 : static_cast<int16_t>(k * kStep);
  walkerFrom_ = static_cast<int16_t>(own);
  applyWalkerPick();
  message[0] = '\0';
  findNewPictures();
}

char EditorScreen::brush() {
  if (palette < level.legendCount) return level.legend[palette];
  NewKind kind = newKinds_[palette - level.legendCount];
  char c = kind.cell ? level.declareCell(kind.kind) : level.declareMark(kind.kind, kind.booth != 0);
  if (c == '\0') {
    messageWarn = 1;
    std::snprintf(message, sizeof message, "%s", "No character is free for a new mark");
    return c;
  }
  sessionRank_[static_cast<unsigned char>(c) & 127] = static_cast<int16_t>(kind.order + 1);
  palette = level.legendIndex(c);
  walkerPick_ = -1;  // placed: the entry offers its own tint again
  newKindCount_ = newKinds(level, newKinds_);
  orderPalette();
  return c;
}

char EditorScreen::paletteChar() const {
  return palette < level.legendCount ? level.legend[palette] : '+';
}

const char* EditorScreen::paletteRole(int32_t entry, char* out, int32_t size) const {
  if (entry < level.legendCount) {
    char c = level.legend[entry];
    if (level.legendMark[entry]) {
      markRole(level, c, out, size);
    } else {
      std::snprintf(out, size, "%s", ruleName(level, c));
    }
    return out;
  }
  NewKind kind = newKinds_[entry - level.legendCount];
  char role[32];
  newKindRole(kind, level.world, role, sizeof role);
  std::snprintf(out, size, "new %s", role);
  return out;
}

bool creatureLook(int32_t kind, CreatureLook* look) {
  // As the creatures load their pictures when placed and play draws them.
  *look = CreatureLook();
  const CreatureKind* row = findCreatureKind(kind);
  if (row == nullptr || row->picture.id == 0) return false;
  look->picture = row->picture.id;
  look->width = row->picture.width;
  look->height = row->picture.height;
  look->tint = creatureTint(*row, kind);
  if (row->draw == CreatureDraw::Rival) {
    // The rival stands a player's height: 32x64 frames, five to a row.
    look->frameHeight = 64;
    look->framesPerRow = 5;
  }
  return true;
}

void EditorScreen::findMarkPictures() {
  for (TextureSlot& slot : markPicture_) slot = -1;
  for (TextureSlot& slot : markBooth_) slot = -1;
  if (host_ == nullptr) return;
  for (int i = 0; i < level.legendCount; ++i) {
    if (!level.legendMark[i]) continue;
    MarkUse use = markUse(level, level.legend[i]);
    // Booths as play loads them (world/level_marker.cpp).
    if (use.booth >= 0)
      markBooth_[static_cast<unsigned char>(level.legend[i]) & 127] =
          host_->renderer.loadTexture(boothPicture(use.booth), 256, 64);
    CreatureLook look;
    if (use.entity < 0 || !creatureLook(use.entity, &look)) continue;
    int c = static_cast<unsigned char>(level.legend[i]) & 127;
    markPicture_[c] = host_->renderer.loadTexture(look.picture, look.width, look.height);
    markLook_[c] = look;
  }
}

void EditorScreen::fillTrace() {
  trace.asking = asking;
  trace.tool = toolName(tool);
  trace.playing = playing;
  trace.playTests = playTests;
  trace.recovering = recoverAsked;
  trace.recoveries = recoveryWrites;
  if (asking) {
    trace.palette = ' ';
    trace.rule = "";
    return;
  }
  trace.row = cursorRow;
  trace.col = cursorCol;
  trace.palette = paletteChar();
  trace.rule = palette < level.legendCount
                   ? ruleName(level, level.legend[palette])
                   : paletteRole(palette, paletteRole_, sizeof paletteRole_);
  trace.undo = level.undoSteps();
  trace.redo = level.redoSteps();
  trace.errors = view.errorCount;
  std::snprintf(trace.firstError, sizeof trace.firstError, "%s", view.firstError);
  trace.scrollX = scrollX;
  trace.scrollY = scrollY;
  trace.saves = saves;
  trace.compiled = compiledSaved;
}

// A recovery copy newer than the source (or with no source yet) is what a
// crash left behind: the player is asked before anything else. An older one
// is left alone; the next copy or save replaces it.
void EditorScreen::offerRecovery() {
  DiskStamp copy = stampOf(recoveryPath());
  if (!copy.exists) return;
  DiskStamp source = stampOf(path);
  if (source.exists && copy.mtimeNs <= source.mtimeNs) return;
  recoverAsked = 1;
}

// Y, Enter, Space or the pad's A take the copy; N, Escape or B keep the
// source as saved and throw the copy away. Other keys wait for an answer.
void EditorScreen::answerRecovery(int32_t key) {
  bool yes = key == EditYes || key == EditPlay || key == EditPaint;
  bool no = key == EditNo || key == EditLeave;
  if (!yes && !no) return;
  recoverAsked = 0;
  if (no) {
    dropRecovery();
    messageWarn = 0;
    std::snprintf(message, sizeof message, "%s", "Recovery copy thrown away");
    return;
  }
  std::string error;
  if (!takeRecovery(&error)) {
    messageWarn = 1;
    std::snprintf(message, sizeof message, "%s", error.c_str());
    return;
  }
  messageWarn = 0;
  std::snprintf(message, sizeof message, "%s", "Unsaved changes recovered: F2 saves them");
}

// The copy becomes the text being edited, unsaved; the source is untouched
// until the player saves. A copy the editor cannot hold leaves all as it was.
bool EditorScreen::takeRecovery(std::string* error) {
  std::string text, name = recoveryPath();
  if (!readRegularText(name.c_str(), kMaxSourceBytes, &text)) {
    *error = "Cannot read the recovery copy: " + readFailure(errno, kMaxSourceBytes);
    return false;
  }
  std::string before = level.text(), why;
  bool wasAsking = asking != 0;
  if (!level.load(name, text, &why) || level.world < 0 || level.legendCount == 0) {
    if (!wasAsking) level.load(path, before, &why);
    *error = "Not a level: the recovery copy is left as it is";
    return false;
  }
  asking = 0;
  unsaved = 1;
  if (host_ != nullptr) start(host_, input_, system_);
  return true;
}

// Written as saves are (a fresh temporary renamed over the old copy), and
// never over the source itself.
bool EditorScreen::writeRecovery(std::string* why) {
  recoveryDue_ = -1;
  std::string text = level.text(), name = recoveryPath();
  if (!replaceFile(name.c_str(), text.data(), text.size())) {
    *why = std::string("Cannot keep a recovery copy: ") + std::strerror(errno);
    return false;
  }
  ++recoveryWrites;
  savedFilesChanged();
  return true;
}

void EditorScreen::dropRecovery() {
  recoveryDue_ = -1;
  std::string name = recoveryPath();
  if (std::remove(name.c_str()) == 0) savedFilesChanged();
}

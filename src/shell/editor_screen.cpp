// The level editor's keys and picture. Every change recompiles the text, so
// what is drawn is what the compiler would write: ground edges auto-tiled,
// the start point, booths and creatures where the compiler puts them.
#include "shell/editor_screen.h"

#include <cstdio>
#include <cstring>

#include "platform/system.h"
#include "world/world_tables.h"

namespace {

// Physical keys (USB usage numbers, as SDL counts scancodes).
constexpr int kKeyP = 19, kKeyR = 21, kKeyS = 22, kKeyU = 24, kKeyY = 28, kKeyZ = 29,
              kKeyReturn = 40, kKeyEscape = 41, kKeyBackspace = 42, kKeyTab = 43, kKeySpace = 44,
              kKeyF2 = 59, kKeyPageUp = 75, kKeyDelete = 76, kKeyPageDown = 78, kKeyRight = 79,
              kKeyLeft = 80, kKeyDown = 81, kKeyUp = 82, kKeyKeypadEnter = 88, kKeyLeftCtrl = 224,
              kKeyRightCtrl = 228;

// A held key acts at once, then after 10 passes every 3, like the settings screen.
constexpr int kRepeatDelay = 10, kRepeatEvery = 3;

// 13 rows end at 416 and the band starts at 432, so the top half of a 14th row shows too; draw()
// paints it, but the cursor is kept within the 13.
constexpr int32_t kViewRows = 13;  // whole rows above the status band
constexpr int32_t kViewCols = 20;
constexpr int32_t kBandY = 432;
constexpr uint32_t kNoTint = 0xFFFFFFFF;
constexpr uint32_t kText = 0xFFC8D0E8;
constexpr uint32_t kWarn = 0xFFFF8A66;
constexpr uint32_t kGood = 0xFFA8F0A0;
constexpr uint32_t kErrorTint = 0xFFFF4040;

// 2x2 pieces of the settings font's gauge segments (fill colour only).
constexpr int32_t kAmberPiece = 194 + 4 * 256, kDimPiece = 202 + 4 * 256;
// A 64x48 stretch of the settings panel's cloth, clear of its rims.
constexpr int32_t kClothPiece = 1 + 3 * 16;

bool key(const RawInput& raw, int code) { return raw.keys[code] != 0; }

// Where to start tiling a picture that moves at half the map's speed. The result is from -size to
// -1, so no gap shows at the left or top: scroll 100 and size 256 take b through -206, 50 and 306,
// and 306 - 256 - 100 = -50. size must be above 0, or the remainder or the loop fails.
int backdropStart(int scroll, int size) {
  int b = (scroll / 2) % size - size;
  while (b < scroll) b += size;
  return b - size - scroll;
}

}  // namespace

// Has to succeed before start(), which relies on the world and the legend checked here. On failure
// *error says why.
bool EditorScreen::open(const char* file, std::string* error) {
  path = file;
  std::FILE* f = std::fopen(file, "rb");
  if (f == nullptr) {
    *error = path + ": cannot open the level source (making a new level is not in the editor yet)";
    return false;
  }
  std::string text;
  char buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  // fread gives 0 at the end and on a failure alike, so the file is asked which it was, before it
  // is closed.
  bool readOk = !std::ferror(f);
  std::fclose(f);
  if (!readOk) {
    *error = path + ": cannot read the level source";
    return false;
  }
  if (!level.load(path, text, error)) return false;
  // start() looks the pictures up by this number.
  if (level.world < 0) {
    *error = path + ": no 'world NAME' line naming a known world";
    return false;
  }
  // act() takes remainders by legendCount and fillTrace() reads legend[palette], so an empty
  // legend cannot be let through.
  if (level.legendCount == 0) {
    *error = path + ": the legend names no characters";
    return false;
  }
  return true;
}

void EditorScreen::start(RenderHost* host, InputSource* input, System* system) {
  host_ = host;
  input_ = input;
  system_ = system;
  Renderer& r = host_->renderer;
  const WorldPictures& p = worldPictures(level.world);
  // 128x512 holds 32x32 tiles four a row, 64 in all: the limit draw() checks.
  tiles_ = r.loadTexture(p.tileSheet, 128, 512);
  backdrop_ = r.loadTexture(p.backdrop, p.loadWidth, p.loadHeight);
  backdropW_ = p.tileWidth;
  backdropH_ = p.tileHeight;
  font_ = r.loadTexture(900, 512, 512);
  panel_ = r.loadTexture(901, 1024, 512);
  // Starts the palette on the character after the empty one, so that the first paint is not an
  // erase; with the empty one last or missing it starts at 0.
  int first = level.legendIndex(level.emptyChar);
  palette = first >= 0 && first + 1 < level.legendCount ? first + 1 : 0;
  // Keys already down as the editor opens must be let go before they act.
  bool down[kEditorKeys];
  readKeys(down);
  for (int k = 0; k < kEditorKeys; ++k) held_[k] = down[k] ? kRepeatDelay + 1 : 0;
  recompile();
  // The editor opens where play starts, the start point in the middle of the view.
  if (view.startRow >= 0) {
    cursorRow = view.startRow;
    cursorCol = view.startCol;
    // The last row the view may start at. In a level of 40 rows that is 27: a start point at row
    // 30 gives 30 - 6 = 24, scrollY 768, and one at row 38 gives 32, cut to 27.
    int32_t maxRow0 = level.rows > kViewRows ? level.rows - kViewRows : 0;
    int32_t maxCol0 = level.columns() > kViewCols ? level.columns() - kViewCols : 0;
    int32_t row0 = cursorRow - kViewRows / 2, col0 = cursorCol - kViewCols / 2;
    scrollY = (row0 < 0 ? 0 : row0 > maxRow0 ? maxRow0 : row0) * 32;
    scrollX = (col0 < 0 ? 0 : col0 > maxCol0 ? maxCol0 : col0) * 32;
  }
}

void EditorScreen::readKeys(bool down[kEditorKeys]) {
  RawInput raw;
  input_->readRaw(&raw);
  bool ctrl = key(raw, kKeyLeftCtrl) || key(raw, kKeyRightCtrl);
  down[EditLeft] = key(raw, kKeyLeft);
  down[EditRight] = key(raw, kKeyRight);
  down[EditUp] = key(raw, kKeyUp);
  down[EditDown] = key(raw, kKeyDown);
  down[EditPrevChar] = key(raw, kKeyPageUp);
  down[EditNextChar] = key(raw, kKeyPageDown) || key(raw, kKeyTab);
  down[EditPaint] = key(raw, kKeySpace) || key(raw, kKeyReturn) || key(raw, kKeyKeypadEnter);
  down[EditErase] = key(raw, kKeyDelete) || key(raw, kKeyBackspace);
  // U undoes alone and Z with Ctrl: Ctrl+U and a bare Z do nothing.
  down[EditUndo] = (ctrl && key(raw, kKeyZ)) || (!ctrl && key(raw, kKeyU));
  down[EditRedo] = (ctrl && key(raw, kKeyY)) || (!ctrl && key(raw, kKeyR));
  down[EditPick] = !ctrl && key(raw, kKeyP);
  down[EditSave] = (ctrl && key(raw, kKeyS)) || key(raw, kKeyF2);
  down[EditLeave] = key(raw, kKeyEscape);
}

// The keys come first, so the picture and the trace show what this pass did. start() must have
// run.
void EditorScreen::runPass() {
  bool down[kEditorKeys];
  readKeys(down);
  handle(down);
  draw();
  fillTrace();
}

void EditorScreen::handle(const bool down[kEditorKeys]) {
  for (int k = 0; k < kEditorKeys; ++k) {
    held_[k] = down[k] ? held_[k] + 1 : 0;
    if (held_[k] == 0) continue;
    // Moving, choosing and painting repeat while held; the rest act once.
    bool repeats = k <= EditErase;
    // A held arrow acts on pass 1, then on 13, 16, 19: the first count above 10 where count - 10
    // divides by 3 is 13. Actions up to EditErase repeat, so the enum's order decides which do.
    bool acts = held_[k] == 1 || (repeats && held_[k] > kRepeatDelay &&
                                  (held_[k] - kRepeatDelay) % kRepeatEvery == 0);
    if (acts) act(k);
  }
}

void EditorScreen::act(int32_t k) {
  // Any other action takes back the first Escape, so leaving unsaved work needs two in a row.
  if (k != EditLeave) leaveArmed = 0;
  bool changed = false;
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
      // Adding legendCount first keeps the remainder from going negative: from 0 of 5 it goes to
      // 4.
      palette = (palette + level.legendCount - 1) % level.legendCount;
      return;
    case EditNextChar:
      palette = (palette + 1) % level.legendCount;
      return;
    case EditPaint:
      changed = level.paint(cursorRow, cursorCol, level.legend[palette]);
      break;
    case EditErase:
      if (level.emptyChar == '\0') {
        std::snprintf(message, sizeof message, "%s", "The legend has no empty cell (value 0)");
        return;
      }
      changed = level.paint(cursorRow, cursorCol, level.emptyChar);
      break;
    case EditUndo:
    case EditRedo: {
      // Read only when a step was taken. The difference from the cursor makes moveCursor() land on
      // that cell.
      CellChange ch;
      changed = k == EditUndo ? level.undo(&ch) : level.redo(&ch);
      // The view goes to the cell that changed back, so an undo is never unseen.
      if (changed) moveCursor(ch.row - cursorRow, ch.col - cursorCol);
      break;
    }
    case EditPick: {
      // The eyedropper: paint with what is under the cursor.
      int i = level.legendIndex(level.at(cursorRow, cursorCol));
      if (i >= 0) palette = i;
      return;
    }
    case EditSave: {
      // The source and the compiled level are reported apart: once the source is written the work
      // counts as saved, even if the compiled file was not.
      SaveResult result = saveLevel(level, path);
      if (result.sourceWritten) {
        ++saves;
        unsaved = 0;
      }
      compiledSaved = result.compiledWritten ? 1 : 0;
      std::snprintf(message, sizeof message, "%s", result.message.c_str());
      return;
    }
    case EditLeave:
      if (unsaved && !leaveArmed) {
        leaveArmed = 1;
        std::snprintf(message, sizeof message, "%s", "Unsaved changes: Escape again to leave");
        return;
      }
      if (system_ != nullptr) system_->postQuit(0);
      return;
  }
  // An undo counts as an unsaved change too, even back to what was saved. Clearing the message
  // lets the compiler's word show in the band again.
  if (changed) {
    unsaved = 1;
    message[0] = '\0';
    recompile();
  }
}

// Stops at the map's edges. The level needs at least one row and one column, or the last index
// would be -1.
void EditorScreen::moveCursor(int32_t dRow, int32_t dCol) {
  int32_t cols = level.columns();
  cursorRow = cursorRow + dRow < 0             ? 0
              : cursorRow + dRow >= level.rows ? level.rows - 1
                                               : cursorRow + dRow;
  cursorCol = cursorCol + dCol < 0 ? 0 : cursorCol + dCol >= cols ? cols - 1 : cursorCol + dCol;
  // The view follows the cursor, whole cells at a time.
  int32_t col0 = scrollX / 32, row0 = scrollY / 32;
  // Scrolls by the least that brings the cursor into view: with col0 at 0, column 25 makes it 25 -
  // 20 + 1 = 6, scrollX 192.
  if (cursorCol < col0) col0 = cursorCol;
  if (cursorCol >= col0 + kViewCols) col0 = cursorCol - kViewCols + 1;
  if (cursorRow < row0) row0 = cursorRow;
  if (cursorRow >= row0 + kViewRows) row0 = cursorRow - kViewRows + 1;
  scrollX = col0 * 32;
  scrollY = row0 * 32;
}

// The tiles, the places of the marks and the errors that draw() shows come from view, so this must
// follow a change of any cell.
void EditorScreen::recompile() { compileView(level, path, &view); }

void EditorScreen::fillTrace() {
  trace.row = cursorRow;
  trace.col = cursorCol;
  trace.palette = level.legend[palette];
  trace.rule = ruleName(level, level.legend[palette]);
  trace.undo = level.undoDepth;
  trace.redo = level.redoDepth;
  trace.errors = view.errorCount;
  std::snprintf(trace.firstError, sizeof trace.firstError, "%s", view.firstError);
  trace.scrollX = scrollX;
  trace.scrollY = scrollY;
  trace.saves = saves;
  trace.compiled = compiledSaved;
}

void EditorScreen::drawText(int32_t x, int32_t y, const char* text, uint32_t colour) {
  // From x 4 there is room for 58 letters; the rest of a longer line is left out.
  for (const char* c = text; *c != '\0' && x < kScreenWidth; ++c, x += 11) {
    unsigned char ch = static_cast<unsigned char>(*c);
    if (ch <= 32 || ch >= 127) continue;
    host_->drawSprite(ch - 32, 32, x, y, font_, 12, 20, colour);
  }
}

void EditorScreen::drawPiece(int32_t x, int32_t y, int32_t w, int32_t h, int32_t piece,
                             uint32_t colour) {
  // Covers the box with 2x2 sprites, so w and h must be even or it comes out a pixel too large: a
  // 32x2 edge takes 16.
  for (int32_t yy = 0; yy < h; yy += 2)
    for (int32_t xx = 0; xx < w; xx += 2)
      host_->drawSprite(piece, 256, x + xx, y + yy, font_, 2, 2, colour);
}

void EditorScreen::drawFrame(int32_t col, int32_t row, int32_t piece, uint32_t colour) {
  int32_t x = col * 32 - scrollX, y = row * 32 - scrollY;
  drawPiece(x, y, 32, 2, piece, colour);
  drawPiece(x, y + 30, 32, 2, piece, colour);
  drawPiece(x, y + 2, 2, 28, piece, colour);
  drawPiece(x + 30, y + 2, 2, 28, piece, colour);
}

void EditorScreen::draw() {
  host_->beginFrame();
  // A size of 0 would keep these loops from ever moving on.
  if (backdropW_ > 0 && backdropH_ > 0)
    for (int sx = backdropStart(scrollX, backdropW_); sx < kScreenWidth; sx += backdropW_)
      for (int sy = backdropStart(scrollY, backdropH_); sy < kBandY; sy += backdropH_)
        host_->drawSprite(0, 1, sx, sy, backdrop_, backdropW_, backdropH_, kNoTint);
  int32_t row0 = scrollY / 32, col0 = scrollX / 32;
  // The <= takes in the 14th row, whose lower half the band covers, as it is drawn after the map.
  for (int32_t r = row0; r <= row0 + kViewRows && r < view.rows; ++r)
    for (int32_t c = col0; c < col0 + kViewCols && c < view.cols; ++c) {
      int v = view.cells[r][c];
      // Values past the sheet's 64 tiles have no picture, as in play.
      if (v > 0 && v < 64)
        host_->drawSprite(v, 4, c * 32 - scrollX, r * 32 - scrollY, tiles_, 32, 32, kNoTint);
    }
  // Marks: the start point, booths and creatures, with the map's own character.
  for (int i = 0; i < view.markCount; ++i) {
    int32_t r = view.markRow[i], c = view.markCol[i];
    if (r < row0 || r > row0 + kViewRows || c < col0 || c >= col0 + kViewCols) continue;
    drawFrame(c, r, kDimPiece, kNoTint);
    char label[2] = {level.at(r, c), '\0'};
    drawText(c * 32 - scrollX + 10, r * 32 - scrollY + 6, label, kNoTint);
  }
  // Negative when there is no cell to mark. The cursor's frame comes after it and wins on the same
  // cell.
  if (view.errorRow >= 0) drawFrame(view.errorCol, view.errorRow, kAmberPiece, kErrorTint);
  drawFrame(cursorCol, cursorRow, kAmberPiece, kNoTint);
  // The status band: the cursor cell, the palette, undo, the compiler's word.
  for (int32_t x = 0; x < kScreenWidth; x += 64)
    host_->drawSprite(kClothPiece, 16, x, kBandY, panel_, 64, 48, kNoTint);
  char line[200];
  char under = level.at(cursorRow, cursorCol);
  char paint = level.legend[palette];
  std::snprintf(line, sizeof line, "row %d col %d '%c'  paint '%c' %s  undo %d redo %d%s",
                cursorRow, cursorCol, under, paint, ruleName(level, paint), level.undoDepth,
                level.redoDepth, unsaved ? " *" : "");
  drawText(4, kBandY + 3, line, kText);
  // A message keeps the compiler's word off the line until a changed cell clears it.
  if (message[0] != '\0') {
    drawText(4, kBandY + 25, message, leaveArmed || !compiledSaved ? kWarn : kGood);
  } else if (view.errorCount > 0) {
    std::snprintf(line, sizeof line, "%d error%s: %s", view.errorCount,
                  view.errorCount == 1 ? "" : "s", view.firstError);
    drawText(4, kBandY + 25, line, kWarn);
  } else {
    drawText(4, kBandY + 25, "compiles: no errors", kGood);
  }
}

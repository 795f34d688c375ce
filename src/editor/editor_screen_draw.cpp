// The level editor's picture: the map as in play with its marks, the grid,
// the tool's frames, the palette panel, the minimap and the status band; and
// the questions of a new level. Plain shapes come from a white square in the
// settings panel's picture, tinted.
#include <cstdio>
#include <cstring>

#include "editor/editor_screen.h"
#include "editor/new_level.h"
#include "platform/screen_text.h"
#include "world/tile_rules.h"

namespace {

constexpr uint32_t kNoTint = 0xFFFFFFFF;
constexpr uint32_t kText = 0xFFC8D0E8;
constexpr uint32_t kDimText = 0xFF7A84A8;
constexpr uint32_t kWarn = 0xFFFF8A66;
constexpr uint32_t kGood = 0xFFA8F0A0;
constexpr uint32_t kAmber = 0xFFFFD84A;
constexpr uint32_t kErrorTint = 0xFFFF4040;
constexpr uint32_t kGridTint = 0x50FFFFFF;

// 2x2 pieces of the settings font's gauge segments (fill colour only).
constexpr int32_t kAmberPiece = 194 + 4 * 256, kDimPiece = 202 + 4 * 256;
// A 64x48 stretch of the settings panel's cloth, clear of its rims.
constexpr int32_t kClothPiece = 1 + 3 * 16;

int backdropStart(int scroll, int size) {
  int b = (scroll / 2) % size - size;
  while (b < scroll) b += size;
  return b - size - scroll;
}

// The minimap's colour for a compiled cell: what the player meets there.
uint32_t minimapColour(int world, int value) {
  if (value == 0) return 0;
  switch (cellTileCode(world, value, ProbeDown)) {
    case TileFree:
      return 0;
    case TileCoin:
    case TileHealth:
      return 0xFFFFE040;
    case TileExitDoor:
      return 0xFF40FF60;
    case TileLava:
    case TileSpikes:
    case TileHazard:
      return 0xFFFF4030;
    case TileClosedGate:
      return 0xFF50A0FF;
    case TileCheckpoint:
    case TileTransformer:
      return 0xFFFF80FF;
    case TileUpdraft:
    case TileUpdraftTop:
      return 0xFF80E0FF;
    default:
      return 0xFFB08860;
  }
}

// A creature's palette swatch: the lowest 32x32 cell of its first frame, as
// a cell of a grid of 32x32 cells: a tall creature is shown where it stands.
int32_t swatchCell(const CreatureLook& look) {
  return look.framesPerRow * (look.frameHeight / 32 - 1);
}

}  // namespace

void EditorScreen::drawText(int32_t x, int32_t y, const char* text, uint32_t colour) {
  drawScreenText(host_, font_, x, y, text, colour);
}

// A palette label, right of the swatch: one line in the middle of the row, or,
// when it is too long for the panel, two lines broken at the last space that
// fits, the second under the role's first word. The lines are 16 pixels
// apart so both stay in the row: only a descender right above a tall letter
// would touch it, and no label of the game's puts one there.
void EditorScreen::drawLabel(int32_t x, int32_t y, const char* label, uint32_t colour) {
  constexpr int32_t kChars = (kEditPaletteWidth - 48) / 11;
  int32_t length = static_cast<int32_t>(std::strlen(label));
  if (length <= kChars) return drawText(x, y + 6, label, colour);
  int32_t cut = kChars;
  for (int32_t i = kChars; i > 2; --i)
    if (label[i] == ' ') {
      cut = i;
      break;
    }
  char first[32];
  std::snprintf(first, sizeof first, "%.*s", static_cast<int>(cut), label);
  drawText(x, y - 2, first, colour);
  drawText(x + 22, y + 14, label + cut + (label[cut] == ' ' ? 1 : 0), colour);
}

void EditorScreen::drawPiece(int32_t x, int32_t y, int32_t w, int32_t h, int32_t piece,
                             uint32_t colour) {
  for (int32_t yy = 0; yy < h; yy += 2)
    for (int32_t xx = 0; xx < w; xx += 2)
      host_->drawSprite(piece, 256, x + xx, y + yy, font_, 2, 2, colour);
}

// A solid box of any size, drawn as the settings screen draws its boxes.
void EditorScreen::fillBox(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  fillScreenBox(host_, panel_, x, y, w, h, colour);
}

void EditorScreen::drawBox(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  fillBox(x, y, w, 2, colour);
  fillBox(x, y + h - 2, w, 2, colour);
  fillBox(x, y + 2, 2, h - 4, colour);
  fillBox(x + w - 2, y + 2, 2, h - 4, colour);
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
  if (asking) {
    drawAsk();
  } else {
    drawMap();
    if (showMinimap) drawMinimap();
    if (showPalette) drawPalette();
    drawBand();
    if (showHelp) drawHelp();
  }
  if (recoverAsked) drawRecoverAsk();
}

// The question a crash leaves, over the level as it was last saved.
void EditorScreen::drawRecoverAsk() {
  constexpr int32_t kX = 48, kY = 150, kW = 544, kH = 148;
  fillBox(kX, kY, kW, kH, 0xFF101828);
  drawBox(kX, kY, kW, kH, kAmber);
  drawText(kX + 16, kY + 14, "Recover unsaved changes?", kAmber);
  drawText(kX + 16, kY + 44, "The editor kept a copy of changes you had", kText);
  drawText(kX + 16, kY + 66, "not saved when it last closed.", kText);
  drawText(kX + 16, kY + 104, "Y, Enter or A: recover   N, Esc or B: no", kGood);
}

namespace {

// The help's rows: the keys, then what they do.
struct HelpRow {
  const char* keys;
  const char* does;
};
constexpr HelpRow kHelpRows[] = {
    {"Arrows", "move the cursor"},
    {"Space", "use the tool at the cursor"},
    {"Left button", "use the tool; drag paints a stroke"},
    {"Right button", "pick what is there; drag: scroll"},
    {"F3", "palette: every kind the world has"},
    {"Tab  PgUp PgDn", "next or previous palette entry"},
    {"B  F  V", "tools: paint, rectangle, move"},
    {"P", "pick the cell under the cursor"},
    {"Delete", "erase to empty"},
    {"U  Ctrl+Z", "undo a step (a whole stroke)"},
    {"R  Ctrl+Y", "redo a step"},
    {",  .", "tint a new beetle"},
    {"G  M", "grid, minimap"},
    {"Enter", "play it (Shift: from the cursor)"},
    {"F2  Ctrl+S", "save"},
    {"Escape", "leave"},
    {"F1  ?", "this help; any key puts it away"},
    {"Pad", "stick moves, A tool, X pick, Y undo"},
    {"Pad, Back held", "A save, X erase, Y redo, LB RB tool"},
};

}  // namespace

void EditorScreen::drawHelp() {
  constexpr int32_t kRow = 21, kX = 24, kY = 12, kW = 592;
  constexpr int32_t kRows = static_cast<int32_t>(sizeof kHelpRows / sizeof kHelpRows[0]);
  constexpr int32_t kH = 40 + kRows * kRow;
  fillBox(kX, kY, kW, kH, 0xFF101828);
  drawBox(kX, kY, kW, kH, kAmber);
  drawText(kX + 12, kY + 10, "Keys and tools", kAmber);
  for (int32_t i = 0; i < kRows; ++i) {
    int32_t y = kY + 36 + i * kRow;
    drawText(kX + 12, y, kHelpRows[i].keys, kAmber);
    drawText(kX + 180, y, kHelpRows[i].does, kText);
  }
}

void EditorScreen::drawMap() {
  int32_t cols = viewCols();
  int32_t width = cols * 32;
  if (backdropW_ > 0 && backdropH_ > 0)
    for (int sx = backdropStart(scrollX, backdropW_); sx < width; sx += backdropW_)
      for (int sy = backdropStart(scrollY, backdropH_); sy < kEditBandY; sy += backdropH_)
        host_->drawSprite(0, 1, sx, sy, backdrop_, backdropW_, backdropH_, kNoTint);
  int32_t row0 = scrollY / 32, col0 = scrollX / 32;
  for (int32_t r = row0; r <= row0 + kEditViewRows && r < view.rows; ++r)
    for (int32_t c = col0; c < col0 + cols && c < view.cols; ++c) {
      int v = view.cells[r][c];
      // Values past the sheet's 64 tiles have no picture, as in play.
      if (v > 0 && v < 64)
        host_->drawSprite(v, 4, c * 32 - scrollX, r * 32 - scrollY, tiles_, 32, 32, kNoTint);
    }
  if (showGrid) {
    for (int32_t c = 1; c < cols; ++c) fillBox(c * 32, 0, 1, kEditBandY, kGridTint);
    for (int32_t r = 1; r <= kEditViewRows; ++r) fillBox(0, r * 32, width, 1, kGridTint);
  }
  // Marks: the start point, booths and creatures, with the map's own character.
  for (int i = 0; i < view.markCount; ++i) {
    int32_t r = view.markRow[i], c = view.markCol[i];
    if (r < row0 || r > row0 + kEditViewRows || c < col0 || c >= col0 + cols) continue;
    int m = static_cast<unsigned char>(level.at(r, c)) & 127;
    if (markBooth_[m] >= 0) {
      // A closed booth: its right half at the mark, its left half beside it.
      host_->drawSprite(0, 7, c * 32 - scrollX, r * 32 - scrollY, markBooth_[m], 32, 64, kNoTint);
      host_->drawSprite(1, 7, c * 32 - 32 - scrollX, r * 32 - scrollY, markBooth_[m], 32, 64,
                        kNoTint);
    }
    // A creature's first frame where play puts it: the rival's reaches the cell below.
    const CreatureLook& look = markLook_[m];
    if (markPicture_[m] >= 0)
      host_->drawSprite(0, look.framesPerRow, c * 32 - scrollX, r * 32 - scrollY, markPicture_[m],
                        32, look.frameHeight, look.tint);
    drawFrame(c, r, kDimPiece, kNoTint);
    char label[2] = {level.at(r, c), '\0'};
    drawText(c * 32 - scrollX + 10, r * 32 - scrollY + 6, label, kNoTint);
  }
  if (view.errorRow >= 0) drawFrame(view.errorCol, view.errorRow, kAmberPiece, kErrorTint);
  for (int i = 0; i < view.overlapCount && i < kEditMaxOverlaps; ++i)
    drawFrame(view.overlapCol[i], view.overlapRow[i], kAmberPiece, kErrorTint);
  if (view.errorCount == 0 && view.warningRow >= 0)
    drawFrame(view.warningCol, view.warningRow, kAmberPiece, kAmber);
  if (anchorRow >= 0) {
    // The rectangle about to be filled, or the mark about to move.
    int32_t r0 = anchorRow < cursorRow ? anchorRow : cursorRow;
    int32_t c0 = anchorCol < cursorCol ? anchorCol : cursorCol;
    int32_t r1 = anchorRow + cursorRow - r0, c1 = anchorCol + cursorCol - c0;
    if (tool == ToolRect) {
      drawBox(c0 * 32 - scrollX, r0 * 32 - scrollY, (c1 - c0 + 1) * 32, (r1 - r0 + 1) * 32,
              0xC0FFD84A);
    } else {
      drawFrame(anchorCol, anchorRow, kAmberPiece, 0xFF60FF60);
    }
  }
  drawFrame(cursorCol, cursorRow, kAmberPiece, kNoTint);
}

bool EditorScreen::minimapBox(int32_t* x, int32_t* y, int32_t* w, int32_t* h, int32_t* step) const {
  if (!showMinimap || asking) return false;
  int32_t cols = level.columns(), rows = level.rows;
  // Only a level larger than the view needs one.
  if (cols <= viewCols() && rows <= kEditViewRows) return false;
  int32_t s = 1;
  while ((cols + s - 1) / s > 96 || (rows + s - 1) / s > 48) ++s;
  *step = s;
  *w = (cols + s - 1) / s * 2;
  *h = (rows + s - 1) / s * 2;
  *x = viewCols() * 32 - *w - 6;
  *y = 6;
  return true;
}

void EditorScreen::drawMinimap() {
  int32_t x = 0, y = 0, w = 0, h = 0, step = 1;
  if (!minimapBox(&x, &y, &w, &h, &step)) return;
  fillBox(x - 2, y - 2, w + 4, h + 4, 0xC0101828);
  for (int32_t r = 0; r * step < view.rows; ++r)
    for (int32_t c = 0; c * step < view.cols; ++c) {
      uint32_t colour = minimapColour(level.world, view.cells[r * step][c * step]);
      if (colour != 0) fillBox(x + c * 2, y + r * 2, 2, 2, colour);
    }
  for (int i = 0; i < view.markCount; ++i) {
    uint32_t colour = i == 0 && view.startRow >= 0 ? 0xFFFFFFFF : 0xFFFF60C0;
    fillBox(x + view.markCol[i] / step * 2, y + view.markRow[i] / step * 2, 2, 2, colour);
  }
  // The part of the level in view.
  int32_t vx = x + scrollX / 32 / step * 2, vy = y + scrollY / 32 / step * 2;
  int32_t vw = (viewCols() + step - 1) / step * 2, vh = (kEditViewRows + step - 1) / step * 2;
  drawBox(vx - 1, vy - 1, vw + 2, vh + 2, kAmber);
}

void EditorScreen::drawPalette() {
  int32_t x0 = kScreenWidth - kEditPaletteWidth;
  for (int32_t y = 0; y < kEditBandY; y += 48)
    for (int32_t x = x0; x < kScreenWidth; x += 64)
      host_->drawSprite(kClothPiece, 16, x, y, panel_, 64, 48, kNoTint);
  fillBox(x0, 0, 2, kEditBandY, 0xFF4A5680);
  drawText(x0 + 8, 2, "Palette  (F3)", kAmber);
  int32_t first = paletteFirst();
  for (int32_t row = first; row < paletteCount() && row < first + kEditPaletteRows; ++row) {
    int32_t i = paletteAt(row);
    int32_t y = kEditPaletteTop + (row - first) * kEditPaletteRow;
    if (i == palette) fillBox(x0 + 4, y, kEditPaletteWidth - 8, kEditPaletteRow - 2, kAmber);
    int32_t ix = x0 + 6, iy = y;
    char label[64], role[40];
    if (i >= level.legendCount) {
      // A kind no mark places yet, drawn as it will look; '+': painting it
      // makes its mark.
      int32_t n = i - level.legendCount;
      if (newKinds_[n].cell && newKinds_[n].kind > 0 && newKinds_[n].kind < 64) {
        host_->drawSprite(newKinds_[n].kind, 4, ix, iy, tiles_, 32, 32, kNoTint);
      } else if (newKinds_[n].booth && newPicture_[n] >= 0) {
        host_->drawSprite(1, 8, ix, iy, newPicture_[n], 32, 32, kNoTint);
      } else if (newPicture_[n] >= 0) {
        host_->drawSprite(swatchCell(newLook_[n]), newLook_[n].framesPerRow, ix, iy, newPicture_[n],
                          32, 32, newLook_[n].tint);
      } else {
        drawBox(ix, iy, 32, 32, 0x60FFFFFF);
      }
      std::snprintf(label, sizeof label, "+ %s", paletteRole(i, role, sizeof role) + 4);
      drawLabel(ix + 38, iy, label, i == palette ? kTextOnPlate : kText);
      continue;
    }
    int v = level.legendValue[i];
    int m = static_cast<unsigned char>(level.legend[i]) & 127;
    if (level.legendMark[i] && markBooth_[m] >= 0) {
      // The top of a closed booth's left half, with the sign of what it makes of you.
      host_->drawSprite(1, 8, ix, iy, markBooth_[m], 32, 32, kNoTint);
    } else if (level.legendMark[i] && markPicture_[m] >= 0) {
      // A creature as it will look, its tint by its kind (a tall one's lower cell).
      host_->drawSprite(swatchCell(markLook_[m]), markLook_[m].framesPerRow, ix, iy,
                        markPicture_[m], 32, 32, markLook_[m].tint);
    } else if (level.legendMark[i]) {
      // A mark: framed with its character, as on the map.
      drawPiece(ix, iy, 32, 2, kDimPiece, kNoTint);
      drawPiece(ix, iy + 30, 32, 2, kDimPiece, kNoTint);
      drawPiece(ix, iy + 2, 2, 28, kDimPiece, kNoTint);
      drawPiece(ix + 30, iy + 2, 2, 28, kDimPiece, kNoTint);
      char c[2] = {level.legend[i], '\0'};
      drawText(ix + 10, iy + 6, c, kNoTint);
    } else if (v > 0 && v < 64) {
      host_->drawSprite(v, 4, ix, iy, tiles_, 32, 32, kNoTint);
    } else {
      drawBox(ix, iy, 32, 32, 0x60FFFFFF);  // empty
    }
    std::snprintf(label, sizeof label, "%c %s", level.legend[i], paletteRole(i, role, sizeof role));
    drawLabel(ix + 38, iy, label, i == palette ? kTextOnPlate : kText);
  }
}

void EditorScreen::drawBand() {
  for (int32_t x = 0; x < kScreenWidth; x += 64)
    host_->drawSprite(kClothPiece, 16, x, kEditBandY, panel_, 64, 48, kNoTint);
  char line[200];
  char under = level.at(cursorRow, cursorCol);
  char role[40];
  // A mark is named by what it places ("walker 180") and a new kind without
  // "new " (its '+' says so), as on the palette, so the line keeps to the
  // screen's width.
  const char* named = paletteRole(palette, role, sizeof role);
  if (palette >= level.legendCount) named += 4;
  std::snprintf(line, sizeof line, "%d,%d '%c'  %s '%c' %s  undo %d redo %d%s", cursorRow,
                cursorCol, under, toolName(tool), paletteChar(), named, level.undoSteps(),
                level.redoSteps(), unsaved ? " *" : "");
  drawText(4, kEditBandY + 3, line, kText);
  if (message[0] != '\0') {
    drawText(4, kEditBandY + 25, message, messageWarn ? kWarn : kGood);
  } else if (view.errorCount > 0) {
    // With its cell framed in red, the source's line and column add nothing here.
    const char* words = view.firstError;
    if (view.errorRow >= 0 && std::strstr(words, ": ") != nullptr)
      words = std::strstr(words, ": ") + 2;
    std::snprintf(line, sizeof line, "%d error%s: %s", view.errorCount,
                  view.errorCount == 1 ? "" : "s", words);
    drawText(4, kEditBandY + 25, line, kWarn);
  } else if (view.warningCount > 0) {
    std::snprintf(line, sizeof line, "warning: %s", view.firstWarning);
    drawText(4, kEditBandY + 25, line, kAmber);
  } else {
    drawText(4, kEditBandY + 25, "compiles: Enter plays it, F2 saves, F1 or ? help", kGood);
  }
}

void EditorScreen::drawAsk() {
  for (int32_t y = 0; y < 480; y += 48)
    for (int32_t x = 0; x < kScreenWidth; x += 64)
      host_->drawSprite(kClothPiece, 16, x, y, panel_, 64, 48, kNoTint);
  drawText(64, 40, "A new level", kAmber);
  std::string shown = path.size() > 50 ? "..." + path.substr(path.size() - 47) : path;
  drawText(64, 66, shown.c_str(), kDimText);
  char value[64];
  const char* names[4] = {"World", "Width", "Height", "Make it"};
  for (int32_t i = 0; i < 4; ++i) {
    int32_t y = 120 + i * 40;
    if (i == askItem) fillBox(56, y - 6, 528, 32, kAmber);
    uint32_t colour = i == askItem ? kTextOnPlate : kText;
    drawText(72, y, names[i], colour);
    value[0] = '\0';
    if (i == 0)
      std::snprintf(value, sizeof value, askWorldFixed ? "%s" : "< %s >", worldInfo(askWorld).name);
    if (i == 1)
      std::snprintf(value, sizeof value, "< %d >  columns, %d..%d", askCols, kNewLevelMinCols,
                    kNewLevelMaxCols);
    if (i == 2)
      std::snprintf(value, sizeof value, "< %d >  rows, %d..%d", askRows, kNewLevelMinRows,
                    kNewLevelMaxRows);
    drawText(200, y, value, colour);
  }
  drawText(64, 320, "Up/Down: row   Left/Right: change", kText);
  drawText(64, 344, "Page Up/Down: ten at a time", kText);
  drawText(64, 368, "Enter or Space: make it   Escape: leave", kText);
  drawText(64, 410, "It starts with a floor, the start and a door.", kDimText);
}

// The level editor's screen (mirewade --edit FILE.txt): the world drawn as in
// play from the compiled text, a cursor, the marks of the start point, booths
// and creatures, a palette panel, a minimap and a status band; driven by the
// physical keys and the mouse, so input scripts drive it headless with
// KEY:name and pointer tokens. The model (src/editor) knows nothing of
// drawing or keys. Play-testing is the shell's: the screen only asks for it.
#pragma once
#include <cstdint>
#include <string>

#include "automation/automation.h"
#include "editor/level_check.h"
#include "editor/level_text.h"
#include "platform/input_state.h"
#include "platform/renderer.h"

class System;

// The editor's own keys, read from the physical keyboard.
enum EditorKey : int32_t {
  EditLeft,
  EditRight,
  EditUp,
  EditDown,
  EditPrevChar,
  EditNextChar,
  EditPrevTint,  // a new walker's tint: the kind value before or after
  EditNextTint,
  EditPaint,
  EditErase,
  EditUndo,
  EditRedo,
  EditPick,
  EditSave,
  EditLeave,
  EditPlay,
  EditToolPaint,
  EditToolRect,
  EditToolMove,
  EditGrid,
  EditMinimap,
  EditPalette,
  EditHelp,
  EditYes,  // Y and N: the answer to the recovery question
  EditNo,
  kEditorKeys
};

// How a creature kind looks as it is placed: its picture loaded at the size
// the game loads it, its first frame (32 wide, `frameHeight` tall, cut from a
// grid `framesPerRow` frames wide, as play draws it), its tint. False for
// kinds play never draws from a picture of their own.
struct CreatureLook {
  int32_t picture = 0, width = 0, height = 0;
  int32_t frameHeight = 32, framesPerRow = 4;
  uint32_t tint = 0xFFFFFFFF;
};
bool creatureLook(int32_t kind, CreatureLook* look);

// The screen's layout, shared by its drawing and its mouse: the map above a
// status band, the palette panel down the right side when it is open.
constexpr int32_t kEditViewRows = 13;  // whole rows above the status band
constexpr int32_t kEditBandY = 432;
constexpr int32_t kEditPaletteWidth = 224;
constexpr int32_t kEditPaletteTop = 24, kEditPaletteRow = 34;
constexpr int32_t kEditPaletteRows = (kEditBandY - kEditPaletteTop) / kEditPaletteRow;

// Unsaved changes are copied aside this long after the first of them (two
// minutes of the editor's 30 ms passes), so a crash loses at most that much.
constexpr int32_t kRecoveryPasses = 4000;
// The copy's name: the source's with this added ("dirt.txt.recover").
constexpr const char kRecoverySuffix[] = ".recover";

// What the left button and Space do on the map.
enum EditorTool : int32_t { ToolPaint, ToolRect, ToolMove, kEditorTools };
const char* toolName(int32_t tool);

class EditorScreen {
 public:
  LevelText level;
  CompiledView view;
  std::string path;
  int32_t cursorRow = 0, cursorCol = 0;
  int32_t scrollX = 0, scrollY = 0;  // level pixels, whole cells
  int32_t palette = 0;               // index into the legend
  int32_t tool = ToolPaint;
  int32_t anchorRow = -1, anchorCol = -1;  // a rectangle's first corner, a grabbed mark
  int32_t showGrid = 0, showMinimap = 1, showPalette = 0;
  int32_t showHelp = 0;  // the keys and tools over the map (F1 or ?)
  int32_t unsaved = 0;
  int32_t leaveArmed = 0;      // Escape pressed once with unsaved changes
  int32_t saves = 0;           // saves that wrote the source
  int32_t compiledSaved = 0;   // the last save wrote the compiled files too
  DiskStamp onDisk;            // the source as opened or last saved
  int32_t overwriteArmed = 0;  // F2 found it changed on disk: the next F2 overwrites
  // Enter on a level that compiles: the shell starts play; 2: Shift+Enter,
  // from the cursor cell.
  int32_t playRequested = 0;
  int32_t playing = 0;    // set by the shell while the level is played
  int32_t playTests = 0;  // play-tests started
  char message[96] = {};
  int32_t messageWarn = 0;  // the message is a warning (drawn in red)
  EditorTrace trace;
  // A recovery copy newer than the source was found as it opened: the
  // screen asks whether to take it before anything else.
  int32_t recoverAsked = 0;
  int32_t recoveryWrites = 0;  // recovery copies written

  // A file that does not exist yet: the new level's world and size, asked
  // on the screen unless both were given (--world NAME, --size WxH).
  int32_t asking = 0;
  int32_t askItem = 0;  // world, width, height, create
  int32_t askWorld = 0, askCols = 100, askRows = 15;
  int32_t askWorldFixed = 0;  // opened for one world's file: its world is not asked

  // Opened from the settings screen over the game: leaving hands the pass
  // back (left is set) instead of ending the run.
  int32_t inGame = 0;
  int32_t left = 0;

  // Reads and splits the source, or prepares a new one when the file does
  // not exist; false with a message naming the file. `world` (a world's
  // name, or "") and `cols`/`rows` (0: not given) describe a new level.
  bool open(const char* file, const char* world, int32_t cols, int32_t rows, std::string* error);
  // A level not yet saved at `file`, begun from another source's text (a
  // shipped world's); false with a message naming `seedName`.
  bool openCopy(const char* file, const std::string& seed, const char* seedName,
                std::string* error);
  // The pictures and the first compile, once the renderer is up.
  void start(RenderHost* host, InputSource* input, System* system);
  void runPass();
  // Back from a play-test, or one that could not start (`why` then begins
  // "Cannot" or "Not", a warning): the editor as it was; keys still down wait.
  void resume(const char* why);

  // One pass of keys: `down` says which editor keys are held now.
  void handle(const bool down[kEditorKeys]);
  void handlePointer(const RawInput& raw);
  void draw();
  int32_t viewCols() const;  // whole columns of the map in view
  // The panel's first row; it moves only to keep the chosen entry in view.
  int32_t paletteFirst() const;
  // The palette entry shown at a row of the panel (-1 past the last): a kind
  // painted for the first time keeps its row, its legend line made or not.
  int32_t paletteAt(int32_t row) const;
  int32_t paletteRowOf(int32_t entry) const;
  // The palette: the legend, then the booth and creature kinds no mark places yet.
  int32_t paletteCount() const { return level.legendCount + newKindCount_; }

 private:
  void readKeys(const RawInput& raw, bool down[kEditorKeys]);
  void readPad(const RawInput& raw, bool down[kEditorKeys]);
  int32_t padToolKey_ = -1;  // the tool key Back and a shoulder hold down
  void act(int32_t key);
  void useTool(int32_t row, int32_t col, bool press);
  void finishTool(int32_t row, int32_t col);
  void paintLine(int32_t row0, int32_t col0, int32_t row1, int32_t col1);
  void fillRect(int32_t row0, int32_t col0, int32_t row1, int32_t col1);
  bool moveMark(int32_t fromRow, int32_t fromCol, int32_t row, int32_t col);
  void edited();
  void moveCursor(int32_t dRow, int32_t dCol);
  void setScroll(int32_t x, int32_t y);
  void centreOn(int32_t row, int32_t col);
  void recompile();
  void fillTrace();
  void handleAsk(const bool pressed[kEditorKeys]);
  std::string recoveryPath() const { return path + kRecoverySuffix; }
  void offerRecovery();  // as it opens: asks when a crash left a newer copy
  void answerRecovery(int32_t key);
  bool takeRecovery(std::string* error);
  bool writeRecovery(std::string* why);
  void dropRecovery();
  void drawRecoverAsk();
  int32_t passes_ = 0;         // the editor's own passes, its clock
  int32_t recoveryDue_ = -1;   // the pass a recovery copy is written at, -1 none
  void leave();  // Escape at the last: the run ends, or the game behind comes back
  void createLevel();
  void noteOnDisk();  // the source as it is on disk now is the one being edited
  void save();
  void drawAsk();
  void drawMap();
  void drawPalette();
  void drawMinimap();
  void drawBand();
  void drawHelp();
  void drawText(int32_t x, int32_t y, const char* text, uint32_t colour);
  void drawLabel(int32_t x, int32_t y, const char* label, uint32_t colour);
  void drawPiece(int32_t x, int32_t y, int32_t w, int32_t h, int32_t piece, uint32_t colour);
  void drawBox(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
  void drawFrame(int32_t col, int32_t row, int32_t piece, uint32_t colour);
  void fillBox(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
  bool overPalette(int32_t x, int32_t y) const;
  bool minimapBox(int32_t* x, int32_t* y, int32_t* w, int32_t* h, int32_t* step) const;

  RenderHost* host_ = nullptr;
  InputSource* input_ = nullptr;
  System* system_ = nullptr;
  TextureSlot tiles_ = -1, backdrop_ = -1, font_ = -1, panel_ = -1;
  int32_t backdropW_ = 0, backdropH_ = 0;
  int32_t held_[kEditorKeys] = {};
  int32_t shiftDown_ = 0;
  // The mouse: buttons at the last pass, and a right-button drag of the view.
  uint32_t buttons_ = 0;
  int32_t dragX_ = 0, dragY_ = 0, dragScrollX_ = 0, dragScrollY_ = 0, dragging_ = -1;
  int32_t strokeRow_ = -1, strokeCol_ = -1;  // the cell the left button is on
  // Each mark character's creature picture (a texture slot, -1 none) and
  // look, found again at every compile.
  TextureSlot markPicture_[128] = {};
  CreatureLook markLook_[128];
  TextureSlot markBooth_[128] = {};  // each booth mark's picture, -1 none
  void findMarkPictures();
  // The character the tools paint with; a new kind's mark is made first, in
  // the open undo group. '\0' when no character is free for it.
  char brush();
  // The palette entry's character ('+' for a new kind) and what it places.
  char paletteChar() const;
  const char* paletteRole(int32_t entry, char* out, int32_t size) const;
  NewKind newKinds_[kEditNewKinds];
  int32_t newKindCount_ = 0;
  TextureSlot newPicture_[kEditNewKinds] = {};
  CreatureLook newLook_[kEditNewKinds];
  // A tint chosen with `,` and `.` on a new walker: the entry that offered
  // `walkerFrom_` offers `walkerPick_` instead until it is placed (-1: none).
  int16_t walkerPick_ = -1, walkerFrom_ = -1;
  void stepWalkerTint(int32_t step);
  void applyWalkerPick();
  void findNewPictures();
  char paletteRole_[40] = {};  // the trace's rule for a new kind
  // The panel's order: legend entries, then every kind the world offers in
  // its own order, those first painted here among them.
  static constexpr int32_t kPaletteMax = kEditLegendSize + kEditNewKinds;
  int16_t paletteRows_[kPaletteMax] = {};
  int16_t sessionRank_[128] = {};  // 1 + a kind's order, for marks made here
  mutable int32_t paletteTop_ = 0;
  void orderPalette();
};

// The level editor's screen (mirewade --edit FILE.txt): the world drawn as in
// play from the compiled text, a cursor, the marks of the start point, booths
// and creatures, and a status line; driven by the physical keys, so input
// scripts drive it headless with KEY:name tokens. The model (src/editor)
// knows nothing of drawing or keys.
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
  EditPaint,
  EditErase,
  EditUndo,
  EditRedo,
  EditPick,
  EditSave,
  EditLeave,
  kEditorKeys
};

class EditorScreen {
 public:
  LevelText level;
  CompiledView view;
  std::string path;
  int32_t cursorRow = 0, cursorCol = 0;
  int32_t scrollX = 0, scrollY = 0;  // level pixels, whole cells
  int32_t palette = 0;               // index into the legend
  int32_t unsaved = 0;
  int32_t leaveArmed = 0;     // Escape pressed once with unsaved changes
  int32_t saves = 0;          // saves that wrote the source
  int32_t compiledSaved = 0;  // the last save wrote the compiled files too
  char message[96] = {};
  EditorTrace trace;

  // Reads and splits the source; false with a message naming the file.
  bool open(const char* file, std::string* error);
  // The pictures and the first compile, once the renderer is up.
  void start(RenderHost* host, InputSource* input, System* system);
  void runPass();

  // One pass of keys: `down` says which editor keys are held now.
  void handle(const bool down[kEditorKeys]);
  void draw();

 private:
  void readKeys(bool down[kEditorKeys]);
  void act(int32_t key);
  void moveCursor(int32_t dRow, int32_t dCol);
  void recompile();
  void fillTrace();
  void drawText(int32_t x, int32_t y, const char* text, uint32_t colour);
  void drawPiece(int32_t x, int32_t y, int32_t w, int32_t h, int32_t piece, uint32_t colour);
  void drawFrame(int32_t col, int32_t row, int32_t piece, uint32_t colour);

  RenderHost* host_ = nullptr;
  InputSource* input_ = nullptr;
  System* system_ = nullptr;
  TextureSlot tiles_ = -1, backdrop_ = -1, font_ = -1, panel_ = -1;
  int32_t backdropW_ = 0, backdropH_ = 0;
  int32_t held_[kEditorKeys] = {};
};

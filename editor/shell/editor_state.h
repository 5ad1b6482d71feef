// EditorState: the editor's one state record, made by the start-up and reached by the
// window procedures through Editor(). Code below the shell takes what it needs as
// parameters.
#pragma once

#include <cstdint>

#include "document/document.h"
#include "framework/file_choice.h"
#include "framework/message_dialogs.h"
#include "editor/shell/settings.h"
#include "plat/kernel.h"
#include "plat/user.h"
#include "tools/tools.h"
#include "view/canvas_paint.h"
#include "view/view_state.h"

namespace editor {

constexpr int kFontNameChars = 254;

struct EditorWindows {
  plat::HWND main, toolBar, statusBar, horzRuler, vertRuler, rulerCorner, horzScroll, vertScroll,
      scrollerCorner, canvas;
};

struct EditorState {
  EditorWindows windows;
  plat::HACCEL accelerators;
  int16_t engine = 0;  // the one engine context
  char currentFont[kFontNameChars + 1] = {};
  char programDirectory[plat::MAX_PATH] = {};  // ends with a separator
  bool splashDone = false;
  bool firstPaint = false;
  MessageText message;
  bool printing = false;
  bool endSessionOwed = false;  // the session ended while a print job ran
  bool epsOutput = false;  // while a Plexa export runs: images are made on the screen's context
  Settings settings;
  ViewState view;
  ToolState tools;
  ReachCache reach;  // what the canvas paint knows of each object's extent
  DocumentState doc;
  char fileName[kFileNameChars + 1] = {};  // the document's file; empty when unnamed
  plat::HGLOBAL block;  // the memory the record lives in
};

// The state while the editor runs; null before the start-up made it and after the
// shut-down freed it.
EditorState* EditorPointer();
EditorState& Editor();
void SetEditorPointer(EditorState* state);

}  // namespace editor

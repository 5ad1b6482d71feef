/*
 * Runs two dialogs over colour-list files: an editor, and a selector that picks one colour. Both
 * share a ColorListEditor, stored as a window property, which holds the open file and the record
 * on show. The editor writes each change straight into a temporary copy, and only OK carries that
 * copy back to the user's file, so Cancel discards everything by deleting the copy. The selector
 * opens the user's list itself, read only, and remembers its path in the settings file. A failure
 * on the open file ends either dialog as cancelled.
 */
#include "editor/interchange/color_list_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/interchange/color_list.h"
#include "framework/color_chooser.h"
#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "framework/file_choice.h"
#include "framework/message_dialogs.h"
#include "framework/value_dialogs.h"
#include "plat/gdi.h"
#include "plat/lz.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/strings.h"

namespace editor {

namespace {

using namespace plat;
namespace res = resources;
namespace ids = resources::color_list;

constexpr const char* kListProp = "GyColorList";
constexpr const char* kIniSection = "ColorFile";
constexpr const char* kIniKey = "DefaultColorFile";
constexpr const char* kNoList = "?";
constexpr char kListFilter[] = "Colors(*.clr)\0*.clr\0";
constexpr int kNameLimit = 30;

// The working record of both dialogs.
struct ColorListEditor {
  int16_t ctx = 0;
  HWND bar{};
  // The temporary copy in the editor, but the user's own list in the selector.
  std::string workFile;
  // HFILE_ERROR means no list is open; OpenedList and ColorSampleProc both test for it.
  HFILE file = HFILE_ERROR;
  int32_t count = 0;
  // Runs from 1 to count, since record 0 is the header.
  int32_t current = 1;
  // The record at current as held in memory; the name field and the sample are drawn from it.
  ColorListRecord record;
  std::string listFile;  // the user's list behind the working copy; empty for a new list
};

void CloseList(ColorListEditor& e) {
  // May be called repeatedly: resetting the handle keeps RunDialog from closing again what
  // OpenList has already closed.
  if (e.file != HFILE_ERROR) _lclose(e.file);
  e.file = HFILE_ERROR;
}

// Failures of the working file end the dialog as if cancelled.
bool Failed(HWND dialog) {
  // Returns false in every case, so a caller can report the failure and leave in one statement.
  MessageBeep(0);
  EndDialog(dialog, IDCANCEL);
  return false;
}

void RepaintSample(HWND dialog) {
  const HWND sample = GetDlgItem(dialog, ids::kSample);
  // UpdateWindow paints at once through ColorSampleProc, which reads the record by way of the
  // dialog's property, so the record must already hold the new colour.
  InvalidateRect(sample, nullptr, TRUE);
  UpdateWindow(sample);
}

void ShowTitle(HWND dialog, const std::string& title) {
  SetWindowText(dialog, title.c_str());
  SetDlgItemText(dialog, ids::kTitle, title.c_str());
}

void ShowRecord(HWND dialog, const ColorListEditor& e) {
  SetDlgItemText(dialog, ids::kName, e.record.name.c_str());
  // The bar's range has to cover the position by now, which is why callers run FollowCount first
  // whenever the count changes.
  SetScrollPos(e.bar, SB_CTL, e.current, TRUE);
  RepaintSample(dialog);
}

void FollowCount(ColorListEditor& e) { SetScrollRange(e.bar, SB_CTL, 1, e.count, FALSE); }

bool ReadCurrent(HWND dialog, ColorListEditor& e) {
  if (!ReadListRecord(e.file, e.current, e.record)) return Failed(dialog);
  ShowRecord(dialog, e);
  return true;
}

// Opens the working file and shows its first colour; false when it is no colour list.
bool OpenList(HWND dialog, ColorListEditor& e, int mode) {
  // The selector comes here with a list still open when the user loads another one.
  CloseList(e);
  e.file = _lopen(e.workFile.c_str(), mode);
  if (e.file == HFILE_ERROR) return Failed(dialog);
  e.count = CheckColorList(e.file);
  ColorListRecord header;
  if (e.count == 0 || !ReadListRecord(e.file, 0, header)) {
    // With the handle closed, OpenedList returns null for messages that still arrive before the
    // dialog is gone.
    CloseList(e);
    return Failed(dialog);
  }
  ShowTitle(dialog, header.name);
  e.current = 1;
  e.bar = GetDlgItem(dialog, ids::kBar);
  FollowCount(e);
  return ReadCurrent(dialog, e);
}

// The dialog's working record while its list is open: WM_INITDIALOG keeps the record
// and opens the list (null then, as for a list that could not be opened).
ColorListEditor* OpenedList(HWND dialog, UINT message, LPARAM lParam, int mode) {
  if (message == WM_INITDIALOG) {
    // The property goes in before the list is opened, because showing the first record can already
    // paint the sample, which looks it up.
    SetProp(dialog, kListProp, reinterpret_cast<void*>(lParam));
    OpenList(dialog, *reinterpret_cast<ColorListEditor*>(lParam), mode);
    return nullptr;
  }
  // Null also for messages that come before WM_INITDIALOG, when the property does not exist yet.
  auto* e = static_cast<ColorListEditor*>(GetProp(dialog, kListProp));
  return e && e->file != HFILE_ERROR ? e : nullptr;
}

// The name field becomes the current record's name, written back at once.
bool CommitName(HWND dialog, ColorListEditor& e) {
  // Room for 31 characters, although typing stops at 30: the edit limit does not shorten a name
  // set by the program, so a stored 31-character name comes back whole.
  char name[kColorNameChars + 2] = {};
  GetDlgItemText(dialog, ids::kName, name, sizeof name);
  e.record.name.assign(name, std::min(std::strlen(name), kColorNameChars));
  return WriteListRecord(e.file, e.current, e.record) || Failed(dialog);
}

void Scroll(HWND dialog, ColorListEditor& e, WPARAM wParam) {
  const int32_t next = StepListIndex(e.current, e.count, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
  // Nothing is read again at either end of the list or when the thumb has not left the current
  // colour.
  if (next == e.current) return;
  e.current = next;
  ReadCurrent(dialog, e);
}

bool Confirmed(HWND dialog, UINT text) {
  MessageText message;
  SetMessageText(message, EditorString(text).c_str());
  return Confirm(dialog, message) == IDYES;
}

void DeleteColor(HWND dialog, ColorListEditor& e) {
  if (!Confirmed(dialog, res::kDeleteColor)) return;
  // A list without colours would fail CheckColorList, so deleting the only colour deletes the list
  // itself. The dialog then ends as cancelled, which keeps EditWorkFile from copying the working
  // file back. A new list has no file yet, hence the test for an empty path.
  if (e.count == 1) {
    if (!Confirmed(dialog, res::kDeleteOnlyColor)) return;
    OFSTRUCT info;
    if (!e.listFile.empty() && OpenFile(e.listFile.c_str(), &info, OF_DELETE) == HFILE_ERROR) MessageBeep(0);
    EndDialog(dialog, IDCANCEL);
    return;
  }
  if (!DeleteListRecord(e.file, e.count, e.current)) return void(Failed(dialog));
  // DeleteListRecord above needed the old count; it drops only now. Deleting colour 5 of 5 moves
  // to colour 4, while deleting colour 2 of 5 stays at 2 and shows the former third.
  e.current = std::min(e.current, --e.count);
  FollowCount(e);
  ReadCurrent(dialog, e);
}

void ModifyColor(HWND dialog, ColorListEditor& e) {
  // A colour whose model or range is out of bounds is refused with a beep before the chooser sees
  // it.
  if (!IsUsableListColor(e.record.color)) return MessageBeep(0);
  if (ChooseColor(dialog, &e.record.color, PickListColor, e.ctx) != 1) return;
  if (!WriteListRecord(e.file, e.current, e.record)) return void(Failed(dialog));
  RepaintSample(dialog);
}

// A list stays within what its scroll bar reaches.
void NewColor(HWND dialog, ColorListEditor& e) {
  if (e.count >= kMostListColors) return MessageBeep(0);
  const ColorStruct& was = e.record.color;
  // Keeps the current colour's model and range with zero components, which shows as black in gray
  // or RGB but as white in CMYK. The reference into e.record is read here, before that record is
  // replaced below.
  const ColorListRecord added{EditorString(res::kEnterColorName), ColorStruct{0, 0, 0, 0, was.model, was.range}};
  const HCURSOR cursor = SetCursor(LoadCursor(HINSTANCE{}, IDC_WAIT));
  const bool inserted = InsertListRecord(e.file, e.count, e.current, added);
  SetCursor(cursor);
  if (!inserted) return void(Failed(dialog));
  // The new colour sits right behind the old current one: at 2 of 5, it becomes 3 of 6. Count and
  // position change only after the file has taken the record.
  ++e.count;
  ++e.current;
  e.record = added;
  FollowCount(e);
  ShowRecord(dialog, e);
}

// The caption's double-click: the title through EDIT32STRING.
void EditTitle(HWND dialog, ColorListEditor& e) {
  ColorListRecord header;
  if (!ReadListRecord(e.file, 0, header)) return void(Failed(dialog));
  // A counted string: the length byte and up to 31 characters. The title read from the file fits
  // because DecodeColorRecord cuts names at 31.
  uint8_t text[kColorNameChars + 1] = {};
  text[0] = static_cast<uint8_t>(header.name.size());
  std::memcpy(text + 1, header.name.data(), header.name.size());
  const std::string caption = EditorString(res::kEditColorTitle);
  uint8_t title[kColorNameChars + 1] = {};
  title[0] = static_cast<uint8_t>(std::min(caption.size(), kColorNameChars));
  std::memcpy(title + 1, caption.data(), title[0]);
  EditStringParams params{text, sizeof text, title, sizeof title};
  if (RunEditString(dialog, params) != IDOK) return;
  header.name.assign(reinterpret_cast<const char*>(text + 1), std::min<size_t>(text[0], kColorNameChars));
  // An empty title must not be stored, since IsColorListHeader would then reject the list the next
  // time it is opened.
  if (header.name.empty()) header.name = EditorString(res::kUnnamedColorList);
  if (!WriteListRecord(e.file, 0, header)) return void(Failed(dialog));
  ShowTitle(dialog, header.name);
}

void EditorCommand(HWND dialog, ColorListEditor& e, WORD id) {
  // Lets through only the commands handled below. The name field sends WM_COMMAND as well, even
  // when ShowRecord fills it, and without this test those notifications would fall into the
  // default case and add colours.
  if (id != IDOK && id != IDCANCEL && id != ids::kDelete && id != ids::kModify && id != ids::kNew) return;
  if (id == IDCANCEL) return void(EndDialog(dialog, IDCANCEL));
  // The typed name is saved before any of the remaining commands, because deleting or adding
  // replaces the record in memory and OK closes the dialog.
  if (!CommitName(dialog, e)) return;
  switch (id) {
    case IDOK: EndDialog(dialog, IDOK); return;
    case ids::kDelete: DeleteColor(dialog, e); return;
    case ids::kModify: ModifyColor(dialog, e); return;
    default: NewColor(dialog, e); return;
  }
}

BOOL EditorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SendDlgItemMessage(dialog, ids::kName, EM_LIMITTEXT, kNameLimit, 0);
  ColorListEditor* open = OpenedList(dialog, message, lParam, OF_READWRITE);
  // WM_INITDIALOG always ends here with TRUE, which lets the system set the initial focus, even if
  // opening the list failed.
  if (!open) return message == WM_INITDIALOG;
  ColorListEditor& e = *open;
  switch (message) {
    case WM_HSCROLL:
      // The name is committed first, because scrolling reads another record over the one in
      // memory.
      if (CommitName(dialog, e)) Scroll(dialog, e, wParam);
      return TRUE;
    case WM_COMMAND: EditorCommand(dialog, e, LOWORD(wParam)); return TRUE;
    case WM_NCLBUTTONDBLCLK:
      if (wParam != HTCAPTION || !CommitName(dialog, e)) return TRUE;
      EditTitle(dialog, e);
      return TRUE;
    default: return FALSE;
  }
}

// ---- The selector ------------------------------------------------------------------

std::string RememberedList() {
  char path[kFileNameChars + 1] = {};
  // Without a stored path this yields "?", which callers compare with kNoList.
  GetPrivateProfileString(kIniSection, kIniKey, kNoList, path, sizeof path, kSettingsFile);
  return path;
}

void RememberList(const std::string& path) { WritePrivateProfileString(kIniSection, kIniKey, path.c_str(), kSettingsFile); }

bool IsColorListFile(const std::string& path) {
  const HFILE file = _lopen(path.c_str(), OF_READ);
  if (file == HFILE_ERROR) return false;
  const bool valid = CheckColorList(file) > 0;
  _lclose(file);
  return valid;
}

bool AskListFile(HWND owner, const std::string& current, std::string& chosen) {
  FileChoice choice;
  // The "?" marker is not a path, so the file dialog is given an empty name instead.
  PrepareFileChoice(choice, current == kNoList ? "" : current.c_str(), kListFilter, "clr");
  if (!ChooseOpenFile(choice, owner, res::kLoadColorTitle)) return false;
  chosen = choice.fileName;
  return true;
}

void LoadOtherList(HWND dialog, ColorListEditor& e) {
  std::string chosen;
  if (!AskListFile(dialog, e.workFile, chosen)) return;
  e.workFile = chosen;
  // Only a list that opens and passes the check is remembered. One that does not ends the
  // selector, as the previous list is already closed.
  if (OpenList(dialog, e, OF_READ)) RememberList(e.workFile);
}

void Pick(HWND dialog, const ColorListEditor& e) {
  if (!IsUsableListColor(e.record.color)) return MessageBeep(0);
  // The chosen colour stays in e.record, where PickListColor reads it after the dialog has closed.
  RememberList(e.workFile);
  EndDialog(dialog, IDOK);
}

BOOL SelectorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  ColorListEditor* open = OpenedList(dialog, message, lParam, OF_READ);
  if (!open) return message == WM_INITDIALOG;
  ColorListEditor& e = *open;
  switch (message) {
    case WM_HSCROLL: Scroll(dialog, e, wParam); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: Pick(dialog, e); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case ids::kLoadList: LoadOtherList(dialog, e); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

// ---- The working copy --------------------------------------------------------------

int RunDialog(HWND owner, const char* name, DLGPROC proc, ColorListEditor& e) {
  const HINSTANCE module = EditorModule();
  // The sample's window class has to exist before the dialog creates its controls.
  RegisterSampleClass(res::kColorSampleClassName, ColorSampleProc, HBRUSH{GetStockObject(LTGRAY_BRUSH)});
  const DialogGuard guard;
  const int result = DialogBoxParam(module, name, owner, proc, reinterpret_cast<LPARAM>(&e));
  // Closed before returning, because the callers next copy or delete the working file by name. A
  // dialog that could not be created returns something other than IDOK and so counts as cancelled.
  CloseList(e);
  return result;
}

// A new temporary file "gyp….tmp": its path, or "" when none could be made.
std::string MakeWorkFile() {
  char path[MAX_PATH] = {};
  // Asking with number 0 also creates the file, so whoever receives a path must end with
  // RemoveWorkFile.
  return GetTempFileName(0, "gyp", 0, path, sizeof path) ? path : "";
}

// Copies source into destination through the expander: a compressed file arrives expanded.
bool CopyExpanded(const std::string& source, HFILE destination) {
  OFSTRUCT info;
  const HFILE in = LZOpenFile(source.c_str(), &info, OF_READ);
  if (in == HFILE_ERROR) return false;
  const LONG copied = LZCopy(in, destination);
  LZClose(in);
  // LZCopy returns the number of bytes written, or a negative code on failure.
  return copied >= 0;
}

bool CopyToWorkFile(const std::string& source, const std::string& workFile) {
  OFSTRUCT info;
  const HFILE out = LZOpenFile(workFile.c_str(), &info, OF_CREATE);
  if (out == HFILE_ERROR) return false;
  const bool copied = CopyExpanded(source, out);
  // The close comes first in the condition so that it also happens after a failed copy; a failed
  // close counts as a failed copy.
  return _lclose(out) == 0 && copied;
}

void RemoveWorkFile(const std::string& workFile) {
  OFSTRUCT info;
  if (OpenFile(workFile.c_str(), &info, OF_DELETE) == HFILE_ERROR) MessageBeep(0);
}

// The editor on the working copy; OK puts the copy in place of target.
void EditWorkFile(HWND owner, int16_t ctx, const std::string& workFile, const std::string& target,
                  const std::string& listFile) {
  ColorListEditor e;
  e.ctx = ctx;
  e.workFile = workFile;
  e.listFile = listFile;
  // The copy back is tried only after OK, and by then RunDialog has closed the working file.
  if (RunDialog(owner, ids::kEditorTemplate, EditorProc, e) == IDOK && !CopyListBack(workFile, target))
    MessageBeep(0);
}

bool ChooseListFile(HWND owner, bool save, std::string& chosen) {
  FileChoice choice;
  PrepareFileChoice(choice, "", kListFilter, "clr");
  const bool picked = save ? ChooseSaveFile(choice, owner, res::kCreateColorTitle)
                           : ChooseOpenFile(choice, owner, res::kLoadColorTitle);
  if (picked) chosen = choice.fileName;
  return picked;
}

}  // namespace

LRESULT ColorSampleProc(HWND sample, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(sample, message, wParam, lParam);
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(sample, &paint);
  // The sample is a child of the dialog, so the shared record is found on its parent.
  const auto* e = static_cast<const ColorListEditor*>(GetProp(GetParent(sample), kListProp));
  COLORREF rgb = 0;
  if (e && e->file != HFILE_ERROR && ListColorRgb(e->record.color, &rgb)) {
    RECT area;
    GetClientRect(sample, &area);
    const HBRUSH brush = CreateSolidBrush(rgb);
    const HGDIOBJ was = SelectObject(dc, brush);
    PatBlt(dc, 0, 0, area.right, area.bottom, PATCOPY);
    // The old brush goes back first, since GDI cannot delete a brush that is still selected.
    SelectObject(dc, was);
    DeleteObject(brush);
  }
  // Reached even when there is no colour to show: the paint must be completed, or Windows would
  // keep sending WM_PAINT.
  EndPaint(sample, &paint);
  return 0;
}

// Returns 1 with the colour stored, or 0 with the caller's colour untouched.
int16_t PickListColor(HWND owner, ColorStruct* color, intptr_t ctx) {
  std::string list = RememberedList();
  if (list == kNoList || !IsColorListFile(list)) {
    // The same string is both the current path and the result, which works because AskListFile
    // assigns the result last.
    if (!AskListFile(owner, list, list)) return 0;
    // Stored before the check, so a list refused below becomes the current path for the next
    // call's file dialog.
    RememberList(list);
    if (!IsColorListFile(list)) {
      MessageBeep(0);
      return 0;
    }
  }
  ColorListEditor e;
  e.ctx = static_cast<int16_t>(ctx);
  e.workFile = list;
  if (RunDialog(owner, ids::kSelectorTemplate, SelectorProc, e) != IDOK) return 0;
  *color = e.record.color;
  return 1;
}

void ModifyColorList(HWND owner, int16_t ctx) {
  std::string list;
  if (ChooseListFile(owner, false, list)) EditColorListFile(owner, ctx, list);
}

void EditColorListFile(HWND owner, int16_t ctx, const std::string& list) {
  const std::string workFile = MakeWorkFile();
  if (workFile.empty()) return MessageBeep(0);
  // The list serves as both target and list file: OK replaces it, and deleting its only colour
  // removes it. If it was compressed, it comes back expanded.
  if (CopyToWorkFile(list, workFile))
    EditWorkFile(owner, ctx, workFile, list, list);
  else
    MessageBeep(0);
  RemoveWorkFile(workFile);
}

void NewColorList(HWND owner, int16_t ctx) {
  std::string list;
  if (!ChooseListFile(owner, true, list)) return;
  const std::string workFile = MakeWorkFile();
  if (workFile.empty()) return MessageBeep(0);
  const std::vector<uint8_t> bytes =
      NewColorListBytes(EditorString(res::kUnnamedColorList), EditorString(res::kEnterColorName));
  // _lopen does not create files; it opens the empty one that MakeWorkFile left.
  const HFILE out = _lopen(workFile.c_str(), OF_WRITE);
  const bool written = out != HFILE_ERROR &&
                       _lwrite(out, bytes.data(), static_cast<uint32_t>(bytes.size())) ==
                           static_cast<int32_t>(bytes.size());
  // The file is closed whether or not the write succeeded, and before the editor reopens it by
  // name. The list file is passed empty, so nothing appears at the chosen path until OK.
  if (out != HFILE_ERROR && _lclose(out) == 0 && written)
    EditWorkFile(owner, ctx, workFile, list, "");
  else
    MessageBeep(0);
  RemoveWorkFile(workFile);
}

int32_t StepListIndex(int32_t current, int32_t count, WORD code, int thumb) {
  // A page is the largest of 10, 5 or 1 that stays inside the list. In a list of 12, paging down
  // from 1 gives 11, from 4 gives 9 and from 8 gives 9; at 12 nothing fits and the index stays.
  const auto page = [&](int32_t sign) {
    for (const int32_t step : {10, 5, 1})
      if (current + sign * step >= 1 && current + sign * step <= count) return current + sign * step;
    return current;
  };
  switch (code) {
    case SB_LINEUP: return std::max(1, current - 1);
    case SB_LINEDOWN: return std::min(count, current + 1);
    case SB_PAGEUP: return page(-1);
    case SB_PAGEDOWN: return page(1);
    case SB_THUMBPOSITION:
    // The upper bound is held at 1 or more because std::clamp requires it not to lie below the
    // lower one.
    case SB_THUMBTRACK: return std::clamp(thumb, 1, std::max(1, count));
    default: return current;
  }
}

bool CopyListBack(const std::string& workFile, const std::string& target) {
  ReplaceFile replace;
  // Once ReplaceBegin has succeeded, each way out must pass through ReplaceAbandon or
  // ReplaceCommit.
  if (!ReplaceBegin(replace, target.c_str())) return false;
  if (!CopyExpanded(workFile, replace.file)) {
    ReplaceAbandon(replace);
    return false;
  }
  return ReplaceCommit(replace);
}

}  // namespace editor

/*
 * Lets the user change doc.object in place from a modal dialog, keeping a copy from before it
 * opened to put back unless OK ends it. A scroll message goes through StepTypeBar, which only
 * decides, and then to ApplyType, which writes the type code, fills in that type's defaults and
 * repaints. The preview windows draw from the same ApplySession, which they reach through a window
 * property on their parent dialog. Repainting is synchronous, so session flags and object fields
 * must be set before it is asked for.
 */
#include "apply/apply_dialog.h"

#include "apply/settings_host.h"
#include "document/undo.h"
#include "framework/busy_cursor.h"
#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "plat/gdi.h"
#include "render/handlers.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/strings.h"
#include "vxcore.h"

namespace editor {

namespace {

using namespace plat;
namespace ids = resources::apply;

constexpr const char* kSessionProp = "GyApply";
constexpr int kSingleStroke = 1;
constexpr int kHeadline = 1;

// Null until WM_INITDIALOG has set the property, so both window procedures test the result.
ApplySession* SessionOf(HWND dialog) { return static_cast<ApplySession*>(GetProp(dialog, kSessionProp)); }

// Control ids carry their family in the hundreds and their role in the units: id 203 divides to
// family value 2, and ControlOf builds it again as 100 * 2 + 3, the bar. The ids in the dialog
// template have to keep to this scheme.
Family FamilyOfControl(int id) { return static_cast<Family>(id / 100); }
int ControlOf(Family family, int role) { return 100 * static_cast<int>(family) + role; }
int ButtonOf(Family family) { return ControlOf(family, 1); }
int PreviewOf(Family family) { return ControlOf(family, 2); }
int BarOf(Family family) { return ControlOf(family, 3); }

uint16_t& CodeOf(ObjectRecord& object, Family family) {
  switch (family) {
    case Family::kEffect: return object.effectType;
    case Family::kFill: return object.fillType;
    default: return object.strokeType;
  }
}

std::string TypeNameOf(Family family, int code) {
  switch (family) {
    case Family::kEffect: return code == 0 ? "No Effect" : std::string(EffectHandlers.TypeName(code));
    case Family::kFill: return code == 0 ? "No Fill" : std::string(FillHandlers.TypeName(code));
    default: return code == 0 ? "No Stroke" : std::string(StrokeHandlers.TypeName(code));
  }
}

// Null both for a code without a row, such as "none", and for a type without settings;
// EditFamilySettings then does nothing.
const SettingsMenu* SettingsOf(Family family, int code) {
  switch (family) {
    case Family::kEffect: {
      const EffectType* row = EffectHandlers.Find(code);
      return row ? row->settings : nullptr;
    }
    case Family::kFill: {
      const FillType* row = FillHandlers.Find(code);
      return row ? row->settings : nullptr;
    }
    default: {
      const StrokeType* row = StrokeHandlers.Find(code);
      return row ? row->settings : nullptr;
    }
  }
}

BlockBytes BlockOf(ObjectRecord& object, Family family) {
  switch (family) {
    case Family::kEffect: return object.effect;
    case Family::kFill: return object.fill;
    default: return object.stroke;
  }
}

// UpdateWindow sends WM_PAINT at once, so the preview has been redrawn, and its button renamed by
// PaintPreview, before this returns.
void Repaint(HWND dialog, Family family) {
  const HWND preview = GetDlgItem(dialog, PreviewOf(family));
  InvalidateRect(preview, nullptr, FALSE);
  UpdateWindow(preview);
}

// An object that is not a box cannot reach the last kBoxEffectCount codes: with 20 types and 4 box
// effects its bar would end at 16.
int EffectBarTop(const PathBlock& path) {
  const int count = EffectHandlers.TypeCount();
  return IsBoxObject(path) ? count : count - kBoxEffectCount;
}

void InitBars(HWND dialog, const ObjectRecord& object) {
  const struct {
    Family family;
    int top;
    int code;
  } bars[] = {{Family::kEffect, EffectBarTop(object.path), object.effectType},
              {Family::kFill, FillHandlers.TypeCount(), object.fillType},
              {Family::kStroke, StrokeHandlers.TypeCount(), object.strokeType}};
  for (const auto& bar : bars) {
    const HWND control = GetDlgItem(dialog, BarOf(bar.family));
    // A bar's position is the type code itself, with 0 for none. The range is set first because
    // SetScrollPos clamps to the range in force.
    SetScrollRange(control, SB_CTL, 0, bar.top, FALSE);
    SetScrollPos(control, SB_CTL, bar.code, FALSE);
  }
}

// The type chosen on a bar takes effect: its defaults, the automatic single stroke for
// an effect on an object with neither fill nor stroke, and the previews that show it.
void ApplyType(HWND dialog, ApplySession& session, Family family, int code) {
  ObjectRecord& object = session.doc->object;
  // Written before any repaint, since PaintPreview reads the code back from the object.
  CodeOf(object, family) = static_cast<uint16_t>(code);
  switch (family) {
    case Family::kStroke:
      if (code != 0) SetStrokeDefaults(code, object.stroke, session.colors);
      Repaint(dialog, Family::kStroke);
      break;
    case Family::kFill:
      if (code != 0) SetFillDefaults(code, object.fill, session.colors);
      Repaint(dialog, Family::kFill);
      break;
    case Family::kEffect:
      // Choosing no effect leaves the effect's block as it is, and the repaint at the end still
      // follows.
      if (code == 0) break;
      if (object.fillType == 0 && object.strokeType == 0) {
        object.strokeType = kSingleStroke;
        SetStrokeDefaults(kSingleStroke, object.stroke, session.colors);
        // The stroke changed without its bar being touched, so the bar is moved to match.
        SetScrollPos(GetDlgItem(dialog, BarOf(Family::kStroke)), SB_CTL, kSingleStroke, TRUE);
        Repaint(dialog, Family::kStroke);
      }
      SetEffectDefaults(code, object.effect, EffectDefaultsInput{session.fontName, false});
      break;
  }
  // The effect sample is drawn from the whole object, so a new fill or stroke shows in it too.
  Repaint(dialog, Family::kEffect);
}

void Scrolled(HWND dialog, ApplySession& session, HWND bar, WORD code, int thumb) {
  const Family family = FamilyOfControl(GetDlgCtrlID(bar));
  int lo = 0, hi = 0;
  GetScrollRange(bar, SB_CTL, &lo, &hi);
  const int current = CodeOf(session.doc->object, family);
  const BarStep step = StepTypeBar(code, GetScrollPos(bar, SB_CTL), thumb, lo, hi, current);
  if (step.kind == BarStep::kNone) return;
  SetScrollPos(bar, SB_CTL, step.position, TRUE);
  // While the thumb is dragged only the bar and the button's text follow; the object keeps its
  // type until the thumb is dropped.
  if (step.kind == BarStep::kTrack)
    SetDlgItemText(dialog, ButtonOf(family), TypeNameOf(family, step.position).c_str());
  if (step.kind == BarStep::kApply) ApplyType(dialog, session, family, step.position);
}

void EditFamilySettings(HWND dialog, ApplySession& session, Family family) {
  ObjectRecord& object = session.doc->object;
  const SettingsMenu* menu = SettingsOf(family, CodeOf(object, family));
  if (!menu) return;
  // Previews painted while the settings are open stay white. The flag has to be set again before
  // Repaint, which paints immediately.
  session.previewsEnabled = false;
  EditSettings(dialog, GetDlgItem(dialog, ButtonOf(family)), *menu, BlockOf(object, family));
  session.previewsEnabled = true;
  Repaint(dialog, family);
  if (family != Family::kEffect) Repaint(dialog, Family::kEffect);
}

BOOL ApplyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* session = reinterpret_cast<ApplySession*>(lParam);
    SetProp(dialog, kSessionProp, session);
    InitBars(dialog, session->doc->object);
    session->redrawEffect = true;
    CheckDlgButton(dialog, ids::kRedraw, BST_CHECKED);
    return TRUE;
  }
  ApplySession* session = SessionOf(dialog);
  if (!session) return FALSE;
  if (message == WM_HSCROLL) {
    // The bar's handle arrives in lParam, the scroll code in the low word of wParam and the thumb
    // position in the high word, read as signed.
    Scrolled(dialog, *session, HwndFromParam(static_cast<uintptr_t>(lParam)), LOWORD(wParam),
             static_cast<int16_t>(HIWORD(wParam)));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  switch (id) {
    case ids::kRedraw:
      session->redrawEffect = !session->redrawEffect;
      CheckDlgButton(dialog, ids::kRedraw, session->redrawEffect ? BST_CHECKED : BST_UNCHECKED);
      Repaint(dialog, Family::kEffect);
      return TRUE;
    case ids::kEffectButton:
    case ids::kFillButton:
    case ids::kStrokeButton:
      EditFamilySettings(dialog, *session, FamilyOfControl(id));
      return TRUE;
    case IDOK:
    case IDCANCEL:
      // The id becomes DialogBoxParam's result. The object already holds the edits by now, even on
      // Cancel; RunApplyDialog puts it back.
      EndDialog(dialog, id);
      return TRUE;
    default:
      return FALSE;
  }
}

void PaintPreview(HWND window, HDC dc, ApplySession& session) {
  const HWND dialog = GetParent(window);
  const Family family = FamilyOfControl(GetDlgCtrlID(window));
  ObjectRecord& object = session.doc->object;
  const int code = CodeOf(object, family);
  SetDlgItemText(dialog, ButtonOf(family), TypeNameOf(family, code).c_str());
  RECT client{};
  GetClientRect(window, &client);
  if (code == 0) {
    PaintNoneImage(dc, client.right, client.bottom, FindNoneImage(session.folders, family));
    return;
  }
  PatBlt(dc, 0, 0, client.right, client.bottom, WHITENESS);
  // With drawing held back, or no engine context, the area stays as whitened above.
  if (!session.previewsEnabled || session.ctx == 0) return;
  if (family == Family::kEffect && !session.redrawEffect) return;
  const RenderTarget target{session.ctx, dc};
  const SampleExtent extent = SetUpSample(session.ctx, window, dc);
  switch (family) {
    case Family::kStroke: DrawStrokeSample(target, extent, code, object.stroke); break;
    case Family::kFill: DrawFillSample(target, extent, code, object.fill); break;
    case Family::kEffect: DrawEffectSample(target, extent, object); break;
  }
}

// The preview classes, unless the start-up registered them already.
void RegisterPreviewClasses() {
  for (UINT name : {resources::kEffectClassName, resources::kFillClassName, resources::kStrokeClassName})
    RegisterSampleClass(name, PreviewProc, HBRUSH{GetStockObject(WHITE_BRUSH)});
}

}  // namespace

BarStep StepTypeBar(WORD code, int position, int thumb, int lo, int hi, int currentCode) {
  const auto ladder = [&](int sign) {
    // A page moves by the largest of 10, 5 and 1 that stays in range. In [0, 20], page down from 7
    // gives 17, and from 17 it gives 18, as 27 and 22 are too far.
    for (int step : {10, 5, 1}) {
      const int next = position + sign * step;
      if (next >= lo && next <= hi) return next;
    }
    return position;
  };
  switch (code) {
    case SB_LINEUP: return {BarStep::kApply, position - 1 >= lo ? position - 1 : position};
    case SB_LINEDOWN: return {BarStep::kApply, position + 1 <= hi ? position + 1 : position};
    case SB_PAGEUP: return {BarStep::kApply, ladder(-1)};
    case SB_PAGEDOWN: return {BarStep::kApply, ladder(1)};
    // Dropping the thumb on the type already in use must not apply it again, or its defaults would
    // replace settings the user has edited.
    case SB_THUMBPOSITION: return {thumb == currentCode ? BarStep::kMove : BarStep::kApply, thumb};
    case SB_THUMBTRACK: return {BarStep::kTrack, thumb};
    default: return {};
  }
}

int RunApplyDialog(HWND owner, ApplySession& session) {
  DocumentState& doc = *session.doc;
  session.previewsEnabled = true;
  // The previews set the shared engine up for themselves: the canvas is painted afresh.
  const DialogGuard guard(DialogGuard::kRepaintAfter);
  StoreObject(doc, doc.current);
  // Taken before the dialog can change anything: it is both what Cancel restores and what the undo
  // record is given.
  const ObjectRecord before = doc.object;
  RegisterPreviewClasses();
  const int result = DialogBoxParam(EditorModule(), resources::kApplyTemplate, owner, ApplyProc,
                                    reinterpret_cast<LPARAM>(&session));
  // A dialog that could not be opened returns neither button's id and is treated as cancelled. The
  // stored copy needs no restoring, as it is written again only after OK.
  if (result != IDOK) {
    doc.object = before;
    return IDCANCEL;
  }
  doc.modified = true;
  RecordAttributesUndo(doc, before);
  ObjectRecord& object = doc.object;
  // ApplyType adds a stroke only when an effect is picked, and the user may remove it afterwards,
  // so the case is checked again here, before the object is stored.
  if ((object.effectType == 0 || object.effectType == kHeadline) && object.fillType == 0 && object.strokeType == 0) {
    object.strokeType = kSingleStroke;
    SetStrokeDefaults(kSingleStroke, object.stroke, session.colors);
  }
  StoreObject(doc, doc.current);
  return IDOK;
}

LRESULT PreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
  const BusyCursor busy;
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  // BeginPaint and EndPaint run even without a session, because a window left invalid would keep
  // receiving WM_PAINT.
  if (ApplySession* session = SessionOf(GetParent(window))) PaintPreview(window, dc, *session);
  EndPaint(window, &ps);
  return 0;
}

}  // namespace editor

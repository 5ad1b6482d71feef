/*
 * Paints the canvas, rulers and bars, handles their mouse input, and carries out tool choice, the
 * zoom dialog and changes of view mode. The procedures that need the shared EditorState fetch it
 * through EditorPointer and use default handling while it is null. Canvas mouse messages go to a
 * hook, which StartView sets to RunTool; that builds a ToolContext for the tool code, which calls
 * back through kToolHost. StartView must run before tools and guarded painting can work, and
 * EndView before the state is freed.
 */
#include "editor/shell/view_windows.h"

#include <algorithm>
#include <string>

#include "document/undo.h"
#include "editor/shell/main_window.h"
#include "editor/shell/menu_state.h"
#include "framework/busy_cursor.h"
#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "plat/gdi.h"
#include "render/page_render.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/strings.h"
#include "view/canvas_paint.h"
#include "view/rulers.h"
#include "view/tool_bar.h"
#include "view/view_transform.h"
#include "view/zoom_scroll.h"

namespace editor {

namespace {

using namespace plat;
namespace res = resources;

// Either hook may be null, and its event is then dropped.
struct Hooks {
  CanvasMouseHook mouse = nullptr;
  ApplyHook apply = nullptr;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

LRESULT Default(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

// ---- Geometry -----------------------------------------------------------------------

PageSize PageOf(const EditorState& s) {
  return DisplayedPageSize(s.doc.page.orientation, s.doc.page.sizeX, s.doc.page.sizeY);
}

// The canvas's client origin in another pane's client coordinates.
POINT CanvasOriginIn(const EditorState& s, HWND pane) {
  // The panes are separate windows, so the point travels through screen coordinates. If the canvas
  // starts 20 pixels right of a ruler's left edge, x comes out as 20.
  POINT p{0, 0};
  ClientToScreen(s.windows.canvas, &p);
  ScreenToClient(pane, &p);
  return p;
}

IntRect IntRectOf(const RECT& r) {
  // A plain cast would wrap 40000 to -25536; clamping gives 32767 and keeps the edges in order.
  const auto clamp = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
  return IntRect{clamp(r.left), clamp(r.top), clamp(r.right), clamp(r.bottom)};
}

// Paints a pane's whole client area with draw.
template <typename Draw>
LRESULT PaintPane(HWND window, Draw draw) {
  // BeginPaint also validates the update region. Without it Windows would keep sending WM_PAINT.
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  RECT r;
  GetClientRect(window, &r);
  draw(ps.hdc, r);
  EndPaint(window, &ps);
  return 0;
}

// ---- Canvas -------------------------------------------------------------------------

IntRect CanvasClip(const EditorState& s) {
  RECT r;
  GetClientRect(s.windows.canvas, &r);
  return IntRectOf(r);
}

// Declared early because kToolHost needs its address, while its body uses the tool bar helpers
// further down.
void FinishTool(void* host);
void RepaintTool(void* host) { RepaintCanvas(*static_cast<EditorState*>(host)); }
void UpdateToolMenus(void* host) { UpdateMenus(*static_cast<EditorState*>(host)); }
void AnnounceTool(void* host, UINT text) {
  EditorState& s = *static_cast<EditorState*>(host);
  SetMessageText(s.message, EditorString(text).c_str());
  Announce(s.windows.main, s.message);
}

// Each callback receives the host pointer stored last in the ToolContext, which is the
// EditorState, and casts it back.
constexpr ToolHost kToolHost{FinishTool, RepaintTool, UpdateToolMenus, AnnounceTool};

// What the tools work with, the engine context set up for the canvas.
ToolContext ToolContextOf(EditorState& s, const Matrix& view) {
  // Copied each time a context is built, so a changed click time holds from the next message on.
  s.tools.clickTime = s.settings.mouseClkTime;
  return ToolContext{s.doc,
                     s.tools,
                     s.view.tool,
                     s.engine,
                     s.windows.canvas,
                     view,
                     ViewMappingOf(CanvasGeometry(s)),
                     static_cast<double>(s.settings.paintSetflat),
                     ColorSettings{s.settings.colorMode, s.settings.colorRange},
                     s.currentFont,
                     ToolCursor(s.view.toolBar, s.view.tool),
                     &kToolHost,
                     &s};
}

// Serves tool work outside painting, where the engine must first be set up for the whole client
// area. PaintCanvas calls ToolContextOf directly with the stored view matrix.
ToolContext CanvasToolContext(EditorState& s) {
  const Matrix view = SetUpCanvas(s.engine, CanvasGeometry(s), CanvasClip(s));
  return ToolContextOf(s, view);
}

void RunTool(EditorState& s, UINT message, int x, int y, WPARAM keys) {
  // Built afresh for each message, so a zoom, scroll or setting changed in between is taken into
  // account.
  ToolContext ctx = CanvasToolContext(s);
  ToolMouse(ctx, message, x, y, keys);
}

void PaintCanvas(EditorState& s, HWND window) {
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  // A refused paint still goes through BeginPaint and EndPaint, so the region is validated and the
  // message does not repeat. The grey fill stands in for the drawing.
  if (!PaintAllowed(s.view.guard)) {
    RefusePaint(s.view.guard);
    FillRect(ps.hdc, &ps.rcPaint, HBRUSH{GetStockObject(LTGRAY_BRUSH)});
    EndPaint(window, &ps);
    return;
  }
  BusyCursor busy;
  FillRect(ps.hdc, &ps.rcPaint, HBRUSH{GetStockObject(WHITE_BRUSH)});
  CanvasPaint paint;
  paint.target = RenderTarget{s.engine, ps.hdc};
  paint.geometry = CanvasGeometry(s);
  paint.viewMode = s.view.viewMode;
  paint.flatness = s.settings.paintSetflat;
  paint.update = IntRectOf(ps.rcPaint);
  PaintCanvasObjects(s.doc, paint, s.reach, s.view.viewMatrix);
  // A drag in progress is drawn after the objects, because the white fill and the objects have
  // just covered its earlier trace.
  ToolContext tools = ToolContextOf(s, s.view.viewMatrix);
  RepaintToolDrag(tools, ps.hdc);
  // Cleared on this path alone; a refused paint leaves the mark as it is.
  s.view.guard.owed = false;
  EndPaint(window, &ps);
}

// Inverting the same place twice restores it, so one function both draws and erases. The
// coordinates are the canvas's and are shifted for each ruler: with the canvas 20 pixels in, x =
// 100 marks the horizontal ruler at 120.
void InvertMarkers(EditorState& s, int x, int y) {
  for (const bool horizontal : {true, false}) {
    const HWND ruler = horizontal ? s.windows.horzRuler : s.windows.vertRuler;
    RECT r;
    GetClientRect(ruler, &r);
    const POINT origin = CanvasOriginIn(s, ruler);
    const HDC dc = GetDC(ruler);
    // The last two arguments are the ruler's length and thickness, so width and height change
    // places for the vertical one.
    if (horizontal)
      InvertRulerMarker(dc, true, x + origin.x, r.right, r.bottom);
    else
      InvertRulerMarker(dc, false, y + origin.y, r.bottom, r.right);
    ReleaseDC(ruler, dc);
  }
}

// The pair -2, -2 stands for no marker on screen; one differing value is enough to count as shown.
bool MarkersShown(const ViewState& v) { return v.lastMarkerX != -2 || v.lastMarkerY != -2; }

void MoveMarkers(EditorState& s, int x, int y) {
  ViewState& v = s.view;
  if (!v.rulersShown || GetActiveWindow() != s.windows.main) return;
  // The old marker is erased before its position is overwritten. If the stored position and the
  // screen ever differed, the next inversion would leave a stray mark instead of removing one.
  if (MarkersShown(v)) InvertMarkers(s, v.lastMarkerX, v.lastMarkerY);
  v.lastMarkerX = static_cast<int16_t>(x);
  v.lastMarkerY = static_cast<int16_t>(y);
  InvertMarkers(s, x, y);
}

// ---- Rulers -------------------------------------------------------------------------

RulerSetup RulerOf(const EditorState& s, HWND ruler, bool horizontal) {
  RECT r;
  GetClientRect(ruler, &r);
  const ViewGeometry g = CanvasGeometry(s);
  const PageSize page = PageOf(s);
  const POINT origin = CanvasOriginIn(s, ruler);
  const double unit = UnitPoints(s.settings.mappingUnits);
  RulerSetup setup;
  setup.horizontal = horizontal;
  setup.mappingUnits = s.settings.mappingUnits;
  if (horizontal) {
    setup.length = r.right;
    setup.thickness = r.bottom;
    setup.origin = origin.x + PageToCanvas(g, 0, 0).x;
    // For a unit of 72 points at zoom 1 and scale 1 a unit takes 72 pixels, and a page 612 points
    // wide spans 8.5 of them.
    setup.unitPixels = unit * g.zoom * g.deviceScaleX;
    setup.extentUnits = page.width / unit;
  } else {
    // Counted from the page's top edge downwards.
    setup.length = r.bottom;
    setup.thickness = r.right;
    // Page heights are measured upwards, so the top edge is at y = page.height, where the
    // horizontal ruler uses 0.
    setup.origin = origin.y + PageToCanvas(g, 0, page.height).y;
    setup.unitPixels = unit * g.zoom * g.deviceScaleY;
    setup.extentUnits = page.height / unit;
  }
  return setup;
}

LRESULT RulerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool horizontal) {
  EditorState* state = EditorPointer();
  if (!state || message != WM_PAINT) return Default(window, message, wParam, lParam);
  EditorState& s = *state;
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  const RulerSetup setup = RulerOf(s, window, horizontal);
  // The ruler is painted first, since it would cover a marker inverted before it.
  PaintRuler(ps.hdc, setup);
  // The marker drawn last stays shown, so the next move's inversion erases it.
  const int marker = horizontal ? s.view.lastMarkerX : s.view.lastMarkerY;
  const POINT origin = CanvasOriginIn(s, window);
  if (MarkersShown(s.view))
    InvertRulerMarker(ps.hdc, horizontal, marker + (horizontal ? origin.x : origin.y), setup.length,
                      setup.thickness);
  EndPaint(window, &ps);
  return 0;
}

// ---- Tool bar -----------------------------------------------------------------------

void RedrawButtons(EditorState& s, std::initializer_list<int> positions) {
  const HDC dc = GetDC(s.windows.toolBar);
  // Positions outside the bar are skipped, so callers may pass the -1 that PositionOfTool gives
  // for a tool it cannot find.
  for (int p : positions)
    if (p >= 0 && p < kToolButtons)
      PaintToolButton(dc, s.view.toolBar.buttons[static_cast<size_t>(p)], GetSystemMetrics(SM_CXICON),
                      GetSystemMetrics(SM_CYICON));
  ReleaseDC(s.windows.toolBar, dc);
}

// The lasso region is a transient last object: leaving the Lasso drops it.
void DropLassoRegion(EditorState& s) {
  // Objects are numbered from 1, so the count is also the last object's number. Callers check
  // HasLassoRegion first; otherwise this would remove an ordinary object.
  RemoveObject(s.doc, ObjectCount(s.doc));
  ClearUndo(s.doc);
  s.doc.modified = true;
  RepaintCanvas(s);
  UpdateMenus(s);
}

int PositionOfTool(const ToolBar& bar, int tool) {
  for (const ToolButton& b : bar.buttons)
    if (b.tool == tool) return b.position;
  return -1;
}

void GuardRepaint(void* context) { RepaintCanvas(*static_cast<EditorState*>(context)); }

// After a shape: Apply and Lasso enabled when there are objects, the Arrow pressed and made the current tool.
void FinishTool(void* host) {
  EditorState& s = *static_cast<EditorState*>(host);
  ToolBar& bar = s.view.toolBar;
  if (ObjectCount(s.doc) > 0) {
    SetToolButtonState(bar, kApplyButton, kButtonEnabled);
    SetToolButtonState(bar, kToolLasso, kButtonEnabled);
  }
  // Taken before the press changes it, so the button that pops up can be redrawn along with the
  // Arrow.
  const int before = bar.pressed;
  const int arrow = PositionOfTool(bar, kToolArrow);
  PressToolButton(bar, arrow);
  // Apply and Lasso are redrawn too, because they may just have been enabled.
  RedrawButtons(s, {before, arrow, PositionOfTool(bar, kApplyButton), PositionOfTool(bar, kToolLasso)});
  s.view.tool = kToolArrow;
  UpdateMenus(s);
  // Set at once, because the old tool's cursor would otherwise stay until the next WM_SETCURSOR.
  SetCursor(LoadCursor(HINSTANCE{}, IDC_ARROW));
}

// ---- Other Size ---------------------------------------------------------------------

struct ZoomRequest {
  double zoom = 1;
  int limit = 3;
  int percent = 100;
};

constexpr const char* kZoomProp = "GyZoom";
constexpr int kZoomText = 100;
constexpr int kZoomBar = 101;
constexpr int kZoomPageStep = 10;

// Works only after WM_INITDIALOG has set the property, as the pointer is used without a check.
ZoomRequest& RequestOf(HWND dialog) { return *static_cast<ZoomRequest*>(GetProp(dialog, kZoomProp)); }

void ShowPercent(HWND dialog, const ZoomRequest& r) {
  SetDlgItemText(dialog, kZoomText, ZoomPercentText(r.percent).c_str());
  SetScrollPos(GetDlgItem(dialog, kZoomBar), SB_CTL, r.percent, TRUE);
}

void StepPercent(HWND dialog, WORD code, int thumb) {
  ZoomRequest& r = RequestOf(dialog);
  int next = r.percent;
  switch (code) {
    case SB_LINEUP: next -= 1; break;
    case SB_LINEDOWN: next += 1; break;
    case SB_PAGEUP: next -= kZoomPageStep; break;
    case SB_PAGEDOWN: next += kZoomPageStep; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = thumb; break;
    default: return;
  }
  // A step past either end is ignored, not shortened: with a limit of 402, a page down at 395 asks
  // for 405 and the value stays 395.
  if (next < 1 || next > r.limit - 2) return;
  r.percent = next;
  ShowPercent(dialog, r);
}

BOOL ViewProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetProp(dialog, kZoomProp, reinterpret_cast<ZoomRequest*>(lParam));
      ZoomRequest& r = RequestOf(dialog);
      // The inner max keeps the upper bound at 1 or more, since std::clamp needs its low bound not
      // to exceed its high one. A limit of 2 would otherwise give 0.
      r.percent = std::clamp(ZoomPercent(r.zoom), 1, std::max(r.limit - 2, 1));
      SetScrollRange(GetDlgItem(dialog, kZoomBar), SB_CTL, 1, std::max(r.limit - 2, 1), FALSE);
      ShowPercent(dialog, r);
      return TRUE;
    }
    case WM_HSCROLL: StepPercent(dialog, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam))); return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDCANCEL) {
        // An answer of 2 means no change and 1 means a new zoom, which is what AskZoom tests for.
        EndDialog(dialog, 2);
        return TRUE;
      }
      if (id != IDOK) return FALSE;
      char text[32] = "";
      // The text decides, not r.percent, because typing in the field does not update the request
      // or the bar.
      GetDlgItemText(dialog, kZoomText, text, sizeof text);
      ZoomRequest& r = RequestOf(dialog);
      const auto percent = ParseZoomPercent(text, r.limit);
      if (!percent) {  // out of range or not a number: the dialog stays
        MessageBeep(0);
        SetFocus(GetDlgItem(dialog, kZoomText));
        return TRUE;
      }
      r.percent = *percent;
      // Divides exactly as AskZoom does when it stores the zoom, so equal percentages compare
      // equal: 150 against a zoom of 1.5 answers 2.
      EndDialog(dialog, *percent / 100.0 != r.zoom ? 1 : 2);
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

// ---- Window procedures --------------------------------------------------------------

LRESULT CanvasProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  EditorState* state = EditorPointer();
  if (!state) return Default(window, message, wParam, lParam);
  EditorState& s = *state;
  switch (message) {
    case WM_PAINT: PaintCanvas(s, window); return 0;
    // Returning TRUE stops further processing, which could replace the tool's cursor with the
    // class cursor.
    case WM_SETCURSOR: SetCursor(ToolCursor(s.view.toolBar, s.view.tool)); return TRUE;
    // Windows sends this when something such as a dialog interrupts the mouse, so an unfinished
    // drag is given up.
    case WM_CANCELMODE: {
      ToolContext ctx = CanvasToolContext(s);
      CancelToolDrag(ctx);
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      // The words are read as signed because a captured mouse can be left of or above the canvas:
      // 0xFFFB means -5, not 65531.
      const int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
      if (message == WM_MOUSEMOVE) MoveMarkers(s, x, y);
      // In the kViewWysiwyg mode the tools receive nothing, while the ruler markers above still
      // follow the mouse.
      if (s.view.viewMode != kViewWysiwyg && TheHooks().mouse) TheHooks().mouse(s, message, x, y, wParam);
      return 0;
    }
    default: return Default(window, message, wParam, lParam);
  }
}

LRESULT HorzRulerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return RulerProc(window, message, wParam, lParam, true);
}

LRESULT VertRulerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return RulerProc(window, message, wParam, lParam, false);
}

LRESULT RulerCornerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return Default(window, message, wParam, lParam);
  return PaintPane(window, [](HDC dc, const RECT& r) {
    const HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // One stroke from the top right to the corner and down the left side draws both outer edges.
    MoveTo(dc, r.right, 0);
    LineTo(dc, 0, 0);
    LineTo(dc, 0, r.bottom);
    SelectObject(dc, pen);
  });
}

LRESULT StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return Default(window, message, wParam, lParam);
  return PaintPane(window, [](HDC dc, const RECT& r) {
    const HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    const HGDIOBJ pen = SelectObject(dc, blue);
    // The null brush keeps Rectangle from filling the inside, so only the blue frame is drawn.
    const HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, r.right, r.bottom);
    SelectObject(dc, brush);
    // The old pen goes back before the blue one is deleted, since a pen must not be deleted while
    // selected in a device context.
    SelectObject(dc, pen);
    DeleteObject(blue);
  });
}

LRESULT ToolBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  EditorState* state = EditorPointer();
  if (!state) return Default(window, message, wParam, lParam);
  EditorState& s = *state;
  switch (message) {
    case WM_PAINT:
      return PaintPane(window, [&](HDC dc, const RECT&) {
        PaintToolBar(dc, s.view.toolBar, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
      });
    case WM_LBUTTONDOWN:
      if (s.view.viewMode == kViewWysiwyg) return 0;
      // The vertical position alone picks the button, as the buttons form a single column.
      ClickToolButton(s, ToolButtonAt(s.view.toolBar, static_cast<int16_t>(HIWORD(lParam)), GetSystemMetrics(SM_CYICON)));
      return 0;
    default: return Default(window, message, wParam, lParam);
  }
}

// ---- Operations ---------------------------------------------------------------------

void StartView(EditorState& s) {
  SetCanvasMouseHook(RunTool);
  LoadToolBar(s.view.toolBar, EditorModule());
  RefreshToolBarStates(s.view.toolBar, s.view.viewMode != kViewWysiwyg, ObjectCount(s.doc) > 0);
  s.view.guard = PaintGuard{};
  // The callback and its context are filled in before the guard becomes the active one, so whoever
  // uses it finds both.
  s.view.guard.repaint = GuardRepaint;
  s.view.guard.context = &s;
  SetActivePaintGuard(&s.view.guard);
}

void EndView(EditorState& s) {
  // The guard is part of the EditorState, so it must not stay active once that is freed. The
  // comparison leaves another state's guard in place.
  if (ActivePaintGuard() == &s.view.guard) SetActivePaintGuard(nullptr);
}

void SetCanvasMouseHook(CanvasMouseHook hook) { TheHooks().mouse = hook; }
void SetApplyHook(ApplyHook hook) { TheHooks().apply = hook; }

void ClickToolButton(EditorState& s, int position) {
  ToolBar& bar = s.view.toolBar;
  const int before = bar.pressed;
  // A refused press changes nothing: the tool and any lasso region stay.
  if (!PressToolButton(bar, position)) return;
  RedrawButtons(s, {before, position});
  const int tool = bar.buttons[static_cast<size_t>(position)].tool;
  // This tests the tool being left, so it must come before s.view.tool is overwritten below. It
  // also precedes the Apply hook, which then runs without the region.
  if (s.view.tool == kToolLasso && HasLassoRegion(s.doc)) DropLassoRegion(s);
  // Apply is an action, not a lasting tool: its hook runs while the button is down, then the Arrow
  // takes over.
  if (tool == kApplyButton) {
    if (TheHooks().apply) TheHooks().apply(s);
    const int arrow = PositionOfTool(bar, kToolArrow);
    PressToolButton(bar, arrow);
    RedrawButtons(s, {position, arrow});
    s.view.tool = kToolArrow;
  } else {
    s.view.tool = tool;
  }
  UpdateMenus(s);
}

void ChooseTool(EditorState& s, int tool) {
  ToolBar& bar = s.view.toolBar;
  const int position = PositionOfTool(bar, tool);
  // A tool without a button on the bar is ignored.
  if (position < 0) return;
  // The menu offers only the tools its state allows.
  ToolButton& button = bar.buttons[static_cast<size_t>(position)];
  if (button.state == kButtonDisabled) button.state = kButtonEnabled;
  ClickToolButton(s, position);
}

void RefreshToolBar(EditorState& s) {
  // The region goes before the objects are counted. If it was the only object, the count falls
  // from 1 to 0 and the buttons are set for an empty document.
  if (s.view.tool == kToolLasso && HasLassoRegion(s.doc)) DropLassoRegion(s);
  RefreshToolBarStates(s.view.toolBar, s.view.viewMode != kViewWysiwyg, ObjectCount(s.doc) > 0);
  s.view.tool = kToolArrow;
  InvalidateRect(s.windows.toolBar, nullptr, FALSE);
  UpdateMenus(s);
}

bool AskZoom(EditorState& s) {
  const PageSize page = PageOf(s);
  const HDC dc = GetDC(s.windows.main);
  ZoomRequest request;
  request.zoom = s.view.zoom;
  // The device context is needed just for the screen's resolution and is released before the
  // dialog opens.
  request.limit = OtherSizeLimit(page.width, page.height, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
  ReleaseDC(s.windows.main, dc);
  DialogGuard guard;
  const int answer = DialogBoxParam(EditorModule(), EditorString(res::kViewTemplate).c_str(), s.windows.main, ViewProc,
                                    reinterpret_cast<LPARAM>(&request));
  if (answer != 1) return false;
  // Only the stored zoom changes here; the canvas is not repainted, so the caller has to act on
  // the true result.
  s.view.zoom = request.percent / 100.0;
  return true;
}

void SetViewMode(EditorState& s, UINT mode) {
  // The mode is stored first because RefreshToolBar derives the button states from it. That call
  // also returns to the Arrow and drops a lasso region, so the canvas is repainted last.
  s.view.viewMode = mode;
  UpdateMenus(s);
  RefreshToolBar(s);
  RepaintCanvas(s);
}

ViewGeometry CanvasGeometry(const EditorState& s) {
  const ViewState& v = s.view;
  return ViewGeometry{v.zoom, v.deviceScaleX, v.deviceScaleY, v.scrollX, v.scrollY, v.pageHeightPx};
}

}  // namespace editor

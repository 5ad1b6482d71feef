/*
 * Creates the main window with its children and keeps their places, the scroll bars, the menus and
 * the title in step with the EditorState. Layout is driven by painting: WM_PAINT runs Relayout,
 * which computes a Layout, moves the children and writes the zoom and scroll limits back into the
 * view state that Scroll and ZoomItem read. Code that changes the page, the zoom or the shown bars
 * therefore has to invalidate the main window, as RepaintAll does. Commands arrive through
 * WM_COMMAND and are checked against the same computed state that greys the menu items.
 */
#include "editor/shell/main_window.h"

#include <cmath>
#include <iterator>
#include <string>

#include "document/selection.h"
#include "document/undo.h"
#include "editor/shell/commands.h"
#include "framework/editor_module.h"
#include "editor/shell/layout.h"
#include "editor/shell/startup.h"
#include "editor/shell/title.h"
#include "plat/fonts.h"
#include "plat/gdi.h"
#include "resources/editor/menus.h"
#include "resources/editor/strings.h"

namespace editor {

namespace {

using namespace plat;
namespace res = resources;
namespace cmd = resources::cmd;

constexpr DWORD kPaneStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// Zooms are floating-point results, so presets are matched within this tolerance and not by
// equality.
constexpr double kSameZoom = 0.0000001;

// Children start with no size at the origin; the first Relayout gives them their places.
HWND CreateChild(const std::string& className, DWORD style, HWND parent) {
  return CreateWindow(className.c_str(), "", style, 0, 0, 0, 0, parent, HMENU{}, EditorModule(), nullptr);
}

// The class name is a string resource id, and that class must be registered before the pane is
// created.
HWND CreatePane(UINT className, HWND parent, DWORD extra = 0) {
  return CreateChild(EditorString(className), kPaneStyle | extra, parent);
}

// ---- Layout -------------------------------------------------------------------------

// Pixels per point; a display that does not know its size goes by its logical resolution.
double DeviceScale(HDC dc, int resolution, int millimetres, int logical) {
  const int size = GetDeviceCaps(dc, millimetres);
  if (size <= 0) return GetDeviceCaps(dc, logical) / 72.0;
  // For example, 1920 pixels over 508 mm are 20 inches, so 96 pixels per inch and 1.333 pixels per
  // point.
  return GetDeviceCaps(dc, resolution) / (size / 25.4) / 72.0;
}

// Relayout runs at every paint, so a child already in place is left alone; moving it regardless
// would repaint it each time. GetWindowRect answers in screen coordinates, so the corner is
// converted to the parent's before comparing, while width and height are plain differences.
void Place(HWND parent, HWND child, const ChildRect& r) {
  if (!child) return;
  RECT now;
  GetWindowRect(child, &now);
  POINT corner{now.left, now.top};
  ScreenToClient(parent, &corner);
  if (corner.x == r.x && corner.y == r.y && now.right - now.left == r.width && now.bottom - now.top == r.height)
    return;
  MoveWindow(child, r.x, r.y, r.width, r.height, TRUE);
}

void SetBar(HWND bar, const ScrollSetup& setup, int position) {
  if (!bar || !setup.shown) return;
  // The range is set without redrawing, and the position call then draws the bar once with both
  // values.
  SetScrollRange(bar, SB_CTL, 0, setup.maximum, FALSE);
  SetScrollPos(bar, SB_CTL, position, TRUE);
}

LayoutInput LayoutInputOf(const EditorState& s, HWND window) {
  LayoutInput in;
  RECT client;
  GetClientRect(window, &client);
  in.width = client.right;
  in.height = client.bottom;
  in.toolBarShown = s.view.toolBarShown;
  in.statusBarShown = s.view.statusBarShown;
  in.rulersShown = s.view.rulersShown;
  // Sizes are stored unrotated: with orientation 2, a stored 612 x 792 page is laid out as 792 x
  // 612.
  const bool landscape = s.doc.page.orientation == 2;
  in.pageWidth = landscape ? s.doc.page.sizeY : s.doc.page.sizeX;
  in.pageHeight = landscape ? s.doc.page.sizeX : s.doc.page.sizeY;
  in.zoom = s.view.zoom;
  in.fullPage = s.view.fullPage;
  const HDC dc = GetDC(window);
  in.deviceScaleX = DeviceScale(dc, HORZRES, HORZSIZE, LOGPIXELSX);
  in.deviceScaleY = DeviceScale(dc, VERTRES, VERTSIZE, LOGPIXELSY);
  ReleaseDC(window, dc);
  in.metrics = LayoutMetrics{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                             GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CXHSCROLL),
                             GetSystemMetrics(SM_CXVSCROLL)};
  return in;
}

// Applies a fresh layout to the children and the view state. The view fields are written before
// UpdateMenus, because the menu input is read from them.
void Relayout(EditorState& s, HWND window) {
  const Layout layout = ComputeLayout(LayoutInputOf(s, window));
  // In a full-page view this replaces the requested zoom with the fitted one, so the rest of the
  // editor sees the zoom really in use.
  s.view.zoom = layout.zoom;
  const EditorWindows& w = s.windows;
  Place(window, w.toolBar, layout.toolBar);
  Place(window, w.statusBar, layout.statusBar);
  Place(window, w.horzRuler, layout.horzRuler);
  Place(window, w.vertRuler, layout.vertRuler);
  Place(window, w.rulerCorner, layout.rulerCorner);
  Place(window, w.horzScroll, layout.horzScroll);
  Place(window, w.vertScroll, layout.vertScroll);
  Place(window, w.scrollerCorner, layout.scrollerCorner);
  Place(window, w.canvas, layout.canvas);
  s.view.horzLineStep = layout.horz.lineStep;
  s.view.horzPageStep = layout.horz.pageStep;
  // A hidden bar gets maximum 0, which makes Scrolled hold the offset at 0 in that direction.
  s.view.horzMaximum = layout.horz.shown ? layout.horz.maximum : 0;
  s.view.vertLineStep = layout.vert.lineStep;
  s.view.vertPageStep = layout.vert.pageStep;
  s.view.vertMaximum = layout.vert.shown ? layout.vert.maximum : 0;
  SetBar(w.horzScroll, layout.horz, s.view.scrollX);
  SetBar(w.vertScroll, layout.vert, s.view.scrollY);
  UpdateMenus(s);
  UpdateTitle(s);
}

// Laid out before the paint begins, so that what the children's moves uncover of this
// window is erased by this paint rather than by a second one.
void Paint(EditorState& s, HWND window) {
  s.firstPaint = true;
  Relayout(s, window);
  PAINTSTRUCT ps;
  // The pair marks the window as painted, without which WM_PAINT would keep coming; nothing is
  // drawn between them beyond the background erase.
  BeginPaint(window, &ps);
  EndPaint(window, &ps);
}

// ---- Scrolling ----------------------------------------------------------------------

int16_t Scrolled(int16_t offset, WORD code, int position, int line, int page, int maximum) {
  // The sum is made in int so that a step past the end cannot overflow the 16-bit offset before it
  // is limited. Codes not listed, such as SB_THUMBTRACK, keep the offset, so a dragged thumb moves
  // the view only when it is released.
  int next = offset;
  switch (code) {
    case SB_LINEUP: next -= line; break;
    case SB_LINEDOWN: next += line; break;
    case SB_PAGEUP: next -= page; break;
    case SB_PAGEDOWN: next += page; break;
    case SB_THUMBPOSITION: next = position; break;
    default: return offset;
  }
  // With maximum 360, a line step of 40 from 350 stops at 360. The layout's pixel limit keeps
  // maximum within int16_t.
  return static_cast<int16_t>(next < 0 ? 0 : next > maximum ? maximum : next);
}

void Scroll(EditorState& s, UINT message, WPARAM wParam) {
  // Scroll requests are ignored entirely while the lasso tool is active.
  if (s.view.tool == kToolLasso) return;
  // Any other scroll request drops the undo record, even one that leaves the offset where it was;
  // UpdateMenus below then brings the Undo item up to date.
  ClearUndo(s.doc);
  const WORD code = LOWORD(wParam);
  const int position = static_cast<int16_t>(HIWORD(wParam));
  const bool horizontal = message == WM_HSCROLL;
  ViewState& v = s.view;
  if (horizontal)
    v.scrollX = Scrolled(v.scrollX, code, position, v.horzLineStep, v.horzPageStep, v.horzMaximum);
  else
    v.scrollY = Scrolled(v.scrollY, code, position, v.vertLineStep, v.vertPageStep, v.vertMaximum);
  // A scroll bar control does not move its own thumb; without this call it would spring back. No
  // relayout follows here, since only the canvas and the matching ruler are invalidated.
  SetScrollPos(horizontal ? s.windows.horzScroll : s.windows.vertScroll, SB_CTL, horizontal ? v.scrollX : v.scrollY,
               TRUE);
  UpdateMenus(s);
  InvalidateRect(s.windows.canvas, nullptr, TRUE);
  InvalidateRect(horizontal ? s.windows.horzRuler : s.windows.vertRuler, nullptr, TRUE);
}

// ---- Menus --------------------------------------------------------------------------

UINT ZoomItem(const ViewState& v) {
  // Tested first, because a fitted zoom may happen to equal a preset.
  if (v.fullPage) return cmd::kZoomFullPage;
  // Preset i belongs to command kZoomFullPage + 1 + i, so the order of kZoomPresets and of the
  // command ids must change together.
  for (size_t i = 0; i < std::size(kZoomPresets); ++i)
    if (std::fabs(v.zoom - kZoomPresets[i]) < kSameZoom) return static_cast<UINT>(cmd::kZoomFullPage + 1 + i);
  return cmd::kZoomOther;
}

// Segments count from 1. An index outside the path yields 0, neither line nor curve, so callers
// may ask for the segment after the last one.
uint16_t KindOfSegment(const PathBlock& path, int32_t i) {
  return i >= 1 && i <= path.count ? path.segment(i).kind : 0;
}

// Handlers only narrow the computed state: an id without one is greyed, and none is enabled here
// that ComputeMenuState left off.
MenuState AvailableCommands(EditorState& s) {
  MenuState state = ComputeMenuState(MenuInputOf(s));
  for (UINT id = 0; id < kMenuIds; ++id)
    if (!FindCommand(id)) state.enabled.reset(id);
  return state;
}

LRESULT Command(EditorState& s, HWND window, WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const CommandHandler handler = FindCommand(id);
  // Ids without a handler go to the default procedure, while a command that is handled but
  // unavailable is swallowed below.
  if (!handler) return DefWindowProc(window, WM_COMMAND, wParam, lParam);
  // Greying is not the only guard: a key or a posted command is refused here alike.
  if (CommandAvailable(s, id)) handler(s, id);
  return 0;
}

}  // namespace

// The window is created without WS_VISIBLE, so showing it is left to the caller. On failure the
// windows already made are not destroyed here.
bool CreateMainWindow(EditorState& s) {
  EditorWindows& w = s.windows;
  w.main = CreateWindow(EditorString(res::kMainClassName).c_str(), EditorString(res::kProductName).c_str(),
                        WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MAXIMIZE, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, HWND{}, HMENU{}, EditorModule(), nullptr);
  if (!w.main) return false;
  w.toolBar = CreatePane(res::kToolBarClassName, w.main);
  w.statusBar = CreatePane(res::kStatusBarClassName, w.main);
  w.horzRuler = CreatePane(res::kHorzRulerClassName, w.main);
  w.vertRuler = CreatePane(res::kVertRulerClassName, w.main);
  w.rulerCorner = CreatePane(res::kRulerCornerClassName, w.main);
  w.vertScroll = CreateChild("SCROLLBAR", WS_CHILD | WS_VISIBLE | SBS_VERT, w.main);
  w.horzScroll = CreateChild("SCROLLBAR", WS_CHILD | WS_VISIBLE | SBS_HORZ, w.main);
  w.scrollerCorner = CreatePane(res::kScrollerCornerClassName, w.main);
  w.canvas = CreatePane(res::kCanvasClassName, w.main, WS_BORDER);
  return w.toolBar && w.statusBar && w.horzRuler && w.vertRuler && w.rulerCorner && w.vertScroll && w.horzScroll &&
         w.scrollerCorner && w.canvas;
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a state, as after the shutdown in WM_ENDSESSION, messages get default handling only.
  EditorState* state = EditorPointer();
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  EditorState& s = *state;
  switch (message) {
    // Stored here as well because WM_CREATE arrives before CreateWindow returns the handle.
    case WM_CREATE: s.windows.main = window; return 0;
    case WM_PAINT: Paint(s, window); return 0;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE) return 0;
      // The old offsets may lie beyond the range of the new size, so the view returns to the
      // page's corner. UpdateWindow then paints at once, which runs the relayout.
      s.view.scrollX = s.view.scrollY = 0;
      InvalidateRect(window, nullptr, TRUE);
      UpdateWindow(window);
      return 0;
    case WM_COMMAND: return Command(s, window, wParam, lParam);
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam itself, so they are masked off before
      // comparing. If the user agrees, the default procedure sends WM_CLOSE, which is not
      // questioned again; code that sends WM_CLOSE directly must call AskSaveChanges first, as the
      // Exit command does.
      if ((wParam & 0xFFF0) == SC_CLOSE && !AskSaveChanges(s)) return 0;
      return DefWindowProc(window, message, wParam, lParam);
    case WM_QUERYENDSESSION: return AskSaveChanges(s) ? TRUE : FALSE;
    case WM_ENDSESSION:
      if (wParam) ShutDownEditor();  // the state is gone from here on
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: Scroll(s, message, wParam); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

// Discards the open document without asking, so callers settle unsaved changes first and repaint
// afterwards. The settings are read before NewDocument because the page is built from them, and
// the empty file name makes the next Save ask for one.
void StartNewDocument(EditorState& s) {
  s.fileName[0] = '\0';
  ReadNewDocumentSettings(EditorModule(), s.settings);
  NewDocument(s.doc, PageLayout{s.settings.pageOrient, s.settings.origPageSizeX, s.settings.origPageSizeY});
  s.doc.modified = false;
  s.view.scrollX = s.view.scrollY = 0;
  s.view.zoom = 1.0;
  s.view.fullPage = true;
  s.view.viewMode = cmd::kPreview;
  s.view.tool = kToolArrow;
}

MenuInput MenuInputOf(EditorState& s) {
  MenuInput in;
  in.tool = s.view.tool;
  in.viewMode = s.view.viewMode;
  in.zoomItem = ZoomItem(s.view);
  in.mappingUnits = s.settings.mappingUnits;
  in.undoEmpty = !UndoAvailable(s.doc);
  in.modified = s.doc.modified;
  in.objectCount = static_cast<int>(ObjectCount(s.doc));
  in.currentIndex = static_cast<int>(s.doc.current);
  const PathBlock& path = s.doc.object.path;
  in.currentPathKind = path.kind;
  in.segmentCount = path.count;
  in.anchor = s.doc.selection.shown;
  in.anchorKind = KindOfSegment(path, in.anchor);
  in.successorKind = KindOfSegment(path, in.anchor + 1);
  // The sub-path is looked up from the selected segment, whereas the anchor above is the shown
  // one; they are separate fields of the selection.
  const SubPathInfo info = ComputeSubPathInfo(s.doc, s.doc.selection.segment);
  in.subPathLast = info.last;
  in.subPathSegments = info.count;
  in.subPathClosed = info.closed;
  in.subPathFinal = info.final;
  in.subPathMayClose = info.mayClose;
  in.subPathMayWeld = info.mayWeld;
  in.subPathMayMoveToTop = info.mayMoveToTop;
  return in;
}

void UpdateMenus(EditorState& s) {
  const HMENU menu = GetMenu(s.windows.main);
  if (!menu) return;
  ApplyMenuState(menu, AvailableCommands(s));
}

// The range test must come first, since bitset::test throws for an id of kMenuIds or more.
bool CommandAvailable(EditorState& s, UINT id) { return id < kMenuIds && AvailableCommands(s).enabled.test(id); }

void UpdateTitle(EditorState& s) {
  const HWND main = s.windows.main;
  RECT client;
  GetClientRect(main, &client);
  // Leaves room for four caption buttons: a client width of 800 with buttons of 36 gives the title
  // 656 pixels.
  const int room = client.right - 4 * GetSystemMetrics(SM_CXSIZE);
  const HDC dc = GetDC(main);
  const std::string title =
      ComposeTitle(EditorString(res::kProductName), s.fileName, EditorString(res::kNoName), [&](const std::string& t) {
        return GetTextExtent(dc, t.c_str(), static_cast<int>(t.size())).cx <= room;
      });
  // The measuring callback uses the device context, so it is released only once the title is
  // composed.
  ReleaseDC(main, dc);
  SetWindowText(main, title.c_str());
}

// The main window clips its children, so invalidating it does not repaint them and they are
// invalidated one by one. The closing UpdateWindow paints the main window at once, so zoom and
// scroll limits are current on return.
void RepaintAll(EditorState& s) {
  InvalidateRect(s.windows.main, nullptr, TRUE);
  for (HWND child : {s.windows.statusBar, s.windows.horzRuler, s.windows.vertRuler, s.windows.horzScroll,
                     s.windows.vertScroll, s.windows.canvas})
    InvalidateRect(child, nullptr, TRUE);
  UpdateWindow(s.windows.main);
}

// Skips the background erase to avoid flicker and causes no relayout, so it suits changes that
// leave page size and zoom alone.
void RepaintCanvas(EditorState& s) {
  InvalidateRect(s.windows.canvas, nullptr, FALSE);
  UpdateWindow(s.windows.canvas);
}

}  // namespace editor

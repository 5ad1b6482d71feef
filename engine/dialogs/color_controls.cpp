// The colour chooser's own controls: the rainbow strip, the basic colour buttons with
// their owner-drawn tint menu, and the sample.
#include <algorithm>

#include "core/color.h"
#include "core/device.h"
#include "core/library.h"
#include "dialogs/chooser.h"
#include "dialogs/color_logic.h"
#include "plat/fonts.h"
#include "plat/gdi.h"
#include "resources/engine/chooser_dialogs.h"

namespace vx::dialogs {

namespace {

using namespace plat;
namespace ids = resources;

// Control id of the button that shows the record's current colour; the other buttons show a fixed
// basic colour by their id.
constexpr int kCurrentColorButton = 100;
constexpr int kSelectedFrameWidth = 4;

RECT ClientOf(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return client;
}

// Puts a picked colour into the chooser's record and tells the dialog with command.
void Pick(HWND control, const Rgb255& rgb, bool clearBlack, int command) {
  ColorStructEx* record = ColorRecordOf(control);
  if (!record) return;
  PickColor(record, rgb, clearBlack);
  // SendMessage returns after the dialog has handled the command, so the record must be written
  // first: the dialog reads it to refresh its rows and sample.
  SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), BN_CLICKED), control.id);
}

void FillClient(HWND window, HDC dc, COLORREF color) {
  const RECT client = ClientOf(window);
  const HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
}

// ---- Rainbow strip

void FillColumns(HDC dc, int left, int right, int top, int bottom, COLORREF color) {
  const HBRUSH brush = CreateSolidBrush(color);
  const RECT r{left, top, right, bottom};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void FrameClient(HDC dc, int width, int height) {
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // With the null brush Rectangle draws the outline alone and leaves the columns inside as they
  // are.
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 0, 0, width, height);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

void PickFromRainbow(HWND strip, int x) {
  // A click on the left frame column, or on a strip under 6 pixels wide, picks nothing. The
  // strip's own id goes out as the command.
  if (const auto rgb = RainbowPick(x, ClientOf(strip).right))
    Pick(strip, *rgb, false, GetDlgCtrlID(strip));
}

// ---- Basic colour buttons

COLORREF ButtonColor(HWND button) {
  const int id = GetDlgCtrlID(button);
  if (id != kCurrentColorButton) return BasicColorOf(id);
  const ColorStructEx* record = ColorRecordOf(button);
  return record ? SampleColorOf(record->color) : RGB(255, 255, 255);
}

void PaintButton(HWND button, HDC dc) {
  FillClient(button, dc, ButtonColor(button));
  const RECT client = ClientOf(button);
  const HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  const HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, client.left, client.top, client.right, client.bottom);
  SelectObject(dc, brush);
  SelectObject(dc, pen);
}

COLORREF TintColor(HWND button, UINT item) {
  // Menu ids 101 to 120 become tint numbers 1 to 20. Item 110 on button 52, cyan with yellow, is n
  // = 10 and gives 128, 255, 128.
  const Rgb255 tint = TintOf(GetDlgCtrlID(button), static_cast<int>(item - 100));
  return RGB(static_cast<BYTE>(tint.r), static_cast<BYTE>(tint.g), static_cast<BYTE>(tint.b));
}

void ShowTintMenu(HWND button) {
  const HMENU menu = LoadMenu(TheLibrary().module, "COLORMENU");
  if (!menu) return;
  const HMENU tints = GetSubMenu(menu, 0);
  // Owner-drawn items make Windows send WM_MEASUREITEM and WM_DRAWITEM to the button, the owner
  // named in TrackPopupMenu, where MeasureTint and DrawTint answer. The menu break starts the
  // second column.
  for (UINT id = ids::kFirstTint; id <= ids::kLastTint; ++id)
    ModifyMenu(tints, id, MF_BYCOMMAND | MF_OWNERDRAW | (id == ids::kSecondColumnTint ? MF_MENUBREAK : 0), id, nullptr);
  const RECT client = ClientOf(button);
  POINT corner{client.right, client.bottom};
  // The menu opens at the button's lower right corner, which TrackPopupMenu expects in screen
  // coordinates.
  ClientToScreen(button, &corner);
  TrackPopupMenu(tints, TPM_LEFTBUTTON, corner.x, corner.y, 0, button, nullptr);
  DestroyMenu(menu);
}

void MeasureTint(HWND button, MEASUREITEMSTRUCT* measure) {
  const HDC dc = GetDC(button);
  const SIZE extent = GetTextExtent(dc, "000", 3);
  ReleaseDC(button, dc);
  measure->itemWidth = static_cast<UINT>(extent.cx);
  measure->itemHeight = static_cast<UINT>(extent.cy + 10);
}

void DrawTint(HWND button, const DRAWITEMSTRUCT* draw) {
  const COLORREF tint = TintColor(button, draw->itemID);
  const bool selected = (draw->itemState & ODS_SELECTED) != 0;
  // PS_INSIDEFRAME keeps the 4 pixel frame of the selected item within its rectangle, so that it
  // does not spill onto the neighbouring tints.
  const HPEN pen = selected ? CreatePen(PS_INSIDEFRAME, kSelectedFrameWidth, GetNearestColor(draw->hDC, ContrastOf(tint)))
                            : CreatePen(PS_INSIDEFRAME, 1, RGB(0, 0, 0));
  const HBRUSH brush = CreateSolidBrush(tint);
  const HGDIOBJ oldPen = SelectObject(draw->hDC, pen);
  const HGDIOBJ oldBrush = SelectObject(draw->hDC, brush);
  const RECT& r = draw->rcItem;
  Rectangle(draw->hDC, r.left, r.top, r.right, r.bottom);
  // The old objects go back first, because GDI does not delete a pen or brush that is still
  // selected into a device context.
  SelectObject(draw->hDC, oldBrush);
  SelectObject(draw->hDC, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void PickTint(HWND button, UINT item) {
  const ColorStructEx* record = ColorRecordOf(button);
  if (!record || item < ids::kFirstTint || item > ids::kLastTint) return;
  // Sent as the command, the radio of the scale in force makes the dialog refresh its rows and
  // sample without converting any value.
  const int scaleRadio = record->color.range == kUnitRange ? ids::kPercentRadio : ids::kByteRadio;
  Pick(button, TintOf(GetDlgCtrlID(button), static_cast<int>(item - 100)), true, scaleRadio);
}

// Paints through paint between BeginPaint and EndPaint.
template <class Paint>
void PaintWith(HWND window, Paint&& paint) {
  PAINTSTRUCT ps;
  // BeginPaint validates the update region; without it Windows would go on sending WM_PAINT.
  const HDC dc = BeginPaint(window, &ps);
  paint(dc);
  EndPaint(window, &ps);
}

}  // namespace

}  // namespace vx::dialogs

using namespace vx::dialogs;
using namespace plat;

extern "C" {

void VX_PAINTRAINBOW(HWND window, HDC dc) {
  RECT client{};
  if (!vx::Device().getClientRect || !vx::Device().getClientRect(window, &client)) return;
  const int width = client.right - client.left, height = client.bottom - client.top;
  FrameClient(dc, width, height);
  // For a width of 200 s is 33: hues fill columns 1 to 197 and the remainder, column 198, is red,
  // with columns 0 and 199 left to the frame.
  const int s = width / 6;
  if (s > 0) {
    for (int x = 1; x <= 6 * s - 1; ++x) {
      const Rgb255 c = RainbowHue(x, s);
      FillColumns(dc, x, x + 1, 1, height - 1, vx::ToColorRef({c.r / 255, c.g / 255, c.b / 255}));
    }
  }
  // Below 6 pixels s is 0, and max then keeps the red off the left frame column.
  FillColumns(dc, std::max(6 * s, 1), width - 1, 1, height - 1, RGB(255, 0, 0));
  // Framed again because a width divisible by 6 lets the hues reach the right edge: at 180 the
  // loop ends on column 179, where the frame stands.
  FrameClient(dc, width, height);
}

LRESULT VX_RAINBOWBTNPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: PaintWith(window, [&](HDC dc) { VX_PAINTRAINBOW(window, dc); }); return 0;
    case WM_LBUTTONDOWN: PickFromRainbow(window, GET_X_LPARAM(lParam)); return 0;
    case WM_CTLCOLOR: return AnswerControlColor(wParam);
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT VX_COLORBTNPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: PaintWith(window, [&](HDC dc) { PaintButton(window, dc); }); return 0;
    case WM_LBUTTONDOWN: ShowTintMenu(window); return 0;
    case WM_MEASUREITEM: MeasureTint(window, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)); return TRUE;
    case WM_DRAWITEM: DrawTint(window, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    // The tint menu's choice arrives here, since the button owns the menu.
    case WM_COMMAND: PickTint(window, LOWORD(wParam)); return 0;
    case WM_CTLCOLOR: return AnswerControlColor(wParam);
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT VX_COLORSAMPLEPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintWith(window, [&](HDC dc) {
        if (const ColorStructEx* record = ColorRecordOf(window)) FillClient(window, dc, SampleColorOf(record->color));
      });
      return 0;
    case WM_CTLCOLOR: return AnswerControlColor(wParam);
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // extern "C"

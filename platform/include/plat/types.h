// Basic types of the platform layer: fixed-width scalars, typed handles, small records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace plat {

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using BOOL = int;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// Longest path, terminator included, that the layer's fixed buffers take.
constexpr size_t MAX_PATH = 260;

// A handle is a small id below 65,536 (0 is "no handle"), typed by what it names,
// so that records can keep it in a 16-bit field.
template <class Tag>
struct Handle {
  uint16_t id = 0;

  constexpr Handle() = default;
  constexpr explicit Handle(uint16_t value) : id(value) {}
  constexpr explicit operator bool() const { return id != 0; }
  friend constexpr bool operator==(Handle, Handle) = default;
};

struct GlobalTag;
struct ModuleTag;
struct WindowTag;
struct DcTag;
struct MenuTag;
struct IconTag;
struct CursorTag;
struct AccelTag;
using HGLOBAL = Handle<GlobalTag>;
using HINSTANCE = Handle<ModuleTag>;
using HWND = Handle<WindowTag>;
using HDC = Handle<DcTag>;
using HMENU = Handle<MenuTag>;
using HICON = Handle<IconTag>;
using HCURSOR = Handle<CursorTag>;
using HACCEL = Handle<AccelTag>;

// GDI objects share one id space: every kind converts to HGDIOBJ, and back explicitly.
struct GdiObjectTag;
using HGDIOBJ = Handle<GdiObjectTag>;
template <class Kind>
struct GdiHandle : HGDIOBJ {
  constexpr GdiHandle() = default;
  constexpr explicit GdiHandle(uint16_t value) : HGDIOBJ(value) {}
  constexpr explicit GdiHandle(HGDIOBJ object) : HGDIOBJ(object) {}
};
using HPEN = GdiHandle<struct PenTag>;
using HBRUSH = GdiHandle<struct BrushTag>;
using HBITMAP = GdiHandle<struct BitmapTag>;
using HFONT = GdiHandle<struct FontTag>;
using HPALETTE = GdiHandle<struct PaletteTag>;
using HRGN = GdiHandle<struct RegionTag>;

using COLORREF = DWORD;  // 0x00BBGGRR
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>(c >> 16); }

// Files are plain integers as in DOS; HFILE_ERROR marks a failed call.
using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

struct POINT {
  LONG x = 0;
  LONG y = 0;
  friend constexpr bool operator==(const POINT&, const POINT&) = default;
};

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  friend constexpr bool operator==(const RECT&, const RECT&) = default;
};

// TRUE when the rectangle has no area (right <= left or bottom <= top).
constexpr BOOL IsRectEmpty(const RECT* rect) {
  return !rect || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

}  // namespace plat

template <class Tag>
struct std::hash<plat::Handle<Tag>> {
  size_t operator()(plat::Handle<Tag> h) const noexcept { return h.id; }
};

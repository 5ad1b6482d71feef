// A memory DC with its own bitmap, for drawing tests.
#pragma once

#include <string>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "plat/gdi.h"

struct Canvas {
  plat::MemoryBitmap memory;
  plat::HDC dc;
  plat::HBITMAP bitmap;

  Canvas(int width, int height, int depth, plat::COLORREF fill = plat::RGB(255, 255, 255))
      : memory(plat::HDC{}, width, height, depth), dc(memory.dc()), bitmap(memory.bitmap()) {
    surface().fill(fill);
  }

  plat::Surface& surface() { return *plat::gdi::BitmapSurface(bitmap); }
  plat::COLORREF at(int x, int y) { return plat::GetPixel(dc, x, y); }

  // One character per pixel, rows ended by '\n': 'X' for black, '.' for white, '?' else.
  std::string picture() {
    std::string s;
    for (int y = 0; y < surface().height; ++y) {
      for (int x = 0; x < surface().width; ++x) {
        const plat::COLORREF c = at(x, y);
        s += c == plat::RGB(0, 0, 0) ? 'X' : c == plat::RGB(255, 255, 255) ? '.' : '?';
      }
      s += '\n';
    }
    return s;
  }
  int count(plat::COLORREF c) {
    int n = 0;
    for (int y = 0; y < surface().height; ++y)
      for (int x = 0; x < surface().width; ++x) n += at(x, y) == c;
    return n;
  }
};

// Selects an object for the life of the scope and deletes it afterwards when owned.
struct Selected {
  plat::HDC dc;
  plat::HGDIOBJ object, previous;
  Selected(plat::HDC d, plat::HGDIOBJ o) : dc(d), object(o), previous(plat::SelectObject(d, o)) {}
  ~Selected() {
    plat::SelectObject(dc, previous);
    plat::DeleteObject(object);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
};

// The backing surfaces of windows and the DCs on them: the only place where the
// USER layer touches pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "plat/user.h"

namespace plat::user::pixels {

// Creates the window's surface, or resizes it keeping the pixels that still fit.
void Attach(HWND window, int width, int height);
void Detach(HWND window);

struct Frame {
  const uint32_t* pixels = nullptr;  // xRGB, rows top-down
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row
};
Frame Read(HWND window);

// A DC drawing on the window's surface in client coordinates, clipped to clip
// (client coordinates) when given. A null window gives a screen DC without pixels.
HDC Open(HWND window, const RECT* clip);
// FALSE for a DC this layer did not open.
BOOL Close(HDC dc);
HWND WindowOf(HDC dc);

// Tells the views what the open DCs and the surfaces' own changes touched.
void Flush();

// Fills a client rectangle with a brush.
void Fill(HWND window, const RECT& rect, HBRUSH brush);
void DrawImage(HDC dc, int x, int y, const IconImage& image);

// The pixels of a bitmap (for the clipboard); false for an unknown bitmap.
bool ReadBitmap(HBITMAP bitmap, int* width, int* height, std::vector<uint32_t>* pixels);
void DeleteBitmap(HBITMAP bitmap);

void Reset();

}  // namespace plat::user::pixels

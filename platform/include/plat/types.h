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
using HGLOBAL = Handle<GlobalTag>;
using HINSTANCE = Handle<ModuleTag>;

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

}  // namespace plat

template <class Tag>
struct std::hash<plat::Handle<Tag>> {
  size_t operator()(plat::Handle<Tag> h) const noexcept { return h.id; }
};

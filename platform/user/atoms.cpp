// The global atom table: case-insensitive names with use counts.
#include <strings.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/copy_text.h"
#include "plat/dde.h"
#include "user/state.h"

namespace plat::user {

namespace {

// Maps names to 16-bit atoms through one shared table: a string atom is its slot's index plus
// 0xC000, while smaller values are integer atoms and take no slot. Adding a name that is already
// there raises its use count and deleting lowers it. An entry without uses is a free slot that a
// later new name can take, so slots are never moved while their atoms are in use.
constexpr ATOM kFirstStringAtom = 0xC000;
constexpr size_t kLongestName = 255;

struct Atom {
  std::string name;
  int uses = 0;
};

std::vector<Atom>& Atoms() {
  static std::vector<Atom> atoms;  // index + 0xC000 is the atom
  return atoms;
}

// "#123" names the integer atom 123 (1..0xBFFF); 0 otherwise.
ATOM IntegerAtom(const char* name) {
  if (!name) return 0;
  // A small number passed in place of a pointer is the atom itself, so this test must come before
  // name is read as text.
  if (IS_INTRESOURCE(name)) return static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  if (name[0] != '#' || name[1] == '\0') return 0;
  char* end = nullptr;
  const long value = std::strtol(name + 1, &end, 10);
  // "#12a", "#0" and "#49152" all give 0 here, and the callers then treat them as ordinary
  // strings.
  return (*end == '\0' && value > 0 && value < kFirstStringAtom) ? static_cast<ATOM>(value) : 0;
}

Atom* Lookup(ATOM atom) {
  if (atom < kFirstStringAtom) return nullptr;
  auto& atoms = Atoms();
  const size_t index = atom - kFirstStringAtom;
  // The pointer goes into the vector, so it holds only until the table grows or is cleared.
  return index < atoms.size() && atoms[index].uses > 0 ? &atoms[index] : nullptr;
}

}  // namespace

void ResetAtoms() { Atoms().clear(); }

}  // namespace plat::user

namespace plat {

using namespace user;

ATOM GlobalFindAtom(const char* name) {
  if (const ATOM integer = IntegerAtom(name)) return integer;
  if (!name || !*name) return 0;
  auto& atoms = Atoms();
  for (size_t i = 0; i < atoms.size(); ++i)
    if (atoms[i].uses > 0 && ::strcasecmp(atoms[i].name.c_str(), name) == 0)
      return static_cast<ATOM>(kFirstStringAtom + i);
  return 0;
}

ATOM GlobalAddAtom(const char* name) {
  if (const ATOM integer = IntegerAtom(name)) return integer;
  if (!name || !*name || std::strlen(name) > kLongestName) return 0;
  if (const ATOM known = GlobalFindAtom(name)) {
    ++Lookup(known)->uses;
    return known;
  }
  auto& atoms = Atoms();
  size_t index = 0;
  while (index < atoms.size() && atoms[index].uses > 0) ++index;
  // 0x10000 - 0xC000 leaves 16384 slots; one more would not fit in a 16-bit atom.
  if (index >= 0x10000u - kFirstStringAtom) return 0;
  if (index == atoms.size()) atoms.emplace_back();
  atoms[index] = Atom{name, 1};
  return static_cast<ATOM>(kFirstStringAtom + index);
}

ATOM GlobalDeleteAtom(ATOM atom) {
  if (atom < kFirstStringAtom) return 0;
  Atom* entry = Lookup(atom);
  if (!entry) return atom;
  if (--entry->uses > 0) return atom;
  // The slot stays in the vector, because erasing it would shift the atoms of the entries behind
  // it.
  entry->name.clear();
  return 0;
}

UINT GlobalGetAtomName(ATOM atom, char* out, int size) {
  if (atom > 0 && atom < kFirstStringAtom) return static_cast<UINT>(CopyCut("#" + std::to_string(atom), out, size));
  const Atom* entry = Lookup(atom);
  if (!entry) {
    CopyCut("", out, size);
    return 0;
  }
  return static_cast<UINT>(CopyCut(entry->name, out, size));
}

}  // namespace plat

// Templates of dialogs, menus and accelerator tables, registered by module and
// looked up by name ("#123" or MAKEINTRESOURCE(123) for numbered ones).
#include <cctype>
#include <map>
#include <string>
#include <utility>

#include "user/state.h"

namespace plat::user {

namespace {

// Keeps three tables of template pointers, one each for dialogs, menus and accelerators, keyed by
// module id and normalised name. The Register functions fill them through Named::add and the Find
// functions read them through Named::find, both building keys with KeyOf so that the spellings
// meet.
std::string KeyOf(const char* name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  std::string key = name;
  // Upper-casing makes lookup ignore case. The text "#123" is unchanged by it and so equals the
  // key made from the number 123.
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

template <class T>
class Named {
 public:
  // Only addresses are stored, so the caller's array must outlive its registration. Nameless items
  // are skipped, and a later item with the same module and name replaces the earlier one.
  void add(HINSTANCE module, const T* items, size_t count) {
    for (size_t i = 0; i < count; ++i)
      if (items[i].name) table_[{module.id, KeyOf(items[i].name)}] = &items[i];
  }
  const T* find(HINSTANCE module, const char* name) const {
    // Null must stop here, before KeyOf would treat it as a name.
    if (!name) return nullptr;
    const auto it = table_.find({module.id, KeyOf(name)});
    return it == table_.end() ? nullptr : it->second;
  }
  void clear() { table_.clear(); }

 private:
  std::map<std::pair<uint16_t, std::string>, const T*> table_;
};

struct Templates {
  Named<DialogTemplate> dialogs;
  Named<MenuTemplate> menus;
  Named<AcceleratorTemplate> accelerators;
};

Templates& State() {
  static Templates templates;
  return templates;
}

}  // namespace

const MenuTemplate* FindMenuTemplate(HINSTANCE module, const char* name) { return State().menus.find(module, name); }

const AcceleratorTemplate* FindAcceleratorTemplate(HINSTANCE module, const char* name) {
  return State().accelerators.find(module, name);
}

void ResetTemplates() {
  State().dialogs.clear();
  State().menus.clear();
  State().accelerators.clear();
}

}  // namespace plat::user

namespace plat {

void RegisterDialogTemplates(HINSTANCE module, const DialogTemplate* templates, size_t count) {
  user::State().dialogs.add(module, templates, count);
}

const DialogTemplate* FindDialogTemplate(HINSTANCE module, const char* name) {
  return user::State().dialogs.find(module, name);
}

void RegisterMenuTemplates(HINSTANCE module, const MenuTemplate* menus, size_t count) {
  user::State().menus.add(module, menus, count);
}

void RegisterAcceleratorTemplates(HINSTANCE module, const AcceleratorTemplate* tables, size_t count) {
  user::State().accelerators.add(module, tables, count);
}

}  // namespace plat

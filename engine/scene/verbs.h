// The table of scene verbs.
#pragma once

#include <string_view>

namespace vx::scene {

struct Runner;

struct Verb {
  const char* name;
  int operands;
  void (*run)(Runner& runner, const double* operands);  // null for directives of the parser
};

// Null for a name that is no verb.
const Verb* FindVerb(std::string_view name);
// Whether the verb takes a text, written in parentheses before the verb.
bool TakesText(const Verb& verb);

}  // namespace vx::scene

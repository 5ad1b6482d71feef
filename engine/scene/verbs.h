// The table of scene verbs.
#pragma once

#include <cstdint>
#include <string_view>

namespace vx::scene {

struct Runner;

struct Verb {
  const char* name;
  int operands;
  void (*run)(Runner& runner, const double* operands);  // null for directives of the parser
  unsigned shortOperands = 0;  // bit i set: operand i is a 16-bit whole number
};

// Bit i for operand i of a verb that takes 16-bit whole numbers there.
constexpr unsigned Short(int i) { return 1u << i; }

// Null for a name that is no verb.
const Verb* FindVerb(std::string_view name);
// Whether the verb takes a text, written in parentheses before the verb.
bool TakesText(const Verb& verb);

}  // namespace vx::scene

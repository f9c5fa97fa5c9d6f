// Joins texts into one std::string by appending each in turn. Used where a
// chain of operator+ would start with a literal ("R" + std::to_string(n)):
// that form inserts at the front of the right-hand string, and GCC 12 at -O3
// reports a false overlapping-copy warning (-Wrestrict) inside that insert.
#pragma once

#include <string>

template <class... Parts>
std::string string_join(const Parts&... parts) {
  std::string joined;
  ((joined += parts), ...);
  return joined;
}

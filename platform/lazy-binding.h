// Binding a library's functions at their first call. Each function the
// platform code calls gets a hidden entry of the name the linker would
// record (lazy-entry.inc) and a slot; the first call finds the slot empty,
// and the binder loads the function's library once, looks the function up
// and fills the slot. A program that never calls into the library does not
// load and relocate it at start-up.
#pragma once

#include <cstddef>
#include <mutex>

namespace vexa::platform {

// A library a table binds from, opened at the first call of one of its
// functions.
struct LazyLibrary {
  const char* soname;
  void* handle;
  std::once_flag opened;
};

struct LazyFunction {
  unsigned library;  // index into the table's libraries
  const char* name;  // the name to look up, as the linker records it
};

// The entries of one family of libraries: their slots (laid out by the
// family's stubs file in the order of its functions), the functions and the
// libraries they come from. `family` names the libraries in the message of a
// broken installation.
struct LazyTable {
  const char* family;
  LazyLibrary* libraries;
  std::size_t library_count;
  const LazyFunction* functions;
  std::size_t function_count;
  void** slots;
};

// The families the binder serves; hidden like the entries, so that a
// program exporting its symbols does not offer them to libraries it loads.
extern LazyTable openssl_table __attribute__((visibility("hidden")));
extern LazyTable icu_table __attribute__((visibility("hidden")));
extern LazyTable gss_table __attribute__((visibility("hidden")));

}  // namespace vexa::platform

// The one binder behind every entry of lazy-entry.inc: finds the table the
// slot belongs to, loads the function's library once and fills the slot.
#include "platform/lazy-binding.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace vexa::platform {
namespace {

LazyTable* const kTables[] = {&openssl_table, &icu_table, &gss_table};

// The libraries are dependencies of the product like any it links; one that
// cannot be loaded is a broken installation, reported once and clearly.
[[noreturn]] void unavailable(const LazyTable& table, const char* what) {
  const char* why = dlerror();
  std::fprintf(stderr, "%s is not available: cannot load %s (%s)\n", table.family, what,
               why ? why : "symbol missing");
  std::abort();
}

void* open_library(const LazyTable& table, unsigned index) {
  if (index >= table.library_count) std::abort();
  LazyLibrary& library = table.libraries[index];
  std::call_once(library.opened, [&] {
    library.handle = dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
    if (!library.handle) unavailable(table, library.soname);
  });
  return library.handle;
}

}  // namespace
}  // namespace vexa::platform

extern "C" {

// Called by an entry whose slot is empty, with the slot; returns the
// function the entry stands for. Racing first calls store the same address.
__attribute__((visibility("hidden"))) void* vexa_lazy_bind(void** slot) {
  using namespace vexa::platform;
  for (LazyTable* table : kTables) {
    // The slot's place is found by address: the tables' slots are separate arrays.
    const auto offset = reinterpret_cast<std::uintptr_t>(slot) - reinterpret_cast<std::uintptr_t>(table->slots);
    const std::size_t index = offset / sizeof(void*);
    if (index >= table->function_count) continue;
    const LazyFunction& function = table->functions[index];
    void* address = dlsym(open_library(*table, function.library), function.name);
    if (!address) unavailable(*table, function.name);
    __atomic_store_n(slot, address, __ATOMIC_RELEASE);
    return address;
  }
  std::abort();
}

}  // extern "C"

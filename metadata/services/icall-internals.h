// What the internal-call tests read beside the entry points of
// metadata/services/icall.h: the order rule the table is built and checked with, the
// run-time order check over any table, the manifest of managed signatures, the
// stub of rows not built yet, a swap of the installed callbacks record and a
// reset of the run-time registrations.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/services/icall.h"

namespace vexa_icall {

// strcmp at compile time.
constexpr int compare_names(const char* a, const char* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<int>(static_cast<unsigned char>(*a)) - static_cast<int>(static_cast<unsigned char>(*b));
}

// True when the names are in strictly ascending byte-wise order.
constexpr bool names_ascending(const char* const* names, size_t count) {
  for (size_t i = 1; i < count; i++)
    if (compare_names(names[i - 1], names[i]) >= 0) return false;
  return true;
}

// The names listed in metadata/services/icall-built.def: the table's functions that
// exist and the implementations of JIT helper wrappers that exist.
inline constexpr const char* kBuilt[] = {
    "",  // keeps the array non-empty
#define VEXA_ICALL_BUILT(func) #func,
#include "metadata/services/icall-built.def"
#undef VEXA_ICALL_BUILT
};

constexpr bool is_built(const char* function) {
  for (const char* built : kBuilt)
    if (compare_names(built, function) == 0) return true;
  return false;
}

}  // namespace vexa_icall

extern "C" {

// A table in the static table's shape: class pool and offsets, first row of
// each class (one more entry: the row count), method pool and offsets.
typedef struct {
  const char* type_names_str;
  const uint16_t* type_names_idx;
  int type_count;
  const uint16_t* type_descs;
  const char* names_str;
  const uint16_t* names_idx;
} VexaIcallTableView;

// Forgets every run-time registration, so that a test starts from none.
void vexa_icall_registry_clear(void);

// Prints one line for each class and each method out of order.
void vexa_icall_table_check_order(const VexaIcallTableView* table);
// The compiled-in table.
const VexaIcallTableView* vexa_icall_table_view(void);

// One row of the table as the core library must declare it.
typedef struct {
  const char* class_name;
  const char* key;
  uint8_t flags;
  const char* function;   // the native function's name
  const char* signature;  // "return(parameters)", or "" while not settled
} VexaIcallManifestEntry;
extern const VexaIcallManifestEntry vexa_icall_manifest[];
extern const int vexa_icall_manifest_count;

// The function of every row not built yet: makes NotImplementedException the
// calling thread's pending exception and returns zero.
intptr_t vexa_icall_not_implemented(void);

// Installs `cb` (NULL: none) and returns the record installed before.
const VexaIcallTableCallbacks* vexa_icall_swap_table_callbacks(const VexaIcallTableCallbacks* cb);

}  // extern "C"

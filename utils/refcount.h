// Reference counts.
//
// A VexaRefCount sits at the start of the record it counts; its destructor is
// called with the record when the count drops to zero. Raising a count of 0
// (the record is being destroyed) or lowering a count of 0 is a fatal error:
// "%s: cannot increment a ref with value 0" / "%s: cannot decrement a ref with
// value 0" with "vexa_refcount_increment" / "vexa_refcount_decrement".
// vexa_refcount_tryincrement is the non-fatal form for lookups that may race
// with the last release.
#pragma once

#include <atomic>
#include <cstdint>

struct VexaRefCount {
  std::atomic<uint32_t> ref;
  void (*destructor)(void* data);
};

extern "C" {
void vexa_refcount_init(void* refcount, void (*destructor)(void* data));
// Returns the record, or null when its count was already 0.
void* vexa_refcount_tryincrement(void* refcount);
// Returns the record; a null record fails the assertion "refcount".
void* vexa_refcount_increment(void* refcount);
// Returns the new count; runs the destructor at 0.
uint32_t vexa_refcount_decrement(void* refcount);
}

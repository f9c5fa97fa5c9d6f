// VexaVTable: the runtime vtable every object points to, and the entry points
// that make it and reach static storage through it (runtime-vtable.cpp).
//
// One block holds, in address order: the interpreter's IMT (19 words, only
// with the interpreter enabled and interfaces), the IMT (19 words, only for a
// class with interfaces; slot i is the word 19 - i words before the header),
// the ten-word header below (the address objects hold), one word per method
// slot, and one word with the static storage address when the class has static
// data. Generated code and the collector read the header at the fixed offsets
// asserted here; its flags are integer bytes, never bit-fields, and the state
// byte changes only through the atomic helpers.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "metadata/types/class-internals.h"
#include "metadata/loader/domain.h"

enum {
  VEXA_IMT_SIZE = 19,
  VEXA_VTABLE_AVAILABLE_GC_BITS = 4,
  VEXA_VTABLE_HEADER_WORDS = 10,
};

// `flags`.
enum : uint8_t {
  VEXA_VTABLE_FLAG_ARRAY_OR_STRING = 1,
  VEXA_VTABLE_FLAG_HAS_REFERENCES = 2,
  VEXA_VTABLE_FLAG_PRIMITIVE_ARRAY = 4,
};

// `state`: the failed bit and the static-storage bit; bits 2-5 are the collector's.
enum : uint8_t {
  VEXA_VTABLE_STATE_INIT_FAILED = 1,
  VEXA_VTABLE_STATE_HAS_STATIC_FIELDS = 2,
  VEXA_VTABLE_STATE_GC_BITS_SHIFT = 2,
};

// Field offsets of thread-static and collectible static fields.
enum { VEXA_FIELD_OFFSET_THREAD_STATIC = -1, VEXA_FIELD_OFFSET_COLLECTIBLE_STATIC = -2 };

struct VexaVTable {
  VexaClass* klass;
  uintptr_t gc_descr;
  VexaDomain* domain;
  VexaObject* type;
  uint8_t* interface_bitmap;
  uintptr_t loader_alloc;
  uint32_t max_interface_id;
  uint8_t rank;
  uint8_t initialized;
  uint8_t flags;
  uint8_t state;
  uint32_t imt_collisions_bitmap;
  void* runtime_generic_context;
  void* interp_vtable;
  void* vtable[];
};

static_assert(std::is_standard_layout_v<VexaVTable>);
static_assert(std::is_trivially_destructible_v<VexaVTable>);
static_assert(offsetof(VexaVTable, klass) == 0);
static_assert(offsetof(VexaVTable, gc_descr) == 8);
static_assert(offsetof(VexaVTable, domain) == 16);
static_assert(offsetof(VexaVTable, type) == 24);
static_assert(offsetof(VexaVTable, interface_bitmap) == 32);
static_assert(offsetof(VexaVTable, loader_alloc) == 40);
static_assert(offsetof(VexaVTable, max_interface_id) == 48);
static_assert(offsetof(VexaVTable, rank) == 52);
static_assert(offsetof(VexaVTable, initialized) == 53);
static_assert(offsetof(VexaVTable, flags) == 54);
static_assert(offsetof(VexaVTable, state) == 55);
static_assert(offsetof(VexaVTable, imt_collisions_bitmap) == 56);
static_assert(offsetof(VexaVTable, runtime_generic_context) == 64);
static_assert(offsetof(VexaVTable, interp_vtable) == 72);
static_assert(offsetof(VexaVTable, vtable) == VEXA_VTABLE_HEADER_WORDS * sizeof(void*));

// The state byte is written by type initialisation and by the collector at
// once: only atomic or/and, never a plain read-modify-write.
inline void vexa_vtable_set_state(VexaVTable* vt, uint8_t bits) { __atomic_fetch_or(&vt->state, bits, __ATOMIC_SEQ_CST); }
inline void vexa_vtable_clear_state(VexaVTable* vt, uint8_t bits) {
  __atomic_fetch_and(&vt->state, (uint8_t)~bits, __ATOMIC_SEQ_CST);
}
inline uint8_t vexa_vtable_get_state(const VexaVTable* vt) { return __atomic_load_n(&vt->state, __ATOMIC_ACQUIRE); }
// IMT slot i (0 <= i < VEXA_IMT_SIZE) of a vtable that has an IMT.
inline void** vexa_vtable_imt_slot(VexaVTable* vt, int i) { return reinterpret_cast<void**>(vt) + i - VEXA_IMT_SIZE; }

extern "C" {

// The class's runtime vtable, made on first request; null with the class's
// failure in `error` when the class cannot be loaded.
VexaVTable* vexa_class_vtable_checked(VexaClass* klass, VexaError* error);
VexaVTable* vexa_class_try_get_vtable(VexaClass* klass);
void* vexa_vtable_get_static_field_data(VexaVTable* vt);
void* vexa_static_field_get_addr(VexaVTable* vt, VexaClassField* field);
uint32_t vexa_special_static_field_get_offset(VexaClassField* field);
int vexa_class_field_is_special_static(VexaClassField* field);

// Process-wide counts of runtime vtables and IMTs made, with their bytes.
typedef struct VexaVTableCounters {
  int64_t vtables, vtable_bytes, imts, imt_bytes, static_data_bytes;
} VexaVTableCounters;
void vexa_vtable_get_counters(VexaVTableCounters* out);

}  // extern "C"

// The records that generated code and the collector read directly: the
// object header, strings, arrays and their bounds records, and the chunks of
// the per-thread handle stacks.
//
// Offsets and sizes here are fixed: the JIT emits them as constants and the
// collector core knows them through metadata/objects/sgen-client.h, so every one is
// asserted below, against that header where it names the same fact. The
// records are plain, trivially destructible structs without bit-fields.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "metadata/objects/sgen-client.h"

typedef struct VexaVTable VexaVTable;

// Every managed object: the vtable pointer, then the synchronisation word
// used by monitors and hash codes. Instance fields follow at their laid-out
// offsets, which count from the start of this header.
struct VexaObject {
  VexaVTable* vtable;
  void* synchronisation;
};

// A string: 32-bit length in UTF-16 code units, the code units, then one
// more zero unit. Its size is 2 × length + 22 bytes.
struct VexaString {
  VexaObject object;
  int32_t length;
  uint16_t chars[];
};

// One bounds record per dimension.
struct VexaArrayBounds {
  uint32_t length;
  int32_t lower_bound;
};

// An array: null bounds for a vector, else the address of the bounds records
// inside the same object (after the element area, rounded up to 4); the total
// element count; the elements from byte 32.
struct VexaArray {
  VexaObject obj;
  VexaArrayBounds* bounds;
  uint32_t max_length;
  uint32_t padding;
  alignas(8) uint8_t vector[];
};

// Handle stacks: chunks of 1024 bytes, 125 object slots each. Slots below
// `size` are live; chunks after the top stay linked for reuse.
enum { VEXA_HANDLE_CHUNK_SIZE = 1024, VEXA_HANDLE_CHUNK_SLOTS = 125 };

struct HandleChunk {
  uint32_t size;
  HandleChunk* prev;
  HandleChunk* next;
  VexaObject* elems[VEXA_HANDLE_CHUNK_SLOTS];
};

// One per registered thread (its `handle_stack`): the chunk in use and the first.
struct HandleStack {
  HandleChunk* top;
  HandleChunk* bottom;
};

// A saved position: the top chunk's used count and the top chunk.
struct HandleStackMark {
  int32_t size;
  HandleChunk* chunk;
};

enum {
  VEXA_OBJECT_HEADER_SIZE = 16,
  VEXA_STRING_LENGTH_OFFSET = 16,
  VEXA_STRING_CHARS_OFFSET = 20,
  // Header + length + the terminating zero unit.
  VEXA_STRING_FIXED_SIZE = 22,
  VEXA_ARRAY_BOUNDS_OFFSET = 16,
  VEXA_ARRAY_LENGTH_OFFSET = 24,
  VEXA_ARRAY_DATA_OFFSET = 32,
  VEXA_ARRAY_BOUND_SIZE = 8,
};

static_assert(std::is_standard_layout_v<VexaObject> && std::is_trivially_destructible_v<VexaObject>);
static_assert(sizeof(VexaObject) == VEXA_OBJECT_HEADER_SIZE);
static_assert(offsetof(VexaObject, vtable) == 0);
static_assert(offsetof(VexaObject, synchronisation) == SGEN_CLIENT_OBJECT_SYNC_OFFSET);
static_assert(VEXA_OBJECT_HEADER_SIZE == SGEN_CLIENT_OBJECT_HEADER_SIZE);

static_assert(std::is_standard_layout_v<VexaString> && std::is_trivially_destructible_v<VexaString>);
static_assert(offsetof(VexaString, length) == VEXA_STRING_LENGTH_OFFSET);
static_assert(offsetof(VexaString, chars) == VEXA_STRING_CHARS_OFFSET);
static_assert(VEXA_STRING_LENGTH_OFFSET == SGEN_CLIENT_STRING_LENGTH_OFFSET);
static_assert(VEXA_STRING_CHARS_OFFSET == SGEN_CLIENT_STRING_CHARS_OFFSET);

static_assert(sizeof(VexaArrayBounds) == VEXA_ARRAY_BOUND_SIZE);
static_assert(offsetof(VexaArrayBounds, length) == 0 && offsetof(VexaArrayBounds, lower_bound) == 4);
static_assert(VEXA_ARRAY_BOUND_SIZE == SGEN_CLIENT_ARRAY_BOUND_SIZE);

static_assert(std::is_standard_layout_v<VexaArray> && std::is_trivially_destructible_v<VexaArray>);
static_assert(offsetof(VexaArray, bounds) == VEXA_ARRAY_BOUNDS_OFFSET);
static_assert(offsetof(VexaArray, max_length) == VEXA_ARRAY_LENGTH_OFFSET);
static_assert(offsetof(VexaArray, vector) == VEXA_ARRAY_DATA_OFFSET);
static_assert(VEXA_ARRAY_BOUNDS_OFFSET == SGEN_CLIENT_ARRAY_BOUNDS_OFFSET);
static_assert(VEXA_ARRAY_LENGTH_OFFSET == SGEN_CLIENT_ARRAY_LENGTH_OFFSET);
static_assert(VEXA_ARRAY_DATA_OFFSET == SGEN_CLIENT_ARRAY_DATA_OFFSET);

static_assert(std::is_standard_layout_v<HandleChunk> && std::is_trivially_destructible_v<HandleChunk>);
static_assert(sizeof(HandleChunk) == VEXA_HANDLE_CHUNK_SIZE);
static_assert(offsetof(HandleChunk, size) == 0);
static_assert(offsetof(HandleChunk, prev) == 8);
static_assert(offsetof(HandleChunk, next) == 16);
static_assert(offsetof(HandleChunk, elems) == 24);
static_assert(std::is_trivially_destructible_v<HandleStack> && std::is_trivially_destructible_v<HandleStackMark>);

inline uint16_t* vexa_string_chars(VexaString* s) { return s->chars; }
inline int32_t vexa_string_length(const VexaString* s) { return s->length; }
// The address of element `index` of an array whose elements are `size` bytes.
inline char* vexa_array_addr_with_size_fast(VexaArray* a, size_t size, uintptr_t index) {
  return reinterpret_cast<char*>(a->vector) + size * index;
}

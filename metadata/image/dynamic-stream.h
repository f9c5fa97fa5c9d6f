// A growable byte stream with a string index, from which reflection emit
// builds the heaps of dynamic images; and the alignment of the primitive
// kinds used by size and layout computations.
#pragma once

#include <stdint.h>

#include "eglib/hash-table.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  GHashTable* hash;  // text (owned copy) -> index
  char* data;
  uint32_t alloc_size;
  uint32_t index;  // bytes used
} VexaDynamicStream;

void vexa_dynstream_init(VexaDynamicStream* stream);
uint32_t vexa_dynstream_insert_string(VexaDynamicStream* stream, const char* str);
uint32_t vexa_dynstream_add_data(VexaDynamicStream* stream, const void* data, uint32_t len);
uint32_t vexa_dynstream_add_zero(VexaDynamicStream* stream, uint32_t len);
void vexa_dynstream_data_align(VexaDynamicStream* stream);
void vexa_dynamic_stream_reset(VexaDynamicStream* stream);

typedef enum {
  VEXA_ALIGN_INT8 = 0,
  VEXA_ALIGN_INT16 = 1,
  VEXA_ALIGN_INT32 = 2,
  VEXA_ALIGN_INT64 = 3,
  VEXA_ALIGN_FLOAT = 4,
  VEXA_ALIGN_DOUBLE = 5,
  VEXA_ALIGN_POINTER = 6,
  VEXA_ALIGN_COUNT = 7,
} VexaAlignKind;

extern const int vexa_abi_details[VEXA_ALIGN_COUNT];
int vexa_abi_alignment(VexaAlignKind kind);

#ifdef __cplusplus
}
#endif

// Sequence-point tables of compiled methods: where IL offsets and native code
// offsets correspond.
//
// A table is built point by point into a byte array, then wrapped with a
// header varint h = (data length << 2) | 2 (data inline) | 1 (debug data);
// without the inline bit the header is followed by an 8-byte pointer to data
// the caller keeps alive. Every number is an unsigned LEB128 of at most four
// bytes (values below 2^28); signed deltas are zigzag-mapped first.
//
// Per point: IL delta, native delta (zigzag), and with debug data the flags,
// the number of successors and their indexes. Iteration decodes sequentially
// without allocating.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  VEXA_SEQ_POINT_METHOD_ENTRY_IL = -1,
  VEXA_SEQ_POINT_METHOD_EXIT_IL = 0xFFFFFF,
  VEXA_SEQ_POINT_FLAG_EXIT_IL = 2,
};

typedef struct {
  int32_t il_offset;
  int32_t native_offset;
  int32_t flags;
  int32_t next_offset;  // byte offset of the successor list from the start of the point data
  int32_t next_len;     // number of successors
} VexaSeqPoint;

typedef struct VexaSeqPointInfo VexaSeqPointInfo;  // header varint, then the data or a pointer to it

typedef struct {
  VexaSeqPoint seq_point;
  const uint8_t* ptr;
  const uint8_t* begin;
  const uint8_t* end;
  int has_debug_data;
} VexaSeqPointIterator;

// Appends `sp` (after `last`, all zeros before the first point) to `array`.
// `next` lists the successor indexes as pointer-sized integers. False when
// the point is not stored (method entry or exit without debug data).
int vexa_seq_point_info_add_seq_point(GByteArray* array, VexaSeqPoint* sp, const VexaSeqPoint* last, GSList* next,
                                      int has_debug_data);

VexaSeqPointInfo* vexa_seq_point_info_new(int len, int copy, const uint8_t* data, int has_debug_data,
                                          int* out_size);
void vexa_seq_point_info_free(VexaSeqPointInfo* info);

// Reads the serialized form (has-debug-data, data length, data); returns the
// bytes consumed.
int vexa_seq_point_info_read(VexaSeqPointInfo** info, const uint8_t* buf, int copy);

// Opens a table for iteration: the first next() decodes the first point.
void vexa_seq_point_iterator_init(VexaSeqPointIterator* it, const VexaSeqPointInfo* info);
int vexa_seq_point_iterator_next(VexaSeqPointIterator* it);

int vexa_seq_point_find_prev_by_native_offset(const VexaSeqPointInfo* info, int32_t native_offset,
                                              VexaSeqPoint* seq_point);
int vexa_seq_point_find_by_il_offset(const VexaSeqPointInfo* info, int32_t il_offset, VexaSeqPoint* seq_point);

#ifdef __cplusplus
}
#endif

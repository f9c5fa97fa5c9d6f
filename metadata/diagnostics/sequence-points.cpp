// Sequence-point tables: encoding, wrapping, iteration and the two lookups.
// See sequence-points.h for the byte layout. A value that needs more than the
// four LEB128 bytes is a fault of the engine that built the table and stops
// the process, on writing and on reading alike.
#include "metadata/diagnostics/sequence-points.h"

#include <string.h>

#include "utils/assert-text.h"

namespace {

constexpr const char* kTooLarge = "value has more than 28 bits";

// Seven bits go out per byte, lowest first, with the top bit set while more follow: 300 becomes
// 0xAC 0x02. Zero still takes one byte, and the assertion keeps the output within a four-byte
// buffer.
void encode_var_int(uint8_t* buf, uint8_t** out, uint32_t val) {
  uint8_t* p = buf;
  vexa_assert_text((val & 0xF0000000u) == 0, kTooLarge);
  do {
    uint8_t b = val & 0x7F;
    val >>= 7;
    if (val) b |= 0x80;
    *p++ = b;
  } while (val);
  *out = p;
}

uint32_t decode_var_int(const uint8_t* buf, const uint8_t** out) {
  const uint8_t* p = buf;
  uint32_t val = 0;
  int shift = 0;
  for (;;) {
    // Shifts 0, 7, 14 and 21 pass, so a continuation bit on the fourth byte stops the process
    // before a fifth is read.
    vexa_assert_text(shift < 28, kTooLarge);
    const uint8_t b = *p++;
    val |= (uint32_t)(b & 0x7F) << shift;
    shift += 7;
    if (!(b & 0x80)) break;
  }
  *out = p;
  return val;
}

// The arithmetic shift gives a mask of all ones for negatives, so small deltas of either sign stay
// short: -3 maps to 5 and 3 to 6.
uint32_t encode_zig_zag(int32_t val) { return ((uint32_t)val << 1) ^ (uint32_t)(val >> 31); }
int32_t decode_zig_zag(uint32_t val) { return (int32_t)(val >> 1) ^ -(int32_t)(val & 1); }

void append_var_int(GByteArray* array, uint32_t val) {
  uint8_t buf[4];
  uint8_t* end;
  encode_var_int(buf, &end, val);
  vexaeg_g_byte_array_append(array, buf, (uint32_t)(end - buf));
}

}  // namespace

// The wrapped table: the header varint and, inline, the data or its pointer.
struct VexaSeqPointInfo {
  // Really `size` bytes long, as allocated by vexa_seq_point_info_new; sizeof says nothing about a
  // table's extent.
  uint8_t data[1];
};

// When this returns false, `last` must remain the last stored point, because the iterator sums
// stored deltas only.
extern "C" int vexa_seq_point_info_add_seq_point(GByteArray* array, VexaSeqPoint* sp, const VexaSeqPoint* last,
                                                 GSList* next, int has_debug_data) {
  const bool exit_point = sp->il_offset == VEXA_SEQ_POINT_METHOD_EXIT_IL;
  if (!has_debug_data && (sp->il_offset == VEXA_SEQ_POINT_METHOD_ENTRY_IL || exit_point)) return false;
  // The exit marker is no real offset; a zero delta is stored and the flag lets the iterator
  // restore the marker.
  const int32_t il_delta = has_debug_data && exit_point ? 0 : sp->il_offset - last->il_offset;
  append_var_int(array, encode_zig_zag(il_delta));
  append_var_int(array, encode_zig_zag(sp->native_offset - last->native_offset));
  if (has_debug_data) {
    sp->next_offset = (int32_t)array->len;
    sp->next_len = (int32_t)vexaeg_g_slist_length(next);
    append_var_int(array, (uint32_t)sp->flags | (exit_point ? VEXA_SEQ_POINT_FLAG_EXIT_IL : 0));
    append_var_int(array, (uint32_t)sp->next_len);
    for (GSList* l = next; l; l = l->next) append_var_int(array, (uint32_t)(uintptr_t)l->data);
  }
  return true;
}

extern "C" VexaSeqPointInfo* vexa_seq_point_info_new(int len, int copy, const uint8_t* data, int has_debug_data,
                                                     int* out_size) {
  uint8_t header[4];
  uint8_t* header_end;
  // 100 inline bytes with debug data give 400 + 2 + 1 = 403, a two-byte header. `len` must be
  // below 2^26 to fit.
  encode_var_int(header, &header_end, ((uint32_t)len << 2) | (copy ? 2u : 0u) | (has_debug_data ? 1u : 0u));
  const size_t header_len = (size_t)(header_end - header);
  const size_t size = header_len + (copy ? (size_t)len : sizeof(data));
  auto* info = static_cast<VexaSeqPointInfo*>(vexaeg_malloc0(size));
  memcpy(info->data, header, header_len);
  if (copy) {
    if (len) memcpy(info->data + header_len, data, (size_t)len);
  } else {
    // Stores the pointer itself, at a possibly unaligned address, hence memcpy here and in the
    // iterator.
    memcpy(info->data + header_len, &data, sizeof(data));
  }
  if (out_size) *out_size = (int)size;
  return info;
}

extern "C" void vexa_seq_point_info_free(VexaSeqPointInfo* info) { vexaeg_g_free(info); }

// With `copy` zero the new table points into `buf`, which must then outlive it.
extern "C" int vexa_seq_point_info_read(VexaSeqPointInfo** info, const uint8_t* buf, int copy) {
  const uint8_t* p = buf;
  const int has_debug_data = (int)decode_var_int(p, &p);
  const int len = (int)decode_var_int(p, &p);
  *info = vexa_seq_point_info_new(len, copy, p, has_debug_data, nullptr);
  return (int)(p - buf) + len;
}

extern "C" void vexa_seq_point_iterator_init(VexaSeqPointIterator* it, const VexaSeqPointInfo* info) {
  // Zeroed sums match the all-zero `last` of the first point, and a null table leaves ptr equal to
  // end, so it iterates as empty.
  memset(it, 0, sizeof(*it));
  if (!info) return;
  const uint8_t* p = info->data;
  const uint32_t h = decode_var_int(p, &p);
  if (h & 2) {
    it->begin = p;
  } else {
    memcpy(&it->begin, p, sizeof(it->begin));
  }
  it->ptr = it->begin;
  it->end = it->begin + (h >> 2);
  it->has_debug_data = (h & 1) != 0;
}

extern "C" int vexa_seq_point_iterator_next(VexaSeqPointIterator* it) {
  if (it->ptr >= it->end) return false;
  const uint8_t* p = it->ptr;
  // Holds the running sums between calls; changing it would shift every later point.
  VexaSeqPoint& sp = it->seq_point;
  sp.il_offset += decode_zig_zag(decode_var_int(p, &p));
  sp.native_offset += decode_zig_zag(decode_var_int(p, &p));
  if (it->has_debug_data) {
    sp.flags = (int32_t)decode_var_int(p, &p);
    if (sp.flags & VEXA_SEQ_POINT_FLAG_EXIT_IL) sp.il_offset = VEXA_SEQ_POINT_METHOD_EXIT_IL;
    sp.next_len = (int32_t)decode_var_int(p, &p);
    // Without successors, next_offset keeps an earlier point's value, so check next_len first.
    if (sp.next_len) {
      sp.next_offset = (int32_t)(p - it->begin);
      // Decoded only to move past the list to the next point.
      for (int32_t i = 0; i < sp.next_len; ++i) decode_var_int(p, &p);
    }
  }
  it->ptr = p;
  return true;
}

extern "C" int vexa_seq_point_find_prev_by_native_offset(const VexaSeqPointInfo* info, int32_t native_offset,
                                                         VexaSeqPoint* seq_point) {
  VexaSeqPointIterator it;
  vexa_seq_point_iterator_init(&it, info);
  bool found = false;
  while (vexa_seq_point_iterator_next(&it)) {
    // Stopping here relies on ascending native offsets: with points at 0, 8 and 20, a query for 10
    // yields 8. Among equal offsets the last wins.
    if (it.seq_point.native_offset > native_offset) break;
    *seq_point = it.seq_point;
    found = true;
  }
  return found;
}

extern "C" int vexa_seq_point_find_by_il_offset(const VexaSeqPointInfo* info, int32_t il_offset,
                                                VexaSeqPoint* seq_point) {
  VexaSeqPointIterator it;
  vexa_seq_point_iterator_init(&it, info);
  // IL offsets may go backwards, so the scan runs until the first match; `seq_point` is untouched
  // if there is none.
  while (vexa_seq_point_iterator_next(&it)) {
    if (it.seq_point.il_offset == il_offset) {
      *seq_point = it.seq_point;
      return true;
    }
  }
  return false;
}

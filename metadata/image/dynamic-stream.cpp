// Growable byte stream with a string index, and the primitive alignments.
//
// The buffer starts at 4096 bytes and doubles until the needed length fits
// (an append that exactly fills it does not grow it). Strings are appended
// once with their NUL; a repeated string returns its first index.
#include "metadata/image/dynamic-stream.h"

#include <string.h>

#include "eglib/glib.h"

// Appends strings, raw data and zero bytes to one buffer and hands back byte indexes, which stay
// valid when the buffer moves. Each addition goes through append, which has make_room grow the
// buffer first. Init must come before strings are inserted, and reset releases both the buffer and
// the string index.
const int vexa_abi_details[VEXA_ALIGN_COUNT] = {1, 2, 4, 8, 4, 8, 8};

int vexa_abi_alignment(VexaAlignKind kind) {
  return vexa_abi_details[kind];
}

static void make_room(VexaDynamicStream* stream, uint32_t size) {
  // The sum is 64-bit so that index + size cannot wrap.
  uint64_t needed = (uint64_t)stream->index + size;
  if (needed <= stream->alloc_size)
    return;
  if (needed > 0x80000000ull)
    vexaeg_g_error("Could not allocate %i bytes", (int)size);
  uint64_t new_size = stream->alloc_size;
  // From 4096 bytes, a need of 5000 gives 8192; after a reset the size is 0 and growth starts over
  // at 4096.
  while (new_size <= needed)
    new_size = new_size < 4096 ? 4096 : new_size * 2;
  stream->data = static_cast<char*>(vexaeg_realloc(stream->data, (size_t)new_size));
  stream->alloc_size = (uint32_t)new_size;
}

// Null data writes len zero bytes. data must not point into this stream, because make_room may
// move the buffer.
static uint32_t append(VexaDynamicStream* stream, const void* data, uint32_t len) {
  make_room(stream, len);
  uint32_t idx = stream->index;
  if (len) {
    if (data)
      memcpy(stream->data + idx, data, len);
    else
      memset(stream->data + idx, 0, len);
  }
  stream->index += len;
  return idx;
}

void vexa_dynstream_init(VexaDynamicStream* stream) {
  stream->index = 0;
  stream->alloc_size = 4096;
  stream->data = static_cast<char*>(vexaeg_malloc(4096));
  stream->hash = vexaeg_g_hash_table_new_full(vexaeg_g_str_hash, vexaeg_g_str_equal, vexaeg_g_free, nullptr);
  vexa_dynstream_insert_string(stream, "");
}

uint32_t vexa_dynstream_insert_string(VexaDynamicStream* stream, const char* str) {
  void* oldkey = nullptr;
  void* oldval = nullptr;
  // The extended lookup tells a missing string from one stored at index 0.
  if (vexaeg_g_hash_table_lookup_extended(stream->hash, str, &oldkey, &oldval))
    return (uint32_t)(uintptr_t)oldval;
  uint32_t len = (uint32_t)strlen(str) + 1;
  uint32_t idx = append(stream, str, len);
  vexaeg_g_hash_table_insert(stream->hash, vexaeg_g_strdup(str), (void*)(uintptr_t)idx);
  return idx;
}

uint32_t vexa_dynstream_add_data(VexaDynamicStream* stream, const void* data, uint32_t len) {
  return append(stream, data, len);
}

uint32_t vexa_dynstream_add_zero(VexaDynamicStream* stream, uint32_t len) {
  return append(stream, nullptr, len);
}

void vexa_dynstream_data_align(VexaDynamicStream* stream) {
  // Pads to a multiple of 4: index 5 gets 3 zero bytes, index 8 gets none.
  uint32_t pad = (4 - (stream->index & 3)) & 3;
  if (pad)
    append(stream, nullptr, pad);
}

void vexa_dynamic_stream_reset(VexaDynamicStream* stream) {
  stream->alloc_size = stream->index = 0;
  vexaeg_g_free(stream->data);
  stream->data = nullptr;
  if (stream->hash) {
    vexaeg_g_hash_table_destroy(stream->hash);
    stream->hash = nullptr;
  }
}

// Deflate and inflate for the managed compression streams.
//
// The managed side owns a small record of its buffers and never sees zlib's
// stream. Init allocates a zeroed zlib stream (so zlib uses its default
// allocator) and keeps it in the record; every call copies the buffer fields
// in, makes one zlib call and copies them back with zlib's message. The
// version and stream size handed to zlib are those of the headers this
// library is built with. A record without a stream (never initialised, or
// already ended) is zlib's stream error, as zlib itself answers for a stream
// it does not know.
#include <stdlib.h>
#include <zlib.h>

#include "native/libs/System.IO.Compression.Native/compression-native.h"

namespace {

z_stream* stream_of(ZStreamRecord* record) {
  return record == nullptr ? nullptr : static_cast<z_stream*>(record->InternalState);
}

void copy_in(const ZStreamRecord& record, z_stream* stream) {
  stream->next_in = record.NextIn;
  stream->avail_in = record.AvailIn;
  stream->next_out = record.NextOut;
  stream->avail_out = record.AvailOut;
}

void copy_out(const z_stream* stream, ZStreamRecord* record) {
  record->NextIn = stream->next_in;
  record->AvailIn = stream->avail_in;
  record->NextOut = stream->next_out;
  record->AvailOut = stream->avail_out;
  record->Msg = stream->msg;
}

// Allocates the zlib stream and runs the initialiser; a failed initialiser
// leaves the stream for End to free.
template <typename Init>
int32_t init_stream(ZStreamRecord* record, Init init) {
  if (record == nullptr)
    return Z_STREAM_ERROR;
  auto* stream = static_cast<z_stream*>(calloc(1, sizeof(z_stream)));
  record->InternalState = stream;
  if (stream == nullptr)
    return Z_MEM_ERROR;
  copy_in(*record, stream);
  int32_t result = init(stream);
  copy_out(stream, record);
  return result;
}

template <typename Step>
int32_t step_stream(ZStreamRecord* record, Step step) {
  z_stream* stream = stream_of(record);
  if (stream == nullptr)
    return Z_STREAM_ERROR;
  copy_in(*record, stream);
  int32_t result = step(stream);
  copy_out(stream, record);
  return result;
}

template <typename End>
int32_t end_stream(ZStreamRecord* record, End end) {
  z_stream* stream = stream_of(record);
  if (stream == nullptr)
    return Z_STREAM_ERROR;
  copy_in(*record, stream);
  int32_t result = end(stream);
  free(stream);
  record->InternalState = nullptr;
  return result;
}

}  // namespace

PALEXPORT int32_t CompressionNative_DeflateInit2_(ZStreamRecord* stream, int32_t level, int32_t method,
                                                  int32_t windowBits, int32_t memLevel, int32_t strategy) {
  return init_stream(stream, [&](z_stream* z) {
    return deflateInit2_(z, level, method, windowBits, memLevel, strategy, ZLIB_VERSION,
                         static_cast<int>(sizeof(z_stream)));
  });
}

PALEXPORT int32_t CompressionNative_Deflate(ZStreamRecord* stream, int32_t flush) {
  return step_stream(stream, [flush](z_stream* z) { return deflate(z, flush); });
}

PALEXPORT int32_t CompressionNative_DeflateEnd(ZStreamRecord* stream) {
  return end_stream(stream, [](z_stream* z) { return deflateEnd(z); });
}

PALEXPORT int32_t CompressionNative_InflateInit2_(ZStreamRecord* stream, int32_t windowBits) {
  return init_stream(stream, [&](z_stream* z) {
    return inflateInit2_(z, windowBits, ZLIB_VERSION, static_cast<int>(sizeof(z_stream)));
  });
}

PALEXPORT int32_t CompressionNative_Inflate(ZStreamRecord* stream, int32_t flush) {
  return step_stream(stream, [flush](z_stream* z) { return inflate(z, flush); });
}

PALEXPORT int32_t CompressionNative_InflateEnd(ZStreamRecord* stream) {
  return end_stream(stream, [](z_stream* z) { return inflateEnd(z); });
}

// The entry points of "libSystem.IO.Compression.Native": deflate and inflate
// over the managed side's stream record, with zlib's own result and flush
// values. The library also exports the Brotli encoder and decoder functions
// unchanged (brotli-exports.cpp).
#pragma once

#include <stdint.h>

#include "native/libs/Common/pal-export.h"
#include "native/libs/Common/pal-records.h"

PALEXPORT int32_t CompressionNative_DeflateInit2_(ZStreamRecord* stream, int32_t level, int32_t method,
                                                  int32_t windowBits, int32_t memLevel, int32_t strategy);
PALEXPORT int32_t CompressionNative_Deflate(ZStreamRecord* stream, int32_t flush);
PALEXPORT int32_t CompressionNative_DeflateEnd(ZStreamRecord* stream);
PALEXPORT int32_t CompressionNative_InflateInit2_(ZStreamRecord* stream, int32_t windowBits);
PALEXPORT int32_t CompressionNative_Inflate(ZStreamRecord* stream, int32_t flush);
PALEXPORT int32_t CompressionNative_InflateEnd(ZStreamRecord* stream);

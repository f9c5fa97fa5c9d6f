// The Brotli encoder and decoder are exported unchanged: the managed side
// imports their functions by their own names from this library, and finds
// them among its dependencies. This table references each one so that the
// linker keeps both Brotli libraries as dependencies.
#include <brotli/decode.h>
#include <brotli/encode.h>

namespace {

[[gnu::used]] const void* const kBrotliEntryPoints[] = {
    reinterpret_cast<const void*>(&BrotliEncoderSetParameter),
    reinterpret_cast<const void*>(&BrotliEncoderCreateInstance),
    reinterpret_cast<const void*>(&BrotliEncoderDestroyInstance),
    reinterpret_cast<const void*>(&BrotliEncoderMaxCompressedSize),
    reinterpret_cast<const void*>(&BrotliEncoderCompress),
    reinterpret_cast<const void*>(&BrotliEncoderCompressStream),
    reinterpret_cast<const void*>(&BrotliEncoderIsFinished),
    reinterpret_cast<const void*>(&BrotliEncoderHasMoreOutput),
    reinterpret_cast<const void*>(&BrotliEncoderTakeOutput),
    reinterpret_cast<const void*>(&BrotliEncoderVersion),
    reinterpret_cast<const void*>(&BrotliDecoderSetParameter),
    reinterpret_cast<const void*>(&BrotliDecoderCreateInstance),
    reinterpret_cast<const void*>(&BrotliDecoderDestroyInstance),
    reinterpret_cast<const void*>(&BrotliDecoderDecompress),
    reinterpret_cast<const void*>(&BrotliDecoderDecompressStream),
    reinterpret_cast<const void*>(&BrotliDecoderHasMoreOutput),
    reinterpret_cast<const void*>(&BrotliDecoderTakeOutput),
    reinterpret_cast<const void*>(&BrotliDecoderIsUsed),
    reinterpret_cast<const void*>(&BrotliDecoderIsFinished),
    reinterpret_cast<const void*>(&BrotliDecoderGetErrorCode),
    reinterpret_cast<const void*>(&BrotliDecoderErrorString),
    reinterpret_cast<const void*>(&BrotliDecoderVersion),
};

}  // namespace

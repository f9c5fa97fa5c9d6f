// Every entry point the managed side imports from
// "libSystem.IO.Compression.Native" is found by name through the library,
// the Brotli functions included, and those are Brotli's own.
#include <dlfcn.h>
#include <stddef.h>
#include <stdint.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// The lookup goes by exact spelling, so a renamed or dropped export fails the test. The list says
// nothing about signatures. An entry point added to the managed imports needs its name here to be
// covered.
const char* const kEntryPoints[] = {
    "CompressionNative_DeflateInit2_",
    "CompressionNative_Deflate",
    "CompressionNative_DeflateEnd",
    "CompressionNative_InflateInit2_",
    "CompressionNative_Inflate",
    "CompressionNative_InflateEnd",
    "BrotliEncoderSetParameter",
    "BrotliEncoderCreateInstance",
    "BrotliEncoderDestroyInstance",
    "BrotliEncoderMaxCompressedSize",
    "BrotliEncoderCompress",
    "BrotliEncoderCompressStream",
    "BrotliEncoderIsFinished",
    "BrotliEncoderHasMoreOutput",
    "BrotliEncoderTakeOutput",
    "BrotliEncoderVersion",
    "BrotliDecoderSetParameter",
    "BrotliDecoderCreateInstance",
    "BrotliDecoderDestroyInstance",
    "BrotliDecoderDecompress",
    "BrotliDecoderDecompressStream",
    "BrotliDecoderHasMoreOutput",
    "BrotliDecoderTakeOutput",
    "BrotliDecoderIsUsed",
    "BrotliDecoderIsFinished",
    "BrotliDecoderGetErrorCode",
    "BrotliDecoderErrorString",
    "BrotliDecoderVersion",
};

// Loads the library anew for each test and holds the handle in `library`; the tests reach its
// functions through dlsym alone.
class CompressionExports : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW binds all symbols during the load, so an unresolved one fails here and not at a
    // first call. RTLD_LOCAL keeps the library's names out of the global scope.
    library = dlopen(COMPRESSION_NATIVE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
  }
  void TearDown() override {
    // TearDown also runs after the assertion in SetUp has failed, and then there is no handle to
    // close.
    if (library)
      dlclose(library);
  }
  void* library = nullptr;
};

TEST_F(CompressionExports, EveryEntryPointResolvesByName) {
  // EXPECT lets the loop go on, so one run lists all names that are absent.
  for (const char* name : kEntryPoints)
    EXPECT_NE(dlsym(library, name), nullptr) << name;
}

TEST_F(CompressionExports, BrotliRoundTripThroughTheResolvedFunctions) {
  using Compress = int (*)(int, int, int, size_t, const uint8_t*, size_t*, uint8_t*);
  using Decompress = int (*)(size_t, const uint8_t*, size_t*, uint8_t*);
  // dlsym returns an untyped pointer. The aliases above have to match Brotli's C signatures by
  // hand, since the compiler cannot check them; enum parameters are passed as int.
  auto compress = reinterpret_cast<Compress>(dlsym(library, "BrotliEncoderCompress"));
  auto decompress = reinterpret_cast<Decompress>(dlsym(library, "BrotliDecoderDecompress"));
  ASSERT_TRUE(compress && decompress);
  std::string text(5000, 'a');
  text += "brotli through the compression library";
  uint8_t packed[8192], unpacked[8192];
  // Each size goes in as the capacity of its buffer and comes back as the number of bytes written,
  // which is why packed_size can be passed on to the decoder.
  size_t packed_size = sizeof packed, unpacked_size = sizeof unpacked;
  // Quality 5, a window of 22 bits and mode 0. The value 1 means success for both functions.
  ASSERT_EQ(compress(5, 22, 0, text.size(), reinterpret_cast<const uint8_t*>(text.data()), &packed_size, packed), 1);
  ASSERT_EQ(decompress(packed_size, packed, &unpacked_size, unpacked), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(unpacked), unpacked_size), text);
}

}  // namespace

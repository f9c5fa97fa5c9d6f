// Deflate and inflate through the managed side's stream record beside zlib
// called directly on the same buffers: levels 1, 6 and 9, text, random and
// zero input, fed and drained in 1 KiB or 64 KiB chunks. The record's copy in
// and out is the only difference; at 64 KiB it should be noise.
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "native/libs/System.IO.Compression.Native/compression-native.h"

namespace {

using Bytes = std::vector<uint8_t>;
// A multiple of both chunk sizes: 1024 chunks of 1 KiB or 16 of 64 KiB, with no short one at the
// end.
constexpr size_t kInputSize = 1 << 20;
// The values index the array in input() and the cache in compressed(), so their order must match
// the initializers below.
enum Input { kText, kRandom, kZeros };

// Builds the three inputs once, on the first call. The fixed seeds make mt19937 give the same
// sequence each time, so results from separate runs compare the same data.
const Bytes& input(int kind) {
  static const Bytes inputs[3] = {
      [] {
        std::string text;
        std::mt19937 generator(1);
        const char* words[] = {"the ", "quick ", "brown ", "fox ", "jumps ", "over ", "a ", "lazy ", "dog.\n"};
        while (text.size() < kInputSize)
          text += words[generator() % 9];
        // The loop above stops at or just past the target size, so the last word may be cut to get
        // exactly kInputSize bytes.
        return Bytes(text.begin(), text.begin() + kInputSize);
      }(),
      [] {
        std::mt19937 generator(2);
        Bytes bytes(kInputSize);
        for (uint8_t& b : bytes)
          b = static_cast<uint8_t>(generator());
        return bytes;
      }(),
      Bytes(kInputSize, 0)};
  return inputs[kind];
}

// One whole stream over `in`, `chunk` bytes of input and output at a time,
// through either the shim's record or a zlib stream.
struct ShimStream {
  // Starts zeroed because the init calls are given no input or output yet; run_stream sets both
  // before the first step.
  ZStreamRecord record = {};
  bool deflating;
  // The -15 asks for raw deflate with a 32 KiB window and no header or checksum. ZlibStream must
  // use the same values, or the two rows would do different work. The level has no effect when
  // inflating.
  ShimStream(bool deflate, int level) : deflating(deflate) {
    if (deflate)
      CompressionNative_DeflateInit2_(&record, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    else
      CompressionNative_InflateInit2_(&record, -15);
  }
  ~ShimStream() { deflating ? CompressionNative_DeflateEnd(&record) : CompressionNative_InflateEnd(&record); }
  void set_in(const uint8_t* p, size_t n) {
    // The cast is needed because the field isn't const.
    record.NextIn = const_cast<uint8_t*>(p);
    record.AvailIn = static_cast<uint32_t>(n);
  }
  void set_out(uint8_t* p, size_t n) {
    record.NextOut = p;
    record.AvailOut = static_cast<uint32_t>(n);
  }
  uint32_t avail_in() const { return record.AvailIn; }
  uint8_t* next_out() const { return record.NextOut; }
  int step(int flush) {
    return deflating ? CompressionNative_Deflate(&record, flush) : CompressionNative_Inflate(&record, flush);
  }
};

// Offers the same member names as ShimStream, with no common base: run_stream is a template and
// binds to either at compile time, so no virtual call enters the timing.
struct ZlibStream {
  z_stream z = {};
  bool deflating;
  ZlibStream(bool deflate, int level) : deflating(deflate) {
    if (deflate)
      deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    else
      inflateInit2(&z, -15);
  }
  ~ZlibStream() { deflating ? deflateEnd(&z) : inflateEnd(&z); }
  void set_in(const uint8_t* p, size_t n) {
    z.next_in = const_cast<uint8_t*>(p);
    z.avail_in = static_cast<uInt>(n);
  }
  void set_out(uint8_t* p, size_t n) {
    z.next_out = p;
    z.avail_out = static_cast<uInt>(n);
  }
  uint32_t avail_in() const { return z.avail_in; }
  uint8_t* next_out() const { return z.next_out; }
  int step(int flush) { return deflating ? deflate(&z, flush) : inflate(&z, flush); }
};

// Runs a stream from init to end and returns the number of bytes produced, appending them to out
// if it isn't null. The benchmarks pass null, so that growing a result vector isn't timed.
template <typename Stream>
size_t run_stream(bool deflating, int level, const Bytes& in, size_t chunk, Bytes* out) {
  Stream stream(deflating, level);
  std::vector<uint8_t> buffer(chunk);
  size_t fed = 0, produced = 0;
  int result = Z_OK;
  while (result != Z_STREAM_END) {
    // New input is handed over after the previous chunk is used up, since a step may stop early
    // with its output buffer full.
    if (stream.avail_in() == 0 && fed < in.size()) {
      size_t n = std::min(chunk, in.size() - fed);
      stream.set_in(in.data() + fed, n);
      fed += n;
    }
    // Output restarts at the front of the buffer for each step, so what a step wrote must be
    // copied out before the next one.
    stream.set_out(buffer.data(), buffer.size());
    // Z_FINISH starts once the last chunk has been handed over: with 64 KiB chunks of a 1 MiB
    // input, that is from the 16th refill on.
    result = stream.step(fed == in.size() ? Z_FINISH : Z_NO_FLUSH);
    // Z_BUF_ERROR isn't fatal: inflate returns it under Z_FINISH when the output buffer fills
    // before the end, and the next pass supplies an empty buffer. Other codes end the loop with a
    // short count.
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
      break;
    size_t n = static_cast<size_t>(stream.next_out() - buffer.data());
    if (out)
      out->insert(out->end(), buffer.data(), buffer.data() + n);
    produced += n;
  }
  return produced;
}

// Compresses an input on first request and keeps the result, with an empty entry meaning not built
// yet. It uses plain zlib for both inflate rows, so they read identical bytes. The second index
// allows levels 0 to 9.
const Bytes& compressed(int kind, int level) {
  static Bytes cache[3][10];
  Bytes& entry = cache[kind][level];
  if (entry.empty())
    run_stream<ZlibStream>(true, level, input(kind), 65536, &entry);
  return entry;
}

// Arguments: level, input kind, chunk size.
template <typename Stream>
void BM_Deflate(benchmark::State& state) {
  int level = static_cast<int>(state.range(0));
  const Bytes& in = input(static_cast<int>(state.range(1)));
  size_t chunk = static_cast<size_t>(state.range(2));
  for (auto _ : state)
    benchmark::DoNotOptimize(run_stream<Stream>(true, level, in, chunk, nullptr));
  // Counts uncompressed bytes, so speeds are comparable across levels whatever the compression
  // ratio.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

template <typename Stream>
void BM_Inflate(benchmark::State& state) {
  int level = static_cast<int>(state.range(0));
  // Fetched before the loop, so compressing the data isn't part of the inflate time. Here the
  // level just selects which compressed stream is read.
  const Bytes& in = compressed(static_cast<int>(state.range(1)), level);
  size_t chunk = static_cast<size_t>(state.range(2));
  for (auto _ : state)
    benchmark::DoNotOptimize(run_stream<Stream>(false, level, in, chunk, nullptr));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kInputSize));  // output bytes
}

// Registers 3 levels by 3 inputs by 2 chunk sizes, 18 cases per benchmark. The order in Args must
// match the range(0) to range(2) reads above.
void arguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "input", "chunk"});
  for (int level : {1, 6, 9})
    for (int kind : {kText, kRandom, kZeros})
      for (int chunk : {1024, 65536})
        b->Args({level, kind, chunk});
}

BENCHMARK(BM_Deflate<ShimStream>)->Name("CompressionNative_Deflate")->Apply(arguments);
BENCHMARK(BM_Deflate<ZlibStream>)->Name("zlib_deflate")->Apply(arguments);
BENCHMARK(BM_Inflate<ShimStream>)->Name("CompressionNative_Inflate")->Apply(arguments);
BENCHMARK(BM_Inflate<ZlibStream>)->Name("zlib_inflate")->Apply(arguments);

}  // namespace

BENCHMARK_MAIN();

// Deflate and inflate through the managed side's stream record: round trips
// over the three formats and three levels through small buffers, checked
// against zlib called directly; corrupt input; the record after End; records
// without a stream.
#include <string.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "native/libs/System.IO.Compression.Native/compression-native.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds text that repeats itself but for the line number. The size is tested before each whole
// line is added, so the result is at least 100000 bytes and ends with a newline.
Bytes text_input() {
  std::string text;
  for (int i = 0; text.size() < 100000; i++)
    text += "line " + std::to_string(i) + ": the quick brown fox jumps over the lazy dog\n";
  return Bytes(text.begin(), text.end());
}

// The fixed seed gives the same bytes on every run. Such data hardly shrinks, so the compressed
// stream is long and fills a small output buffer many times.
Bytes random_input() {
  std::mt19937 generator(57);
  Bytes bytes(70000);
  for (uint8_t& b : bytes)
    b = static_cast<uint8_t>(generator());
  return bytes;
}

// Runs a whole stream through the shim: input fed in pieces of `in_piece`
// bytes, output collected through a buffer of `out_piece` bytes.
Bytes run(ZStreamRecord& record, bool deflating, const Bytes& input, size_t in_piece, size_t out_piece) {
  Bytes output, buffer(out_piece);
  // Counts the bytes handed to the stream, not those it has consumed; AvailIn holds what is still
  // unread.
  size_t fed = 0;
  int32_t result = Z_OK;
  while (result != Z_STREAM_END) {
    // A new piece is supplied only once the last one is used up. Replacing NextIn earlier would
    // drop the unread bytes.
    if (record.AvailIn == 0 && fed < input.size()) {
      size_t n = std::min(in_piece, input.size() - fed);
      record.NextIn = const_cast<uint8_t*>(input.data() + fed);
      record.AvailIn = static_cast<uint32_t>(n);
      fed += n;
    }
    // The whole buffer is offered again on each pass, which is possible because the bytes of the
    // previous pass were already appended to `output`.
    record.NextOut = buffer.data();
    record.AvailOut = static_cast<uint32_t>(buffer.size());
    // Finishing starts with the call that gets the last piece, and at once for empty input, where
    // 0 equals 0. `fed` does not go down, so later calls keep Z_FINISH, as zlib requires until the
    // stream ends.
    int32_t flush = fed == input.size() ? Z_FINISH : Z_NO_FLUSH;
    result = deflating ? CompressionNative_Deflate(&record, flush) : CompressionNative_Inflate(&record, flush);
    // Z_BUF_ERROR is not fatal in zlib: it reports that the call lacked input or output space, and
    // the next pass brings a fresh output buffer.
    EXPECT_TRUE(result == Z_OK || result == Z_STREAM_END || result == Z_BUF_ERROR) << result;
    // EXPECT_TRUE records a failure but goes on, so without this exit a broken stream would keep
    // the loop running.
    if (!(result == Z_OK || result == Z_STREAM_END || result == Z_BUF_ERROR))
      break;
    // The call has moved NextOut past its last byte, so the range from the buffer's start to
    // NextOut is exactly what this pass produced.
    output.insert(output.end(), buffer.data(), record.NextOut);
  }
  return output;
}

// The same format decoded by zlib itself.
Bytes zlib_inflate(const Bytes& compressed, int window_bits) {
  z_stream z = {};
  EXPECT_EQ(inflateInit2(&z, window_bits), Z_OK);
  // 1 MiB is more than the largest input, 200000 bytes, so a single call with Z_FINISH can reach
  // the end of the stream.
  Bytes output(1 << 20);
  z.next_in = const_cast<uint8_t*>(compressed.data());
  z.avail_in = static_cast<uInt>(compressed.size());
  z.next_out = output.data();
  z.avail_out = static_cast<uInt>(output.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  output.resize(z.total_out);
  inflateEnd(&z);
  return output;
}

TEST(CompressionNative, RoundTripsOverEveryFormatLevelAndInput) {
  const std::pair<const char*, Bytes> inputs[] = {
      {"text", text_input()}, {"random", random_input()}, {"zeros", Bytes(200000, 0)}, {"empty", Bytes()}};
  // In zlib's convention -15 is raw deflate, 15 adds the zlib wrapper and 31, which is 15 + 16,
  // the gzip wrapper.
  for (int window_bits : {-15, 15, 31}) {
    for (int level : {1, 6, 9}) {
      for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(std::string(name) + " bits " + std::to_string(window_bits) + " level " + std::to_string(level));
        ZStreamRecord deflater = {};
        ASSERT_EQ(CompressionNative_DeflateInit2_(&deflater, level, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY),
                  Z_OK);
        // Input pieces of 1000 bytes and an output buffer of 257 make the stream stop and resume
        // at many different points.
        Bytes compressed = run(deflater, true, input, 1000, 257);
        EXPECT_EQ(CompressionNative_DeflateEnd(&deflater), Z_OK);
        // Decoding with zlib directly keeps an error shared by both directions of the shim from
        // cancelling itself out in the round trip.
        EXPECT_EQ(zlib_inflate(compressed, window_bits), input);

        ZStreamRecord inflater = {};
        ASSERT_EQ(CompressionNative_InflateInit2_(&inflater, window_bits), Z_OK);
        EXPECT_EQ(run(inflater, false, compressed, 333, 4096), input);
        EXPECT_EQ(CompressionNative_InflateEnd(&inflater), Z_OK);
      }
    }
  }
}

TEST(CompressionNative, CorruptInputIsADataErrorWithZlibsMessage) {
  ZStreamRecord record = {};
  ASSERT_EQ(CompressionNative_InflateInit2_(&record, 15), Z_OK);
  // No message after a successful init, so the one found later comes from the failed inflate.
  EXPECT_EQ(record.Msg, nullptr);
  uint8_t garbage[] = {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01};
  uint8_t out[64];
  record.NextIn = garbage;
  record.AvailIn = sizeof garbage;
  record.NextOut = out;
  record.AvailOut = sizeof out;
  EXPECT_EQ(CompressionNative_Inflate(&record, Z_NO_FLUSH), Z_DATA_ERROR);
  ASSERT_NE(record.Msg, nullptr);
  EXPECT_GT(strlen(record.Msg), 0u);

  // End frees the stream; the buffer fields keep their last values.
  uint8_t* next_in = record.NextIn;
  uint32_t avail_out = record.AvailOut;
  EXPECT_EQ(CompressionNative_InflateEnd(&record), Z_OK);
  EXPECT_EQ(record.InternalState, nullptr);
  EXPECT_EQ(record.NextIn, next_in);
  EXPECT_EQ(record.AvailOut, avail_out);
}

TEST(CompressionNative, ARecordWithoutAStreamIsAStreamError) {
  ZStreamRecord record = {};
  EXPECT_EQ(CompressionNative_Deflate(&record, Z_NO_FLUSH), Z_STREAM_ERROR);
  EXPECT_EQ(CompressionNative_Inflate(&record, Z_NO_FLUSH), Z_STREAM_ERROR);
  EXPECT_EQ(CompressionNative_DeflateEnd(&record), Z_STREAM_ERROR);
  EXPECT_EQ(CompressionNative_InflateEnd(&record), Z_STREAM_ERROR);
  // A null record gets the same error as a record without a stream.
  EXPECT_EQ(CompressionNative_Deflate(nullptr, Z_NO_FLUSH), Z_STREAM_ERROR);
  EXPECT_EQ(CompressionNative_InflateInit2_(nullptr, 15), Z_STREAM_ERROR);

  // Ended twice: the second End finds no stream.
  ASSERT_EQ(CompressionNative_DeflateInit2_(&record, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  EXPECT_EQ(CompressionNative_DeflateEnd(&record), Z_OK);
  EXPECT_EQ(CompressionNative_DeflateEnd(&record), Z_STREAM_ERROR);
}

TEST(CompressionNative, AFailedInitLeavesTheStreamForEnd) {
  ZStreamRecord record = {};
  // Window bits of 99 are outside zlib's range. The init fails but still leaves InternalState set,
  // so the caller has to call End even after a failure; End then reports an error and clears the
  // pointer all the same.
  EXPECT_EQ(CompressionNative_DeflateInit2_(&record, 6, Z_DEFLATED, 99, 8, Z_DEFAULT_STRATEGY), Z_STREAM_ERROR);
  EXPECT_NE(record.InternalState, nullptr);
  EXPECT_EQ(CompressionNative_DeflateEnd(&record), Z_STREAM_ERROR);  // zlib's answer for a never-set-up stream
  EXPECT_EQ(record.InternalState, nullptr);
}

}  // namespace

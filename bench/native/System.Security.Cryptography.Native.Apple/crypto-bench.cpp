// Digests, HMAC and AES-CBC through the entry points, each beside libcrypto's
// EVP interface called directly with algorithms fetched once ("Evp" rows).
#include <benchmark/benchmark.h>

#include "native/libs/System.Security.Cryptography.Native.Apple/apple-crypto-native.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <vector>

namespace {

// Returns size bytes of one fixed value, so paired rows get identical input and the allocation and
// fill happen before the timed loop.
std::vector<uint8_t> message(size_t size) { return std::vector<uint8_t>(size, 0x61); }

// The function-local static runs the fetch on the first call, which happens inside a timed loop.
// Later calls just return the stored pointer, so the cost of the provider lookup is spread over
// the whole run. The reference is held until the process ends.
const EVP_MD* sha256() {
  static const EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return md;
}

// Creates and frees a context in each iteration, so its allocation is part of the measured time.
// The size passed to DigestFinal is the variable DigestCreate was given, so the create call has to
// come first.
void Pal_DigestCreateUpdateFinal(benchmark::State& state) {
  auto data = message(static_cast<size_t>(state.range(0)));
  uint8_t out[32];
  for (auto _ : state) {
    int32_t size = 0;
    DigestContext* ctx = AppleCryptoNative_DigestCreate(PAL_SHA256, &size);
    AppleCryptoNative_DigestUpdate(ctx, data.data(), static_cast<int32_t>(data.size()));
    AppleCryptoNative_DigestFinal(ctx, out, size);
    AppleCryptoNative_DigestFree(ctx);
    benchmark::DoNotOptimize(out);
  }
  // Turns the iteration count into throughput: 10 iterations at the 1 << 20 argument count as
  // 10,485,760 bytes. The cast widens the count before the product is formed.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void Evp_DigestCreateUpdateFinal(benchmark::State& state) {
  auto data = message(static_cast<size_t>(state.range(0)));
  uint8_t out[32];
  for (auto _ : state) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Passing the already fetched digest keeps an algorithm lookup out of each init.
    EVP_DigestInit_ex2(ctx, sha256(), nullptr);
    EVP_DigestUpdate(ctx, data.data(), data.size());
    // The length pointer may be null because a SHA-256 digest has a fixed size of 32 bytes, which
    // is exactly what out holds.
    EVP_DigestFinal_ex(ctx, out, nullptr);
    EVP_MD_CTX_free(ctx);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void Pal_DigestOneShot(benchmark::State& state) {
  auto data = message(static_cast<size_t>(state.range(0)));
  uint8_t out[32];
  int32_t size = 0;
  for (auto _ : state) {
    // The literal 32 must stay equal to the length of out, since the array decays to a pointer and
    // the callee can't see its size.
    AppleCryptoNative_DigestOneShot(PAL_SHA256, data.data(), static_cast<int32_t>(data.size()), out, 32, &size);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void Evp_DigestOneShot(benchmark::State& state) {
  auto data = message(static_cast<size_t>(state.range(0)));
  uint8_t out[32];
  for (auto _ : state) {
    // EVP_Digest sets up and releases a context of its own, so this row still pays for one on each
    // message.
    EVP_Digest(data.data(), data.size(), out, nullptr, sha256(), nullptr);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The libcrypto peer of HMAC: a context prepared once with its digest,
// duplicated per message (the cheapest way libcrypto offers).
EVP_MAC_CTX* hmac_template() {
  // Built once by the lambda and kept for the life of the process. No key is set here, so a
  // duplicate must be given one through EVP_MAC_init before it can take data.
  static EVP_MAC_CTX* ctx = [] {
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* c = EVP_MAC_CTX_new(mac);
    // A size of 0 makes OpenSSL measure the string with strlen. The const_cast is there because
    // the constructor takes a plain char pointer.
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>("SHA256"), 0),
                           OSSL_PARAM_construct_end()};
    EVP_MAC_CTX_set_params(c, params);
    // The context holds its own reference to the MAC, so the fetched one can be dropped here.
    EVP_MAC_free(mac);
    return c;
  }();
  return ctx;
}

// Only the first three bytes are listed; the other 29 are zero. Both the entry point rows and the
// libcrypto rows use this key, so they do the same keyed work.
const uint8_t hmac_key[32] = {1, 2, 3};

// Covers the whole life of a context per message: create, key, feed, finish, free. HmacFinal is
// given no capacity, so out must have room for the full 32-byte result.
void Pal_HmacCreateInitUpdateFinal(benchmark::State& state) {
  auto data = message(static_cast<size_t>(state.range(0)));
  uint8_t out[32];
  for (auto _ : state) {
    int32_t size = 0;
    HmacContext* ctx = AppleCryptoNative_HmacCreate(PAL_SHA256, &size);
    AppleCryptoNative_HmacInit(ctx, hmac_key, sizeof hmac_key);
    AppleCryptoNative_HmacUpdate(ctx, data.data(), static_cast<int32_t>(data.size()));
    AppleCryptoNative_HmacFinal(ctx, out);
    AppleCryptoNative_HmacFree(ctx);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void Evp_HmacCreateInitUpdateFinal(benchmark::State& state) {
  auto data = message(static_cast<size_t>(state.range(0)));
  uint8_t out[32];
  for (auto _ : state) {
    EVP_MAC_CTX* ctx = EVP_MAC_CTX_dup(hmac_template());
    // Supplies the key to the fresh duplicate. The parameter list is null because the digest
    // choice was copied from the template.
    EVP_MAC_init(ctx, hmac_key, sizeof hmac_key, nullptr);
    EVP_MAC_update(ctx, data.data(), data.size());
    size_t length = 0;
    // The last argument is the capacity of out, while length receives the number of bytes written.
    EVP_MAC_final(ctx, out, &length, sizeof out);
    EVP_MAC_CTX_free(ctx);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void Pal_HmacOneShot(benchmark::State& state) {
  auto data = message(static_cast<size_t>(state.range(0)));
  uint8_t out[32];
  int32_t size = 0;
  for (auto _ : state) {
    AppleCryptoNative_HmacOneShot(PAL_SHA256, hmac_key, sizeof hmac_key, data.data(),
                                  static_cast<int32_t>(data.size()), out, 32, &size);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Makes the same sequence of libcrypto calls as Evp_HmacCreateInitUpdateFinal, so the two should
// report about the same speed. It is repeated to give the one-shot entry point a row of its own to
// compare with.
void Evp_HmacOneShot(benchmark::State& state) {
  auto data = message(static_cast<size_t>(state.range(0)));
  uint8_t out[32];
  for (auto _ : state) {
    EVP_MAC_CTX* ctx = EVP_MAC_CTX_dup(hmac_template());
    size_t length = 0;
    EVP_MAC_init(ctx, hmac_key, sizeof hmac_key, nullptr);
    EVP_MAC_update(ctx, data.data(), data.size());
    EVP_MAC_final(ctx, out, &length, sizeof out);
    EVP_MAC_CTX_free(ctx);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The 16-byte key selects AES-128, which is why the libcrypto row fetches AES-128-CBC. The IV is
// one AES block, also 16 bytes.
const uint8_t aes_key[16] = {7}, aes_iv[16] = {9};

// Creates the cryptor once, outside the loop, so key setup isn't timed and just the bulk update
// is. The CBC chain runs on from one iteration to the next, so the ciphertext differs each time
// while the amount of work stays the same.
void Pal_AesCbcUpdate(benchmark::State& state) {
  auto data = message(static_cast<size_t>(state.range(0)));
  std::vector<uint8_t> out(data.size());
  CCCryptorRef c = nullptr;
  int32_t status = 0, written = 0;
  AppleCryptoNative_CryptorCreate(kCCEncrypt, kCCAlgorithmAES, kCCModeCBC, ccNoPadding, aes_key, 16, aes_iv, 0, &c,
                                  &status);
  for (auto _ : state) {
    AppleCryptoNative_CryptorUpdate(c, data.data(), static_cast<int32_t>(data.size()), out.data(),
                                    static_cast<int32_t>(out.size()), &written, &status);
    benchmark::DoNotOptimize(out.data());
  }
  AppleCryptoNative_CryptorFree(c);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void Evp_AesCbcUpdate(benchmark::State& state) {
  auto data = message(static_cast<size_t>(state.range(0)));
  std::vector<uint8_t> out(data.size());
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // The 1 selects encryption. Key and IV are set once here, and as in the entry point row the
  // chaining state carries over between iterations.
  EVP_CipherInit_ex2(ctx, cipher, aes_key, aes_iv, 1, nullptr);
  // Matches ccNoPadding in the entry point row, so both rows need input in whole blocks.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  int written = 0;
  for (auto _ : state) {
    EVP_CipherUpdate(ctx, out.data(), &written, data.data(), static_cast<int>(data.size()));
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(cipher);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

// The 64-byte message is dominated by the cost of setup and finishing, the 1 MiB one by raw
// hashing speed. Both fit the int32_t lengths the entry points take.
BENCHMARK(Pal_DigestCreateUpdateFinal)->Arg(64)->Arg(1 << 20);
BENCHMARK(Evp_DigestCreateUpdateFinal)->Arg(64)->Arg(1 << 20);
BENCHMARK(Pal_DigestOneShot)->Arg(64)->Arg(1 << 20);
BENCHMARK(Evp_DigestOneShot)->Arg(64)->Arg(1 << 20);
BENCHMARK(Pal_HmacCreateInitUpdateFinal)->Arg(64)->Arg(1 << 20);
BENCHMARK(Evp_HmacCreateInitUpdateFinal)->Arg(64)->Arg(1 << 20);
BENCHMARK(Pal_HmacOneShot)->Arg(64)->Arg(1 << 20);
BENCHMARK(Evp_HmacOneShot)->Arg(64)->Arg(1 << 20);
// Sizes must be multiples of 16 because padding is off: these are 1, 64 and 4096 blocks. Each
// update can then write as many bytes as it reads, which is all that out has room for.
BENCHMARK(Pal_AesCbcUpdate)->Arg(16)->Arg(1024)->Arg(65536);
BENCHMARK(Evp_AesCbcUpdate)->Arg(16)->Arg(1024)->Arg(65536);

BENCHMARK_MAIN();

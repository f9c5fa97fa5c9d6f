// Binds the OpenSSL entries of openssl-stubs.S: the first call of any of
// them loads libssl (which brings libcrypto), and each entry's first call
// looks its function up and fills its slot. A program that never calls into
// OpenSSL does not load and relocate it at start-up.
#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>

namespace {

enum class Library { crypto, ssl };

struct Function {
  Library library;
  const char* name;
};

constexpr Function kFunctions[] = {
#define VEXA_OPENSSL_CRYPTO(name) {Library::crypto, #name},
#define VEXA_OPENSSL_SSL(name) {Library::ssl, #name},
#include "platform/openssl-functions.def"
#undef VEXA_OPENSSL_CRYPTO
#undef VEXA_OPENSSL_SSL
};

// OpenSSL is a dependency of the product like any library it links; one
// that cannot be loaded is a broken installation, reported once and clearly.
[[noreturn]] void unavailable(const char* what) {
  const char* why = dlerror();
  std::fprintf(stderr, "OpenSSL is not available: cannot load %s (%s)\n", what, why ? why : "symbol missing");
  std::abort();
}

void* library(Library which) {
  static void* crypto = nullptr;
  static void* ssl = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    crypto = dlopen(VEXA_LIBCRYPTO_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!crypto) unavailable(VEXA_LIBCRYPTO_SONAME);
    ssl = dlopen(VEXA_LIBSSL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!ssl) unavailable(VEXA_LIBSSL_SONAME);
  });
  return which == Library::crypto ? crypto : ssl;
}

}  // namespace

extern "C" {

__attribute__((visibility("hidden"))) extern void* vexa_openssl_slots[];

// Called by an entry whose slot is empty, with the slot; returns the
// function the entry stands for. Racing first calls store the same address.
__attribute__((visibility("hidden"))) void* vexa_openssl_bind(void** slot) {
  const std::ptrdiff_t index = slot - vexa_openssl_slots;
  if (index < 0 || static_cast<size_t>(index) >= std::size(kFunctions)) std::abort();
  const Function& function = kFunctions[index];
  void* address = dlsym(library(function.library), function.name);
  if (!address) unavailable(function.name);
  __atomic_store_n(slot, address, __ATOMIC_RELEASE);
  return address;
}

}  // extern "C"

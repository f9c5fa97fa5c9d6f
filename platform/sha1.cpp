// CommonCrypto's SHA-1 (see commoncrypto.h) over libcrypto, bound at its
// first use: the runtime hashes public keys into tokens with it, and a
// program that never hashes one does not load and relocate libcrypto at
// start-up. The caller's CC_SHA1_CTX holds libcrypto's state: no heap.
#include "platform/commoncrypto.h"

#include <dlfcn.h>
#include <openssl/sha.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

static_assert(sizeof(SHA_CTX) <= sizeof(CC_SHA1_CTX), "CC_SHA1_CTX must hold a SHA_CTX");
static_assert(CC_SHA1_DIGEST_LENGTH == SHA_DIGEST_LENGTH);

namespace {

struct Sha1Functions {
  int (*init)(SHA_CTX*);
  int (*update)(SHA_CTX*, const void*, size_t);
  int (*final)(unsigned char*, SHA_CTX*);
};

template <typename F>
void bind(void* library, const char* name, F& slot) {
  slot = reinterpret_cast<F>(dlsym(library, name));
}

// libcrypto is a dependency of the product like any library it links; one
// that cannot be found is a broken installation, reported once and clearly.
const Sha1Functions& sha1_functions() {
  static Sha1Functions functions{};
  static std::once_flag once;
  std::call_once(once, [] {
    void* library = dlopen(VEXA_LIBCRYPTO_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (library) {
      bind(library, "SHA1_Init", functions.init);
      bind(library, "SHA1_Update", functions.update);
      bind(library, "SHA1_Final", functions.final);
    }
    if (!functions.init || !functions.update || !functions.final) {
      const char* why = dlerror();
      std::fprintf(stderr, "SHA-1 is not available: cannot load %s from libcrypto (%s)\n", VEXA_LIBCRYPTO_SONAME,
                   why ? why : "symbol missing");
      std::abort();
    }
  });
  return functions;
}

SHA_CTX* state_of(CC_SHA1_CTX* c) { return reinterpret_cast<SHA_CTX*>(c); }

}  // namespace

extern "C" int CC_SHA1_Init(CC_SHA1_CTX* c) { return sha1_functions().init(state_of(c)); }

extern "C" int CC_SHA1_Update(CC_SHA1_CTX* c, const void* data, CC_LONG len) {
  return sha1_functions().update(state_of(c), data, len);
}

extern "C" int CC_SHA1_Final(unsigned char* md, CC_SHA1_CTX* c) { return sha1_functions().final(md, state_of(c)); }

extern "C" unsigned char* CC_SHA1(const void* data, CC_LONG len, unsigned char* md) {
  CC_SHA1_CTX c;
  CC_SHA1_Init(&c);
  CC_SHA1_Update(&c, data, len);
  CC_SHA1_Final(md, &c);
  return md;
}

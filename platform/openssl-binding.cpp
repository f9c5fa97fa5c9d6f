// The OpenSSL functions of openssl-stubs.S, bound at their first call from
// libcrypto and libssl.
#include <iterator>

#include "platform/lazy-binding.h"

extern "C" __attribute__((visibility("hidden"))) void* vexa_openssl_slots[];

namespace vexa::platform {
namespace {

enum Library : unsigned { crypto, ssl };

LazyLibrary libraries[] = {{VEXA_LIBCRYPTO_SONAME, nullptr, {}}, {VEXA_LIBSSL_SONAME, nullptr, {}}};

constexpr LazyFunction kFunctions[] = {
#define VEXA_OPENSSL_CRYPTO(name) {crypto, #name},
#define VEXA_OPENSSL_SSL(name) {ssl, #name},
#include "platform/openssl-functions.def"
#undef VEXA_OPENSSL_CRYPTO
#undef VEXA_OPENSSL_SSL
};

}  // namespace

LazyTable openssl_table = {"OpenSSL", libraries, std::size(libraries), kFunctions, std::size(kFunctions),
                           vexa_openssl_slots};

}  // namespace vexa::platform

// The GSS-API functions of gss-stubs.S, bound at their first call from the
// Kerberos GSS library.
#include <iterator>

#include "platform/lazy-binding.h"

extern "C" __attribute__((visibility("hidden"))) void* vexa_gss_slots[];

namespace vexa::platform {
namespace {

LazyLibrary libraries[] = {{VEXA_LIBGSSAPI_KRB5_SONAME, nullptr, {}}};

constexpr LazyFunction kFunctions[] = {
#define VEXA_GSS(name) {0, #name},
#include "platform/gss-functions.def"
#undef VEXA_GSS
};

}  // namespace

LazyTable gss_table = {"GSS-API", libraries, std::size(libraries), kFunctions, std::size(kFunctions), vexa_gss_slots};

}  // namespace vexa::platform

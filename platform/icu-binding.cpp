// The ICU functions of icu-stubs.S, bound at their first call from the
// common and internationalisation libraries, under the suffixed names the
// compiled code references.
#include <unicode/uvernum.h>

#include <iterator>

#include "platform/lazy-binding.h"

extern "C" __attribute__((visibility("hidden"))) void* vexa_icu_slots[];

namespace vexa::platform {
namespace {

enum Library : unsigned { uc, i18n };

LazyLibrary libraries[] = {{VEXA_LIBICUUC_SONAME, nullptr, {}}, {VEXA_LIBICUI18N_SONAME, nullptr, {}}};

#define VEXA_ICU_NAME(name) VEXA_ICU_QUOTE(name)
#define VEXA_ICU_QUOTE(name) #name
constexpr LazyFunction kFunctions[] = {
#define VEXA_ICU_UC(name) {uc, VEXA_ICU_NAME(U_ICU_ENTRY_POINT_RENAME(name))},
#define VEXA_ICU_I18N(name) {i18n, VEXA_ICU_NAME(U_ICU_ENTRY_POINT_RENAME(name))},
#include "platform/icu-functions.def"
#undef VEXA_ICU_UC
#undef VEXA_ICU_I18N
};

}  // namespace

LazyTable icu_table = {"ICU", libraries, std::size(libraries), kFunctions, std::size(kFunctions), vexa_icu_slots};

}  // namespace vexa::platform

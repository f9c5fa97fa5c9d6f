/*
 * The globalization library's table of entry points. The runtime's
 * native-library lookup asks it first for every platform invoke into
 * "libSystem.Globalization.Native", so the library's entry points resolve
 * to the linked-in functions without any dynamic loading. A linear search:
 * the table is small and each name is resolved once per method.
 */
#include <string.h>

#include <iterator>

#include "native/libs/System.Globalization.Native/globalization-native.h"

namespace {

// Pairs the name of each exported globalization function with its address, so that an import can
// be resolved by name inside the program. The macro below builds each pair from a single
// identifier, a compile-time check guards the number of pairs, and GlobalizationResolveDllImport
// walks the table comparing names. The table is not written after its initialisation, so lookups
// from several threads need no lock.
struct EntryPoint {
  const char* name;
  const void* address;
};

// The # operator makes the string from the same identifier whose address is taken, so a name and
// its function cannot drift apart, and a misspelt name fails to compile. The cast to a data
// pointer is not allowed in a constant expression, which is why the table is const and not
// constexpr.
#define GLOBALIZATION_ENTRY(name) {#name, reinterpret_cast<const void*>(name)}

// Order has no effect on the result, since names are unique and the search visits entries until
// one matches. Taking the addresses also makes the linker keep functions that nothing else in the
// program calls by name.
const EntryPoint s_globalizationNative[] = {
    // Answered by ICU.
    GLOBALIZATION_ENTRY(GlobalizationNative_ChangeCase),
    GLOBALIZATION_ENTRY(GlobalizationNative_ChangeCaseInvariant),
    GLOBALIZATION_ENTRY(GlobalizationNative_ChangeCaseTurkish),
    GLOBALIZATION_ENTRY(GlobalizationNative_CloseSortHandle),
    GLOBALIZATION_ENTRY(GlobalizationNative_CompareString),
    GLOBALIZATION_ENTRY(GlobalizationNative_EndsWith),
    GLOBALIZATION_ENTRY(GlobalizationNative_EnumCalendarInfo),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetCalendarInfo),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetCalendars),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetDefaultLocaleName),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetICUVersion),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetJapaneseEraStartDate),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetLatestJapaneseEra),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetLocaleInfoGroupingSizes),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetLocaleInfoInt),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetLocaleInfoString),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetLocaleName),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetLocales),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetLocaleTimeFormat),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetSortHandle),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetSortKey),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetSortVersion),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetTimeZoneDisplayName),
    GLOBALIZATION_ENTRY(GlobalizationNative_IanaIdToWindowsId),
    GLOBALIZATION_ENTRY(GlobalizationNative_IndexOf),
    GLOBALIZATION_ENTRY(GlobalizationNative_InitICUFunctions),
    GLOBALIZATION_ENTRY(GlobalizationNative_InitOrdinalCasingPage),
    GLOBALIZATION_ENTRY(GlobalizationNative_IsNormalized),
    GLOBALIZATION_ENTRY(GlobalizationNative_IsPredefinedLocale),
    GLOBALIZATION_ENTRY(GlobalizationNative_LastIndexOf),
    GLOBALIZATION_ENTRY(GlobalizationNative_LoadICU),
    GLOBALIZATION_ENTRY(GlobalizationNative_LoadICUData),
    GLOBALIZATION_ENTRY(GlobalizationNative_NormalizeString),
    GLOBALIZATION_ENTRY(GlobalizationNative_StartsWith),
    GLOBALIZATION_ENTRY(GlobalizationNative_ToAscii),
    GLOBALIZATION_ENTRY(GlobalizationNative_ToUnicode),
    GLOBALIZATION_ENTRY(GlobalizationNative_WindowsIdToIanaId),
    // Answered by Foundation.
    GLOBALIZATION_ENTRY(GlobalizationNative_ChangeCaseInvariantNative),
    GLOBALIZATION_ENTRY(GlobalizationNative_ChangeCaseNative),
    GLOBALIZATION_ENTRY(GlobalizationNative_CompareStringNative),
    GLOBALIZATION_ENTRY(GlobalizationNative_EndsWithNative),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetCalendarInfoNative),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetLocaleInfoIntNative),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetLocaleInfoPrimaryGroupingSizeNative),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetLocaleInfoSecondaryGroupingSizeNative),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetLocaleInfoStringNative),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetLocaleNameNative),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetLocalesNative),
    GLOBALIZATION_ENTRY(GlobalizationNative_GetLocaleTimeFormatNative),
    GLOBALIZATION_ENTRY(GlobalizationNative_IndexOfNative),
    GLOBALIZATION_ENTRY(GlobalizationNative_StartsWithNative),
};

#undef GLOBALIZATION_ENTRY

// Catches an entry dropped or added without thought: 37 answered by ICU and 14 by Foundation. It
// checks the number only, so replacing one entry with another passes; adding an import means
// changing both the table and this figure.
static_assert(std::size(s_globalizationNative) == 51, "every entry point the managed side imports");

}  // namespace

// Matches the whole name, case included. A null or unknown name gives null, which leaves the
// caller to decide what happens next. The const_cast only fits the stored pointer to the return
// type.
PALEXPORT void* GlobalizationResolveDllImport(const char* name) {
  if (!name) return nullptr;
  for (const EntryPoint& entry : s_globalizationNative)
    if (strcmp(entry.name, name) == 0) return const_cast<void*>(entry.address);
  return nullptr;
}

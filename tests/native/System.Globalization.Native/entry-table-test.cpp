// The globalization library's entry table: every one of the 51 entry points
// the managed side imports resolves through the table to the library's own export of that name.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "native/libs/System.Globalization.Native/globalization-native.h"

namespace {

// One list of names drives a loop that loads the shared library, gets its resolver and requires
// the address it returns for each name to be the one dlsym finds in the same library. A second
// test passes names that must give null. The list is kept by hand, so a new entry point is covered
// only once its name is added here.
const char* const kEntryPoints[] = {
    "GlobalizationNative_ChangeCase",
    "GlobalizationNative_ChangeCaseInvariant",
    "GlobalizationNative_ChangeCaseTurkish",
    "GlobalizationNative_CloseSortHandle",
    "GlobalizationNative_CompareString",
    "GlobalizationNative_EndsWith",
    "GlobalizationNative_EnumCalendarInfo",
    "GlobalizationNative_GetCalendarInfo",
    "GlobalizationNative_GetCalendars",
    "GlobalizationNative_GetDefaultLocaleName",
    "GlobalizationNative_GetICUVersion",
    "GlobalizationNative_GetJapaneseEraStartDate",
    "GlobalizationNative_GetLatestJapaneseEra",
    "GlobalizationNative_GetLocaleInfoGroupingSizes",
    "GlobalizationNative_GetLocaleInfoInt",
    "GlobalizationNative_GetLocaleInfoString",
    "GlobalizationNative_GetLocaleName",
    "GlobalizationNative_GetLocales",
    "GlobalizationNative_GetLocaleTimeFormat",
    "GlobalizationNative_GetSortHandle",
    "GlobalizationNative_GetSortKey",
    "GlobalizationNative_GetSortVersion",
    "GlobalizationNative_GetTimeZoneDisplayName",
    "GlobalizationNative_IanaIdToWindowsId",
    "GlobalizationNative_IndexOf",
    "GlobalizationNative_InitICUFunctions",
    "GlobalizationNative_InitOrdinalCasingPage",
    "GlobalizationNative_IsNormalized",
    "GlobalizationNative_IsPredefinedLocale",
    "GlobalizationNative_LastIndexOf",
    "GlobalizationNative_LoadICU",
    "GlobalizationNative_LoadICUData",
    "GlobalizationNative_NormalizeString",
    "GlobalizationNative_StartsWith",
    "GlobalizationNative_ToAscii",
    "GlobalizationNative_ToUnicode",
    "GlobalizationNative_WindowsIdToIanaId",
    "GlobalizationNative_ChangeCaseInvariantNative",
    "GlobalizationNative_ChangeCaseNative",
    "GlobalizationNative_CompareStringNative",
    "GlobalizationNative_EndsWithNative",
    "GlobalizationNative_GetCalendarInfoNative",
    "GlobalizationNative_GetLocaleInfoIntNative",
    "GlobalizationNative_GetLocaleInfoPrimaryGroupingSizeNative",
    "GlobalizationNative_GetLocaleInfoSecondaryGroupingSizeNative",
    "GlobalizationNative_GetLocaleInfoStringNative",
    "GlobalizationNative_GetLocaleNameNative",
    "GlobalizationNative_GetLocalesNative",
    "GlobalizationNative_GetLocaleTimeFormatNative",
    "GlobalizationNative_IndexOfNative",
    "GlobalizationNative_StartsWithNative",
};

// The shared library's own table against its own exports.
TEST(GlobalizationEntryTable, ResolvesEveryEntryPointToItsExport) {
  // Binding every symbol at load makes an unresolved function fail here with the loader's message,
  // not later in a call. Local scope keeps the library's symbols from being used to resolve those
  // of libraries loaded afterwards.
  void* library = dlopen(GLOBALIZATION_NATIVE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  // The lookup uses the plain name, so it works only while the resolver is exported without C++
  // name mangling.
  auto resolve = reinterpret_cast<void* (*)(const char*)>(dlsym(library, "GlobalizationResolveDllImport"));
  ASSERT_NE(resolve, nullptr);
  for (const char* name : kEntryPoints) {
    SCOPED_TRACE(name);
    void* address = resolve(name);
    ASSERT_NE(address, nullptr);
    // Both addresses come from the same loaded library, so they can be compared. A name mapped to
    // the wrong function would pass the null check but fail this one.
    EXPECT_EQ(address, dlsym(library, name));
    // This calls the resolver linked into the test program, whose functions may have other
    // addresses than the loaded library's, so only a non-null result is required.
    EXPECT_NE(GlobalizationResolveDllImport(name), nullptr);
  }
  // The resolver and the addresses belong to the library, so it is closed after the last use of
  // them.
  dlclose(library);
}

TEST(GlobalizationEntryTable, UnknownNamesResolveToNull) {
  EXPECT_EQ(GlobalizationResolveDllImport("GlobalizationNative_NoSuchEntry"), nullptr);
  // This name is one letter short of LoadICUData and longer than LoadICU, so a lookup that
  // compared only the beginning of names would wrongly find an entry.
  EXPECT_EQ(GlobalizationResolveDllImport("GlobalizationNative_LoadICUDat"), nullptr);
  // The resolver is an export of the library but not an entry in the table, so being exported is
  // not enough to be resolved.
  EXPECT_EQ(GlobalizationResolveDllImport("GlobalizationResolveDllImport"), nullptr);
  EXPECT_EQ(GlobalizationResolveDllImport(""), nullptr);
  EXPECT_EQ(GlobalizationResolveDllImport(nullptr), nullptr);
}

}  // namespace

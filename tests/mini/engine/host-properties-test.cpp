// Host properties: the path-list counting rule, the trusted-platform list, the
// override address and the preload hook's answers when nothing matches.
#include "mini/engine/host-properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine-fixture.h"
#include "eglib/glib.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/assembly-name.h"

namespace {

// The records live for the process in the runtime; tests release theirs.
void release(HostPathList* list) {
  vexaeg_g_strfreev(list->items);
  vexaeg_g_free(list);
}

void release(TrustedPlatformAssemblyList* list) {
  for (int32_t i = 0; i < list->count; ++i)
    vexaeg_g_free(list->basenames[i]);
  vexaeg_g_free(list->basenames);
  vexaeg_g_free(list->basename_lengths);
  vexaeg_g_strfreev(list->paths);
  vexaeg_g_free(list);
}

TEST(HostProperties, PathListCountsItemsBeforeTheFirstEmptyOne) {
  struct Row {
    const char* value;
    int32_t count;
    int32_t items;
  } rows[] = {
      {"/a:/b", 2, 2}, {"/a::/b", 1, 3}, {"/a:/b:", 2, 3}, {":/a:/b", 0, 3}, {"/a", 1, 1},
  };
  for (const Row& row : rows) {
    HostPathList* list = vexa_host_path_list_parse(row.value);
    EXPECT_EQ(list->count, row.count) << row.value;
    int32_t n = 0;
    while (list->items[n])
      n++;
    EXPECT_EQ(n, row.items) << row.value;
    release(list);
  }
}

TEST(HostProperties, TrustedPlatformListKeepsBasenamesOfCountedPaths) {
  TrustedPlatformAssemblyList* list = vexa_trusted_platform_assemblies_parse("/x/System.Runtime.dll::/y/B.dll");
  ASSERT_EQ(list->count, 1);
  EXPECT_STREQ(list->basenames[0], "System.Runtime.dll");
  EXPECT_EQ(list->basename_lengths[0], 18);
  EXPECT_EQ(list->basenames[1], nullptr);
  EXPECT_EQ(list->basename_lengths[1], 0);
  EXPECT_STREQ(list->paths[2], "/y/B.dll");
  release(list);

  list = vexa_trusted_platform_assemblies_parse(":/x/A.dll");
  EXPECT_EQ(list->count, 0);
  release(list);
}

TEST(HostProperties, OverrideAddressInHexadecimalAndDecimalIsTheSame) {
  EXPECT_EQ(vexa_host_pinvoke_override_parse("0x7f001000"), 0x7f001000u);
  EXPECT_EQ(vexa_host_pinvoke_override_parse("2130710528"), 0x7f001000u);
  EXPECT_EQ(vexa_host_pinvoke_override_parse("010"), 8u);
  EXPECT_EQ(vexa_host_pinvoke_override_parse("resolver"), 0u);
}

TEST(HostProperties, InitializeInterpretsTheFiveKeysOnly) {
  std::vector<const char*> keys = {"APP_PATHS", "PINVOKE_OVERRIDE", "TRUSTED_PLATFORM_ASSEMBLIES",
                                   "NATIVE_DLL_SEARCH_DIRECTORIES", "RUNTIME_IDENTIFIER", "APP_PATHX",
                                   "PLATFORM_RESOURCE_ROOTS"};
  std::vector<const char*> values = {"/bundle", "0x1234", "/bundle/A.dll:/bundle/B.dll", "/lib1:/lib2",
                                     "maccatalyst-x64", "/ignored", "/res"};
  EXPECT_EQ(vexavm_initialize((int)keys.size(), keys.data(), values.data()), 0);
  EXPECT_EQ(vexa_host_pinvoke_override(), 0x1234u);
  EXPECT_EQ(vexa_host_trusted_platform_assemblies()->count, 2);
  EXPECT_STREQ(vexa_host_app_paths()->items[0], "/bundle");
  EXPECT_EQ(vexa_host_native_lib_paths()->count, 2);
  EXPECT_EQ(vexa_host_platform_resource_roots()->count, 1);
}

// A key given again replaces its list (the loader follows the new one) and the
// old list is freed: the leak checker sees a run that starts twice, or names a
// key twice in one call.
TEST(HostProperties, InitializeAgainReplacesTheLists) {
  std::vector<const char*> keys = {"APP_PATHS", "APP_PATHS", "NATIVE_DLL_SEARCH_DIRECTORIES"};
  std::vector<const char*> first = {"/one", "/two:/three", "/lib"};
  std::vector<const char*> second = {"/four", "/five", "/lib1:/lib2:/lib3"};
  ASSERT_EQ(vexavm_initialize((int)keys.size(), keys.data(), first.data()), 0);
  ASSERT_EQ(vexavm_initialize((int)keys.size(), keys.data(), second.data()), 0);
  EXPECT_STREQ(vexa_host_app_paths()->items[0], "/five");
  EXPECT_STREQ(vexa_assembly_get_assemblies_path()[0], "/five");
  EXPECT_EQ(vexa_host_native_lib_paths()->count, 3);
}

// The runtime-configuration file is handed on, never read for loader
// settings: a file naming an override installs nothing.
TEST(HostProperties, RuntimeConfigurationNeverInstallsAnOverride) {
  uintptr_t before = vexa_host_pinvoke_override();
  VexavmRuntimeConfigArguments args{};
  args.kind = 0;
  args.runtimeconfig.path = "/nonexistent/runtimeconfig.bin";
  EXPECT_EQ(vexavm_runtimeconfig_initialize(&args, nullptr, nullptr), 0);
  EXPECT_EQ(vexa_host_pinvoke_override(), before);
}

TEST(HostProperties, PreloadHookAnswersNullWhenNothingServes) {
  VexaAssemblyName aname{};
  aname.name = "Missing";
  EXPECT_EQ(vexa_core_preload_hook(nullptr, &aname, nullptr, nullptr, nullptr), nullptr);
  // Listed basenames that differ only in extension, or in a suffix after
  // ".dll", never match; a listed file that does not exist is skipped.
  TrustedPlatformAssemblyList* list =
      vexa_trusted_platform_assemblies_parse("/none/Missing.exe:/none/Missing.dll.bak:/none/missing.DLL");
  EXPECT_EQ(vexa_core_preload_hook(nullptr, &aname, nullptr, list, nullptr), nullptr);
  release(list);
}

}  // namespace

namespace {

// The first listed file whose basename is the requested simple name plus
// ".dll" that exists and opens is served; a listed file that is missing is
// skipped.
TEST(HostProperties, PreloadHookServesTheFirstExistingListedFile) {
  engine_test::runtime_tables();
  std::string fixture = std::string(TYPESYSTEM_FIXTURE_DIR) + "/EngineFixture.dll";
  std::string value = "/none/EngineFixture.dll:" + fixture;
  TrustedPlatformAssemblyList* list = vexa_trusted_platform_assemblies_parse(value.c_str());
  VexaAssemblyName aname{};
  aname.name = "EngineFixture";
  aname.culture = "";
  VexaAssembly* assembly = vexa_core_preload_hook(nullptr, &aname, nullptr, list, nullptr);
  ASSERT_NE(assembly, nullptr);
  EXPECT_STREQ(vexa_assembly_get_name(assembly)->name, "EngineFixture");
  release(list);
}

}  // namespace

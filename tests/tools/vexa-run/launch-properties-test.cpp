// The six start-up properties the host computes for an assembly's folder:
// their keys in the launcher's order, the trusted list (the core library
// first, then the folder's ".dll" files by name, any case, regular files
// only, the core library not twice), the native search directories, and a
// resolver address that reads back as the function that declines every name.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tools/vexa-run/launch-properties.h"

namespace {

struct TempFolder {
  std::string path;
  TempFolder() {
    char pattern[] = "/tmp/vexa-run-props-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() { (void)!system(("rm -rf '" + path + "'").c_str()); }
  void file(const std::string& name) const { std::ofstream(path + "/" + name) << "x"; }
  void folder(const std::string& name) const { mkdir((path + "/" + name).c_str(), 0700); }
};

std::string value_of(const vexa_run::LaunchProperties& props, const std::string& key) {
  for (size_t i = 0; i < props.keys.size(); i++)
    if (props.keys[i] == key) return props.values[i];
  return "<absent>";
}

TEST(LaunchProperties, ComputedForTheAssemblyFolder) {
  TempFolder dir;
  dir.file("b.dll");
  dir.file("A.DLL");
  dir.file("notes.txt");
  dir.file("System.Private.CoreLib.dll");  // a copy beside the program: listed once, the given one
  dir.folder("Dir.dll");
  vexa_run::LaunchProperties props =
      vexa_run::compute_launch_properties(dir.path, "/opt/corlib/System.Private.CoreLib.dll");

  EXPECT_EQ(props.keys, (std::vector<std::string>{"APP_CONTEXT_BASE_DIRECTORY", "APP_PATHS", "PINVOKE_OVERRIDE",
                                                  "TRUSTED_PLATFORM_ASSEMBLIES", "NATIVE_DLL_SEARCH_DIRECTORIES",
                                                  "RUNTIME_IDENTIFIER"}));
  EXPECT_EQ(value_of(props, "APP_CONTEXT_BASE_DIRECTORY"), dir.path);
  EXPECT_EQ(value_of(props, "APP_PATHS"), dir.path);
  EXPECT_EQ(value_of(props, "TRUSTED_PLATFORM_ASSEMBLIES"),
            "/opt/corlib/System.Private.CoreLib.dll:" + dir.path + "/A.DLL:" + dir.path + "/b.dll");
  EXPECT_EQ(value_of(props, "NATIVE_DLL_SEARCH_DIRECTORIES"), "/:" + dir.path);
  EXPECT_EQ(value_of(props, "RUNTIME_IDENTIFIER"), "maccatalyst-x64");

  std::string resolver = value_of(props, "PINVOKE_OVERRIDE");
  uintptr_t address = (uintptr_t)strtoull(resolver.c_str(), nullptr, 0);
  auto* fn = reinterpret_cast<const void* (*)(const char*, const char*)>(address);
  ASSERT_EQ(fn, &vexa_run::decline_pinvoke);
  EXPECT_EQ(fn("libSystem.Native", "SystemNative_Read"), nullptr);
}

TEST(LaunchProperties, AFolderThatIsGoneLeavesOnlyTheCoreLibrary) {
  vexa_run::LaunchProperties props = vexa_run::compute_launch_properties("/nonexistent/folder", "/c/corlib.dll");
  EXPECT_EQ(value_of(props, "TRUSTED_PLATFORM_ASSEMBLIES"), "/c/corlib.dll");
  EXPECT_EQ(value_of(props, "NATIVE_DLL_SEARCH_DIRECTORIES"), "/");
}

}  // namespace

// Every entry point the managed side imports from "libSystem.Native" is found
// by name in the built library, as a platform invoke finds it.
#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

const char* const kEntryPoints[] = {
    // errors
    "SystemNative_ConvertErrorPlatformToPal",
    "SystemNative_ConvertErrorPalToPlatform",
    "SystemNative_StrErrorR",
    "SystemNative_GetErrNo",
    "SystemNative_SetErrNo",
};

TEST(SystemNativeExports, EveryEntryPointResolvesByName) {
  void* library = dlopen(SYSTEM_NATIVE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name : kEntryPoints)
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  dlclose(library);
}

}  // namespace

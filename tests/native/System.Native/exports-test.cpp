// Every entry point the managed side imports from "libSystem.Native" is found
// by name in the built library, as a platform invoke finds it.
#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

// Grouped by area for reading; the order has no effect on the test. The names are exact and
// case-sensitive, and a name counts as present even if its function does nothing but refuse on
// this platform: SystemNative_LChflags fails with ENOTSUP in io-test.cpp and still has to be
// exported, because the managed side looks it up by name. An import added there needs its name
// added here to be covered.
const char* const kEntryPoints[] = {
    // errors
    "SystemNative_ConvertErrorPlatformToPal",
    "SystemNative_ConvertErrorPalToPlatform",
    "SystemNative_StrErrorR",
    "SystemNative_GetErrNo",
    "SystemNative_SetErrNo",
    // files and directories
    "SystemNative_Stat",
    "SystemNative_FStat",
    "SystemNative_LStat",
    "SystemNative_Open",
    "SystemNative_Close",
    "SystemNative_Unlink",
    "SystemNative_RmDir",
    "SystemNative_MkDir",
    "SystemNative_ChMod",
    "SystemNative_FChMod",
    "SystemNative_Link",
    "SystemNative_Rename",
    "SystemNative_FTruncate",
    "SystemNative_FLock",
    "SystemNative_Access",
    "SystemNative_LSeek",
    "SystemNative_MkdTemp",
    "SystemNative_MksTemps",
    "SystemNative_ReadLink",
    "SystemNative_FSync",
    "SystemNative_GetReadDirRBufferSize",
    "SystemNative_OpenDir",
    "SystemNative_ReadDirR",
    "SystemNative_CloseDir",
    "SystemNative_Pipe",
    "SystemNative_FcntlGetFD",
    "SystemNative_FcntlSetIsNonBlocking",
    "SystemNative_FcntlGetIsNonBlocking",
    "SystemNative_Read",
    "SystemNative_Write",
    "SystemNative_PRead",
    "SystemNative_PWrite",
    "SystemNative_PReadV",
    "SystemNative_PWriteV",
    "SystemNative_FAllocate",
    "SystemNative_PosixFAdvise",
    "SystemNative_CopyFile",
    "SystemNative_UTimensat",
    "SystemNative_FUTimens",
    "SystemNative_LChflags",
    "SystemNative_FChflags",
    "SystemNative_LChflagsCanSetHiddenFlag",
    "SystemNative_CanGetHiddenFlag",
    "SystemNative_Poll",
    "SystemNative_GetFileSystemType",
    // processes, users and groups
    "SystemNative_ForkAndExecProcess",
    "SystemNative_Kill",
    "SystemNative_GetPid",
    "SystemNative_GetSid",
    "SystemNative_GetEUid",
    "SystemNative_GetEGid",
    "SystemNative_WaitIdAnyExitedNoHangNoWait",
    "SystemNative_WaitPidExitedNoHang",
    "SystemNative_GetCwd",
    "SystemNative_GetProcessPath",
    "SystemNative_SysLog",
    "SystemNative_GetPwUidR",
    "SystemNative_GetPwNamR",
    "SystemNative_GetGroupList",
    "SystemNative_GetGroups",
    // signals and monitors
    "SystemNative_InitializeTerminalAndSignalHandling",
    "SystemNative_RegisterForSigChld",
    "SystemNative_HandleNonCanceledPosixSignal",
    "SystemNative_LowLevelMonitor_Create",
    "SystemNative_LowLevelMonitor_Destroy",
    "SystemNative_LowLevelMonitor_Acquire",
    "SystemNative_LowLevelMonitor_Release",
    "SystemNative_LowLevelMonitor_Wait",
    "SystemNative_LowLevelMonitor_TimedWait",
    "SystemNative_LowLevelMonitor_Signal_Release",
    "SystemNative_SchedGetCpu",
    // system services
    "SystemNative_GetTimestamp",
    "SystemNative_GetSystemTimeAsTicks",
    "SystemNative_GetCpuUtilization",
    "SystemNative_Malloc",
    "SystemNative_Calloc",
    "SystemNative_Free",
    "SystemNative_GetNonCryptographicallySecureRandomBytes",
    "SystemNative_GetCryptographicallySecureRandomBytes",
    "SystemNative_GetAllMountPoints",
    "SystemNative_GetSpaceInfoForMountPoint",
    "SystemNative_GetFormatInfoForMountPoint",
    "SystemNative_GetEnv",
    "SystemNative_GetEnviron",
    "SystemNative_FreeEnviron",
    "SystemNative_SearchPath",
    "SystemNative_SearchPath_TempDirectory",
    "SystemNative_Log",
    "SystemNative_CreateAutoreleasePool",
    "SystemNative_DrainAutoreleasePool",
    "SystemNative_iOSSupportVersion",
};

// Checks presence only, as no function is called and no signature is compared. A function whose
// parameters change still passes here.
TEST(SystemNativeExports, EveryEntryPointResolvesByName) {
  // The path is a macro set by the build, so the test loads that one library and does not depend
  // on the loader's search path. RTLD_NOW makes an unresolved symbol inside the library fail at
  // this call, and RTLD_LOCAL keeps its names to this handle.
  void* library = dlopen(SYSTEM_NATIVE_PATH, RTLD_NOW | RTLD_LOCAL);
  // Stops the test at once, since the lookups below need a valid handle; dlerror supplies the
  // loader's reason.
  ASSERT_NE(library, nullptr) << dlerror();
  // An exported function has a non-null address, so null means that the name was not found. The
  // loop goes on after a failure and reports each absent name.
  for (const char* name : kEntryPoints)
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  // Reached even when names were absent, because EXPECT does not leave the test.
  dlclose(library);
}

}  // namespace

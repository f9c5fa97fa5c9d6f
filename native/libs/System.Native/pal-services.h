// The system-service entry points of "libSystem.Native": clocks and processor
// use, heap memory, random bytes, mount points, the environment, well-known
// directories, the log, autorelease pools and the iOS-support version.
#pragma once

#include <stdint.h>

#include "native/libs/Common/pal-export.h"
#include "native/libs/Common/pal-records.h"

// Time.
PALEXPORT uint64_t SystemNative_GetTimestamp(void);
PALEXPORT int64_t SystemNative_GetSystemTimeAsTicks(void);
PALEXPORT double SystemNative_GetCpuUtilization(CpuSampleRecord* previous);

// Memory.
PALEXPORT void* SystemNative_Malloc(uint64_t size);
PALEXPORT void* SystemNative_Calloc(uint64_t count, uint64_t size);
PALEXPORT void SystemNative_Free(void* pointer);

// Random bytes.
PALEXPORT void SystemNative_GetNonCryptographicallySecureRandomBytes(uint8_t* buffer, int32_t count);
PALEXPORT int32_t SystemNative_GetCryptographicallySecureRandomBytes(uint8_t* buffer, int32_t count);

// Mounts.
typedef void (*MountPointFound)(void* context, const char* mountPoint);
PALEXPORT int32_t SystemNative_GetAllMountPoints(MountPointFound onFound, void* context);
PALEXPORT int32_t SystemNative_GetSpaceInfoForMountPoint(const char* path, SpaceInfoRecord* spaceInfo);
PALEXPORT int32_t SystemNative_GetFormatInfoForMountPoint(const char* path, char* formatNameBuffer,
                                                          int32_t bufferSize, int64_t* formatType);

// Environment and directories.
PALEXPORT char* SystemNative_GetEnv(const char* variable);
PALEXPORT char** SystemNative_GetEnviron(void);
PALEXPORT void SystemNative_FreeEnviron(char** environ);
PALEXPORT char* SystemNative_SearchPath(int32_t directory);
PALEXPORT char* SystemNative_SearchPath_TempDirectory(void);

// Log, pools and version.
PALEXPORT void SystemNative_Log(const uint16_t* message, int32_t byteLength);
PALEXPORT void* SystemNative_CreateAutoreleasePool(void);
PALEXPORT void SystemNative_DrainAutoreleasePool(void* pool);
PALEXPORT char* SystemNative_iOSSupportVersion(void);

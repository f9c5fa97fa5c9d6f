// The file-system entry points of "libSystem.Native": file status, opening,
// names, directories, pipes, descriptor flags, reads and writes, time stamps,
// file flags, copying, polling and the file-system type. They return what the
// system call returns and leave errno set on failure; Poll returns a PAL code.
#pragma once

#include <dirent.h>
#include <stdint.h>

#include "native/libs/Common/pal-export.h"
#include "native/libs/Common/pal-records.h"

// Open flags as the managed side passes them.
enum : int32_t {
  PAL_O_RDONLY = 0x0,
  PAL_O_WRONLY = 0x1,
  PAL_O_RDWR = 0x2,
  // The low four bits hold one value, not separate bits, so they are compared after masking. 0x12
  // gives 0x2, read-write with close-on-exec; 0x3 to 0xF match no mode and Open fails with EINVAL.
  PAL_O_ACCESS_MODE_MASK = 0xF,
  PAL_O_CLOEXEC = 0x10,
  PAL_O_CREAT = 0x20,
  PAL_O_EXCL = 0x40,
  PAL_O_TRUNC = 0x80,
  PAL_O_SYNC = 0x100,
  // Open refuses bits outside 0x3FF, so a new flag such as 0x400 also needs that limit widened in
  // translate_open_flags.
  PAL_O_NOFOLLOW = 0x200,
};

// Status.
PALEXPORT int32_t SystemNative_Stat(const char* path, FileStatusRecord* output);
PALEXPORT int32_t SystemNative_FStat(int32_t fd, FileStatusRecord* output);
// Reports on a symbolic link itself rather than its target, and unlike Stat and FStat does not
// repeat the call on EINTR.
PALEXPORT int32_t SystemNative_LStat(const char* path, FileStatusRecord* output);

// Opening and names.
PALEXPORT int64_t SystemNative_Open(const char* path, int32_t flags, int32_t mode);
// Called once, without an EINTR retry: Linux may already have released the number, and a second
// close could hit a descriptor another thread has just opened.
PALEXPORT int32_t SystemNative_Close(int32_t fd);
PALEXPORT int32_t SystemNative_Unlink(const char* path);
PALEXPORT int32_t SystemNative_RmDir(const char* path);
PALEXPORT int32_t SystemNative_MkDir(const char* path, int32_t mode);
PALEXPORT int32_t SystemNative_ChMod(const char* path, int32_t mode);
PALEXPORT int32_t SystemNative_FChMod(int32_t fd, int32_t mode);
PALEXPORT int32_t SystemNative_Link(const char* source, const char* target);
PALEXPORT int32_t SystemNative_Rename(const char* source, const char* target);
PALEXPORT int32_t SystemNative_FTruncate(int32_t fd, int64_t length);
PALEXPORT int32_t SystemNative_FLock(int32_t fd, int32_t operation);
PALEXPORT int32_t SystemNative_Access(const char* path, int32_t mode);
PALEXPORT int64_t SystemNative_LSeek(int32_t fd, int64_t offset, int32_t whence);
PALEXPORT char* SystemNative_MkdTemp(char* pathTemplate);
// The suffix is what follows the XXXXXX, so "aXXXXXX.tmp" needs 4. The template is overwritten
// with the chosen name and must be writable.
PALEXPORT int32_t SystemNative_MksTemps(char* pathTemplate, int32_t suffixLength);
// The result is a byte count and no terminating null is written. A count equal to bufferSize may
// mean a cut-off target; a size of zero or less fails with EINVAL.
PALEXPORT int32_t SystemNative_ReadLink(const char* path, char* buffer, int32_t bufferSize);
PALEXPORT int32_t SystemNative_FSync(int32_t fd);

// Directories.
PALEXPORT int32_t SystemNative_GetReadDirRBufferSize(void);
PALEXPORT DIR* SystemNative_OpenDir(const char* path);
PALEXPORT int32_t SystemNative_ReadDirR(DIR* dir, uint8_t* buffer, int32_t bufferSize, DirEntryRecord* output);
PALEXPORT int32_t SystemNative_CloseDir(DIR* dir);

// Pipes and descriptor flags.
enum : int32_t { PAL_PIPE_CLOEXEC = 0x10 };
PALEXPORT int32_t SystemNative_Pipe(int32_t pipeFds[2], int32_t flags);
PALEXPORT int32_t SystemNative_FcntlGetFD(int32_t fd);
// The current status flags are read first so that only O_NONBLOCK changes. Duplicated descriptors
// share the setting.
PALEXPORT int32_t SystemNative_FcntlSetIsNonBlocking(int32_t fd, int32_t isNonBlocking);
PALEXPORT int32_t SystemNative_FcntlGetIsNonBlocking(int32_t fd, int32_t* isNonBlocking);

// Reading and writing.
PALEXPORT int32_t SystemNative_Read(int32_t fd, void* buffer, int32_t bufferSize);
PALEXPORT int32_t SystemNative_Write(int32_t fd, const void* buffer, int32_t bufferSize);
PALEXPORT int32_t SystemNative_PRead(int32_t fd, void* buffer, int32_t bufferSize, int64_t fileOffset);
PALEXPORT int32_t SystemNative_PWrite(int32_t fd, void* buffer, int32_t bufferSize, int64_t fileOffset);
// With vectors of 100 and 50 bytes at offset 1000, the second read starts at 1100. If the first
// yields only 60, the call stops and returns 60; an error after some progress also returns the
// bytes so far.
PALEXPORT int64_t SystemNative_PReadV(int32_t fd, IoVectorRecord* vectors, int32_t vectorCount, int64_t fileOffset);
PALEXPORT int64_t SystemNative_PWriteV(int32_t fd, IoVectorRecord* vectors, int32_t vectorCount, int64_t fileOffset);
PALEXPORT int32_t SystemNative_FAllocate(int32_t fd, int64_t offset, int64_t length);
PALEXPORT int32_t SystemNative_PosixFAdvise(int32_t fd, int64_t offset, int64_t length, int32_t advice);
PALEXPORT int32_t SystemNative_CopyFile(int32_t sourceFd, int32_t destinationFd);

// Time stamps and file flags.
PALEXPORT int32_t SystemNative_UTimensat(const char* path, FileTimesRecord* times);
// Null times set both stamps to the current time.
PALEXPORT int32_t SystemNative_FUTimens(int32_t fd, FileTimesRecord* times);
PALEXPORT int32_t SystemNative_LChflags(const char* path, uint32_t flags);
PALEXPORT int32_t SystemNative_FChflags(int32_t fd, uint32_t flags);
PALEXPORT int32_t SystemNative_LChflagsCanSetHiddenFlag(void);
PALEXPORT int32_t SystemNative_CanGetHiddenFlag(void);

// Poll and file-system type.
PALEXPORT int32_t SystemNative_Poll(PollRecord* pollItems, uint32_t itemCount, int32_t timeoutMs,
                                    uint32_t* triggered);
PALEXPORT int64_t SystemNative_GetFileSystemType(int32_t fd);

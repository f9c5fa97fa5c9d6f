// Directory reading into the caller's buffer.
//
// The caller allocates GetReadDirRBufferSize bytes per directory it reads. The
// entry is read with readdir (each handle is used by one caller at a time) and
// copied into the buffer, rounded up to 8 bytes, so the record's name stays
// valid after the next read of another directory.
#include <dirent.h>
#include <errno.h>
#include <stddef.h>
#include <string.h>

#include "native/libs/Common/pal-retry.h"
#include "native/libs/System.Native/pal-io.h"

namespace {

constexpr size_t kEntryAlignment = 8;
static_assert(alignof(struct dirent) <= kEntryAlignment);

}  // namespace

PALEXPORT int32_t SystemNative_GetReadDirRBufferSize(void) {
  return static_cast<int32_t>(sizeof(struct dirent) + kEntryAlignment - 1);
}

PALEXPORT DIR* SystemNative_OpenDir(const char* path) {
  return pal_retry_on_eintr([&] { return opendir(path); });
}

PALEXPORT int32_t SystemNative_ReadDirR(DIR* dir, uint8_t* buffer, int32_t bufferSize, DirEntryRecord* output) {
  if (bufferSize < 0 || buffer == nullptr)
    return ERANGE;
  uintptr_t start = reinterpret_cast<uintptr_t>(buffer);
  size_t slack = (kEntryAlignment - start % kEntryAlignment) % kEntryAlignment;
  if (static_cast<size_t>(bufferSize) < slack + sizeof(struct dirent))
    return ERANGE;
  auto* entry_copy = reinterpret_cast<struct dirent*>(buffer + slack);

  struct dirent* entry;
  do {
    errno = 0;
    entry = readdir(dir);
  } while (entry == nullptr && errno == EINTR);
  *output = DirEntryRecord{};
  if (entry == nullptr)
    return errno == 0 ? -1 : errno;

  // The host's entry may be shorter than the struct: copy the header and the
  // name only.
  size_t name_length = strnlen(entry->d_name, sizeof entry->d_name - 1);
  memcpy(entry_copy, entry, offsetof(struct dirent, d_name));
  memcpy(entry_copy->d_name, entry->d_name, name_length);
  entry_copy->d_name[name_length] = '\0';
  output->Name = entry_copy->d_name;
  output->NameLength = static_cast<int32_t>(name_length);
  output->InodeType = entry->d_type;
  return 0;
}

PALEXPORT int32_t SystemNative_CloseDir(DIR* dir) {
  int result = closedir(dir);
  return result == -1 && errno == EINTR ? 0 : result;
}

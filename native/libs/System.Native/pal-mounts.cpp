// Mount points, their space and their file-system type name.
//
// The host keeps its mount table in /proc. A file-system type name is found
// through the mount-information table: the entry whose device is the path's,
// preferring the one mounted exactly at the path (several mounts can share a
// device, as bind mounts do).
#include <errno.h>
#include <mntent.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <string>

#include "native/libs/Common/pal-retry.h"
#include "native/libs/System.Native/pal-services.h"

namespace {

// The shortest buffer that holds any type name the managed side expects.
constexpr int32_t kFormatNameMinimum = 15;

// Undoes the octal escapes ("\040" for a blank) of mount-table fields.
std::string unescape(const char* field) {
  std::string out;
  for (const char* p = field; *p; p++) {
    if (p[0] == '\\' && p[1] >= '0' && p[1] <= '3' && p[2] >= '0' && p[2] <= '7' && p[3] >= '0' && p[3] <= '7') {
      out += static_cast<char>((p[1] - '0') * 64 + (p[2] - '0') * 8 + (p[3] - '0'));
      p += 3;
    } else {
      out += *p;
    }
  }
  return out;
}

// The type name of the file system holding `path`, or "" when none is found.
std::string type_name_of(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0)
    return "";
  FILE* table = fopen("/proc/self/mountinfo", "re");
  if (table == nullptr)
    return "";
  std::string found;
  char* line = nullptr;
  size_t capacity = 0;
  while (getline(&line, &capacity, table) > 0) {
    unsigned major_number, minor_number;
    char mount_point[4096], type[256];
    // id, parent id, device, root, mount point; then optional fields up to
    // a lone "-", then the type.
    if (sscanf(line, "%*d %*d %u:%u %*s %4095s", &major_number, &minor_number, mount_point) != 3)
      continue;
    const char* separator = strstr(line, " - ");
    if (separator == nullptr || sscanf(separator + 3, "%255s", type) != 1)
      continue;
    if (makedev(major_number, minor_number) != st.st_dev)
      continue;
    found = type;
    if (unescape(mount_point) == path)
      break;
  }
  free(line);
  fclose(table);
  return found;
}

}  // namespace

PALEXPORT int32_t SystemNative_GetAllMountPoints(MountPointFound onFound, void* context) {
  FILE* table = setmntent("/proc/self/mounts", "re");
  if (table == nullptr)
    return 0;
  struct mntent entry;
  char buffer[8192];
  while (getmntent_r(table, &entry, buffer, sizeof buffer) != nullptr)
    onFound(context, entry.mnt_dir);
  endmntent(table);
  return 0;
}

PALEXPORT int32_t SystemNative_GetSpaceInfoForMountPoint(const char* path, SpaceInfoRecord* spaceInfo) {
  struct statfs st;
  if (statfs(path, &st) != 0) {
    *spaceInfo = SpaceInfoRecord{};
    return -1;
  }
  // The block counts are in fragment-size units on this host.
  uint64_t block = st.f_frsize != 0 ? static_cast<uint64_t>(st.f_frsize) : static_cast<uint64_t>(st.f_bsize);
  spaceInfo->AvailableFreeSpace = block * st.f_bavail;
  spaceInfo->TotalFreeSpace = block * st.f_bfree;
  spaceInfo->TotalSize = block * st.f_blocks;
  return 0;
}

PALEXPORT int32_t SystemNative_GetFormatInfoForMountPoint(const char* path, char* formatNameBuffer,
                                                          int32_t bufferSize, int64_t* formatType) {
  struct statfs st;
  if (statfs(path, &st) != 0) {
    *formatType = 0;
    return -1;
  }
  if (bufferSize < kFormatNameMinimum) {
    *formatType = 0;
    return ERANGE;
  }
  snprintf(formatNameBuffer, static_cast<size_t>(bufferSize), "%s", type_name_of(path).c_str());
  *formatType = -1;
  return 0;
}

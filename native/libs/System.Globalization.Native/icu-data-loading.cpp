/*
 * Installing ICU's common data from the application bundle.
 *
 * The managed side calls GlobalizationNative_LoadICUData before any other
 * globalization entry point: the file is read whole into a buffer that stays
 * allocated for the life of the process (ICU keeps reading it) and handed to
 * udata_setCommonData. ICU consults data installed this way before its
 * linked-in data only when nothing has used ICU yet, and only when the
 * package's name is the one the linked ICU expects; a package made for
 * another ICU version is accepted and silently never read, so that case is
 * reported with a warning.
 *
 * A relative path names a file inside the bundle: it may not climb out of
 * the bundle's root, neither through ".." nor through a symbolic link.
 */
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <atomic>
#include <string>

#include <unicode/udata.h>
#include <unicode/ulocdata.h>
#include <unicode/uversion.h>

#include "platform/foundation-bundle.h"
#include "native/libs/System.Globalization.Native/globalization-native.h"
#include "native/libs/System.Globalization.Native/icu-data-loading.h"

namespace {

// Set once ICU's common data has been installed, and once ICU has answered a
// first query. Only the loading calls write them.
std::atomic<bool> data_set{false};
std::atomic<bool> data_loaded{false};
// The installed data; kept reachable for the life of the process.
std::atomic<void*> installed_data{nullptr};

void report_icu_failure(const char* function, UErrorCode status) {
  fprintf(stderr, "ICU call %s failed with error #%d '%s'.\n", function, static_cast<int>(status), u_errorName(status));
}

bool check_cldr_version() {
  UVersionInfo version;
  UErrorCode status = U_ZERO_ERROR;
  ulocdata_getCLDRVersion(version, &status);
  if (U_FAILURE(status)) {
    report_icu_failure("ulocdata_getCLDRVersion", status);
    return false;
  }
  data_loaded.store(true, std::memory_order_release);
  return true;
}

bool has_parent_component(const char* path) {
  for (const char* p = path; *p;) {
    const char* end = strchr(p, '/');
    size_t length = end ? static_cast<size_t>(end - p) : strlen(p);
    if (length == 2 && p[0] == '.' && p[1] == '.') return true;
    if (!end) break;
    p = end + 1;
  }
  return false;
}

// A directory opens and seeks like a file but reports a meaningless size.
bool is_regular_file(FILE* file) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

// Reads the whole file into a heap buffer of size + 1 bytes; null on failure,
// after printing what failed.
char* read_data_file(const char* path, long* size_out) {
  FILE* file = fopen(path, "rb");
  if (!file) {
    fprintf(stderr, "Unable to load ICU dat file '%s'.\n", path);
    return nullptr;
  }
  char* buffer = nullptr;
  long size = -1;
  const char* failure = nullptr;
  if (fseek(file, 0, SEEK_END) != 0)
    failure = "Unable to determine size of the dat file";
  else if ((size = ftell(file)) < 0 || !is_regular_file(file))
    failure = "Unable to determine size of the ICU dat file.";
  else if (!(buffer = static_cast<char*>(malloc(static_cast<size_t>(size) + 1))))
    failure = "Unable to allocate enough to read the ICU dat file";
  else if (fseek(file, 0, SEEK_SET) != 0)
    failure = "Unable to seek ICU dat file.";
  else if (fread(buffer, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size))
    failure = "Unable to read ICU dat file";
  fclose(file);
  if (failure) {
    fprintf(stderr, "%s\n", failure);
    free(buffer);
    return nullptr;
  }
  *size_out = size;
  return buffer;
}

// The package name ("icudt72l") of the first item of a common-data package,
// or an empty string when the table of contents cannot be read. The layout:
// a header whose first 16-bit word is its size, then the item count and
// {name offset, data offset} pairs, offsets counted from the end of the header.
std::string package_name(const char* data, long size) {
  auto word32 = [&](long offset) -> long {
    if (offset < 0 || offset + 4 > size) return -1;
    uint32_t value;
    memcpy(&value, data + offset, 4);
    return static_cast<long>(value);
  };
  if (size < 4) return {};
  uint16_t header_size;
  memcpy(&header_size, data, 2);
  long count = word32(header_size);
  long name_offset = word32(header_size + 4L);
  if (count < 1 || name_offset < 0) return {};
  long name = header_size + name_offset;
  if (name >= size) return {};
  const char* start = data + name;
  const char* end = static_cast<const char*>(memchr(start, '\0', static_cast<size_t>(size - name)));
  const char* slash = end ? static_cast<const char*>(memchr(start, '/', static_cast<size_t>(end - start))) : nullptr;
  return slash ? std::string(start, slash) : std::string();
}

void warn_on_foreign_package(const char* data, long size) {
  std::string name = package_name(data, size);
  if (name != U_ICUDATA_NAME)
    fprintf(stderr, "ICU data package '%s' is not the linked ICU's '%s'; ICU will not use its data.\n",
            name.c_str(), U_ICUDATA_NAME);
}

// The file a data path names: null gives the bundle's resource, a relative
// path is looked up under the bundle's root. Sets `rejected` when a relative
// path leads outside the bundle.
char* resolve_data_path(const char* path, bool* rejected) {
  *rejected = false;
  if (!path) return GetICUDataPathFallback();
  if (path[0] == '/') return strdup(path);
  char* root = vexa_bundle_copy_path();
  if (!root) return GetICUDataPathFallback();
  free(root);
  char* resolved = GetICUDataPathRelativeToAppBundleRoot(path);
  *rejected = resolved == nullptr;
  return resolved;
}

}  // namespace

char* GetICUDataPathRelativeToAppBundleRoot(const char* path) {
  if (!path || has_parent_component(path)) return nullptr;
  char* root = vexa_bundle_copy_path();
  if (!root) return nullptr;
  std::string joined = std::string(root) + "/" + path;
  char real_root[PATH_MAX];
  char real_path[PATH_MAX];
  bool resolved = realpath(root, real_root) && realpath(joined.c_str(), real_path);
  free(root);
  if (!resolved) return strdup(joined.c_str());  // nothing there to escape through; opening it fails
  size_t root_length = strlen(real_root);
  bool root_is_slash = root_length == 1;
  bool inside = strncmp(real_path, real_root, root_length) == 0 && (root_is_slash || real_path[root_length] == '/');
  // The path opened is the resolved one that was checked.
  return inside ? strdup(real_path) : nullptr;
}

char* GetICUDataPathFallback(void) { return vexa_bundle_copy_resource_path("icudt", "dat"); }

PALEXPORT int32_t GlobalizationNative_LoadICUData(const char* path) {
  bool rejected = false;
  char* file_path = resolve_data_path(path, &rejected);
  if (!file_path) {
    if (rejected)
      fprintf(stderr, "Unable to load ICU dat file '%s'.\n", path);
    else
      fprintf(stderr, "The application bundle has no ICU dat file.\n");
    fprintf(stderr, "Failed to load ICU data.\n");
    return 0;
  }
  long size = 0;
  char* data = read_data_file(file_path, &size);
  free(file_path);
  if (!data) {
    fprintf(stderr, "Failed to load ICU data.\n");
    return 0;
  }
  UErrorCode status = U_ZERO_ERROR;
  udata_setCommonData(data, &status);
  if (U_FAILURE(status)) {
    report_icu_failure("udata_setCommonData", status);
    fprintf(stderr, "ICU BAD EXIT.\n");
    free(data);
    return 0;
  }
  installed_data.store(data, std::memory_order_release);
  data_set.store(true, std::memory_order_release);
  warn_on_foreign_package(data, size);
  return check_cldr_version() ? 1 : 0;
}

PALEXPORT int32_t GlobalizationNative_LoadICU(void) {
  if (!data_set.load(std::memory_order_acquire)) return 0;
  return check_cldr_version() ? 1 : 0;
}

PALEXPORT void GlobalizationNative_InitICUFunctions(void*, void*, const char*, const char*) {}

PALEXPORT int32_t GlobalizationNative_GetICUVersion(void) {
  if (!data_loaded.load(std::memory_order_acquire)) return 0;
  UVersionInfo version;
  u_getVersion(version);
  return static_cast<int32_t>((static_cast<uint32_t>(version[0]) << 24) | (version[1] << 16) | (version[2] << 8) |
                              version[3]);
}

// The environment and the well-known directories.
//
// The environment array is a copy of the process's environment block, one
// heap string per NAME=value entry, so the caller may keep it while the
// environment changes. An entry that cannot be copied becomes a shared "="
// placeholder rather than ending the array early.
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "native/libs/System.Native/pal-services.h"
#include "platform/search-paths.h"

extern char** environ;

namespace {

char kPlaceholder[] = "=";

}  // namespace

// Returns getenv's own pointer, not a copy: it stays valid only until the
// environment is next changed, so the managed side copies the text at once.
PALEXPORT char* SystemNative_GetEnv(const char* variable) { return getenv(variable); }

PALEXPORT char** SystemNative_GetEnviron(void) {
  size_t count = 0;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; entry++)
    if (strchr(*entry, '=') != nullptr)
      count++;
  auto** copy = static_cast<char**>(calloc(count + 1, sizeof(char*)));
  if (copy == nullptr)
    return nullptr;
  size_t i = 0;
  for (char** entry = environ; entry != nullptr && *entry != nullptr && i < count; entry++) {
    if (strchr(*entry, '=') == nullptr)
      continue;
    char* text = strdup(*entry);
    copy[i++] = text != nullptr ? text : kPlaceholder;
  }
  copy[i] = nullptr;
  return copy;
}

PALEXPORT void SystemNative_FreeEnviron(char** environment) {
  if (environment == nullptr)
    return;
  for (char** entry = environment; *entry != nullptr; entry++)
    if (*entry != kPlaceholder)
      free(*entry);
  free(environment);
}

PALEXPORT char* SystemNative_SearchPath(int32_t directory) { return vexa_search_path_copy(directory); }

PALEXPORT char* SystemNative_SearchPath_TempDirectory(void) { return vexa_temporary_directory_copy(); }

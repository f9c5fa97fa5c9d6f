// Stand-in for the application bundle's root folder: the folder of the
// running executable unless the launcher (or a test) sets another one.
#pragma once

#include <stddef.h>

extern "C" {
// Copies the root into `buffer` (NUL-terminated, cut to `size`) and returns
// its full length, like snprintf; 0 when it cannot be found.
size_t vexa_bundle_root(char* buffer, size_t size);
// Sets the root for the rest of the process; null returns to the default.
void vexa_bundle_set_root(const char* path);
}

// The reading half of the runtime configuration (see runtime-config.h): the
// entries of a runtimeconfig.bin blob and their conversion to UTF-16, apart
// from the installation that hands them to managed code.
#pragma once

#include <stdint.h>

#include <vector>

struct VexaRuntimeConfigText {
  const char* data;  // inside the blob
  uint32_t len;
};

// Appends the blob's whole entries to `keys` and `values`; reading stops at
// the first entry that does not fit in `len` bytes.
void vexa_runtime_config_read_entries(const char* blob, uint32_t len, std::vector<VexaRuntimeConfigText>& keys,
                                      std::vector<VexaRuntimeConfigText>& values);

// A new UTF-16 text (freed with vexaeg_g_free), or null for a null or invalid
// UTF-8 text; `len` -1 reads up to a terminating zero.
uint16_t* vexa_runtime_config_utf16(const char* text, long len);

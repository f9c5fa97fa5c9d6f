// libFuzzer target: runtimeconfig.bin blobs read entry by entry and each key
// and value converted to UTF-16, as the runtime does before it hands them to
// managed code. An entry that does not fit ends the reading; a crash, a read
// past the blob, a leak or a sanitizer report is a finding.
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/runtime-config-blob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's size, so that a read past it is reported.
  std::vector<char> blob(data, data + size);
  std::vector<VexaRuntimeConfigText> keys, values;
  vexa_runtime_config_read_entries(blob.data(), (uint32_t)blob.size(), keys, values);
  if (keys.size() != values.size()) abort();
  for (size_t i = 0; i < keys.size(); i++) {
    for (const VexaRuntimeConfigText& t : {keys[i], values[i]}) {
      if (t.data < blob.data() || t.len > (size_t)(blob.data() + blob.size() - t.data)) abort();
      vexaeg_g_free(vexa_runtime_config_utf16(t.data, (long)t.len));
    }
  }
  return 0;
}

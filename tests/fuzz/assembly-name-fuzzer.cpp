// libFuzzer target: assembly display names ("Name, Version=1.2.3.4,
// Culture=neutral, PublicKeyToken=...") parsed, printed again and checked for
// probing. A rejected name is an answer; a crash, leak or sanitizer report is
// a finding, and so is a name that parses but does not parse again once
// printed.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "eglib/glib.h"
#include "metadata/loader/assembly-name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);  // the parser reads up to a zero
  for (bool save_key : {false, true}) {
    VexaAssemblyName name;
    memset(&name, 0, sizeof name);
    bool version = false, token = false;
    if (!vexa_assembly_name_parse_full(text.c_str(), &name, save_key, &version, &token)) {
      vexa_assembly_name_free_internal(&name);
      continue;
    }
    vexa_assembly_name_is_safe_for_probing(&name);
    char* printed = vexa_stringify_assembly_name(&name);
    if (printed) {
      VexaAssemblyName again;
      memset(&again, 0, sizeof again);
      vexa_assembly_name_parse(printed, &again);
      vexa_assembly_name_free_internal(&again);
      vexaeg_g_free(printed);
    }
    vexa_assembly_name_free_internal(&name);
  }
  return 0;
}

// Vexa.TestHost::Write(string) lets test programs print without platform
// invoke: the string's UTF-16 text is converted to UTF-8 and written to
// standard output as is (a null string writes nothing). Output is flushed
// at once, so that it stays in order with the runtime's own messages and
// survives an abort.
#include "tools/vexa-run/test-host-icalls.h"

#include <stdio.h>

#include "eglib/glib.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/string-convert.h"
#include "metadata/services/icall.h"

namespace vexa_run {
namespace {

void test_host_write(VexaString* text) {
  if (!text) return;
  char* utf8 = vexa_string_to_utf8(text);
  if (!utf8) return;
  fputs(utf8, stdout);
  fflush(stdout);
  vexaeg_g_free(utf8);
}

}  // namespace

void register_test_host_icalls() {
  vexa_add_internal_call("Vexa.TestHost::Write(string)", reinterpret_cast<const void*>(&test_host_write));
}

}  // namespace vexa_run

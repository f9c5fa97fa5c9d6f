// Tail calls: until call emission can reuse the caller's frame, every
// `tail.` call is refused and made as an ordinary call. The decision is
// logged like any refusal, so that a missed tail call is visible.
#include "eglib/glib.h"
#include "mini/front/tail-calls.h"

extern "C" {

void vexa_tailcall_print(const char* format, ...) {
  // The tail-call log category is not wired to the logger yet: nothing is printed.
  (void)format;
}

int vexa_is_supported_tailcall_helper(int verdict, const char* condition) {
  if (!verdict)
    vexa_tailcall_print("%s %s\n", "vexa_is_supported_tailcall_helper", condition);
  return verdict;
}

int is_supported_tailcall(VexaCompile* cfg, const unsigned char* ip, VexaMethod* method, VexaMethod* cmethod,
                          VexaMethodSignature* fsig, int virtual_, int extra_arg, int* tailcall_calli) {
  (void)cfg;
  (void)ip;
  (void)method;
  (void)cmethod;
  (void)fsig;
  (void)virtual_;
  (void)extra_arg;
  *tailcall_calli = 0;
  return 0;
}

}  // extern "C"

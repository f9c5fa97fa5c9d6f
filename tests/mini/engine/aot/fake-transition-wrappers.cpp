/*
 * Replaces the four transition-wrapper builders with functions that build nothing. Each one notes
 * its arguments in a single shared record and returns a fixed marker method, so a caller can tell
 * which builder ran and with what. The record keeps the last values only, and the three signature
 * builders share its sig field.
 */
#include "tests/mini/engine/aot/fake-transition-wrappers.h"

#include "mini/engine/gshare/gsharedvt-wrappers.h"

namespace aot_test {

VexaMethod* transition_marker(TransitionBuilder builder) {
  static VexaMethod markers[kTransitionBuilders];
  static const char* const names[] = {"gsharedvt_in_sig", "gsharedvt_out_sig", "interp_in", "__interp_lmf"};
  VexaMethod* m = &markers[builder];
  m->name = names[builder];
  // Clears the wrapper-kind field before setting it, so a repeated call leaves the same bits.
  m->bits = (uint16_t)((m->bits & ~VEXA_METHOD_WRAPPER_MASK) | (VEXA_WRAPPER_OTHER << VEXA_METHOD_WRAPPER_SHIFT));
  return m;
}

TransitionWrapperCalls& transition_calls() {
  static TransitionWrapperCalls calls;
  return calls;
}

}  // namespace aot_test

extern "C" {

VexaMethod* mini_get_gsharedvt_in_sig_wrapper(VexaMethodSignature* sig) {
  aot_test::transition_calls().sig = sig;
  return aot_test::transition_marker(aot_test::kGsharedvtIn);
}

VexaMethod* mini_get_gsharedvt_out_sig_wrapper(VexaMethodSignature* sig) {
  aot_test::transition_calls().sig = sig;
  return aot_test::transition_marker(aot_test::kGsharedvtOut);
}

VexaMethod* mini_get_interp_in_wrapper(VexaMethodSignature* sig) {
  aot_test::transition_calls().sig = sig;
  return aot_test::transition_marker(aot_test::kInterpIn);
}

VexaMethod* mini_get_interp_lmf_wrapper(const char* name, void* target) {
  aot_test::transition_calls().lmf_name = name;
  aot_test::transition_calls().lmf_target = target;
  return aot_test::transition_marker(aot_test::kInterpLmf);
}

}  // extern "C"

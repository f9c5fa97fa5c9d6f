// Stand-ins for the transition-wrapper builders of generic sharing, which the
// loader's test program does not link (it links the fakes of the sharing
// seams instead): each hands out a marker method of wrapper kind "other" and
// records what it was asked for, so that the decoder's tests see which
// builder a reference reached and with what.
#pragma once

#include "metadata/marshal/marshal.h"
#include "metadata/types/method.h"

namespace aot_test {

struct TransitionWrapperCalls {
  VexaMethodSignature* sig = nullptr;  // the last signature a signature builder got
  const char* lmf_name = nullptr;      // the last LMF wrapper's name and target
  void* lmf_target = nullptr;
};

enum TransitionBuilder { kGsharedvtIn, kGsharedvtOut, kInterpIn, kInterpLmf, kTransitionBuilders };

// The marker method the given builder hands out.
VexaMethod* transition_marker(TransitionBuilder builder);
TransitionWrapperCalls& transition_calls();

}  // namespace aot_test
